// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's accessibility tree is the window: after each move, each control's
// element has the role, name, description, value and state the desktop's
// reader gets, in the window's reading order, over the control's pixels, and
// the one with Qt's focus is the canvas's active descendant; the history's
// rows are its list's options, the selected one selected. Then level 1 is won
// by activating only what the tree offers, reading each verdict off its rows:
// in chromium once by clicks on the elements (as a reader's activation comes
// there, a click at the element's centre) and once by the elements' own
// actions (as it comes in firefox, a bare click); in the other engines by the
// actions. Chromium's tree is its accessibility tree (CDP); elsewhere the
// page's elements and attributes.
//   node tree.mjs SITE_FOLDER [chromium | firefox | webkit]
import assert from "node:assert/strict";
import path from "node:path";
import { engineArgument, findWindow, layoutOf, pixels, runTest, serveFor, startBrowser, waitFor } from "./browser.mjs";

const site = path.resolve(process.argv[2]);
const engine = engineArgument();
const layout = layoutOf(site);
const { controls, readingOrder } = layout;

// What the desktop gives a reader of each control besides what it shows (its
// role, and its name where it shows none fit to be read out), in the page's terms.
const desktop = {
  clockMinutes: ["text", null, "Хвилини годинника гри"],
  clockColon: ["text", null, "Роздільник хвилин і секунд"],
  clockSeconds: ["text", null, "Секунди годинника гри"],
  prompt: ["text", null, "Підказка, в яких межах число, а після виграшу повідомлення про виграш"],
  level1Button: ["button", null, "Почати гру з числом від 1 до 100"],
  level2Button: ["button", null, "Почати гру з числом від 1 до 1000"],
  level3Button: ["button", null, "Почати гру з числом від 1 до 10000"],
  level4Button: ["button", null, "Почати гру з числом від 1 до 100000"],
  level5Button: ["button", null, "Почати гру з числом від 1 до 1000000"],
  history: ["listbox", "Історія ходів", "Ваші числа і відповіді гри, по рядку на хід"],
  entry: ["textbox", "Ваше число", "Поле, куди вводять число"],
  chipsPicture: ["image", "Стоси фішок казино", "Ставка у грі, фішки казино до вгаданого числа"],
  banknotesPicture: ["image", "Пачки банкнот", "Виграш, пачки банкнот після вгаданого числа"],
  playButton: ["button", null, "Перевірити число з поля введення"],
  giveUpButton: ["button", null, "Здатися і закрити гру"],
  statusLine: ["status", null, "Рядок стану з кількістю ходів і часом гри"],
  credits: ["text", "Гра Тарвіна, вгадай задумане число за якнайменше ходів", "Про гру"],
};
const yellow = new Set(["level1Button", "level2Button", "level3Button", "level4Button", "level5Button",
  "playButton", "giveUpButton", "entry", "history"]);
// A page's text shows runs of blanks as one, and none at its ends.
const spaced = (text) => text.replace(/\s+/g, " ").trim();

