// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Starts the program (qtloader.js) on the page's canvas (page.js).
"use strict";
let loader;  // global, so that the benchmark can look at the program's memory
if (typeof WebAssembly === "object") {
  loader = QtLoader({
    canvasElements: [screen],
    showLoader: () => show("Гра завантажується…"),
    showError: (text) => show("Гру не вдалося запустити: " + text),
    showExit: showEnd,
    showCanvas: () => {
      message.style.display = "none";
      document.body.classList.remove("loading");
      screen.focus();
      // Kept for play without a network (sw.js); only now, so that keeping
      // the site does not slow its first load.
      if ("serviceWorker" in navigator) navigator.serviceWorker.register("sw.js").catch(() => {});
    },
  });
  loader.loadEmscriptenModule("tarvina");
}
