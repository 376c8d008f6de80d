// Window classes: a name, a window procedure, class styles, a cursor, a background brush and
// per-class extra slots.
#include <cstring>

#include "platform/rtl/StrUtils.h"
#include "platform/ui/UiState.h"

using namespace ui_detail;

namespace {

// Keeps the table of registered window classes in the shared UI state and answers questions about
// it. Registration checks the request, copies it into a new shared record and hands out an atom;
// lookup then accepts either that atom or the name. A window refers to the record itself, so what
// SetClassLongPtr changes through one window is what the class's other windows read too. A class
// leaves the table only when no living window uses it.
std::shared_ptr<TWndClass> FindClassByName(const char* name) {
  if (name == nullptr) return nullptr;
  auto& st = State();
  auto atom = reinterpret_cast<std::uintptr_t>(name);
  for (auto& c : st.Classes) {
    // A pointer value below 0x10000 is an atom passed in place of a name, so it is compared as a
    // number and not read as text.
    if (atom < 0x10000 ? c->Atom == atom : SameText(c->Name, name)) return c;
  }
  return nullptr;
}

}  // namespace

namespace ui_detail {
std::shared_ptr<TWndClass> FindWindowClass(const char* name) { return FindClassByName(name); }
}  // namespace ui_detail

ATOM RegisterClassEx(const WNDCLASSEX* wc) {
  if (wc == nullptr || wc->lpszClassName == nullptr || wc->lpfnWndProc == nullptr) return 0;
  if (wc->cbClsExtra < 0 || wc->cbWndExtra < 0 || wc->cbClsExtra > 40 || wc->cbWndExtra > 4096) return 0;
  if (FindClassByName(wc->lpszClassName)) return 0;
  auto& st = State();
  auto c = std::make_shared<TWndClass>();
  c->Name = wc->lpszClassName;
  c->Atom = st.NextAtom++;
  c->Style = wc->style;
  c->Proc = wc->lpfnWndProc;
  c->Instance = wc->hInstance;
  c->Icon = wc->hIcon;
  c->IconSm = wc->hIconSm;
  c->Cursor = wc->hCursor;
  c->Background = wc->hbrBackground;
  // Rounds the bytes up to whole slots: with 8-byte slots, 10 bytes give (10 + 7) / 8 = 2.
  // GetClassInfoEx then reports 16, not 10.
  c->Extra.assign((wc->cbClsExtra + sizeof(LONG_PTR) - 1) / sizeof(LONG_PTR), 0);
  c->WndExtraBytes = wc->cbWndExtra;
  st.Classes.push_back(c);
  return c->Atom;
}

BOOL UnregisterClass(const char* className, HINSTANCE) {
  auto c = FindClassByName(className);
  if (!c) return FALSE;
  auto& st = State();
  for (auto& [h, w] : st.Windows)
    if (!w->Dead && w->Class == c) return FALSE;  // still in use
  std::erase(st.Classes, c);
  return TRUE;
}

BOOL GetClassInfoEx(HINSTANCE, const char* className, WNDCLASSEX* wc) {
  auto c = FindClassByName(className);
  if (!c || wc == nullptr) return FALSE;
  wc->style = c->Style;
  wc->lpfnWndProc = c->Proc;
  wc->cbClsExtra = static_cast<int>(c->Extra.size() * sizeof(LONG_PTR));
  wc->cbWndExtra = c->WndExtraBytes;
  wc->hInstance = c->Instance;
  wc->hIcon = c->Icon;
  wc->hIconSm = c->IconSm;
  wc->hCursor = c->Cursor;
  wc->hbrBackground = c->Background;
  // Points into the class record, so the text lasts no longer than the record does.
  wc->lpszClassName = c->Name.c_str();
  return TRUE;
}

int GetClassName(HWND wnd, char* buffer, int size) {
  TWnd* w = FromHandle(wnd);
  if (!w || buffer == nullptr || size <= 0) return 0;
  // size counts the terminator: with size 4, "Button" is cut to "But" and 3 is returned.
  int n = std::min<int>(size - 1, static_cast<int>(w->Class->Name.size()));
  std::memcpy(buffer, w->Class->Name.data(), n);
  buffer[n] = 0;
  return n;
}

LONG_PTR GetClassLongPtr(HWND wnd, int index) {
  TWnd* w = FromHandle(wnd);
  if (!w) return 0;
  TWndClass& c = *w->Class;
  switch (index) {
    case GCLP_HBRBACKGROUND: return reinterpret_cast<LONG_PTR>(c.Background);
    case GCLP_HCURSOR: return reinterpret_cast<LONG_PTR>(c.Cursor);
    case GCLP_HICON: return reinterpret_cast<LONG_PTR>(c.Icon);
    case GCLP_WNDPROC: return reinterpret_cast<LONG_PTR>(c.Proc);
    case GCL_STYLE: return c.Style;
    default:
      // index is a byte offset that must fall on a slot: with 8-byte slots, 8 reads slot 1, while
      // 4 gives 0. The sign is tested first because the unsigned sizeof would turn a negative
      // index into a huge one.
      if (index >= 0 && index % sizeof(LONG_PTR) == 0 && index / sizeof(LONG_PTR) < c.Extra.size())
        return c.Extra[index / sizeof(LONG_PTR)];
      return 0;
  }
}

LONG_PTR SetClassLongPtr(HWND wnd, int index, LONG_PTR value) {
  TWnd* w = FromHandle(wnd);
  if (!w) return 0;
  TWndClass& c = *w->Class;
  // Read before the switch overwrites it, since the caller gets the previous value back.
  LONG_PTR old = GetClassLongPtr(wnd, index);
  switch (index) {
    case GCLP_HBRBACKGROUND: c.Background = reinterpret_cast<HBRUSH>(value); break;
    case GCLP_HCURSOR: c.Cursor = reinterpret_cast<HCURSOR>(value); break;
    case GCLP_HICON: c.Icon = reinterpret_cast<HICON>(value); break;
    case GCLP_WNDPROC: c.Proc = reinterpret_cast<WNDPROC>(value); break;
    case GCL_STYLE: c.Style = static_cast<UINT>(value); break;
    default:
      if (index >= 0 && index % sizeof(LONG_PTR) == 0 && index / sizeof(LONG_PTR) < c.Extra.size())
        c.Extra[index / sizeof(LONG_PTR)] = value;
      else
        return 0;
  }
  return old;
}
