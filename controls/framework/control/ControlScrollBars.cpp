/*
 * Builds, sizes and drives a control's two scroll bars and size grip, and turns wheel turns and
 * middle-button panning into line scrolls. A refresh has the descendant describe its content
 * through SetScrollBarInfo, repeats that until the visibility of the bars settles, and only then
 * copies the pending data into the real bars and places them. Showing or hiding a bar changes the
 * client area, so a refresh can re-enter itself through BoundsChanged, and flags on the control
 * tell the nested run from the outer one. User scrolling takes the other direction: bar events,
 * the wheel and the panning loop all end in the virtual Scroll. The three parts are created and
 * destroyed together, so a null FHScrollBar stands for the absence of all of them.
 */
#include "controls/framework/control/ControlScrollBars.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "controls/framework/painters/CustomPainter.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Mouse.h"
#include "platform/ui/DCScope.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/VirtualKeys.h"

DEFINE_METACLASS(TuiControlScrollBar)
DEFINE_METACLASS(TuiSizeGrip)

BEGIN_MESSAGE_TABLE(TuiControlScrollBar)
  MESSAGE_HANDLER(CM_DESIGNHITTEST, &TuiControlScrollBar::CMDesignHitTest)
END_MESSAGE_TABLE

BEGIN_MESSAGE_TABLE(TuiSizeGrip)
  MESSAGE_HANDLER(WM_ERASEBKGND, &TuiSizeGrip::WMEraseBkgnd)
END_MESSAGE_TABLE

namespace {

// The controls with scroll bars, told when the system's scroll-bar metrics change.
class TuiSettingsController : public TuiMessageWindow {
 public:
  // Adding a control twice has no effect, so a single Unregister is enough to remove it.
  void Register(TuiControl* AControl) {
    if (std::find(FControls.begin(), FControls.end(), AControl) == FControls.end()) FControls.push_back(AControl);
  }
  void Unregister(TuiControl* AControl) { std::erase(FControls, AControl); }
  bool Empty() const { return FControls.empty(); }
  void BroadcastMetricsChange() {
    // SendNotifyMessage runs the window procedure at once for a window of the calling thread, so a
    // handler may register or unregister controls meanwhile. Walking a copy keeps this loop's
    // iterators valid.
    const std::vector<TuiControl*> controls = FControls;
    for (TuiControl* c : controls)
      if (c->HandleAllocated()) SendNotifyMessage(c->WindowHandle(), UIM_METRICSCHANGED, 0, 0);
  }

 protected:
  void WndProc(TMessage& Message) override {
    // Other setting changes go to the base class; this one covers the non-client metrics, to which
    // the scroll-bar sizes belong.
    if (Message.Msg == WM_SETTINGCHANGE && Message.WParam == SPI_SETNONCLIENTMETRICS) {
      BroadcastMetricsChange();
      Message.Result = 0;
      return;
    }
    TuiMessageWindow::WndProc(Message);
  }

 private:
  std::vector<TuiControl*> FControls;
};

// Returns a reference to the pointer itself, so that the two functions below can create the
// controller, delete it and reset the pointer in one place.
TuiSettingsController*& SettingsController() {
  static TuiSettingsController* controller = nullptr;
  return controller;
}

void RegisterWithSettingsController(TuiControl* AControl) {
  // The first control to get scroll bars creates the controller, and the last one to give them up
  // deletes it below.
  if (SettingsController() == nullptr) SettingsController() = new TuiSettingsController();
  SettingsController()->Register(AControl);
}

void UnregisterFromSettingsController(TuiControl* AControl) {
  TuiSettingsController*& controller = SettingsController();
  if (controller == nullptr) return;
  controller->Unregister(AControl);
  if (controller->Empty()) {
    delete controller;
    controller = nullptr;
  }
}

}  // namespace

HWND uiSettingsControllerWindow() { return SettingsController() != nullptr ? SettingsController()->Handle() : nullptr; }

