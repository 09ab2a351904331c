// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The browser build beside its floor (bench/floor.cpp on a page of its
// own), in headless chromium, served compressed from this machine as a host
// serves the built site: what each page fetches (raw, gzip, brotli), the time
// from navigation until the window is drawn, on the desktop and on an emulated
// mid-range phone (the processor slowed four times, 10 Mbit/s with 40 ms round
// trips), each with an empty cache (a new profile each time), the desktop from
// the cache too (a reload), and the memory taken. The two programs take turns
// within each round; the ratios are the medians of each round's ratio.
//   node bench/web_startup.mjs GAME_SITE FLOOR_SITE [ROUNDS]
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { brotli, gzip } from "../cmake/compress_site.mjs";
import { decodePng, layoutOf, serve, startBrowser } from "../tests/web/browser.mjs";

const [gameSite, floorSite] = process.argv.slice(2, 4).map((folder) => path.resolve(folder));
const rounds = Number(process.argv[4] || 7);
if (!gameSite || !floorSite) {
  console.error("usage: node bench/web_startup.mjs GAME_SITE FLOOR_SITE [ROUNDS]");
  process.exit(2);
}

const viewport = { width: 800, height: 700 };
// Both pages centre their screen, the window with the frame Qt draws (a 26-pixel
// title bar and 4-pixel borders), in the viewport.
const layout = layoutOf(gameSite);
const framed = { width: layout.width + 8, height: layout.height + 30 };
const screen = { x: Math.round((viewport.width - framed.width) / 2), y: Math.round((viewport.height - framed.height) / 2),
  ...framed };
const level5 = layout.controls.level5Button;
const green = (d, i) => d[i] === 128 && d[i + 1] === 255 && d[i + 2] === 128;
const dark = (d, i) => d[i] < 64 && d[i + 1] < 64 && d[i + 2] < 64;
const programs = [
  { name: "game", site: gameSite, program: "tarvina",
    // A pixel inside the level 5 button turns yellow, as in the desktop benchmark.
    drawn: (shot) => {
      const i = 4 * ((26 + level5.top + 4) * shot.width + 4 + level5.left + 4);
      return shot.data[i] === 255 && shot.data[i + 1] === 255 && shot.data[i + 2] === 128;
    } },
  { name: "floor", site: floorSite, program: "bench_floor",
    // A row of the window shows both its green and its label's black text.
    drawn: (shot) => {
      for (let y = 0; y < shot.height; y += 1) {
        let hasGreen = false, hasText = false;
        for (let x = 0; x < shot.width; x += 1) {
          const i = 4 * (y * shot.width + x);
          hasGreen ||= green(shot.data, i);
          hasText ||= dark(shot.data, i);
        }
        if (hasGreen && hasText) return true;
      }
      return false;
    } },
];

// The sizes of what the page fetches to start: the page, its scripts (the
// game's page.js and start.js, the floor's Qt loader), the program's
// JavaScript and its WebAssembly; compressed as the site ships them where it
// does, as compress_site.mjs would where it does not.
function bytes(site, program) {
  const sizes = { wasm: null, all: { raw: 0, gzip: 0, brotli: 0 } };
  for (const file of ["index.html", "page.js", "start.js", "qtloader.js", `${program}.js`, `${program}.wasm`]) {
    const full = path.join(site, file);
    if (!fs.existsSync(full)) continue;
    const content = fs.readFileSync(full);
    const shipped = (suffix, compress) =>
      fs.existsSync(full + suffix) ? fs.statSync(full + suffix).size : compress(content).length;
    const size = { raw: content.length, gzip: shipped(".gz", gzip), brotli: shipped(".br", brotli) };
    for (const key of Object.keys(size)) sizes.all[key] += size[key];
    if (file.endsWith(".wasm")) sizes.wasm = size;
  }
  return sizes;
}

const profiles = {
  desktop: async () => {},
  phone: async (page) => {
    await page.emulateCPUThrottling(4);
    await page.emulateNetworkConditions({ download: 10e6 / 8, upload: 10e6 / 8, latency: 40 });
  },
};

// Navigation (or `navigate`) until the window is drawn, in milliseconds.
async function timeToWindow(page, program, navigate) {
  const started = performance.now();
  await navigate();
  const deadline = started + 120000;
  for (;;) {
    const png = await page.screenshot({ type: "png", clip: screen, captureBeyondViewport: false });
    if (program.drawn(decodePng(Buffer.from(png)))) return performance.now() - started;
    if (performance.now() > deadline) throw new Error(`the ${program.name}'s window was never drawn`);
  }
}

// Every process of this browser (its process group), each counting its share
// of the pages they share (proportional set size), in bytes.
function browserMemory(browser) {
  const pids = execFileSync("ps", ["-o", "pid=", "-g", String(browser.process().pid)], { encoding: "utf8" })
    .split("\n").map((line) => line.trim()).filter(Boolean);
  let pss = 0;
  for (const pid of pids) {
    try {
      pss += Number(/^Pss:\s+(\d+)/m.exec(fs.readFileSync(`/proc/${pid}/smaps_rollup`, "utf8"))[1]);
    } catch {}
  }
  return pss * 1024;
}

