#pragma once
// Internal to the menus: the window that lists a menu item's visible sub-items. Shown alone (a
// popup menu) it takes the mouse and the keys itself; as a menu bar's drop-down it only shows
// the items and the menu loop drives it.
#include <vector>

#include "platform/forms/Forms.h"
#include "platform/forms/Menus.h"
#include "platform/ui/MenuItemPaint.h"

class TPopupMenuWindow : public TCustomControl {
  DECLARE_METACLASS(TPopupMenuWindow, TCustomControl)
  DECLARE_MESSAGE_TABLE
 public:
  explicit TPopupMenuWindow(TMenuItem* Root);
  bool IsTopLevel() const override { return true; }
  bool Closed = false;
  TMenuItem* Chosen = nullptr;

  // Shows the list with its top-left at the screen point (moved to stay on the screen); with
  // TakeInput it captures the mouse and so hears the keys too.
  void ShowAt(int X, int Y, bool TakeInput = true);
  void Close(TMenuItem* Item);

  int Count() const { return static_cast<int>(FItems.size()); }
  TMenuItem* Item(int Index) const { return FItems.at(static_cast<std::size_t>(Index)); }
  int Hot() const { return FHot; }
  void SetHot(int Index);
  // The next item (Step 1) or the one before (Step -1) that is not a separator, round the list.
  void Move(int Step);
  // The item under a screen point (-1 for none or a separator), and whether the point is on the list.
  int ItemAtScreen(POINT Screen);
  bool ContainsScreen(POINT Screen);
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
  std::vector<TMenuItem*> FItems;
  int FHot = -1;
};