// ---- TuiControlScrollBar ----

TuiControlScrollBar::TuiControlScrollBar(TComponent* AOwner) : TuiScrollBar(AOwner) {
  SetColor(clBtnFace);
  ControlStyle.Exclude(csFramed);
  ControlStyle.Include(csNoDesignVisible);
  SetTabStop(false);
  // A bar starts hidden and appears only once a refresh has worked out that it is needed.
  SetVisible(false);
}

// Moves the pending Data into the real bar. A hidden bar keeps its old range, since nobody sees
// it, and the visibility is set last so that the bar appears with its new range and enabled state
// already in place.
void TuiControlScrollBar::ApplyData() {
  if (Data.Visible) {
    // SetScrollBarInfo checked the page against the range (Min -10, Max 5, page 12 is fine), which the
    // bar's own check against Max alone would refuse.
    ApplyScrollParams(Data.Min, Data.Max, Data.Position, Data.PageSize, true);
    SetSmallChange(Data.SmallChange);
    SetLargeChange(Data.LargeChange);
  }
  SetEnabled(Data.Enabled);
  if (GetVisible() != Data.Visible) SetVisible(Data.Visible);
}

// Passes a press on the bar on to the parent as a request for the focus. A TuiControl decides
// through FocusOnChildClick, any other parent through CanFocus. The message is posted, not sent,
// so the parent handles it after this call has returned; its WPARAM names the window that holds
// the focus now.
void TuiControlScrollBar::FocusParent() {
  TWinControl* parent = Parent();
  if (parent == nullptr || !parent->HandleAllocated()) return;
  bool focus = false;
  if (auto* ui = dynamic_cast<TuiControl*>(parent)) focus = ui->FocusOnChildClick(this);
  else focus = parent->CanFocus();
  if (focus) PostMessage(parent->WindowHandle(), WM_SETFOCUS, reinterpret_cast<WPARAM>(GetFocus()), 0);
}

void TuiControlScrollBar::WndProc(TMessage& Message) {
  if (Message.Msg == WM_LBUTTONDOWN) FocusParent();
  TuiScrollBar::WndProc(Message);
}

// ---- TuiSizeGrip ----

TuiSizeGrip::TuiSizeGrip(TComponent* AOwner) : TCustomControl(AOwner) {
  SetColor(clBtnFace);
  ControlStyle.Include(csNoDesignVisible);
  FLookAndFeel = std::make_unique<TuiLookAndFeel>(this);
  FLookAndFeel->OnChanged = [this](TuiLookAndFeel*, TuiLookAndFeelValues) { Invalidate(); };
  SetVisible(false);
}

// Freed while the grip is still whole, because the OnChanged handler holds a pointer to the grip
// and calls Invalidate on it.
TuiSizeGrip::~TuiSizeGrip() { FLookAndFeel.reset(); }

void TuiSizeGrip::Paint() {
  const auto painter = FLookAndFeel->GetPainter();
  const TColor color = painter != nullptr ? painter->SizeGripCornerColor() : clBtnFace;
  Canvas()->Brush()->SetColor(color);
  Canvas()->FillRect(GetClientRect());
}

// ---- TuiControl: the bars ----

void TuiControl::CreateScrollBars() {
  // The second test makes repeated calls harmless: existing parts are kept, not replaced.
  if (!HasScrollBars() || FHScrollBar != nullptr) return;
  const auto make = [this](TScrollBarKind AKind) {
    // The parts get no owner, so DestroyScrollBars has to delete them. They get their parent
    // separately, in SetScrollBarsParent.
    auto* bar = new TuiControlScrollBar(nullptr);
    bar->SetKind(AKind);
    bar->OnScroll = [this](TObject* Sender, TScrollCode ScrollCode, int& ScrollPos) {
      ScrollBarScroll(Sender, ScrollCode, ScrollPos);
    };
    // The bars and the grip follow the control's own look-and-feel object, so that object has to
    // exist before this call.
    bar->LookAndFeel()->SetFollowedLookAndFeel(FLookAndFeel.get());
    bar->ControlStyle.Include(csReplicatable);
    return bar;
  };
  FHScrollBar = make(sbHorizontal);
  FVScrollBar = make(sbVertical);
  FSizeGrip = new TuiSizeGrip(nullptr);
  FSizeGrip->LookAndFeel()->SetFollowedLookAndFeel(FLookAndFeel.get());
  FSizeGrip->ControlStyle.Include(csReplicatable);
  RegisterWithSettingsController(this);
}

