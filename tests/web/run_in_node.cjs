// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs a test program built for the browser in node and exits with its status:
//   node run_in_node.cjs PROGRAM.js [ARGUMENT...]
"use strict";
const fs = require("fs");
const path = require("path");
const [program, ...args] = process.argv.slice(2);
const script = path.resolve(program);
// The program's module is a function that starts it with these settings. The
// wasm is handed over read, since this emscripten would fetch a path as a URL.
require(script)({
  arguments: args,
  wasmBinary: fs.readFileSync(script.replace(/\.js$/, ".wasm")),
  onExit: (status) => process.exit(status),
  quit: (status) => process.exit(status),
  onAbort: (what) => {
    console.error("aborted:", what);
    process.exit(134);
  },
});
