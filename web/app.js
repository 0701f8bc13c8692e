// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
// The page around the game: the loading screen, sound resumed by a tap, persistent
// storage, the offline cache's worker, and window.mainline, through which the
// browser tests (and the console) talk to the running game. Full screen is the
// game's own button (the main menu's), which asks the browser through the program.
'use strict';

(function() {
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const status = document.getElementById('status');
  const progress = document.getElementById('progress');
  const messageBox = document.getElementById('message');

  // ?safe=left,top,right,bottom (CSS px) stands in for a notch and a home bar on a
  // screen that has none, for trying layouts out.
  const safe = new URLSearchParams(location.search).get('safe');
  if (safe) {
    const sides = ['left', 'top', 'right', 'bottom'];
    safe.split(',').slice(0, 4).forEach((v, i) => {
      const px = Math.max(0, Number(v) || 0);
      document.documentElement.style.setProperty(`--safe-${sides[i]}`, `${px}px`);
    });
  }

  let firstFrameResolve;
  const mainline = {
    // performance.now() when the first frame was drawn (ms since the page began loading).
    firstFrameMs: null,
    firstFrame: new Promise(resolve => { firstFrameResolve = resolve; }),
    scene: '',
    sceneIndex: -1,
    scenesSeen: [],
    storagePersisted: null,  // what navigator.storage.persist() answered
    persistCount: 0,         // completed copies of the store to the browser storage
    audioUnlocked: false,
    errors: [],
    // Runs a scenario script on the game; returns its JSON lines, parsed.
    script(steps) {
      const text = typeof steps === 'string' ? steps : JSON.stringify({ steps });
      const out = Module.ccall('ml_web_script', 'string', ['string'], [text]);
      return out.split('\n').filter(line => line).map(line => JSON.parse(line));
    },
    // One read of a scenario script: its value, or undefined when it failed.
    read(what) {
      const lines = mainline.script([{ read: what }]);
      return lines.length > 1 && 'value' in lines[0] ? lines[0].value : undefined;
    },
    // The rectangle of a UI object in page (CSS) pixels, or null; `selector` as in
    // scenario scripts ("/Canvas/Pause", {type: 'AxisHoldButton'}).
    uiRect(selector) {
      const text = Module.ccall('ml_web_ui_rect', 'string', ['string'], [JSON.stringify(selector)]);
      if (!text) return null;
      const [x, y, w, h] = text.split(' ').map(Number);
      const sx = canvas.clientWidth / canvas.width, sy = canvas.clientHeight / canvas.height;
      return { x: x * sx, y: y * sy, width: w * sx, height: h * sy };
    },
    // The game's button under a point of the page (CSS pixels), or ''.
    buttonAt(x, y) {
      const sx = canvas.width / canvas.clientWidth, sy = canvas.height / canvas.clientHeight;
      return Module.ccall('ml_web_button_at', 'string', ['number', 'number'], [x * sx, y * sy]);
    },
    // The game's layout rules on what the screen shows now (platform/ui/layout_check.h):
    // the broken ones, one string each; [] when every rule holds.
    layoutCheck(minTarget = 44) {
      const ratio = canvas.width / canvas.clientWidth;
      const out = Module.ccall('ml_web_layout_check', 'string', ['number', 'number'], [ratio, minTarget]);
      return out.split('\n').filter(line => line);
    },
    // What the last frame drew, the canvas and the game's heap (for web/bench).
    frameStats() {
      const [drawCalls, triangles, width, height, heapBytes] =
        Module.ccall('ml_web_frame_stats', 'string', [], []).split(' ').map(Number);
      return { drawCalls, triangles, width, height, heapMb: heapBytes / 1048576, wasmMb: Module.HEAPU8.length / 1048576 };
    },
    audioState() {
      return Module.mainlineAudioStates ? Module.mainlineAudioStates() : [];
    },
    playingSounds() {
      return Module.mainlinePlayingSounds ? Module.mainlinePlayingSounds() : 0;
    },
  };
  window.mainline = mainline;

  function showMessage(text) {
    messageBox.textContent = text;
    messageBox.classList.remove('hidden');
    loading.classList.add('hidden');
  }

  // Sound: the browser keeps it suspended until a tap, and may suspend it again
  // later while the page stays visible (a phone call, its own policy); every tap
  // resumes whatever is suspended.
  function resumeAudio() {
    if (!Module.mainlineResumeAudio) return;
    const states = mainline.audioState();
    if (states.some(s => s === 'suspended' || s === 'interrupted')) Module.mainlineResumeAudio();
    if (states.length && states.every(s => s === 'running')) mainline.audioUnlocked = true;
  }
  for (const type of ['touchend', 'pointerup', 'mouseup', 'keydown']) {
    document.addEventListener(type, resumeAudio, { capture: true, passive: true });
  }

  // No pinch or double-tap zoom, long-press menu or text selection on the page.
  for (const type of ['gesturestart', 'gesturechange', 'dblclick', 'contextmenu', 'selectstart']) {
    document.addEventListener(type, e => e.preventDefault(), { passive: false });
  }

  // Ask the browser to keep the saved settings even when storage runs low.
  if (navigator.storage && navigator.storage.persist) {
    navigator.storage.persisted()
      .then(already => already || navigator.storage.persist())
      .then(granted => {
        mainline.storagePersisted = granted;
        console.log('web: persistent storage ' + (granted ? 'granted' : 'not granted (the browser may still keep it)'));
      })
      .catch(() => { mainline.storagePersisted = false; });
  }

  // Once loaded, the game starts again without a network.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch(error => console.warn('web: no offline cache: ' + error));
    });
  }

  window.Module = {
    canvas,
    mainlinePage: {
      firstFrame() {
        mainline.firstFrameMs = performance.now();
        loading.classList.add('hidden');
        console.log('web: first frame after ' + mainline.firstFrameMs.toFixed(0) + ' ms');
        firstFrameResolve(mainline.firstFrameMs);
      },
      sceneChanged(name, buildIndex) {
        mainline.scene = name;
        mainline.sceneIndex = buildIndex;
        mainline.scenesSeen.push(name);
        document.body.dataset.scene = name;
      },
      persisted() { mainline.persistCount++; },
      message: showMessage,
    },
    print: text => console.log(text),
    // The engine's log: "error: ..." and "warning: ..." lines, and plain information.
    printErr: text => {
      if (/^error: /.test(text)) {
        mainline.errors.push(text);
        console.error(text);
      } else if (/^warning: /.test(text)) {
        console.warn(text);
      } else {
        console.log(text);
      }
    },
    setStatus: text => {
      // "Downloading data... (loaded/total)" while the assets package arrives.
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
      if (m) progress.style.width = (100 * Number(m[1]) / Math.max(1, Number(m[2]))) + '%';
      if (text) status.textContent = text.replace(/\s*\(.*\)$/, '');
    },
    onAbort: what => showMessage('The game stopped: ' + what),
  };
  window.addEventListener('error', e => mainline.errors.push(String(e.message)));
})();
