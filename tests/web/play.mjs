// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Plays the browser build in headless chromium: the page, a level-1 game won
// with the keyboard alone, one won with the mouse alone, and the end of the
// program, all checked on what the page draws.
//   node play.mjs SITE_FOLDER
import assert from "node:assert/strict";
import path from "node:path";
import { findWindow, pixels, serve, startBrowser, waitFor } from "./browser.mjs";

const site = path.resolve(process.argv[2]);
const { server, url } = await serve(site);
const { browser, end } = await startBrowser();

// Twips of the layout to the page's pixels, from the window's top-left corner.
const at = (window, twips) => Math.round(twips / 15);
const rect = (left, top, width, height) => ({ left: left / 15, top: top / 15, width: width / 15, height: height / 15 });
const controls = {
  level1: rect(240, 1560, 2775, 615),
  entry: rect(6240, 840, 2415, 615),
  play: rect(6240, 3480, 2415, 1335),
  giveUp: rect(6240, 4920, 2415, 615),
  picture: rect(6240, 1560, 2415, 1815),
  prompt: rect(3600, 240, 4695, 495),
  history: rect(3240, 840, 2775, 4680),
  status: rect(360, 5640, 8295, 615),
  minutes: rect(360, 240, 975, 1095),
  seconds: rect(1680, 240, 1215, 1095),
};

let failed = false;
try {
  const page = await browser.newPage();
  await page.goto(url);
  assert.equal(await page.title(), 'Гра "Тарвіна"');
  assert.equal(await page.$eval('link[rel="icon"]', (link) => link.getAttribute("href")), "cup.png");

  const window = await waitFor("the window to be drawn", async () => {
    const found = findWindow(await pixels(page));
    return found && found.width >= 593 ? found : null;
  });
  assert.equal(window.width, 593, "window width");
  assert.equal(window.height, 460, "window height");
  const view = await page.evaluate(() => [innerWidth, innerHeight]);
  // Centred on the page, within the title bar Qt draws above it.
  assert.ok(Math.abs(window.left + window.width / 2 - view[0] / 2) <= 5, "centred across");
  assert.ok(Math.abs(window.top + window.height / 2 - view[1] / 2) <= 20, "centred down");

  const centre = (control) => ({ x: window.left + control.left + control.width / 2,
    y: window.top + control.top + control.height / 2 });
  // One control's pixels, inside its border.
  const region = async (control) => {
    const shot = await page.screenshot({ type: "png", encoding: "base64", clip: {
      x: window.left + control.left + 3, y: window.top + control.top + 3,
      width: control.width - 6, height: control.height - 6 } });
    return shot;
  };
  // Whether a control shows any pixel of the given colour, within a little.
  const shows = async (control, [r, g, b]) => page.evaluate(async (data, r, g, b) => {
    const image = new Image();
    image.src = "data:image/png;base64," + data;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const d = context.getImageData(0, 0, image.width, image.height).data;
    for (let i = 0; i < d.length; i += 4) {
      if (Math.abs(d[i] - r) < 40 && Math.abs(d[i + 1] - g) < 40 && Math.abs(d[i + 2] - b) < 40) return true;
    }
    return false;
  }, await region(control), r, g, b);
  const red = [255, 0, 0], blue = [0, 0, 255];

  const chips = await region(controls.picture);
  assert.ok(!(await shows(controls.prompt, red)), "the prompt is empty at start");
  assert.ok(!(await shows(controls.history, blue)), "the history is empty at start");

  // Plays level 1 through to a win, one guess after another, with `guess`.
  const playToWin = async (guess) => {
    await waitFor("the prompt", () => shows(controls.prompt, red), 10);
    const clock = await region(controls.seconds);
    await waitFor("the clock to tick", async () => (await region(controls.seconds)) !== clock, 5);
    for (let number = 1; number <= 100; number += 1) {
      const history = await region(controls.history);
      await guess(number);
      await waitFor(`the row of ${number}`, async () => (await region(controls.history)) !== history, 10);
      if ((await region(controls.picture)) !== chips) {
        assert.ok(await shows(controls.history, blue), "the rows are drawn");
        assert.ok(await shows(controls.status, red), "the status line is drawn");
        assert.ok(await shows(controls.prompt, red), "the win message is drawn");
        return number;
      }
    }
    throw new Error("no guess from 1 to 100 won");
  };

  // The keyboard alone: the focus is on level 1 when the page shows the window.
  await page.keyboard.press("Space");
  const secret = await playToWin(async (number) => {
    await page.keyboard.type(String(number));
    await page.keyboard.press("Tab");
    await page.keyboard.press("Space");
  });
  console.log(`won with the keyboard at ${secret}`);

  // The mouse alone.
  const level1 = centre(controls.level1);
  await page.mouse.click(level1.x, level1.y);
  await waitFor("the chips again", async () => (await region(controls.picture)) === chips, 10);
  const entry = centre(controls.entry), play = centre(controls.play);
  const secret2 = await playToWin(async (number) => {
    await page.mouse.click(entry.x, entry.y);
    await page.keyboard.type(String(number));
    await page.mouse.click(play.x, play.y);
  });
  console.log(`won with the mouse at ${secret2}`);

  // Giving up ends the program: the window goes, the page says so and offers a new game.
  const giveUp = centre(controls.giveUp);
  await page.mouse.click(giveUp.x, giveUp.y);
  await page.waitForSelector("#again", { visible: true, timeout: 10000 });
  assert.match(await page.$eval("#status", (status) => status.textContent), /^Гру закінчено\./);
  assert.equal(await page.$eval("#screen", (screen) => getComputedStyle(screen).display), "none");
  await Promise.all([page.waitForNavigation(), page.click("#again")]);
  await waitFor("the window again", async () => findWindow(await pixels(page)), 30);
  console.log("the page ends the game and starts it again");
} catch (error) {
  failed = true;
  console.error(error);
} finally {
  end();
  server.close();
}
process.exit(failed ? 1 : 0);