// The tree as a reader gets it: { controls: [{ id, role, name, description,
// value, disabled }] in the tree's order, the hidden ones left out; rows:
// [{ name, selected }]; focused: the id of the active descendant's element;
// boxes: each element's place on the page, by id }.
async function treeOf(page, session) {
  const boxes = await page.evaluate(() => Object.fromEntries(
    [...document.querySelectorAll("#tree [id], #screen")].map((element) => {
      const box = element.getBoundingClientRect();
      return [element.id, { x: box.x, y: box.y, width: box.width, height: box.height }];
    })));
  if (!session) {
    // The elements' own roles, names and states.
    return { boxes, ...await page.evaluate(() => {
      const named = (element) => element.getAttribute("aria-label") ??
        element.textContent.replace(/\s+/g, " ").trim();
      const roles = { img: "image", null: "text" };
      const shown = [...document.querySelectorAll("#tree > [id]")].filter((element) => !element.hidden);
      return {
        application: document.getElementById("tree").getAttribute("role"),
        controls: shown.map((element) => {
          const role = roles[element.getAttribute("role")] ?? element.getAttribute("role");
          return { id: element.id.slice("tree-".length), role, name: named(element),
            description: element.getAttribute("aria-description") ?? "",
            value: role === "textbox" ? element.textContent : undefined,
            disabled: element.getAttribute("aria-disabled") === "true" };
        }),
        rows: [...document.querySelectorAll("#tree [role=option]")].map((row) => ({
          name: row.textContent.replace(/\s+/g, " ").trim(), selected: row.getAttribute("aria-selected") === "true" })),
        focused: document.getElementById("screen").getAttribute("aria-activedescendant"),
      };
    }) };
  }
  // Chromium's accessibility tree: the application of the tree's elements.
  const { nodes } = await session.send("Accessibility.getFullAXTree");
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  const property = (node, name) => node.properties?.find((p) => p.name === name)?.value;
  const children = (node) => (node.childIds || []).map((id) => byId.get(id)).filter(Boolean)
    .flatMap((child) => (child.ignored || child.role?.value === "generic" && !child.description ? children(child) : [child]));
  const elementId = async (node) => (await session.send("DOM.describeNode", { backendNodeId: node.backendDOMNodeId }))
    .node.attributes?.reduce((found, value, i, all) => (all[i - 1] === "id" ? value : found), null);
  const applications = nodes.filter((node) => !node.ignored && node.role?.value === "application");
  assert.equal(applications.length, 2, "the canvas and the tree are applications");
  const [canvas, window] = applications;
  const found = { boxes, application: "application", name: window.name?.value, controls: [], rows: [] };
  for (const node of children(window)) {
    const role = { generic: "text", StaticText: "text" }[node.role.value] ?? node.role.value;
    const id = (await elementId(node))?.slice("tree-".length);
    const text = (n) => (n.role?.value === "StaticText" ? n.name.value : "") +
      (n.childIds || []).map((c) => byId.get(c)).filter(Boolean).map(text).join("");
    found.controls.push({ id, role, name: role === "text" || role === "status" ? spaced(text(node)) : node.name?.value,
      description: node.description?.value ?? "", value: role === "textbox" ? node.value?.value ?? "" : undefined,
      disabled: Boolean(property(node, "disabled")?.value) });
    if (role === "listbox") {
      const options = (n) => children(n).flatMap((c) => (c.role?.value === "option" ? [c] : options(c)));
      found.rows = options(node).map((row) => ({ name: row.name.value, selected: Boolean(property(row, "selected")?.value) }));
    }
  }
  const active = property(canvas, "activedescendant")?.relatedNodes?.[0];
  found.focused = active ? await elementId({ backendDOMNodeId: active.backendDOMNodeId }) : null;
  return found;
}

