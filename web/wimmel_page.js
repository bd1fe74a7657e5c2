// The page's side of the web build: the Module settings that the compiled game reads (canvas,
// command line, start-up steps), the loading indicator, the per-user data folder kept in
// IndexedDB, and the page's quit function `wimmelPottzQuit`, which the game calls when the player
// quits. Loaded before wimmelpottz.js.
'use strict';

(function () {
  // The game keeps its settings in its per-user data directory, which it finds from $HOME
  // (/home/web_user in a page). That folder is an IndexedDB-backed file system here.
  const DATA_DIR = '/home/web_user/.local/share/wimmelpottz';
  // Writes reach IndexedDB this long after the last one (a slider drag saves at every step).
  const PERSIST_DELAY_MS = 250;
  // How many of the game's latest trace events the page keeps for a test to read.
  const TRACE_KEPT = 2000;

  const body = document.body;
  const loadingBar = document.getElementById('loading-bar');
  const loadingText = document.getElementById('loading-text');
  const german = (navigator.language || '').toLowerCase().startsWith('de');

  const page = {
    frames: 0,        // frames the game has run
    firstFrameMs: null, // when the first frame was done, in ms since the page began to load
    drawSteps: 0,     // drawing steps the game has (0 until a renderer exists)
    persisted: 0,     // completed writes of the data folder to IndexedDB
    events: {},       // the game's trace events so far, counted by name ("turn", "win", ...)
    trace: [],        // the latest trace events, each with its fields ({event: "turn", player: ...})
    errors: [],       // what went wrong, for the failure screen and the browser test
  };
  window.wimmelPage = page;
  // The states of the game's sound outputs ("suspended" until the player first presses something).
  page.audioStates = () => audioContexts.map((ctx) => ctx.state);

  function setState(state) {
    body.dataset.state = state;
  }

  // --- sound: kept so that quitting can silence it ------------------------------------------
  const audioContexts = [];
  const NativeAudioContext = window.AudioContext || window.webkitAudioContext;
  if (NativeAudioContext) {
    const Tracked = class extends NativeAudioContext {
      constructor(...args) {
        super(...args);
        audioContexts.push(this);
      }
    };
    window.AudioContext = Tracked;
    if (window.webkitAudioContext) window.webkitAudioContext = Tracked;
  }

  // --- the data folder in IndexedDB -----------------------------------------------------------
  let persistTimer = 0;
  let persisting = false;
  let persistAgain = false;

  function persist() {
    persistTimer = 0;
    if (persisting) {
      persistAgain = true;
      return;
    }
    persisting = true;
    Module.FS.syncfs(false, (err) => {
      persisting = false;
      if (err) console.warn('Could not save the game data:', err);
      else page.persisted++;
      if (persistAgain) {
        persistAgain = false;
        persist();
      }
    });
  }

  function schedulePersist() {
    if (persistTimer) clearTimeout(persistTimer);
    persistTimer = setTimeout(persist, PERSIST_DELAY_MS);
  }

  function inDataDir(path) {
    return typeof path === 'string' && (path === DATA_DIR || path.startsWith(DATA_DIR + '/'));
  }

  // Every write to the data folder ends in a close (or a rename, for files saved by renaming a
  // finished temporary file): both schedule the copy to IndexedDB.
  function watchDataWrites(FS) {
    const close = FS.close;
    FS.close = function (stream) {
      const wrote = stream && inDataDir(stream.path) && (stream.flags & 3) !== 0;
      const result = close.apply(this, arguments);
      if (wrote) schedulePersist();
      return result;
    };
    const rename = FS.rename;
    FS.rename = function (from, to) {
      const result = rename.apply(this, arguments);
      if (inDataDir(from) || inDataDir(to)) schedulePersist();
      return result;
    };
    const unlink = FS.unlink;
    FS.unlink = function (path) {
      const result = unlink.apply(this, arguments);
      if (inDataDir(path)) schedulePersist();
      return result;
    };
  }

  function mountDataDir() {
    const FS = Module.FS;
    FS.mkdirTree(DATA_DIR);
    FS.mount(Module.IDBFS || FS.filesystems.IDBFS, {}, DATA_DIR);
    // The game reads its settings at start: hold main() until IndexedDB has been read.
    Module.addRunDependency('wimmel-data');
    FS.syncfs(true, (err) => {
      if (err) console.warn('Could not read the saved game data:', err);
      Module.removeRunDependency('wimmel-data');
    });
    watchDataWrites(FS);
  }

  // The game's last error lines, shown when it ends with a failure.
  const lastMessages = [];

  // --- the command line: ?--lang=en&--autoplay gives the arguments --lang=en --autoplay ----------
  // The player's options may also be written without the dashes (?autoplay&players=Cat,Dog);
  // other parameters, such as a hosting page's own, are no arguments of the game.
  const SHORT_OPTIONS = ['autoplay', 'players', 'lang', 'menu-state'];
  function argumentsFromQuery() {
    const args = [];
    for (const [name, value] of new URLSearchParams(location.search)) {
      const key = SHORT_OPTIONS.includes(name) ? '--' + name : name;
      if (!key.startsWith('--')) continue;
      args.push(value === '' ? key : key + '=' + value);
    }
    return args;
  }

  // --- screens --------------------------------------------------------------------------------
  function showStatus(text) {
    // The packager reports "Downloading data... (done/total)"; show it as a bar.
    const m = /\((\d+)\/(\d+)\)/.exec(text || '');
    if (m && Number(m[2]) > 0) {
      loadingBar.style.width = Math.min(100, (100 * Number(m[1])) / Number(m[2])).toFixed(1) + '%';
    } else if (text === 'Running...') {
      loadingBar.style.width = '100%';
    }
    loadingText.textContent = m ? Math.round((100 * Number(m[1])) / Number(m[2])) + ' %' : '';
  }

  function fail(message) {
    page.errors.push(String(message));
    if (body.dataset.state === 'quit') return;
    const started = page.frames > 0;
    document.getElementById('failed-title').textContent = german
      ? (started ? 'Das Spiel konnte nicht weiterlaufen.' : 'Das Spiel konnte nicht starten.')
      : (started ? 'The game could not go on.' : 'The game could not start.');
    document.getElementById('failed-detail').textContent = String(message);
    document.getElementById('failed').hidden = false;
    setState('failed');
  }

  function showThanks() {
    document.getElementById('thanks-title').textContent = german
      ? 'Danke fürs Spielen!'
      : 'Thanks for playing!';
    document.getElementById('again').textContent = german ? 'Nochmal spielen' : 'Play again';
    document.getElementById('thanks').hidden = false;
    document.getElementById('canvas').hidden = true;
    document.getElementById('again').focus();
  }

  // The page's quit function: the game calls it when the player quits. The game stops, its sound
  // stops, its data is saved, and the page says goodbye with a way to play again.
  window.wimmelPottzQuit = function wimmelPottzQuit() {
    if (body.dataset.state === 'quit') return;
    setState('quit');
    if (Module.pauseMainLoop) Module.pauseMainLoop();
    for (const ctx of audioContexts) {
      if (ctx.state === 'running') ctx.suspend();
    }
    if (document.fullscreenElement && document.exitFullscreen) document.exitFullscreen();
    if (Module.FS) persist();
    showThanks();
  };
  document.getElementById('again').addEventListener('click', () => location.reload());
  // After quitting, keys belong to the page: the game's own key handling (on the window, where it
  // cancels the browser's default actions) would keep Enter from pressing "Play again".
  for (const type of ['keydown', 'keyup', 'keypress']) {
    window.addEventListener(type, (e) => {
      if (body.dataset.state === 'quit' || body.dataset.state === 'failed') e.stopPropagation();
    }, true);
  }
  // A right click or a long press on the game is the game's, not the browser's menu.
  document.getElementById('canvas').addEventListener('contextmenu', (e) => e.preventDefault());

  window.addEventListener('error', (e) => fail(e.message || e.error || 'error'));
  window.addEventListener('unhandledrejection', (e) => fail(e.reason || 'error'));
  // Leaving the page: whatever is still waiting goes to IndexedDB now.
  window.addEventListener('pagehide', () => {
    if (persistTimer && Module.FS) persist();
  });

  // --- the settings that the compiled game reads ----------------------------------------------
  window.Module = {
    canvas: document.getElementById('canvas'),
    arguments: argumentsFromQuery(),
    preRun: [mountDataDir],
    setStatus: showStatus,
    print: (text) => console.log(text),
    printErr: (text) => {
      lastMessages.push(text);
      if (lastMessages.length > 5) lastMessages.shift();
      console.warn(text);
    },
    onAbort: (what) => fail(what),
    // Called by the game after each frame, with the number of its drawing steps.
    onGameFrame(frames, drawSteps) {
      page.frames = frames;
      page.drawSteps = drawSteps;
      if (frames === 1) {
        page.firstFrameMs = performance.now();  // since the page began to load
        setState('running');
        console.info('Wimmel Pottz! is running');
      }
    },
    // Called by the game for each of its trace events, with the event's name and its fields
    // (JSON); the console shows them at the "debug" level (verbose in the browser's tools).
    onGameEvent(name, fields) {
      page.events[name] = (page.events[name] || 0) + 1;
      let event = { event: name };
      try {
        event = Object.assign(JSON.parse(fields || '{}'), event);
      } catch (e) {
        // A field the game could not write as JSON: the name is still counted.
      }
      page.trace.push(event);
      if (page.trace.length > TRACE_KEPT) page.trace.splice(0, page.trace.length - TRACE_KEPT);
      if (name !== 'sound' && name !== 'sound_stop') console.debug('trace ' + name + ' ' + (fields || '{}'));
    },
    // Called when the program ends by itself: after its own quit the page takes over as on
    // quit; any other exit code is a failure.
    onGameExit(code) {
      if (code === 0) window.wimmelPottzQuit();
      else fail(lastMessages.join('\n') || 'exit code ' + code);
    },
  };
  // A WebGL context lost for good (the GPU process went away) cannot come back on its own.
  Module.canvas.addEventListener('webglcontextlost', (e) => {
    e.preventDefault();
    fail(german ? 'Die Grafik ist ausgefallen.' : 'The graphics stopped working.');
  });
})();
