// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page around the program: its messages, its fit to small screens, what it
// tells a screen reader and its typing on touch screens. It talks with the
// program only as window/wasm/page.h says.
"use strict";
const screen = document.getElementById("screen");
const status = document.getElementById("status");
const message = document.getElementById("message");
// Shown when the game ends: a page cannot close itself.
function showEnd() {
  document.body.classList.add("ended");
  message.style.display = "flex";
  status.innerHTML = 'Гру закінчено. <a id="again" href="">Почати знову</a>';
}
function show(text) {
  document.body.classList.add("loading");
  message.style.display = "flex";
  status.textContent = text;
}
window.addEventListener("tarvina-ended", showEnd);
if (typeof WebAssembly !== "object") {
  show("Для гри потрібен браузер, що підтримує WebAssembly.");
} else {
  show("Гра завантажується…");
}
screen.focus();

// The whole window in view on any screen. Where the screen is smaller than
// the window and its frame, the page is made wide enough for the browser to
// zoom out until it fits both ways; Qt multiplies its pixel ratio by that
// zoom, so the window is still drawn one pixel per device pixel. Elsewhere it
// keeps its natural size. Done again whenever the screen turns.
const viewport = document.querySelector('meta[name="viewport"]');
// The window and its frame, as large as the page makes the canvas.
const framed = { width: parseFloat(getComputedStyle(screen).width), height: parseFloat(getComputedStyle(screen).height) };
function fit() {
  const zoom = window.visualViewport ? visualViewport.scale : 1;
  const width = document.documentElement.clientWidth * zoom;
  const height = document.documentElement.clientHeight * zoom;
  let content = "width=device-width, initial-scale=1";
  if (width < framed.width || height < framed.height) {
    const wanted = Math.ceil(Math.max(framed.width, framed.height * width / height));
    // A page a pixel wider fits as well; keeping it spares a resize that
    // would only round the other way.
    const now = /^width=(\d+)/.exec(viewport.content);
    if (now && Number(now[1]) >= wanted && Number(now[1]) <= wanted + 1) return;
    // The zoom is named too, for a frame: a browser keeps the zoom it has
    // when only the width changes. It is then left out again, since a page
    // that starts zoomed out counts as one made for no phone.
    content = `width=${wanted}, initial-scale=${width / wanted}`;
    const named = content;
    requestAnimationFrame(() => requestAnimationFrame(() => {
      if (viewport.content === named) viewport.content = `width=${wanted}`;
    }));
  }
  if (viewport.content !== content) viewport.content = content;
}
fit();
window.addEventListener("resize", fit);

// What the game says to a screen reader, each line a new paragraph of its
// live region, so that the same words twice are read twice.
function say(region, text) {
  const line = document.createElement("p");
  line.textContent = text;
  document.getElementById(region).replaceChildren(line);
}
window.addEventListener("tarvina-focus", (event) => say("focus", event.detail));
window.addEventListener("tarvina-news", (event) => say("news", event.detail));

// Typing on a touch screen. A tap that leaves the game's focus in the entry
// focuses the page's input, which is what opens the screen's keyboard. Keys
// pressed there go on to the canvas, where Qt takes them as any key; what
// arrives as text instead (a soft keyboard's, an autocomplete's, several
// characters at once) goes to the entry whole, and what is still being
// composed is shown in it until it is done.
const typing = document.getElementById("typing");
// The program once it runs (start.js), or nothing.
const game = () => loader && loader.module && loader.module();
// A key pressed on the page's own elements (the input, and the tree, tree.js),
// handed on to the canvas as Qt listens for keys; what Qt took goes no further.
function passKeyOn(event) {
  const copy = new KeyboardEvent(event.type, { key: event.key, code: event.code, location: event.location,
    repeat: event.repeat, ctrlKey: event.ctrlKey, shiftKey: event.shiftKey, altKey: event.altKey,
    metaKey: event.metaKey, bubbles: true, cancelable: true });
  if (!screen.dispatchEvent(copy)) event.preventDefault();
}
for (const type of ["keydown", "keyup"]) {
  typing.addEventListener(type, (event) => {
    // A keyboard's composing, which comes as text.
    if (event.isComposing || event.key === "Unidentified" || event.key === "Process") return;
    passKeyOn(event);
  });
}
// After Qt's own handling of the tap, which took it (so no mouse events
// follow to take the focus back).
document.addEventListener("touchend", (event) => {
  // (On the canvas, or on the tree over it: tree.js.)
  if (!(event.target === screen || event.target.closest?.("#tree")) || !game() || !game().tarvinaTakesText) return;
  if (game().tarvinaTakesText()) {
    if (document.activeElement !== typing) typing.focus({ preventScroll: true });
  } else if (document.activeElement === typing) {
    screen.focus({ preventScroll: true });
  }
});
let composing = false;
// What the input holds goes to the entry: while it is being composed, to be
// shown there; once done, typed into it, and the input is emptied. Done with
// nothing, after composing, takes back what was shown.
function handOver(done) {
  const text = typing.value;
  if (done) typing.value = "";
  if (game()) game().tarvinaType(text, done);
}
typing.addEventListener("compositionstart", () => { composing = true; });
typing.addEventListener("compositionend", () => {
  composing = false;
  handOver(true);
});
typing.addEventListener("beforeinput", (event) => {
  // Pasted text reaches the entry from the paste event, below.
  if (event.inputType === "insertFromPaste") event.preventDefault();
});

// Pasting. Qt 6.4 takes the page's paste events in browsers that name
// themselves chrome; elsewhere it listens on the canvas alone, which a paste
// into the input never reaches, and it reads the pasted text by the types the
// event lists, which WebKit lists none of. There the page takes every paste
// first, and Qt none: its text is typed into the entry as the input's is.
if (!window.chrome) {
  window.addEventListener("paste", (event) => {
    event.preventDefault();
    event.stopImmediatePropagation();
    const text = event.clipboardData ? event.clipboardData.getData("text/plain") : "";
    if (text && game()) game().tarvinaType(text, true);
  }, true);
}
// Copying the page's own text copies that text: in chrome Qt 6.4 takes every
// copy and cut on the page, and puts what its own clipboard holds in its place.
for (const type of ["copy", "cut"]) {
  window.addEventListener(type, (event) => {
    if (event.target !== screen && event.target !== typing) event.stopImmediatePropagation();
  }, true);
}
typing.addEventListener("input", (event) => {
  if (composing || event.isComposing) handOver(false);
  else if (typing.value) handOver(true);
});
