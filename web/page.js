// Starts the game in the page: its arguments from the address, its output to the console, and
// what the player needs to read (the game has ended, or could not start) on the page in words.
'use strict';

(() => {
  const canvas = document.getElementById('canvas');
  const message = document.getElementById('message');
  const messageText = document.getElementById('message-text');
  const restart = document.getElementById('restart');
  const notice = document.getElementById('notice');
  const runs = window.mirselRuns;
  const runButtons = {
    restart,
    play: document.getElementById('play'),
    save: document.getElementById('save-run'),
  };
  // The game's last lines, for the page to show when it ends.
  const errors = [];
  const printed = [];
  let ended = false;

  function keepLast(lines, text) {
    lines.push(text);
    if (lines.length > 5) lines.shift();
  }

  function show(text, offerRestart) {
    ended = true;
    messageText.textContent = text;
    restart.hidden = !offerRestart;
    runs.offerAfterEnd(runButtons);
    message.hidden = false;
    if (document.pointerLockElement) document.exitPointerLock();
  }

  // A run watched ends with what the game says of it (every checksum matched, or where not).
  function endText(status) {
    const said = runs.watching() ? printed.concat(errors) : errors;
    if (status === 0) return runs.watching() ? said.join('\n') : 'The game has ended.';
    return `The game stopped:\n${said.join('\n') || `status ${status}`}`;
  }

  // index.html?args=--replay+demo.mrp+--stats: the words of args, split at spaces.
  function argumentsOfAddress() {
    const words = new URLSearchParams(location.search).get('args');
    return words ? words.split(' ').filter((word) => word !== '') : [];
  }

  window.Module = {
    canvas,
    arguments: runs.argumentsFor(argumentsOfAddress()),
    print: (text) => {
      console.log(text);
      keepLast(printed, text);
    },
    printErr: (text) => {
      console.error(text);
      keepLast(errors, text);
    },
    onRuntimeInitialized: () => {
      window.mirselStarted = performance.now();
    },
    onExit: (status) => {
      window.mirselEnded = performance.now();
      window.mirselExitStatus = status;
      show(endText(status), true);
    },
    onAbort: (what) => show(`The game stopped: ${what}`, true),
    mirselFailed: (text) => {
      console.error(`MIRSEL: ${text}`);
      show(`The game could not start: ${text}`, true);
    },
    mirselFirstFrame: () => {
      performance.mark('mirsel-first-frame');
      window.mirselFirstFrame = performance.now();
      // The game draws without WebGL too, more slowly: say so, and play. Asked of the context
      // the game drew with (none when headless), as a context made only to ask would cost the
      // page's start a WebGL start of its own.
      const context = window.Module.ctx;
      const headless = window.Module.arguments.indexOf('--headless') >= 0;
      if (!headless && !(context && typeof context.getParameter === 'function')) {
        console.warn('MIRSEL: no WebGL here; the picture is drawn without it');
      }
    },
  };

  // Keys and clicks on the page's own controls are theirs: the game, listening on the window
  // and the document, does not see them (it would take Tab and Enter from the browser, and a
  // click anywhere gives the picture the pointer again).
  window.mirselKeepEvents = (element) => {
    const types = ['keydown', 'keyup', 'keypress', 'mousedown', 'mouseup', 'click', 'dblclick',
                   'touchstart', 'touchend', 'pointerdown', 'pointerup'];
    for (const type of types) element.addEventListener(type, (event) => event.stopPropagation());
  };
  window.mirselKeepEvents(document.getElementById('version'));

  restart.addEventListener('click', () => location.reload());
  runs.attach({
    demo: document.getElementById('watch-demo'),
    open: document.getElementById('open-run'),
    save: runButtons.save,
    play: runButtons.play,
    notice: (text) => {
      notice.textContent = text;
    },
  });

  if (typeof WebAssembly !== 'object') {
    show('This browser cannot run the game: it has no WebAssembly.', false);
  }

  // The function keys are the game's while it has the page: F1 help, F3 find and F4 are not
  // the browser's then. The right button swaps banks, with no menu over the picture.
  window.addEventListener('keydown', (event) => {
    if (!ended && /^F[1-4]$/.test(event.key)) event.preventDefault();
  }, true);
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  // The pointer held by the picture moves the sight; the browser lets it go on Escape (or when
  // the player switches away), which the game takes as the window losing the focus: it pauses,
  // as on the desktop. Holding the pointer again, with a click, is the window coming back.
  // A tab in the background is a window that lost the focus.
  let pointerHeld = false;
  document.addEventListener('visibilitychange', () => {
    if (document.hidden && !ended) window.dispatchEvent(new FocusEvent('blur'));
  });
  document.addEventListener('pointerlockchange', () => {
    const held = document.pointerLockElement === canvas;
    if (held === pointerHeld || ended) return;
    pointerHeld = held;
    window.dispatchEvent(new FocusEvent(held ? 'focus' : 'blur'));
  });
  canvas.addEventListener('pointerdown', () => canvas.focus());
})();
