// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Lighthouse's audits of the page as a host would serve it, compressed (gzip,
// when the browser takes it), in Debian's chromium: the scores of its
// performance, accessibility, best-practices and SEO categories, on an emulated
// phone and on a desktop, and the audits that did not pass in the two that the
// page is held to, accessibility and best practices, those the scores leave
// out (a weight of 0) marked.
//   node bench/web_lighthouse.mjs SITE_FOLDER
// Lighthouse is pinned in bench/web/ (npm ci there).
import { execFile } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";
import { types } from "../tests/web/browser.mjs";

const site = path.resolve(process.argv[2]);
const here = path.dirname(fileURLToPath(import.meta.url));
const lighthouse = path.join(here, "web", "node_modules", "lighthouse", "cli", "index.js");

// Every file of the site, read and compressed once.
const files = new Map();
for (const entry of fs.readdirSync(site, { recursive: true })) {
  const file = path.join(site, entry);
  if (!fs.statSync(file).isFile()) continue;
  const body = fs.readFileSync(file);
  files.set("/" + entry.split(path.sep).join("/"), { body, gzipped: zlib.gzipSync(body, { level: 9 }),
    type: types[path.extname(file)] || "application/octet-stream" });
}
files.set("/", files.get("/index.html"));
const server = http.createServer((request, response) => {
  const file = files.get(decodeURIComponent(new URL(request.url, "http://x").pathname));
  if (!file) {
    response.writeHead(404).end();
    return;
  }
  const gzip = /\bgzip\b/.test(request.headers["accept-encoding"] || "") && !file.type.startsWith("image/");
  response.writeHead(200, { "Content-Type": file.type, "Cache-Control": "no-cache", Vary: "Accept-Encoding",
    ...(gzip ? { "Content-Encoding": "gzip" } : {}) });
  response.end(gzip ? file.gzipped : file.body);
});
await new Promise((done) => server.listen(0, "127.0.0.1", done));
const url = `http://127.0.0.1:${server.address().port}/`;

const categories = ["performance", "accessibility", "best-practices", "seo"];
const flags = ["--headless=new", "--disable-gpu", "--enable-unsafe-swiftshader", "--no-first-run",
  ...(process.getuid?.() === 0 ? ["--no-sandbox"] : [])];
const work = fs.mkdtempSync(path.join(os.tmpdir(), "tarvina-lighthouse-"));
const rows = [];
const failing = [];
try {
  for (const [device, preset] of [["phone", []], ["desktop", ["--preset=desktop"]]]) {
    const report = path.join(work, `${device}.json`);
    // Not waited for in a way that blocks: this process serves the page meanwhile.
    await promisify(execFile)(process.execPath, [lighthouse, url, ...preset,
      `--only-categories=${categories.join(",")}`, "--output=json", `--output-path=${report}`, "--quiet",
      `--chrome-flags=${flags.join(" ")}`],
    { env: { ...process.env, CHROME_PATH: process.env.TARVINA_CHROMIUM || "/usr/bin/chromium" }, timeout: 300000 });
    const result = JSON.parse(fs.readFileSync(report, "utf8"));
    rows.push(`| ${device} | ${categories.map((name) => Math.round(100 * result.categories[name].score)).join(" | ")} |`);
    for (const name of ["accessibility", "best-practices"]) {
      for (const { id, weight } of result.categories[name].auditRefs) {
        const audit = result.audits[id];
        if (audit.score !== null && audit.score < 1 && !["notApplicable", "manual", "informative"].includes(audit.scoreDisplayMode)) {
          failing.push(`${device}, ${name}: ${id}${weight ? "" : " (of no weight in the score)"}: ${audit.title}`);
        }
      }
    }
  }
} finally {
  server.close();
  fs.rmSync(work, { recursive: true, force: true });
}
console.log(`Lighthouse ${JSON.parse(fs.readFileSync(path.join(here, "web", "node_modules", "lighthouse", "package.json"))).version}, the page served compressed:`);
console.log(`| | ${categories.join(" | ")} |`);
console.log(`|---|${categories.map(() => "---").join("|")}|`);
for (const row of rows) console.log(row);
console.log(failing.length ? `Not passed:\n${failing.join("\n")}` : "Every accessibility and best-practices audit passed.");
