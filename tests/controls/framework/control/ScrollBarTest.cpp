// The painter-drawn scroll bar: layout, the range check, repeats on the queue's timers and thumb
// dragging with its tolerance zone.
#include <algorithm>
#include <functional>
#include <vector>

#include "FrameworkFixture.h"
#include "controls/framework/control/ScrollBar.h"
#include "controls/framework/painters/PainterResources.h"
#include "controls/framework/painters/StandardPainters.h"
#include "platform/rtl/Numbers.h"
#include "platform/ui/SystemMetrics.h"

namespace {

class ScrollBarTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    Form = new TForm(Application);
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(100, 100, 400, 400);
    Bar = new TuiScrollBar(Form);
    Bar->SetParent(Form);
    Bar->SetBounds(20, 20, 121, Bar->GetHeight());
    Bar->OnScroll = [this](TObject*, TScrollCode Code, int& Pos) { Codes.push_back(Code); };
    Form->Show();
    Host().ProcessMessages();
  }
  TPoint At(int X, int Y) { return Bar->ClientToScreen(TPoint{X, Y}); }
  TForm* Form = nullptr;
  TuiScrollBar* Bar = nullptr;
  std::vector<TScrollCode> Codes;
};

}  // namespace

TEST_F(ScrollBarTest, LayoutOfArrowsAndThumb) {
  const int a = GetSystemMetrics(SM_CYHSCROLL), thumb = GetSystemMetrics(SM_CXHTHUMB);
  EXPECT_EQ(Bar->GetHeight(), a);
  const TuiScrollBarViewInfo* vi = Bar->ViewInfo();
  EXPECT_EQ(vi->TopLeftArrowRect.right, a);
  EXPECT_EQ(vi->BottomRightArrowRect.left, 121 - a);
  // PageSize 0: the system thumb at either end.
  EXPECT_EQ(vi->ThumbRect.left, a);
  EXPECT_EQ(vi->ThumbRect.right - vi->ThumbRect.left, thumb);
  Bar->SetPosition(100);
  EXPECT_EQ(vi->ThumbRect.right, 121 - a);
  // A tenth of the track for a page of a tenth of the range, never below the painter's minimum.
  Bar->SetScrollParams(0, 99, 0, 10, true);
  const int track = 121 - 2 * a;
  EXPECT_EQ(vi->ThumbRect.right - vi->ThumbRect.left, std::max(MulDiv(10, track, 100), vi->MinThumbLength));
  EXPECT_EQ(vi->PageUpRect.left, vi->PageUpRect.right);
  EXPECT_EQ(vi->PageDownRect.left, vi->ThumbRect.right);
  // Shorter than two arrows: halves and no thumb.
  Bar->SetBounds(20, 20, 20, Bar->GetHeight());
  EXPECT_EQ(vi->TopLeftArrowRect.right, 10);
  EXPECT_TRUE(IsRectEmpty(&vi->ThumbRect));
}

// Each writer checks the whole range before it changes anything; a valid value moves the position
// into the new range, which the bar reports as a change.
TEST_F(ScrollBarTest, RangeWritersRaiseBeforeChangingAnythingOrClampThePosition) {
  const std::pair<const char*, std::function<void()>> refused[] = {
      {"Max below the page", [&] { Bar->SetMax(5); }},
      {"Min above Max", [&] { Bar->SetMin(60); }},
      {"page above Max", [&] { Bar->SetPageSize(51); }},
      {"Max below Min", [&] { Bar->SetScrollParams(10, 5, 0, 0, true); }},
  };
  for (const auto& [what, write] : refused) {
    SCOPED_TRACE(what);
    Bar->SetScrollParams(0, 50, 20, 10, true);
    EXPECT_THROW(write(), EInvalidOperation);
    EXPECT_EQ(Bar->GetMin(), 0);
    EXPECT_EQ(Bar->GetMax(), 50);
    EXPECT_EQ(Bar->GetPosition(), 20);
    EXPECT_EQ(Bar->GetPageSize(), 10);
  }
  int changes = 0;
  Bar->OnChange = [&](TObject*) { ++changes; };
  Bar->SetMin(30);
  EXPECT_EQ(Bar->GetPosition(), 30);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Bar->ViewInfo()->ThumbRect.left, Bar->ViewInfo()->TopLeftArrowRect.right);  // at the start
  // The thumb takes the page's share of the track: 15 of the 21 values 30 .. 50.
  Bar->SetPageSize(15);
  const int track = 121 - 2 * GetSystemMetrics(SM_CYHSCROLL);
  EXPECT_EQ(Bar->ViewInfo()->ThumbRect.right - Bar->ViewInfo()->ThumbRect.left, MulDiv(15, track, 21));
  EXPECT_EQ(changes, 1);
}

