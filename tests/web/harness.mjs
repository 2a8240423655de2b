// What the browser checks and measurements share: a static server on 127.0.0.1, Debian's
// Chromium driven by puppeteer-core, and the game's page opened with its arguments.
import fs from 'node:fs/promises';
import http from 'node:http';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.json': 'application/json',
};

// Serves each folder of Roots under its prefix ('' for the page itself); a file not in the
// page's folder comes from Fallback (what the checks make, such as recordings). /broken/ is
// the page with Missing left out of its package's list.
export function serve({ roots, fallback, missing }) {
  const server = http.createServer(async (request, response) => {
    let name = decodeURIComponent(new URL(request.url, 'http://x').pathname).slice(1);
    let root = roots[''];
    for (const [prefix, folder] of Object.entries(roots)) {
      if (prefix && name.startsWith(`${prefix}/`)) {
        root = folder;
        name = name.slice(prefix.length + 1);
      }
    }
    const broken = name.startsWith('broken/');
    if (broken) name = name.slice('broken/'.length);
    name ||= 'index.html';
    try {
      let body;
      if (broken && name === 'data.json') {
        const manifest = JSON.parse(await fs.readFile(path.join(root, name), 'utf8'));
        for (const pack of manifest.packs) pack.files = pack.files.filter(([file]) => file !== missing);
        body = JSON.stringify(manifest);
      } else {
        body = await fs.readFile(path.join(root, name))
            .catch((error) => (fallback ? fs.readFile(path.join(fallback, name)) : Promise.reject(error)));
      }
      response.writeHead(200, { 'Content-Type': types[path.extname(name)] || 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// As the machine's checks start Chromium: headless, no network of its own, WebGL in software.
export function launch() {
  return puppeteer.launch({
    executablePath: process.env.MIRSEL_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: [
      '--no-sandbox', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--disable-quic',
      '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--autoplay-policy=no-user-gesture-required',
    ],
  });
}

// Opens the page with the game's arguments; collects what the game prints.
export async function open(browser, url, args, { beforeStart } = {}) {
  const page = await browser.newPage();
  // The tab in front has the focus, as the page a player plays in does.
  await page.bringToFront();
  await page.setViewport({ width: 800, height: 700 });
  const output = [];
  page.on('console', (message) => output.push(message.text()));
  page.on('pageerror', (error) => output.push(`page error: ${error.message}`));
  page.on('dialog', (dialog) => dialog.dismiss());
  if (beforeStart) await page.evaluateOnNewDocument(beforeStart);
  const query = args.length ? `?args=${args.map(encodeURIComponent).join('+')}` : '';
  await page.goto(`${url}${query}`);
  return { page, output, text: () => output.join('\n') };
}

// The game's exit status, once it has ended.
export async function ended(game, timeout = 300000) {
  await game.page.waitForFunction('window.mirselExitStatus !== undefined', { timeout });
  return game.page.evaluate('window.mirselExitStatus');
}

// A file the game wrote into the page's file system.
export async function readGameFile(game, name) {
  const base64 = await game.page.evaluate((file) => {
    const bytes = Module.FS.readFile(file);
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    }
    return btoa(text);
  }, name);
  return Buffer.from(base64, 'base64');
}

// A screen with room for a 1280 x 960 window, as the desktop game wants one no larger than the
// screen; the page is shown at that size from its next load on.
export async function roomForLargeWindow(page) {
  const session = await page.createCDPSession();
  await session.send('Emulation.setDeviceMetricsOverride', {
    width: 1400, height: 1100, deviceScaleFactor: 1, mobile: false, screenWidth: 1600, screenHeight: 1200,
  });
}
