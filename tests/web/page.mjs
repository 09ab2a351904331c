// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page around the game, in the engine named. Its content security policy
// is in force and refuses nothing the game does: the server sends the page's
// own policy once more as a report-only header whose reports it counts, and a
// game's start and a move make none, while an inline script, eval, a
// function made from text, a script of another site and a style attribute
// are refused (and reported). Where the window does not fit, in a window
// smaller than it and its frame, and at twice the pixels (as a 200 % zoom
// lays the page out), all of it can be scrolled to: its top left at the
// page's top left, its bottom right at the end of the scroll, drawn whole.
//   node page.mjs SITE_FOLDER [chromium | firefox | webkit]
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { crop, engineArgument, findWindow, layoutOf, pixels, runTest, serveFor, shownGame, startBrowser, waitFor } from "./browser.mjs";

const site = path.resolve(process.argv[2]);
const engine = engineArgument();
const layout = layoutOf(site);
const policy = /<meta http-equiv="Content-Security-Policy" content="([^"]+)">/.exec(
  fs.readFileSync(path.join(site, "index.html"), "utf8"))?.[1];
assert.ok(policy, "the page carries a content security policy");

// Every report of a refusal, as the browser sent it.
const reports = [];
const { server, url } = await serveFor(engine, site, 0, {
  pageHeaders: { "Content-Security-Policy-Report-Only": `${policy}; report-uri /policy-report` },
  handle: (request, response, name) => {
    // A script of the site's that tries what the policy refuses to scripts of
    // the page (a driver's own scripts may be let through).
    if (name === "/policy-probe.js") {
      response.writeHead(200, { "Content-Type": "text/javascript" }).end(`
        try { window.probedEval = !(0, eval)("true"); } catch { window.probedEval = true; }
        try { window.probedFunction = !new Function("return true")(); } catch { window.probedFunction = true; }`);
      return true;
    }
    if (name !== "/policy-report" || request.method !== "POST") return false;
    let body = "";
    request.on("data", (chunk) => { body += chunk; });
    request.on("end", () => {
      reports.push(body);
      response.writeHead(204).end();
    });
    return true;
  } });
let browser;

await runTest(async () => {
  browser = await startBrowser({ engine });

  // The game's start and a move, with nothing refused.
  const page = await browser.newPage();
  await page.goto(url);
  const { news } = await shownGame(page);
  await page.keyboard.press("Space");
  await waitFor("the level's prompt", async () => (await news()).startsWith("Введи число"), 10);
  await page.keyboard.type("50");
  await page.keyboard.press("Tab");
  await page.keyboard.press("Space");
  await waitFor("the move's news", async () => (await news()).startsWith(" 50 "), 10);
  // Reports go out as the browser pleases: a moment to send them.
  await new Promise((done) => setTimeout(done, 1000));
  assert.deepEqual(reports, [], "the policy refuses nothing the game does");
  assert.deepEqual((await page.messages()).filter((message) => message.type === "error"), [],
    "no error in the console");
  console.log(`${engine}: a game's start and a move, nothing refused`);

  // What the policy refuses.
  const refused = await page.evaluate(async (elsewhere) => {
    const found = {};
    const inline = document.createElement("script");
    inline.textContent = "window.inlineRan = true;";
    document.body.append(inline);
    found.inlineScript = !window.inlineRan;
    await new Promise((done) => {
      const probe = document.createElement("script");
      probe.src = "policy-probe.js";
      probe.onload = done;
      document.body.append(probe);
    });
    found.eval = window.probedEval;
    found.functionFromText = window.probedFunction;
    found.otherSite = await new Promise((done) => {
      const script = document.createElement("script");
      script.src = elsewhere;
      script.onload = () => done(false);
      script.onerror = () => done(true);
      document.body.append(script);
    });
    const styled = document.createElement("p");
    styled.setAttribute("style", "color: rgb(1, 2, 3)");
    document.body.append(styled);
    found.styleAttribute = getComputedStyle(styled).color !== "rgb(1, 2, 3)";
    styled.remove();
    return found;
  }, `http://localhost:${server.address().port}/page.js`);
  assert.deepEqual(refused, { inlineScript: true, eval: true, functionFromText: true, otherSite: true,
    styleAttribute: true }, "the policy refuses what is not the site's own files");
  await waitFor("the refusals' reports", () => reports.length > 0, 10);
  console.log(`${engine}: an inline script, eval, a function from text, another site's script and a style attribute refused`);

  // In a window smaller than the framed window, at one and (where the engine
  // sets it) two device pixels to the page's pixel, as a 200 % zoom of an
  // 800 × 614 window lays the page out.
  const framed = { width: layout.width + 8, height: layout.height + 30 };
  const ratios = engine === "webkit" ? [1] : [1, 2];
  for (const ratio of ratios) {
    await page.resize({ width: 400, height: 307, deviceScaleFactor: ratio });
    await page.goto(url);
    const at = (x, y) => page.evaluate((x, y) => {
      scrollTo(x, y);
      const box = document.getElementById("screen").getBoundingClientRect();
      return { left: box.left, top: box.top, right: box.right, bottom: box.bottom, width: innerWidth,
        height: innerHeight, scrolled: [scrollX, scrollY] };
    }, x, y);
    const start = await at(0, 0);
    assert.deepEqual([start.left, start.top], [0, 0], `at ratio ${ratio}: the frame's top left at the page's`);
    const shot = await waitFor("the window's top left drawn", async () => {
      const found = findWindow(await pixels(page));
      return found && found.left <= 4 * ratio + 1 && found.top <= 26 * ratio + 1 ? found : null;
    }, 30).catch((error) => { throw new Error(`at ratio ${ratio}: ${error.message}`); });
    assert.ok(shot.left >= 4 * ratio - 1 && shot.top >= 26 * ratio - 1,
      `at ratio ${ratio}: the window inside its frame, at ${shot.left}, ${shot.top}`);
    const end = await at(10000, 10000);
    assert.ok(Math.abs(end.right - end.width) <= 1 && Math.abs(end.bottom - end.height) <= 1,
      `at ratio ${ratio}: scrolled to the end, the frame's bottom right is at the window's: ${JSON.stringify(end)}`);
    assert.equal(Math.round(end.right - end.left), framed.width, `at ratio ${ratio}: the screen's width`);
    // The window's bottom right in view, drawn.
    const bottomRight = crop(await pixels(page), { x: (end.width - 12) * ratio, y: (end.height - 12) * ratio,
      width: 8 * ratio, height: 8 * ratio });
    assert.ok(findWindow(bottomRight), `at ratio ${ratio}: the window's bottom right is drawn when scrolled to`);
    console.log(`${engine}: at ratio ${ratio}, in ${start.width} × ${start.height}, scrolled from the frame's top left to its bottom right`);
  }
}, async () => {
  await browser?.end();
  server.close();
});
