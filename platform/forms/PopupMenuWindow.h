#pragma once
// Internal to the menus: the window that lists a menu item's visible sub-items. Shown alone (a
// popup menu) it takes the mouse and the keys itself; as a menu bar's drop-down it only shows
// the items and the menu loop drives it. A list taller than its monitor scrolls (MenuRows.h).
#include <climits>
#include <optional>
#include <vector>

#include "platform/forms/Forms.h"
#include "platform/forms/Menus.h"
#include "platform/ui/MenuItemPaint.h"
#include "platform/ui/MenuRows.h"

class TPopupMenuWindow : public TCustomControl {
  DECLARE_METACLASS(TPopupMenuWindow, TCustomControl)
  DECLARE_MESSAGE_TABLE
 public:
  explicit TPopupMenuWindow(TMenuItem* Root);
  bool IsTopLevel() const override { return true; }
  bool Closed = false;
  TMenuItem* Chosen = nullptr;

  // Shows the list with its top-left at the screen point, on the point's monitor (PlaceMenu; a
  // drop-down names the top of what it drops from); with TakeInput it captures the mouse and so
  // hears the keys too. False, and closed, when the list could not be shown: nothing is chosen in it.
  bool ShowAt(int X, int Y, bool TakeInput = true, int ExcludeTop = INT_MIN);
  void Close(TMenuItem* Item);

  int Count() const { return static_cast<int>(FItems.size()); }
  TMenuItem* Item(int Index) const { return FItems.at(static_cast<std::size_t>(Index)); }
  int Hot() const { return FHot; }
  void SetHot(int Index);
  // The next item (Step 1) or the one before (Step -1) that is not a separator, round the list.
  void Move(int Step);
  // The item under a screen point (-1 for none, a separator or a scroll arrow), and whether the
  // point is on the list.
  int ItemAtScreen(POINT Screen);
  bool ContainsScreen(POINT Screen);
  // The pointer at a screen point: the item under it turns hot, a scroll arrow under it scrolls.
  void PointerAt(POINT Screen);
  // A press at a screen point on the list: on a scroll arrow it scrolls a page.
  void PressAt(POINT Screen);
  // A turn of the wheel (WHEEL_DELTA a notch): three rows a notch.
  void Wheel(int Delta);
  // The rows (tests look at what is shown).
  const TMenuRows& Rows() const { return *FRows; }
  // The item whose caption has Key as its accelerator ('&' letter, case-insensitive), or -1.
  int ItemWithAccelerator(char Key) const;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;

 private:
  int ItemAt(int Y) const;
  bool Inside(const TMessage& M);
  void Choose(int Index);
  void CNKeyDown(TMessage& M);
  void WMButtonDown(TMessage& M);
  void WMButtonUp(TMessage& M);
  void WMMouseMove(TMessage& M);
  void WMCancelMode(TMessage&);
  void WMMouseWheel(TMessage& M);
  void WMTimer(TMessage& M);
  void Scroll(int Rows);
  std::vector<TMenuItem*> FItems;
  std::optional<TMenuRows> FRows;
  int FHot = -1;
  int FArrow = 0;  // the scroll arrow the pointer rests on
};