void TuiControl::DestroyScrollBars() {
  if (FHScrollBar == nullptr) return;
  // Leaves the controller first, so that a control without bars is no longer told of metric
  // changes.
  UnregisterFromSettingsController(this);
  delete FSizeGrip;
  FSizeGrip = nullptr;
  delete FVScrollBar;
  FVScrollBar = nullptr;
  delete FHScrollBar;
  FHScrollBar = nullptr;
}

// Brings the parts into line with the current answer of HasScrollBars, and may be called
// repeatedly. New parts get their parent here only if the control already has a window.
void TuiControl::CheckScrollBarsCreation() {
  if (HasScrollBars()) {
    CreateScrollBars();
    if (HandleAllocated()) SetScrollBarsParent();
  } else {
    DestroyScrollBars();
  }
}

void TuiControl::SetScrollBarsParent() {
  if (FHScrollBar == nullptr) return;
  FHScrollBar->SetParent(this);
  FVScrollBar->SetParent(this);
  FSizeGrip->SetParent(this);
}

bool TuiControl::IsOwnScrollPart(TControl* AControl) const {
  return AControl != nullptr && (AControl == FHScrollBar || AControl == FVScrollBar || AControl == FSizeGrip);
}

void TuiControl::ScrollBarScroll(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos) {
  Scroll(static_cast<TuiScrollBar*>(Sender)->GetKind(), ScrollCode, ScrollPos);
}

// While CalculateScrollBarsParams runs, the answer is the pending visibility, not that of the real
// bar. GetClientBounds then gives PrepareScrollBarParams the area that would be left if the
// current proposal were applied.
bool TuiControl::HorzScrollBarShown() const {
  if (FHScrollBar == nullptr) return false;
  return FCalculatingScrollBarParams ? FHScrollBar->Data.Visible : FHScrollBar->GetVisible();
}

bool TuiControl::VertScrollBarShown() const {
  if (FVScrollBar == nullptr) return false;
  return FCalculatingScrollBarParams ? FVScrollBar->Data.Visible : FVScrollBar->GetVisible();
}

// The area left for content inside the border and beside the bars. With bounds 0,0,200,100, a
// border of 1 and both bars shown 17 thick, the result is 1,1,182,82.
void TuiControl::GetClientBounds(TRect& R) {
  GetBounds(R);
  const Integer border = GetBorderSize();
  InflateRect(&R, -border, -border);
  if (HorzScrollBarShown()) R.bottom -= FHScrollBar->GetHeight();
  if (VertScrollBarShown()) R.right -= FVScrollBar->GetWidth();
}

// The strip right below the client area, which already has the bar's height taken off if it is
// shown. In the example above this gives 1,82,182,99, and VertScrollBarRect gives 182,1,199,82.
// Both need existing bars.
void TuiControl::HorzScrollBarRect(TRect& R) {
  GetClientBounds(R);
  R.top = R.bottom;
  R.bottom = R.top + FHScrollBar->GetHeight();
}

void TuiControl::VertScrollBarRect(TRect& R) {
  GetClientBounds(R);
  R.left = R.right;
  R.right = R.left + FVScrollBar->GetWidth();
}

// Read from the bars' actual positions, so both must have been placed first. Continuing the
// example, the corner is 182,82,199,99.
void TuiControl::GripSquareRect(TRect& R) {
  R = TRect{FVScrollBar->GetLeft(), FHScrollBar->GetTop(), FVScrollBar->GetLeft() + FVScrollBar->GetWidth(),
            FHScrollBar->GetTop() + FHScrollBar->GetHeight()};
}

