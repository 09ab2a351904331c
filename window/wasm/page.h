// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QAccessibleEvent;

// What the program and its page (web/index.html, web/page.js, web/tree.js)
// say to each other, and nothing more; the page's scripts keep to these names.
//
// Events the program dispatches on the page's window:
//   tarvina-ended   the program has ended; the page says so and offers a new start
//   tarvina-focus   `detail`: the control the focus reached, as a reader says it,
//                   where the page's tree does not show it (a context menu's items)
//   tarvina-news    `detail`: the news of the last move
// Functions the program puts on its module, which the page calls:
//   tarvinaTakesText()        whether the control with the focus takes typed text
//   tarvinaType(text, done)   text typed on the page's own input: `done`, typed
//                             whole; else still being composed, shown until replaced
//   tarvinaDrawAgain()        the page's zoom or the screen's pixel ratio changed
//   tarvinaAct(id, row)       a reader activated the tree's element of the control
//                             `id` (or of its row `row`, else -1): the control is
//                             pressed, or given the focus, as its accessible action does
//   tarvinaFocus(id, row)     a reader put the page's focus on that element: the control
//                             (or row) takes Qt's focus
// A function the page puts on its window, which the program calls when there is one:
//   tarvinaTree(json)         what changed in the window's accessibility tree since
//                             the last call, the first call giving all of it:
//     {"name": the window's,
//      "controls": [{"id", "role", "name", "description", "value" (a text box's),
//                    "hidden", "disabled", "focusable", "x", "y", "width", "height"}, ...],
//      "rows": {"from", "added": [row names], "selected", "first", "shown",
//               "x", "y", "width", "height"},
//      "focus": {"id", "row", "again"}}
//   `controls`: the window's accessible children in reading order the first time,
//   then each that changed; `role`: button, textbox, listbox, img, status or text;
//   places in the page's pixels from the canvas's top left. `rows`: the history's
//   rows from `from` on (all that follow are replaced); the selected row (-1 for
//   none); the first row in view, how many are, and the first one's place. `focus`:
//   the control with Qt's focus and its selected row (or -1); `again` when the focus
//   came back to it from elsewhere. Each part is there only when it changed.

inline constexpr char kEndedEvent[] = "tarvina-ended";
inline constexpr char kFocusEvent[] = "tarvina-focus";
inline constexpr char kNewsEvent[] = "tarvina-news";

// The parts of the browser's platform that work with the page, started by platform.cpp.

// Typing on a touch screen through the page's own input (typing.cpp); before
// the application is made, since it keeps Qt's own input handling away.
void StartTyping();

// What a screen reader is told, written into the page's live regions
// (speech.cpp): the news, and a focus the page's tree does not show.
void Speak(QAccessibleEvent* event, bool focusShown);

// The window's accessibility tree mirrored on the page (tree.cpp), if the page
// shows one; once the application exists. NoteInTree takes in what an
// accessibility event changed, and says whether the tree shows its focus.
void StartTree();
bool NoteInTree(QAccessibleEvent* event);

// An event named `kind` on the page's window, with `detail` when given.
void TellPage(const char* kind, const char* detail = nullptr);
