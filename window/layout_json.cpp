// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Prints the window's layout as JSON, for what is built or tested outside C++:
// the browser page takes the window's size and the entry's place from it, the
// browser build the credits line's letters, and the browser tests where each
// control stands. Plain C++: built for the machine that runs it.
#include <cstdio>
#include <string>
#include <string_view>

#include "window/layout.h"

namespace {

std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  return quoted + '"';
}

const char* KindName(layout::Kind kind) {
  switch (kind) {
    case layout::Kind::Picture: return "picture";
    case layout::Kind::Button: return "button";
    case layout::Kind::History: return "history";
    case layout::Kind::Entry: return "entry";
    case layout::Kind::Label: return "label";
    case layout::Kind::StatusLine: return "statusLine";
  }
  return "";
}

std::string Names(const layout::Row* rows, std::size_t count) {
  std::string names;
  for (std::size_t i = 0; i < count; ++i) names += (i ? ", " : "") + Quoted((*rows[i]).name);
  return names;
}

}  // namespace

int main() {
  using layout::Pixels;
  std::printf("{\n  \"caption\": %s,\n  \"width\": %d,\n  \"height\": %d,\n  \"controls\": [\n",
              Quoted(layout::kCaption).c_str(), Pixels(layout::kClientWidth), Pixels(layout::kClientHeight));
  for (std::size_t index = 0; index < layout::kControlCount; ++index) {
    const layout::Control& control = layout::kControls[index];
    const int level = layout::LevelOf(index);
    std::printf("    {\"name\": %s, \"kind\": \"%s\", \"left\": %d, \"top\": %d, \"width\": %d, \"height\": %d, \"text\": %s}%s\n",
                Quoted(control.name).c_str(), KindName(control.kind), Pixels(control.left), Pixels(control.top),
                Pixels(control.width), Pixels(control.height), Quoted(level ? game::kLevels[std::size_t(level - 1)].caption : control.text).c_str(),
                index + 1 < layout::kControlCount ? "," : "");
  }
  std::printf("  ],\n  \"readingOrder\": [%s],\n  \"focusOrder\": [%s]\n}\n",
              Names(layout::kReadingOrder, std::size(layout::kReadingOrder)).c_str(),
              Names(layout::kFocusOrder, std::size(layout::kFocusOrder)).c_str());
}
