// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the browser build tells a screen reader, read where a reader reads it:
// the page's accessibility tree in chromium. The canvas is a named
// application, and the page's tree of the window (tree.mjs checks it whole)
// another; the control with Qt's focus is the canvas's active descendant, a
// reader's focus, after each move of the focus, by Tab and Shift+Tab too, and
// the page's focus line says nothing of it; each move's news is in a polite
// live region, once per move, and the page's focus never moves for it. A
// level-1 game is won from the keyboard on what the tree says.
//   node speech.mjs SITE_FOLDER
import assert from "node:assert/strict";
import path from "node:path";
import { findWindow, pixels, runTest, serve, startBrowser, waitFor } from "./browser.mjs";

const site = path.resolve(process.argv[2]);
const { server, url } = await serve(site);
const { browser, end } = await startBrowser();

// The page as the accessibility tree has it: the canvas, the page's input,
// the text of each live region with its politeness, and the reader's focus:
// the canvas's active descendant, as "name, role. description".
async function tree(session) {
  const { nodes } = await session.send("Accessibility.getFullAXTree");
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  const property = (node, name) => node.properties?.find((p) => p.name === name)?.value.value;
  const text = (node) => (node.role?.value === "StaticText" ? node.name.value : "") +
    (node.childIds || []).map((id) => byId.get(id)).filter(Boolean).map(text).join("");
  const found = { regions: [], applications: [] };
  for (const node of nodes) {
    if (node.ignored) continue;
    const role = node.role?.value, name = node.name?.value;
    if (role === "application") found.applications.push(name);
    const active = node.properties?.find((p) => p.name === "activedescendant")?.value.relatedNodes?.[0]
      ?.backendDOMNodeId;
    if (active) {
      const focused = nodes.find((other) => other.backendDOMNodeId === active);
      if (focused) {
        found.focus = `${focused.name?.value}, ${focused.role?.value}` +
          (focused.description ? `. ${focused.description.value}` : "");
      }
    }
    if (role === "textbox") found.textbox = name;
    if (property(node, "live") && node.role?.value !== "StaticText" && !byId.get(node.parentId)?.properties
      ?.some((p) => p.name === "live")) {
      found.regions.push({ live: property(node, "live"), text: text(node) });
    }
  }
  return found;
}

await runTest(async () => {
  const page = await browser.newPage();
  const session = await page.createCDPSession();
  await session.send("Accessibility.enable");
  await page.goto(url);
  await waitFor("the window", async () => findWindow(await pixels(page)), 30);
  await page.evaluate(() => {
    window.newsTold = 0;
    addEventListener("tarvina-news", () => { newsTold += 1; });
  });

  // The reader's focus; the focus line, which tells only what the tree does not show, stays empty.
  const focusLine = async () => {
    const now = await tree(session);
    assert.equal(now.regions[0]?.text, "", "the focus line says nothing of the window's own controls");
    return now.focus;
  };
  const newsLine = async () => (await tree(session)).regions[1]?.text;
  const start = await waitFor("the first focus", async () => {
    const now = await tree(session);
    return now.focus ? now : null;
  }, 10);
  assert.deepEqual(start.applications, ['Гра "Тарвіна"', 'Гра "Тарвіна"'],
    "the canvas and the window's tree are applications named by the caption");
  assert.equal(start.textbox, "Ваше число", "the page's input is labelled");
  assert.deepEqual(start.regions.map((region) => region.live), ["polite", "polite"], "two polite live regions");
  assert.equal(start.focus, "Рівень1 Від 1 до 100, button. Почати гру з числом від 1 до 100",
    "the focused level button when the window opens");
  assert.equal(start.regions[1].text, "", "no news before the first move");

  // A key ("Shift+Tab" for two), and the reader's focus once it changed.
  const press = async (key) => {
    const before = await focusLine();
    const keys = key.split("+");
    for (const down of keys) await page.keyboard.down(down);
    for (const up of keys.reverse()) await page.keyboard.up(up);
    return waitFor(`the focus after ${key}`, async () => {
      const now = await focusLine();
      return now !== before && now;
    }, 10);
  };
  const entryLine = "Ваше число, textbox. Поле, куди вводять число";
  // One move: the news it makes, told once, with the page's focus on the canvas.
  const move = async (act) => {
    const told = await page.evaluate(() => newsTold);
    const before = await newsLine();
    await act();
    const news = await waitFor("the move's news", async () => {
      const now = await newsLine();
      return now !== before && now;
    }, 10);
    await new Promise((done) => setTimeout(done, 300));
    assert.equal(await page.evaluate(() => newsTold), told + 1, "each move's news is told once");
    assert.equal(await page.evaluate(() => document.activeElement.id), "screen", "the page's focus stays");
    return news;
  };

  assert.equal(await move(() => page.keyboard.press("Space")), "Введи число від 1 до 100", "the level's prompt");
  assert.equal(await focusLine(), entryLine, "the focus moves to the entry");
  let low = 1, high = 100, won = 0;
  for (let moves = 1; moves <= 7 && !won; moves += 1) {
    const number = Math.floor((low + high) / 2);
    await page.keyboard.type(String(number));
    assert.equal(await press("Tab"), "Грати, button. Перевірити число з поля введення", "Tab reaches Play");
    const news = await move(() => page.keyboard.press("Space"));
    const verdict = new RegExp(`^ ?${number} (Багато|Мало|Отримай виграш)\\. Кількість ходів -${moves}\\. ` +
      "Час виконання: -0- хвилин, \\d+- секунд").exec(news);
    assert.ok(verdict, `the news of ${number}: ${news}`);
    assert.equal(await focusLine(), entryLine, "after the move the focus is back in the entry");
    if (verdict[1] === "Отримай виграш") {
      assert.match(news, /секунд\. Фішки змінилися на пачки банкнот$/, "the win, and the picture's change");
      won = number;
    } else if (verdict[1] === "Мало") {
      low = number + 1;
    } else {
      high = number - 1;
    }
  }
  assert.ok(won, "seven halvings won");
  console.log(`won by what the tree said, at ${won}`);

  // Back and on through the tab order, and into the history's rows.
  assert.equal(await press("Shift+Tab"), "Рівень1 Від 1 до 100, button. Почати гру з числом від 1 до 100");
  assert.equal(await press("Tab"), entryLine);
  // (The tree shows the caption's two blanks as one, as a page's text.)
  assert.equal(await press("Tab"), "Рівень 2 Від 1 до 1000, button. Почати гру з числом від 1 до 1000",
    "the locked Play is passed over");
  assert.equal(await press("Tab"), "Здаюсь, button. Здатися і закрити гру");
  assert.equal(await press("Tab"), "Історія ходів, listbox. Ваші числа і відповіді гри, по рядку на хід");
  assert.match(await press("ArrowDown"), /^50 (Багато|Мало|Отримай виграш), option$/, "its first row");
  assert.match(await press("ArrowDown"), /^\d+ (Багато|Мало|Отримай виграш), option$/, "its second row");
  console.log("Tab, Shift+Tab and the history's rows are the reader's focus");
}, async () => {
  await end();
  server.close();
});
