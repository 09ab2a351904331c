// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The game's first frame in each engine side by side: Debian's chromium
// (headless), firefox-esr and WebKitGTK's MiniBrowser (both on the X server in
// DISPLAY), each start with a new profile (an empty cache), the site served
// from this machine compressed as a host serves it (brotli where the browser
// takes it, else gzip), the engines taking turns within each round. The time
// is from navigation until a screenshot shows a pixel inside the level 5 button
// yellow; the ratios to chromium are the medians of each round's ratio. Each
// engine's screenshots take their own time, which the figures include.
//   tests/under_xvfb.sh node bench/web_engines.mjs SITE [ROUNDS]
import path from "node:path";
import { crop, layoutOf, serve, startBrowser } from "../tests/web/browser.mjs";

const site = path.resolve(process.argv[2] || "");
const rounds = Number(process.argv[3] || 5);
if (!process.argv[2]) {
  console.error("usage: tests/under_xvfb.sh node bench/web_engines.mjs SITE [ROUNDS]");
  process.exit(2);
}
const engines = ["chromium", "firefox", "webkit"];
const layout = layoutOf(site);
const level5 = layout.controls.level5Button;
// The window's place in an 800 × 700 viewport: centred with its frame.
const left = Math.round((800 - layout.width - 8) / 2) + 4, top = Math.round((700 - layout.height - 30) / 2) + 26;
const probe = { x: left + level5.left + 4, y: top + level5.top + 4, width: 1, height: 1 };

const { server, url } = await serve(site);
const encodings = {};
server.prependListener("request", (request, response) => {
  const writeHead = response.writeHead.bind(response);
  response.writeHead = (status, headers) => {
    if (request.url.endsWith(".wasm")) encodings[request.headers["user-agent"]] = headers?.["Content-Encoding"] || "none";
    return writeHead(status, headers);
  };
});

async function firstFrame(engine) {
  const browser = await startBrowser({ engine });
  try {
    const page = await browser.newPage();
    const started = performance.now();
    await page.goto(url);
    for (;;) {
      const pixel = crop(await page.screenshot(), probe).data;
      if (pixel[0] === 255 && pixel[1] === 255 && pixel[2] === 128) return performance.now() - started;
      if (performance.now() - started > 120000) throw new Error(`${engine}: the window was never drawn`);
    }
  } finally {
    await browser.end();
  }
}

const times = Object.fromEntries(engines.map((engine) => [engine, []]));
for (let round = 0; round < rounds; round += 1) {
  const order = round % 2 === 0 ? engines : [...engines].reverse();
  for (const engine of order) times[engine].push(await firstFrame(engine));
}
server.close();

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b), middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
console.log(`| first frame, empty cache, ${rounds} rounds: median (min–max) | ms | ÷ chromium |`);
console.log("|---|---|---|");
for (const engine of engines) {
  const ratios = times[engine].map((value, round) => value / times.chromium[round]);
  console.log(`| ${engine} | ${median(times[engine]).toFixed(0)} (${Math.min(...times[engine]).toFixed(0)}–` +
    `${Math.max(...times[engine]).toFixed(0)}) | ${median(ratios).toFixed(2)} × (${Math.min(...ratios).toFixed(2)}–` +
    `${Math.max(...ratios).toFixed(2)}) |`);
}
console.log(`The program's encoding as served: ${Object.entries(encodings).map(([agent, encoding]) =>
  `${/Firefox|Chrome|Version\/[\d.]+ Safari/.exec(agent)?.[0] || agent}: ${encoding}`).join("; ")}`);