void TuiControl::PlaceOwnScrollParts() {
  if (FHScrollBar == nullptr) return;
  TRect r;
  if (FHScrollBar->GetVisible()) {
    HorzScrollBarRect(r);
    FHScrollBar->SetBoundsRect(r);
  }
  if (FVScrollBar->GetVisible()) {
    VertScrollBarRect(r);
    FVScrollBar->SetBoundsRect(r);
  }
  // The grip comes last because its square is taken from the bars placed above.
  if (FSizeGrip->GetVisible()) {
    GripSquareRect(r);
    FSizeGrip->SetBoundsRect(r);
  }
}

void TuiControl::RaiseOwnScrollParts() {
  if (FHScrollBar == nullptr) return;
  FHScrollBar->BringToFront();
  FVScrollBar->BringToFront();
  FSizeGrip->BringToFront();
}

void TuiControl::RefreshOwnScrollPartsState() {
  if (FHScrollBar == nullptr) return;
  if (FHScrollBar->GetVisible()) FHScrollBar->Update();
  if (FVScrollBar->GetVisible()) FVScrollBar->Update();
  if (FSizeGrip->GetVisible()) FSizeGrip->Update();
}

// Records what a bar should look like without touching the bar on screen; ApplyData does that
// later. A page smaller than the range gives a working bar: 0 to 99 with a page of 20 does, since
// 20 < 100. With a page of 100 everything fits, and the bar is hidden if AHideAllowed is set, or
// else shown disabled. In those cases the range recorded earlier stays in Data.
void TuiControl::SetScrollBarInfo(TScrollBarKind AKind, Integer AMin, Integer AMax, Integer AStep, Integer APage,
                                  Integer APos, bool AShowAllowed, bool AHideAllowed) {
  TuiControlScrollBar* bar = AKind == sbHorizontal ? FHScrollBar : FVScrollBar;
  if (bar == nullptr) return;
  TuiControlScrollBarData data = bar->Data;
  // The control's ScrollBars style has the last word: a kind it leaves out stays hidden whatever
  // the caller allows.
  const bool admitted = AKind == sbHorizontal ? (FScrollBars == ssHorizontal || FScrollBars == ssBoth)
                                              : (FScrollBars == ssVertical || FScrollBars == ssBoth);
  data.ShowAllowed = AShowAllowed && admitted;
  data.HideAllowed = AHideAllowed;
  if (!data.ShowAllowed) {
    data.Visible = false;
  } else if (AMin <= AMax && APage < AMax - AMin + 1 && AMin <= APos) {
    data.PageSize = APage;
    data.Min = AMin;
    data.Max = AMax;
    data.SmallChange = static_cast<Word>(AStep);
    data.LargeChange = static_cast<Word>(APage);
    data.Position = APos;
    data.Enabled = true;
    data.Visible = true;
  } else if (AHideAllowed) {
    data.Visible = false;
  } else {
    data.Enabled = false;
    data.Visible = true;
  }
  bar->Data = data;
}

