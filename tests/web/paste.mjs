// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Pasting into the game as a player pastes, in the engine named: text copied
// with Ctrl+C from a text field of the page through the browser's own
// clipboard, then pasted with Ctrl+V into the entry, once with the canvas
// focused (a keyboard's player) and once with the page's input focused (as a
// tap on the entry leaves it on a touch screen): "17" and a megabyte of nines,
// each reaching the entry whole and once, read back from the move's news.
//   node paste.mjs SITE_FOLDER [chromium | firefox | webkit]
import assert from "node:assert/strict";
import path from "node:path";
import { engineArgument, runTest, serveFor, shownGame, startBrowser, waitFor } from "./browser.mjs";

const site = path.resolve(process.argv[2]);
const engine = engineArgument();
const { server, url } = await serveFor(engine, site);
let browser;

// What the largest double shows as, the guess of any long run of nines.
const largest = "1.7976931348623157e+308";

await runTest(async () => {
  browser = await startBrowser({ engine });
  const page = await browser.newPage();
  await page.goto(url);
  const { news } = await shownGame(page);
  const told = async (what, before) => waitFor(what, async () => {
    const now = await news();
    return now !== before && now;
  }, 20);
  const control = async (key) => {
    await page.keyboard.down("Control");
    await page.keyboard.press(key);
    await page.keyboard.up("Control");
  };

  // Level 1, whose start leaves the game's focus in the entry.
  const start = async () => {
    const before = await news();
    await page.keyboard.press("Space");
    assert.match(await told("the level's prompt", before), /^Введи число від 1 до 100/);
  };
  await start();
  let moves = 0;
  for (const focused of ["screen", "typing"]) {
    for (const [name, length] of [["17", 0], ["a megabyte of nines", 1 << 20]]) {
      // Copied from a field of the page's own, which then goes.
      await page.evaluate((length) => {
        const source = document.createElement("textarea");
        source.id = "source";
        source.value = length ? "9".repeat(length) : "17";
        document.body.append(source);
        source.focus();
        source.select();
      }, length);
      await control("c");
      await page.evaluate((focused) => {
        document.getElementById("source").remove();
        document.getElementById(focused).focus({ preventScroll: true });
      }, focused);
      const before = await news();
      await control("v");
      // Played from the canvas: Tab to Грати, Space.
      const left = await page.evaluate(() => {
        const typing = document.getElementById("typing");
        document.getElementById("screen").focus({ preventScroll: true });
        return typing.value;
      });
      assert.equal(left, "", `${name} into #${focused}: nothing is left in the page's input`);
      await page.keyboard.press("Tab");
      await page.keyboard.press("Space");
      const move = await told(`the news of ${name} pasted into #${focused}`, before);
      moves += 1;
      const guess = length ? largest : "17";
      const verdict = new RegExp(`^ (\\S+) (Багато|Мало|Отримай виграш)\\. Кількість ходів -(\\d+)\\.`).exec(move);
      assert.ok(verdict, `${name} into #${focused}: the news of a move: ${move.slice(0, 200)}`);
      assert.equal(verdict[1], guess, `${name} into #${focused}: the whole text reached the entry, once`);
      assert.equal(Number(verdict[3]), moves, `${name} into #${focused}: one move`);
      console.log(`${engine}: ${name} pasted into #${focused}: ${verdict[1].slice(0, 40)} ${verdict[2]}`);
      if (verdict[2] === "Отримай виграш") {
        // The secret was 17: another game, from the level button before the entry.
        await page.keyboard.down("Shift");
        await page.keyboard.press("Tab");
        await page.keyboard.up("Shift");
        await start();
        moves = 0;
      }
    }
  }
  const errors = (await page.messages()).filter((message) => message.type === "error");
  assert.deepEqual(errors, [], "nothing went wrong on the way");
}, async () => {
  await browser?.end();
  server.close();
});