// One start of one program on one profile with an empty cache, and on the
// desktop a reload from the cache after it.
async function start(program, profile, servedAt, withMemory) {
  const { browser, end } = await startBrowser();
  try {
    const page = await browser.newPage();
    await page.setViewport(viewport);
    await profiles[profile](page);
    const network = await page.createCDPSession();
    let transferred = 0;
    await network.send("Network.enable");
    network.on("Network.loadingFinished", (event) => { transferred += event.encodedDataLength; });
    const result = { cold: await timeToWindow(page, program, () => page.goto(servedAt)) };
    result.transferred = transferred;
    // When the program's last byte had arrived, on the page's clock, which starts
    // at the navigation: the rest is compiling, starting and drawing.
    result.downloaded = await page.evaluate((file) =>
      performance.getEntriesByType("resource").find((entry) => entry.name.endsWith(file)).responseEnd,
    `/${program.program}.wasm`);
    if (withMemory) {
      const metrics = await page.metrics();
      result.memory = { heap: await page.evaluate(() => loader.module().HEAP8.length),
        js: metrics.JSHeapUsedSize, pss: browserMemory(browser) };
    }
    if (profile === "desktop") result.warm = await timeToWindow(page, program, () => page.reload());
    return result;
  } finally {
    await end();
  }
}

const servers = [];
for (const program of programs) {
  const { server, url } = await serve(program.site);
  servers.push(server);
  program.url = url;
  program.bytes = bytes(program.site, program.program);
}

// times[profile][kind][program name] = [ms per round]
const times = {};
const transferred = {};
const memory = {};
for (let round = 0; round < rounds; round += 1) {
  // Each program goes first in every other round.
  const order = round % 2 === 0 ? programs : [...programs].reverse();
  for (const profile of Object.keys(profiles)) {
    for (const program of order) {
      const result = await start(program, profile, program.url, round === 0 && profile === "desktop");
      for (const [kind, value] of [["empty cache", result.cold], ["empty cache: the .wasm downloaded", result.downloaded],
        ["from the cache", result.warm]]) {
        if (value === undefined) continue;
        const byProgram = ((times[profile] ??= {})[kind] ??= {});
        (byProgram[program.name] ??= []).push(value);
      }
      transferred[`${profile} ${program.name}`] = result.transferred;
      if (result.memory) memory[program.name] = result.memory;
    }
  }
}
for (const server of servers) server.close();

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b), middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const spread = (values, format) => `${format(median(values))} (${format(Math.min(...values))}–${format(Math.max(...values))})`;
const ms = (value) => `${value.toFixed(0)} ms`;
const times2 = (value) => `${value.toFixed(2)} ×`;
const number = (value) => value.toLocaleString("en-US");
const mib = (value) => `${(value / 1048576).toFixed(1)} MiB`;
const [game, floor] = programs;

console.log("| bytes fetched to start | raw | gzip -9 | brotli (quality 11, 16 MiB window) |");
console.log("|---|---|---|---|");
for (const [label, key] of [["the program (.wasm)", "wasm"], ["everything (page, its scripts, .js, .wasm)", "all"]]) {
  const row = (name, sizes) => `| ${label}, ${name} | ${number(sizes.raw)} | ${number(sizes.gzip)} | ${number(sizes.brotli)} |`;
  console.log(row("game", game.bytes[key]));
  console.log(row("floor", floor.bytes[key]));
  const ratio = (field) => times2(game.bytes[key][field] / floor.bytes[key][field]);
  console.log(`| ${label}, game ÷ floor | ${ratio("raw")} | ${ratio("gzip")} | ${ratio("brotli")} |`);
}
console.log("");
console.log(`| bytes over the network, as served (Content-Encoding) | game | floor |`);
console.log("|---|---|---|");
for (const profile of Object.keys(profiles)) {
  console.log(`| ${profile} | ${number(transferred[`${profile} game`])} | ${number(transferred[`${profile} floor`])} |`);
}
console.log("");
console.log(`| navigation to window drawn, ${rounds} rounds: median (min–max) | game | floor | game ÷ floor |`);
console.log("|---|---|---|---|");
for (const [profile, kinds] of Object.entries(times)) {
  for (const [kind, byProgram] of Object.entries(kinds)) {
    const ratios = byProgram.game.map((value, round) => value / byProgram.floor[round]);
    console.log(`| ${profile}, ${kind} | ${spread(byProgram.game, ms)} | ${spread(byProgram.floor, ms)} | ${spread(ratios, times2)} |`);
  }
}
console.log("");
console.log("| memory once the window is drawn (desktop) | game | floor |");
console.log("|---|---|---|");
console.log(`| the program's WebAssembly memory | ${mib(memory.game.heap)} | ${mib(memory.floor.heap)} |`);
console.log(`| the page's JavaScript heap in use | ${mib(memory.game.js)} | ${mib(memory.floor.js)} |`);
console.log(`| all of chromium's processes (proportional set size) | ${mib(memory.game.pss)} | ${mib(memory.floor.pss)} |`);
