#!/usr/bin/env node
// Serves build/web as static files: http on the loopback address, or https with a given
// certificate and key (for phones on the local network, which only install from a secure
// origin). Usage: web-serve.mjs --root DIR [--host H] [--port P] [--cert F --key F]
import fs from 'node:fs';
import http from 'node:http';
import https from 'node:https';
import path from 'node:path';

const args = { host: '127.0.0.1', port: '8080' };
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].slice(2)] = process.argv[i + 1];
if (!args.root) { console.error('web-serve: --root DIR is required'); process.exit(2); }
const root = path.resolve(args.root);

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.png': 'image/png', '.data': 'application/octet-stream', '.txt': 'text/plain',
  '.crt': 'application/x-x509-ca-cert', '.pem': 'application/x-pem-file',
};

function handle(req, res) {
  let name;
  try {
    name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  } catch {
    res.writeHead(400).end();
    return;
  }
  if (name.endsWith('/')) name += 'index.html';
  const file = path.join(root, path.normalize(name));
  if (!file.startsWith(root + path.sep)) {
    res.writeHead(403).end();
    return;
  }
  fs.readFile(file, (err, data) => {
    if (err) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    res.writeHead(200, {
      'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
    });
    res.end(req.method === 'HEAD' ? undefined : data);
  });
}

const server = args.cert
  ? https.createServer({ cert: fs.readFileSync(args.cert), key: fs.readFileSync(args.key) }, handle)
  : http.createServer(handle);
server.listen(Number(args.port), args.host, () => {
  const { port } = server.address();
  const scheme = args.cert ? 'https' : 'http';
  console.log(`web-serve: ${scheme}://${args.host.includes(':') ? `[${args.host}]` : args.host}:${port}/`);
});
