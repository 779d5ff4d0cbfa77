// Starts the game: checks for WebGL2, downloads vantor.wasm with a progress bar, boots vantor.js,
// asks for full screen and landscape on the first tap, and resumes nothing else (the game does).
(function () {
  'use strict';
  var params = new URLSearchParams(window.location.search);
  var testMode = params.get('test') === '1';
  // Tests keep the page still unless they test full screen themselves.
  var wantFullscreen = !testMode || params.get('fullscreen') === '1';
  var fill = document.getElementById('loading-fill');
  var statusLine = document.getElementById('loading-status');
  var loading = document.getElementById('loading');
  var message = document.getElementById('message');

  function progress(share, text) {
    var pct = Math.max(0, Math.min(100, Math.round(share * 100)));
    fill.style.width = pct + '%';
    loading.setAttribute('aria-valuenow', String(pct));
    if (text) statusLine.textContent = text;
  }
  function fail(text) {
    loading.classList.add('done');
    message.textContent = text;
    message.hidden = false;
  }
  function hasWebGL2() {
    try {
      var c = document.createElement('canvas');
      return !!(window.WebGL2RenderingContext && c.getContext('webgl2'));
    } catch (e) {
      return false;
    }
  }
  var noWebGL = 'Vantor needs WebGL 2, which this browser does not offer. ' +
                'Please try an up-to-date Chrome, Firefox or Safari, with hardware acceleration turned on.';

  if (!hasWebGL2()) {
    fail(noWebGL);
    return;
  }

  // Full screen and landscape can only be asked for inside a tap; where refused, the page still works.
  var askedFullscreen = false;
  function askFullscreen() {
    if (askedFullscreen || !wantFullscreen) return;
    askedFullscreen = true;
    var el = document.documentElement;
    var request = el.requestFullscreen || el.webkitRequestFullscreen;
    var lock = function () {
      if (screen.orientation && screen.orientation.lock) {
        try { screen.orientation.lock('landscape').catch(function () {}); } catch (e) { /* not offered */ }
      }
    };
    if (!request || !document.fullscreenEnabled && !document.webkitFullscreenEnabled) { lock(); return; }
    try {
      var p = request.call(el, {navigationUI: 'hide'});
      if (p && p.then) p.then(lock, function () {}); else lock();
    } catch (e) { /* refused: keep playing in the page */ }
  }
  window.addEventListener('touchend', askFullscreen, {capture: true});
  window.addEventListener('click', askFullscreen, {capture: true});

  // Download weights: the wasm is most of it, the data file (shaders, font) and start-up the rest.
  var WASM_SHARE = 0.8;
  var Module = {
    canvas: document.getElementById('canvas'),
    print: function (t) { console.log(t); },
    printErr: function (t) { console.warn(t); },
    setStatus: function (t) {
      // Emscripten reports the data download as "Downloading data... (done/total)".
      var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(t || '');
      if (m && +m[2] > 0) progress(WASM_SHARE + 0.15 * (+m[1] / +m[2]), 'Loading the forest…');
    },
    locateFile: function (path) { return path; },
    vantorFirstFrame: function () {
      progress(1, 'Ready');
      loading.classList.add('done');
      window.vantorFirstFrameAt = performance.now();
    },
    vantorNoWebGL: function () { fail(noWebGL); },
    vantorOnQuit: function () { fail('Thanks for playing. You can close this tab.'); },
    onAbort: function (what) { fail('Vantor stopped: ' + what + '. Reloading the page may help.'); }
  };
  window.Module = Module;

  // A phone may take the WebGL context away (memory pressure, a GPU reset). The game waits for it to
  // come back; if it does not within a few seconds, the page says so in the player's language and
  // offers a reload (the game saved the settings when the context went).
  var LOST_WAIT_MS = 5000;
  var LOST_TEXTS = [
    ['The phone took the game\'s graphics away and has not given them back. Your progress is saved.', 'Reload'],
    ['O telefone tirou os gráficos do jogo e não os devolveu. Seu progresso está salvo.', 'Recarregar'],
    ['El teléfono le quitó los gráficos al juego y no los ha devuelto. Tu progreso está guardado.', 'Recargar'],
  ];
  function playerLanguage() {
    try {
      var m = /(?:^|\n)currentLanguage=(\d+)/.exec(window.localStorage.getItem('vantor.settings') || '');
      if (m && LOST_TEXTS[+m[1]]) return +m[1];
    } catch (e) { /* storage refused: the browser's language */ }
    var lang = ((navigator.languages && navigator.languages[0]) || navigator.language || '').toLowerCase();
    return lang.indexOf('pt') === 0 ? 1 : lang.indexOf('es') === 0 ? 2 : 0;
  }
  var lostTimer = 0;
  Module.canvas.addEventListener('webglcontextlost', function () {
    clearTimeout(lostTimer);
    lostTimer = setTimeout(function () {
      var texts = LOST_TEXTS[playerLanguage()];
      message.textContent = '';
      message.appendChild(document.createTextNode(texts[0]));
      var button = document.createElement('button');
      button.id = 'reload';
      button.textContent = texts[1];
      button.addEventListener('click', function () { window.location.reload(); });
      message.appendChild(button);
      message.hidden = false;
    }, LOST_WAIT_MS);
  });
  Module.canvas.addEventListener('webglcontextrestored', function () {
    clearTimeout(lostTimer);
    if (document.getElementById('reload')) { message.hidden = true; message.textContent = ''; }
  });

  function fetchWithProgress(url) {
    return fetch(url).then(function (response) {
      if (!response.ok) throw new Error(url + ': HTTP ' + response.status);
      var total = +response.headers.get('Content-Length') || 0;
      if (!response.body || !total) return response.arrayBuffer();
      var reader = response.body.getReader();
      var chunks = [], received = 0;
      function pump() {
        return reader.read().then(function (r) {
          if (r.done) {
            var bytes = new Uint8Array(received), at = 0;
            chunks.forEach(function (c) { bytes.set(c, at); at += c.length; });
            return bytes.buffer;
          }
          chunks.push(r.value);
          received += r.value.length;
          progress(WASM_SHARE * received / total, 'Loading… ' + Math.round(100 * received / total) + '%');
          return pump();
        });
      }
      return pump();
    });
  }

  progress(0, 'Loading…');
  fetchWithProgress('vantor.wasm').then(function (buffer) {
    Module.wasmBinary = buffer;
    progress(WASM_SHARE, 'Starting…');
    var script = document.createElement('script');
    script.src = 'vantor.js';
    script.onerror = function () { fail('The game could not be loaded. Check the connection and reload the page.'); };
    document.body.appendChild(script);
  }).catch(function (e) {
    fail('The game could not be downloaded (' + e.message + '). Check the connection and reload the page.');
  });
})();
