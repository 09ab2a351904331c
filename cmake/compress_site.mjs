// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Puts beside each file of a site that compresses its gzip (.gz) and brotli
// (.br) copies, each at its best setting, for a host that serves them with
// Content-Encoding. Each copy carries its file's time, so that a copy whose
// time differs is made again; a copy whose file is gone is removed.
//   node compress_site.mjs SITE_FOLDER
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

// Pictures are compressed already.
const compressible = new Set([".html", ".js", ".mjs", ".wasm", ".json", ".webmanifest", ".txt", ".svg", ".css"]);

// GNU gzip's own deflate packs tighter than zlib's at level 9; without a name or time.
export const gzip = (bytes) => execFileSync("gzip", ["-9n"], { input: bytes, maxBuffer: 1 << 30 });
export const brotli = (bytes) => zlib.brotliCompressSync(bytes, { params: {
  [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
  [zlib.constants.BROTLI_PARAM_LGWIN]: zlib.constants.BROTLI_MAX_WINDOW_BITS,
  [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
} });

function* files(folder) {
  for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
    const file = path.join(folder, entry.name);
    if (entry.isDirectory()) yield* files(file);
    else yield file;
  }
}

function compressSite(site) {
  for (const file of files(site)) {
    const extension = path.extname(file);
    if (extension === ".gz" || extension === ".br") {
      const original = file.slice(0, -extension.length);
      if (!fs.existsSync(original)) fs.rmSync(file);
      continue;
    }
    if (!compressible.has(extension)) continue;
    const { atime, mtime } = fs.statSync(file);
    let bytes = null;
    for (const [suffix, compress] of [[".gz", gzip], [".br", brotli]]) {
      const copy = file + suffix;
      if (fs.existsSync(copy) && fs.statSync(copy).mtime.getTime() === mtime.getTime()) continue;
      bytes ??= fs.readFileSync(file);
      fs.writeFileSync(copy, compress(bytes));
      fs.utimesSync(copy, atime, mtime);
    }
  }
}

if (import.meta.url === `file://${process.argv[1]}`) compressSite(path.resolve(process.argv[2]));
