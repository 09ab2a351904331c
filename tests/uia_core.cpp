// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A stand-in for Windows' UI Automation core, UIAutomationCore.dll, for the
// game alone under wine (tests/tst_winereader.cpp). Qt's Windows platform loads
// the core when a client first asks a window for its provider (WM_GETOBJECT)
// and raises its events through it only while the core says a client listens.
// This one says so, and in place of a screen reader records what a reader would
// be handed: the provider's whole tree, walked on the game's own thread (where
// Qt's providers expect to be called), and every event Qt raises, with the
// element it is raised on. Each goes to the log named by TARVINA_UIA_LOG as
// one line of tab-separated fields, UTF-8:
//   loaded  PROGRAM                         the core was loaded into PROGRAM
//   tree    N                               the Nth walk of the tree, then
//   element DEPTH ELEMENT                   each element, depth first, and
//   end     N                               its end
//   event   EVENT ELEMENT                   focus, text and selection events
//   property PROPERTY VALUE ELEMENT         property changes
//   notification KIND PROCESSING TEXT ELEMENT
// where ELEMENT is CONTROL-TYPE NAME STATES DESCRIPTION HELP-TEXT VALUE; tabs,
// line breaks and backslashes in texts are written \t, \n and \\. A file named
// as the log with ".ask" added asks for another walk; the core deletes it and
// walks the tree again.
#include <ole2.h>
#include <oleauto.h>
#include <uiautomationcore.h>
#include <windows.h>

#include <cstdio>
#include <string>

