// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Plays the browser build in headless chromium as players do: the page while
// it loads and without JavaScript or WebAssembly, level-1 games won with the keyboard alone,
// with the mouse alone and by touch, and the end of the program; everything
// checked on what the page draws. Each game is a halving search that reads the
// verdicts off the history's rows, so it wins only if they are right.
//   node play.mjs SITE_FOLDER
import assert from "node:assert/strict";
import path from "node:path";
import { decoded, findWindow, layoutOf, pixels, runTest, serve, startBrowser, waitFor } from "./browser.mjs";

const site = path.resolve(process.argv[2]);
const { server, url } = await serve(site);
const { browser, end } = await startBrowser();

const layout = layoutOf(site);
const { controls } = layout;
// Text colours, with the edges anti-aliasing leaves.
const isRed = (r, g, b) => r > 150 && g < 110 && b < 110;
const isBlue = (r, g, b) => b > 150 && r < 110 && g < 110;

// Where the page shows the game's window, and what it draws there.
async function openGame(page) {
  await page.goto(url);
  const window = await waitFor("the window to be drawn", async () => {
    const found = findWindow(await pixels(page));
    return found && found.width >= 593 ? found : null;
  });
  const centre = (control) => ({ x: window.left + control.left + control.width / 2,
    y: window.top + control.top + control.height / 2 });
  // A control's inside, as a PNG (to tell changes) and as pixels.
  const png = async (control) => page.screenshot({ type: "png", encoding: "base64", clip: {
    x: window.left + control.left + 3, y: window.top + control.top + 3,
    width: control.width - 6, height: control.height - 6 } });
  const read = async (control) => decoded(page, await png(control));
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
  const page = await browser.newPage();

  // Without JavaScript the page says what it needs.
  await page.setJavaScriptEnabled(false);
  await page.goto(url);
  assert.match(await page.$eval("noscript", (element) => element.textContent), /потрібні JavaScript і WebAssembly/);
  await page.setJavaScriptEnabled(true);
  // Nor without WebAssembly.
  const bare = await browser.newPage();
  await bare.evaluateOnNewDocument(() => { delete globalThis.WebAssembly; });
  await bare.goto(url);
  assert.equal(await bare.$eval("#status", (status) => status.textContent),
    "Для гри потрібен браузер, що підтримує WebAssembly.");
  await bare.close();

  // The page while the program loads.
  await page.setRequestInterception(true);
  let release;
  const held = new Promise((done) => { release = done; });
  page.on("request", async (request) => {
    if (request.url().endsWith(".wasm")) await held;
    request.continue();
  });
  await page.goto(url);
  assert.equal(await page.title(), 'Гра "Тарвіна"');
  assert.equal(await page.$eval('link[rel="icon"]', (link) => link.getAttribute("href")), "cup.png");
  assert.equal(await page.$eval("#status", (status) => status.textContent), "Гра завантажується…");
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
  console.log(`won with the keyboard at ${won1}`);

  // The mouse alone, in the same window.
  const click = (control) => page.mouse.click(centre(control).x, centre(control).y);
  const won2 = await playLevel1(game, () => click(controls.level1Button), async (text) => {
    await click(controls.entry);
    await page.keyboard.type(text);
    await click(controls.playButton);
  });
  console.log(`won with the mouse at ${won2}`);

  // Giving up ends the program: the window goes, the page says so and offers a new game.
  await click(controls.giveUpButton);
  await page.waitForSelector("#again", { visible: true, timeout: 10000 });
  assert.match(await page.$eval("#status", (status) => status.textContent), /^Гру закінчено\./);
  assert.equal(await page.$eval("#screen", (screen) => getComputedStyle(screen).visibility), "hidden");
  await Promise.all([page.waitForNavigation(), page.click("#again")]);
  await waitFor("the window again", async () => findWindow(await pixels(page)), 30);
  console.log("giving up ends the game; the page starts it again");

  // Touch, on a page that has a touch screen; its close box ends the program too.
  const touchPage = await browser.newPage();
  await touchPage.setViewport({ width: 800, height: 700, hasTouch: true });
  const touchGame = await openGame(touchPage);
  const tap = (control) => touchPage.touchscreen.tap(touchGame.centre(control).x, touchGame.centre(control).y);
  const won3 = await playLevel1(touchGame, () => tap(controls.level1Button), async (text) => {
    await tap(controls.entry);
    await touchPage.keyboard.type(text);
    await tap(controls.playButton);
  });
  console.log(`won by touch at ${won3}`);
  const closeBox = { x: touchGame.window.left + touchGame.window.width - 10, y: touchGame.window.top - 13 };
  await touchPage.mouse.click(closeBox.x, closeBox.y);
  await touchPage.waitForSelector("#again", { visible: true, timeout: 10000 });
  console.log("the close box ends the game");
}, async () => {
  await end();
  server.close();
});
