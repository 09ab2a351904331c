// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The browser build as a game that plays offline, one version at a time, in
// the engine named. In chromium, its installability check finds nothing
// missing, the manifest names the game by its caption and has the cup at 192
// and 512 pixels. Everywhere: the service worker keeps the build's whole site
// under the build's own cache, and removes what an older worker kept; with the
// server stopped a reload plays a level to the win, and so does the page
// opened at index.html, and with a query after it; a new build on the server
// is what the next load shows, its worker takes over with its own cache only,
// older caches removed, and offline it plays; a newer build whose program
// cannot be fetched (the network lost midway through the update), and one
// whose worker comes before the rest of its files (a host updated file by
// file), are never kept, and offline the build before them plays whole.
//   node offline.mjs SITE_FOLDER [chromium | firefox | webkit]
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { brotli, gzip } from "../../cmake/compress_site.mjs";
import { worker } from "../../cmake/web_worker.mjs";
import { engineArgument, findWindow, pixels, runTest, serve, shownGame, startBrowser, waitFor } from "./browser.mjs";

const engine = engineArgument();
// A copy of the site, which the test changes to make new builds of it.
const site = fs.mkdtempSync(path.join(os.tmpdir(), "tarvina-site-"));
fs.cpSync(path.resolve(process.argv[2]), site, { recursive: true });
const template = fs.readFileSync(new URL("../../web/sw.js", import.meta.url), "utf8");
// The build a worker names, and the files it keeps.
const buildOf = (text) => /const build = "([0-9a-f]+)";/.exec(text)[1];
const addresses = Object.keys(JSON.parse(/const files = (\{[^}]*\});/.exec(fs.readFileSync(path.join(site, "sw.js"), "utf8"))[1]));

// What the server does, counted and, while `failing` names a file, with that
// file's every request cut off, as a network lost midway.
let failing = null;
const requested = new Map();
const handle = (request, response, name) => {
  requested.set(name, (requested.get(name) || 0) + 1);
  if (name !== failing) return false;
  request.socket.destroy();
  return true;
};
let { server, url } = await serve(site, 0, { handle });
const port = server.address().port;
let browser;

// Stopped as a host going away: no new connections, and none kept open.
async function stop() {
  server.closeAllConnections();
  await new Promise((done) => server.close(done));
  await assert.rejects(fetch(url), "the server is gone");
}
async function restart() {
  ({ server, url } = await serve(site, port, { handle }));
}

// A file of the site written with its compressed copies.
function write(file, content) {
  fs.writeFileSync(file, content);
  fs.writeFileSync(`${file}.br`, brotli(Buffer.from(content)));
  fs.writeFileSync(`${file}.gz`, gzip(Buffer.from(content)));
}

// A new build: index.html and page.js marked with `version`, the worker made
// for it as the build makes it, copied over the old files as a host is
// updated; or only the worker, while the host still has the page before
// (`half`). Returns the new build's id.
const script = path.join(site, "page.js");
const firstScript = fs.readFileSync(script, "utf8");
function newBuild(version, { half = false } = {}) {
  const index = path.join(site, "index.html");
  const before = fs.readFileSync(index, "utf8");
  write(index, before.replace(/<html lang="uk"[^>]*>/, `<html lang="uk" data-version="${version}">`));
  write(script, `${firstScript}\ndocument.documentElement.dataset.script = "${version}";\n`);
  const text = worker(template, site, addresses);
  write(path.join(site, "sw.js"), text);
  if (half) write(index, before);
  return buildOf(text);
}

// The caches the page's origin holds, and whether the one named `build`
// holds every file of the site and the page's addresses answer from it.
const caches = (page, build) => page.evaluate(async (build, addresses) => {
  const names = await caches.keys();
  const cache = names.includes(`tarvina-${build}`) && await caches.open(`tarvina-${build}`);
  const whole = Boolean(cache) && (await Promise.all(addresses.map((address) => cache.match(address)))).every(Boolean);
  return { names: names.sort(), whole, controlled: Boolean(navigator.serviceWorker.controller) };
}, build, addresses);

// The page's version mark, which its script's must match: two builds mixed
// would differ.
const version = async (page) => {
  const [html, script] = await page.evaluate(() => [document.documentElement.dataset.version || "first",
    document.documentElement.dataset.script || "first"]);
  assert.equal(script, html, "the page and its script are of one build");
  return html;
};

