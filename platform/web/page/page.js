// Loads the game into the page: a bar while the files come, a plain message when the browser
// cannot run it, the save folder synced when the page is hidden or left.
(function () {
  "use strict";
  var cover = document.getElementById("cover");
  var fill = document.getElementById("fill");
  var message = document.getElementById("message");
  var canvas = document.getElementById("game");

  function problem(text) {
    cover.classList.remove("done");
    document.getElementById("bar").style.display = "none";
    message.textContent = text;
  }

  if (typeof WebAssembly !== "object") {
    problem("This browser cannot run the game: it has no WebAssembly.");
    return;
  }

  // No browser gesture steals a drag: long-press menus and the double-tap zoom are off too.
  canvas.addEventListener("contextmenu", function (e) { e.preventDefault(); });
  document.addEventListener("gesturestart", function (e) { e.preventDefault(); });
  document.addEventListener("dblclick", function (e) { e.preventDefault(); }, { passive: false });

  var progress = { data: 0, wasm: 0 };
  function showProgress() {
    fill.style.width = Math.round(100 * (0.5 * progress.data + 0.5 * progress.wasm)) + "%";
  }

  window.Module = {
    canvas: canvas,
    pellionPhases: { page: performance.now() },
    print: function (t) { console.log(t); },
    printErr: function (t) { console.warn(t); },
    setStatus: function (text) {
      // emscripten reports "Downloading data... (x/y)" while the content file comes.
      var m = /\((\d+(\.\d+)?)\/(\d+)\)/.exec(text || "");
      if (m) { progress.data = parseFloat(m[1]) / parseFloat(m[3]); showProgress(); }
    },
    instantiateWasm: function (imports, done) {
      if (Module.pellionStopped) return {};
      // Streamed with progress: the program is the larger half of the first visit.
      fetch("pellion.wasm").then(function (response) {
        var total = +response.headers.get("Content-Length") || 0;
        if (!response.body || !total) return response.arrayBuffer();
        var reader = response.body.getReader(), got = 0, parts = [];
        return (function pump() {
          return reader.read().then(function (r) {
            if (r.done) {
              var all = new Uint8Array(got), at = 0;
              parts.forEach(function (p) { all.set(p, at); at += p.length; });
              return all.buffer;
            }
            parts.push(r.value); got += r.value.length;
            progress.wasm = got / total; showProgress();
            return pump();
          });
        })();
      }).then(function (bytes) {
        progress.wasm = 1; showProgress();
        Module.pellionPhases.wasmFetched = performance.now();
        return WebAssembly.instantiate(bytes, imports);
      }).then(function (result) {
        Module.pellionPhases.wasmReady = performance.now();
        done(result.instance, result.module);
      }).catch(function (e) {
        problem("The game could not be loaded: " + e);
      });
      return {};
    },
    pellionProblem: problem,
    pellionFirstFrame: function (ms) {
      cover.classList.add("done");
      canvas.focus();
    }
  };

  // Hidden (another app, the lock screen) or left: the game pauses and saves, the folder goes
  // to IndexedDB. A page that is being left may get no other chance.
  function hidden() {

    if (Module.calledRun && Module._pellion_web_hidden) Module._pellion_web_hidden();
  }
  window.addEventListener("pagehide", hidden);
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden") hidden();
  });

  var script = document.createElement("script");
  script.src = "pellion.js";
  script.onerror = function () { problem("The game could not be loaded."); };
  document.body.appendChild(script);

  // WebGL 2 is needed, and said plainly when missing. Not asked here with a context of our
  // own: a first context holds the page for a few hundred milliseconds with a software
  // renderer, and the game's start asks anyway (and says the same when it cannot have one).
  if (!window.WebGL2RenderingContext) {
    Module.pellionStopped = true;
    problem("This browser cannot show the game: it has no WebGL 2. " +
            "Try a current Chrome, Firefox or Safari, or turn on hardware acceleration.");
  }
})();
