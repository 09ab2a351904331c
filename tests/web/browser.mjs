// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the browser tests and the benchmark share: the site served on
// 127.0.0.1; a browser of one of three engines started with a profile of its
// own (Debian's chromium and firefox-esr through puppeteer-core, WebKitGTK's
// MiniBrowser through WebKitWebDriver and webdriver.mjs), each page driven
// through one small interface whatever the engine; the game's window found on
// the page by its green.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import puppeteer from "puppeteer-core";
import { startWebKit } from "./webdriver.mjs";

import { serve } from "../../scripts/serve_site.mjs";
export { serve, types } from "../../scripts/serve_site.mjs";

// The engines, each as Debian ships it, and the variable that names another build of it.
export const engines = {
  chromium: { program: "chromium", variable: "TARVINA_CHROMIUM", package: "chromium" },
  firefox: { program: "firefox-esr", variable: "TARVINA_FIREFOX", package: "firefox-esr" },
  webkit: { program: "WebKitWebDriver", variable: "TARVINA_WEBKITWEBDRIVER", package: "webkit2gtk-driver" },
};

// The window's layout as the build wrote it beside the site
// (window/layout_json.cpp): its size, and each control by its name, in the
// window's pixels.
export function layoutOf(site) {
  const layout = JSON.parse(fs.readFileSync(path.join(site, "..", "layout.json"), "utf8"));
  return { ...layout, controls: Object.fromEntries(layout.controls.map((control) => [control.name, control])) };
}

// A tool the test needs is not there: the test is skipped (runTest's status 77).
export class Missing extends Error {}

// The site served as serve() does, for a test in `engine`. For an engine whose
// console its driver cannot read (webkit), the console recorder
// (console_recorder.js) is put first into the page; `pageHeaders` are sent
// with the page; either way the page is then served uncompressed. `handle` as
// serve()'s.
export async function serveFor(engine, site, port = 0, { handle, pageHeaders } = {}) {
  const record = engine === "webkit";
  if (!record && !pageHeaders) return serve(site, port, { handle });
  const recorder = fs.readFileSync(new URL("console_recorder.js", import.meta.url));
  const page = () => {
    const html = fs.readFileSync(path.join(site, "index.html"), "utf8");
    return record ? html.replace("<head>", '<head>\n<script src="tarvina-console-recorder.js"></script>') : html;
  };
  return serve(site, port, { handle: (request, response, name) => {
    if (handle && handle(request, response, name)) return true;
    if (record && name === "/tarvina-console-recorder.js") {
      response.writeHead(200, { "Content-Type": "text/javascript" }).end(recorder);
      return true;
    }
    if (name === "/" || name === "/index.html") {
      response.writeHead(200, { "Content-Type": "text/html; charset=utf-8", ...pageHeaders }).end(page());
      return true;
    }
    return false;
  } });
}

// The first `name` on the PATH.
function onPath(name) {
  for (const folder of (process.env.PATH || "").split(path.delimiter)) {
    const file = path.join(folder, name);
    try {
      fs.accessSync(file, fs.constants.X_OK);
      return file;
    } catch {}
  }
  return null;
}

// The engine's program: named by its variable, else found on the PATH.
export function programOf(engine) {
  const { program, variable, package: name } = engines[engine];
  const found = process.env[variable] || onPath(program);
  if (!found) throw new Missing(`${program} is not on the PATH (Debian's ${name}); set ${variable} to it`);
  return found;
}

// Ended by its process group's id, which reaches everything it started:
// puppeteer and webdriver.mjs start each browser as the leader of a group of
// its own.
function killGroup(pid) {
  try { process.kill(-pid, "SIGKILL"); } catch {}
}