TEST_F(ScrollBarTest, HoldingAnArrowRepeatsAfter400AndThenEvery60Milliseconds) {
  const TPoint arrow = At(121 - 4, 5);
  Host().MoveMouse(arrow.x, arrow.y);
  Host().MouseDown(arrow.x, arrow.y);
  Host().ProcessMessages();
  EXPECT_EQ(Bar->GetPosition(), 1);  // at once
  EXPECT_EQ(Bar->RepeatTimer()->GetInterval(), 400u);
  Host().RunFor(300);
  EXPECT_EQ(Bar->GetPosition(), 1);  // a timer never fires early
  Host().RunFor(250);
  EXPECT_GE(Bar->GetPosition(), 2);
  EXPECT_EQ(Bar->RepeatTimer()->GetInterval(), 60u);
  // Off the arrow the repeat pauses; back on it, it resumes.
  const TPoint off = At(60, 5);
  Host().MoveMouse(off.x, off.y);
  Host().ProcessMessages();
  EXPECT_FALSE(Bar->RepeatTimer()->GetEnabled());
  const int paused = Bar->GetPosition();
  Host().RunFor(150);
  EXPECT_EQ(Bar->GetPosition(), paused);
  Host().MoveMouse(arrow.x, arrow.y);
  Host().ProcessMessages();
  EXPECT_TRUE(Bar->RepeatTimer()->GetEnabled());
  Host().MouseUp(arrow.x, arrow.y);
  Host().ProcessMessages();
  EXPECT_FALSE(Bar->RepeatTimer()->GetEnabled());
  EXPECT_EQ(Codes.back(), scEndScroll);
}

TEST_F(ScrollBarTest, ThumbDragTracksAndFallsBackOutsideTheTolerance) {
  int changes = 0;
  Bar->OnChange = [&](TObject*) { ++changes; };
  Bar->SetScrollParams(0, 99, 0, 10, true);
  changes = 0;
  const TRect thumb = Bar->ViewInfo()->ThumbRect;
  const TPoint p = At(thumb.left + 3, 5);
  Host().MoveMouse(p.x, p.y);
  Host().MouseDown(p.x, p.y);
  Host().MoveMouse(p.x + 30, p.y);
  Host().ProcessMessages();
  const int tracked = Bar->GetPosition();
  EXPECT_GT(tracked, 0);
  EXPECT_EQ(Codes.back(), scTrack);
  // 136 pixels across the bar is still inside; beyond it the position goes back.
  Host().MoveMouse(p.x + 30, p.y + 130);
  Host().ProcessMessages();
  EXPECT_EQ(Bar->GetPosition(), tracked);
  Host().MoveMouse(p.x + 30, p.y + 160);
  Host().ProcessMessages();
  EXPECT_EQ(Bar->GetPosition(), 0);
  Host().MoveMouse(p.x + 30, p.y);
  Host().ProcessMessages();
  EXPECT_EQ(Bar->GetPosition(), tracked);
  Codes.clear();
  Host().MouseUp(p.x + 30, p.y);
  Host().ProcessMessages();
  ASSERT_GE(Codes.size(), 2u);
  EXPECT_EQ(Codes[Codes.size() - 2], scPosition);
  EXPECT_EQ(Codes.back(), scEndScroll);
  EXPECT_EQ(changes, 1);  // only the fall-back went through the Position writer
}

