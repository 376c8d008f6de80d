/*
 * Checks how a panel's bevels and border inset an aligned child and colour its edges, how a
 * progress bar holds its position, and what a custom panel leaves unpublished. Layout and
 * properties are read straight from the controls, while the edge colours need the form shown and
 * its messages pumped first. A panel that counts notifications shows that a system colour change
 * sent to the form reaches nested controls.
 */
#include <array>

#include "FormsTestSupport.h"
#include "platform/forms/StdCtrls.h"
#include "platform/rtl/PropInfo.h"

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
  // Without the inner bevel 2 + 3 = 5 remain on each side: 100 - 5 = 95 and 60 - 5 = 55.
  EXPECT_EQ(Edges(inner), (std::array<int, 4>{5, 5, 95, 55}));

  form->Show();
  Application->ProcessMessages();
  HWND wnd = form->Handle();
  // The panel covers columns 10 to 109, so these are its outermost ones, read at a row away from
  // the corners.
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
  // The overshoot is carried on from the minimum: 45 + 10 is 5 past 50, and 10 + 5 = 15.
  bar->StepIt();
  EXPECT_EQ(bar->GetPosition(), 15);  // 55 wraps past the end to the start
  // Unlike StepIt this stops at the end: 15 + 100 is held to 50.
  bar->StepBy(100);
  EXPECT_EQ(bar->GetPosition(), 50);
  bar->Perform(PBM_SETPOS, 20, 0);  // moved on the window itself
  bar->SetSmooth(true);  // a new window keeps range and position
  bar->HandleNeeded();
  EXPECT_EQ(bar->Perform(PBM_GETPOS, 0, 0), 20);
  // With 1 as its first argument the message returns the lower limit.
  EXPECT_EQ(bar->Perform(PBM_GETRANGE, 1, 0), 10);
}

namespace {
// A self-painting panel of the kind that publishes nothing of the panel's own, counting the
// system-colour notifications it gets.
class TCountingPanel : public TCustomPanel {
  DECLARE_METACLASS(TCountingPanel, TCustomPanel)
  DECLARE_MESSAGE_TABLE
 public:
  explicit TCountingPanel(TComponent* AOwner) : TCustomPanel(AOwner) {}
  int SysColorChanges = 0;
  void CMSysColorChange(TMessage& M) {
    ++SysColorChanges;
    M.Result = 0;
  }
};
}  // namespace

DEFINE_METACLASS(TCountingPanel)
BEGIN_MESSAGE_TABLE(TCountingPanel)
  MESSAGE_HANDLER(CM_SYSCOLORCHANGE, &TCountingPanel::CMSysColorChange)
END_MESSAGE_TABLE

TEST_F(PanelTest, TheCustomPanelKeepsTheBevelsUnpublishedAndControlsHearOfSystemColourChanges) {
  for (const char* name : {"BevelOuter", "BevelInner", "BevelWidth", "BorderWidth", "BorderStyle", "Caption"}) {
    EXPECT_EQ(GetPropInfo(TCustomPanel::StaticClass(), name), nullptr) << name;
    EXPECT_NE(GetPropInfo(TPanel::StaticClass(), name), nullptr) << name;
  }
  auto* form = new TForm(Application);
  auto* outer = new TPanel(form);
  outer->SetParent(form);
  auto* a = new TCountingPanel(form);
  a->SetParent(outer);
  auto* b = new TCountingPanel(form);
  b->SetParent(form);
  b->SetBevelOuter(bvLowered);  // the panel's behaviour is all there, only unpublished
  EXPECT_EQ(b->GetBevelOuter(), bvLowered);
  // The form is never shown here, so its window has to be made before a message can be sent to it.
  form->HandleNeeded();
  // Sent to the form alone. Each counter must reach exactly 1, so a notification lost or delivered
  // twice on the way down would show.
  SendMessage(form->Handle(), WM_SYSCOLORCHANGE, 0, 0);
  EXPECT_EQ(a->SysColorChanges, 1) << "passed down through the inner panel";
  EXPECT_EQ(b->SysColorChanges, 1);
}