// The engine in `engine` ("chromium", "firefox" or "webkit"), headless where it
// can be, else (and when `visible`) on the X server in DISPLAY; `extra`
// arguments for chromium. Returns
//   { engine, newPage(view), end(), browser }
// where newPage opens a page (see pageOf) in a viewport of `view`: { width,
// height } (800 × 700 by default) and, in chromium only, deviceScaleFactor,
// isMobile, hasTouch, isLandscape; `browser` is puppeteer's, for chromium's
// and firefox's own features (null for webkit).
//
// Firefox draws WebGL only with a display (headless it has no GL driver
// here), so it always needs DISPLAY, as MiniBrowser does.
export async function startBrowser({ engine = "chromium", visible = false, extra = [] } = {}) {
  const executablePath = programOf(engine);
  if ((engine !== "chromium" || visible) && !process.env.DISPLAY) {
    throw new Missing(`${engine} needs an X server: run the test under tests/under_xvfb.sh`);
  }
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), `tarvina-${engine}-`));
  // Its home and caches in the profile too: browsers write crash reports,
  // dconf's and fontconfig's caches there, whatever their profile says.
  const env = { ...process.env, HOME: profile, XDG_CONFIG_HOME: path.join(profile, "config"),
    XDG_CACHE_HOME: path.join(profile, "cache"), XDG_DATA_HOME: path.join(profile, "data") };
  const removeProfile = () => fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });

  let browser = null, pid, newPage, close;
  if (engine === "webkit") {
    const webkit = await startWebKit({ driver: executablePath, env, log: path.join(profile, "driver.log") });
    pid = webkit.pid;
    newPage = webkit.newPage;
    close = webkit.close;
  } else {
    let options;
    if (engine === "chromium") {
      // No offer to translate the Ukrainian page, which would take the focus from it.
      fs.mkdirSync(path.join(profile, "Default"));
      fs.writeFileSync(path.join(profile, "Default", "Preferences"), JSON.stringify({ translate: { enabled: false } }));
      const args = [...(visible ? [] : ["--headless"]), "--disable-gpu", "--disable-quic", "--no-first-run",
        "--disable-background-networking", "--disable-component-update", "--disable-sync",
        // Qt draws with WebGL, which without a GPU is chromium's software renderer.
        "--enable-unsafe-swiftshader",
        `--user-data-dir=${profile}`, "--window-size=800,700", ...extra];
      if (process.getuid?.() === 0) args.push("--no-sandbox");
      options = { executablePath, headless: !visible, args, pipe: true, env,
        defaultViewport: visible ? null : { width: 800, height: 700 } };
    } else {
      options = { browser: "firefox", executablePath, headless: false, userDataDir: profile, env,
        args: ["--width=800", "--height=700"], defaultViewport: visible ? null : { width: 800, height: 700 },
        extraPrefsFirefox: {
          // No offer to translate the Ukrainian page.
          "browser.translations.enable": false, "browser.translations.automaticallyPopup": false,
          // Touch events, as on a touch screen, for taps.
          "dom.w3c_touch_events.enabled": 1,
          // Whatever the display's GL driver is said to be worth.
          "webgl.force-enabled": true,
        } };
    }
    browser = await puppeteer.launch(options);
    pid = browser.process().pid;
    newPage = async (view) => pageOf(engine, await browser.newPage(), view);
    close = () => browser.close();
  }
  // Also when the caller dies of an uncaught error.
  const atExit = () => {
    killGroup(pid);
    try { removeProfile(); } catch {}
  };
  process.on("exit", atExit);
  const end = async () => {
    process.off("exit", atExit);
    await Promise.race([close().catch(() => {}), new Promise((done) => setTimeout(done, 5000))]);
    killGroup(pid);
    removeProfile();
  };
  return { engine, browser, newPage, end };
}

