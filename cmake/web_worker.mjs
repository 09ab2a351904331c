// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes the site's service worker from its template (web/sw.js): the site's
// files, each by its address with the SHA-256 of its content, and the build's
// id, a hash of them all. The worker is written only when it changes, so that
// an unchanged site stays as it was, compressed copies and all.
//   node web_worker.mjs TEMPLATE SITE_FOLDER ADDRESS...
import crypto from "node:crypto";
import fs from "node:fs";
import path from "node:path";

const sha256 = (bytes) => crypto.createHash("sha256").update(bytes).digest("hex");

// The worker for the files at `addresses` in `site`, from the template's text.
export function worker(template, site, addresses) {
  const files = {};
  for (const address of addresses) files[address] = sha256(fs.readFileSync(path.join(site, address)));
  const listed = JSON.stringify(files, null, 2);
  const build = sha256(listed).slice(0, 16);
  return template.replace("@BUILD@", build).replace("@FILES@", listed);
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [template, site, ...addresses] = process.argv.slice(2);
  const written = worker(fs.readFileSync(template, "utf8"), path.resolve(site), addresses);
  const output = path.join(path.resolve(site), "sw.js");
  if (!fs.existsSync(output) || fs.readFileSync(output, "utf8") !== written) fs.writeFileSync(output, written);
}
