// The checks scripts/check-web runs on the browser game (see check-web.mjs).
import assert from 'node:assert/strict';
import fs from 'node:fs/promises';
import { execFile } from 'node:child_process';
import path from 'node:path';
import { promisify } from 'node:util';

import { ended, open as openPage, readGameFile, roomForLargeWindow } from './harness.mjs';
import { settingsChecks } from './settings-checks.mjs';

const missingFile = 'image/title.bmp';

const open = (context, args, { prefix = '', beforeStart } = {}) =>
  openPage(context.browser, `${context.address}${prefix}index.html`, args, { beforeStart });

const run = promisify(execFile);

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The picture on the page, as the browser shows it, 640 x 480 (PNG).
async function canvasPicture(game) {
  const canvas = await game.page.$('#canvas');
  return canvas.screenshot({ type: 'png' });
}

// Taps what the page sends to the audio output: every block is kept, from the first sound on.
function tapAudio() {
  window.mirselAudio = { rate: 0, samples: [] };
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function connectThroughTap(target, ...rest) {
    if (!(target instanceof AudioDestinationNode)) return connect.call(this, target, ...rest);
    const tap = this.context.createScriptProcessor(4096, 2, 2);
    window.mirselAudio.rate = this.context.sampleRate;
    tap.onaudioprocess = (event) => {
      const left = event.inputBuffer.getChannelData(0);
      const right = event.inputBuffer.getChannelData(1);
      event.outputBuffer.getChannelData(0).set(left);
      event.outputBuffer.getChannelData(1).set(right);
      const heard = window.mirselAudio.samples.length > 0 || left.some((v) => v !== 0);
      if (heard) window.mirselAudio.samples.push(Array.from(left), Array.from(right));
    };
    connect.call(this, tap);
    return connect.call(tap, target);
  };
}

// RMS in dBFS of the samples from From to To seconds after the first sound.
function levelDb(blocks, rate, from, to) {
  let sum = 0;
  let count = 0;
  const first = Math.round(from * rate);
  const last = Math.round(to * rate);
  let at = 0;
  for (let i = 0; i + 1 < blocks.length; i += 2) {
    for (let j = 0; j < blocks[i].length; ++j, ++at) {
      if (at < first || at >= last) continue;
      sum += blocks[i][j] ** 2 + blocks[i + 1][j] ** 2;
      count += 2;
    }
  }
  return 10 * Math.log10(sum / count);
}

// How far each of Others (PNG files) is from Picture (PNG), pixel by pixel: the mean and the
// largest difference of a colour channel. Decoded by the browser.
async function differences(context, picture, others) {
  const page = await context.browser.newPage();
  const result = await page.evaluate(async (wanted, files) => {
    const pixels = async (base64) => {
      const image = new Image();
      image.src = `data:image/png;base64,${base64}`;
      await image.decode();
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context2d = canvas.getContext('2d');
      context2d.drawImage(image, 0, 0);
      return context2d.getImageData(0, 0, image.width, image.height).data;
    };
    const target = await pixels(wanted);
    const found = [];
    for (const file of files) {
      const other = await pixels(file);
      if (other.length !== target.length) {
        found.push({ mean: 255, max: 255 });
        continue;
      }
      let sum = 0;
      let max = 0;
      for (let i = 0; i < target.length; ++i) {
        if (i % 4 === 3) continue;
        const difference = Math.abs(target[i] - other[i]);
        sum += difference;
        max = Math.max(max, difference);
      }
      found.push({ mean: sum / (target.length * 0.75), max });
    }
    return found;
  }, picture.toString('base64'), others.map((other) => other.toString('base64')));
  await page.close();
  return result;
}

// A gamepad as the browser presents one with its standard mapping, in the page before the
// game starts: window.mirselPad.set({ axes: { index: value }, buttons: { index: value } }).
function virtualPad() {
  const pad = {
    id: 'Virtual pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
    timestamp: 1, axes: [0, 0, 0, 0],
    buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
  };
  navigator.getGamepads = () => [pad, null, null, null];
  window.mirselPad = {
    set({ axes = {}, buttons = {} }) {
      for (const [index, value] of Object.entries(axes)) pad.axes[index] = value;
      for (const [index, value] of Object.entries(buttons)) {
        pad.buttons[index] = { pressed: value > 0.5, touched: value > 0, value };
      }
      pad.timestamp += 1;
    },
  };
}

