/*
 * Decides, for messages and mouse presses seen by the hooks, which shown popups must close and
 * which messages are changed or dropped. The entry points work on the one shared list from
 * uiShownPopups, newest popup at the back, and act mainly through ClosePopup. Closing changes that
 * list, so after a close the loops return, start over at index 0 or run on a copy. A popup must
 * therefore be off the list once closed, or the restarting loops would meet it again.
 */
#include "controls/framework/popups/PopupHooks.h"

#include <vector>

#include "controls/framework/containers/Container.h"
#include "controls/framework/containers/ContainerUnit.h"
#include "controls/framework/base/ControlSupport.h"
#include "controls/framework/popups/CustomPopupWindow.h"
#include "platform/forms/Forms.h"

namespace {

using TPopups = std::vector<TuiCustomPopupWindow*>;

TPopups& Shown() { return *uiShownPopups(); }

// Null counts as destroying, so one test covers both a missing owner and one on its way out.
bool Destroying(TComponent* C) { return C == nullptr || C->ComponentState().Contains(TComponentStateFlag::csDestroying); }

bool OwnWindowIs(TWinControl* C, HWND AWnd) { return C != nullptr && C->HandleAllocated() && C->WindowHandle() == AWnd; }

TCustomForm* OwnerForm(TuiCustomPopupWindow* P) { return P->AnchorControl() ? GetParentForm(P->AnchorControl()) : nullptr; }

// The first window up the parent chain without the child style.
HWND TopLevelOf(HWND AWnd) {
  while (AWnd && HasChildWindowStyle(AWnd) && GetParent(AWnd)) AWnd = GetParent(AWnd);
  return AWnd;
}

// AWnd is either a popup's own window or possibly the form that a popup without focus belongs to.
// In the first case a focus-taking popup that did close passes the WM_CLOSE on to its owner's
// top-level window, so one close command also reaches the form behind it.
void HandleClose(HWND AWnd) {
  for (std::size_t i = 0; i < Shown().size(); ++i) {
    TuiCustomPopupWindow* p = Shown()[i];
    if (Destroying(p)) continue;
    if (OwnWindowIs(p, AWnd)) {
      if (p->CloseQuery()) p->ClosePopup();
      TWinControl* owner = p->AnchorControl();
      if (!PopupIsShown(p) && p->TakesFocus() && owner && !Destroying(owner) && owner->HandleAllocated())
        SendMessage(TopLevelOf(owner->WindowHandle()), WM_CLOSE, 0, 0);
      return;
    }
    if (p->TakesFocus()) continue;
    if (Destroying(p->AnchorControl())) continue;
    TCustomForm* form = OwnerForm(p);
    if (form == nullptr || !form->HandleAllocated() || form->WindowHandle() == AWnd) p->ClosePopup();
    return;
  }
}

// Searches from the newest popup back. With A, B and C shown and only the owner of B hidden, C
// closes first, then B, and A stays.
void HandleHidden(HWND AWnd) {
  for (std::size_t i = Shown().size(); i-- > 0;) {
    TuiCustomPopupWindow* p = Shown()[i];
    TWinControl* owner = p->AnchorControl();
    if (Destroying(p) || Destroying(owner) || !OwnWindowIs(owner, AWnd)) continue;
    // This popup and every popup shown after it, newest first.
    const TPopups later(Shown().begin() + static_cast<std::ptrdiff_t>(i), Shown().end());
    // An earlier close in this loop may already have taken a copied popup off the list, so each is
    // looked up before it is used.
    for (auto it = later.rbegin(); it != later.rend(); ++it)
      if (PopupIsShown(*it)) (*it)->ClosePopup();
    return;
  }
}

void HandleAppDeactivated() {
  for (std::size_t i = 0; i < Shown().size();) {
    TuiCustomPopupWindow* p = Shown()[i];
    // Posted, not sent: a sent WM_NCACTIVATE for this form would come back through
    // uiPopupHookSentMessage and be swallowed because of KeepsOwnerCaption.
    if (TCustomForm* form = OwnerForm(p); form && form->HandleAllocated())
      PostMessage(form->WindowHandle(), WM_NCACTIVATE, FALSE, 0);
    const bool passed = p->TakesFocus() && Screen != nullptr && Screen->ActiveForm() == p;
    if (!passed && p->HandleAllocated() && IsWindowEnabled(p->WindowHandle())) {
      p->ClosePopup();
      if (auto* container = dynamic_cast<TuiContainer*>(p->AnchorControl())) container->FocusChanged();
      i = 0;
      continue;
    }
    ++i;
  }
}

// Moving the owner closes nothing by itself; the popup goes when the owner's window is found
// invisible, as after a SetWindowPos that hides it.
void HandleMoved(HWND AWnd) {
  for (std::size_t i = 0; i < Shown().size();) {
    TuiCustomPopupWindow* p = Shown()[i];
    TWinControl* owner = p->AnchorControl();
    if (!Destroying(p) && p->HandleAllocated() && !Destroying(owner) && OwnWindowIs(owner, AWnd) &&
        !IsWindowVisible(AWnd)) {
      p->ClosePopup();
      i = 0;
      continue;
    }
    ++i;
  }
}

bool KeepsOwnerCaption(HWND AWnd) {
  if (uiPopupShowing()) return true;
  for (TuiCustomPopupWindow* p : Shown())
    if (TCustomForm* form = OwnerForm(p); form && form->HandleAllocated() && form->WindowHandle() == AWnd) return true;
  return false;
}

TShiftState MouseShiftState() {
  TShiftState s;
  if (GetKeyState(VK_SHIFT) < 0) s.Include(ssShift);
  if (GetKeyState(VK_CONTROL) < 0) s.Include(ssCtrl);
  if (GetKeyState(VK_MENU) < 0) s.Include(ssAlt);
  return s;
}

}  // namespace

