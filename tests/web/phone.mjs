// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The browser build on emulated touch screens, as their players meet it: on
// phones in portrait and in landscape the whole window in view, drawn one pixel
// per device pixel, with nothing to scroll; a level-1 game won by taps, each
// guess typed into the input that a tap on the entry focuses, in the ways
// phones type (key by key, key by key with a slip taken back by Backspace,
// several characters in one input event, pasted, composed by a keyboard's
// suggestions); the phone turned mid-game; a tablet at the window's natural
// size.
//   node phone.mjs SITE_FOLDER
import assert from "node:assert/strict";
import path from "node:path";
import { analysed, findWindow, layoutOf, runTest, serve, startBrowser, waitFor } from "./browser.mjs";

const site = path.resolve(process.argv[2]);
const { server, url } = await serve(site);
const { browser, end } = await startBrowser();
await browser.defaultBrowserContext().overridePermissions(url, ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);

const { controls } = layoutOf(site);

// The share of the pixels in a band of a control, `from` and `to` parts of its
// height down, that are its yellow (red 255, green 255, blue 128).
function yellowShare(shot, window, ratio, control, from, to) {
  let matched = 0, all = 0;
  for (let y = Math.ceil(window.top + (control.top + from * control.height) * ratio);
    y < window.top + (control.top + to * control.height) * ratio; y += 1) {
    for (let x = Math.ceil(window.left + (control.left + 2) * ratio);
      x < window.left + (control.left + control.width - 2) * ratio; x += 1) {
      const i = 4 * (y * shot.width + x);
      all += 1;
      if (shot.data[i] === 255 && shot.data[i + 1] === 255 && shot.data[i + 2] === 128) matched += 1;
    }
  }
  return matched / all;
}

// How the page shows the window: the device pixels to one of the window's
// (Qt's pixel ratio: the device's times the browser's zoom), where the window's
// green lies in a screenshot, and whether anything can be scrolled.
async function view(page) {
  // First, so that what is read next is never older than what is seen.
  const { shot, window } = await analysed(page, (shot, find) => {
    return { shot: { width: shot.width, height: shot.height }, window: (0, eval)(`(${find})`)(shot) };
  }, findWindow.toString());
  const seen = await page.evaluate(() => {
    const canvas = document.getElementById("screen");
    const page = document.scrollingElement;
    scrollTo(10000, 10000);
    const scrolled = scrollX !== 0 || scrollY !== 0;
    scrollTo(0, 0);
    return { ratio: devicePixelRatio * visualViewport.scale, canvasWidth: canvas.width,
      canvasCssWidth: canvas.getBoundingClientRect().width,
      // A page whose height is a fraction of a pixel rounds its content's up.
      overflow: page.scrollWidth > page.clientWidth + 1 || page.scrollHeight > page.clientHeight + 1, scrolled,
      panned: visualViewport.offsetLeft !== 0 || visualViewport.offsetTop !== 0,
      page: [page.scrollWidth, page.clientWidth, page.scrollHeight, page.clientHeight, visualViewport.offsetLeft,
        visualViewport.offsetTop] };
  });
  return { ...seen, shot, window };
}

// The window drawn whole at the page's current ratio, give or take the edges
// that smoothing blends with the frame.
const drawnWhole = async (page) => {
  const seen = await view(page);
  const { window, ratio } = seen;
  const near = (length, pixels) => Math.abs(length - pixels * ratio) <= 2 + 2 * ratio;
  return window && near(window.width, 593) && near(window.height, 460) ? seen : null;
};