function demoFile(context) {
  return path.resolve(path.dirname(context.linuxGame), '../../docs/demo.mrp');
}

// A recording of the Linux game (the demo's first Frames frames, recorded again), in the work
// folder, where the server finds it beside the page.
async function linuxRecording(context, name, frames) {
  const file = path.join(context.work, name);
  const linux = await context.linux(
    ['--headless', '--replay', demoFile(context), '--frames', String(frames), '--record', file]);
  assert.equal(linux.status, 0, linux.stderr);
  return file;
}

// A file the page offers as a download (the button Selector), as the browser saves it.
async function download(context, game, selector) {
  const folder = await fs.mkdtemp(path.join(context.work, 'download-'));
  const session = await context.browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
  await game.page.click(selector);
  for (let waited = 0; waited < 10000; waited += 100) {
    const names = (await fs.readdir(folder)).filter((name) => name.endsWith('.mrp'));
    if (names.length) return path.join(folder, names[0]);
    await sleep(100);
  }
  throw new Error('nothing was downloaded');
}

// What the page shows once the game has ended: its words and the buttons offered.
function endOfGame(game) {
  return game.page.evaluate(() => ({
    text: document.getElementById('message-text').textContent,
    buttons: Array.from(document.querySelectorAll('#message-actions button'))
      .filter((button) => !button.hidden).map((button) => button.textContent),
  }));
}

