// The main menu in the form's menu bar, and the menu loop that runs while the bar is open. A
// hidden window holds the mouse capture for the loop, so every mouse message and (through the
// application's key routing) every key comes to it; the drop-down only shows the items.
#include <memory>

#include "platform/forms/PopupMenuWindow.h"
#include "platform/rtl/StrUtils.h"

DEFINE_METACLASS(TMainMenu)

class TMenuBarTracker : public TCustomControl {
  DECLARE_METACLASS(TMenuBarTracker, TCustomControl)
  DECLARE_MESSAGE_TABLE
 public:
  explicit TMenuBarTracker(TMainMenu* Menu) : TCustomControl(nullptr), FMenu(Menu) {
    // The loop holds the capture until it ends, not just while a button is down.
    ControlStyle.Exclude(csCaptureMouse);
  }
  ~TMenuBarTracker() override { CloseDropDown(); }
  bool IsTopLevel() const override { return true; }

  bool Done = false;
  TMenuItem* Chosen = nullptr;

  void Start(int Index, bool Open) {
    HandleNeeded();
    SetCapture(WindowHandle());
    Select(Index, Open);
  }
  void Finish(TMenuItem* Item) {
    if (Done) return;
    Chosen = Item;
    Done = true;
    CloseDropDown();
    if (HandleAllocated() && GetCapture() == WindowHandle()) ReleaseCapture();
    Select(-1, false);
  }

 protected:
  void CreateParams(TCreateParams& Params) override {
    TCustomControl::CreateParams(Params);
    Params.Style = WS_POPUP;
    Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
    Params.WndParent = nullptr;
  }

 private:
  int Count() const { return static_cast<int>(FMenu->FBarItems.size()); }
  TMenuItem* Item(int Index) const { return FMenu->BarItem(Index); }
  bool Opens(int Index) const {
    TMenuItem* item = Item(Index);
    return item != nullptr && item->Enabled() && item->Count() > 0;
  }

  // Marks the bar item at Index (-1: none) and opens its drop-down when Open.
  void Select(int Index, bool Open) {
    const HWND wnd = FMenu->FWindowHandle;
    const int old = FMenu->FSelected;
    if (old != Index || !Open) CloseDropDown();
    if (old != Index && old >= 0 && wnd != nullptr) HiliteMenuItem(wnd, FMenu->FHandle, old, MF_BYPOSITION | MF_UNHILITE);
    FMenu->FSelected = Index;
    if (Index < 0 || wnd == nullptr) return;
    HiliteMenuItem(wnd, FMenu->FHandle, Index, MF_BYPOSITION | MF_HILITE);
    if (Open && FDropDown == nullptr && Opens(Index)) {
      RECT r;
      GetMenuItemRect(wnd, FMenu->FHandle, Index, &r);
      FDropDown = std::make_unique<TPopupMenuWindow>(Item(Index));
      // A drop-down that could not be shown is none: no key chooses in it.
      if (!FDropDown->ShowAt(r.left, r.bottom, false, r.top)) FDropDown.reset();
      FMenu->FDropDown = FDropDown.get();
    }
  }
  void CloseDropDown() {
    if (FDropDown == nullptr) return;
    FMenu->FDropDown = nullptr;
    FDropDown->Close(nullptr);
    FDropDown.reset();
  }
  // The next bar item (Step 1) or the one before, round the bar, skipping separators.
  void Step(int Step) {
    const int n = Count();
    for (int k = 1; k <= n; ++k) {
      const int i = ((FMenu->FSelected < 0 ? 0 : FMenu->FSelected) + Step * k + n * k) % n;
      if (Item(i) != nullptr && !Item(i)->IsLine()) {
        Select(i, FDropDown != nullptr);
        if (FDropDown != nullptr) FDropDown->Move(1);
        return;
      }
    }
  }
  // Ends the loop with Item chosen, when it can run.
  void Choose(TMenuItem* Item) {
    if (Item == nullptr || !Item->Enabled() || Item->IsLine()) return;
    if (Item->Count() > 0) return;  // a further level of items is not shown
    Finish(Item);
  }
  void Enter() {
    const int index = FMenu->FSelected;
    if (FDropDown != nullptr) {
      if (FDropDown->Hot() >= 0) Choose(FDropDown->Item(FDropDown->Hot()));
      return;
    }
    if (index < 0) return;
    if (Opens(index)) {
      Select(index, true);
      if (FDropDown != nullptr) FDropDown->Move(1);
    } else {
      Choose(Item(index));
    }
  }
  void Accelerator(char Key) {
    if (FDropDown != nullptr) {
      const int i = FDropDown->ItemWithAccelerator(Key);
      if (i >= 0) {
        FDropDown->SetHot(i);
        Choose(FDropDown->Item(i));
      }
      return;
    }
    const int i = BarItemWithAccelerator(FMenu, Key);
    if (i < 0) return;
    Select(i, true);
    if (FDropDown != nullptr) FDropDown->Move(1);
    else Choose(Item(i));
  }

