#!/usr/bin/env node
// Packs the served folder of the browser build: the compiled game, the page, the manifest and
// icons (drawn here), remote tuning, and the service worker with this build's version in its
// cache name. Prints the compressed download size.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const args = {};
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].slice(2)] = process.argv[i + 1];
for (const need of ['build', 'page', 'assets', 'out']) {
  if (!args[need]) { console.error(`web-package: --${need} is required`); process.exit(2); }
}

const built = ['fillworks.js', 'fillworks.wasm', 'fillworks.data'];
const page = ['index.html', 'boot.js', 'manifest.webmanifest'];
fs.mkdirSync(path.join(args.out, 'icons'), { recursive: true });
for (const f of built) fs.copyFileSync(path.join(args.build, f), path.join(args.out, f));
for (const f of page) fs.copyFileSync(path.join(args.page, f), path.join(args.out, f));
fs.copyFileSync(path.join(args.assets, 'config', 'remote.json'), path.join(args.out, 'remote.json'));

// --- icons: a conveyor with three crates under a sky, drawn with antialiased shapes ---
function crc32(buf) {
  let c, crc = 0xffffffff;
  for (let n = 0; n < buf.length; n++) {
    c = (crc ^ buf[n]) & 0xff;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    crc = (crc >>> 8) ^ c;
  }
  return (crc ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const len = Buffer.alloc(4); len.writeUInt32BE(data.length);
  const td = Buffer.concat([Buffer.from(type), data]);
  const crc = Buffer.alloc(4); crc.writeUInt32BE(crc32(td));
  return Buffer.concat([len, td, crc]);
}
function png(size, rgba) {
  const raw = Buffer.alloc((size * 4 + 1) * size);
  for (let y = 0; y < size; y++) {
    raw[y * (size * 4 + 1)] = 0;
    rgba.copy(raw, y * (size * 4 + 1) + 1, y * size * 4, (y + 1) * size * 4);
  }
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(size, 0); ihdr.writeUInt32BE(size, 4);
  ihdr[8] = 8; ihdr[9] = 6; ihdr[10] = 0; ihdr[11] = 0; ihdr[12] = 0;
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', ihdr),
    chunk('IDAT', zlib.deflateSync(raw, { level: 9 })), chunk('IEND', Buffer.alloc(0))]);
}
// Signed distance to a rounded box centred at (cx, cy) with half sizes (hx, hy), in unit space.
function box(x, y, cx, cy, hx, hy, r) {
  const qx = Math.abs(x - cx) - hx + r, qy = Math.abs(y - cy) - hy + r;
  return Math.hypot(Math.max(qx, 0), Math.max(qy, 0)) + Math.min(Math.max(qx, qy), 0) - r;
}
function icon(size, maskable) {
  const out = Buffer.alloc(size * size * 4);
  const px = 1 / size;
  const inset = maskable ? 0 : 0.04;  // a maskable icon fills its square; the launcher crops it
  const scale = maskable ? 0.72 : 1;  // and keeps its art inside the safe circle
  for (let j = 0; j < size; j++) {
    for (let i = 0; i < size; i++) {
      const x = (i + 0.5) / size, y = (j + 0.5) / size;
      const u = (x - 0.5) / scale + 0.5, v = (y - 0.5) / scale + 0.5;
      let c = [0, 0, 0, 0];
      const paint = (d, rgb) => {
        const a = Math.min(Math.max(0.5 - d / px, 0), 1);
        c = [c[0] + (rgb[0] - c[0]) * a, c[1] + (rgb[1] - c[1]) * a, c[2] + (rgb[2] - c[2]) * a,
             c[3] + (255 - c[3]) * a];
      };
      const t = y;
      paint(box(x, y, 0.5, 0.5, 0.5 - inset, 0.5 - inset, maskable ? 0 : 0.2),
            [40 + 30 * t, 110 - 40 * t, 200 - 70 * t]);
      const s = px / scale;
      const d = (dist) => dist * scale;  // distances back to icon space
      paint(d(box(u, v, 0.5, 0.70, 0.36, 0.045, 0.045)), [40, 44, 54]);  // belt
      for (let k = 0; k < 5; k++) paint(d(Math.hypot(u - (0.2 + k * 0.15), v - 0.70) - 0.022), [150, 156, 170]);
      const crates = [[0.30, 0.58, 0.085, [240, 180, 60]], [0.52, 0.555, 0.11, [250, 205, 80]],
                      [0.72, 0.58, 0.085, [240, 180, 60]]];
      for (const [cx, cy, h, rgb] of crates) {
        paint(d(box(u, v, cx, cy, h, h, 0.015)), rgb);
        paint(d(box(u, v, cx, cy - h * 0.35, h * 0.98, 0.012, 0.0)), [200, 140, 40]);
      }
      paint(d(box(u, v, 0.5, 0.30, 0.20, 0.06, 0.06)), [255, 255, 255]);  // a cloud of steam
      paint(d(Math.hypot(u - 0.40, v - 0.27) - 0.07), [255, 255, 255]);
      void s;
      const o = (j * size + i) * 4;
      out[o] = Math.round(c[0]); out[o + 1] = Math.round(c[1]); out[o + 2] = Math.round(c[2]);
      out[o + 3] = Math.round(c[3]);
    }
  }
  return png(size, out);
}
const icons = { 'icon-180.png': [180, false], 'icon-192.png': [192, false],
                'icon-512.png': [512, false], 'icon-maskable-512.png': [512, true] };
for (const [name, [size, maskable]] of Object.entries(icons)) {
  fs.writeFileSync(path.join(args.out, 'icons', name), icon(size, maskable));
}

// --- the service worker, named after what it caches ---
const cached = ['./', ...built, ...page, 'remote.json', ...Object.keys(icons).map((n) => `icons/${n}`)];
// The data loader carries a random id per link; left out, an unchanged build keeps its version.
const hash = crypto.createHash('sha256');
for (const f of cached.slice(1)) {
  const data = fs.readFileSync(path.join(args.out, f));
  hash.update(f === 'fillworks.js' ? data.toString('latin1').replace(/"package_uuid":"[^"]*"/, '') : data);
}
// The game's own version first, as `fillworks --version` prints it, then what this build holds.
const version = `${args.version ? `${args.version}-` : ''}${hash.digest('hex').slice(0, 12)}`;
const sw = fs.readFileSync(path.join(args.page, 'sw.js'), 'utf8')
  .replace('@VERSION@', version).replace('@FILES@', JSON.stringify([...cached, 'version.txt']));
fs.writeFileSync(path.join(args.out, 'sw.js'), sw);
fs.writeFileSync(path.join(args.out, 'version.txt'), version + '\n');

// --- the download a first visit makes, compressed as a server would send it ---
let raw = 0, gz = 0;
for (const f of [...built, ...page, 'sw.js', 'remote.json']) {
  const data = fs.readFileSync(path.join(args.out, f));
  raw += data.length;
  gz += zlib.gzipSync(data, { level: 9 }).length;
}
const mb = (n) => (n / 1048576).toFixed(2);
console.log(`web: ${args.out} version ${version}: ${mb(raw)} MB, ${mb(gz)} MB gzipped ` +
            `(wasm ${mb(zlib.gzipSync(fs.readFileSync(path.join(args.out, 'fillworks.wasm'))).length)} MB)`);