// One page, the same interface in every engine:
//   goto(url), reload(), url()
//   evaluate(fn, ...args): fn's answer, fn run in the page (sent as its source;
//     arguments and answer as JSON)
//   keyboard.press(key), keyboard.type(text), keyboard.down(key), keyboard.up(key):
//     keys by puppeteer's names ("Space", "Tab", "Control", "ArrowDown", "v")
//   mouse.click(x, y, { button: "left" | "right" })
//   tap(x, y) where `canTap`
//   screenshot({ clip }): the viewport's (or the clip's) pixels, decodePng's
//     { width, height, data }, in device pixels
//   messages(): what the console was told since the last goto or reload, each
//     { type, text }, uncaught errors and unhandled rejections as type "error"
//     (webkit: only with a server that records them, serveRecording)
//   resize(view): a new viewport, as newPage's `view`
//   close()
//   engine, canTap, raw (puppeteer's page; null for webkit)
async function pageOf(engine, page, view = {}) {
  const resize = async (view) => {
    const { width = 800, height = 700, deviceScaleFactor, ...chromiumOnly } = view;
    await page.setViewport({ width, height, ...(deviceScaleFactor ? { deviceScaleFactor } : {}),
      ...(engine === "chromium" ? chromiumOnly : {}) });
  };
  await resize(view);
  const chromiumOnly = engine === "chromium" ? view : {};
  let messages = [];
  page.on("console", (message) => messages.push({ type: message.type(), text: message.text() }));
  page.on("pageerror", (error) => messages.push({ type: "error", text: String(error?.message ?? error) }));
  // Firefox's keys over BiDi know the space only as the character.
  const key = (name) => (engine === "firefox" && name === "Space" ? " " : name);
  const fresh = (act) => async (...args) => {
    messages = [];
    return act(...args);
  };
  return {
    engine, raw: page,
    // Firefox takes taps only where its touch events are on (startBrowser);
    // chromium where the page was opened with a touch screen.
    canTap: engine === "firefox" || Boolean(chromiumOnly.hasTouch),
    goto: fresh((url) => page.goto(url)),
    reload: fresh(() => page.reload()),
    url: () => page.url(),
    evaluate: (fn, ...args) => page.evaluate(fn, ...args),
    keyboard: {
      press: (name) => page.keyboard.press(key(name)),
      type: (text) => page.keyboard.type(text),
      down: (name) => page.keyboard.down(key(name)),
      up: (name) => page.keyboard.up(key(name)),
    },
    mouse: { click: (x, y, options) => page.mouse.click(x, y, options) },
    tap: (x, y) => (engine === "firefox" ? firefoxTap(page, x, y) : page.touchscreen.tap(x, y)),
    screenshot: async ({ clip } = {}) =>
      decodePng(Buffer.from(await page.screenshot({ type: "png", encoding: "base64", ...(clip ? { clip } : {}) }), "base64")),
    messages: async () => messages.slice(),
    resize,
    close: () => page.close(),
  };
}

// A tap in Firefox: puppeteer's gives the touch an altitude angle that
// Firefox ESR 153 refuses (NS_ERROR_ILLEGAL_VALUE), so the same touch is sent
// without one, through its page's BiDi browsing context.
async function firefoxTap(page, x, y) {
  await page.mainFrame().browsingContext.performActions([{ type: "pointer", id: "tarvina-finger",
    parameters: { pointerType: "touch" }, actions: [
      { type: "pointerMove", x: Math.round(x), y: Math.round(y) },
      { type: "pointerDown", button: 0, width: 1, height: 1, pressure: 0.5 },
      { type: "pointerUp", button: 0 }] }]);
}

// A PNG's RGBA pixels, { width, height, data }, decoded here rather than by
// the page, whose processor may be slowed and whose policy allows no images
// from data: addresses.
export function decodePng(png) {
  let at = 8, width = 0, height = 0, channels = 4;
  const compressed = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at), type = png.toString("latin1", at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0); height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error("only 8-bit, non-interlaced screenshots");
      channels = { 2: 3, 6: 4 }[body[9]];
      if (!channels) throw new Error(`screenshot of PNG colour type ${body[9]}`);
    } else if (type === "IDAT") compressed.push(body);
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(compressed));
  const stride = width * channels, rows = Buffer.alloc(stride * height), data = new Uint8Array(width * height * 4);
  for (let y = 0; y < height; y += 1) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const row = y * stride, above = row - stride;
    for (let x = 0; x < stride; x += 1) {
      const a = x >= channels ? rows[row + x - channels] : 0, b = y > 0 ? rows[above + x] : 0;
      let predicted = 0;
      if (filter === 1) predicted = a;
      else if (filter === 2) predicted = b;
      else if (filter === 3) predicted = (a + b) >> 1;
      else if (filter === 4) {
        const c = x >= channels && y > 0 ? rows[above + x - channels] : 0;
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      rows[row + x] = (line[x] + predicted) & 255;
    }
    if (channels === 4) {
      data.set(rows.subarray(row, row + stride), y * width * 4);
    } else {
      for (let x = 0; x < width; x += 1) {
        const i = 4 * (y * width + x);
        data[i] = rows[row + 3 * x]; data[i + 1] = rows[row + 3 * x + 1]; data[i + 2] = rows[row + 3 * x + 2];
        data[i + 3] = 255;
      }
    }
  }
  return { width, height, data };
}

