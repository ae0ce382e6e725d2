// Runs a WebAssembly test program built for node (make web) and passes on its status; skips
// only where emscripten is missing. Usage: node_wasm_tests.mjs PROGRAM.js
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';

import { SKIP } from './browser.mjs';

const program = process.argv[2];
if (!program || !fs.existsSync(program)) {
  if (spawnSync('sh', ['-c', 'command -v emcc']).status !== 0) {
    console.log('SKIPPED: no emscripten here (scripts/install-deps installs it)');
    process.exit(SKIP);
  }
  console.error(`FAILED: ${program} is not built; run make web`);
  process.exit(1);
}
const run = spawnSync(process.execPath, [program], { stdio: 'inherit' });
process.exit(run.status === null ? 1 : run.status);
