// Runs inside the game's module before main: the save store's directory on the browser's
// persistent storage (IndexedDB), loaded before the game starts and written back on
// request (the game asks after every change) and whenever the page is hidden.
// - One tab owns the saves (a Web Lock): a second tab waits, says the game is open in
//   another tab and offers to take over; the first then writes its last changes, stops and
//   hands the saves over. A tab that does not own them never writes.
// - A write the storage refuses, aborts or has no room for is said as what it is
//   (Module.truckSaves.problem, shown by the game as a full disk's notice); the saves stay
//   in memory and are written again when the game asks next.
// - Storage cleared or evicted under a running game is noticed (its connection closes, or
//   the stored files are gone) and everything in memory is written again.
Module.preRun = Module.preRun || [];
Module.preRun.push(function mountSaves() {
  var dir = '/data';
  var LOCK = 'truckgame-saves';
  var channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(LOCK) : null;
  var saves = Module.truckSaves = {
    busy: false, again: false, problem: '', owner: false, stopped: false, cleared: 0,
    generation: 0,
    sync: function () {
      if (!saves.owner || saves.stopped) return;
      if (saves.busy) { saves.again = true; return; }
      saves.busy = true;
      var mine = ++saves.generation;
      FS.syncfs(false, function (err) { finish(mine, err); });
    },
  };
  // A sync ends once: by its callback, or by its transaction's abort (which the file
  // system's own code never hears of, so its callback never comes).
  function finish(generation, err) {
    if (generation !== saves.generation || !saves.busy) return;
    saves.busy = false;
    saves.problem = describe(err);
    if (saves.again) { saves.again = false; saves.sync(); }
    if (saves.onIdle && !saves.busy) { var f = saves.onIdle; saves.onIdle = null; f(); }
  }
  // What the player is told: the cause, in the words of a full disk's notice.
  function describe(err) {
    if (!err) return '';
    var name = err.name || (err.target && err.target.error && err.target.error.name) || '';
    if (name === 'QuotaExceededError') return 'the browser\'s storage for this site is full';
    if (name === 'SecurityError' || name === 'InvalidStateError' || name === 'NotAllowedError')
      return 'the browser does not allow this site to store it';
    if (name === 'AbortError') return 'the browser stopped the write (AbortError)';
    return 'the browser\'s storage failed (' + (name || String(err)) + ')';
  }

  // The database the file system opened: its writes' aborts are heard, and a connection
  // the browser closes (site data cleared, storage evicted) is forgotten so that the next
  // sync opens it again and writes every file anew.
  var getDB = IDBFS.getDB;
  IDBFS.getDB = function (name, callback) {
    getDB.call(IDBFS, name, function (err, db) {
      if (db && !db.truckWatched) {
        db.truckWatched = true;
        var transaction = db.transaction;
        db.transaction = function () {
          var t = transaction.apply(db, arguments);
          var generation = saves.generation;
          t.addEventListener('abort', function () {
            finish(generation, t.error || new DOMException('the write was aborted', 'AbortError'));
          });
          return t;
        };
        db.addEventListener('close', function () { lost('its connection was closed'); });
      }
      callback(err, db);
    });
  };
  function lost(why) {
    if (IDBFS.dbs[dir]) delete IDBFS.dbs[dir];
    saves.cleared++;
    console.log('Browser storage was cleared (' + why + '); the progress in memory is written again');
    // Every local file is newer than nothing: the next sync writes them all.
    if (saves.busy) { saves.busy = false; saves.generation++; }
    saves.sync();
  }
  // Now and then, and when the page comes back: are the stored files still there?
  function checkStored() {
    if (!saves.owner || saves.stopped || saves.busy) return;
    var req;
    try { req = indexedDB.open(dir); } catch (e) { return; }
    req.onupgradeneeded = function () { req.transaction.abort(); };  // the database itself is gone
    req.onerror = function (e) { e.preventDefault(); if (req.error && req.error.name === 'AbortError') lost('the database is gone'); };
    req.onsuccess = function () {
      var db = req.result;
      try {
        var count = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').count();
        count.onsuccess = function () { db.close(); if (count.result === 0 && localFiles() > 0) lost('no stored files'); };
        count.onerror = function () { db.close(); };
      } catch (e) {
        db.close();
        lost('the stored files are gone');
      }
    };
  }
  function localFiles() {
    try { return FS.readdir(dir).filter(function (n) { return n !== '.' && n !== '..'; }).length; } catch (e) { return 0; }
  }

  FS.mkdir(dir);
  try {
    FS.mount(IDBFS, {}, dir);
  } catch (e) {
    saves.problem = describe(e);
    return;
  }
  addRunDependency('truck-saves');
  function load() {
    saves.owner = true;
    FS.syncfs(true, function (err) {
      saves.problem = describe(err);
      removeRunDependency('truck-saves');
    });
    if (navigator.storage && navigator.storage.persist)  // kept under storage pressure, where allowed
      navigator.storage.persisted().then(function (p) { return p || navigator.storage.persist(); }).catch(function () {});
    setInterval(checkStored, 3000);
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') saves.sync();
      else checkStored();
    });
    window.addEventListener('pagehide', function () { saves.sync(); });
  }

  if (!navigator.locks || !navigator.locks.request) { load(); return; }
  // The lock is held for as long as this tab plays; handing over lets it go.
  var release = null;
  function hold() {
    return new Promise(function (resolve) {
      release = resolve;
      if (!saves.owner) load();
    });
  }
  // The saves were taken from this tab without a hand-over (it did not answer): it stops.
  function lostLock() {
    if (saves.stopped) return;
    saves.stopped = true;
    if (Module.truckHandedOver) Module.truckHandedOver();
  }
  navigator.locks.request(LOCK, { ifAvailable: true }, function (lock) {
    if (lock) return hold();
    // Another tab plays (or a reloaded page is still going): wait for its saves, and offer
    // to play here instead, which asks it to hand them over; one that does not answer within
    // a few seconds (a frozen background tab) has them taken.
    if (Module.truckOtherTab) Module.truckOtherTab(function takeOver() {
      if (channel) channel.postMessage('hand over');
      setTimeout(function () {
        if (!saves.owner) navigator.locks.request(LOCK, { steal: true }, own).catch(function () {});
      }, 4000);
    });
    navigator.locks.request(LOCK, own).catch(lostLock);
    return null;
  }).catch(lostLock);
  function own() {
    if (saves.owner) return null;  // granted twice (waited, then taken): the first one holds
    if (Module.truckOwnTab) Module.truckOwnTab();
    return hold();
  }
  // Asked by a new tab: the last changes written, then the saves are that tab's.
  if (channel) channel.onmessage = function (e) {
    if (e.data !== 'hand over' || !saves.owner || saves.stopped) return;
    var done = function () {
      saves.stopped = true;
      if (Module.truckHandedOver) Module.truckHandedOver();
      if (release) release();
    };
    var last = function () {  // ended by its callback, or given up after a while (an abort)
      var once = false;
      var end = function () { if (!once) { once = true; done(); } };
      saves.busy = true;
      FS.syncfs(false, end);
      setTimeout(end, 3000);
    };
    saves.again = false;
    if (saves.busy) saves.onIdle = last;
    else last();
  };
});
