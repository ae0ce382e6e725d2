// Shared by the browser tests: finds Debian's chromium, serves build/web on the loopback
// address, and launches a headless browser at the phone size the window tests use.
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const SKIP = 77;  // ctest's skip code for this suite
const here = path.dirname(fileURLToPath(import.meta.url));
export const repo = path.resolve(here, '..', '..');

function onPath(name) {
  const r = spawnSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' });
  return r.status === 0 ? r.stdout.trim() : '';
}

// Skips only when the tools are missing here; a missing build where they exist is a failure.
export async function requirements(site) {
  const chromium = process.env.FW_CHROMIUM || onPath('chromium') || onPath('chromium-browser');
  const skip = (why) => { console.log(`SKIPPED: ${why}`); process.exit(SKIP); };
  if (!chromium) skip('no chromium on PATH (scripts/install-deps installs it)');
  if (!fs.existsSync(site) || !fs.existsSync(path.join(site, 'fillworks.wasm'))) {
    if (!onPath('emcc')) skip('no emscripten here (scripts/install-deps installs it)');
    console.error(`FAILED: ${site} has no build; run make web`);
    process.exit(1);
  }
  let puppeteer;
  try {
    puppeteer = (await import('puppeteer-core')).default;
  } catch (e) {
    console.error('FAILED: puppeteer-core is not installed (scripts/install-deps runs npm ci in tests/web)');
    process.exit(1);
  }
  return { chromium, puppeteer };
}

export function serve(root) {
  return new Promise((resolve, reject) => {
    const child = spawn(process.execPath,
      [path.join(repo, 'scripts', 'web-serve.mjs'), '--root', root, '--host', '127.0.0.1', '--port', '0'],
      { stdio: ['ignore', 'pipe', 'inherit'] });
    let text = '';
    child.stdout.on('data', (d) => {
      text += d;
      const m = text.match(/(http:\/\/127\.0\.0\.1:\d+\/)/);
      if (m) resolve({ url: m[1], stop: () => child.kill() });
    });
    child.on('exit', (code) => reject(new Error(`web-serve exited with ${code}`)));
  });
}

export async function launch(puppeteer, chromium) {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--window-size=540,960',
                '--no-first-run', '--no-default-browser-check', '--disable-background-timer-throttling'];
  // Root cannot run chromium's sandbox; every other user keeps it.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: chromium, headless: true, args,
    defaultViewport: { width: 540, height: 960, deviceScaleFactor: 1, hasTouch: true, isMobile: true },
  });
}

// A tiny runner: named checks in order, a summary line ctest's log and a reader both take.
export function runner() {
  let passed = 0, failed = 0;
  return {
    async check(name, fn) {
      const t0 = Date.now();
      try {
        await fn();
        passed++;
        console.log(`ok - ${name} (${Date.now() - t0} ms)`);
      } catch (e) {
        failed++;
        console.log(`not ok - ${name}\n  ${String(e.stack || e).split('\n').join('\n  ')}`);
      }
    },
    finish() {
      console.log(`${passed} passed, ${failed} failed`);
      return failed === 0 ? 0 : 1;
    },
  };
}

export function assert(cond, message) {
  if (!cond) throw new Error(message);
}
