// The settings in the page: the dialog of MIRSEL_Config (動作設定) and the game's own small
// settings (sound, gamepad). What they show and how mirsel.ini is read and written come from the
// settings program's model, compiled into a small module of its own (settings.js and
// settings.wasm), fetched when the player first opens either. That module works on a copy of
// the stored mirsel.ini in its memory; what it saves goes back into the browser's storage
// through the game's module (Module.mirselStore), and the game reads it at its next start.
'use strict';

(() => {
  const openDialog = document.getElementById('settings-open');
  const openGame = document.getElementById('game-settings-open');
  const notice = document.getElementById('settings-notice');
  const noticeText = document.getElementById('settings-notice-text');
  const iniPath = '/mirsel.ini';
  const storedPath = '/storage/mirsel.ini';

  // --- The model's module --------------------------------------------------------------------

  let loading = null;

  function loadModule() {
    loading = loading || new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = 'settings.js';
      script.onerror = () => reject(new Error('cannot load settings.js'));
      // Wrapped: the module is no value to resolve a promise with (it has its own "then").
      script.onload = () => MirselSettingsModule().then((module) => resolve(modelOf(module)), reject);
      document.head.appendChild(script);
    });
    return loading;
  }

  function modelOf(module) {
    const text = (name, types = [], args = []) => module.ccall(name, 'string', types, args);
    return {
      dialog: JSON.parse(text('mirsel_settings_dialog')),
      hoverTarget: (x, y) => text('mirsel_settings_hover_target', ['number', 'number'], [x, y]),
      load: () => text('mirsel_settings_load'),
      defaults: () => module.ccall('mirsel_settings_defaults', null, [], []),
      click: (name) => module.ccall('mirsel_settings_click', 'number', ['string'], [name]) === 1,
      checked: () => JSON.parse(text('mirsel_settings_checked')),
      save: () => text('mirsel_settings_save'),
      gameSettings: () => JSON.parse(text('mirsel_game_settings')),
      writeGameSetting: (key, value) =>
        text('mirsel_game_setting_write', ['string', 'number'], [key, value]),
      // The stored mirsel.ini, as it is, in the model's place; or none.
      fetchStored() {
        const fs = module.FS;
        const here = fs.analyzePath(iniPath);
        if (here.exists) {
          if (fs.isDir(here.object.mode)) fs.rmdir(iniPath); else fs.unlink(iniPath);
        }
        const stored = Module.FS.analyzePath(storedPath);
        if (!stored.exists) return;
        // Whatever is there, the model reads it by its own rules (a folder cannot be read).
        if (Module.FS.isDir(stored.object.mode)) fs.mkdir(iniPath);
        else fs.writeFile(iniPath, Module.FS.readFile(storedPath));
      },
      saved: () => module.FS.readFile(iniPath),
    };
  }

  // The game keeps its storage mounted once it has read what the browser kept.
  function storageReady() {
    try {
      return Boolean(window.Module && Module.FS && Module.mirselStore &&
                     Module.FS.lookupPath('/mirsel.ini', { follow: false }));
    } catch {
      return false;
    }
  }

  // --- Around both dialogs -------------------------------------------------------------------

  // The game pauses as when its window loses the focus, and the picture lets the pointer go.
  function pauseGame() {
    if (document.pointerLockElement) document.exitPointerLock();
    window.dispatchEvent(new FocusEvent('blur'));
  }

  function say(text, offerStart) {
    noticeText.textContent = text;
    document.getElementById('settings-start').hidden = !offerStart;
    notice.hidden = false;
  }

  async function store(model) {
    await Module.mirselStore('mirsel.ini', model.saved());
    say('Saved. The settings take effect at the next start.', true);
  }

  // Keys and clicks on the settings are theirs, not the game's (web/page.js).
  function keepEvents(element) {
    window.mirselKeepEvents(element);
    // Escape does nothing special, as in the desktop dialog.
    element.addEventListener('cancel', (event) => event.preventDefault());
  }

  async function opening(button, build) {
    if (!storageReady()) {
      say('The page is still starting; try again in a moment.', false);
      return;
    }
    const started = performance.now();
    pauseGame();
    button.disabled = true;
    try {
      const model = await loadModule();
      await build(model);
      // For the page's checks: what the model says the dialog is, and how long opening took.
      window.mirselSettingsModel = model.dialog;
      window.mirselSettingsOpened = performance.now() - started;
    } catch (error) {
      say(`The settings cannot be opened: ${error.message || error}`, false);
    } finally {
      button.disabled = false;
    }
  }

  // --- 動作設定: MIRSEL_Config's dialog ------------------------------------------------------

  function element(tag, className, text) {
    const made = document.createElement(tag);
    if (className) made.className = className;
    if (text !== undefined) made.textContent = text;
    return made;
  }

  function place(target, [left, top, width, height]) {
    Object.assign(target.style, {
      left: `${left}px`, top: `${top}px`, width: `${width}px`, height: `${height}px`,
    });
  }

  function fontOf(dialog) {
    return `${dialog.fonts.map((name) => `"${name}"`).join(', ')}, sans-serif`;
  }

  function buildDialog(model) {
    const layout = model.dialog;
    const frame = element('dialog', 'settings-dialog');
    frame.id = 'settings-dialog';
    frame.setAttribute('aria-labelledby', 'settings-title');
    const title = element('h2', 'settings-title', layout.title);
    title.id = 'settings-title';
    const client = element('div', 'settings-client');
    Object.assign(client.style, {
      width: `${layout.width}px`, height: `${layout.height}px`,
      font: `${layout.fontPixelHeight}px ${fontOf(layout)}`,
    });
    frame.append(title, client);

    const controls = new Map(layout.controls.map((control) => [control.name, control]));
    const made = new Map();
    const make = (control) => {
      if (made.has(control.name)) return made.get(control.name);
      let node;
      if (control.kind === 'group') {
        node = element('fieldset', 'settings-group');
        node.append(element('legend', '', control.caption));
      } else if (control.kind === 'radio') {
        node = element('label', 'settings-radio');
        const input = element('input');
        input.type = 'radio';
        input.name = control.parent;
        input.value = control.name;
        input.id = `settings-${control.name}`;
        input.addEventListener('change', () => model.click(control.name));
        node.append(input, element('span', '', control.caption));
      } else if (control.kind === 'panel') {
        node = element('div', 'settings-panel', control.caption);
        node.addEventListener('click', () => {
          if (model.click(control.name)) showChoices(frame, model);
        });
      } else if (control.kind === 'button') {
        node = element('button', 'settings-button', control.caption);
        node.type = 'button';
      } else {
        node = element('textarea', 'settings-memo');
        node.readOnly = true;
        node.tabIndex = -1;
        node.rows = layout.infoLines;
        node.value = control.caption;
      }
      node.dataset.name = control.name;
      place(node, control.place);
      made.set(control.name, node);
      const parent = control.parent ? make(controls.get(control.parent)) : client;
      parent.append(node);
      return node;
    };
    // In the tab order first, so that the page's order of controls is the dialog's; then the
    // rest (key panels, the memo).
    for (const name of layout.tabOrder) make(controls.get(name));
    for (const control of layout.controls) make(control);
    document.body.append(frame);
    fitCaptions(frame);

    const memo = made.get('InfoMessage');
    client.addEventListener('mousemove', (event) => {
      // Over a radio button or a key panel the memo keeps what it shows.
      if (event.target.closest('.settings-radio, .settings-panel')) return;
      const box = client.getBoundingClientRect();
      const name = model.hoverTarget(Math.floor(event.clientX - box.left),
                                     Math.floor(event.clientY - box.top));
      const text = name === 'MainForm' ? layout.freeAreaHover : controls.get(name).hover;
      if (memo.value !== text) memo.value = text;
    });
    const buttons = {
      DefaultButton: () => {
        model.defaults();
        showChoices(frame, model);
      },
      ResetButton: () => {
        model.fetchStored();
        loadChoices(frame, model);
      },
      OKButton: async () => {
        const error = model.save();
        // A file the model will not write keeps the dialog open with the player's choices.
        if (error) return messageBox(frame, layout, error);
        try {
          await store(model);
        } catch (stored) {
          return messageBox(frame, layout, String(stored.message || stored));
        }
        return frame.close();
      },
      CancelButton: () => frame.close(),
    };
    for (const [name, action] of Object.entries(buttons)) {
      made.get(name).addEventListener('click', action);
    }
    frame.addEventListener('keydown', (event) => tabKey(event, frame, layout, made));
    keepEvents(frame);
    return frame;
  }

  // A browser's font may draw a caption wider than the desktop's did: one that would be cut off
  // at its button's place is narrowed to fit, as the Qt dialog narrows it.
  function fitCaptions(frame) {
    frame.showModal();
    for (const label of frame.querySelectorAll('.settings-radio')) {
      const caption = label.querySelector('span');
      const room = label.clientWidth - caption.offsetLeft;
      if (caption.scrollWidth > room) caption.style.transform = `scaleX(${room / caption.scrollWidth})`;
    }
    frame.close();
  }

  // Tab goes from group to group in the dialog's order, as in the desktop dialogs (the arrow
  // keys move within a group), and round from the last to the first.
  function tabKey(event, frame, layout, made) {
    if (event.key !== 'Tab' || frame.querySelector('.settings-message')) return;
    event.preventDefault();
    const stops = [];
    for (const name of layout.tabOrder) {
      const node = made.get(name);
      const stop = node.matches('.settings-radio') ? node.parentElement : node;
      if (stops[stops.length - 1] !== stop) stops.push(stop);
    }
    const at = stops.findIndex((stop) => stop.contains(document.activeElement));
    const next = stops[(at + (event.shiftKey ? stops.length - 1 : 1)) % stops.length];
    (next.querySelector('input:checked') || next).focus();
  }

  function showChoices(frame, model) {
    for (const name of model.checked()) {
      frame.querySelector(`input[value="${name}"]`).checked = true;
    }
  }

  // The stored file's choices, or the defaults and why it could not be read.
  function loadChoices(frame, model) {
    const error = model.load();
    showChoices(frame, model);
    if (error) messageBox(frame, model.dialog, error);
  }

  // The desktop's error box, in the dialog: its title, the text, OK.
  function messageBox(frame, layout, text) {
    const box = element('div', 'settings-message');
    box.setAttribute('role', 'alertdialog');
    const inner = element('div', 'settings-message-box');
    const ok = element('button', 'settings-button', 'OK');
    ok.type = 'button';
    ok.addEventListener('click', () => box.remove());
    inner.append(element('h3', '', layout.title), element('p', 'settings-message-text', text), ok);
    box.append(inner);
    frame.append(box);
    ok.focus();
  }

  let dialogFrame = null;

  openDialog.addEventListener('click', () => opening(openDialog, async (model) => {
    dialogFrame = dialogFrame || buildDialog(model);
    notice.hidden = true;
    for (const box of dialogFrame.querySelectorAll('.settings-message')) box.remove();
    dialogFrame.querySelector('.settings-memo').value = model.dialog.freeAreaHover;
    model.fetchStored();
    dialogFrame.showModal();
    dialogFrame.querySelector('[data-name="CancelButton"]').focus();
    loadChoices(dialogFrame, model);
  }));

  // --- The game's own settings: sound and gamepad --------------------------------------------

  const labels = {
    MusicVolume: 'Music volume (%)',
    EffectVolume: 'Effects volume (%)',
    AimSpeed: 'Gamepad aim speed',
    AimDeadZone: 'Gamepad dead zone (%)',
    AimMode: 'Gamepad right stick',
  };
  const aimModes = ['moves the sight', 'points the sight'];

  function buildGameSettings(model) {
    const frame = element('dialog', 'game-settings');
    frame.id = 'game-settings';
    const form = element('form');
    form.method = 'dialog';
    form.append(element('h2', '', 'Sound and gamepad'));
    for (const setting of model.gameSettings().settings) {
      const row = element('label', 'game-setting');
      row.append(element('span', '', labels[setting.key] || setting.key));
      let field;
      if (setting.key === 'AimMode') {
        field = element('select');
        for (let value = setting.min; value <= setting.max; ++value) {
          const option = element('option', '', aimModes[value] || String(value));
          option.value = String(value);
          field.append(option);
        }
      } else {
        field = element('input');
        Object.assign(field, { type: 'number', min: setting.min, max: setting.max, step: 1 });
        field.required = true;
      }
      field.name = setting.key;
      row.append(field);
      form.append(row);
    }
    const error = element('p', 'game-settings-error');
    error.hidden = true;
    const save = element('button', '', 'Save');
    save.value = 'save';
    const cancel = element('button', '', 'Cancel');
    cancel.value = 'cancel';
    cancel.formNoValidate = true;
    const buttons = element('p', 'game-settings-buttons');
    buttons.append(save, cancel);
    form.append(error, buttons);
    frame.append(form);
    form.addEventListener('submit', async (event) => {
      if (event.submitter !== save) return;
      event.preventDefault();
      const why = saveGameSettings(model, form);
      if (why) {
        error.textContent = why;
        error.hidden = false;
        return;
      }
      try {
        await store(model);
        frame.close();
      } catch (stored) {
        error.textContent = String(stored.message || stored);
        error.hidden = false;
      }
    });
    keepEvents(frame);
    document.body.append(frame);
    return frame;
  }

  // Each into the copy of the stored file, by the game's own ranges; the first refusal stops.
  function saveGameSettings(model, form) {
    model.fetchStored();
    for (const setting of model.gameSettings().settings) {
      const why = model.writeGameSetting(setting.key, Number(form.elements[setting.key].value));
      if (why) return why;
    }
    return '';
  }

  let gameFrame = null;

  openGame.addEventListener('click', () => opening(openGame, async (model) => {
    gameFrame = gameFrame || buildGameSettings(model);
    notice.hidden = true;
    gameFrame.querySelector('.game-settings-error').hidden = true;
    model.fetchStored();
    const read = model.gameSettings();
    for (const setting of read.settings) {
      gameFrame.querySelector(`[name="${setting.key}"]`).value = String(setting.value);
    }
    if (read.error) {
      const error = gameFrame.querySelector('.game-settings-error');
      error.textContent = `${read.error}; showing the defaults`;
      error.hidden = false;
    }
    gameFrame.showModal();
  }));

  document.getElementById('settings-start').addEventListener('click', () => location.reload());
})();
