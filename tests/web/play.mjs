// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Plays the browser build as players do, in the engine named: the page while
// it loads (and, in chromium, without JavaScript or WebAssembly) with nothing
// wrong in its console, level-1 games won with the keyboard alone, with the
// mouse alone and by touch where the engine has it, and the end of the
// program; everything checked on what the page draws. Each game is a halving
// search that reads the verdicts off the history's rows, so it wins only if
// they are right.
//   node play.mjs SITE_FOLDER [chromium | firefox | webkit]
import assert from "node:assert/strict";
import crypto from "node:crypto";
import path from "node:path";
import { engineArgument, findWindow, layoutOf, pixels, runTest, serveFor, startBrowser, waitFor } from "./browser.mjs";

const site = path.resolve(process.argv[2]);
const engine = engineArgument();
// The program's .wasm held back while `held` is set, to see the page load.
let held = null;
const { server, url } = await serveFor(engine, site, 0, { handle: (request, response, name) => {
  if (!held || name !== "/tarvina.wasm") return false;
  held.then(() => server.emit("request", request, response));
  held = null;
  return true;
} });
let browser;

const layout = layoutOf(site);
const { controls } = layout;
// Text colours, with the edges anti-aliasing leaves.
const isRed = (r, g, b) => r > 150 && g < 110 && b < 110;
const isBlue = (r, g, b) => b > 150 && r < 110 && g < 110;

// Where the page shows the game's window, and what it draws there; nothing
// went wrong on the way.
async function openGame(page) {
  await page.goto(url);
  const window = await waitFor("the window to be drawn", async () => {
    const found = findWindow(await pixels(page));
    return found && found.width >= 593 ? found : null;
  });
  const errors = (await page.messages()).filter((message) => message.type === "error");
  assert.deepEqual(errors, [], "no error in the console on load");
  const centre = (control) => ({ x: window.left + control.left + control.width / 2,
    y: window.top + control.top + control.height / 2 });
  // A control's inside, as pixels and as a digest of them (to tell changes).
  const read = async (control) => page.screenshot({ clip: {
    x: window.left + control.left + 3, y: window.top + control.top + 3,
    width: control.width - 6, height: control.height - 6 } });
  const png = async (control) => crypto.createHash("sha1").update((await read(control)).data).digest("hex");
  const shows = async (control, colour) => {
    const { data } = await read(control);
    for (let i = 0; i < data.length; i += 4) if (colour(data[i], data[i + 1], data[i + 2])) return true;
    return false;
  };
  // The history's rows of text, top to bottom, each with its inked width.
  const rows = async () => {
    const { width, height, data } = await read(controls.history);
    const found = [];
    let current = null;
    for (let y = 0; y < height; y += 1) {
      let left = Infinity, right = -1;
      for (let x = 0; x < width; x += 1) {
        const i = 4 * (y * width + x);
        if (isBlue(data[i], data[i + 1], data[i + 2])) { left = Math.min(left, x); right = Math.max(right, x); }
      }
      if (right < 0) { current = null; continue; }
      if (!current) found.push(current = { left, right });
      current.left = Math.min(current.left, left);
      current.right = Math.max(current.right, right);
    }
    return found.map((row) => row.right - row.left + 1);
  };
  // The idle window shows the chips.
  const chips = await png(controls.chipsPicture);
  return { window, centre, png, shows, rows, chips };
}

// Starts level 1 with `start`, then finds the secret with `guess`, reading each
// verdict off its row: " Мало" and " Багато" rows of the same number of digits
// differ in width, told apart by two rows whose verdicts are known.
async function playLevel1(game, start, guess) {
  const { png, shows, rows, chips } = game;
  await start();
  await waitFor("the prompt", () => shows(controls.prompt, isRed), 10);
  const tick = await png(controls.clockSeconds);
  await waitFor("the clock to tick", async () => (await png(controls.clockSeconds)) !== tick, 5);
  assert.deepEqual(await rows(), [], "a new game's history is empty");

  const prompt = await png(controls.prompt);
  let status = await png(controls.statusLine);
  const widths = [];
  const move = async (text) => {
    await guess(text);
    const now = await waitFor(`the row of ${text}`, async () => {
      const found = await rows();
      return found.length === widths.length + 1 ? found : null;
    }, 10);
    assert.deepEqual(now.slice(0, -1), widths, "earlier rows stay as they were");
    widths.push(now.at(-1));
    const newStatus = await png(controls.statusLine);
    assert.ok(newStatus !== status, `the status line counts the move ${text}`);
    status = newStatus;
    return now.at(-1);
  };
  const tooFewOneDigit = await move("0");       // " 0 Мало"
  const tooManyThreeDigits = await move("101"); // " 101 Багато"
  assert.ok(await shows(controls.statusLine, isRed), "the status line is drawn");
  assert.ok((await png(controls.chipsPicture)) === chips, "the chips show while the game goes on");
  let low = 1, high = 100;
  for (let moves = 0; moves < 7; moves += 1) {
    const number = Math.floor((low + high) / 2);
    const width = await move(String(number));
    if ((await png(controls.chipsPicture)) !== chips) {
      assert.ok(width > tooManyThreeDigits, "the winning row is the longest");
      assert.ok((await png(controls.prompt)) !== prompt, "the prompt gives way to the win message");
      assert.ok(await shows(controls.prompt, isRed), "the win message is drawn");
      return number;
    }
    const tooFew = number < 10 ? Math.abs(width - tooFewOneDigit) <= 1
      : width < (tooFewOneDigit + tooManyThreeDigits) / 2;
    if (tooFew) low = number + 1; else high = number - 1;
    assert.ok((await png(controls.prompt)) === prompt, "the prompt stays while the game goes on");
  }
  throw new Error(`seven halvings did not win; the rows were ${widths.join(", ")} pixels wide`);
}

