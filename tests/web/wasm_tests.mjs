// Runs a WebAssembly test program (googletest compiled by make web) in headless chromium and
// passes on its output; the verdict is googletest's closing summary. Usage: wasm_tests.mjs DIR (holding index.html).
import fs from 'node:fs';
import path from 'node:path';

import { launch, repo, requirements, serve } from './browser.mjs';

const dir = path.resolve(process.argv[2] || path.join(repo, 'build', 'web-tests', 'tests', 'web'));
const { chromium, puppeteer } = await requirements(path.join(repo, 'build', 'web'));
if (!fs.existsSync(path.join(dir, 'index.html'))) {
  console.error(`FAILED: ${dir} holds no test program; run make web`);
  process.exit(1);
}
const server = await serve(dir);
const browser = await launch(puppeteer, chromium);
const page = await browser.newPage();
let crashed = '', ran = false, failed = false, passed = false;
let done;
const finished = new Promise((resolve) => { done = resolve; });
page.on('console', (m) => {
  const line = m.text();
  console.log(line);
  if (/^\[  FAILED  \]/.test(line)) failed = true;
  if (/^\[  PASSED  \]/.test(line)) passed = true;
  // The list of failures follows the count of tests that ran.
  if (/^\[==========\] \d+ tests? from .* ran\./.test(line)) {
    ran = true;
    setTimeout(done, 300);
  }
});
page.on('pageerror', (e) => { crashed = e.message; done(); });
await page.goto(server.url, { waitUntil: 'load' });
const timer = setTimeout(done, 120000);
await finished;
clearTimeout(timer);
let code = 0;
if (!ran || crashed) {
  console.error(`FAILED: the test program did not finish${crashed ? `: ${crashed}` : ''}`);
  code = 1;
} else if (failed || !passed) {
  code = 1;
}
await browser.close();
server.stop();
process.exit(code);
