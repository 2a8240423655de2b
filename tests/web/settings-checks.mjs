// The checks of the page's settings (settings/web/): MIRSEL_Config's dialog against the model
// it is drawn from and against the Linux dialog, and the game's own settings beside it.
// scripts/check-web makes the Linux dialog save its file first ($work/qt/mirsel.ini, from
// $work/qt-seed.ini, for the clicks in MIRSEL_SETTINGS_CLICKS).
import assert from 'node:assert/strict';
import fs from 'node:fs/promises';
import path from 'node:path';

import { readGameFile, roomForLargeWindow } from './harness.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const storedFile = '/storage/mirsel.ini';

async function started(game) {
  await game.page.waitForFunction('window.mirselFirstFrame !== undefined', { timeout: 120000 });
}

function store(game, text) {
  return game.page.evaluate((bytes) => Module.mirselStore('mirsel.ini', bytes), text);
}

async function stored(game) {
  const there = await game.page.evaluate((file) => Module.FS.analyzePath(file).exists, storedFile);
  return there ? (await readGameFile(game, storedFile)).toString('latin1') : null;
}

// Opens the dialog with its button; the model the page drew it from.
async function openDialog(game) {
  await game.page.evaluate(() => {
    window.mirselSettingsOpened = undefined;
  });
  await game.page.click('#settings-open');
  await game.page.waitForFunction('window.mirselSettingsOpened !== undefined', { timeout: 60000 });
  return game.page.evaluate(() => window.mirselSettingsModel);
}

const isOpen = (game) => game.page.$eval('#settings-dialog', (dialog) => dialog.open);

// The checked radio button of each group, in the model's order of groups.
function checked(game) {
  return game.page.$$eval('#settings-dialog input[type=radio]:checked', (inputs) => inputs.map((i) => i.value));
}

// A point of the client area, in the page.
async function clientPoint(game, x, y) {
  const box = await (await game.page.$('.settings-client')).boundingBox();
  return [box.x + x, box.y + y];
}

// A control clicked as a player would: a radio button on its caption, the rest in the middle.
async function click(game, model, name) {
  const control = model.controls.find((c) => c.name === name);
  const selector = control.kind === 'radio' && control.caption
    ? `[data-name="${name}"] span` : `[data-name="${name}"]`;
  const box = await (await game.page.$(selector)).boundingBox();
  await game.page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
}

// Tab's stops: the tab order with each group's radio buttons as one.
function tabStops(model) {
  const stops = [];
  for (const name of model.tabOrder) {
    const control = model.controls.find((c) => c.name === name);
    const stop = control.kind === 'radio' ? control.parent : name;
    if (stops[stops.length - 1] !== stop) stops.push(stop);
  }
  return stops;
}

function focusedStop(game) {
  return game.page.evaluate(() => {
    const focused = document.activeElement;
    return (focused.matches('input[type=radio]') ? focused.closest('fieldset') : focused).dataset.name;
  });
}

async function pressKey(game, key, shift = false) {
  if (shift) await game.page.keyboard.down('Shift');
  await game.page.keyboard.press(key);
  if (shift) await game.page.keyboard.up('Shift');
}