const { server, url } = await serveFor(engine, site);
const { newPage, end } = await startBrowser({ engine });
await runTest(async () => {
  const page = await newPage({ width: 801, height: 700 });
  const session = engine === "chromium" ? await page.raw.createCDPSession() : null;
  if (session) await session.send("Accessibility.enable");
  const open = async () => {
    await page.goto(url);
    return waitFor("the window", async () => {
      const found = findWindow(await pixels(page));
      return found && found.width >= 593 ? found : null;
    }, 60);
  };
  const window = await open();
  const tree = () => treeOf(page, session);

  // The whole tree, in the state `expected` names: shown texts, what is
  // locked and hidden, where the focus is, and the rows.
  let shot = await pixels(page);
  async function matches(what, expected) {
    let now;
    try {
      return await waitFor(`the tree ${what}`, async () => {
        now = await tree();
        const control = Object.fromEntries(now.controls.map((c) => [c.id, c]));
        // (The clock's colon blinks while the clock runs.)
        const counted = (list) => list.filter((id) => id !== "clockColon").length;
        const fits = counted(now.controls.map((c) => c.id)) === counted(readingOrder) - expected.hidden.length &&
          expected.hidden.every((id) => !control[id]) &&
          Object.entries(expected.shows).every(([id, text]) => control[id]?.name === text) &&
          (expected.focus === undefined || now.focused === `tree-${expected.focus}`) && now.rows.length === expected.rows &&
          (expected.value === undefined || control.entry?.value === expected.value) &&
          Object.values(control).every((c) => c.disabled === (expected.locked.includes(c.id)));
        return fits && now;
      }, 10);
    } catch (error) {
      throw new Error(`${error.message}; the tree was ${JSON.stringify(now, null, 1)}`);
    }
  }
  // What holds in every state: the reading order, the desktop's roles, names
  // and descriptions, and each element's place over its control.
  function holds(now) {
    assert.equal(now.application, "application", "the tree is an application");
    const order = readingOrder.filter((id) => now.controls.some((c) => c.id === id));
    assert.deepEqual(now.controls.map((c) => c.id), order, "the window's reading order");
    for (const c of now.controls) {
      const [role, name, description] = desktop[c.id];
      assert.equal(c.role, role, `${c.id}'s role`);
      if (name) assert.equal(c.name, name, `${c.id}'s name`);
      if (c.role === "button") assert.equal(c.name, spaced(controls[c.id].text), `${c.id}'s name is its caption`);
      assert.equal(c.description, description, `${c.id}'s description`);
      const box = now.boxes[`tree-${c.id}`], place = controls[c.id];
      // (The page is one pixel wider than the default, so that its centring
      // puts the canvas on whole pixels, where Qt's places are the page's: at
      // half a pixel Qt rounds its screen's place, and the elements lie a
      // pixel off what it draws.)
      assert.deepEqual({ x: box.x - window.left, y: box.y - window.top, width: box.width },
        { x: place.left, y: place.top, width: place.width }, `${c.id} over its control`);
      // The history's height drops to whole rows.
      assert.ok(c.id === "history" ? box.height <= place.height && box.height > place.height - 30
        : box.height === place.height, `${c.id}'s height`);
      if (yellow.has(c.id)) {
        const i = 4 * (Math.round(box.y + 3) * shot.width + Math.round(box.x + 3));
        assert.deepEqual([...shot.data.subarray(i, i + 3)], [255, 255, 128], `${c.id}'s element lies on its yellow`);
      }
    }
  }

  const levels = ["level1Button", "level2Button", "level3Button", "level4Button", "level5Button"];
  const idle = await matches("of the idle window", { hidden: ["banknotesPicture"], focus: "level1Button", rows: 0,
    locked: ["playButton"], shows: { clockMinutes: "00", clockColon: ":", clockSeconds: "00", prompt: "", statusLine: "" } });
  holds(idle);
  if (engine === "chromium") console.log(`The tree as the window opens:\n${JSON.stringify(idle.controls)}`);

  // A move by keys, then the tree after it.
  await page.keyboard.press("Space");
  await matches("after a level's start", { hidden: ["banknotesPicture"], focus: "entry", rows: 0, locked: levels,
    shows: { prompt: "Введи число від 1 до 100" } });
  await page.keyboard.type("101");
  await matches("with a guess typed", { hidden: ["banknotesPicture"], focus: "entry", rows: 0, locked: levels,
    value: "101", shows: {} });
  await page.keyboard.press("Tab");
  await matches("on Play", { hidden: ["banknotesPicture"], focus: "playButton", rows: 0, locked: levels, shows: {} });
  await page.keyboard.press("Space");
  const moved = await matches("after a move", { hidden: ["banknotesPicture"], focus: "entry", rows: 1, locked: levels,
    value: "", shows: {} });
  assert.deepEqual(moved.rows, [{ name: "101 Багато", selected: false }], "the move's row");
  assert.match(moved.controls.find((c) => c.id === "statusLine").name,
    /^Кількість ходів -1\. Час виконання: -0- хвилин, \d+- секунд$/, "the status line");
  shot = await pixels(page);
  holds(moved);
  if (engine === "chromium") console.log(`The tree after one move:\n${JSON.stringify(moved, null, 1)}`);

  // Activation: `how` acts on the element of `id` (a row's when `row` is given).
  const byClick = async (id, row) => {
    const box = (await tree()).boxes[row === undefined ? `tree-${id}` : `tree-row-${row}`];
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
  };
  const byAction = (id, row) => page.evaluate((element) => document.getElementById(element).click(),
    row === undefined ? `tree-${id}` : `tree-row-${row}`);
  // Level 1 won by activating the tree's elements alone, each guess typed into
  // the entry its element gave the focus to, each verdict read off the rows.
  async function win(how, name) {
    await open();
    await matches("of a new page", { hidden: ["banknotesPicture"], focus: "level1Button", rows: 0,
      locked: ["playButton"], shows: {} });
    await how("level1Button");
    await matches(`after a start by ${name}`, { hidden: ["banknotesPicture"], focus: "entry", rows: 0, locked: levels,
      shows: { prompt: "Введи число від 1 до 100" } });
    let low = 1, high = 100;
    for (let moves = 1; moves <= 7; moves += 1) {
      const number = Math.floor((low + high) / 2);
      await how("entry");
      await page.keyboard.type(String(number));
      await how("playButton");
      const now = await waitFor(`the row of ${number}`, async () => {
        const found = await tree();
        return found.rows.length === moves && found;
      }, 10);
      const verdict = /^(\d+) (Багато|Мало|Отримай виграш)$/.exec(now.rows.at(-1).name);
      assert.ok(verdict && Number(verdict[1]) === number, `the row of ${number}: ${now.rows.at(-1).name}`);
      if (verdict[2] === "Отримай виграш") {
        const won = await matches(`after the win by ${name}`, { hidden: ["chipsPicture"], focus: "entry", rows: moves,
          locked: ["playButton"], shows: { prompt: "Отримай виграш" } });
        shot = await pixels(page);
        holds(won);
        // A row selected through its element, as a touch reader does.
        await how("history", 0);
        const selected = await waitFor("the first row selected", async () => {
          const found = await tree();
          return found.focused === "tree-row-0" && found;
        }, 10);
        assert.deepEqual(selected.rows.map((row) => row.selected), selected.rows.map((row, i) => i === 0),
          "the first row, and only it, selected");
        // A new game through the tree: the old rows go. (The focus goes to the
        // entry where the button had it, as after a click, and stays where it
        // was after a reader's press, as on the desktop.)
        await how("level2Button");
        await matches(`after a new game by ${name}`, { hidden: ["banknotesPicture"], rows: 0,
          locked: levels, shows: { prompt: "Введи число від 1 до 1000" } });
        console.log(`won by ${name} at ${number} in ${moves} moves`);
        return;
      }
      if (verdict[2] === "Мало") low = number + 1; else high = number - 1;
    }
    assert.fail(`no win by ${name} in seven halvings`);
  }
  if (engine === "chromium") await win(byClick, "clicks on the elements");
  await win(byAction, "the elements' actions");

  if (engine === "chromium") {
    // On a phone, the page zoomed out to fit the window: each element still
    // lies on its control's yellow, in the screen's own pixels.
    const phone = await newPage({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await phone.goto(url);
    await waitFor("the window on a phone", async () => findWindow(await pixels(phone)), 60);
    await waitFor("the tree on a phone", () => phone.evaluate(() => !document.getElementById("tree").hidden), 10);
    const { boxes, scale, left, top } = await phone.evaluate((ids) => ({
      boxes: ids.map((id) => document.getElementById(`tree-${id}`).getBoundingClientRect().toJSON()),
      scale: visualViewport.scale * devicePixelRatio, left: visualViewport.offsetLeft, top: visualViewport.offsetTop,
    }), [...yellow]);
    const screen = await pixels(phone);
    const off = [...yellow].filter((id, i) => {
      const x = Math.round((boxes[i].x + 3 - left) * scale), y = Math.round((boxes[i].y + 3 - top) * scale);
      const at = 4 * (y * screen.width + x);
      return [...screen.data.subarray(at, at + 3)].join() !== "255,255,128";
    });
    assert.ok(scale < 3, `the page zoomed out on the phone (${scale} device pixels a page pixel)`);
    assert.deepEqual(off, [], "on the phone every element lies on its control");
  }
}, async () => {
  await end();
  server.close();
});
