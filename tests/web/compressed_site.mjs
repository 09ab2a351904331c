// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The site's compressed copies, which a host serves in place of the files: each
// file that compresses has its gzip and brotli copy, and each copy unpacks to
// exactly its file as built now, never to an older build of it.
//   node compressed_site.mjs SITE_FOLDER
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

const site = path.resolve(process.argv[2]);
const unpack = { ".gz": zlib.gunzipSync, ".br": zlib.brotliDecompressSync };
// What compresses: text and the program; pictures are compressed already.
const compressible = /\.(html|js|wasm|txt|json|webmanifest|svg|css)$/;

let checked = 0;
function check(folder) {
  for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
    const file = path.join(folder, entry.name);
    if (entry.isDirectory()) {
      check(file);
      continue;
    }
    const suffix = path.extname(file);
    if (unpack[suffix]) {
      const original = file.slice(0, -suffix.length);
      assert.ok(fs.existsSync(original), `${path.relative(site, file)} has no file beside it`);
      assert.ok(unpack[suffix](fs.readFileSync(file)).equals(fs.readFileSync(original)),
        `${path.relative(site, file)} does not unpack to ${path.relative(site, original)}`);
      checked += 1;
    } else if (compressible.test(file)) {
      for (const copy of Object.keys(unpack)) {
        assert.ok(fs.existsSync(file + copy), `${path.relative(site, file)} has no ${copy} copy`);
      }
    }
  }
}
check(site);
assert.ok(checked > 0, "the site has no compressed copies");
console.log(`${checked} compressed copies match their files`);