export function settingsChecks(open) {
  return {
    async '動作設定 as its model says: places and captions; texts; tab order; the game paused'(context) {
      const game = await open(context, []);
      await started(game);
      const file = '[Config]\r\nD3DFormat=3\r\nMoveKey=1\r\nFilter=1\r\nFullScreen=1\r\nWindowSizeX=1280\r\nWindowSizeY=960\r\n';
      await store(game, file);
      const canvas = await game.page.$('#canvas');
      const before = [await canvas.screenshot(), (await sleep(500), await canvas.screenshot())];
      const model = await openDialog(game);
      const opened = await game.page.evaluate(() => window.mirselSettingsOpened);
      const during = [await canvas.screenshot(), (await sleep(500), await canvas.screenshot())];
      assert.ok(!before[0].equals(before[1]), 'the title stood still before');
      assert.ok(during[0].equals(during[1]), 'the game went on behind the dialog');

      assert.equal(model.title, 'MIRSEL 動作設定');
      const frame = await game.page.evaluate(() => {
        const client = document.querySelector('.settings-client');
        return {
          title: document.querySelector('#settings-dialog h2').textContent,
          size: [client.clientWidth, client.clientHeight],
          font: getComputedStyle(client).fontFamily,
          fontSize: getComputedStyle(client).fontSize,
        };
      });
      assert.equal(frame.title, model.title);
      assert.deepEqual(frame.size, [model.width, model.height]);
      assert.ok(frame.font.startsWith(`"${model.fonts[0]}"`), frame.font);
      assert.equal(frame.fontSize, `${model.fontPixelHeight}px`);

      // Every control at its place in the client area, with its caption.
      const drawn = await game.page.evaluate(() => {
        const client = document.querySelector('.settings-client').getBoundingClientRect();
        return Array.from(document.querySelectorAll('.settings-client [data-name]')).map((node) => {
          const box = node.getBoundingClientRect();
          const caption = node.matches('fieldset') ? node.querySelector('legend').textContent
            : node.matches('textarea') ? node.value : node.textContent;
          return {
            name: node.dataset.name, tag: node.tagName.toLowerCase(), caption,
            place: [box.left - client.left, box.top - client.top, box.width, box.height],
          };
        });
      });
      const tags = { group: 'fieldset', radio: 'label', panel: 'div', button: 'button', memo: 'textarea' };
      assert.deepEqual(drawn.map((d) => d.name).sort(), model.controls.map((c) => c.name).sort());
      for (const control of model.controls) {
        const seen = drawn.find((d) => d.name === control.name);
        assert.deepEqual(seen.place, control.formPlace, `${control.name}'s place`);
        assert.equal(seen.caption, control.caption, `${control.name}'s caption`);
        assert.equal(seen.tag, tags[control.kind], `${control.name} is a ${seen.tag}`);
      }
      assert.deepEqual(await checked(game),
        ['D3DFormatButton3', 'FilterButton1', 'MoveKeyButton1', 'ScreenButton1', 'SizeButton1']);

      // The explanations, where the Windows dialog's check points at them; over a radio button
      // or a key panel the memo keeps the last one.
      const hoverAt = (name) => {
        if (name === 'MainForm') return [3, 190];
        const control = model.controls.find((c) => c.name === name);
        const [left, top, width, height] = control.formPlace;
        return control.kind === 'group' ? [left + width - 4, top + height - 5]
          : [left + width / 2, top + height / 2];
      };
      const memo = () => game.page.$eval('.settings-memo', (node) => node.value);
      const targets = model.controls.filter((c) => c.hover).map((c) => c.name).concat('MainForm');
      for (const name of targets) {
        await game.page.mouse.move(...await clientPoint(game, ...hoverAt(name === 'OKButton' ? 'CancelButton' : 'OKButton')));
        await game.page.mouse.move(...await clientPoint(game, ...hoverAt(name)));
        const want = name === 'MainForm' ? model.freeAreaHover : model.controls.find((c) => c.name === name).hover;
        assert.equal(await memo(), want, `over ${name}`);
      }
      for (const name of ['D3DFormatButton2', 'MoveKey22', 'MoveKeyButton1', 'SizeButton1']) {
        await game.page.mouse.move(...await clientPoint(game, ...hoverAt('OKButton')));
        await game.page.mouse.move(...await clientPoint(game, ...hoverAt(name)));
        assert.equal(await memo(), model.controls.find((c) => c.name === 'OKButton').hover, `over ${name}`);
      }

      // Tab from 設定中止 round the groups and buttons, and back; Shift+Tab the other way.
      const stops = tabStops(model);
      const walked = [await focusedStop(game)];
      for (let i = 0; i < stops.length; ++i) {
        await pressKey(game, 'Tab');
        walked.push(await focusedStop(game));
      }
      assert.deepEqual(walked, [...stops, stops[0]]);
      await pressKey(game, 'Tab', true);
      assert.equal(await focusedStop(game), stops[stops.length - 1]);

      // Enter on a focused button: 初期設定, then 直前の設定 brings back the file's choices.
      const focus = (name) => game.page.focus(`[data-name="${name}"]`);
      await focus('DefaultButton');
      await pressKey(game, 'Enter');
      assert.deepEqual(await checked(game),
        ['D3DFormatButton0', 'FilterButton0', 'MoveKeyButton0', 'ScreenButton0', 'SizeButton0']);
      await focus('ResetButton');
      await pressKey(game, 'Enter');
      assert.deepEqual(await checked(game),
        ['D3DFormatButton3', 'FilterButton1', 'MoveKeyButton1', 'ScreenButton1', 'SizeButton1']);

      // Choices, then 設定中止: nothing is stored.
      await click(game, model, 'MoveKey22');
      await click(game, model, 'FilterButton0');
      await focus('CancelButton');
      await pressKey(game, 'Enter');
      assert.equal(await isOpen(game), false, '設定中止 left the dialog open');
      assert.equal(await stored(game), file);
      await store(game, null);
      await game.page.close();
      return `opened in ${opened.toFixed(0)} ms (module fetched and started)`;
    },

    async '動作設定 saves what the Linux dialog saves; a reload and a new start read it'(context) {
      const seed = await fs.readFile(path.join(context.work, 'qt-seed.ini'), 'latin1');
      const linux = await fs.readFile(path.join(context.work, 'qt', 'mirsel.ini'), 'latin1');
      const expected = '[Sound]\r\nMusicVolume=40\r\n\r\n[Config]\r\nD3DFormat=2\r\nWindowSizeX=1280\r\n'
        + 'WindowSizeY=960\r\nMoveKey=2\r\nFilter=1\r\nFullScreen=1\r\n\r\n[Joystick]\r\nAimSpeed=30\r\n'
        + 'AimMode=0\r\n\r\n';
      const game = await open(context, []);
      await started(game);
      await store(game, seed);
      const model = await openDialog(game);
      for (const name of process.env.MIRSEL_SETTINGS_CLICKS.split(' ')) await click(game, model, name);
      await click(game, model, 'OKButton');
      await game.page.waitForFunction(() => !document.querySelector('#settings-dialog').open);
      const saved = await stored(game);
      const notice = await game.page.$eval('#settings-notice', (node) => !node.hidden && node.textContent);
      assert.equal(saved, expected);
      assert.equal(saved, linux, 'the page and the Linux dialog saved different files');
      assert.match(notice, /next start/);

      // Opened again, it shows what it saved; back to a window, which the page can show at
      // 1280 x 960 (a full screen needs the player's key).
      await openDialog(game);
      const reopened = await game.page.evaluate(() => window.mirselSettingsOpened);
      assert.deepEqual(await checked(game),
        ['D3DFormatButton2', 'FilterButton1', 'MoveKeyButton2', 'ScreenButton1', 'SizeButton1']);
      await click(game, model, 'ScreenButton0');
      await click(game, model, 'OKButton');
      await game.page.waitForFunction(() => !document.querySelector('#settings-dialog').open);
      assert.equal(await stored(game), expected.replace('FullScreen=1', 'FullScreen=0'));

      // Start again: the page reloads, and the game reads the file; so does a new start. (The
      // page's larger screen moves what the mouse clicks: the button is pressed from the page.)
      await roomForLargeWindow(game.page);
      await Promise.all([game.page.waitForNavigation(),
        game.page.$eval('#settings-start', (button) => button.click())]);
      await started(game);
      const size = await game.page.$eval('#canvas', (canvas) => [canvas.width, canvas.height]);
      await game.page.close();
      const fresh = await open(context, ['--frames', '30']);
      await roomForLargeWindow(fresh.page);
      await fresh.page.reload();
      await started(fresh);
      const freshSize = await fresh.page.$eval('#canvas', (canvas) => [canvas.width, canvas.height]);
      await store(fresh, null);
      await fresh.page.close();
      assert.deepEqual(size, [1280, 960], 'after the reload');
      assert.deepEqual(freshSize, [1280, 960], 'at a new start');
      return `opened again in ${reopened.toFixed(0)} ms`;
    },

    async '動作設定 refuses as the desktop: a file it cannot read; one that would grow too large'(context) {
      const game = await open(context, []);
      await started(game);
      const messages = () => game.page.$$eval('.settings-message-text', (nodes) => nodes.map((n) => n.textContent));
      // Over 1 MB: not read; the dialog shows the defaults and says why.
      const huge = `[Config]\r\nMoveKey=2\r\n[Other]\r\nx=${'y'.repeat(1 << 20)}\r\n`;
      await store(game, huge);
      const model = await openDialog(game);
      const [unread] = await messages();
      assert.match(unread || '', /mirsel\.ini.*larger than 1 MB/, unread);
      await game.page.click('.settings-message button');
      assert.deepEqual(await checked(game),
        ['D3DFormatButton0', 'FilterButton0', 'MoveKeyButton0', 'ScreenButton0', 'SizeButton0']);
      await click(game, model, 'OKButton');
      const [notSaved] = await messages();
      assert.ok(notSaved, 'a file that could not be read was overwritten');
      assert.equal(await isOpen(game), true);
      assert.equal((await stored(game)).length, huge.length);
      await game.page.click('.settings-message button');
      await click(game, model, 'CancelButton');

      // Just under 1 MB: read, but the six keys would take it over; not saved, the model says so.
      const full = `[Other]\r\nx=${'y'.repeat((1 << 20) - 20)}\r\n`;
      await store(game, full);
      await openDialog(game);
      assert.deepEqual(await messages(), []);
      await click(game, model, 'OKButton');
      const [tooLarge] = await messages();
      assert.match(tooLarge || '', /not saved: .*mirsel\.ini would be larger than 1 MB/, tooLarge);
      assert.equal(await stored(game), full);
      await store(game, null);
      await game.page.close();
    },

    async 'the game\'s sound and gamepad settings: the game\'s ranges; other lines kept'(context) {
      const game = await open(context, []);
      await started(game);
      await store(game, '[Sound]\r\nMusicVolume=40\r\nEffectVolume=250\r\n[Config]\r\nMoveKey=2\r\n');
      await game.page.click('#game-settings-open');
      await game.page.waitForFunction(() => document.querySelector('#game-settings')?.open);
      const shown = await game.page.$$eval('#game-settings [name]', (fields) => fields.map((f) => [f.name, f.value]));
      // EffectVolume=250 is out of range: the game's default, as the game reads it.
      assert.deepEqual(shown, [['MusicVolume', '40'], ['EffectVolume', '100'], ['AimSpeed', '16'],
        ['AimDeadZone', '20'], ['AimMode', '1']]);
      const type = (name, value) => game.page.$eval(`#game-settings [name=${name}]`, (field, text) => {
        field.value = text;
      }, value);
      await type('MusicVolume', '0');
      await type('AimSpeed', '30');
      await game.page.select('#game-settings [name=AimMode]', '0');
      await game.page.click('#game-settings button[value=save]');
      await game.page.waitForFunction(() => !document.querySelector('#game-settings').open);
      const saved = await stored(game);
      await store(game, null);
      await game.page.close();
      assert.equal(saved, '[Sound]\r\nMusicVolume=0\r\nEffectVolume=100\r\n\r\n[Config]\r\nMoveKey=2\r\n\r\n'
        + '[Joystick]\r\nAimSpeed=30\r\nAimDeadZone=20\r\nAimMode=0\r\n\r\n');
    },
  };
}
