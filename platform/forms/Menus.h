#pragma once
// Menus: items with captions, shortcuts, checks and sub-items; the popup menu shown at the
// mouse in a window of its own; the main menu as a holder of items and shortcuts. A control's
// context menu takes its keys while the control or a child has the focus; a form hands the other
// key presses to its main menus (DispatchMenuShortCut).
#include <memory>
#include <vector>

#include "platform/forms/Controls.h"

class TMenu;

class TMenuItem : public TComponent {
  DECLARE_METACLASS(TMenuItem, TComponent)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TMenuItem(TComponent* AOwner);
  ~TMenuItem() override;

  AnsiString Caption() const { return FCaption; }
  void SetCaption(const AnsiString& Value);
  bool IsLine() const { return FCaption == "-"; }
  bool Checked() const { return FChecked; }
  // A checked radio item unchecks the other radio items of its group.
  void SetChecked(bool Value);
  bool Default() const { return FDefault; }
  void SetDefault(bool Value) { FDefault = Value; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  Byte GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(Byte Value) { FGroupIndex = Value; }
  AnsiString Hint() const { return FHint; }
  void SetHint(const AnsiString& Value) { FHint = Value; }
  bool RadioItem() const { return FRadioItem; }
  void SetRadioItem(bool Value) { FRadioItem = Value; }
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut Value) { FShortCut = Value; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);

  Integer Count() const { return static_cast<Integer>(FItems.size()); }
  TMenuItem* Items(Integer Index) const { return FItems.at(static_cast<std::size_t>(Index)); }
  TMenuItem* Parent() const { return FParent; }
  void Add(TMenuItem* Item) { Insert(Count(), Item); }
  void Insert(Integer Index, TMenuItem* Item);
  void Remove(TMenuItem* Item);
  Integer IndexOf(TMenuItem* Item) const;
  // The item (here or below) whose shortcut is ShortCut, or null.
  TMenuItem* FindItemByShortCut(TShortCut AShortCut);

  virtual void Click();
  TNotifyEvent OnClick;

  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  // The menu whose item tree this item is in, or null.
  TMenu* GetParentMenu() const;

 protected:
  void SetParentComponent(TComponent* Value) override;
  // Tells the menu that the items changed (a menu bar shows them again).
  void MenuChanged();

 private:
  friend class TMenu;
  AnsiString FCaption;
  bool FChecked = false, FDefault = false, FEnabled = true, FRadioItem = false, FVisible = true;
  Byte FGroupIndex = 0;
  AnsiString FHint;
  TShortCut FShortCut = 0;
  std::vector<TMenuItem*> FItems;  // owned by the form (or whoever owns them), listed here
  TMenuItem* FParent = nullptr;
  TMenu* FMenu = nullptr;  // set on the root item only
};

class TMenu : public TComponent {
  DECLARE_METACLASS(TMenu, TComponent)
 public:
  explicit TMenu(TComponent* AOwner);
  ~TMenu() override;
  TMenuItem* Items() const { return FItems.get(); }
  // Clicks the enabled, visible item with the message's shortcut; true when there was one.
  virtual bool IsShortCut(TWMKey& Message);
  // An item's caption, state or sub-items changed.
  virtual void MenuChanged() {}

 private:
  std::unique_ptr<TMenuItem> FItems;
};

class TPopupMenuWindow;

// The form's menu bar. The visible top items stand in the bar under the caption (a disabled one
// greyed); a press on one, Alt or F10, or Alt with an item's '&' letter runs the menu loop: the
// item's sub-items drop down under it, Left and Right or the mouse move along the bar, Up, Down
// and Enter or a click choose, Escape steps back. The chosen item's OnClick runs after the menu
// closed.
class TMainMenu : public TMenu {
  DECLARE_METACLASS(TMainMenu, TMenu)
 public:
  explicit TMainMenu(TComponent* AOwner) : TMenu(AOwner) {}
  ~TMainMenu() override;
  // The window showing the bar (the form sets it as its window comes and goes) and the bar's menu.
  HWND WindowHandle() const { return FWindowHandle; }
  void SetWindowHandle(HWND Value);
  HMENU Handle() const { return FHandle; }
  void MenuChanged() override;

  // The menu loop, from a press on the bar at a screen point, or from the keyboard (Key 0 for
  // Alt or F10 alone: the first item is selected; else the item with that accelerator opens).
  void TrackMouse(POINT Screen);
  void TrackKey(char Key);
  // While the loop runs: the selected bar item's position (else -1) and the open drop-down (else null).
  int SelectedIndex() const { return FSelected; }
  TWinControl* DropDownWindow() const;
  bool Tracking() const { return FTracking; }

 private:
  friend class TMenuBarTracker;
  void RebuildBar();
  TMenuItem* BarItem(int Index) const;
  void RunLoop(int Index, bool Open, bool ByMouse);
  HWND FWindowHandle = nullptr;
  HMENU FHandle = nullptr;
  std::vector<TMenuItem*> FBarItems;  // the bar's positions
  int FSelected = -1;
  bool FTracking = false;
  TPopupMenuWindow* FDropDown = nullptr;
};

enum TPopupAlignment { paLeft, paRight, paCenter };
DECLARE_ENUM_NAMES(TPopupAlignment, "paLeft", "paRight", "paCenter")

class TPopupMenu : public TMenu {
  DECLARE_METACLASS(TPopupMenu, TMenu)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}
  // Shows the menu at the screen point and waits until an item is chosen (its OnClick runs
  // after the menu closed) or the menu is dismissed by Escape or a click outside.
  virtual void Popup(int X, int Y);
  bool AutoPopup() const { return FAutoPopup; }
  void SetAutoPopup(bool Value) { FAutoPopup = Value; }
  // The control whose context menu this was.
  TComponent* PopupComponent = nullptr;
  TNotifyEvent OnPopup;
  // While shown, the window of the menu (tests look at it); else null.
  TWinControl* PopupWindow() const { return FWindow; }

 private:
  TPopupAlignment FAlignment = paLeft;
  bool FAutoPopup = true;
  TWinControl* FWindow = nullptr;
};

// "Ctrl+C", "F3", "Shift+Del" ...; and back.
AnsiString ShortCutToText(TShortCut ShortCut);
TShortCut TextToShortCut(const AnsiString& Text);
// The form's main menus (components it owns) in turn; true when one took the key.
bool DispatchMenuShortCut(TComponent* Form, TWMKey& Message);
