// Runs inside the game's module before the game starts (linked in with --pre-js): the game's
// files, and the settings kept by the browser. Emscripten's own minifier reads this file: it
// knows no destructuring in loops and no optional chaining.
//
// The data comes in packs listed by data.json: the title's pack is fetched while the browser
// compiles the game, the rest once the first title picture is up. Every file of every pack is in
// the file system from the start, so the game finds each where it looks for it; a file whose pack is
// still on its way is fetched at once when the game reads it (rare: a player quicker than the
// network), which holds the page for that moment rather than failing.
//
// mirsel.ini lives in the browser's IndexedDB, mounted at /storage; /mirsel.ini, beside the
// game as on the desktop, leads there.

/* global Module, FS, IDBFS, MEMFS, addRunDependency, removeRunDependency */

Module.mirselData = (() => {
  const packs = new Map();  // name -> { url, bytes (once here), files: [[path, offset, size]] }
  const waiting = new Map();  // path -> the pack it waits for

  function fetchNow(url) {
    // A synchronous request can only carry text on a page's thread: each byte comes back as
    // one character of the user-defined charset.
    const request = new XMLHttpRequest();
    request.open('GET', url, false);
    request.overrideMimeType('text/plain; charset=x-user-defined');
    request.send(null);
    if (request.status !== 200) throw new Error(`cannot load ${url} (HTTP ${request.status})`);
    const text = request.responseText;
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xff;
    return bytes;
  }

  async function fetchBytes(url) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(`cannot load ${url} (HTTP ${response.status})`);
    return new Uint8Array(await response.arrayBuffer());
  }

  function fill(pack) {
    for (const file of pack.files) {
      const path = file[0];
      const offset = file[1];
      const size = file[2];
      const node = FS.lookupPath('/' + path).node;
      node.contents = pack.bytes.subarray(offset, offset + size);
      node.usedBytes = size;
      waiting.delete(path);
    }
  }

  // A file whose bytes are still on their way: it has its size, and its first read brings the
  // whole pack at once.
  function placeHolder(pack, path, size) {
    const folder = path.split('/').slice(0, -1).join('/');
    if (folder) FS.mkdirTree('/' + folder);
    const node = FS.createFile('/', path, {}, true, false);
    node.usedBytes = size;
    const ops = Object.assign({}, node.stream_ops);
    ops.read = (stream, buffer, offset, length, position) => {
      if (waiting.has(path)) {
        console.warn(`MIRSEL: ${path} was read before its pack arrived; fetching ${pack.url} now`);
        pack.bytes = fetchNow(pack.url);
        fill(pack);
      }
      return MEMFS.stream_ops.read(stream, buffer, offset, length, position);
    };
    node.stream_ops = ops;
    waiting.set(path, pack);
  }

  async function load(name) {
    const pack = packs.get(name);
    if (pack.bytes) return;
    const bytes = await fetchBytes(pack.url);
    if (pack.bytes) return;  // read meanwhile
    pack.bytes = bytes;
    fill(pack);
  }

  // Asked for as soon as the page has the game's script, while the browser compiles the
  // game: the list, then the packs the game needs before it starts. All of them when it is to
  // show no picture (--headless): the frames then come as fast as they can, with no title to
  // load the rest behind.
  let prefetched = null;
  function prefetch(manifestUrl, all) {
    prefetched = fetch(manifestUrl).then((response) => {
      if (!response.ok) throw new Error(`cannot load ${manifestUrl} (HTTP ${response.status})`);
      return response.json();
    }).then((manifest) => {
      const needed = manifest.packs.filter((p) => all || p.early);
      return Promise.all(needed.map((p) => fetchBytes(p.url))).then((bytes) => ({
        manifest,
        bytes: new Map(needed.map((p, i) => [p.name, bytes[i]])),
      }));
    });
    // A failure is reported when the game's start waits for the packs, not before.
    prefetched.catch(() => {});
  }

  // Once the file system is there: every file in its place, those of the packs already here
  // with their bytes.
  async function start() {
    const fetched = await prefetched;
    for (const pack of fetched.manifest.packs) {
      packs.set(pack.name, { url: pack.url, files: pack.files, bytes: null, early: pack.early });
      for (const file of pack.files) placeHolder(packs.get(pack.name), file[0], file[2]);
    }
    fetched.bytes.forEach((bytes, name) => {
      const pack = packs.get(name);
      pack.bytes = bytes;
      fill(pack);
    });
  }

  function arrived() {
    return waiting.size === 0;
  }

  // The packs not needed for the title; they arrive while it plays.
  function loadRest() {
    const rest = Array.from(packs.keys()).filter((name) => !packs.get(name).early);
    return Promise.all(rest.map(load));
  }

  return { prefetch, start, loadRest, arrived };
})();

