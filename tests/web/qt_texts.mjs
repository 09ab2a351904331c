// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Qt's own texts in the browser are Ukrainian, as on the desktop: the entry's
// context menu, opened by a right click on a guess typed in, read item by item
// from the keyboard as a screen reader is told them (the page's focus line).
//   node qt_texts.mjs SITE_FOLDER
import assert from "node:assert/strict";
import path from "node:path";
import { findWindow, layoutOf, pixels, runTest, serve, startBrowser, waitFor } from "./browser.mjs";

const site = path.resolve(process.argv[2]);
const { entry } = layoutOf(site).controls;
const { server, url } = await serve(site);
const { browser, end } = await startBrowser();

await runTest(async () => {
  const page = await browser.newPage();
  await page.goto(url);
  const window = await waitFor("the window", async () => {
    const found = findWindow(await pixels(page));
    return found && found.width >= 593 ? found : null;
  }, 30);
  await page.evaluate(() => {
    window.focusLines = [];
    addEventListener("tarvina-focus", (event) => focusLines.push(event.detail));
  });
  const lines = () => page.evaluate(() => focusLines.slice());
  const after = async (what, act) => {
    const told = (await lines()).length;
    await act();
    return waitFor(what, async () => {
      const now = await lines();
      return now.length > told && now[now.length - 1];
    }, 10);
  };

  // Level 1, whose start puts the focus in the entry; a guess typed there
  // gives the menu's Undo and Select All something to do.
  // (The page's tree shows the window's own focus: tree.js.)
  await page.keyboard.press("Space");
  await waitFor("the entry's focus", () => page.evaluate(() =>
    document.getElementById("screen").getAttribute("aria-activedescendant") === "tree-entry"), 10);
  await page.keyboard.type("50");
  // The entry's centre.
  await page.mouse.click(window.left + entry.left + entry.width / 2, window.top + entry.top + entry.height / 2, { button: "right" });
  // The enabled items, from the first down, until the first comes round again.
  const items = [await after("the menu's first item", () => page.keyboard.press("ArrowDown"))];
  for (let more = 0; more < 12; more += 1) {
    const item = await after("the menu's next item", () => page.keyboard.press("ArrowDown"));
    if (item === items[0]) break;
    items.push(item);
  }
  console.log(`the entry's context menu: ${items.join(" | ")}`);
  const names = items.map((item) => item.split("\t")[0]);
  for (const expected of ["Повернути", "Виділити все"]) {
    assert.ok(names.includes(expected), `the menu has «${expected}»: ${items.join(" | ")}`);
  }
  assert.ok(!items.some((item) => /[A-Za-z]{3}/.test(item.split("\t")[0])), `no English item: ${items.join(" | ")}`);
  await page.keyboard.press("Escape");
}, async () => {
  await end();
  server.close();
});
