// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The browser build's start-up in headless chromium, from a server on this
// machine: navigation to the window drawn (a pixel inside the level 5 button
// turns yellow, as in the desktop benchmark), with an empty cache (a new
// profile each round) and from the cache (a reload), and the memory taken.
//   node bench/web_startup.mjs SITE_FOLDER [ROUNDS]
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { serve, startBrowser, waitFor } from "../tests/web/browser.mjs";

const site = path.resolve(process.argv[2]);
const rounds = Number(process.argv[3] || 7);
const { server, url } = await serve(site);

// The window is centred: its client area starts 4 + 26 pixels into the frame.
const viewport = { width: 800, height: 700 };
const level5 = { x: Math.round((viewport.width - 601) / 2) + 4 + 20, y: Math.round((viewport.height - 490) / 2) + 26 + 332 };

async function timeToWindow(page, navigate) {
  const started = performance.now();
  await navigate();
  await waitFor("the window", async () => {
    const png = await page.screenshot({ type: "png", encoding: "base64", clip: { ...level5, width: 1, height: 1 } });
    return page.evaluate(async (data) => {
      const image = new Image();
      image.src = "data:image/png;base64," + data;
      await image.decode();
      const canvas = new OffscreenCanvas(1, 1);
      const context = canvas.getContext("2d");
      context.drawImage(image, 0, 0);
      const [r, g, b] = context.getImageData(0, 0, 1, 1).data;
      return r === 255 && g === 255 && b === 128;
    }, png);
  }, 60);
  return performance.now() - started;
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const cold = [], warm = [];
let memory = null;
for (let round = 0; round < rounds; round += 1) {
  const { browser, end } = await startBrowser();
  try {
    const page = await browser.newPage();
    await page.setViewport(viewport);
    cold.push(await timeToWindow(page, () => page.goto(url)));
    warm.push(await timeToWindow(page, () => page.reload()));
    if (round === 0) {
      const heap = await page.evaluate(() => loader.module().HEAP8.length);
      const metrics = await page.metrics();
      // Every process of this browser (its process group), each counting its
      // share of the pages they share (proportional set size).
      const pids = execFileSync("ps", ["-o", "pid=", "-g", String(browser.process().pid)], { encoding: "utf8" })
        .split("\n").map((line) => line.trim()).filter(Boolean);
      let pss = 0;
      for (const pid of pids) {
        try {
          pss += Number(/^Pss:\s+(\d+)/m.exec(fs.readFileSync(`/proc/${pid}/smaps_rollup`, "utf8"))[1]);
        } catch {}
      }
      memory = { heap, js: metrics.JSHeapUsedSize, pss: pss * 1024 };
    }
  } finally {
    await end();
  }
}
server.close();

const ms = (value) => `${value.toFixed(0)} ms`;
const mib = (bytes) => `${(bytes / 1048576).toFixed(1)} MiB`;
console.log(`| navigation to window drawn, ${rounds} rounds | median | min | max |`);
console.log("|---|---|---|---|");
console.log(`| empty cache | ${ms(median(cold))} | ${ms(Math.min(...cold))} | ${ms(Math.max(...cold))} |`);
console.log(`| from the cache (reload) | ${ms(median(warm))} | ${ms(Math.min(...warm))} | ${ms(Math.max(...warm))} |`);
console.log("");
console.log(`| memory once the window is drawn | |`);
console.log("|---|---|");
console.log(`| the program's WebAssembly memory | ${mib(memory.heap)} |`);
console.log(`| the page's JavaScript heap in use | ${mib(memory.js)} |`);
console.log(`| all of chromium's processes (proportional set size) | ${mib(memory.pss)} |`);