// Finds a visibility of the bars that agrees with the client area it leaves. Each pass lets
// PrepareScrollBarParams answer for the area left by the previous answer, starting with both bars
// hidden, and the loop ends when an answer repeats itself. The caller must have checked that the
// bars exist.
void TuiControl::CalculateScrollBarsParams() {
  if (FCalculatingScrollBarParams) return;
  FCalculatingScrollBarParams = true;
  try {
    FHScrollBar->Data.Visible = false;
    FVScrollBar->Data.Visible = false;
    // Content that fits only beside a bar (a picture scaled to the width left to it) answers by
    // turns with and without the bar, for ever. Once an answer comes back, each bar that came and
    // went stays shown and disabled, as a swing across refreshes ends.
    const auto answer = [this] { return (FHScrollBar->Data.Visible ? 1 : 0) + (FVScrollBar->Data.Visible ? 2 : 0); };
    // Indexed by the answer, with 1 for the horizontal bar and 2 for the vertical one. As there
    // are four answers and the empty one is marked at the start, the loop ends after four passes
    // at the latest.
    bool seen[4] = {};
    seen[answer()] = true;
    bool hCame = false, hWent = false, vCame = false, vWent = false;
    bool changed = false;
    do {
      const int before = answer();
      PrepareScrollBarParams();
      (FHScrollBar->Data.Visible ? hCame : hWent) = true;
      (FVScrollBar->Data.Visible ? vCame : vWent) = true;
      changed = answer() != before;
      // Example: the first pass shows the vertical bar (0 to 2) and the second hides it again (2
      // to 0). Answer 0 has been seen and the bar has both come and gone, so it is kept visible
      // but disabled.
      if (changed && seen[answer()]) {
        for (auto [bar, swung] : {std::pair{FHScrollBar, hCame && hWent}, std::pair{FVScrollBar, vCame && vWent}}) {
          if (!swung) continue;
          bar->Data.Visible = true;
          bar->Data.Enabled = false;
        }
        break;
      }
      seen[answer()] = true;
    } while (changed);
    TuiControlScrollBarData& h = FHScrollBar->Data;
    TuiControlScrollBarData& v = FVScrollBar->Data;
    // Two bars may be needed only because each takes room from the other. With bars 17 thick,
    // pages of 183 and 83 and ranges of 190 and 95, removing both gives pages of 200 and 100, so
    // both can go. The sum adds pixels to a page size, so it suits only content measured in
    // pixels; ScrollBarMayHide, false by default, has to admit it.
    if (h.Visible && v.Visible && h.Enabled && v.Enabled && h.HideAllowed && v.HideAllowed) {
      const Integer vWidth = FVScrollBar->GetWidth(), hHeight = FHScrollBar->GetHeight();
      const bool hMayGo = ScrollBarMayHide(sbHorizontal) && vWidth + h.PageSize >= h.Max - h.Min + 1;
      const bool vMayGo = ScrollBarMayHide(sbVertical) && hHeight + v.PageSize >= v.Max - v.Min + 1;
      if (hMayGo && vMayGo) {
        const TuiControlScrollBarData hOld = h, vOld = v;
        // The enlarged page now covers the range, so SetScrollBarInfo itself takes the branch that
        // hides the bar.
        SetScrollBarInfo(sbHorizontal, hOld.Min, hOld.Max, hOld.SmallChange, hOld.PageSize + vWidth, hOld.Position,
                         hOld.ShowAllowed, hOld.HideAllowed);
        SetScrollBarInfo(sbVertical, vOld.Min, vOld.Max, vOld.SmallChange, vOld.PageSize + hHeight, vOld.Position,
                         vOld.ShowAllowed, vOld.HideAllowed);
      }
    }
  } catch (...) {
    // Left set, the flag would turn later calculations away at the top and keep the visibility
    // tests reading pending data.
    FCalculatingScrollBarParams = false;
    throw;
  }
  FCalculatingScrollBarParams = false;
}