const list = {
  async 'demo replay'(context) {
    const game = await open(context, ['--headless', '--replay', 'demo.mrp']);
    const status = await ended(game);
    await game.page.close();
    assert.match(game.text(), /replayed 2369 of 2369 frames, 40 checksums matched/, game.text());
    assert.equal(status, 0);
  },

  async 'title screenshot as on Linux'(context) {
    const game = await open(context, ['--headless', '--frames', '60', '--screenshot', '60:title.png']);
    const status = await ended(game);
    assert.equal(status, 0, game.text());
    const web = await readGameFile(game, 'title.png');
    await game.page.close();
    const linuxShot = path.join(context.work, 'title-linux.png');
    const linux = await context.linux(['--headless', '--frames', '60', '--screenshot', `60:${linuxShot}`]);
    assert.equal(linux.status, 0, linux.stderr);
    await fs.writeFile(path.join(context.work, 'title-web.png'), web);
    assert.ok(web.equals(await fs.readFile(linuxShot)), 'the pictures differ');
  },

  async 'the picture as the browser shows it is as close to the game\'s as the desktop window\'s'(context) {
    const game = await open(context, []);
    // The picture at 640 x 480 on the page: one pixel of the page for each of the game's.
    await game.page.setViewport({ width: 640, height: 700 });
    await game.page.waitForFunction('window.mirselFirstFrame !== undefined');
    await sleep(1000);
    // The page losing the focus pauses the game: it draws no more, and its last picture stays.
    await game.page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
    await sleep(500);
    const shown = await (await game.page.$('#canvas')).screenshot({ type: 'png' });
    // The page records what it plays: the Linux game replays it up to where it stopped.
    const file = path.join(context.work, 'shown.mrp');
    await fs.writeFile(file, await readGameFile(game, 'run.mrp'));
    await game.page.close();
    const counted = await context.linux(['--headless', '--replay', file]);
    const said = `${counted.stdout}${counted.stderr}`;
    const played = Number((/replayed (\d+) of/.exec(said) || [])[1]);
    assert.ok(played >= 1, said);
    // That frame as the Linux game draws it headless (in software, as every screenshot the
    // checks compare), and as its window shows it (OpenGL, in an X server).
    const software = path.join(context.work, 'software.png');
    const window = path.join(context.work, 'window.png');
    await context.linux(['--headless', '--replay', file, '--screenshot', `${played}:${software}`]);
    const desktop = await run('xvfb-run', ['-a', '-s', '-screen 0 1024x768x24', context.linuxGame,
      '--replay', file, '--screenshot', `${played}:${window}`],
    { cwd: path.dirname(context.linuxGame), env: { ...process.env, SDL_AUDIODRIVER: 'dummy' } })
      .catch((error) => error);
    assert.ok(await fs.stat(window).catch(() => null), `no desktop window picture: ${desktop.stderr}`);
    const [page, windowed] = await differences(
      context, await fs.readFile(software), [shown, await fs.readFile(window)]);
    const figures = `page ${page.mean.toFixed(4)} mean, ${page.max} largest; desktop window `
      + `${windowed.mean.toFixed(4)} mean, ${windowed.max} largest (frame ${played})`;
    // Two renderers of triangles never agree to the last bit on every edge: the page may differ
    // from the game's own picture as much as the desktop's window does, with room for the
    // browser's rasterizer being another one.
    assert.ok(page.mean <= 2 * windowed.mean + 0.005 && page.max <= 2 * windowed.max + 4, figures);
    return figures;
  },

  async 'a click on ENDLESS starts a battle; F2 pauses; the run saved for Linux'(context) {
    // The page records the game by itself, for the player to keep once it has ended.
    const game = await open(context, ['--frames', '1200']);
    await game.page.waitForFunction('window.mirselFirstFrame !== undefined');
    await sleep(1500);
    const title = await canvasPicture(game);
    // The cursor starts on ENDLESS; the click also gives the picture the pointer.
    const box = await (await game.page.$('#canvas')).boundingBox();
    await game.page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    const held = await game.page.evaluate('document.pointerLockElement === Module.canvas');
    await sleep(1500);
    await game.page.mouse.down();
    await game.page.mouse.move(box.x + box.width / 2 + 40, box.y + box.height / 2 - 30, { steps: 10 });
    await sleep(1000);
    await game.page.mouse.up();
    const battle = await canvasPicture(game);
    await game.page.keyboard.press('F2');
    await sleep(500);
    const paused = await canvasPicture(game);
    await game.page.keyboard.press('F2');
    const status = await ended(game);
    const file = await download(context, game, '#save-run');
    await game.page.close();
    assert.equal(status, 0, game.text());
    assert.ok(held, 'the picture did not take the pointer');
    assert.ok(!title.equals(battle), 'the title stayed after the click');
    assert.ok(!battle.equals(paused), 'F2 did not pause');
    const linux = await context.linux(['--headless', '--replay', file]);
    assert.equal(linux.status, 0, linux.stderr);
    assert.match(linux.stdout, /replayed 1200 of 1200 frames, \d+ checksums matched/, linux.stdout);
    return linux.stdout.trim();
  },

  async 'a gamepad with the browser\'s standard mapping plays'(context) {
    const game = await open(context, ['--frames', '900'], { beforeStart: virtualPad });
    await game.page.waitForFunction('window.mirselFirstFrame !== undefined');
    await sleep(1500);
    // The south button on the title starts ENDLESS; then the right stick points up and the
    // right trigger, held, fires.
    await game.page.evaluate(() => window.mirselPad.set({ buttons: { 0: 1 } }));
    await sleep(300);
    await game.page.evaluate(() => window.mirselPad.set({ buttons: { 0: 0 } }));
    await sleep(1000);
    await game.page.evaluate(() => window.mirselPad.set({ axes: { 3: -1 }, buttons: { 7: 1 } }));
    await ended(game);
    const file = path.join(context.work, 'pad.mrp');
    await fs.writeFile(file, await readGameFile(game, 'run.mrp'));
    await game.page.close();
    const linux = await context.linux(['--headless', '--replay', file, '--stats']);
    assert.equal(linux.status, 0, linux.stdout + linux.stderr);
    const shots = Number((/peak shots: (\d+)/.exec(linux.stdout) || [])[1]);
    assert.ok(shots > 0, `no battle, or no shots: ${linux.stdout}`);
    return `peak shots ${shots} in the replay on Linux`;
  },

  async 'F4 switches the browser\'s full screen'(context) {
    const game = await open(context, []);
    await game.page.waitForFunction('window.mirselFirstFrame !== undefined');
    const box = await (await game.page.$('#canvas')).boundingBox();
    await game.page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    // Held as a player holds a key: the game reads it in its next frame, and the browser lets a
    // page take the full screen while the key is being pressed.
    const pressF4 = async () => {
      await game.page.keyboard.down('F4');
      await sleep(200);
      await game.page.keyboard.up('F4');
    };
    await pressF4();
    await game.page.waitForFunction('document.fullscreenElement === Module.canvas', { timeout: 10000 });
    await pressF4();
    await game.page.waitForFunction('document.fullscreenElement === null', { timeout: 10000 });
    await game.page.close();
  },

  async 'a Linux recording replays in the page'(context) {
    await linuxRecording(context, 'linux.mrp', 1500);
    // Fetched from beside the page, as a replay named on the address is.
    const game = await open(context, ['--headless', '--replay', 'linux.mrp']);
    const status = await ended(game);
    await game.page.close();
    assert.match(game.text(), /replayed 1500 of 1500 frames, \d+ checksums matched/, game.text());
    assert.equal(status, 0);
  },

  async 'a Linux recording dropped onto the page plays with every checksum'(context) {
    const file = await linuxRecording(context, 'dropped.mrp', 600);
    const game = await open(context, []);
    await game.page.waitForFunction('window.mirselFirstFrame !== undefined');
    const bytes = (await fs.readFile(file)).toString('base64');
    // As a file manager drops a file: a drop event carrying it, on the page.
    await Promise.all([
      game.page.waitForNavigation(),
      game.page.evaluate((base64) => {
        const data = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
        const transfer = new DataTransfer();
        transfer.items.add(new File([data], 'my run (2).mrp'));
        document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true }));
      }, bytes),
    ]);
    const status = await ended(game, 120000);
    const page = await endOfGame(game);
    await game.page.close();
    assert.equal(status, 0, game.text());
    assert.match(page.text, /replayed 600 of 600 frames, \d+ checksums matched/, page.text);
    assert.deepEqual(page.buttons, ['Watch again', 'Play']);
  },

  async 'a bad run picked on the page gets the desktop\'s words; the page plays on'(context) {
    const demo = await fs.readFile(demoFile(context));
    const cases = [
      { name: 'cut.mrp', bytes: demo.subarray(0, 3000), says: /replayed 162 of 162 frames, 2 checksums matched \(the recording was cut short/ },
      { name: 'wrong.mrp', bytes: Buffer.from('not a run'), says: /wrong\.mrp: not a MIRSEL replay file/ },
    ];
    for (const { name, bytes, says } of cases) {
      const file = path.join(context.work, name);
      await fs.writeFile(file, bytes);
      const game = await open(context, []);
      await game.page.waitForFunction('window.mirselFirstFrame !== undefined');
      const picker = await game.page.$('#open-run');
      await Promise.all([game.page.waitForNavigation(), picker.uploadFile(file)]);
      await ended(game);
      const page = await endOfGame(game);
      assert.match(page.text, says, `${name}: the page says: ${page.text}`);
      // Play starts a game of the player's own, recorded.
      await Promise.all([game.page.waitForNavigation(), game.page.click('#play')]);
      await game.page.waitForFunction('window.mirselFirstFrame !== undefined');
      const args = await game.page.evaluate(() => Module.arguments);
      await game.page.close();
      assert.deepEqual(args, ['--record', 'run.mrp'], name);
    }
  },

  async 'Watch the demo'(context) {
    const game = await open(context, []);
    await game.page.waitForFunction('window.mirselFirstFrame !== undefined');
    await Promise.all([game.page.waitForNavigation(), game.page.click('#watch-demo')]);
    await game.page.waitForFunction('window.mirselFirstFrame !== undefined');
    const args = await game.page.evaluate(() => Module.arguments);
    await game.page.close();
    assert.deepEqual(args, ['--replay', 'demo.mrp']);
  },

  async 'settings kept by the browser across a reload'(context) {
    const game = await open(context, ['--headless', '--frames', '1']);
    await ended(game);
    await game.page.evaluate(() => Module.mirselStore(
        'mirsel.ini', '[Config]\r\nWindowSizeX=1280\r\nWindowSizeY=960\r\n'));
    await roomForLargeWindow(game.page);
    await game.page.goto(`${context.address}index.html?args=--frames+30`);
    await game.page.waitForFunction('window.mirselFirstFrame !== undefined');
    const size = await game.page.$eval('#canvas', (canvas) => [canvas.width, canvas.height]);
    await game.page.waitForFunction('window.mirselExitStatus !== undefined');
    await game.page.evaluate(() => Module.mirselStore('mirsel.ini', ''));
    await game.page.close();
    assert.deepEqual(size, [1280, 960]);
  },

  async 'the music at the desktop\'s level'(context) {
    const game = await open(context, ['--frames', '900'], { beforeStart: tapAudio });
    await game.page.waitForFunction('window.mirselFirstFrame !== undefined');
    // The player's first click starts the sound, as browsers want.
    await game.page.mouse.click(5, 5);
    await ended(game);
    const audio = await game.page.evaluate(() => window.mirselAudio);
    await game.page.close();
    assert.ok(audio.samples.length > 0, 'nothing was heard');
    // The tune comes with the battle's data: nothing waited for it before its pack was there.
    assert.doesNotMatch(game.text(), /read before its pack arrived/);
    const web = levelDb(audio.samples, audio.rate, 2, 8);
    const raw = path.join(context.work, 'music.raw');
    const linux = await context.linux(['--frames', '900'], {
      SDL_AUDIODRIVER: 'disk', SDL_DISKAUDIOFILE: raw, SDL_VIDEODRIVER: 'offscreen',
    });
    assert.equal(linux.status, 0, linux.stderr);
    const floats = new Float32Array((await fs.readFile(raw)).buffer.slice(0));
    let start = floats.findIndex((v) => v !== 0);
    start -= start % 2;
    const blocks = [[], []];
    for (let i = start; i + 1 < floats.length; i += 2) {
      blocks[0].push(floats[i]);
      blocks[1].push(floats[i + 1]);
    }
    const desktop = levelDb(blocks, 44100, 2, 8);
    assert.ok(Math.abs(web - desktop) <= 1, `page ${web.toFixed(2)} dBFS, desktop ${desktop.toFixed(2)} dBFS`);
    return `page ${web.toFixed(2)} dBFS, desktop ${desktop.toFixed(2)} dBFS`;
  },

  async 'MusicVolume=0 read from storage silences the music'(context) {
    const game = await open(context, ['--headless', '--frames', '1']);
    await ended(game);
    await game.page.evaluate(() => Module.mirselStore('mirsel.ini', '[Sound]\r\nMusicVolume=0\r\n'));
    await game.page.close();
    const quiet = await open(context, ['--frames', '400'], { beforeStart: tapAudio });
    await quiet.page.waitForFunction('window.mirselFirstFrame !== undefined');
    await quiet.page.mouse.click(5, 5);
    await ended(quiet);
    const audio = await quiet.page.evaluate(() => window.mirselAudio);
    await quiet.page.evaluate(() => Module.mirselStore('mirsel.ini', null));
    await quiet.page.close();
    // Only the title's tune could sound here: nothing is chosen, no effect plays.
    assert.equal(audio.samples.length, 0, 'the title tune was heard');
  },

  async 'a data file missing from the package'(context) {
    const game = await open(context, [], { prefix: 'broken/' });
    const status = await ended(game, 60000);
    const shown = await game.page.$eval('#message-text', (element) => element.textContent);
    await game.page.close();
    assert.notEqual(status, 0);
    assert.ok(shown.includes(missingFile), `the page says: ${shown}`);
  },

  // The settings dialogs (settings/web/).
  ...settingsChecks(open),
};

export const checks = { list, missingFile };
