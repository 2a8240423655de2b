// Drives the browser game in Debian's Chromium, headless, and checks it against the Linux game.
// Usage: node check-web.mjs PAGE_FOLDER LINUX_GAME WORK_FOLDER
// PAGE_FOLDER is what scripts/build-web made, LINUX_GAME the Linux build's mirsel (its data
// beside it), WORK_FOLDER a scratch folder. Prints one line a check; exits 1 if any failed.
import { execFile } from 'node:child_process';
import path from 'node:path';
import { promisify } from 'node:util';

import { checks } from './checks.mjs';
import { launch, serve } from './harness.mjs';

const [folder, linuxGame, work] = process.argv.slice(2);
const run = promisify(execFile);

async function main() {
  const server = await serve({ roots: { '': folder }, fallback: work, missing: checks.missingFile });
  const address = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launch();
  const context = {
    address, browser, work, linuxGame,
    linux: (args, env = {}) => run(linuxGame, args, {
      cwd: path.dirname(linuxGame), env: { ...process.env, ...env }, maxBuffer: 1 << 26,
    }).then((r) => ({ status: 0, ...r }), (e) => ({ status: e.code, stdout: e.stdout, stderr: e.stderr })),
  };
  let failed = 0;
  const only = process.env.MIRSEL_WEB_CHECKS ? process.env.MIRSEL_WEB_CHECKS.split(',') : null;
  for (const [name, check] of Object.entries(checks.list)) {
    if (only && !only.includes(name)) continue;
    const started = Date.now();
    try {
      const note = await check(context);
      console.log(`PASS ${name}${note ? `: ${note}` : ''} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    } catch (error) {
      failed += 1;
      console.log(`FAIL ${name}: ${error.message}`);
    }
  }
  await browser.close();
  server.close();
  console.log(failed ? `check-web: ${failed} failed` : 'check-web: all passed');
  process.exit(failed ? 1 : 0);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