// Calculates, applies and places the bars. If a bar appears or goes, BoundsChanged by default
// calls this method again for the new area, and that nested run settles the layout. If it arrives
// back at the visibility the outermost run started from, the bars are swinging, and
// FInitialSettingOfScrollBars stops further calculation until the outermost run ends.
void TuiControl::RefreshScrollBars() {
  if (FHScrollBar == nullptr) return;
  // Only the outermost run records the starting visibility, the reference against which nested
  // runs detect a swing.
  if (!FUpdatingScrollBars) {
    FInitialHScrollBarVisible = FHScrollBar->GetVisible();
    FInitialVScrollBarVisible = FVScrollBar->GetVisible();
  }
  const bool nested = FUpdatingScrollBars;
  const bool savedUpdating = FUpdatingScrollBars;
  FUpdatingScrollBars = true;
  // Runs on both the normal and the exception path. A nested run leaves the swing flag alone,
  // since the runs around it still depend on it.
  const auto finish = [&] {
    if (!nested) FInitialSettingOfScrollBars = false;
    FUpdatingScrollBars = savedUpdating;
  };
  try {
    const bool hBefore = FHScrollBar->GetVisible(), vBefore = FVScrollBar->GetVisible();
    if (!FInitialSettingOfScrollBars) {
      CalculateScrollBarsParams();
      FInitialSettingOfScrollBars = nested && FHScrollBar->Data.Visible == FInitialHScrollBarVisible &&
                                    FVScrollBar->Data.Visible == FInitialVScrollBarVisible;
    }
    if (FInitialSettingOfScrollBars) {
      // The visibility swung back: the bar that changed stays, disabled, instead of flickering.
      for (TuiControlScrollBar* bar : {FHScrollBar, FVScrollBar}) {
        const bool initial = bar == FHScrollBar ? FInitialHScrollBarVisible : FInitialVScrollBarVisible;
        if (bar->GetVisible() != initial) {
          bar->SetEnabled(false);
          bar->SetVisible(true);
        }
      }
    } else {
      FHScrollBar->ApplyData();
      FVScrollBar->ApplyData();
    }
    // After a change, placing the parts is left to the run started by BoundsChanged; the run that
    // finds the visibility unchanged shows the grip and positions everything.
    if (hBefore != FHScrollBar->GetVisible() || vBefore != FVScrollBar->GetVisible()) {
      BoundsChanged();
    } else {
      FSizeGrip->SetVisible(FHScrollBar->GetVisible() && FVScrollBar->GetVisible());
      PlaceOwnScrollParts();
      if (ScrollBarsStayOnTop()) RaiseOwnScrollParts();
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

// Handles the message sent by the settings controller. Equal sizes end it early, which avoids a
// needless layout; otherwise BoundsChanged lays the control out around the new thickness.
void TuiControl::UIMMetricsChanged(TMessage&) {
  if (FHScrollBar == nullptr) return;
  const Integer h = GetSystemMetrics(SM_CYHSCROLL), w = GetSystemMetrics(SM_CXVSCROLL);
  if (FHScrollBar->GetHeight() == h && FVScrollBar->GetWidth() == w) return;
  FHScrollBar->SetHeight(h);
  FVScrollBar->SetWidth(w);
  BoundsChanged();
}

// ---- wheel and content scrolling ----

bool TuiControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  if (TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  const Integer kind = WheelScrollKind();
  if (kind == 0) return false;
  // Kind 2 scrolls vertically and any other non-zero kind horizontally. Only the sign of the wheel
  // delta counts; the number of steps comes from the mouse settings, or is 3 without a mouse
  // object.
  const TuiDirection direction = kind == 2 ? (WheelDelta > 0 ? dirUp : dirDown) : (WheelDelta > 0 ? dirLeft : dirRight);
  const Integer lines = Mouse != nullptr ? Mouse->WheelScrollLines() : 3;
  for (Integer i = 0; i < lines; ++i) ScrollContent(direction);
  return true;
}

void TuiControl::ScrollContent(TuiDirection ADirection) {
  if (ADirection == dirNone) return;
  // ContentScrollAllowed is asked only of a control without bars; its Scroll then receives a
  // position of 0.
  if (FHScrollBar == nullptr && !ContentScrollAllowed(ADirection)) return;
  const TScrollBarKind kind = ADirection == dirLeft || ADirection == dirRight ? sbHorizontal : sbVertical;
  const TScrollCode code = ADirection == dirLeft || ADirection == dirUp ? scLineUp : scLineDown;
  Integer position = 0;
  if (FHScrollBar != nullptr) position = (kind == sbHorizontal ? FHScrollBar : FVScrollBar)->GetPosition();
  Scroll(kind, code, position);
  // Paints at once, so that several steps in a row are seen one by one and not as a single jump.
  Update();
}

// Turns the pointer's offset from the anchor into a direction and a speed. Around the anchor lies
// a neutral square as wide as the bitmap; on an axis without a bar it is stretched across the
// screen, so that moving along that axis starts nothing.
TuiContentScrollStep uiContentScrollStep(const TPoint& AAnchor, const TPoint& P, Integer ABitmapWidth, bool AHorzBar,
                                         bool AVertBar, const TSize& AScreenSize) {
  TRect neutral{AAnchor.x - ABitmapWidth / 2, AAnchor.y - ABitmapWidth / 2, AAnchor.x - ABitmapWidth / 2 + ABitmapWidth,
                AAnchor.y - ABitmapWidth / 2 + ABitmapWidth};
  if (!AHorzBar) {
    neutral.left = 0;
    neutral.right = AScreenSize.cx;
  }
  if (!AVertBar) {
    neutral.top = 0;
    neutral.bottom = AScreenSize.cy;
  }
  TuiContentScrollStep step;
  if (PtInRect(&neutral, P)) return step;
  const Integer dx = P.x - AAnchor.x, dy = P.y - AAnchor.y;
  // With both bars the larger offset decides, and a tie goes to the vertical.
  const bool vertical = !AHorzBar || (AVertBar && std::abs(dy) >= std::abs(dx));
  Integer distance = 0;
  if (vertical) {
    step.Direction = dy < 0 ? dirUp : dirDown;
    distance = std::abs(dy);
  } else {
    step.Direction = dx < 0 ? dirLeft : dirRight;
    distance = std::abs(dx);
  }
  // For a bitmap 32 wide and a pointer 46 below the anchor this is (46 - 16) / 5 + 1 = 7. From a
  // distance of 71 on, the speed stays at 12.
  step.Speed = std::min<Integer>((distance - ABitmapWidth / 2) / 5 + 1, 12);
  return step;
}

TCursor uiContentScrollCursor(TuiDirection ADirection, bool AHorzBar, bool AVertBar) {
  switch (ADirection) {
    case dirLeft: return crUiLeftScroll;
    case dirRight: return crUiRightScroll;
    case dirUp: return crUiUpScroll;
    case dirDown: return crUiDownScroll;
    default: return AHorzBar && AVertBar ? crUiFullScroll : AHorzBar ? crUiHorScroll : crUiVerScroll;
  }
}

// Pans the content with the mouse in a message loop of its own. A small round window marks the
// anchor, the control captures the mouse, and a timer scrolls at a rate set by the distance from
// the anchor. The loop ends on Escape, a click, a wheel turn, loss of the capture, or release of
// the middle button after panning has begun.
void TuiControl::ScrollContentWithMouse() {
  const bool horz = HorzScrollBarShown(), vert = VertScrollBarShown();
  if (!horz && !vert) return;
  TPoint anchor;
  GetCursorPos(&anchor);
  TBitmap bitmap;
  bitmap.LoadFromResourceName(nullptr, horz && vert ? "UI_FULLSCROLLBITMAP" : horz ? "UI_HORSCROLLBITMAP" : "UI_VERSCROLLBITMAP");
  const Integer bw = bitmap.Width(), bh = bitmap.Height();
  HWND anchorWnd = CreateWindowEx(WS_EX_TOPMOST, "STATIC", "", WS_POPUP, anchor.x - bw / 2, anchor.y - bh / 2, bw, bh,
                                  Handle(), nullptr, nullptr, nullptr);
  // The window takes over this region, so it must not be deleted here, unlike the frame region
  // below.
  SetWindowRgn(anchorWnd, CreateEllipticRgn(0, 0, bw + 1, bh + 1), FALSE);
  SetWindowPos(anchorWnd, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  {
    TWindowDC dc(anchorWnd);
    BitBlt(dc.DC(), 0, 0, bw, bh, bitmap.Canvas()->Handle(), 0, 0, SRCCOPY);
    HRGN frame = CreateEllipticRgn(0, 0, bw + 1, bh + 1);
    FrameRgn(dc.DC(), frame, GetSysColorBrush(COLOR_WINDOWTEXT), 1, 1);
    DeleteObject(frame);
  }
  const TSize screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  TuiContentScrollStep step;
  bool moved = false;
  TPoint last = anchor;
  Integer ticks = 0;
  ::SetCursor(Screen->Cursors(uiContentScrollCursor(dirNone, horz, vert)));
  const UINT_PTR timer = SetTimer(nullptr, 0, 20, nullptr);
  // Held in a local so that the loop test and the cleanup need not ask the control for its handle
  // after a handler has freed it.
  HWND wnd = Handle();
  SetCapture(wnd);
  // Dispatched messages and Scroll can free the control. The link's Target is then null, and the
  // loop must stop before it uses a member again.
  TuiObjectLink* link = CreateObjectLink(this);
  const auto cleanup = [&] {
    if (GetCapture() == wnd) ReleaseCapture();
    KillTimer(nullptr, timer);
    DestroyWindow(anchorWnd);
    FreeObjectLink(link);
  };
  try {
    while (GetCapture() == wnd) {
      MSG msg;
      const BOOL got = GetMessage(&msg, nullptr, 0, 0);
      if (got == FALSE) {
        // This loop has swallowed the quit message, so it is posted again for the message loop
        // outside.
        PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      if (msg.hwnd == anchorWnd && msg.message == WM_PAINT) {
        // The picture was drawn once, directly, and the static control's own painting would cover
        // it. The window still has to be validated, or WM_PAINT would keep coming.
        ValidateRect(anchorWnd, nullptr);
        continue;
      }
      if ((msg.message == WM_KEYDOWN || msg.message == WM_KEYUP) && msg.wParam == VK_ESCAPE) {
        DispatchMessage(&msg);
        break;
      }
      // A timer without a window posts its messages with a null window handle, so it is recognised
      // by its identifier.
      if (msg.message == WM_TIMER && msg.hwnd == nullptr && msg.wParam == timer) {
        ++ticks;
        // Speed 12 scrolls on each tick of about 20 ms, speed 7 on every sixth and speed 1 on
        // every twelfth.
        if (step.Direction != dirNone && ticks % (13 - step.Speed) == 0) {
          ScrollContent(step.Direction);
          if (link->Target == nullptr) break;
        }
        continue;
      }
      if (msg.message == WM_MOUSEMOVE) {
        TPoint p;
        GetCursorPos(&p);
        // Windows can report a move although the pointer stayed where it was; only a real change
        // recalculates the step.
        if (p.x != last.x || p.y != last.y) {
          last = p;
          step = uiContentScrollStep(anchor, p, bw, horz, vert, screen);
          if (step.Direction != dirNone) moved = true;
          ::SetCursor(Screen->Cursors(uiContentScrollCursor(step.Direction, horz, vert)));
        }
        continue;
      }
      // The range runs over all left and right button messages up to the press of the middle
      // button. The message that ends the panning is not dispatched, so the click does nothing
      // else in the control.
      if ((msg.message >= WM_LBUTTONDOWN && msg.message <= WM_MBUTTONDOWN) || msg.message == WM_MBUTTONDBLCLK ||
          msg.message == WM_MOUSEWHEEL)
        break;
      if (msg.message == WM_MBUTTONUP) {
        DispatchMessage(&msg);
        // Holding the button, dragging and letting go ends the panning. A plain click without
        // movement leaves it running until a later message ends it.
        if (moved) break;
        continue;
      }
      TranslateMessage(&msg);
      DispatchMessage(&msg);
      // Any handler may have run during the dispatch, so the control is checked before the next
      // message is taken.
      if (link->Target == nullptr) break;
    }
  } catch (...) {
    cleanup();
    throw;
  }
  cleanup();
}
