#!/usr/bin/env node
// Measures the browser build in headless chromium at 540x960 with software WebGL: time to the
// first frame, game work and frame-to-frame times over 600 frames, and the page's memory after
// a while of play. With --save FILE (from scripts/web-save-from-db) the game starts from that
// save, e.g. a factory the simulator's autoplayer built.
// Usage: web-measure.mjs [--site build/web] [--save FILE] [--frames 600] [--minutes 5]
import fs from 'node:fs';
import path from 'node:path';

import { launch, repo, requirements, serve } from '../tests/web/browser.mjs';

const args = { site: path.join(repo, 'build', 'web'), frames: '600', minutes: '5' };
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].slice(2)] = process.argv[i + 1];
const { chromium, puppeteer } = await requirements(path.resolve(args.site));
const server = await serve(path.resolve(args.site));
const browser = await launch(puppeteer, chromium);
const page = await browser.newPage();
page.on('pageerror', (e) => console.log('page error:', e.message));
const started = () => page.waitForFunction(() => window.Module && Module.fwStats && Module.fwStats.count > 0,
                                           { timeout: 60000 });

let t0 = Date.now();
await page.goto(server.url, { waitUntil: 'load' });
await started();
const firstFrameMs = Date.now() - t0;
if (args.save) {
  const text = fs.readFileSync(args.save, 'utf8');
  const reloaded = page.waitForNavigation({ waitUntil: 'load' });
  await page.evaluate((s) => fillworks.importSave(s), text);
  await reloaded;
  await started();
}
const frames = Number(args.frames);
const count = await page.evaluate(() => Module.fwStats.count);
await page.waitForFunction((c, n) => Module.fwStats.count >= c + n, { timeout: 600000 }, count, frames + 30);
const pick = async (which) => (await page.evaluate((n, w) => Module.fwStats.recent(n, w), frames, which))
  .sort((a, b) => a - b);
const q = (list, f) => list[Math.min(list.length - 1, Math.floor(f * list.length))].toFixed(2);
const work = await pick('times'), steps = await pick('steps'), gaps = await pick('intervals');
const scene = await page.evaluate(() => Module.ccall('fw_hook_rects', 'string', ['number', 'string'], [Module.fwHooks, 'Floor']));
console.log(`first frame ${firstFrameMs} ms after navigation (fresh profile, loopback)`);
console.log(`${frames} frames${args.save ? ` from ${path.basename(args.save)}` : ''}: ` +
            `game work median ${q(work, 0.5)} ms, p99 ${q(work, 0.99)} ms ` +
            `(of which stepping median ${q(steps, 0.5)} ms, p99 ${q(steps, 0.99)} ms); ` +
            `frame to frame median ${q(gaps, 0.5)} ms, p99 ${q(gaps, 0.99)} ms (floor at ${scene})`);
const minutes = Number(args.minutes);
if (minutes > 0) {
  await new Promise((r) => setTimeout(r, minutes * 60000));
  const m = await page.evaluate(() => ({ js: performance.memory ? performance.memory.usedJSHeapSize : 0,
                                         wasm: Module.HEAP8.length, frames: Module.fwStats.count }));
  console.log(`after ${minutes} min (${m.frames} frames): JS heap ${(m.js / 1048576).toFixed(1)} MB, ` +
              `wasm memory ${(m.wasm / 1048576).toFixed(1)} MB`);
}
await browser.close();
server.stop();
