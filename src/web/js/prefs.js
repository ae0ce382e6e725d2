// The save's IndexedDB side (given to the build with --pre-js). The page opens and reads the
// database before the game starts, so the store's first reads are synchronous; writes queue
// here and go out as one transaction per commit. Transactions on one object store complete in
// the order they were made, so "completed" is the highest id whose transaction and every
// earlier one finished. A failed transaction's writes join the next commit. Written without
// destructuring, which the build's JS optimiser mangles.
Module.fwPrefs = (function () {
  const DB = 'fillworks', STORE = 'prefs', REPORTS = 'reports', REPORTS_KEPT = 500;
  const STATE_FRESH = 0, STATE_REUSED = 1, STATE_UNAVAILABLE = 2;
  const self = {
    snapshot: [], problem: '', completed: 0, failures: 0,
    database: null, status: STATE_FRESH,
    queue: [], clearQueued: false, retry: [], retryClear: false, nextId: 1, lastId: 0,
  };

  self.state = () => self.status;

  self.open = function (name) {
    return new Promise((resolve) => {
      let request;
      try {
        request = indexedDB.open(name || DB, 1);
      } catch (e) {
        self.status = STATE_UNAVAILABLE; self.problem = String(e); resolve(); return;
      }
      request.onupgradeneeded = () => {
        request.result.createObjectStore(STORE);
        request.result.createObjectStore(REPORTS, { autoIncrement: true });
      };
      request.onerror = () => {
        self.status = STATE_UNAVAILABLE;
        self.problem = String(request.error || 'the database could not be opened');
        resolve();
      };
      request.onsuccess = () => {
        self.database = request.result;
        self.read().then(resolve);
      };
    });
  };

  // Lets another open() start over (the tests reopen the database as a restarted page would).
  self.close = function () {
    if (self.database) self.database.close();
    self.database = null;
    self.status = STATE_FRESH;
    self.snapshot = [];
    self.problem = '';
  };

  // Keys and values come back in the same key order from the two requests.
  self.read = function () {
    return new Promise((resolve) => {
      const tx = self.database.transaction(STORE, 'readonly');
      const store = tx.objectStore(STORE);
      const keys = store.getAllKeys(), values = store.getAll();
      tx.oncomplete = () => {
        self.snapshot = [];
        keys.result.forEach((key, i) => {
          const v = values.result[i];
          if (typeof key !== 'string' || v === null || typeof v !== 'object') return;
          self.snapshot.push([key, v.k, typeof v.v === 'number' ? v.v : NaN]);
        });
        self.status = self.snapshot.length > 0 ? STATE_REUSED : STATE_FRESH;
        resolve();
      };
      tx.onerror = tx.onabort = () => {
        self.status = STATE_UNAVAILABLE;
        self.problem = String(tx.error || 'the database could not be read');
        resolve();
      };
    });
  };

  self.clear = () => { self.clearQueued = true; self.queue = []; };
  self.put = (key, kind, value) => { self.queue.push([key, kind, value]); };

  self.commit = function (durable) {
    if (self.frozen) return self.lastId;  // an imported save is waiting for the reload
    const clear = self.retryClear || self.clearQueued;
    // Writes that failed before go first, so what was set since wins.
    const writes = self.clearQueued ? self.queue : self.retry.concat(self.queue);
    self.queue = []; self.clearQueued = false; self.retry = []; self.retryClear = false;
    if (!clear && writes.length === 0) return self.lastId;
    const id = self.nextId++;
    self.lastId = id;
    let tx;
    try {
      tx = self.database.transaction(STORE, 'readwrite',
                                     { durability: durable ? 'strict' : 'relaxed' });
    } catch (e) {
      self.failed(id, clear, writes, e);
      return id;
    }
    const store = tx.objectStore(STORE);
    if (clear) store.clear();
    writes.forEach(function (w) { store.put({ k: w[1], v: w[2] }, w[0]); });
    tx.oncomplete = () => { if (id > self.completed) self.completed = id; };
    tx.onerror = tx.onabort = () => self.failed(id, clear, writes, tx.error);
    return id;
  };

  self.failed = function (id, clear, writes, error) {
    self.failures++;
    self.retry = writes.concat(self.retry);
    self.retryClear = self.retryClear || clear;
    console.error('fillworks: a save transaction failed; it is retried with the next one:',
                  String(error));
  };

  // Analytics and attribution: to the console, and the newest REPORTS_KEPT into the database.
  self.report = function (json) {
    let report;
    try { report = JSON.parse(json); } catch (e) { report = json; }
    console.info('fillworks report', json);
    if (!self.database) return;
    try {
      const tx = self.database.transaction(REPORTS, 'readwrite', { durability: 'relaxed' });
      const store = tx.objectStore(REPORTS);
      store.add(report);
      const count = store.count();
      count.onsuccess = () => {
        const excess = count.result - REPORTS_KEPT;
        if (excess <= 0) return;
        const oldest = store.getAllKeys(null, excess);
        oldest.onsuccess = () => store.delete(IDBKeyRange.bound(oldest.result[0], oldest.result[excess - 1]));
      };
    } catch (e) {
      console.warn('fillworks: a report was not kept:', String(e));
    }
  };

  self.reports = function () {
    return new Promise((resolve, reject) => {
      if (!self.database) { resolve([]); return; }
      const request = self.database.transaction(REPORTS, 'readonly').objectStore(REPORTS).getAll();
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
  };

  // Replaces the whole save with the rows the game checked (importRows, from a backup file)
  // in one transaction, then reloads the page. The game stops writing from here on, so what it
  // still holds in memory cannot overwrite the import.
  self.importRows = [];
  self.importAndReload = function () {
    const rows = self.importRows;
    self.importRows = [];
    self.frozen = true;
    self.importing = new Promise((resolve, reject) => {
      const tx = self.database.transaction(STORE, 'readwrite', { durability: 'strict' });
      const store = tx.objectStore(STORE);
      store.clear();
      rows.forEach(function (r) { store.put({ k: r[1], v: r[2] }, r[0]); });
      tx.oncomplete = () => { resolve(rows.length); setTimeout(() => location.reload(), 0); };
      tx.onerror = tx.onabort = () => {
        self.frozen = false;
        console.error('fillworks: the imported save could not be written:', String(tx.error));
        reject(tx.error);
      };
    });
    return self.importing;
  };

  // Resolves once every transaction made so far has completed (for the tests and the page).
  self.settled = function () {
    const target = self.lastId;
    return new Promise((resolve) => {
      const poll = () => (self.completed >= target || self.retry.length > 0 || self.retryClear)
        ? resolve(self.completed >= target) : setTimeout(poll, 5);
      poll();
    });
  };

  return self;
})();
