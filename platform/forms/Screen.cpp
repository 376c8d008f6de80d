/*
 * Keeps the application-wide state of forms, cursors and focus. Forms enter and leave through
 * AddForm and RemoveForm, and only a listed form can become active, which moves it to the front of
 * the list. The active form and control are plain pointers, so RemoveForm and ControlDestroyed
 * clear them before they dangle. Cursor numbers are mapped to handles by a table filled in the
 * constructor.
 */
#include <algorithm>

#include "platform/forms/Forms.h"
#include "platform/rtl/GlobalComponents.h"
#include "platform/rtl/StrUtils.h"

DEFINE_METACLASS(TScreen)

TScreen* Screen = nullptr;

namespace {
// Lets the global component lookup find a form by name, ignoring case. Null when there is no
// Screen yet or no form matches.
TComponent* FindForm(const AnsiString& Name) {
  if (Screen == nullptr) return nullptr;
  for (Integer i = 0; i < Screen->FormCount(); ++i)
    if (SameText(Screen->Forms(i)->Name(), Name)) return Screen->Forms(i);
  return nullptr;
}
}  // namespace

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {
  // Cursors without a standard shape of their own borrow the nearest one.
  const std::pair<TCursor, int> standard[] = {
      {crDefault, IDC_ARROW}, {crArrow, IDC_ARROW}, {crCross, IDC_CROSS}, {crIBeam, IDC_IBEAM},
      {crSizeNESW, IDC_SIZENESW}, {crSizeNS, IDC_SIZENS}, {crSizeNWSE, IDC_SIZENWSE}, {crSizeWE, IDC_SIZEWE},
      {crUpArrow, IDC_UPARROW}, {crHourGlass, IDC_WAIT}, {crDrag, IDC_ARROW}, {crNoDrop, IDC_NO},
      {crHSplit, IDC_SIZEWE}, {crVSplit, IDC_SIZENS}, {crMultiDrag, IDC_ARROW}, {crSQLWait, IDC_WAIT},
      {crNo, IDC_NO}, {crAppStart, IDC_APPSTARTING}, {crHelp, IDC_HELP}, {crHandPoint, IDC_HAND},
      {crSizeAll, IDC_SIZEALL}};
  for (auto [cursor, id] : standard) FCursors[cursor] = LoadCursor(nullptr, MAKEINTRESOURCE(id));
  // A null handle shows no pointer at all. The entry has to exist, or Cursors would fall back to
  // the default arrow.
  FCursors[crNone] = nullptr;
  RegisterFindGlobalComponentProc(FindForm);
}

// Pairs with the registration in the constructor.
TScreen::~TScreen() { UnregisterFindGlobalComponentProc(FindForm); }

Integer TScreen::Width() const { return GetSystemMetrics(SM_CXSCREEN); }
Integer TScreen::Height() const { return GetSystemMetrics(SM_CYSCREEN); }
TRect TScreen::WorkAreaRect() const {
  TRect r;
  // If the work area cannot be read, the full primary screen stands in for it.
  if (!SystemParametersInfo(SPI_GETWORKAREA, 0, &r, 0)) r = Rect(0, 0, Width(), Height());
  return r;
}

HCURSOR TScreen::Cursors(TCursor Index) const {
  auto it = FCursors.find(Index);
  // An unknown number gets the default cursor. The constructor always enters crDefault, so the
  // iterator can be dereferenced.
  if (it == FCursors.end()) it = FCursors.find(crDefault);
  return it->second;
}

void TScreen::SetCursors(TCursor Index, HCURSOR Handle) {
  // A null handle puts the default cursor in the entry; only crNone may hold null.
  if (Handle == nullptr && Index != crNone) FCursors[Index] = FCursors[crDefault];
  else FCursors[Index] = Handle;
}

void TScreen::SetCursor(TCursor Value) {
  if (FCursor == Value) return;
  FCursor = Value;
  if (Value != crDefault) {
    ::SetCursor(Cursors(Value));
    return;
  }
  // Back to the controls' own cursors: ask the window under the mouse.
  POINT p;
  GetCursorPos(&p);
  if (HWND wnd = WindowFromPoint(p)) {
    // WM_SETCURSOR carries the hit-test code in its low word, so the window is asked first which
    // part of it lies under the mouse. It then picks the cursor as if the mouse had just moved.
    const LRESULT hit = SendMessage(wnd, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
    SendMessage(wnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(wnd), MAKELPARAM(static_cast<int>(hit), WM_MOUSEMOVE));
  } else {
    ::SetCursor(Cursors(crDefault));
  }
}

void TScreen::AddForm(TCustomForm* Form) { FForms.push_back(Form); }
void TScreen::RemoveForm(TCustomForm* Form) {
  // The form leaves the list before the active pointers are cleared, so the change events already
  // see the list without it.
  std::erase(FForms, Form);
  if (FActiveForm == Form) SetActiveForm(nullptr);
  if (FActiveControl != nullptr && GetParentForm(FActiveControl) == Form) SetActiveControl(nullptr);
}

void TScreen::SetActiveForm(TCustomForm* Form) {
  if (FActiveForm == Form) return;
  // A form being freed has left the list already; the focus that falls back on its window as its
  // controls go must not bring it back.
  if (Form != nullptr && std::find(FForms.begin(), FForms.end(), Form) == FForms.end()) return;
  FActiveForm = Form;
  if (Form != nullptr) {
    // The active form goes first in the list, as the desktop's z-order has it.
    std::erase(FForms, Form);
    FForms.insert(FForms.begin(), Form);
  }
  if (OnActiveFormChange) OnActiveFormChange(this);
}

void TScreen::SetActiveControl(TWinControl* Control) {
  if (FActiveControl == Control) return;
  FActiveControl = Control;
  if (OnActiveControlChange) OnActiveControlChange(this);
}

void TScreen::ControlDestroyed(TControl* Control) {
  auto* w = dynamic_cast<TWinControl*>(Control);
  // Destroying a container also takes the active control inside it, so a match on the control
  // alone would not be enough. The branch below covers a direct match.
  if (w != nullptr && FActiveControl != nullptr && w->ContainsControl(FActiveControl)) SetActiveControl(nullptr);
  else if (Control == FActiveControl) SetActiveControl(nullptr);
}
