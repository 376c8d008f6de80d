#include <array>

#include "FormsTestSupport.h"
#include "platform/forms/StdCtrls.h"

namespace {
std::array<int, 4> Edges(TControl* c) {
  const TRect r = c->BoundsRect();
  return {r.left, r.top, r.right, r.bottom};
}
}  // namespace

using PanelTest = FormsTest;

TEST_F(PanelTest, BevelsAndBorderInsetTheChildrenAndPaintEdges) {
  auto* form = new TForm(Application);
  form->SetBorderStyle(bsNone);
  form->SetBounds(0, 0, 200, 200);
  auto* panel = new TPanel(form);
  panel->SetBounds(10, 10, 100, 60);
  panel->SetParent(form);
  auto* inner = new TPanel(form);
  inner->SetParent(panel);
  inner->SetAlign(alClient);
  panel->SetBevelWidth(2);
  panel->SetBorderWidth(3);
  panel->SetBevelInner(bvLowered);
  EXPECT_EQ(Edges(inner), (std::array<int, 4>{7, 7, 93, 53}));  // 2 + 3 + 2 on every side
  panel->SetBevelInner(bvNone);
  EXPECT_EQ(Edges(inner), (std::array<int, 4>{5, 5, 95, 55}));

  form->Show();
  Application->ProcessMessages();
  HWND wnd = form->Handle();
  EXPECT_EQ(Host().Pixel(wnd, 10, 30), ColorToRGB(clBtnHighlight));  // raised: light left edge
  EXPECT_EQ(Host().Pixel(wnd, 109, 30), ColorToRGB(clBtnShadow));    // and dark right edge
  panel->SetBevelOuter(bvLowered);
  Application->ProcessMessages();
  EXPECT_EQ(Host().Pixel(wnd, 10, 30), ColorToRGB(clBtnShadow));
}

TEST_F(PanelTest, ProgressBarKeepsRangeAndWrapsOnStepIt) {
  auto* form = new TForm(Application);
  auto* bar = new TProgressBar(form);
  bar->SetParent(form);
  bar->SetMin(10);
  bar->SetMax(50);
  bar->SetPosition(70);
  EXPECT_EQ(bar->GetPosition(), 50);
  bar->SetPosition(45);
  bar->SetStep(10);
  bar->HandleNeeded();
  EXPECT_EQ(bar->Perform(PBM_GETPOS, 0, 0), 45);
  bar->StepIt();
  EXPECT_EQ(bar->GetPosition(), 15);  // 55 wraps past the end to the start
  bar->StepBy(100);
  EXPECT_EQ(bar->GetPosition(), 50);
  bar->Perform(PBM_SETPOS, 20, 0);  // moved on the window itself
  bar->SetSmooth(true);  // a new window keeps range and position
  bar->HandleNeeded();
  EXPECT_EQ(bar->Perform(PBM_GETPOS, 0, 0), 20);
  EXPECT_EQ(bar->Perform(PBM_GETRANGE, 1, 0), 10);
}
