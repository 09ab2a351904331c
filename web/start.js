// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Starts the program on the page's canvas (page.js): its WebAssembly fetched
// and compiled while its JavaScript loads as a script file (the page's policy
// runs no script made from text, which is how Qt's own loader starts it), then
// Qt's start-up function given the canvas and the page's ways to show its state.
"use strict";
// Global: page.js and the benchmark reach the program through loader.module().
let loader;
if (typeof WebAssembly === "object") {
  let program;
  loader = { module: () => program };
  const fail = (what) => show("Гру не вдалося запустити: " + what);
  const canvas = document.createElement("canvas");
  if (!canvas.getContext("webgl2") && !canvas.getContext("webgl")) {
    // Qt draws the window with WebGL.
    show("Для гри потрібен браузер, що підтримує WebGL.");
  } else {
    const compiled = fetch("tarvina.wasm").then((response) => {
      if (!response.ok) throw new Error(`${response.status} ${response.url}`);
      // Compiled as it arrives where the host names its type, else once it is all here.
      return WebAssembly.compileStreaming(response.clone())
        .catch(() => response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes)));
    });
    const script = document.createElement("script");
    const loaded = new Promise((done, failed) => {
      script.onload = done;
      script.onerror = () => failed(new Error("tarvina.js"));
    });
    script.src = "tarvina.js";
    document.body.append(script);
    Promise.all([compiled, loaded]).then(([module]) => createQtAppInstance({
      // What Qt's platform takes from its module: the canvas it draws on, and
      // the logical resolution of the text.
      qtContainerElements: [screen],
      qtFontDpi: 96,
      instantiateWasm: (imports, started) => {
        WebAssembly.instantiate(module, imports).then((instance) => started(instance, module), fail);
        return {};
      },
      // Said once, when the program starts running.
      setStatus: (text) => {
        if (!text.startsWith("Running")) return;
        message.style.display = "none";
        document.body.classList.remove("loading");
        screen.focus();
        // Kept for play without a network (sw.js); only now, so that keeping
        // the site does not slow its first load.
        if ("serviceWorker" in navigator) navigator.serviceWorker.register("sw.js").catch(() => {});
      },
      print: () => {},
      printErr: () => {},
      onAbort: fail,
      // An ending of the program but the game's own (page.h's tarvina-ended).
      quit: (status, error) => {
        if (status !== 0) fail(error || status);
      },
    })).then((started) => { program = started; }, fail);
  }
}
