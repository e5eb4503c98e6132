// Runs inside the game's module before main: the save store's directory on the browser's
// persistent storage (IndexedDB), loaded before the game starts and written back on
// request (the game asks after every change) and whenever the page is hidden.
Module.preRun = Module.preRun || [];
Module.preRun.push(function mountSaves() {
  var dir = '/data';
  var saves = Module.truckSaves = {
    busy: false, again: false, problem: '',
    sync: function () {
      if (saves.busy) { saves.again = true; return; }
      saves.busy = true;
      FS.syncfs(false, function (err) {
        saves.busy = false;
        saves.problem = describe(err);
        if (saves.again) { saves.again = false; saves.sync(); }
      });
    },
  };
  // What the player is told comes from the store; this names the cause for the log.
  function describe(err) {
    if (!err) return '';
    var name = (err && (err.name || (err.target && err.target.error && err.target.error.name))) || '';
    if (name === 'QuotaExceededError') return 'the storage is full';
    if (name === 'SecurityError' || name === 'InvalidStateError') return 'the browser does not allow storage here';
    return 'the storage failed (' + (name || String(err)) + ')';
  }
  FS.mkdir(dir);
  try {
    FS.mount(IDBFS, {}, dir);
  } catch (e) {
    saves.problem = describe(e);
    return;
  }
  addRunDependency('truck-saves');
  FS.syncfs(true, function (err) {
    saves.problem = describe(err);
    removeRunDependency('truck-saves');
  });
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') saves.sync();
  });
  window.addEventListener('pagehide', function () { saves.sync(); });
});
