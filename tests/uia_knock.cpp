// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader does first: asks each shown window of Qt's for its UI
// Automation provider (WM_GETOBJECT), which has Qt load the UI Automation core
// and start telling it its events. Run under wine beside the game by
// tests/tst_winereader.cpp, whose stand-in core (tests/uia_core.cpp) takes it
// from there. Exits 0 once a window answered, 1 if none did.
#include <windows.h>

#include <cwchar>

namespace {

// The object a UI Automation client asks a window for.
constexpr LONG kRootObject = -25;

BOOL CALLBACK Knock(HWND window, LPARAM answered) {
  wchar_t type[64];
  if (!IsWindowVisible(window) || !GetClassNameW(window, type, 64) || std::wcsncmp(type, L"Qt", 2) != 0) return TRUE;
  DWORD_PTR result = 0;
  if (SendMessageTimeoutW(window, WM_GETOBJECT, 0, LPARAM(kRootObject), SMTO_ABORTIFHUNG, 20000, &result)) {
    *reinterpret_cast<bool*>(answered) = true;
  }
  return TRUE;
}

}  // namespace

int main() {
  bool answered = false;
  EnumWindows(Knock, LPARAM(&answered));
  return answered ? 0 : 1;
}
