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
  // A long press opens no menu anywhere on the page: the canvas, the loading bar, a message, the
  // turn-sideways notice.
  document.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  window.addEventListener('touchend', askFullscreen, {capture: true});
  window.addEventListener('click', askFullscreen, {capture: true});

  // The bar counts bytes as they arrive against what the build says the wasm weighs unpacked
  // (site.json): a compressed answer's Content-Length is not what its body gives. The wasm (which holds
  // the shaders and the font too) is most of the download; compiling and the first frame take the last
  // steps. The text shows the bar's own number.
  var DOWNLOAD_SHARE = 0.95;
  var got = {wasm: 0};
  var weight = {wasm: 0};
  var shown = 0;
  function downloaded() {
    if (!weight.wasm) return;
    var share = DOWNLOAD_SHARE * Math.min(1, got.wasm / weight.wasm);
    // Never backwards (a guessed weight replaced by the real one).
    shown = Math.max(shown, share);
    var pct = Math.round(shown * 100);
    progress(shown, 'Loading… ' + pct + '%');
  }
  var Module = {
    canvas: document.getElementById('canvas'),
    print: function (t) { console.log(t); },
    printErr: function (t) { console.warn(t); },
    locateFile: function (path) { return path; },
    vantorFirstFrame: function () {
      progress(1, 'Ready');
      loading.classList.add('done');
      window.vantorFirstFrameAt = performance.now();
      registerWorker();
    },
    vantorNoWebGL: function () { fail(noWebGL); },
    // The game's own words (its text table), over everything until one tap anywhere closes them.
    vantorStorageNotice: function (said, close) {
      var notice = document.createElement('div');
      notice.id = 'storage-notice';
      notice.setAttribute('role', 'alert');
      var box = document.createElement('div');
      box.className = 'box';
      box.appendChild(document.createTextNode(said));
      var hint = document.createElement('div');
      hint.className = 'hint';
      hint.textContent = close;
      box.appendChild(hint);
      notice.appendChild(box);
      var shut = function (e) {
        e.preventDefault();
        e.stopPropagation();
        if (notice.parentNode) notice.parentNode.removeChild(notice);
      };
      notice.addEventListener('pointerdown', shut);
      notice.addEventListener('touchstart', shut, {passive: false});
      notice.addEventListener('contextmenu', function (e) { e.preventDefault(); });
      document.body.appendChild(notice);
    },
    vantorOnQuit: function () { fail('Thanks for playing. You can close this tab.'); },
    onAbort: function (what) { fail('Vantor stopped: ' + what + '. Reloading the page may help.'); }
  };
  window.Module = Module;

  // A phone may take the WebGL context away (memory pressure, a GPU reset). The game waits for it to
  // come back; if it does not within a few seconds, the page says so in the player's language and
  // offers a reload (the game saved the settings when the context went). The words are the game's
  // own: it hands them over from its text table at start and again as the context goes, since a
  // context can only be lost once the game has made it.
  var LOST_WAIT_MS = 5000;
  var lostTimer = 0;
  Module.canvas.addEventListener('webglcontextlost', function () {
    clearTimeout(lostTimer);
    lostTimer = setTimeout(function () {
      var texts = Module.vantorLostTexts;
      if (!texts) return;  // a build without the game (the renderer alone) has no words to say it with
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

  // The page works offline once a visit has let the worker keep the site; asked only after the first
  // frame, so its own downloads do not slow the start.
  function registerWorker() {
    // Offline there is nothing to fetch: an update asked then waits on the link.
    if (!('serviceWorker' in navigator) || navigator.onLine === false) return;
    // Registering again returns the registration as it is: ask for the server's worker outright, so
    // a new build is fetched now and waits for the next start.
    navigator.serviceWorker.getRegistration().then(function (reg) {
      return reg ? reg.update() : navigator.serviceWorker.register('sw.js');
    }).catch(function () { /* not offered here */ });
  }

  // A new build's worker waits until a start asks it to take over: this page was served by the old
  // one, so it hands over and loads again, all of it from the new build.
  function whenCurrent(go) {
    if (!('serviceWorker' in navigator) || !navigator.serviceWorker.controller) return go();
    navigator.serviceWorker.getRegistration().then(function (reg) {
      if (!reg || !reg.waiting) return go();
      // Should the new worker not take over (a browser holding it back), this start stays whole on
      // the old build, which its worker still serves.
      var fallback = setTimeout(go, 5000);
      navigator.serviceWorker.addEventListener('controllerchange', function () {
        clearTimeout(fallback);
        window.location.reload();
      });
      reg.waiting.postMessage('take-over');
    }, go);
  }

  function begin() {
    // The wasm is asked for at once, beside vantor.js, and compiled while it downloads: its bytes pass
    // through a counter on their way into WebAssembly.instantiateStreaming. Where streaming cannot be
    // used (an old browser, a server sending another type) the whole download is compiled at the end.
    var wasmResponse = fetch('vantor.wasm').then(function (response) {
      if (!response.ok) throw new Error('vantor.wasm: HTTP ' + response.status);
      return response;
    });
    // Its failure is said where the module asks for it; until then it is not an unhandled rejection.
    wasmResponse.catch(function () {});
    function counted(response) {
      if (!response.body || !window.ReadableStream) return response;
      var reader = response.body.getReader();
      var stream = new ReadableStream({
        pull: function (controller) {
          return reader.read().then(function (r) {
            if (r.done) { controller.close(); return; }
            got.wasm += r.value.length;
            downloaded();
            controller.enqueue(r.value);
          });
        },
        cancel: function (why) { reader.cancel(why); }
      });
      return new Response(stream, {headers: {'Content-Type': response.headers.get('Content-Type') || ''}});
    }
    function compiled(instance, module, done) {
      progress(Math.max(shown, DOWNLOAD_SHARE), 'Starting…');
      done(instance, module);
    }
    Module.instantiateWasm = function (imports, done) {
      wasmResponse.then(function (response) {
        var type = (response.headers.get('Content-Type') || '').split(';')[0].trim();
        if (WebAssembly.instantiateStreaming && type === 'application/wasm') {
          window.vantorWasmStreamed = true;
          return WebAssembly.instantiateStreaming(counted(response), imports).catch(function () {
            // Refused part way (a proxy rewrote the type): once more from the whole file.
            window.vantorWasmStreamed = false;
            got.wasm = 0;
            return fetch('vantor.wasm').then(function (again) {
              return counted(again).arrayBuffer();
            }).then(function (bytes) { return WebAssembly.instantiate(bytes, imports); });
          });
        }
        window.vantorWasmStreamed = false;
        return counted(response).arrayBuffer().then(function (bytes) { return WebAssembly.instantiate(bytes, imports); });
      }).then(function (result) {
        compiled(result.instance, result.module, done);
      }).catch(function (e) {
        fail('The game could not be downloaded (' + e.message + '). Check the connection and reload the page.');
      });
      return {};
    };

    fetch('site.json').then(function (r) { return r.ok ? r.json() : null; }).catch(function () { return null; })
      .then(function (site) {
        var files = (site && site.files) || {};
        weight.wasm = files['vantor.wasm'] || 1;
        downloaded();
      });

    progress(0, 'Loading… 0%');
    var script = document.createElement('script');
    script.src = 'vantor.js';
    script.onerror = function () { fail('The game could not be loaded. Check the connection and reload the page.'); };
    document.body.appendChild(script);
  }
  whenCurrent(begin);
})();
