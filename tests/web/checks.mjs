// The checks scripts/check-web runs on the browser game (see check-web.mjs).
import assert from 'node:assert/strict';
import fs from 'node:fs/promises';
import path from 'node:path';

import { ended, open as openPage, readGameFile, roomForLargeWindow } from './harness.mjs';
import { settingsChecks } from './settings-checks.mjs';

const missingFile = 'image/title.bmp';

const open = (context, args, { prefix = '', beforeStart } = {}) =>
  openPage(context.browser, `${context.address}${prefix}index.html`, args, { beforeStart });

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

  async 'a click on ENDLESS starts a battle, F2 pauses, recorded for Linux'(context) {
    const game = await open(context, ['--record', 'web.mrp', '--frames', '1200']);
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
    const recording = await readGameFile(game, 'web.mrp');
    await game.page.close();
    assert.equal(status, 0, game.text());
    assert.ok(held, 'the picture did not take the pointer');
    assert.ok(!title.equals(battle), 'the title stayed after the click');
    assert.ok(!battle.equals(paused), 'F2 did not pause');
    const file = path.join(context.work, 'web.mrp');
    await fs.writeFile(file, recording);
    const linux = await context.linux(['--headless', '--replay', file]);
    assert.equal(linux.status, 0, linux.stderr);
    assert.match(linux.stdout, /replayed 1200 of 1200 frames, \d+ checksums matched/, linux.stdout);
    return linux.stdout.trim();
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
    const file = path.join(context.work, 'linux.mrp');
    const demo = path.resolve(path.dirname(context.linuxGame), '../../docs/demo.mrp');
    const linux = await context.linux(
      ['--headless', '--replay', demo, '--frames', '1500', '--record', file]);
    assert.equal(linux.status, 0, linux.stderr);
    // Fetched from beside the page, as a replay named on the address is.
    const game = await open(context, ['--headless', '--replay', 'linux.mrp']);
    const status = await ended(game);
    await game.page.close();
    assert.match(game.text(), /replayed 1500 of 1500 frames, \d+ checksums matched/, game.text());
    assert.equal(status, 0);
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
