// Runs before the game: one tab plays at a time (Web Locks), the save is read from IndexedDB,
// remote tuning is fetched from beside the page, and the service worker is registered so the
// game opens offline next time. The game's main waits on all but the last.
'use strict';
(function () {
  const message = document.getElementById('message');
  let said = false;
  // One line for the player, shown once (a later line waits for the first to be closed).
  function say(text) {
    console.warn('fillworks:', text);
    if (said) return;
    said = true;
    message.textContent = text;
    message.hidden = false;
    message.onclick = () => { message.hidden = true; said = false; };
  }

  // Frame times read by the page's tests and by makers at the console.
  // `times`: the game's work in each frame (stepping and issuing the drawing), `steps`: the
  // stepping alone; `intervals`: from one drawn frame to the next, which includes the browser's
  // compositing and waiting.
  const stats = { times: new Float64Array(8192), steps: new Float64Array(8192),
                  intervals: new Float64Array(8192), count: 0, firstFrameAt: 0, lastAt: 0 };
  stats.recent = function (n, which) {
    const ring = stats[which || 'times'];
    const k = Math.min(n, stats.count, ring.length);
    const out = [];
    for (let i = stats.count - k; i < stats.count; ++i) out.push(ring[i % ring.length]);
    return out;
  };

  function holdTheLock() {
    if (!navigator.locks) return Promise.resolve();
    return new Promise((resolve) => {
      navigator.locks.request('fillworks-game', { ifAvailable: true }, (lock) => {
        if (!lock) {
          // This tab does not start the game, so it cannot write over the other one's save.
          say('Fillworks is already open in another tab or window. Close it there, then reload ' +
              'this page to play here.');
          return undefined;
        }
        resolve();
        return new Promise(() => {});  // held until the page goes away
      });
    });
  }

  function fetchRemoteTuning() {
    return fetch('remote.json', { cache: 'no-cache' })
      .then((r) => (r.ok ? r.text() : null))
      .catch(() => null)
      .then((text) => {
        Module.FS.mkdirTree('/data');
        if (text !== null) Module.FS.writeFile('/data/remote.json', text);
      });
  }

  // Web Audio starts on the first touch, click or key (browsers refuse it before one). The
  // game hands its effects over at start; buffers are made when the context exists.
  const audio = { clips: [], buffers: [], context: null, played: 0 };
  audio.play = function (index, volume) {
    const ctx = audio.context;
    const clip = audio.clips[index];
    if (!ctx || !clip) return 0;
    // The first touch's own sound comes while the context is still starting: it plays once
    // the context runs.
    if (ctx.state !== 'running') {
      ctx.resume().then(() => audio.start(index, volume)).catch(() => {});
      return 1;
    }
    audio.start(index, volume);
    return 1;
  };
  audio.start = function (index, volume) {
    const ctx = audio.context, clip = audio.clips[index];
    if (!audio.buffers[index]) {
      audio.buffers[index] = ctx.createBuffer(1, clip.data.length, clip.rate);
      audio.buffers[index].copyToChannel(clip.data, 0);
    }
    const source = ctx.createBufferSource();
    const gain = ctx.createGain();
    source.buffer = audio.buffers[index];
    gain.gain.value = volume;
    source.connect(gain).connect(ctx.destination);
    source.start();
    audio.played++;
  };
  function unlockAudio() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    if (!audio.context) audio.context = new Context();
    if (audio.context.state !== 'running') audio.context.resume().catch(() => {});
  }
  for (const type of ['touchend', 'mousedown', 'keydown']) {
    window.addEventListener(type, unlockAudio, { capture: true, passive: true });
  }

  // The screen's safe area (notch, home bar) as insets of the canvas, in CSS pixels: top,
  // right, bottom, left. CSS knows them as env(safe-area-inset-*); a probe element reads them.
  // `?safe=T,R,B,L` stands in for a notched phone in tests and screenshots.
  const safe = { insets: [0, 0, 0, 0] };
  const forced = new URLSearchParams(location.search).get('safe');
  const probe = document.createElement('div');
  probe.style.cssText = 'position:fixed;visibility:hidden;pointer-events:none;' +
    'padding:env(safe-area-inset-top,0) env(safe-area-inset-right,0) ' +
    'env(safe-area-inset-bottom,0) env(safe-area-inset-left,0)';
  document.body.appendChild(probe);
  function measureSafeArea() {
    let edge;
    if (forced) {
      edge = forced.split(',').map(Number).map((v) => (Number.isFinite(v) ? v : 0));
    } else {
      const st = getComputedStyle(probe);
      edge = [st.paddingTop, st.paddingRight, st.paddingBottom, st.paddingLeft].map(parseFloat);
    }
    const box = document.getElementById('canvas').getBoundingClientRect();
    const w = window.innerWidth, h = window.innerHeight;
    safe.insets = [Math.max(0, edge[0] - box.top), Math.max(0, edge[1] - (w - box.right)),
                   Math.max(0, edge[2] - (h - box.bottom)), Math.max(0, edge[3] - box.left)];
  }
  measureSafeArea();
  window.addEventListener('resize', measureSafeArea);
  window.addEventListener('orientationchange', measureSafeArea);

  // The settings panel's backup: a download, and the file picker (both asked for within the
  // frame that runs the tap's click, so the browser still counts the tap as their gesture).
  function download(name, text) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([text], { type: 'application/json' }));
    a.download = name;
    a.click();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
  }
  function importText(text) {
    const why = Module.ccall('fw_shell_import_text', 'string', ['number', 'string'],
                             [Module.fwShell, text]);
    return why ? Promise.reject(new Error(why)) : Module.fwPrefs.importing;
  }
  function pickSave() {
    const input = document.createElement('input');
    input.type = 'file';
    input.accept = '.json,application/json';
    input.onchange = () => {
      const file = input.files && input.files[0];
      if (!file) return;
      file.text().then(importText).catch((e) => console.warn('fillworks: not imported:', e.message));
    };
    input.click();
  }

  window.Module = {
    fwAudio: audio,
    fwSafe: safe,
    fwDownload: download,
    fwPickSave: pickSave,
    canvas: document.getElementById('canvas'),
    fwSay: say,
    fwStats: stats,
    fwFrameDone: function (ms, stepMs, first) {
      const now = performance.now();
      if (first) stats.firstFrameAt = now;
      stats.times[stats.count % stats.times.length] = ms;
      stats.steps[stats.count % stats.steps.length] = stepMs;
      stats.intervals[stats.count % stats.intervals.length] = first ? 0 : now - stats.lastAt;
      stats.lastAt = now;
      stats.count++;
    },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    preRun: [function () {
      Module.addRunDependency('fw-boot');
      holdTheLock()
        .then(() => Module.fwPrefs.open())
        .then(() => Promise.all([fetchRemoteTuning(), version]))
        .then(() => Module.removeRunDependency('fw-boot'));
    }],
  };

  // For makers at the console; the same checks and file as the settings panel's buttons.
  const exportText = () => Module.ccall('fw_shell_export_text', 'string', ['number'],
                                        [Module.fwShell]);
  window.fillworks = {
    reports: () => Module.fwPrefs.reports(),
    stats: stats,
    exportSave: () => Promise.resolve(exportText()),
    // Takes the text of an exported save (or of `scripts/web-save-from-db`) and restarts.
    importSave: (text) => importText(text),
    downloadSave: () => Promise.resolve(download('fillworks-save.json', exportText())),
  };

  // The build's version as the offline copy's cache names it; the settings panel shows it.
  const version = fetch('version.txt').then((r) => (r.ok ? r.text() : '')).then((v) => {
    window.fillworks.version = Module.fwVersion = v.trim();
    console.info('fillworks: build', window.fillworks.version);
  }).catch(() => {});

  if ('serviceWorker' in navigator) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch((e) => console.warn('fillworks: no offline copy:', e));
    });
  }
})();
