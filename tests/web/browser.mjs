// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the browser tests and the benchmark share: the site served on
// 127.0.0.1, Debian's chromium started headless with a profile of its own, and
// the game's window found on the page by its green.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

export { serve, types } from "../../scripts/serve_site.mjs";

// The window's layout as the build wrote it beside the site
// (window/layout_json.cpp): its size, and each control by its name, in the
// window's pixels.
export function layoutOf(site) {
  const layout = JSON.parse(fs.readFileSync(path.join(site, "..", "layout.json"), "utf8"));
  return { ...layout, controls: Object.fromEntries(layout.controls.map((control) => [control.name, control])) };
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
  throw new Error(`${name} is not on the PATH; set TARVINA_CHROMIUM to the browser`);
}

// Headless unless `visible`, on the X server in DISPLAY then, with `extra` arguments.
export async function startBrowser({ visible = false, extra = [] } = {}) {
  const executablePath = process.env.TARVINA_CHROMIUM || onPath("chromium");
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tarvina-chromium-"));
  // No offer to translate the Ukrainian page, which would take the focus from it.
  fs.mkdirSync(path.join(profile, "Default"));
  fs.writeFileSync(path.join(profile, "Default", "Preferences"), JSON.stringify({ translate: { enabled: false } }));
  const args = [...(visible ? [] : ["--headless"]), "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    // Qt draws with WebGL, which without a GPU is chromium's software renderer.
    "--enable-unsafe-swiftshader",
    `--user-data-dir=${profile}`, "--window-size=800,700", ...extra];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  // Its home and caches in the profile too: chromium writes crash reports and
  // dconf's cache there, whatever --user-data-dir says.
  const env = { ...process.env, HOME: profile, XDG_CONFIG_HOME: path.join(profile, "config"),
    XDG_CACHE_HOME: path.join(profile, "cache") };
  const browser = await puppeteer.launch({ executablePath, headless: !visible, args, pipe: true, env,
    defaultViewport: visible ? null : { width: 800, height: 700 } });
  const pid = browser.process().pid;
  // Ended by its id: puppeteer starts it as the leader of a process group of its
  // own, so the group's id reaches its renderers and helpers too.
  const kill = () => {
    try { process.kill(-pid, "SIGKILL"); } catch {}
  };
  // Also when the caller dies of an uncaught error.
  process.on("exit", () => {
    kill();
    try { fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10 }); } catch {}
  });
  const end = async () => {
    await Promise.race([browser.close().catch(() => {}), new Promise((done) => setTimeout(done, 5000))]);
    kill();
    fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
  };
  return { browser, end };
}

// A screenshot (a base64 PNG) as {width, height, data} (RGBA), decoded by the page.
export async function decoded(page, png) {
  return analysedShot(page, png, (shot) => ({ width: shot.width, height: shot.height, data: Array.from(shot.data) }));
}

// The page's pixels, read from a screenshot.
export async function pixels(page) {
  return decoded(page, await page.screenshot({ type: "png", encoding: "base64" }));
}

// `analyse(shot, ...args)` of a screenshot of the page, run in the page, so
// that only its answer crosses over: a phone's screenshot is millions of
// pixels. `analyse` is sent as its source, so it uses nothing from outside.
export async function analysed(page, analyse, ...args) {
  return analysedShot(page, await page.screenshot({ type: "png", encoding: "base64" }), analyse, ...args);
}

async function analysedShot(page, png, analyse, ...args) {
  return page.evaluate(async (data, source, args) => {
    const image = new Image();
    image.src = "data:image/png;base64," + data;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const shot = { width: image.width, height: image.height,
      data: context.getImageData(0, 0, image.width, image.height).data };
    return (0, eval)(`(${source})`)(shot, ...args);
  }, png, analyse.toString(), args);
}

// The bounding box of the window's green, or null when it is not drawn.
export function findWindow(shot) {
  // The window's light green, red 128, green 255, blue 128.
  const isGreen = (d, i) => d[i] === 128 && d[i + 1] === 255 && d[i + 2] === 128;
  let left = Infinity, top = Infinity, right = -1, bottom = -1;
  for (let y = 0; y < shot.height; y += 1) {
    for (let x = 0; x < shot.width; x += 1) {
      if (isGreen(shot.data, 4 * (y * shot.width + x))) {
        left = Math.min(left, x); right = Math.max(right, x);
        top = Math.min(top, y); bottom = Math.max(bottom, y);
      }
    }
  }
  return right < 0 ? null : { left, top, width: right - left + 1, height: bottom - top + 1 };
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

// A test's steps: however they end, `ending` runs (what the test started is
// ended by its own handles), and the process exits 1 if a step threw, after
// printing why, else 0.
export async function runTest(steps, ending) {
  let failed = false;
  try {
    await steps();
  } catch (error) {
    failed = true;
    console.error(error);
  } finally {
    await ending();
  }
  process.exit(failed ? 1 : 0);
}
