// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A blind player's game in the browser: chromium on the X server in DISPLAY,
// with its accessibility on, and a real Orca listening (tests/with_orca.sh
// starts it, and names the file of what it said); the keys come from the X
// server, as a player's do, and a level-1 game is won on the verdicts Orca spoke.
//   tests/under_xvfb.sh tests/with_orca.sh node orca.mjs SITE_FOLDER
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { findWindow, pixels, runTest, serve, startBrowser, waitFor } from "./browser.mjs";

const site = path.resolve(process.argv[2]);
const { server, url } = await serve(site);

// What Orca said, one utterance a line, read from where the last wait stopped.
const heard = [];
let next = 0;
function read() {
  const lines = fs.readFileSync(process.env.TARVINA_SPEECH_LOG, "utf8").split("\n");
  lines.pop();  // a line being written
  heard.splice(0, heard.length, ...lines.map((line) => line.trim()));
}
// Waits for an utterance matching `pattern` and returns its match; the ones
// before it are heard and passed over.
async function hear(pattern) {
  try {
    return await waitFor(`Orca to say ${pattern}`, () => {
      read();
      for (; next < heard.length; next += 1) {
        const match = pattern.exec(heard[next]);
        if (match) {
          next += 1;
          return match;
        }
      }
      return null;
    }, 30);
  } catch (error) {
    throw new Error(`${error.message}; Orca said:\n${heard.join("\n")}`);
  }
}

const xdotool = (...args) => execFileSync("xdotool", args);
const key = (name) => xdotool("key", "--delay", "60", name);

// The page opens as an application window of its own, and a reader reads it.
const { browser, end } = await startBrowser({ visible: true,
  extra: ["--force-renderer-accessibility", `--app=${url}`] });
await runTest(async () => {
  const page = await waitFor("the game's page", async () => (await browser.pages()).find((p) => p.url() === url), 30);
  await waitFor("the window", async () => findWindow(await pixels(page)), 60);
  // Orca takes the game as an application, which it hands every key. It reads
  // the focused level button as the window opens, unless that comes while it
  // still takes in the loaded page, which it did in some runs.
  await hear(/^Режим фокусування/);
  await new Promise((done) => setTimeout(done, 1000));

  key("space");
  await hear(/^Введи число від 1 до 100/);
  let low = 1, high = 100, row = "";
  for (let moves = 1; moves <= 7; moves += 1) {
    const number = Math.floor((low + high) / 2);
    xdotool("type", "--delay", "60", String(number));
    key("Tab");
    await hear(/^Грати, кнопка\. Перевірити число з поля введення/);
    key("space");
    const verdict = await hear(new RegExp(`^ ?${number} (Багато|Мало|Отримай виграш)\\. Кількість ходів -${moves}\\. ` +
      "Час виконання: -\\d+- хвилин, \\d+- секунд"));
    row = verdict.input;
    if (verdict[1] === "Отримай виграш") break;
    if (verdict[1] === "Мало") low = number + 1; else high = number - 1;
  }
  assert.match(row, / Отримай виграш\. .*секунд\. Фішки змінилися на пачки банкнот\.?$/, "the win is heard");
  console.log(`won by ear: ${row}`);
}, async () => {
  read();
  console.log(`What Orca said:\n${heard.join("\n")}`);
  await end();
  server.close();
});
