// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Serves the browser build's site on 127.0.0.1 as a real host must: each
// file's precompressed copy where the browser takes it, with the file's own
// type. The browser tests serve the site with it; on its own, scripts/web.sh
// --serve runs it until Ctrl+C:
//   node serve_site.mjs SITE_FOLDER [PORT]
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { fileURLToPath } from "node:url";

export const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".png": "image/png", ".txt": "text/plain; charset=utf-8", ".webmanifest": "application/manifest+json" };

// As a real host serves a site built with its files precompressed: the
// brotli (.br) or gzip (.gz) copy beside the file, when the browser takes that
// encoding, with the encoding named and the type the file's own.
function precompressed(file, request, headers) {
  const accepted = (request.headers["accept-encoding"] || "").split(",").map((item) => item.trim().split(";")[0]);
  headers["Vary"] = "Accept-Encoding";
  for (const [encoding, suffix] of [["br", ".br"], ["gzip", ".gz"]]) {
    if (accepted.includes(encoding) && fs.existsSync(file + suffix)) {
      headers["Content-Encoding"] = encoding;
      return file + suffix;
    }
  }
  return file;
}

// On `port`, or on one the system picks. A test's `handle(request, response,
// name)` may answer a request first, returning true when it did.
export async function serve(site, port = 0, { handle } = {}) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://x").pathname);
    if (handle && handle(request, response, name)) return;
    let file = path.join(site, path.normalize(name));
    if (file.endsWith(path.sep)) file = path.join(file, "index.html");
    if (!file.startsWith(site) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404).end();
      return;
    }
    const headers = { "Content-Type": types[path.extname(file)] || "application/octet-stream" };
    file = precompressed(file, request, headers);
    response.writeHead(200, headers);
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((done) => server.listen(port, "127.0.0.1", done));
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [site, port] = process.argv.slice(2);
  if (!site) {
    console.error("usage: node serve_site.mjs SITE_FOLDER [PORT]");
    process.exit(2);
  }
  const { url } = await serve(path.resolve(site), Number(port || 8080));
  console.log(`Serving the game on ${url} (Ctrl+C ends it)`);
}