TEST_F(ScrollBarTest, AThumbThatFillsItsTrackKeepsThePositionWhenClicked) {
  const int a = GetSystemMetrics(SM_CYHSCROLL);
  Bar->SetBounds(20, 20, 2 * a + 20, Bar->GetHeight());
  Bar->SetScrollParams(0, 100, 5, 10, true);
  Bar->ViewInfo()->MinThumbLength = 20;
  Bar->ViewInfo()->CalculateThumb();
  ASSERT_EQ(Bar->ViewInfo()->ThumbRect.right - Bar->ViewInfo()->ThumbRect.left, 20);
  const TPoint p = At(a + 10, 5);
  Host().MoveMouse(p.x, p.y);
  Host().Click(p.x, p.y);
  Host().ProcessMessages();
  EXPECT_EQ(Bar->GetPosition(), 5);
}

TEST_F(ScrollBarTest, ADisabledBarHasNoThumbAndSettingThePositionEnablesIt) {
  Bar->SetEnabled(false);
  EXPECT_TRUE(IsRectEmpty(&Bar->ViewInfo()->ThumbRect));
  EXPECT_EQ(Bar->GetPartState(sbaLineUp), bpsDisabled);
  Bar->SetPosition(30);
  EXPECT_TRUE(Bar->GetEnabled());
  EXPECT_FALSE(IsRectEmpty(&Bar->ViewInfo()->ThumbRect));
}

namespace {
class TSkinPainter : public TuiStandardLookAndFeelPainter {};
}  // namespace

// The bar follows its parent's 3-D look until it is given its own. A skin draws its own edges: the
// window's 3-D look is switched off under it and comes back after, while the bar keeps reporting
// what was asked for.
TEST_F(ScrollBarTest, A3DLookIsKeptAsAskedWhileASkinSwitchesItOff) {
  ASSERT_TRUE(Bar->GetCtl3D());
  Form->SetCtl3D(false);
  EXPECT_FALSE(Bar->GetCtl3D());
  EXPECT_FALSE(Bar->IsCtl3DStored());
  Form->SetCtl3D(true);
  EXPECT_TRUE(Bar->GetCtl3D());
  static const TSkinPainter skin;
  SetSkinPainterFinder([](const AnsiString& AName) -> TuiLookAndFeelPainterClass {
    return AName == "Flat" ? &skin : nullptr;
  });
  TWinControl* window = Bar;  // the framework's own flag
  Bar->LookAndFeel()->SetSkinName("Flat");
  EXPECT_FALSE(window->GetCtl3D());
  EXPECT_TRUE(Bar->GetCtl3D());
  Bar->LookAndFeel()->SetSkinName("");
  EXPECT_TRUE(window->GetCtl3D());
  EXPECT_TRUE(Bar->GetCtl3D());
  Bar->SetCtl3D(false);
  EXPECT_FALSE(Bar->GetCtl3D());
  EXPECT_TRUE(Bar->IsCtl3DStored());
  SetSkinPainterFinder(nullptr);
}

namespace {

// Writes down the parts it is asked to paint.
class TRecordingScrollBar : public TuiScrollBar {
 public:
  explicit TRecordingScrollBar(TComponent* AOwner) : TuiScrollBar(AOwner) {}
  struct TPart {
    TRect R;
    TuiScrollBarArea Part;
    TuiButtonPaintState State;
  };
  std::vector<TPart> Parts;
  void PaintScrollBarPart(TuiCanvas* ACanvas, const TRect& R, TuiScrollBarArea APart,
                          TuiButtonPaintState AState) override {
    Parts.push_back({R, APart, AState});
    TuiScrollBar::PaintScrollBarPart(ACanvas, R, APart, AState);
  }
};

}  // namespace

// The parts in their order and states: the thumb, the arrows, then the page areas; a disabled bar is
// one normal page area under two disabled arrows.
TEST_F(ScrollBarTest, PartsArePaintedThumbFirstAndADisabledBarAsOnePageArea) {
  auto* bar = new TRecordingScrollBar(Form);
  bar->SetParent(Form);
  bar->SetBounds(20, 60, 121, bar->GetHeight());
  bar->SetScrollParams(0, 99, 40, 10, true);
  const auto painted = [&] {
    bar->Parts.clear();
    bar->Invalidate();
    bar->Update();
    std::vector<std::pair<TuiScrollBarArea, TuiButtonPaintState>> v;
    for (const auto& p : bar->Parts) v.emplace_back(p.Part, p.State);
    return v;
  };
  using V = std::vector<std::pair<TuiScrollBarArea, TuiButtonPaintState>>;
  EXPECT_EQ(painted(), (V{{sbaThumb, bpsNormal}, {sbaLineUp, bpsNormal}, {sbaLineDown, bpsNormal},
                          {sbaPageUp, bpsNormal}, {sbaPageDown, bpsNormal}}));
  bar->SetEnabled(false);
  EXPECT_EQ(painted(), (V{{sbaPageUp, bpsNormal}, {sbaLineUp, bpsDisabled}, {sbaLineDown, bpsDisabled}}));
  ASSERT_FALSE(bar->Parts.empty());
  EXPECT_EQ(bar->Parts[0].R.right - bar->Parts[0].R.left, 121);
}

