// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// WebKitGTK driven over classic WebDriver: WebKitWebDriver started on a port of
// its own, which starts its MiniBrowser on the X server in DISPLAY, and the
// few commands the tests need, over node's fetch. Its pages have the interface
// of browser.mjs's pageOf.
import { spawn } from "node:child_process";
import fs from "node:fs";
import net from "node:net";
import { decodePng, crop } from "./browser.mjs";

// WebDriver's key values for puppeteer's key names; other keys are their own character.
const keys = {
  Space: " ", Tab: "\uE004", Enter: "\uE007", Escape: "\uE00C", Backspace: "\uE003", Delete: "\uE017",
  Shift: "\uE008", Control: "\uE009", Alt: "\uE00A", Meta: "\uE03D",
  ArrowLeft: "\uE012", ArrowUp: "\uE013", ArrowRight: "\uE014", ArrowDown: "\uE015", Home: "\uE011", End: "\uE010",
};
const keyValue = (key) => {
  if (keys[key]) return keys[key];
  if ([...key].length !== 1) throw new Error(`no WebDriver key for ${key}`);
  return key;
};

// A port no one listens on now.
async function freePort() {
  const server = net.createServer();
  await new Promise((done) => server.listen(0, "127.0.0.1", done));
  const { port } = server.address();
  await new Promise((done) => server.close(done));
  return port;
}

// Starts `driver` (WebKitWebDriver) with `env`, its output to `log`, and a
// session in a new MiniBrowser. Returns { pid, newPage(view), close() }.
export async function startWebKit({ driver, env, log }) {
  const port = await freePort();
  const out = fs.openSync(log, "a");
  // A process group of its own, which its MiniBrowser and web processes join.
  const child = spawn(driver, [`--port=${port}`], { env, stdio: ["ignore", out, out], detached: true });
  fs.closeSync(out);
  const base = `http://127.0.0.1:${port}`;
  const call = async (method, where, body) => {
    const response = await fetch(base + where, { method, headers: { "Content-Type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body) });
    const answer = await response.json();
    if (!response.ok || answer.value?.error) {
      throw new Error(`WebDriver ${method} ${where}: ${answer.value?.error}: ${answer.value?.message}`);
    }
    return answer.value;
  };
  const deadline = Date.now() + 30000;
  for (;;) {
    try {
      if ((await call("GET", "/status")).ready) break;
    } catch {}
    if (child.exitCode !== null) throw new Error(`${driver} ended at once; see ${log}`);
    if (Date.now() > deadline) throw new Error(`gave up waiting for ${driver} to answer on port ${port}`);
    await new Promise((done) => setTimeout(done, 50));
  }
  const { sessionId } = await call("POST", "/session", { capabilities: { alwaysMatch: {
    "webkitgtk:browserOptions": { args: ["--automation"] }, timeouts: { script: 60000 } } } });
  const session = (method, where, body) => call(method, `/session/${sessionId}${where}`, body);

  // Commands go to one window at a time: each page switches to its own first.
  let current = await session("GET", "/window");
  let first = true;
  const newPage = async (view = {}) => {
    let handle;
    if (first) {
      handle = current;
      first = false;
    } else {
      handle = (await session("POST", "/window/new", { type: "window" })).handle;
    }
    const use = async () => {
      if (current !== handle) {
        await session("POST", "/window", { handle });
        current = handle;
      }
    };
    await use();
    await sizeViewport(session, view.width || 800, view.height || 700);
    const page = webkitPage(session, use, handle);
    page.resize = async (view) => {
      await use();
      await sizeViewport(session, view.width || 800, view.height || 700);
    };
    return page;
  };
  return { pid: child.pid, newPage, close: () => call("DELETE", `/session/${sessionId}`) };
}

// The window sized so that its viewport is `width` × `height`: what the window
// adds around it is measured, then added.
async function sizeViewport(session, width, height) {
  const inner = () => session("POST", "/execute/sync", { script: "return [innerWidth, innerHeight]", args: [] });
  await session("POST", "/window/rect", { width, height });
  const [w, h] = await inner();
  if (w !== width || h !== height) await session("POST", "/window/rect", { width: 2 * width - w, height: 2 * height - h });
}

function webkitPage(session, use, handle) {
  // fn(...args) run in the page, its promise awaited; errors come back as text.
  const evaluate = async (fn, ...args) => {
    await use();
    const script = `const done = arguments[arguments.length - 1];
      const args = Array.prototype.slice.call(arguments, 0, -1);
      Promise.resolve().then(() => (${fn.toString()})(...args)).then(
        (value) => done({ value: value === undefined ? null : value }),
        (error) => done({ error: String(error && error.stack || error) }));`;
    const answer = await session("POST", "/execute/async", { script, args });
    if (answer.error) throw new Error(`in the page: ${answer.error}`);
    return answer.value;
  };
  const keyActions = (actions) => session("POST", "/actions", { actions: [{ type: "key", id: "keyboard", actions }] });
  const pointer = (pointerType, actions) => session("POST", "/actions", { actions: [{ type: "pointer",
    id: pointerType, parameters: { pointerType }, actions }] });
  const buttons = { left: 0, middle: 1, right: 2 };
  return {
    engine: "webkit", raw: null,
    // WebKitGTK's WebDriver has no touch input.
    canTap: false,
    goto: async (url) => { await use(); await session("POST", "/url", { url }); },
    reload: async () => { await use(); await session("POST", "/refresh", {}); },
    url: async () => { await use(); return session("GET", "/url"); },
    evaluate,
    keyboard: {
      press: async (key) => { await use(); await keyActions([{ type: "keyDown", value: keyValue(key) }, { type: "keyUp", value: keyValue(key) }]); },
      type: async (text) => {
        await use();
        await keyActions([...text].flatMap((value) => [{ type: "keyDown", value }, { type: "keyUp", value }]));
      },
      down: async (key) => { await use(); await keyActions([{ type: "keyDown", value: keyValue(key) }]); },
      up: async (key) => { await use(); await keyActions([{ type: "keyUp", value: keyValue(key) }]); },
    },
    mouse: {
      click: async (x, y, { button = "left" } = {}) => {
        await use();
        await pointer("mouse", [{ type: "pointerMove", x: Math.round(x), y: Math.round(y), origin: "viewport" },
          { type: "pointerDown", button: buttons[button] }, { type: "pointerUp", button: buttons[button] }]);
      },
    },
    tap: async () => { throw new Error("WebKitGTK's WebDriver has no touch input"); },
    screenshot: async ({ clip } = {}) => {
      await use();
      const shot = decodePng(Buffer.from(await session("GET", "/screenshot"), "base64"));
      return clip ? crop(shot, clip) : shot;
    },
    // What the page's recorder (serveRecording) kept.
    messages: () => evaluate(() => (window.tarvinaConsole || []).slice()),
    close: async () => { await use(); await session("DELETE", "/window"); },
    handle,
  };
}