  void CNKeyDown(TMessage& M) {
    M.Result = 1;  // every key stays with the open menu
    switch (M.WParam) {
      case VK_LEFT: Step(-1); break;
      case VK_RIGHT: Step(1); break;
      case VK_UP:
        if (FDropDown != nullptr) FDropDown->Move(-1);
        break;
      case VK_DOWN:
        if (FDropDown != nullptr) FDropDown->Move(1);
        else Enter();
        break;
      case VK_HOME:
      case VK_END:
        if (FDropDown != nullptr) FDropDown->SetHot(-1), FDropDown->Move(M.WParam == VK_HOME ? 1 : -1);
        break;
      case VK_RETURN: Enter(); break;
      case VK_ESCAPE:
        // Escape closes the drop-down first, then leaves the bar.
        if (FDropDown != nullptr) CloseDropDown();
        else Finish(nullptr);
        break;
      case VK_MENU:
      case VK_F1 + 9: FMenuKey = static_cast<int>(M.WParam); break;
      default:
        if ((M.WParam >= 'A' && M.WParam <= 'Z') || (M.WParam >= '0' && M.WParam <= '9'))
          Accelerator(static_cast<char>(M.WParam));
        break;
    }
  }
  // Alt or F10 pressed while the menu is open closes it on its release, which the loop keeps
  // (it would open the menu again).
  void CNKeyUp(TMessage& M) {
    M.Result = 1;
    if (FMenuKey != 0 && static_cast<int>(M.WParam) == FMenuKey) Finish(nullptr);
  }
  void CNChar(TMessage& M) {
    M.Result = 1;
    Accelerator(static_cast<char>(M.WParam));
  }

