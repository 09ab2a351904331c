// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Put first into the page by the tests' server (browser.mjs, serveRecording)
// where the browser's driver cannot read its console (WebKitGTK's WebDriver):
// keeps what the console is told, the page's uncaught errors, its unhandled
// rejections and what its policy refused, for the test to read.
"use strict";
window.tarvinaConsole = [];
for (const type of ["log", "info", "warn", "error"]) {
  const original = console[type];
  console[type] = (...args) => {
    tarvinaConsole.push({ type: type === "warn" ? "warning" : type, text: args.map(String).join(" ") });
    original.apply(console, args);
  };
}
addEventListener("error", (event) => {
  tarvinaConsole.push({ type: "error", text: `uncaught: ${event.message}` });
});
addEventListener("unhandledrejection", (event) => {
  const reason = event.reason;
  tarvinaConsole.push({ type: "error", text: `unhandled rejection: ${reason && reason.name}: ${reason && reason.message || reason}` });
});
document.addEventListener("securitypolicyviolation", (event) => {
  tarvinaConsole.push({ type: "error", text: `refused by ${event.violatedDirective}: ${event.blockedURI}` });
});
