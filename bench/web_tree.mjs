// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the page's tree of the window (web/tree.js, window/wasm/tree.cpp)
// costs a player: the same long game played in headless chromium on the page
// as built and on the same page with an empty tree.js, where the program,
// finding no tarvinaTree on the page, sends nothing. Level 5, every guess above
// its largest secret, typed through the page's typing function and played by
// Tab and Space on the canvas; after each move the event loop comes round once,
// so that the tree is sent as in play. Chromium's own accessibility is off, as
// for a player without a screen reader. Prints the main thread's busy time a
// move (chromium's TaskDuration over the first and the last 300 moves,
// TARVINA_MEASURED_MOVES), and the page's elements and JavaScript heap at the end.
//   node bench/web_tree.mjs SITE_FOLDER [moves, 2000 by default]
import path from "node:path";
import { findWindow, pixels, serve, startBrowser, waitFor } from "../tests/web/browser.mjs";

const site = path.resolve(process.argv[2]);
const total = Number(process.argv[3] || 2000);
const measured = Number(process.env.TARVINA_MEASURED_MOVES || 300);

async function game(withTree) {
  const { server, url } = await serve(site, 0, { handle: (request, response, name) => {
    if (withTree || name !== "/tree.js") return false;
    response.writeHead(200, { "Content-Type": "text/javascript" }).end("");
    return true;
  } });
  const { newPage, end } = await startBrowser();
  try {
    const page = await newPage();
    const session = await page.raw.createCDPSession();
    await session.send("Performance.enable");
    await page.goto(url);
    await waitFor("the window", async () => findWindow(await pixels(page)), 60);
    const metric = async (name) => (await session.send("Performance.getMetrics")).metrics
      .find((found) => found.name === name).value;
    const busy = () => metric("TaskDuration");
    // Level 5 by Tab from level 1 (level 1, entry, Play, level 2, give up,
    // history, level 3, 4, 5), the game started with Space.
    // In parts, each well within what puppeteer waits for one call.
    const moves = async (from, count) => {
      for (let done = 0; done < count; done += 100) await movesOnce(from + done, Math.min(100, count - done));
    };
    const movesOnce = (from, count) => page.evaluate(async (from, count) => {
      const program = loader.module();
      const key = (name, code) => {
        for (const type of ["keydown", "keyup"]) {
          screen.dispatchEvent(new KeyboardEvent(type, { key: name, code, bubbles: true, cancelable: true }));
        }
      };
      for (let i = from; i < from + count; i += 1) {
        program.tarvinaType(String(1000001 + i), true);
        key("Tab", "Tab");
        key(" ", "Space");
        await new Promise((done) => setTimeout(done, 0));
      }
    }, from, count);
    await page.evaluate(() => {
      const key = (type, name, code) => screen.dispatchEvent(new KeyboardEvent(type, { key: name, code, bubbles: true, cancelable: true }));
      for (let i = 0; i < 8; i += 1) { key("keydown", "Tab", "Tab"); key("keyup", "Tab", "Tab"); }
      key("keydown", " ", "Space");
      key("keyup", " ", "Space");
    });
    await new Promise((done) => setTimeout(done, 500));
    const rows = () => page.evaluate(() => document.querySelectorAll("#tree [role=option]").length);
    const at = async (from) => {
      const before = await busy();
      await moves(from, measured);
      return (await busy() - before) / measured * 1000;
    };
    const start = await at(0);
    await moves(measured, total - 2 * measured);
    const late = await at(total - measured);
    const nodes = await page.evaluate(() => document.querySelectorAll("*").length);
    const heap = (await session.send("Performance.getMetrics")).metrics.find((m) => m.name === "JSHeapUsedSize").value;
    return { start, late, nodes, heap, rows: withTree ? await rows() : "" };
  } finally {
    await end();
    server.close();
  }
}

const rounds = [];
for (let round = 0; round < 3; round += 1) {
  for (const withTree of [true, false]) rounds.push({ withTree, ...await game(withTree) });
}
const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];
console.log(`A game of ${total} moves on the page, with and without the tree, 3 rounds each, medians:`);
console.log(`| | a move, the first ${measured} | a move, after ${total - measured} rows | the page's elements | JavaScript heap |`);
console.log("|---|---|---|---|---|");
for (const withTree of [true, false]) {
  const mine = rounds.filter((round) => round.withTree === withTree);
  console.log(`| ${withTree ? "with the tree" : "without it"} | ${median(mine.map((r) => r.start)).toFixed(2)} ms | ` +
    `${median(mine.map((r) => r.late)).toFixed(2)} ms | ${median(mine.map((r) => r.nodes))} | ` +
    `${(median(mine.map((r) => r.heap)) / 1048576).toFixed(1)} MiB |`);
}