// A press on an arrow ends when another window takes the mouse or the bar is hidden: the repeat
// stops and the scroll ends with scEndScroll.
TEST_F(ScrollBarTest, LosingTheMouseOrBeingHiddenEndsAPress) {
  const TPoint arrow = At(121 - 4, 5);
  const std::pair<const char*, std::function<void()>> ends[] = {
      {"cancel mode", [&] { SendMessage(Bar->Handle(), WM_CANCELMODE, 0, 0); }},
      {"hidden", [&] { Bar->SetVisible(false); }},
  };
  for (const auto& [what, end] : ends) {
    SCOPED_TRACE(what);
    Bar->SetVisible(true);
    Host().MoveMouse(arrow.x, arrow.y);
    Host().MouseDown(arrow.x, arrow.y);
    Host().ProcessMessages();
    ASSERT_EQ(Bar->PressedArea(), sbaLineDown);
    ASSERT_TRUE(Bar->RepeatTimer()->GetEnabled());
    Codes.clear();
    end();
    EXPECT_EQ(Bar->PressedArea(), sbaNone);
    EXPECT_FALSE(Bar->RepeatTimer()->GetEnabled());
    EXPECT_EQ(Codes, std::vector<TScrollCode>{scEndScroll});
    Host().MouseUp(arrow.x, arrow.y);
    Host().ProcessMessages();
    Host().RunFor(600);  // the next press is no double click
  }
}

// What the parent passes on and what the system says: the parent's scroll messages naming the bar
// scroll it, and a colour change, or the parent's colour query for the bar, repaints the painters'
// track bitmaps in the current system colours.
TEST_F(ScrollBarTest, MessagesThroughTheParentReachTheBar) {
  Bar->SetScrollParams(0, 100, 50, 0, true);
  Bar->SetSmallChange(3);
  Bar->SetLargeChange(20);
  const LPARAM bar = reinterpret_cast<LPARAM>(Bar->Handle());
  const struct {
    UINT Msg;
    WPARAM Code;
    int Position;
    TScrollCode Reported;
  } scrolls[] = {
      {WM_HSCROLL, SB_LINEDOWN, 53, scLineDown}, {WM_HSCROLL, SB_PAGEUP, 33, scPageUp},
      {WM_VSCROLL, SB_BOTTOM, 100, scBottom},    {WM_VSCROLL, SB_TOP, 0, scTop},
  };
  for (const auto& s : scrolls) {
    SCOPED_TRACE(s.Code);
    Codes.clear();
    SendMessage(Form->Handle(), s.Msg, s.Code, bar);
    EXPECT_EQ(Bar->GetPosition(), s.Position);
    EXPECT_EQ(Codes, std::vector<TScrollCode>{s.Reported});
  }

  const COLORREF light = ColorToRGB(clBtnHighlight), face = ColorToRGB(clBtnFace);
  const std::pair<UINT, WPARAM> repaints[] = {{WM_SYSCOLORCHANGE, 0}, {WM_CTLCOLORSCROLLBAR, 0}};
  for (const auto& [msg, wparam] : repaints) {
    SCOPED_TRACE(msg);
    TCanvas* track = uiScrollBarTrackBitmap(0)->Canvas();
    track->SetPixel(0, 1, RGB(1, 2, 3));
    track->SetPixel(0, 0, RGB(1, 2, 3));
    SendMessage(Form->Handle(), msg, wparam, msg == WM_CTLCOLORSCROLLBAR ? bar : 0);
    EXPECT_EQ(track->Pixels(0, 1), TColor(light));  // the checkerboard again
    EXPECT_EQ(track->Pixels(0, 0), TColor(face));
  }
}
