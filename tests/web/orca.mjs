// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A blind player's game in the browser: chromium or firefox on the X server in
// DISPLAY, with its accessibility on, and a real Orca listening
// (tests/with_orca.sh starts it, and names the file of what it said). The keys
// come from the X server, as a player's do, and a level-1 game is won on the
// verdicts Orca spoke; one move is played as a touch reader plays it, by
// activating the tree's Play through the accessibility bus. After the win,
// what a touch reader finds under a finger at each control's place is that
// control's element (tests/web/touch_reader.py, through AT-SPI as a reader asks).
//   tests/under_xvfb.sh tests/with_orca.sh node orca.mjs SITE_FOLDER [chromium | firefox]
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { engineArgument, findWindow, layoutOf, pixels, runTest, serve, startBrowser, waitFor } from "./browser.mjs";

const site = path.resolve(process.argv[2]);
const engine = engineArgument();
const { controls } = layoutOf(site);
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
// The accessibility bus's view of the browser, as a touch reader has it.
const bus = { chromium: "Chromium", firefox: "Firefox" }[engine];
const touchReader = (...args) => execFileSync("/usr/bin/python3",
  [path.join(path.dirname(new URL(import.meta.url).pathname), "touch_reader.py"), bus, ...args], { encoding: "utf8" });

// Chromium opens the page as an application window of its own; firefox in a
// window of its own. Each turns its accessibility on for the reader running.
const { browser, end } = await startBrowser({ engine, visible: true,
  extra: ["--force-renderer-accessibility", `--app=${url}`] });
await runTest(async () => {
  const page = engine === "chromium"
    ? await waitFor("the game's page", async () => (await browser.pages()).find((p) => p.url() === url), 30)
    : (await browser.pages())[0];
  // Firefox: the address typed into its address bar, as a player opens the
  // page, which then has the keyboard.
  if (engine === "firefox") {
    await new Promise((done) => setTimeout(done, 1000));
    key("ctrl+l");
    xdotool("type", "--delay", "20", url);
    key("Return");
    await waitFor("the game's page", () => page.url() === url, 30);
  }
  const window = await waitFor("the window", async () => {
    const found = findWindow(await pixels(page).catch(() => ({ width: 0, height: 0, data: [] })));
    return found && found.width >= 593 ? found : null;
  }, 60);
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
    if (moves === 2) {
      // Played as a touch reader plays it: Play activated where the tree has it.
      touchReader("act", "push button", "Грати");
    } else {
      key("Tab");
      await hear(/^Грати звичайна кнопка/);
      key("space");
    }
    const verdict = await hear(new RegExp(`^ ?${number} (Багато|Мало|Отримай виграш)\\. Кількість ходів -${moves}\\. ` +
      "Час виконання: -\\d+- хвилин, \\d+- секунд"));
    row = verdict.input;
    if (verdict[1] === "Отримай виграш") break;
    if (verdict[1] === "Мало") low = number + 1; else high = number - 1;
  }
  assert.match(row, / Отримай виграш\. .*секунд\. Фішки змінилися на пачки банкнот\.?$/, "the win is heard");
  console.log(`won by ear: ${row}`);

  // The reader's commands for the window's title and its status bar (Insert+KP
  // Enter, twice for the status bar). Chromium's Orca finds no status bar on a page.
  key("Insert+KP_Enter");
  await hear(/^Гра "?Тарвіна"?/);
  await new Promise((done) => setTimeout(done, 1000));
  xdotool("key", "--delay", "80", "Insert+KP_Enter", "Insert+KP_Enter");
  if (engine === "firefox") {
    await hear(/^Кількість ходів -\d+\. Час виконання: -\d+- хвилин, \d+- секунд рядок стану/);
  }

  // Under a finger at each control's centre: its element, in the tree.
  const centres = Object.values(controls).filter((c) => c.name !== "chipsPicture" && c.name !== "clockColon");
  const found = JSON.parse(touchReader("find", JSON.stringify(centres.map((c) =>
    [window.left + c.left + c.width / 2, window.top + c.top + Math.min(c.height / 2, 10)]))));
  const wanted = {
    button: (c) => ["push button", c.text.replace(/\s+/g, " ")],
    entry: () => ["entry", "Ваше число"],
    // The top of the list is its first row.
    history: () => ["list item", null],
    picture: () => ["image", "Пачки банкнот"],
    statusLine: () => ["status bar", null],
  };
  const missed = [];
  centres.forEach((c, i) => {
    const [role, name] = found[i];
    const want = wanted[c.kind]?.(c);
    const fits = want ? role === want[0] && (want[1] === null || name.replace(/\s+/g, " ").trim() === want[1])
      // A label: its text, whatever the engine calls it.
      : role !== "embedded" && role !== "document web" && role !== null;
    if (!fits) missed.push(`${c.name}: ${role} ${JSON.stringify(name)}${want ? `, not ${want.join(" ")}` : ""}`);
  });
  console.log(`under a finger: ${centres.map((c, i) => `${c.name} ${found[i].join(" ")}`).join("; ")}`);
  assert.deepEqual(missed, [], "a touch reader finds each control's element at its place");
}, async () => {
  read();
  console.log(`What Orca said:\n${heard.join("\n")}`);
  await end();
  server.close();
});