  POINT ScreenPoint(const TMessage& M) {
    POINT p{XPos(M), YPos(M)};
    ::ClientToScreen(WindowHandle(), &p);
    return p;
  }
  int BarIndexAt(POINT Screen) const {
    return FMenu->FWindowHandle != nullptr ? MenuItemFromPoint(FMenu->FWindowHandle, FMenu->FHandle, Screen) : -1;
  }
  void WMMouseMove(TMessage& M) {
    const POINT p = ScreenPoint(M);
    const int bar = BarIndexAt(p);
    if (bar >= 0 && bar != FMenu->FSelected && Item(bar) != nullptr && !Item(bar)->IsLine()) {
      // Along the bar the open drop-down follows the mouse.
      Select(bar, FDropDown != nullptr || FByMouse);
      return;
    }
    if (FDropDown != nullptr) FDropDown->PointerAt(p);
  }
  void WMButtonDown(TMessage& M) {
    const POINT p = ScreenPoint(M);
    const int bar = BarIndexAt(p);
    if (FDropDown != nullptr && FDropDown->ContainsScreen(p)) {
      FDropDown->PressAt(p);
      return;
    }
    if (bar >= 0) {
      // A press on the open item closes the menu; on another item opens that one.
      if (bar == FMenu->FSelected && (FDropDown != nullptr || !Opens(bar))) {
        Finish(nullptr);
        return;
      }
      FByMouse = true;
      Select(bar, true);
      return;
    }
    Finish(nullptr);
  }
  // Quick presses on the drop-down's scroll arrow each scroll.
  void WMLButtonDblClk(TMessage& M) {
    const POINT p = ScreenPoint(M);
    if (FDropDown != nullptr && FDropDown->ContainsScreen(p)) FDropDown->PressAt(p);
  }
  void WMLButtonUp(TMessage& M) {
    const POINT p = ScreenPoint(M);
    if (FDropDown != nullptr && FDropDown->ContainsScreen(p)) {
      const int i = FDropDown->ItemAtScreen(p);
      if (i >= 0) Choose(FDropDown->Item(i));
      return;
    }
    const int bar = BarIndexAt(p);
    if (bar >= 0 && bar == FMenu->FSelected && !Opens(bar)) Choose(Item(bar));
  }
  void WMCancelMode(TMessage&) { Finish(nullptr); }
  void WMMouseWheel(TMessage& M) {
    if (FDropDown != nullptr) FDropDown->Wheel(GET_WHEEL_DELTA_WPARAM(M.WParam));
  }
  // Someone else took the mouse: the menu closes.
  void WMCaptureChanged(TMessage&) {
    if (!Done) Finish(nullptr);
  }

 public:
  static int BarItemWithAccelerator(const TMainMenu* Menu, char Key) {
    const char key = MenuKey(Key);
    for (std::size_t i = 0; i < Menu->FBarItems.size(); ++i) {
      TMenuItem* item = Menu->FBarItems[i];
      if (!item->IsLine() && MenuAccelerator(item->Caption()) == key) return static_cast<int>(i);
    }
    return -1;
  }
  bool FByMouse = false;

 private:
  TMainMenu* FMenu;
  std::unique_ptr<TPopupMenuWindow> FDropDown;
  int FMenuKey = 0;
};

DEFINE_METACLASS(TMenuBarTracker)

BEGIN_MESSAGE_TABLE(TMenuBarTracker)
  MESSAGE_HANDLER(CN_KEYDOWN, &TMenuBarTracker::CNKeyDown)
  MESSAGE_HANDLER(CN_SYSKEYDOWN, &TMenuBarTracker::CNKeyDown)
  MESSAGE_HANDLER(CN_KEYUP, &TMenuBarTracker::CNKeyUp)
  MESSAGE_HANDLER(CN_SYSKEYUP, &TMenuBarTracker::CNKeyUp)
  MESSAGE_HANDLER(CN_CHAR, &TMenuBarTracker::CNChar)
  MESSAGE_HANDLER(CN_SYSCHAR, &TMenuBarTracker::CNChar)
  MESSAGE_HANDLER(WM_MOUSEMOVE, &TMenuBarTracker::WMMouseMove)
  MESSAGE_HANDLER(WM_LBUTTONDOWN, &TMenuBarTracker::WMButtonDown)
  MESSAGE_HANDLER(WM_RBUTTONDOWN, &TMenuBarTracker::WMButtonDown)
  MESSAGE_HANDLER(WM_LBUTTONUP, &TMenuBarTracker::WMLButtonUp)
  MESSAGE_HANDLER(WM_LBUTTONDBLCLK, &TMenuBarTracker::WMLButtonDblClk)
  MESSAGE_HANDLER(WM_CANCELMODE, &TMenuBarTracker::WMCancelMode)
  MESSAGE_HANDLER(WM_MOUSEWHEEL, &TMenuBarTracker::WMMouseWheel)
  MESSAGE_HANDLER(WM_CAPTURECHANGED, &TMenuBarTracker::WMCaptureChanged)
END_MESSAGE_TABLE

TMainMenu::~TMainMenu() {
  if (FHandle != nullptr) DestroyMenu(FHandle);
}