await runTest(async () => {
  browser = await startBrowser({ engine });
  const page = await browser.newPage();

  if (engine === "chromium") {
    const raw = page.raw;
    // Without JavaScript the page says what it needs.
    await raw.setJavaScriptEnabled(false);
    await raw.goto(url);
    assert.match(await raw.$eval("noscript", (element) => element.textContent), /потрібні JavaScript і WebAssembly/);
    await raw.setJavaScriptEnabled(true);
    // Nor without WebAssembly.
    const bare = await browser.browser.newPage();
    await bare.evaluateOnNewDocument(() => { delete globalThis.WebAssembly; });
    await bare.goto(url);
    assert.equal(await bare.$eval("#status", (status) => status.textContent),
      "Для гри потрібен браузер, що підтримує WebAssembly.");
    await bare.close();
  }

  // The page while the program loads.
  let release;
  held = new Promise((done) => { release = done; });
  await page.goto(url);
  assert.deepEqual(await page.evaluate(() => [document.title, document.querySelector('link[rel="icon"]').getAttribute("href"),
    document.getElementById("status").textContent]), ['Гра "Тарвіна"', "cup.png", "Гра завантажується…"]);
  release();

  const game = await openGame(page);
  const { window, centre } = game;
  assert.equal(window.width, layout.width, "window width");
  assert.equal(window.height, layout.height, "window height");
  // The frame Qt draws: a 26-pixel title bar and 4-pixel borders, all centred.
  const [width, height] = await page.evaluate(() => [innerWidth, innerHeight]);
  assert.ok(Math.abs(window.left + window.width / 2 - width / 2) <= 1, "centred across the page");
  assert.ok(Math.abs(window.top - 26 + (window.height + 30) / 2 - height / 2) <= 1, "centred down the page");

  // The keyboard alone: the focus is on level 1 when the window shows, in the
  // entry after the start and after each guess, and Tab goes on to Play.
  const won1 = await playLevel1(game, () => page.keyboard.press("Space"), async (text) => {
    await page.keyboard.type(text);
    await page.keyboard.press("Tab");
    await page.keyboard.press("Space");
  });
  console.log(`${engine}: won with the keyboard at ${won1}`);

  // The mouse alone, in the same window.
  const click = (control) => page.mouse.click(centre(control).x, centre(control).y);
  const won2 = await playLevel1(game, () => click(controls.level1Button), async (text) => {
    await click(controls.entry);
    await page.keyboard.type(text);
    await click(controls.playButton);
  });
  console.log(`${engine}: won with the mouse at ${won2}`);

  // Giving up ends the program: the window goes, the page says so and offers a new game.
  await click(controls.giveUpButton);
  const ended = () => page.evaluate(() => {
    const again = document.getElementById("again");
    return again && again.getClientRects().length > 0 && [document.getElementById("status").textContent,
      getComputedStyle(document.getElementById("screen")).visibility];
  });
  const [said, visibility] = await waitFor("the page to say the game ended", ended, 10);
  assert.match(said, /^Гру закінчено\./);
  assert.equal(visibility, "hidden");
  const again = await page.evaluate(() => {
    const box = document.getElementById("again").getBoundingClientRect();
    return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
  });
  await page.evaluate(() => { window.tarvinaLeft = true; });
  await page.mouse.click(again.x, again.y);
  await waitFor("the page to load again", () => page.evaluate(() => !window.tarvinaLeft && document.readyState === "complete")
    .catch(() => false), 30);
  await waitFor("the window again", async () => findWindow(await pixels(page)), 30);
  console.log(`${engine}: giving up ends the game; the page starts it again`);

  // Touch, on a page that has a touch screen, where the engine has one
  // (WebKitGTK's WebDriver has none: its close box is tried on the page
  // started again); the close box ends the program too.
  let last = page, lastWindow = window;
  if (engine !== "webkit") {
    // (The other page closed: Firefox takes taps in its front page alone.)
    last = await browser.newPage({ width: 800, height: 700, hasTouch: true });
    await page.close();
    const touchGame = await openGame(last);
    lastWindow = touchGame.window;
    const tap = (control) => last.tap(touchGame.centre(control).x, touchGame.centre(control).y);
    const won3 = await playLevel1(touchGame, () => tap(controls.level1Button), async (text) => {
      await tap(controls.entry);
      assert.equal(await last.evaluate(() => document.activeElement.id), "typing",
        "a tap on the entry focuses the page's input");
      await last.keyboard.type(text);
      await tap(controls.playButton);
    });
    console.log(`${engine}: won by touch at ${won3}`);
  }
  await last.mouse.click(lastWindow.left + lastWindow.width - 10, lastWindow.top - 13);
  await waitFor("the page to say the game ended", () => last.evaluate(() => {
    const again = document.getElementById("again");
    return again && again.getClientRects().length > 0;
  }), 10);
  console.log(`${engine}: the close box ends the game`);
}, async () => {
  await browser?.end();
  server.close();
});