function assertInView(seen, what) {
  const { window, ratio, shot } = seen;
  // The frame Qt draws too: a 26-pixel title bar and 4-pixel borders.
  const frame = { left: window.left - 4 * ratio, top: window.top - 26 * ratio,
    right: window.left + window.width + 4 * ratio, bottom: window.top + window.height + 4 * ratio };
  assert.ok(frame.left >= -1 && frame.top >= -1 && frame.right <= shot.width + 1 && frame.bottom <= shot.height + 1,
    `${what}: the window and its frame lie in view: ${JSON.stringify(frame)} in ${shot.width} × ${shot.height}`);
  // Qt's canvas holds a pixel for each device pixel, so nothing is blown up.
  assert.ok(Math.abs(seen.canvasWidth - seen.canvasCssWidth * ratio) < 1,
    `${what}: the canvas is ${seen.canvasWidth} pixels wide for ${seen.canvasCssWidth} at ratio ${ratio}`);
  assert.ok(!seen.overflow && !seen.scrolled && !seen.panned,
    `${what}: nothing to scroll or pan: ${JSON.stringify({ overflow: seen.overflow, scrolled: seen.scrolled, panned: seen.panned, page: seen.page })}`);
}

// A phone's page with the game's window drawn on it, and taps on its controls.
async function openOn(device) {
  const page = await browser.newPage();
  if (device.android) {
    await (await page.createCDPSession()).send("Emulation.setUserAgentOverride", { platform: "Linux armv8l",
      userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) " +
        "Chrome/126.0.0.0 Mobile Safari/537.36" });
  }
  await page.setViewport({ ...device, isMobile: true, hasTouch: true });
  await page.goto(url);
  const game = { page, seen: await waitFor("the window drawn whole", () => drawnWhole(page), 30) };
  // A tap on the middle of a control, where the window was last seen.
  game.tap = async (control) => {
    const { window, ratio } = game.seen;
    await page.touchscreen.tap(window.left / ratio + control.left + control.width / 2,
      window.top / ratio + control.top + control.height / 2);
  };
  // Each move's news, as the page tells a screen reader: it is the verdict read here.
  game.news = () => page.$eval("#news", (region) => region.textContent);
  return game;
}

// Ways a phone's keyboard hands over text.
const cdp = new Map();
const typings = {
  // Key by key, through the focused input.
  keys: async (page, text) => page.keyboard.type(text),
  // Key by key with a slip taken back: a key that types nothing reaches the
  // entry as a key.
  corrected: async (page, text) => {
    await page.keyboard.type(`${text}9`);
    await page.keyboard.press("Backspace");
  },
  // All at once, as an autocomplete or a voice keyboard does: one input event.
  whole: async (page, text) => {
    await page.evaluate(() => {
      window.inputs = [];
      document.getElementById("typing").addEventListener("input", (event) => inputs.push(event.data), { once: true });
    });
    await page.keyboard.sendCharacter(text);
    assert.deepEqual(await page.evaluate(() => inputs), [text], "one input event of all the characters");
  },
  // Pasted with Ctrl+V from a keyboard on the tablet or phone: Qt pastes it,
  // and the input must not type it once more.
  pasted: async (page, text) => {
    await page.bringToFront();
    await page.evaluate((text) => navigator.clipboard.writeText(text), text);
    await page.keyboard.down("Control");
    await page.keyboard.press("v", { commands: ["paste"] });
    await page.keyboard.up("Control");
  },
  // Composed, as a keyboard with suggestions does, then committed.
  composed: async (page, text) => {
    if (!cdp.has(page)) cdp.set(page, await page.createCDPSession());
    const session = cdp.get(page);
    await session.send("Input.imeSetComposition", { text: text.slice(0, 1), selectionStart: 1, selectionEnd: 1 });
    await session.send("Input.imeSetComposition", { text, selectionStart: text.length, selectionEnd: text.length });
    await session.send("Input.insertText", { text });
  },
};

// One guess: a tap on the entry, the text typed, a tap on Play; the news of it.
async function guess(game, number, typing) {
  const { page, tap, news } = game;
  await tap(controls.entry);
  assert.deepEqual(await page.evaluate(() => [document.activeElement.id, document.activeElement.ariaLabel]),
    ["typing", "Ваше число"], "a tap on the entry focuses the labelled input, which brings up a phone's keyboard");
  const before = await news();
  await typings[typing](page, String(number));
  await tap(controls.playButton);
  const told = await waitFor(`the news of ${number}`, async () => {
    const now = await news();
    return now !== before && now;
  }, 10);
  const verdict = /^ (\d+) (Багато|Мало|Отримай виграш)\. Кількість ходів -\d+\./.exec(told);
  assert.ok(verdict, `the news of the move: ${told}`);
  assert.equal(Number(verdict[1]), number, `${typing}: the whole number reached the entry`);
  return { verdict: verdict[2], told };
}