void TMainMenu::SetWindowHandle(HWND Value) {
  if (FWindowHandle == Value) return;
  if (FHandle != nullptr) {
    DestroyMenu(FHandle);  // takes the bar off the old window
    FHandle = nullptr;
  }
  FWindowHandle = Value;
  RebuildBar();
}

void TMainMenu::MenuChanged() {
  if (!FComponentState.Contains(TComponentStateFlag::csDestroying)) RebuildBar();
}

TMenuItem* TMainMenu::BarItem(int Index) const {
  return Index >= 0 && Index < static_cast<int>(FBarItems.size()) ? FBarItems[static_cast<std::size_t>(Index)] : nullptr;
}

TWinControl* TMainMenu::DropDownWindow() const { return FDropDown; }

void TMainMenu::RebuildBar() {
  FBarItems.clear();
  if (FWindowHandle == nullptr || !IsWindow(FWindowHandle)) {
    FWindowHandle = nullptr;
    return;
  }
  HMENU old = FHandle;
  FHandle = CreateMenu();
  for (Integer i = 0; i < Items()->Count(); ++i) {
    TMenuItem* item = Items()->Items(i);
    if (!item->Visible()) continue;
    FBarItems.push_back(item);
    const UINT flags = item->IsLine() ? MF_SEPARATOR : MF_STRING | (item->Enabled() ? 0u : MF_GRAYED);
    AppendMenu(FHandle, flags, static_cast<UINT_PTR>(FBarItems.size()), item->Caption().c_str());
  }
  ::SetMenu(FWindowHandle, FHandle);
  if (FSelected >= 0 && FSelected < static_cast<int>(FBarItems.size()))
    HiliteMenuItem(FWindowHandle, FHandle, FSelected, MF_BYPOSITION | MF_HILITE);
  if (old != nullptr) DestroyMenu(old);
  DrawMenuBar(FWindowHandle);
}

void TMainMenu::TrackMouse(POINT Screen) {
  if (FWindowHandle == nullptr || FTracking) return;
  const int index = MenuItemFromPoint(FWindowHandle, FHandle, Screen);
  if (index < 0 || FBarItems[static_cast<std::size_t>(index)]->IsLine()) return;
  RunLoop(index, true, true);
}

void TMainMenu::TrackKey(char Key) {
  if (FWindowHandle == nullptr || FTracking || FBarItems.empty()) return;
  if (Key == 0) {
    int first = 0;
    while (first < static_cast<int>(FBarItems.size()) && FBarItems[static_cast<std::size_t>(first)]->IsLine()) ++first;
    if (first < static_cast<int>(FBarItems.size())) RunLoop(first, false, false);
    return;
  }
  const int index = TMenuBarTracker::BarItemWithAccelerator(this, Key);
  if (index >= 0) RunLoop(index, true, false);
}

void TMainMenu::RunLoop(int Index, bool Open, bool ByMouse) {
  FTracking = true;
  TMenuItem* chosen = nullptr;
  {
    TMenuBarTracker tracker(this);
    tracker.FByMouse = ByMouse;
    try {
      tracker.Start(Index, Open);
      // Opened from the keyboard, the drop-down starts at its first item.
      if (!ByMouse && FDropDown != nullptr) FDropDown->Move(1);
      else if (!ByMouse && Open && FDropDown == nullptr) {
        // An item without sub-items chosen by its letter runs at once.
        TMenuItem* item = BarItem(Index);
        tracker.Finish(item != nullptr && item->Enabled() && item->Count() == 0 ? item : nullptr);
      }
      {
        TOwnModalLoop loop;
        while (!tracker.Done && !Application->Terminated() && !loop.QuitAsked()) Application->HandleMessage();
        if (!tracker.Done) tracker.Chosen = nullptr;
      }
      tracker.Finish(tracker.Chosen);
    } catch (...) {
      tracker.Finish(nullptr);
      FTracking = false;
      throw;
    }
    chosen = tracker.Chosen;
  }
  FTracking = false;
  if (chosen != nullptr) chosen->Click();
}