// The Value pattern, which MinGW's Windows headers leave out. Declared outside
// the unnamed namespace: a class only this file could derive from would have
// no overriders, and the compiler would take its calls for unreachable.
MIDL_INTERFACE("c7935180-6fb3-4201-b174-7df73adbf64a")
IValueProvider : public IUnknown {
 public:
  virtual HRESULT STDMETHODCALLTYPE SetValue(LPCWSTR value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Value(BSTR* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL* readOnly) = 0;
};
const IID kValueProviderId = {0xc7935180, 0x6fb3, 0x4201, {0xb1, 0x74, 0x7d, 0xf7, 0x3a, 0xdb, 0xf6, 0x4a}};

namespace {

// UI Automation's own numbers, as Windows defines them.
constexpr PROPERTYID kControlType = 30003, kName = 30005, kHasKeyboardFocus = 30008, kIsKeyboardFocusable = 30009,
                     kIsEnabled = 30010, kHelpText = 30013, kIsOffscreen = 30022, kValueValue = 30045,
                     kFullDescription = 30159;
constexpr PATTERNID kValuePattern = 10002;
// The object a UI Automation client asks a window for (WM_GETOBJECT).
constexpr LONG kRootObject = -25;

struct Named {
  int id;
  const wchar_t* name;
};

constexpr Named kControlTypes[] = {
    {50000, L"button"},   {50002, L"check box"},  {50003, L"combo box"}, {50004, L"edit"},
    {50005, L"hyperlink"}, {50006, L"image"},     {50007, L"list item"}, {50008, L"list"},
    {50009, L"menu"},     {50011, L"menu item"},  {50014, L"scroll bar"}, {50017, L"status bar"},
    {50020, L"text"},     {50022, L"tool tip"},   {50025, L"custom"},    {50026, L"group"},
    {50027, L"thumb"},    {50032, L"window"},     {50033, L"pane"},      {50037, L"title bar"},
};
constexpr Named kEvents[] = {
    {20002, L"structure"},        {20005, L"focus"},  {20012, L"selected"},
    {20014, L"text selection"},   {20015, L"text"},   {20016, L"window opened"},
    {20017, L"window closed"},
};
constexpr Named kProperties[] = {
    {kName, L"name"},          {kIsEnabled, L"enabled"},   {kValueValue, L"value"},
    {30047, L"range value"},   {30086, L"toggle state"},
};
constexpr Named kNotificationKinds[] = {
    {0, L"item added"}, {1, L"item removed"}, {2, L"action completed"}, {3, L"action aborted"}, {4, L"other"},
};
constexpr Named kNotificationProcessing[] = {
    {0, L"important all"}, {1, L"important most recent"}, {2, L"all"}, {3, L"most recent"}, {4, L"current then most recent"},
};

template <std::size_t N>
std::wstring NameOf(const Named (&table)[N], int id) {
  for (const Named& each : table) {
    if (each.id == id) return each.name;
  }
  return std::to_wstring(id);
}

// The log: one line at a time, from the game's thread and the asking thread.
CRITICAL_SECTION logLock;
std::wstring logPath;

void Write(const std::wstring& line) {
  if (logPath.empty()) return;
  const std::wstring whole = line + L"\n";
  const int size = WideCharToMultiByte(CP_UTF8, 0, whole.data(), int(whole.size()), nullptr, 0, nullptr, nullptr);
  std::string bytes(std::size_t(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, whole.data(), int(whole.size()), bytes.data(), size, nullptr, nullptr);
  EnterCriticalSection(&logLock);
  if (FILE* file = _wfopen(logPath.c_str(), L"ab")) {
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  LeaveCriticalSection(&logLock);
}

std::wstring Escaped(const wchar_t* text, std::size_t length) {
  std::wstring out;
  for (std::size_t i = 0; i < length; ++i) {
    switch (text[i]) {
      case L'\\': out += L"\\\\"; break;
      case L'\t': out += L"\\t"; break;
      case L'\n': out += L"\\n"; break;
      case L'\r': out += L"\\r"; break;
      default: out += text[i];
    }
  }
  return out;
}

std::wstring Escaped(BSTR text) { return text ? Escaped(text, SysStringLen(text)) : std::wstring(); }

std::wstring ValueText(const VARIANT& value) {
  switch (value.vt) {
    case VT_BSTR: return Escaped(value.bstrVal);
    case VT_BOOL: return value.boolVal ? L"true" : L"false";
    case VT_I4: return std::to_wstring(value.lVal);
    case VT_R8: return std::to_wstring(value.dblVal);
    case VT_EMPTY: return L"";
    default: return L"(type " + std::to_wstring(value.vt) + L")";
  }
}

VARIANT Property(IRawElementProviderSimple* element, PROPERTYID id) {
  VARIANT value;
  VariantInit(&value);
  if (FAILED(element->GetPropertyValue(id, &value))) VariantInit(&value);
  return value;
}

std::wstring Text(IRawElementProviderSimple* element, PROPERTYID id) {
  VARIANT value = Property(element, id);
  std::wstring text = value.vt == VT_BSTR ? Escaped(value.bstrVal) : std::wstring();
  VariantClear(&value);
  return text;
}

bool Flag(IRawElementProviderSimple* element, PROPERTYID id) {
  VARIANT value = Property(element, id);
  const bool set = value.vt == VT_BOOL && value.boolVal;
  VariantClear(&value);
  return set;
}

std::wstring ValueOf(IRawElementProviderSimple* element) {
  IUnknown* pattern = nullptr;
  if (FAILED(element->GetPatternProvider(kValuePattern, &pattern)) || !pattern) return L"";
  std::wstring text;
  IValueProvider* value = nullptr;
  if (SUCCEEDED(pattern->QueryInterface(kValueProviderId, reinterpret_cast<void**>(&value))) && value) {
    BSTR got = nullptr;
    if (SUCCEEDED(value->get_Value(&got))) text = Escaped(got);
    SysFreeString(got);
    value->Release();
  }
  pattern->Release();
  return text;
}

// An element as a reader would announce it: its control type, name, states,
// description, help text and value.
std::wstring Described(IRawElementProviderSimple* element) {
  if (!element) return L"none";
  VARIANT type = Property(element, kControlType);
  std::wstring line = type.vt == VT_I4 ? NameOf(kControlTypes, type.lVal) : L"?";
  VariantClear(&type);
  std::wstring states;
  const auto add = [&states](bool set, const wchar_t* state) {
    if (!set) return;
    if (!states.empty()) states += L",";
    states += state;
  };
  add(!Flag(element, kIsEnabled), L"disabled");
  add(Flag(element, kIsKeyboardFocusable), L"focusable");
  add(Flag(element, kHasKeyboardFocus), L"focused");
  add(Flag(element, kIsOffscreen), L"offscreen");
  line += L"\t" + Text(element, kName) + L"\t" + states + L"\t" + Text(element, kFullDescription) + L"\t" +
          Text(element, kHelpText) + L"\t" + ValueOf(element);
  return line;
}

void WalkFrom(IRawElementProviderFragment* fragment, int depth) {
  IRawElementProviderSimple* element = nullptr;
  if (SUCCEEDED(fragment->QueryInterface(IID_IRawElementProviderSimple, reinterpret_cast<void**>(&element)))) {
    Write(L"element\t" + std::to_wstring(depth) + L"\t" + Described(element));
    element->Release();
  }
  IRawElementProviderFragment* child = nullptr;
  if (FAILED(fragment->Navigate(NavigateDirection_FirstChild, &child))) return;
  while (child) {
    WalkFrom(child, depth + 1);
    IRawElementProviderFragment* next = nullptr;
    if (FAILED(child->Navigate(NavigateDirection_NextSibling, &next))) next = nullptr;
    child->Release();
    child = next;
  }
}

int walks = 0;
HWND asked = nullptr;

void Walk(IRawElementProviderSimple* root) {
  const std::wstring number = std::to_wstring(++walks);
  Write(L"tree\t" + number);
  IRawElementProviderFragment* fragment = nullptr;
  if (SUCCEEDED(root->QueryInterface(IID_IRawElementProviderFragment, reinterpret_cast<void**>(&fragment)))) {
    WalkFrom(fragment, 0);
    fragment->Release();
  }
  Write(L"end\t" + number);
}

// Asks the window for its provider again whenever the log's ".ask" file
// appears, as a client would, from a thread of its own: the window's thread
// answers, so the walk runs there.
DWORD WINAPI Asking(void*) {
  const std::wstring ask = logPath + L".ask";
  for (;;) {
    Sleep(20);
    if (GetFileAttributesW(ask.c_str()) == INVALID_FILE_ATTRIBUTES) continue;
    DeleteFileW(ask.c_str());
    DWORD_PTR result = 0;
    SendMessageTimeoutW(asked, WM_GETOBJECT, 0, LPARAM(kRootObject), SMTO_NORMAL, 20000, &result);
  }
}

bool Recording() { return !logPath.empty(); }

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  InitializeCriticalSection(&logLock);
  wchar_t path[MAX_PATH];
  const DWORD length = GetEnvironmentVariableW(L"TARVINA_UIA_LOG", path, MAX_PATH);
  if (length > 0 && length < MAX_PATH) logPath.assign(path, length);
  wchar_t program[MAX_PATH];
  const DWORD programLength = GetModuleFileNameW(nullptr, program, MAX_PATH);
  Write(L"loaded\t" + Escaped(program, programLength));
  return TRUE;
}

// A client listens once a log is named.
__declspec(dllexport) BOOL WINAPI UiaClientsAreListening() { return Recording(); }

// Called on the window's thread with the window's root provider: the tree is
// walked there and then.
__declspec(dllexport) LRESULT WINAPI UiaReturnRawElementProvider(HWND window, WPARAM, LPARAM object,
                                                                 IRawElementProviderSimple* root) {
  if (!Recording() || !root || LONG(object) != kRootObject) return 0;
  Walk(root);
  if (!asked) {
    asked = window;
    if (HANDLE thread = CreateThread(nullptr, 0, Asking, nullptr, 0, nullptr)) CloseHandle(thread);
  }
  return 0;
}

// The window's own provider, which Windows makes from the native window: none here.
__declspec(dllexport) HRESULT WINAPI UiaHostProviderFromHwnd(HWND, IRawElementProviderSimple** provider) {
  if (!provider) return E_INVALIDARG;
  *provider = nullptr;
  return S_OK;
}

__declspec(dllexport) HRESULT WINAPI UiaRaiseAutomationEvent(IRawElementProviderSimple* element, EVENTID id) {
  Write(L"event\t" + NameOf(kEvents, id) + L"\t" + Described(element));
  return S_OK;
}

__declspec(dllexport) HRESULT WINAPI UiaRaiseAutomationPropertyChangedEvent(IRawElementProviderSimple* element,
                                                                            PROPERTYID id, VARIANT, VARIANT value) {
  Write(L"property\t" + NameOf(kProperties, id) + L"\t" + ValueText(value) + L"\t" + Described(element));
  return S_OK;
}

__declspec(dllexport) HRESULT WINAPI UiaRaiseNotificationEvent(IRawElementProviderSimple* element, int kind,
                                                               int processing, BSTR text, BSTR) {
  Write(L"notification\t" + NameOf(kNotificationKinds, kind) + L"\t" + NameOf(kNotificationProcessing, processing) +
        L"\t" + Escaped(text) + L"\t" + Described(element));
  return S_OK;
}

}  // extern "C"