void uiPopupHookSentMessage(const CWPSTRUCT& AMessage) {
  const HWND wnd = AMessage.hwnd;
  switch (AMessage.message) {
    case WM_DESTROY:
      for (TuiCustomPopupWindow* p : TPopups(Shown()))
        if (!Destroying(p) && OwnWindowIs(p, wnd)) {
          p->Close();
          break;
        }
      break;
    case WM_CLOSE:
      HandleClose(wnd);
      break;
    case WM_SHOWWINDOW:
      if (AMessage.wParam == 0) HandleHidden(wnd);
      break;
    case WM_ACTIVATEAPP:
      if (AMessage.wParam == 0) HandleAppDeactivated();
      break;
    case WM_WINDOWPOSCHANGED:
      HandleMoved(wnd);
      break;
    case WM_NCACTIVATE:
      if (AMessage.wParam == 0 && KeepsOwnerCaption(wnd)) SwallowNextMessage(wnd);
      break;
    default:
      break;
  }
}

void uiPopupHookQueuedMessage(MSG& AMessage) {
  if (AMessage.message != WM_SYSKEYDOWN || Shown().empty()) return;
  TuiCustomPopupWindow* newest = Shown().back();
  if (newest->TakesFocus() && newest->RunsModal) return;
  // By default Alt+F, arriving with 70, becomes WM_NULL, while Alt+Down, arriving with 40, goes
  // through.
  if (!newest->IsSysKeyAccepted(static_cast<Word>(AMessage.wParam))) AMessage.message = WM_NULL;
}

bool uiPopupHookMousePress(UINT AMessage, const MOUSEHOOKSTRUCT& AInfo) {
  const HWND wnd = WindowFromPoint(AInfo.pt);
  const TPoint pt{AInfo.pt.x, AInfo.pt.y};
  bool goesOn = true;
  for (std::size_t i = 0; i < Shown().size();) {
    TuiCustomPopupWindow* p = Shown()[i];
    if ((p->TakesFocus() && (Screen == nullptr || Screen->ActiveForm() != p)) || IsControlWindowOrRelated(p, wnd, true)) {
      ++i;
      continue;
    }
    TWinControl* owner = p->AnchorControl();
    auto* popupForm = dynamic_cast<TuiCustomPopupWindow*>(OwnerForm(p));
    // A press outside the owner's form leaves the popup alone, unless that form is itself a popup
    // that is no longer shown: then this one closes too.
    if (!IsOwnerFormWindow(owner, wnd) && !(popupForm && !PopupIsShown(popupForm))) {
      ++i;
      continue;
    }
    TRect ownerBounds;
    p->GetOwnerScreenBounds(ownerBounds);
    const bool onOwner = IsControlWindowOrRelated(owner, wnd, true) &&
                         (AMessage == WM_LBUTTONDOWN || AMessage == WM_LBUTTONDBLCLK ||
                          AMessage == WM_NCLBUTTONDOWN || AMessage == WM_NCLBUTTONDBLCLK) &&
                         PtInRect(&ownerBounds, pt);
    const bool consumes = !onOwner && p->ConsumesOutsideClick(wnd, AMessage, pt, MouseShiftState());
    {
      // Lock and flag last exactly as long as ClosePopup, even if it throws; the flag makes
      // KeepsOwnerCaption hold captions active meanwhile. The guard uses p afterwards, so closing
      // must not free it.
      p->LockDeactivate(true);
      uiSetPopupShowing(true);
      struct TDone {
        TuiCustomPopupWindow* P;
        ~TDone() {
          uiSetPopupShowing(false);
          P->LockDeactivate(false);
        }
      } done{p};
      p->ClosePopup();
    }
    if (onOwner) {
      // If closing destroyed or hid the owner, the press has lost its target and is dropped.
      if (Destroying(owner) || !owner->GetVisible()) goesOn = false;
    } else if (consumes) {
      goesOn = false;
    }
    i = 0;
  }
  return goesOn;
}
