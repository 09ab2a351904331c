// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's accessibility tree on the page, as window/wasm/page.h says it
// comes (tarvinaTree): an invisible element over each control's pixels, with
// the control's role, name, description, value and state, and the history's
// rows inside its list. A screen reader reads these, in browse mode, in the
// window's reading order, and a touch reader finds each control under the
// finger and activates it.
//
// The canvas stays an application and keeps the keyboard focus, so that
// every key goes to Qt as before, and a reader in its focus mode hands them
// on. The tree is an application too, named as the window is: the element of
// the control with Qt's focus is the canvas's active descendant, which a
// reader says as it says a focused control, and being inside an application,
// keeps the reader in its focus mode. (The canvas cannot own the tree: Qt
// makes it editable, for the clipboard's events, and browsers let no
// editable element own others.) The elements lie over the canvas and take
// its pointer and touch input, since a reader's touch finds only what a tap
// would hit; they hand every such event on to the canvas, where Qt takes it as
// before. A reader's activation that comes as such events (a click simulated
// at the element's centre, a touch) reaches Qt that way; one that comes as a
// bare click is handed to the program as the control's accessible action.
"use strict";
// From page.js: the canvas (screen), the page's input (typing), the program
// (game) and the keys' way on to the canvas (passKeyOn).
{
  const tree = document.createElement("div");
  tree.id = "tree";
  tree.hidden = true;
  // Exactly over the canvas, which is the body's box; drawn clear, and none
  // of its text selected or its elements dragged by a long press.
  Object.assign(tree.style, { position: "absolute", inset: "0", overflow: "hidden", color: "transparent",
    userSelect: "none", webkitUserSelect: "none", webkitTouchCallout: "none", touchAction: "none",
    webkitTapHighlightColor: "transparent", font: "12px serif" });
  tree.setAttribute("role", "application");
  screen.after(tree);

  const parts = new Map();  // each control's element, by its name
  const sent = new Map();  // what each element was last told, by its control's name
  let history = null;  // the history's element: its list, its view and its rows
  let listPlace = null;
  let selected = null;
  const rowsInBlock = 100;
  let activeFor = null;  // the element the active descendant names

  function place(element, { x, y, width, height }) {
    Object.assign(element.style, { left: `${x}px`, top: `${y}px`, width: `${width}px`, height: `${height}px` });
  }

  // The last time a press went on to Qt from the pointer or a touch: the click
  // that follows it is the same press, already taken.
  let pressed = -Infinity;

  // A reader's activation of the element of the control `id` (and its row).
  function act(id, row) {
    const program = game();
    if (!program || !program.tarvinaAct) return;
    if (performance.now() - pressed > 1000) program.tarvinaAct(id, row);
    // A touch reader that opens the entry gets the screen's keyboard, as a tap does.
    if (matchMedia("(pointer: coarse)").matches && program.tarvinaTakesText() && document.activeElement !== typing) {
      typing.focus({ preventScroll: true });
    }
  }

  function part(control) {
    let element = parts.get(control.id);
    if (!element) {
      element = document.createElement("div");
      element.id = `tree-${control.id}`;
      element.style.position = "absolute";
      element.style.overflow = "hidden";
      element.style.whiteSpace = "nowrap";
      parts.set(control.id, element);
      tree.append(element);
      if (control.role === "listbox") {
        // The rows in view through a window the size of the list's inside;
        // the others lie outside it, read but not found under a finger.
        const view = document.createElement("div");
        const rows = document.createElement("div");
        view.style.position = "absolute";
        view.style.overflow = "hidden";
        view.append(rows);
        element.append(view);
        history = { id: control.id, element, view, rows, all: [], first: 0, height: 0 };
      }
    }
    // Only what changed is written: each write makes the page lay the tree out again.
    const was = sent.get(control.id) || {};
    sent.set(control.id, control);
    const changed = (name) => was[name] !== control[name];
    if (changed("role")) {
      if (control.role === "text") element.removeAttribute("role");
      else element.setAttribute("role", control.role);
      // The status line is told as news already: not a live region as well.
      if (control.role === "status") element.setAttribute("aria-live", "off");
    }
    // (The status line is named by its text, as on the desktop, where a reader's
    // command for the status bar finds it: firefox's Orca does.)
    if (changed("name") && ["textbox", "listbox", "img", "status"].includes(control.role)) {
      element.setAttribute("aria-label", control.name);
    }
    if (control.role === "textbox" ? changed("value") : changed("name") && control.role !== "listbox" && control.role !== "img") {
      element.textContent = control.role === "textbox" ? control.value : control.name;
    }
    if (changed("description")) {
      if (control.description) element.setAttribute("aria-description", control.description);
      else element.removeAttribute("aria-description");
    }
    // Focusable as the control is, so that a reader tells it as a control,
    // not as something to click; the page's focus is put there only by a
    // reader (below). Not the text box: one the page cannot type into is told
    // as read-only once it is focusable.
    if (changed("focusable") || changed("role")) {
      if (control.focusable && control.role !== "textbox") element.tabIndex = -1;
      else element.removeAttribute("tabindex");
    }
    if (changed("disabled")) {
      if (control.disabled) element.setAttribute("aria-disabled", "true");
      else element.removeAttribute("aria-disabled");
    }
    if (changed("hidden")) element.hidden = control.hidden;
    if (changed("x") || changed("y") || changed("width") || changed("height")) place(element, control);
    if (history && element === history.element && (changed("x") || changed("y") || changed("height"))) {
      listPlace = control;
      placeRows();
    }
  }

  function placeRows() {
    if (!history || !listPlace || !history.height) return;
    const frame = history.y - listPlace.y;
    place(history.view, { x: history.x - listPlace.x, y: frame, width: history.width,
      height: Math.max(0, listPlace.height - 2 * frame) });
    history.rows.style.transform = `translateY(${-history.first * history.height}px)`;
    // Every row as high as the list's, set once on the column.
    history.rows.style.setProperty("--row-height", `${history.height}px`);
  }

  function rows(change) {
    if (!history) return;
    const list = history.rows, all = history.all;
    if (change.added) {
      // (Counted here: the page counts an element's children by walking them.)
      while (all.length > change.from) all.pop().remove();
      while (list.lastChild && !list.lastChild.firstChild) list.lastChild.remove();
      for (const name of change.added) {
        // In blocks of a hundred rows, each of a fixed height and laid out and
        // drawn only when in view, so that a row added costs the same however
        // many came before it.
        if (all.length % rowsInBlock === 0) {
          const block = document.createElement("div");
          Object.assign(block.style, { height: `calc(${rowsInBlock} * var(--row-height))`, contain: "strict",
            contentVisibility: "auto" });
          list.append(block);
        }
        const row = document.createElement("div");
        row.id = `tree-row-${all.length}`;
        row.setAttribute("role", "option");
        row.tabIndex = -1;
        row.textContent = name;
        row.style.height = "var(--row-height)";
        all.push(row);
        list.lastChild.append(row);
      }
    }
    if ("selected" in change) {
      if (selected) selected.removeAttribute("aria-selected");
      selected = all[change.selected] || null;
      if (selected) selected.setAttribute("aria-selected", "true");
    }
    if ("first" in change && ["first", "x", "y", "width", "height"].some((name) => history[name] !== change[name])) {
      Object.assign(history, { first: change.first, x: change.x, y: change.y, width: change.width,
        height: change.height });
      placeRows();
    }
  }

  function focus(change) {
    const element = change.row >= 0 ? history && history.all[change.row] : parts.get(change.id);
    if (!element) {
      screen.removeAttribute("aria-activedescendant");
      activeFor = null;
      return;
    }
    if (change.again && element === activeFor) {
      // A reader tells a change of the active descendant, not the same one set again.
      screen.removeAttribute("aria-activedescendant");
      requestAnimationFrame(() => {
        if (activeFor === element) screen.setAttribute("aria-activedescendant", element.id);
      });
    } else {
      activeFor = element;
      screen.setAttribute("aria-activedescendant", element.id);
    }
    // Where a reader put the page's focus on an element, it follows Qt's:
    // to the element, to the page's input for the entry, else back to the
    // canvas. So it does from the page's input, once a touch has ended there
    // (page.js settles the focus after one).
    if (readerFocus || (document.activeElement === typing && !touching)) {
      const to = element === parts.get("entry") ? typing : element.tabIndex === -1 ? element : screen;
      if (document.activeElement !== to) to.focus({ preventScroll: true });
    }
  }
  // Whether a reader put the page's focus in the tree (or on the entry's
  // stand-in, the page's input, from there); anywhere else ends it.
  let readerFocus = false;
  document.addEventListener("focusin", (event) => {
    if (tree.contains(event.target)) readerFocus = true;
    else if (event.target.id !== "typing") readerFocus = false;
  });

  // A reader that puts the page's focus on an element (some do as they read)
  // gives its control Qt's focus; the keys pressed there go on to the canvas.
  tree.addEventListener("focusin", (event) => {
    const element = event.target.closest("#tree [id]");
    const program = game();
    if (!element || element === activeFor || !program || !program.tarvinaFocus) return;
    const row = /^tree-row-(\d+)$/.exec(element.id);
    if (row && history) program.tarvinaFocus(history.id, Number(row[1]));
    else if (!row) program.tarvinaFocus(element.id.slice("tree-".length), -1);
  });
  for (const type of ["keydown", "keyup"]) tree.addEventListener(type, passKeyOn);

  // One listener for all: an element that listens itself is told to a reader
  // as one to click, besides its role.
  tree.addEventListener("click", (event) => {
    const element = event.target.closest("#tree [id]");
    if (!element) return;
    const row = /^tree-row-(\d+)$/.exec(element.id);
    if (row && history) act(history.id, Number(row[1]));
    else if (!row) act(element.id.slice("tree-".length), -1);
  });

  window.tarvinaTree = (json) => {
    const change = JSON.parse(json);
    if (change.name !== undefined) tree.setAttribute("aria-label", change.name);
    for (const control of change.controls || []) part(control);
    if (change.rows) rows(change.rows);
    if (change.focus) focus(change.focus);
    tree.hidden = false;
  };
  window.addEventListener("tarvina-ended", () => {
    tree.hidden = true;
    screen.removeAttribute("aria-activedescendant");
  });

  // Qt's pointer and touch input, handed on to the canvas from the tree that
  // lies over it: the same events, at the same places, and what Qt takes is
  // taken here too (no page scroll, no click after a tap, no focus moved).
  const mouseLike = ["clientX", "clientY", "screenX", "screenY", "button", "buttons", "ctrlKey", "shiftKey",
    "altKey", "metaKey", "pointerId", "pointerType", "isPrimary", "pressure", "width", "height", "detail",
    "movementX", "movementY", "deltaX", "deltaY", "deltaZ", "deltaMode", "relatedTarget"];
  function handOn(event, copy) {
    const at = screen.getBoundingClientRect();
    for (const [name, value] of [["offsetX", event.clientX - at.left], ["offsetY", event.clientY - at.top]]) {
      if (event.clientX !== undefined) Object.defineProperty(copy, name, { value });
    }
    if (!screen.dispatchEvent(copy)) event.preventDefault();
  }
  function copied(event, Kind) {
    const init = { bubbles: true, cancelable: true, composed: true };
    for (const name of mouseLike) if (event[name] !== undefined) init[name] = event[name];
    return new Kind(event.type, init);
  }
  for (const type of ["pointerdown", "pointermove", "pointerup", "pointerenter", "pointerleave"]) {
    tree.addEventListener(type, (event) => {
      // Boundary events of the tree's own elements, and those of Qt's own
      // capture of the pointer (which then goes to the canvas itself), are not Qt's.
      if ((type === "pointerenter" || type === "pointerleave") && event.target !== tree) return;
      if (type === "pointerleave" && screen.hasPointerCapture(event.pointerId)) return;
      if (type === "pointerdown" || type === "pointerup") pressed = performance.now();
      handOn(event, copied(event, PointerEvent));
    });
  }
  tree.addEventListener("wheel", (event) => handOn(event, copied(event, WheelEvent)), { passive: false });
  // A reader's activation can come as a touch with mouse events inside it
  // (firefox's: a touch's start, a mouse press, the touch's end, the mouse's
  // release, a click), which a real touch never has: its press is taken back
  // from Qt, and the click that follows does the activation.
  let touching = null;  // the touch handed on and not yet ended
  const handTouch = (type, event) => {
    // What emscripten reads of a touch event; every touch is on the canvas.
    const copy = new Event(type, { bubbles: true, cancelable: true });
    for (const [name, value] of [["touches", type === "touchcancel" ? [] : event.touches],
      ["changedTouches", event.changedTouches], ["targetTouches", type === "touchcancel" ? [] : event.touches],
      ["ctrlKey", event.ctrlKey], ["shiftKey", event.shiftKey], ["altKey", event.altKey], ["metaKey", event.metaKey]]) {
      Object.defineProperty(copy, name, { value });
    }
    return screen.dispatchEvent(copy);
  };
  for (const type of ["touchstart", "touchmove", "touchend", "touchcancel"]) {
    tree.addEventListener(type, (event) => {
      if (type === "touchstart") touching = event;
      else if (!touching) return;
      if (type === "touchend" || type === "touchcancel") touching = null;
      if (type === "touchstart" || type === "touchend") pressed = performance.now();
      if (!handTouch(type, event)) event.preventDefault();
    }, { passive: false });
  }
  tree.addEventListener("mousedown", (event) => {
    if (!touching) return;
    handTouch("touchcancel", touching);
    touching = null;
    pressed = -Infinity;
  }, true);
  // The canvas keeps the keyboard focus, and the page's own menu stays away, as on the canvas.
  tree.addEventListener("mousedown", (event) => event.preventDefault());
  tree.addEventListener("contextmenu", (event) => event.preventDefault());
  // Qt captures the pointer on the canvas at a press and frees it at the
  // release; a press simulated for a reader has no pointer to capture.
  for (const name of ["setPointerCapture", "releasePointerCapture"]) {
    const own = screen[name];
    screen[name] = function (id) {
      try { own.call(this, id); } catch {}
    };
  }
  // Qt's cursor, which it sets on the canvas, shown over the tree.
  new MutationObserver(() => { tree.style.cursor = screen.style.cursor; })
    .observe(screen, { attributes: true, attributeFilter: ["style"] });
}