// A level-1 game from the keyboard, halving the range on each move's news.
async function winLevel1(page) {
  const { news } = await shownGame(page);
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
  browser = await startBrowser({ engine });
  const page = await browser.newPage();
  await page.goto(url);
  await waitFor("the window", async () => findWindow(await pixels(page)), 30);

  if (engine === "chromium") {
    const session = await page.raw.createCDPSession();
    const { installabilityErrors } = await session.send("Page.getInstallabilityErrors");
    assert.deepEqual(installabilityErrors, [], "chromium finds the game installable");
    const manifest = JSON.parse((await session.send("Page.getAppManifest")).data);
    assert.equal(manifest.name, await page.evaluate(() => document.title), "the installed game is named by the caption");
    assert.equal(manifest.name, 'Гра "Тарвіна"');
    // Each icon is the size the manifest says.
    const sizes = await page.evaluate(async (icons) => Promise.all(icons.map(async (icon) => {
      const image = new Image();
      image.src = icon.src;
      await image.decode();
      return [icon.sizes, `${image.naturalWidth}x${image.naturalHeight}`];
    })), manifest.icons);
    assert.deepEqual(sizes, [["192x192", "192x192"], ["512x512", "512x512"]], "the cup at 192 and 512 pixels");
  }

  // The site kept whole, under its build's name alone.
  const first = buildOf(fs.readFileSync(path.join(site, "sw.js"), "utf8"));
  const kept = await waitFor("the service worker to keep the site", async () => {
    const now = await caches(page, first);
    return now.controlled && now.whole && now.names.length === 1 ? now : null;
  }, 60).catch(async (error) => {
    throw new Error(`${error.message}: ${JSON.stringify(await caches(page, first))}`);
  });
  assert.deepEqual(kept.names, [`tarvina-${first}`], "the build's cache alone");
  // What older workers kept: one under its one name, as before builds had
  // names, and one of a build before.
  await page.evaluate(async () => {
    for (const name of ["tarvina", "tarvina-0000000000000000"]) (await caches.open(name)).put("cup.png", new Response("old"));
  });

  // Offline, from every address of the page.
  await stop();
  await page.reload();
  console.log(`${engine}: the server stopped, the page loaded and won at ${await winLevel1(page)}`);
  for (const address of ["index.html", "index.html?from=a-link", "./?from=a-bookmark"]) {
    await page.goto(new URL(address, url).href);
    assert.equal(await version(page), "first", `offline at ${address}`);
    await waitFor(`the window at ${address}`, async () => findWindow(await pixels(page)), 30);
  }
  console.log(`${engine}: offline at index.html and with a query, the game drawn`);

  // A new build: the next load shows it, its worker takes over with its own
  // cache alone, and offline it plays.
  const second = newBuild("second");
  await restart();
  await page.goto(url);
  assert.equal(await version(page), "second", "the new build is shown at once");
  await waitFor("the new build's worker to take over, and the older caches to go", async () => {
    const now = await caches(page, second);
    return now.whole && now.names.length === 1 && now.names[0] === `tarvina-${second}`;
  }, 60).catch(async (error) => {
    throw new Error(`${error.message}: ${JSON.stringify(await caches(page, second))}`);
  });
  await stop();
  await page.reload();
  assert.equal(await version(page), "second", "offline, the last build seen plays");
  console.log(`${engine}: the new build came at the next load, its cache alone kept, and offline it won at ${await winLevel1(page)}`);

  // A newer build whose program never arrives: its worker is given up.
  const third = newBuild("third");
  failing = "/tarvina.wasm";
  const before = requested.get(failing) || 0;
  await restart();
  await page.goto(url);
  assert.equal(await version(page), "third", "the newer page itself is shown online");
  // Asked for by the page and by the newer worker, and its install over.
  await waitFor("the newer worker to try and give up", async () => (requested.get(failing) || 0) >= before + 2 &&
    page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      return Boolean(registration) && !registration.installing && !registration.waiting;
    }), 60);
  const after = await caches(page, second);
  assert.ok(after.whole && after.names.length === 1 && after.names[0] === `tarvina-${second}`,
    `the second build kept whole, and nothing of the third: ${JSON.stringify(after)}`);
  assert.ok(!after.names.includes(`tarvina-${third}`));
  failing = null;

  // A host updated file by file, caught with the newer worker but the page
  // before it: the worker's page does not match its hash, and it is given up.
  const fourth = newBuild("fourth", { half: true });
  const asked = requested.get("/index.html") || 0;
  await page.goto(url);
  await waitFor("the half-updated build's worker to try and give up", async () =>
    (requested.get("/index.html") || 0) > asked && page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      return Boolean(registration) && !registration.installing && !registration.waiting;
    }), 60);
  const still = await caches(page, second);
  assert.ok(still.whole && still.names.length === 1 && still.names[0] === `tarvina-${second}`,
    `a half-updated host leaves the second build kept whole, and nothing of the fourth (${fourth}): ${JSON.stringify(still)}`);
  console.log(`${engine}: a half-updated host's build is given up too`);
  await stop();
  await page.reload();
  assert.equal(await version(page), "second", "offline, the build before plays");
  console.log(`${engine}: an update cut off midway is given up, and offline the build before won at ${await winLevel1(page)}`);
}, async () => {
  await browser?.end();
  if (server.listening) server.close();
  fs.rmSync(site, { recursive: true, force: true });
});
