// The browser build end to end in headless chromium: the first frames show the floor and the
// money label, a tap on the first buy sign buys it, the purchase survives a reload, a second
// tab is turned away, the settings panel's backup downloads and imports the save, and the
// service worker is in charge.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { assert, launch, repo, requirements, runner, serve } from './browser.mjs';

const site = path.resolve(process.argv[2] || path.join(repo, 'build', 'web'));
const { chromium, puppeteer } = await requirements(site);
const server = await serve(site);
const browser = await launch(puppeteer, chromium);
const t = runner();
const page = await browser.newPage();
const problems = [];
page.on('pageerror', (e) => problems.push(e.message));
page.on('console', (m) => { if (m.type() === 'error') problems.push(m.text()); });

// The hooks take the handle the front end gives the page.
const hook = (name, ...args) => page.evaluate((n, a) =>
  Module.ccall(n, typeof a[0] === 'string' || a.length === 0 ? 'string' : 'number',
               ['number', ...a.map(() => 'string')], [Module.fwHooks, ...a]), name, args);
const rects = async (name) => (await hook('fw_hook_rects', name))
  .split(';').filter(Boolean).map((r) => r.split(',').map(Number));
const pref = (key) => page.evaluate((k) => Module.ccall('fw_hook_pref', 'number', ['number', 'string'], [Module.fwHooks, k]), key);
const frames = () => page.evaluate(() => Module.fwStats.count);
// Software WebGL on a machine busy with other tests can take a tenth of a second a frame.
async function waitFrames(n) {
  const start = await frames();
  await page.waitForFunction((s, k) => Module.fwStats.count >= s + k,
                             { timeout: 30000 + 250 * n }, start, n);
}
// Every saved key as IndexedDB holds it, once the game's transactions have completed.
const saved = () => page.evaluate(async () => {
  await Module.fwPrefs.settled();
  return new Promise((resolve, reject) => {
    const open = indexedDB.open('fillworks');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const tx = open.result.transaction('prefs', 'readonly');
      const keys = tx.objectStore('prefs').getAllKeys(), values = tx.objectStore('prefs').getAll();
      tx.oncomplete = () => {
        const out = {};
        keys.result.forEach((k, i) => { out[k] = values.result[i].v; });
        open.result.close();
        resolve(out);
      };
    };
  });
});
// The page's pixels, decoded in the page from a screenshot.
async function picture() {
  const png = await page.screenshot({ encoding: 'base64' });
  return page.evaluate(async (b64) => {
    const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${b64}`)).blob());
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const ctx = canvas.getContext('2d');
    ctx.drawImage(bitmap, 0, 0);
    return { width: bitmap.width, height: bitmap.height,
             data: Array.from(ctx.getImageData(0, 0, bitmap.width, bitmap.height).data) };
  }, png);
}
const at = (pic, x, y) => {
  const o = (Math.round(y) * pic.width + Math.round(x)) * 4;
  return [pic.data[o] / 255, pic.data[o + 1] / 255, pic.data[o + 2] / 255];
};

const navigated = Date.now();
await t.check('the first frames show the floor and the money label', async () => {
  await page.goto(server.url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.Module && Module.fwStats && Module.fwStats.count > 0,
                             { timeout: 30000 });
  console.log(`  first frame ${Date.now() - navigated} ms after navigation ` +
              `(${Math.round(await page.evaluate(() => Module.fwStats.firstFrameAt))} ms page time)`);
  await waitFrames(30);
  const pic = await picture();
  assert(pic.width === 540 && pic.height === 960, `picture is ${pic.width}x${pic.height}`);

  // Open floor shows the floor's colour, lit: its hue at some brightness. Lines and signs stand
  // on it, so a good share of a grid of points around the floor's middle must show it.
  const color = (await hook('fw_hook_color', 'Floor')).split(',').map(Number);
  assert(color.length === 3, 'no floor object');
  const [floor] = await rects('Floor');
  assert(floor, 'the floor is not in view');
  const isFloor = (p) => {
    const k = (p[0] * color[0] + p[1] * color[1] + p[2] * color[2]) /
              (color[0] ** 2 + color[1] ** 2 + color[2] ** 2);
    const off = Math.hypot(p[0] - k * color[0], p[1] - k * color[1], p[2] - k * color[2]);
    return k > 0.5 && off < 0.08;
  };
  let floorPoints = 0, points = 0;
  for (let dy = -120; dy <= 120; dy += 40) {
    for (let dx = -120; dx <= 120; dx += 40) {
      const x = floor[0] + dx, y = floor[1] + dy;
      if (x < 0 || y < 0 || x >= pic.width || y >= pic.height) continue;
      points++;
      if (isFloor(at(pic, x, y))) floorPoints++;
    }
  }
  assert(floorPoints >= points / 4, `${floorPoints} of ${points} points show the floor colour ${color}`);

  // White glyphs inside the money label.
  const [money] = await rects('CoinText');
  assert(money, 'no money label');
  let ink = 0;
  for (let y = money[1]; y < money[1] + money[3]; y++) {
    for (let x = money[0]; x < money[0] + money[2]; x++) {
      if (at(pic, x, y).every((c) => c > 0.9)) ink++;
    }
  }
  assert(ink > money[2] * money[3] * 0.03, `money label has ${ink} white pixels`);
});

let bought = {};
await t.check('a tap on the first buy sign buys it, with sound from that first touch', async () => {
  const before = await pref('coinCount');
  const savedBefore = await saved();
  const [sign] = await rects('Buy');
  assert(sign, 'no buy sign on screen');
  await page.touchscreen.tap(sign[0] + sign[2] / 2, sign[1] + sign[3] / 2);
  await waitFrames(10);
  const after = await pref('coinCount');
  assert(after < before, `money went from ${before} to ${after}`);
  const savedAfter = await saved();
  for (const [key, value] of Object.entries(savedAfter)) {
    if (savedBefore[key] !== value && key !== 'coinCount') bought[key] = value;
  }
  assert(Object.keys(bought).length > 0, 'the purchase changed no saved key');
  // The tap was the first touch: sound is allowed from now on.
  await page.waitForFunction(() => Module.fwAudio.played > 0, { timeout: 10000 }).catch(() => {});
  const audio = await page.evaluate(() => ({ state: Module.fwAudio.context && Module.fwAudio.context.state,
                                             played: Module.fwAudio.played }));
  assert(audio.state === 'running' && audio.played > 0, `audio after the first touch: ${JSON.stringify(audio)}`);
  console.log(`  saved by the purchase: ${JSON.stringify(bought)}`);
});

await t.check('after a reload the purchase is still there', async () => {
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => window.Module && Module.fwStats && Module.fwStats.count > 2,
                             { timeout: 30000 });
  for (const [key, value] of Object.entries(bought)) {
    const now = await pref(key);
    assert(now === value, `${key} is ${now} after the reload, was ${value}`);
  }
});

await t.check('the settings panel exports the save to a file and imports a picked one', async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'fw-e2e-'));
  const cdp = await page.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
  const tapOn = async (name) => {
    const [r] = await rects(name);
    assert(r, `${name} is not on screen`);
    await page.touchscreen.tap(r[0] + r[2] / 2, r[1] + r[3] / 2);
    await waitFrames(5);
  };
  await tapOn('SettingsBt');
  await tapOn('ExportSaveBt');
  const deadline = Date.now() + 10000;
  let files = [];
  while (Date.now() < deadline && !(files = fs.readdirSync(folder).filter((f) => f.endsWith('.json'))).length) {
    await new Promise((r) => setTimeout(r, 100));
  }
  assert(files.length === 1 && /^fillworks-save-\d{8}T\d{6}Z\.json$/.test(files[0]), `downloads: ${files}`);
  const exported = JSON.parse(fs.readFileSync(path.join(folder, files[0]), 'utf8'));
  for (const [key, value] of Object.entries(bought)) {
    assert(exported.keys[key] && exported.keys[key].value === value, `export holds ${key}: ${JSON.stringify(exported.keys[key])}`);
  }

  // A foreign file changes nothing: no reload, the same money.
  fs.writeFileSync(path.join(folder, 'photo.json'), '{"name": "not a save"}');
  const money = await pref('coinCount');
  const navigations = await page.evaluate(() => performance.getEntriesByType('navigation').length);
  let [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 10000 }), tapOn('ImportSaveBt')]);
  await chooser.accept([path.join(folder, 'photo.json')]);
  await waitFrames(20);
  assert(await pref('coinCount') === money, 'a foreign file changed the money');
  assert(await page.evaluate(() => performance.getEntriesByType('navigation').length) === navigations,
         'the page reloaded for a foreign file');

  // The exported file, richer, comes back after the reload the import makes.
  exported.keys.coinCount = { type: 'float', value: 4321000 };
  fs.writeFileSync(path.join(folder, 'rich.json'), JSON.stringify(exported));
  [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 10000 }), tapOn('ImportSaveBt')]);
  const reloaded = page.waitForNavigation({ waitUntil: 'load', timeout: 30000 });
  await chooser.accept([path.join(folder, 'rich.json')]);
  await reloaded;
  await page.waitForFunction(() => window.Module && Module.fwStats && Module.fwStats.count > 2,
                             { timeout: 30000 });
  const now = await pref('coinCount');
  assert(now >= 4321000 && now < 4400000, `money after the import: ${now}`);
  const version = await page.evaluate(() => fillworks.version);
  const cacheNames = await page.evaluate(() => navigator.serviceWorker.ready.then(() => caches.keys()));
  assert(cacheNames.includes(`fillworks-${version}`), `version ${version}, caches ${cacheNames}`);
  fs.rmSync(folder, { recursive: true, force: true });
});

await t.check('analytics reports reach the console list in IndexedDB', async () => {
  const reports = await page.evaluate(() => fillworks.reports());
  assert(reports.length > 0 && reports.every((r) => typeof r.kind === 'string' && r.time),
         `reports: ${JSON.stringify(reports).slice(0, 300)}`);
});

await t.check('a second tab says the game is open elsewhere and does not start', async () => {
  const second = await browser.newPage();
  await second.goto(server.url, { waitUntil: 'load' });
  await second.waitForFunction(() => !document.getElementById('message').hidden, { timeout: 10000 });
  const text = await second.evaluate(() => document.getElementById('message').textContent);
  assert(/open in another tab/.test(text), `message: ${text}`);
  assert(await second.evaluate(() => Module.fwStats.count === 0), 'the second tab runs the game');
  await second.close();
});

await t.check('the service worker is registered and the game starts with no network', async () => {
  const state = await page.evaluate(async () => {
    const reg = await navigator.serviceWorker.ready;
    return reg.active ? reg.active.state : 'none';
  });
  assert(state === 'activated' || state === 'activating', `worker state ${state}`);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 10000 });
  await page.setOfflineMode(true);
  try {
    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction(() => window.Module && Module.fwStats && Module.fwStats.count > 2,
                               { timeout: 30000 });
    for (const [key, value] of Object.entries(bought)) {
      assert(await pref(key) === value, `${key} is ${await pref(key)} offline, was ${value}`);
    }
  } finally {
    await page.setOfflineMode(false);
  }
});

await t.check('with no usable database the game runs from memory and says so', async () => {
  const context = await browser.createBrowserContext();
  const other = await context.newPage();
  // As a private window or a full disk refuses it.
  await other.evaluateOnNewDocument(() => {
    IDBFactory.prototype.open = function () { throw new DOMException('refused', 'SecurityError'); };
  });
  await other.goto(server.url, { waitUntil: 'load' });
  await other.waitForFunction(() => window.Module && Module.fwStats && Module.fwStats.count > 2,
                              { timeout: 30000 });
  const text = await other.evaluate(() => document.getElementById('message').textContent);
  assert(/cannot keep the save/.test(text), `message: ${text}`);
  await context.close();
});

await t.check('frame times over 600 frames (reported)', async () => {
  await waitFrames(600);
  const sorted = async (which) =>
    (await page.evaluate((w) => Module.fwStats.recent(600, w), which)).sort((a, b) => a - b);
  const q = (list, f) => list[Math.min(list.length - 1, Math.floor(f * list.length))].toFixed(2);
  const work = await sorted('times'), gaps = await sorted('intervals');
  const memory = await page.evaluate(() => (performance.memory ? performance.memory.usedJSHeapSize : 0));
  console.log(`  600 frames: game work median ${q(work, 0.5)} ms, p99 ${q(work, 0.99)} ms; ` +
              `frame to frame median ${q(gaps, 0.5)} ms, p99 ${q(gaps, 0.99)} ms; ` +
              `JS heap ${(memory / 1048576).toFixed(1)} MB`);
  assert(problems.length === 0, `page errors: ${problems.join(' | ')}`);
});

await browser.close();
server.stop();
process.exit(t.finish());
