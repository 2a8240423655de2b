// The player's runs in the page. Every game the page starts is recorded, as `--record` records
// one on the desktop, and once it has ended the player can keep it as a .mrp file (a download).
// A run the player picks or drops onto the page, or the demo, is watched: the page starts again
// with `--replay`, and the game says how the run played back, as it does on the desktop.
'use strict';

window.mirselRuns = (() => {
  // Where the page records a game it starts without its own --record or --replay.
  const recordingName = 'run.mrp';
  // A run to watch is kept in the browser's storage across the new start that plays it.
  const watchedPrefix = 'watched-';
  // An hour of play records about 4 MiB; anything much larger is no run of this game, and would
  // only fill the browser's storage and the game's memory.
  const largestRun = 64 << 20;

  let recording = null;
  let watching = false;

  function isReplayWord(args) {
    return args.includes('--replay') || (args.length === 1 && /\.mrp$/i.test(args[0]));
  }

  // The game's arguments as the page passes them: the address's, with a recording added when
  // they neither record nor replay themselves.
  function argumentsFor(args) {
    watching = isReplayWord(args);
    const at = args.indexOf('--record');
    if (at >= 0) {
      recording = args[at + 1] || null;
      return args;
    }
    if (watching) return args;
    recording = recordingName;
    return args.concat(['--record', recordingName]);
  }

  function startWith(args) {
    const query = args.length ? `?args=${args.map(encodeURIComponent).join('+')}` : '';
    location.assign(`${location.pathname}${query}`);
  }

  // The file's own name where it is safe as a word of the arguments and as a file name: a
  // dropped file's name may hold anything, folders and spaces included.
  function storedName(fileName) {
    const base = fileName.split(/[\\/]/).pop().replace(/[^A-Za-z0-9._-]/g, '_');
    return `${watchedPrefix}${base.replace(/^\.+/, '') || 'run.mrp'}`;
  }

  async function watchFile(file, notice) {
    if (file.size > largestRun) {
      notice(`${file.name}: not a MIRSEL replay file (larger than ${largestRun >> 20} MiB)`);
      return;
    }
    if (window.mirselStarted === undefined) {
      notice('The game is still starting: open the run again in a moment.');
      return;
    }
    const bytes = new Uint8Array(await file.arrayBuffer());
    const FS = Module.FS;
    for (const entry of FS.readdir('/storage')) {
      if (entry.startsWith(watchedPrefix)) FS.unlink(`/storage/${entry}`);
    }
    const name = storedName(file.name);
    try {
      await Module.mirselStore(name, bytes);
    } catch (error) {
      notice(`${file.name}: the browser could not keep it (${error}).`);
      return;
    }
    startWith(['--replay', `storage/${name}`]);
  }

  function saveRecording() {
    const bytes = Module.FS.readFile(recording);
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    const stamp = new Date().toISOString().slice(0, 19).replace(/[-:]/g, '').replace('T', '-');
    link.download = `mirsel-${stamp}.mrp`;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  function recorded() {
    return recording !== null && Module.FS !== undefined && Module.FS.analyzePath(recording).exists;
  }

  // The buttons the page offers once the game has ended.
  function offerAfterEnd(buttons) {
    buttons.restart.textContent = watching ? 'Watch again' : 'Play again';
    buttons.play.hidden = !watching;
    buttons.save.hidden = watching || !recorded();
  }

  // The tools under the picture, and a run dropped anywhere on the page.
  function attach({ demo, open, save, play, notice }) {
    demo.addEventListener('click', () => startWith(['--replay', 'demo.mrp']));
    open.addEventListener('change', () => {
      if (open.files.length) watchFile(open.files[0], notice);
      open.value = '';
    });
    save.addEventListener('click', saveRecording);
    play.addEventListener('click', () => startWith([]));
    document.addEventListener('dragover', (event) => event.preventDefault());
    document.addEventListener('drop', (event) => {
      event.preventDefault();
      const files = event.dataTransfer ? event.dataTransfer.files : [];
      if (files.length) watchFile(files[0], notice);
    });
  }

  return { argumentsFor, offerAfterEnd, attach, watching: () => watching };
})();
