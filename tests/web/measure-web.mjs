// The browser game's figures, each beside its reference in the same run (scripts/measure-web):
//   start     navigation to the first title picture, against the bare SDL2 page's first picture
//             (interleaved pairs, medians and their ratio); the bytes fetched before the title's
//             first picture, against the page's whole, raw and gzip-compressed
//   idle      CPU of all the browser's processes while the title shows, against the bare page
//             drawing one full-picture textured quad a frame
//   pacing    the game's frame interval, median and 99th percentile, over the demo in real time
//   logic     time per frame of the demo replayed headless: in the page, from the game's start to
//             its end (its one thread, busy throughout), against the native build's CPU time
//             (medians of 3 and 5 runs); and the same for the start alone, to its first frame
// Usage: node measure-web.mjs PAGE_FOLDER BARE_FOLDER LINUX_GAME [PAIRS]
import { execFile } from 'node:child_process';
import fs from 'node:fs/promises';
import path from 'node:path';
import { promisify } from 'node:util';
import zlib from 'node:zlib';

import { ended, launch, open, serve } from './harness.mjs';

const [folder, bareFolder, linuxGame, pairsArgument] = process.argv.slice(2);
const pairs = Number(pairsArgument || 5);
const run = promisify(execFile);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kib = (bytes) => `${(bytes / 1024).toFixed(0)} KiB`;

// CPU seconds used so far by a process and all its descendants (the browser's processes).
async function treeCpuSeconds(pid) {
  const ticks = 100;
  let total = 0;
  const children = new Map();
  for (const entry of await fs.readdir('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    const stat = await fs.readFile(`/proc/${entry}/stat`, 'utf8').catch(() => null);
    if (!stat) continue;
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    const parent = Number(fields[1]);
    if (!children.has(parent)) children.set(parent, []);
    children.get(parent).push({ pid: Number(entry), cpu: (Number(fields[11]) + Number(fields[12])) / ticks });
  }
  const visit = (id) => {
    for (const child of children.get(id) || []) {
      total += child.cpu;
      visit(child.pid);
    }
  };
  visit(pid);
  return total;
}

async function start(browser, address) {
  const game = [];
  const bare = [];
  let early = 0;
  for (let i = 0; i < pairs; ++i) {
    const page = await open(browser, `${address}index.html`, []);
    await page.page.waitForFunction('window.mirselFirstFrame !== undefined', { timeout: 60000 });
    const first = await page.page.evaluate('window.mirselFirstFrame');
    game.push(first);
    early = await page.page.evaluate((at) => performance.getEntriesByType('resource')
        .concat(performance.getEntriesByType('navigation'))
        .filter((entry) => entry.responseEnd <= at)
        .reduce((sum, entry) => sum + entry.encodedBodySize, 0), first);
    await page.page.close();
    const barePage = await open(browser, `${address}bare/bare.html`, ['first-frame']);
    await barePage.page.waitForFunction('window.bareExit !== undefined', { timeout: 60000 });
    bare.push(await barePage.page.evaluate(() => performance.getEntriesByName('bare-exit')[0].startTime));
    await barePage.page.close();
  }
  let raw = 0;
  let gzip = 0;
  for (const name of await fs.readdir(folder)) {
    const file = path.join(folder, name);
    if (!(await fs.stat(file)).isFile()) continue;
    const bytes = await fs.readFile(file);
    raw += bytes.length;
    gzip += zlib.gzipSync(bytes, { level: 9 }).length;
  }
  console.log(`start: first title picture ${median(game).toFixed(0)} ms, bare ${median(bare).toFixed(0)} ms `
    + `(ratio ${(median(game) / median(bare)).toFixed(2)}; ${pairs} pairs)`);
  console.log(`start: fetched before the first title picture ${kib(early)} of ${kib(raw)} `
    + `(${(100 * early / raw).toFixed(0)} %); the whole gzip-compressed ${kib(gzip)}`);
}

async function idle(browser, address) {
  const seconds = 10;
  const share = async (url, args) => {
    const page = await open(browser, url, args);
    await sleep(3000);
    const before = await treeCpuSeconds(browser.process().pid);
    await sleep(seconds * 1000);
    const after = await treeCpuSeconds(browser.process().pid);
    await page.page.close();
    return (after - before) / seconds;
  };
  const game = await share(`${address}index.html`, []);
  const bare = await share(`${address}bare/bare.html`, ['quad', '20']);
  console.log(`idle: title ${(100 * game).toFixed(1)} % of a core, bare quad ${(100 * bare).toFixed(1)} % `
    + `(ratio ${(game / bare).toFixed(2)})`);
}

async function pacing(browser, address) {
  const game = await open(browser, `${address}index.html`, ['--replay', 'demo.mrp', '--stats']);
  await ended(game, 600000);
  await game.page.close();
  const value = (name) => Number(new RegExp(`${name}: ([\\d.]+) ms`).exec(game.text())?.[1]);
  console.log(`pacing: frame interval median ${value('frame interval median')} ms, `
    + `p99 ${value('frame interval p99')} ms over the demo`);
}

async function logic(browser, address) {
  const frames = 2369;
  // The whole replay, and its start alone (the game up to its first frame), in the page and
  // natively: the difference is what the frames themselves take.
  const page = async (args) => {
    const times = [];
    for (let i = 0; i < 3; ++i) {
      const game = await open(browser, `${address}index.html`, ['--headless', '--replay', 'demo.mrp', ...args]);
      await ended(game, 600000);
      times.push(await game.page.evaluate(() => window.mirselEnded - window.mirselStarted));
      await game.page.close();
    }
    return median(times);
  };
  // The CPU time of the native game, to a hundredth of a second: the median of five runs.
  const native = async (args) => {
    const times = [];
    for (let i = 0; i < 5; ++i) {
      const timed = await run('/usr/bin/time', ['-f', '%U %S', linuxGame, '--headless', '--replay', 'demo.mrp', ...args],
        { cwd: path.dirname(linuxGame) }).catch((error) => error);
      const [user, system] = timed.stderr.trim().split('\n').pop().split(' ').map(Number);
      times.push((user + system) * 1000);
    }
    return median(times);
  };
  const web = await page([]);
  const webStart = await page(['--frames', '1']);
  const linux = await native([]);
  const linuxStart = await native(['--frames', '1']);
  console.log(`logic: demo headless ${(web / frames).toFixed(3)} ms a frame in the page, `
    + `${(linux / frames).toFixed(3)} ms natively (ratio ${(web / linux).toFixed(2)})`);
  console.log(`logic: of which the start ${webStart.toFixed(0)} ms in the page, ${linuxStart.toFixed(0)} ms `
    + `natively; the frames alone ${((web - webStart) / frames).toFixed(3)} and `
    + `${((linux - linuxStart) / frames).toFixed(3)} ms a frame`);
}

async function main() {
  const server = await serve({ roots: { '': folder, bare: bareFolder } });
  const address = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launch();
  const only = process.env.MIRSEL_WEB_MEASURE ? process.env.MIRSEL_WEB_MEASURE.split(',') : null;
  for (const [name, measure] of Object.entries({ start, idle, pacing, logic })) {
    if (!only || only.includes(name)) await measure(browser, address);
  }
  await browser.close();
  server.close();
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
