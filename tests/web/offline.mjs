// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The browser build as an installed game: chromium's installability check
// finds nothing missing, the manifest names the game by its caption and has
// the cup at 192 and 512 pixels; with the server stopped the page loads from
// the service worker and a level is won; a new version on the server is what
// the next load shows, and what plays offline after it.
//   node offline.mjs SITE_FOLDER
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { brotli, gzip } from "../../cmake/compress_site.mjs";
import { findWindow, pixels, runTest, serve, startBrowser, waitFor } from "./browser.mjs";

// A copy of the site, which the test changes to make a new version of it.
const site = fs.mkdtempSync(path.join(os.tmpdir(), "tarvina-site-"));
fs.cpSync(path.resolve(process.argv[2]), site, { recursive: true });
let { server, url } = await serve(site);
const port = server.address().port;
const { browser, end } = await startBrowser();

// Stopped as a host going away: no new connections, and none kept open.
async function stop() {
  server.closeAllConnections();
  await new Promise((done) => server.close(done));
  await assert.rejects(fetch(url), "the server is gone");
}

// A level-1 game from the keyboard, halving the range on each move's news.
async function winLevel1(page) {
  await waitFor("the window", async () => findWindow(await pixels(page)), 30);
  const news = () => page.$eval("#news", (region) => region.textContent);
  await page.keyboard.press("Space");
  await waitFor("the level's prompt", async () => (await news()).startsWith("Введи число"), 10);
  let low = 1, high = 100;
  for (let moves = 0; moves < 7; moves += 1) {
    const number = Math.floor((low + high) / 2);
    const before = await news();
    await page.keyboard.type(String(number));
    await page.keyboard.press("Tab");
    await page.keyboard.press("Space");
    const told = await waitFor(`the news of ${number}`, async () => {
      const now = await news();
      return now !== before && now;
    }, 10);
    const verdict = new RegExp(`^ ${number} (Багато|Мало|Отримай виграш)\\.`).exec(told)?.[1];
    assert.ok(verdict, `the news of ${number}: ${told}`);
    if (verdict === "Отримай виграш") return number;
    if (verdict === "Мало") low = number + 1; else high = number - 1;
  }
  throw new Error("seven halvings did not win");
}

await runTest(async () => {
  const page = await browser.newPage();
  const session = await page.createCDPSession();
  await page.goto(url);
  await waitFor("the window", async () => findWindow(await pixels(page)), 30);

  const { installabilityErrors } = await session.send("Page.getInstallabilityErrors");
  assert.deepEqual(installabilityErrors, [], "chromium finds the game installable");
  const manifest = JSON.parse((await session.send("Page.getAppManifest")).data);
  assert.equal(manifest.name, await page.title(), "the installed game is named by the caption");
  assert.equal(manifest.name, 'Гра "Тарвіна"');
  // Each icon is the size the manifest says.
  const sizes = await page.evaluate(async (icons) => Promise.all(icons.map(async (icon) => {
    const image = new Image();
    image.src = icon.src;
    await image.decode();
    return [icon.sizes, `${image.naturalWidth}x${image.naturalHeight}`];
  })), manifest.icons);
  assert.deepEqual(sizes, [["192x192", "192x192"], ["512x512", "512x512"]], "the cup at 192 and 512 pixels");

  // Everything the page loaded is kept by the service worker.
  const loaded = await page.evaluate(() => [location.href,
    ...performance.getEntriesByType("resource").map((entry) => entry.name)]);
  await waitFor("the service worker to keep the site", async () => page.evaluate(async (loaded) => {
    if (!navigator.serviceWorker.controller) return false;
    const cache = await caches.open("tarvina");
    for (const url of loaded) if (!(await cache.match(url, { ignoreSearch: true }))) return false;
    return true;
  }, loaded), 30);

  await stop();
  await page.reload();
  console.log(`the server stopped, the page loaded and won at ${await winLevel1(page)}`);

  // A new version: the next load shows it, and the one after, offline, too.
  // Copied over the old files as a host is updated, its compressed copies too.
  const index = path.join(site, "index.html");
  const updated = Buffer.from(fs.readFileSync(index, "utf8").replace('<html lang="uk">', '<html lang="uk" data-new="1">'));
  fs.writeFileSync(index, updated);
  fs.writeFileSync(`${index}.br`, brotli(updated));
  fs.writeFileSync(`${index}.gz`, gzip(updated));
  ({ server, url } = await serve(site, port));
  await page.reload();
  assert.equal(await page.$eval("html", (html) => html.dataset.new), "1", "the new version is shown at once");
  await stop();
  await page.reload();
  assert.equal(await page.$eval("html", (html) => html.dataset.new), "1", "offline, the last version seen plays");
  console.log(`the new version came at the next load, and offline after it won at ${await winLevel1(page)}`);
}, async () => {
  await end();
  if (server.listening) server.close();
  fs.rmSync(site, { recursive: true, force: true });
});