// The game's WebAssembly, compiled by the page while it loaded (index.html), is instantiated
// from there; a page without that compiles it here, as Emscripten does by itself.
if (window.mirselCompiling && !Module.instantiateWasm) {
  Module.instantiateWasm = (imports, receive) => {
    window.mirselCompiling
      .then((compiled) => WebAssembly.instantiate(compiled, imports)
        .then((instance) => receive(instance, compiled)))
      .catch((error) => Module.mirselFailed(String(error.message || error)));
    return {};
  };
}

Module.mirselData.prefetch('data.json', (Module.arguments || []).indexOf('--headless') >= 0);

Module.preRun = Module.preRun || [];
Module.preRun.push(() => {
  // SDL would otherwise wait inside its own calls by handing the page back to the browser too
  // (SDL_Delay): the game's loop alone does that, from where it can go on afterwards.
  ENV.SDL_EMSCRIPTEN_ASYNCIFY = '0';
  addRunDependency('mirsel-storage');
  FS.mkdir('/storage');
  FS.mount(IDBFS, {}, '/storage');
  FS.syncfs(true, (error) => {
    // Without IndexedDB (a private window of some browsers) the settings last for the visit.
    if (error) Module.printErr(`MIRSEL: the browser keeps no settings here (${error})`);
    FS.symlink('/storage/mirsel.ini', '/mirsel.ini');
    removeRunDependency('mirsel-storage');
  });
  addRunDependency('mirsel-data');
  Module.mirselData.start().then(fetchNamedReplay).then(
      () => removeRunDependency('mirsel-data'),
      (error) => Module.mirselFailed(String(error.message || error)));
});

// The game's first picture is on the canvas (platform/video/FirstPicture_web.cpp): the packs
// the title does not need are fetched from now on.
Module.mirselFirstPicture = () => {
  if (Module.mirselFirstFrame) Module.mirselFirstFrame();
  Module.mirselData.loadRest().catch((error) => Module.mirselFailed(String(error.message || error)));
};

// Writes a file into the browser's storage and keeps it there (settings, from the page); null
// bytes remove it.
Module.mirselStore = (name, bytes) => new Promise((resolve, reject) => {
  const file = '/storage/' + name;
  if (bytes !== null) {
    FS.writeFile(file, bytes);
  } else if (FS.analyzePath(file).exists) {
    FS.unlink(file);
  }
  FS.syncfs(false, (error) => (error ? reject(error) : resolve()));
});

// A replay named on the page's address that is not among the game's data is fetched from
// beside the page (a shared run: index.html?args=--replay+runs/best.mrp); one that is not there
// either is left for the game to report, as a missing file.
async function fetchNamedReplay() {
  const args = Module.arguments || [];
  const at = args.indexOf('--replay');
  const name = at >= 0 ? args[at + 1] : undefined;
  if (!name || FS.analyzePath(name).exists) return;
  const response = await fetch(name).catch(() => null);
  if (!response || !response.ok) return;
  const bytes = new Uint8Array(await response.arrayBuffer());
  const folder = name.split('/').slice(0, -1).join('/');
  if (folder) FS.mkdirTree(folder);
  FS.writeFile(name, bytes);
}

// The game's main returns after its loop has waited in the browser at least once, and
// Emscripten then does not end the program by itself: end it with main's status, as the
// desktop does.
Module.preRun.push(() => {
  Asyncify.asyncPromiseHandlers = {
    resolve: (status) => {
      try {
        exit(status);
      } catch (ended) {
        // exit() ends by throwing ExitStatus, as it does inside the game.
        if (!(ended instanceof ExitStatus)) throw ended;
      }
    },
    // exit() from inside the game (a fatal error) comes here as ExitStatus, already handled.
    reject: (error) => error instanceof ExitStatus || Module.mirselFailed(String(error)),
  };
});