// The part of a decoded shot inside `clip` ({ x, y, width, height }, whole pixels).
export function crop(shot, clip) {
  const x0 = Math.max(0, Math.round(clip.x)), y0 = Math.max(0, Math.round(clip.y));
  const width = Math.max(0, Math.min(shot.width, Math.round(clip.x + clip.width)) - x0);
  const height = Math.max(0, Math.min(shot.height, Math.round(clip.y + clip.height)) - y0);
  const data = new Uint8Array(width * height * 4);
  for (let y = 0; y < height; y += 1) {
    const from = 4 * ((y0 + y) * shot.width + x0);
    data.set(shot.data.subarray(from, from + 4 * width), 4 * y * width);
  }
  return { width, height, data };
}

// The page's pixels, from a page of pageOf's or one of puppeteer's.
export async function pixels(page) {
  if (page.engine) return page.screenshot();
  return decodePng(Buffer.from(await page.screenshot({ type: "png", encoding: "base64" }), "base64"));
}

// A puppeteer screenshot (a base64 PNG) as { width, height, data }.
export async function decoded(page, png) {
  return decodePng(Buffer.from(png, "base64"));
}

// `analyse(shot, ...args)` of a screenshot of the page.
export async function analysed(page, analyse, ...args) {
  return analyse(await pixels(page), ...args);
}

// The bounding box of the window's green, or null when it is not drawn.
export function findWindow(shot) {
  // The window's light green, red 128, green 255, blue 128.
  const d = shot.data;
  let left = Infinity, top = Infinity, right = -1, bottom = -1;
  for (let y = 0; y < shot.height; y += 1) {
    for (let x = 0, i = 4 * y * shot.width; x < shot.width; x += 1, i += 4) {
      if (d[i] === 128 && d[i + 1] === 255 && d[i + 2] === 128) {
        if (x < left) left = x;
        if (x > right) right = x;
        if (y < top) top = y;
        bottom = y;
      }
    }
  }
  return right < 0 ? null : { left, top, width: right - left + 1, height: bottom - top + 1 };
}

// Waits for the game's window on `page`, and gives what the page's news region
// says (the last move's news) as a function to ask again.
export async function shownGame(page) {
  await waitFor("the window", async () => findWindow(await pixels(page)), 30);
  return { news: () => page.evaluate(() => document.getElementById("news").textContent) };
}

// Waits, polling, until `check` gives something, at most `seconds`.
export async function waitFor(what, check, seconds = 30) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const result = await check();
    if (result) return result;
    if (Date.now() > deadline) throw new Error(`gave up waiting for ${what}`);
    await new Promise((done) => setTimeout(done, 50));
  }
}

// The engine a test runs in, from its command line after the site:
//   node TEST.mjs SITE_FOLDER [chromium | firefox | webkit]
export function engineArgument(index = 3) {
  const engine = process.argv[index] || "chromium";
  if (!engines[engine]) {
    console.error(`unknown engine ${engine}: one of ${Object.keys(engines).join(", ")}`);
    process.exit(2);
  }
  return engine;
}

// A test's steps: however they end, `ending` runs (what the test started is
// ended by its own handles), and the process exits 1 if a step threw, after
// printing why, 77 (a skip) if a tool it needs is missing, else 0.
export async function runTest(steps, ending = async () => {}) {
  let status = 0;
  try {
    await steps();
  } catch (error) {
    if (error instanceof Missing) {
      status = 77;
      console.error(`skipped: ${error.message}`);
    } else {
      status = 1;
      console.error(error);
    }
  } finally {
    await ending();
  }
  process.exit(status);
}