// A level-1 game by taps alone, halving the range on the verdicts, each guess
// typed in the next of the ways.
async function winLevel1(game) {
  await game.tap(controls.level1Button);
  await waitFor("the level's prompt", async () => (await game.news()).startsWith("Введи число від 1 до 100"), 10);
  const ways = Object.keys(typings);
  let low = 1, high = 100;
  for (let moves = 0; moves < 7; moves += 1) {
    const number = Math.floor((low + high) / 2);
    const { verdict, told } = await guess(game, number, ways[moves % ways.length]);
    if (verdict === "Отримай виграш") {
      assert.match(told, /Фішки змінилися на пачки банкнот$/, "the win");
      return number;
    }
    if (verdict === "Мало") low = number + 1; else high = number - 1;
  }
  throw new Error("seven halvings did not win");
}

const phones = [
  { name: "360 × 640 portrait", width: 360, height: 640, deviceScaleFactor: 2 },
  // As Android's chrome, for which Qt makes an input of its own.
  { name: "390 × 844 portrait", width: 390, height: 844, deviceScaleFactor: 3, android: true },
  { name: "844 × 390 landscape", width: 844, height: 390, deviceScaleFactor: 3, isLandscape: true },
];

await runTest(async () => {
  for (const phone of phones) {
    const game = await openOn(phone);
    const { seen } = game;
    assertInView(seen, phone.name);
    // Zoomed out, so that the window is as large as the screen lets it be.
    assert.ok(seen.ratio < phone.deviceScaleFactor, `${phone.name}: zoomed out, at ratio ${seen.ratio}`);
    console.log(`${phone.name}: the window in view at ratio ${seen.ratio.toFixed(3)}`);
    console.log(`${phone.name}: won by taps at ${await winLevel1(game)}`);

    if (phone.name.startsWith("390")) {
      // Turned mid-game: the window whole and in view again, and taps land.
      const turned = { ...phone, width: phone.height, height: phone.width, isLandscape: true };
      await game.page.setViewport({ ...turned, isMobile: true, hasTouch: true });
      // Drawn afresh at the new ratio: Qt shows what it drew before, garbled,
      // until it draws again; the history's empty rows, below the seven a
      // game takes, show its yellow.
      let yellow = 0;
      const after = await waitFor("the window drawn afresh after turning", async () => {
        const now = await drawnWhole(game.page);
        if (!now || Math.abs(now.ratio - seen.ratio) < 0.01) return null;
        yellow = await analysed(game.page, yellowShare, now.window, now.ratio, controls.history, 0.6, 0.85);
        return yellow > 0.99 ? now : null;
      }, 30).catch((error) => {
        throw new Error(`${error.message}: the history's empty rows were ${(100 * yellow).toFixed(1)} % its yellow`);
      });
      assertInView(after, "turned");
      game.seen = after;
      await game.tap(controls.level1Button);
      await waitFor("the prompt after turning", async () => (await game.news()).startsWith("Введи число від 1 до 100"), 10);
      await guess(game, 50, "whole");
      console.log(`turned to landscape: in view at ratio ${after.ratio.toFixed(3)}, and played on`);
    }
    await game.page.close();
  }

  // A tablet has room for the window at its natural size, centred.
  const { seen } = await openOn({ width: 820, height: 1180, deviceScaleFactor: 2 });
  assertInView(seen, "tablet");
  assert.equal(seen.ratio, 2, "the tablet shows the window at its natural size");
  assert.ok(Math.abs(seen.window.left + seen.window.width / 2 - seen.shot.width / 2) <= 2, "centred across the tablet");
  console.log("tablet: the window at its natural size, centred");
}, async () => {
  await end();
  server.close();
});
