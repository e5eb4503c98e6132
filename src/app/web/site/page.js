// The page around the game: loading progress, errors, the canvas at the screen's pixel
// size, landscape and fullscreen asked at the player's gestures, sound unlocked by the
// first, the screen's touch and safe area told to the game, tilt steering from the
// orientation sensor (the screen kept awake meanwhile), and the service worker that keeps
// the game offline.
'use strict';
(function () {
  const canvas = document.getElementById('canvas');
  const statusText = document.getElementById('status');
  const bar = document.querySelector('#bar > div');
  const page = window.truckPage = { ready: false, failed: '', firstFrameMs: 0, bench: '' };

  function fail(message) {
    if (page.failed) return;
    page.failed = String(message || 'unknown error');
    document.getElementById('why').textContent = page.failed;
    document.getElementById('error').style.display = 'flex';
    document.getElementById('loading').style.display = 'none';
  }

  const ratio = Math.min(window.devicePixelRatio || 1, 3);
  const size = [Math.round(innerWidth * ratio), Math.round(innerHeight * ratio)];
  // ?scene=N starts at another scene (1 the menu, 2 a level), as the desktop's --scene does.
  const query = new URLSearchParams(location.search);
  const scene = /^[0-2]$/.test(query.get('scene') || '') ? query.get('scene') : '0';
  // ?quality=0..2 fixes the 3D quality, ?scale=50..100 its resolution in percent, for this
  // visit (tests, comparisons); ?bench=N&level=L
  // drives level L for N frames and reports the frame times (window.truckPage.bench).
  const options = [];
  for (const [name, pattern] of [['quality', /^[0-2]$/], ['bench', /^\d{1,6}$/], ['level', /^\d{1,2}$/], ['scale', /^\d{2,3}$/]])
    if (pattern.test(query.get(name) || '')) options.push(name + '=' + query.get(name));

  window.Module = {
    canvas,
    arguments: [String(size[0]), String(size[1]), scene, ...options],
    print: (text) => console.log(text),
    // The game's log lines carry their level ("[frame 3 t=0.050] WARN  ..."): each goes to
    // the console at that level; anything else on the error stream is a warning.
    printErr: (text) => {
      const level = /^\[frame \d+ t=[\d.]+\] (INFO|WARN|ERROR)/.exec(text);
      (level ? { INFO: console.info, WARN: console.warn, ERROR: console.error }[level[1]] : console.warn)(text);
    },
    setStatus(text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) bar.style.width = (100 * Number(m[1]) / Number(m[2])).toFixed(1) + '%';
      statusText.textContent = text ? text.replace(/\(.*\)/, '').trim() || 'Loading…' : 'Starting…';
    },
    truckReady(ok, message) {
      if (!ok) { fail(message); return; }
      requestAnimationFrame(() => {
        page.ready = true;
        page.firstFrameMs = performance.now();  // since the navigation began
        document.getElementById('loading').style.display = 'none';
        document.body.classList.add('playing');
        canvas.focus();
        tellScreen();
      });
    },
    // A quit in a browser ends the game, not the page: it says so and can start again.
    truckEnded() {
      document.body.classList.remove('playing');
      document.getElementById('ended').style.display = 'flex';
      // (once the saves' last write to the browser's storage is done)
      const again = () => (window.Module.truckSaves && window.Module.truckSaves.busy ? setTimeout(again, 50) : location.reload());
      document.getElementById('again').onclick = again;
    },
    onAbort: (what) => fail('The game stopped: ' + what),
    // The saves belong to a game in another tab (js/pre.js): this one waits until the
    // player takes them over, which makes the other tab hand them over.
    truckOtherTab(takeOver) {
      // Said after a moment: a reloaded page waits a little for its own old saves.
      page.otherTabTimer = setTimeout(() => {
        page.otherTab = true;
        document.getElementById('othertab').style.display = 'flex';
        document.getElementById('playhere').onclick = takeOver;
      }, 1000);
    },
    // The saves are this tab's now (the other tab handed them over, or closed).
    truckOwnTab() {
      clearTimeout(page.otherTabTimer);
      page.otherTab = false;
      document.getElementById('othertab').style.display = 'none';
    },
    // Another tab took the saves over: this game stops (it would write nothing from now on).
    truckHandedOver() {
      page.handedOver = true;
      if (window.Module.pauseMainLoop) window.Module.pauseMainLoop();
      document.getElementById('handed').style.display = 'flex';
      document.getElementById('reload').onclick = () => location.reload();
    },
  };
  window.addEventListener('error', (e) => { if (!page.ready) fail(e.message); });

  if (!document.createElement('canvas').getContext('webgl2')) {
    fail('This browser cannot draw with WebGL 2.');
  }

  // Browsers allow fullscreen, an orientation lock and sound only from a player's gesture,
  // and only a finished one counts (a touch's end or a click, not its start). A refusal is
  // not final: every later gesture asks again until both are granted.
  const touchScreen = () => matchMedia('(pointer: coarse)').matches;
  page.fullscreenAsks = 0;
  let screenSettled = false, asking = false, tiltAsked = false;
  function askForTheScreen() {
    if (screenSettled || asking || !touchScreen()) return;
    const root = document.documentElement;
    const full = root.requestFullscreen || root.webkitRequestFullscreen;
    if (!full) { screenSettled = true; return; }
    asking = true;
    page.fullscreenAsks++;
    const lock = () => {
      const o = screen.orientation;
      if (!o || !o.lock) return true;  // nothing to lock here: full screen is all there is
      return o.lock('landscape').then(() => true, (e) => e && e.name === 'NotSupportedError');
    };
    Promise.resolve(document.fullscreenElement || document.webkitFullscreenElement ? null : full.call(root, { navigationUI: 'hide' }))
      .then(lock)
      .then((done) => { screenSettled = done === true; }, () => {})
      .finally(() => { asking = false; });
  }
  // The settings' "Full screen" box (the game calls this just after the player's press).
  window.Module.truckFullscreen = (on) => {
    const root = document.documentElement;
    if (on) {
      const full = root.requestFullscreen || root.webkitRequestFullscreen;
      if (full) Promise.resolve(full.call(root, { navigationUI: 'hide' })).catch(() => {});
    } else if (document.fullscreenElement || document.webkitFullscreenElement) {
      Promise.resolve((document.exitFullscreen || document.webkitExitFullscreen).call(document)).catch(() => {});
    }
  };
  function onGesture() {
    askForTheScreen();
    const ctx = window.Module.SDL2 && window.Module.SDL2.audioContext;
    if (ctx && ctx.state === 'suspended') ctx.resume().catch(() => {});
    if (!tiltAsked) { tiltAsked = true; listenToTilt(); }
  }
  for (const kind of ['touchend', 'click', 'keydown'])
    window.addEventListener(kind, onGesture, { capture: true, passive: true });

  // The screen as the game lays itself out on it: a touch screen wants bigger targets, and
  // a notch or rounded corners (the safe area's insets, in CSS pixels) are kept clear.
  const safe = document.createElement('div');
  safe.style.cssText = 'position:fixed;left:0;top:0;visibility:hidden;pointer-events:none;' +
    'padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)';
  document.body.appendChild(safe);
  let toldScreen = '';
  function tellScreen() {
    if (!page.ready) return;
    const cs = getComputedStyle(safe);
    const inset = ['Left', 'Top', 'Right', 'Bottom'].map((side) => parseFloat(cs['padding' + side]) || 0);
    const k = canvas.clientWidth > 0 ? canvas.width / canvas.clientWidth : ratio;  // canvas pixels per CSS pixel
    const args = [touchScreen() ? 1 : 0, k, ...inset];
    if (args.join() === toldScreen) return;
    toldScreen = args.join();
    page.screen = { touch: args[0] === 1, pixelsPerCss: k, inset };
    window.Module.ccall('truck_screen', null, ['number', 'number', 'number', 'number', 'number', 'number'], args);
  }
  window.addEventListener('resize', tellScreen);
  window.addEventListener('orientationchange', tellScreen);

  // The screen kept awake while the phone steers by tilt (no finger touches it then).
  let wakeLock = null, wakeAsking = false;
  page.wakeLocked = false;
  function keepAwake() {
    const tilting = page.ready && document.visibilityState === 'visible' &&
      window.Module.ccall('truck_tilt_steering', 'number', [], []) === 1;
    if (tilting && !wakeLock && !wakeAsking && navigator.wakeLock) {
      wakeAsking = true;
      navigator.wakeLock.request('screen').then((l) => {
        wakeLock = l;
        page.wakeLocked = true;
        l.addEventListener('release', () => { wakeLock = null; page.wakeLocked = false; });
      }, () => {}).finally(() => { wakeAsking = false; });
    } else if (!tilting && wakeLock) {
      wakeLock.release().catch(() => {});
    }
  }
  setInterval(() => { tellScreen(); keepAwake(); }, 1000);

  // Tilt steering: the phone held sideways, rolled like a wheel. The game reads it when the
  // player picks tilt controls.
  function listenToTilt() {
    const start = () => window.addEventListener('deviceorientation', (e) => {
      if (e.beta == null || !page.ready) return;
      const angle = (screen.orientation && screen.orientation.angle) || window.orientation || 0;
      const roll = angle === 90 ? e.beta : angle === -90 || angle === 270 ? -e.beta : e.gamma;
      window.Module.ccall('truck_tilt', null, ['number'], [Math.max(-1, Math.min(1, roll / 30))]);
    });
    const D = window.DeviceOrientationEvent;
    if (!D) return;
    if (typeof D.requestPermission === 'function') D.requestPermission().then((a) => a === 'granted' && start()).catch(() => {});
    else start();
  }

  // The worker keeps the site for offline starts. Each start asks the server for a new
  // version; one that takes over while this page is still loading (its files would come
  // from two versions) loads the page again, whole; a running game keeps its own version.
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    const hadWorker = !!navigator.serviceWorker.controller;
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (hadWorker && !page.ready) location.reload();
    });
    navigator.serviceWorker.register('sw.js').then((reg) => reg.update()).catch(() => {});
  }
})();
