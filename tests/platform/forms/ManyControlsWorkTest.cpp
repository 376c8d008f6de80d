// A form of thousands of controls costs work in proportion to them: the work each phase does is
// counted (region bands combined, windows looked at by painting, children looked at by aligning,
// notices passed on to components, controls looked at by the Tab walk) at two sizes, and twice the controls may cost little more than twice
// the work, never four times.
#include <cstdint>
#include <string>

#include "FormsTestSupport.h"
#include "platform/forms/PageControl.h"
#include "platform/gdi/RegionWork.h"
#include "platform/gdi/TextWork.h"
#include "platform/ui/PaintWork.h"
#include "support/ManyControls.h"

namespace {

using ManyControlsWork = FormsTest;

// Counts the notices its owner sends it about other components going; one may hear of inserts too.
class TNoticeCounter : public TComponent {
 public:
  TNoticeCounter(TComponent* AOwner, std::uint64_t& ACount, bool AHearsInserts = false)
      : TComponent(AOwner), FCount(ACount) {
    if (AHearsInserts) HearInserts();
  }
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove) ++FCount;
  }

 private:
  std::uint64_t& FCount;
};

struct TPhaseWork {
  std::uint64_t MadeAligning = 0;     // children looked at by aligning while the controls were made
  std::uint64_t MadeNotices = 0;      // notices passed on to components meanwhile
  std::uint64_t FirstPaintBands = 0;  // region bands combined by the first paint
  std::uint64_t RepaintBands = 0;     // ... by a repaint of the form and every control
  std::uint64_t FirstPaintLooks = 0;  // windows looked at by the first paint
  std::uint64_t RepaintLooks = 0;     // ... by the repaint
  std::uint64_t TabWalkLooks = 0;     // controls looked at by Tab from each control to the next
  std::uint64_t FreedNotices = 0;     // notices to the form's other components while it was freed
};

// The many controls all in sight, and one plain component for every 20 controls, the first of them
// hearing of inserts.
TPhaseWork WorkFor(int Count) {
  TPhaseWork work;
  TForm* form = ShownBareForm(1250, 1000);
  Application->ProcessMessages();
  for (int i = 0; i < Count / 20; ++i) new TNoticeCounter(form, work.FreedNotices, i == 0);
  const std::uint64_t aligned = TWinControl::AlignWork(), notices = TComponent::NoticeWork();
  MakeManyControls(form, Count);
  work.MadeAligning = TWinControl::AlignWork() - aligned;
  work.MadeNotices = TComponent::NoticeWork() - notices;
  std::uint64_t bands = GdiRegionWork().Bands, looks = UiPaintWork();
  Application->ProcessMessages();
  work.FirstPaintBands = GdiRegionWork().Bands - bands;
  work.FirstPaintLooks = UiPaintWork() - looks;
  bands = GdiRegionWork().Bands, looks = UiPaintWork();
  RedrawWindow(form->WindowHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  work.RepaintBands = GdiRegionWork().Bands - bands;
  work.RepaintLooks = UiPaintWork() - looks;
  const std::uint64_t walked = TWinControl::TabWork();
  TWinControl* c = nullptr;
  for (int i = 0; i < Count; ++i) c = form->FindNextControl(c, true, true, false);
  work.TabWalkLooks = TWinControl::TabWork() - walked;
  EXPECT_NE(c, nullptr);
  work.FreedNotices = 0;
  delete form;
  return work;
}

// Twice the size, at most a little over twice the work (a square would be four times).
void ExpectNearLinear(const char* What, std::uint64_t Small, std::uint64_t Large) {
  EXPECT_LE(Large, Small * 5 / 2 + 64) << What << ": " << Small << " at the smaller size, " << Large
                                       << " at twice it";
}

TEST_F(ManyControlsWork, GrowsWithTheControlsNotTheirSquare) {
  const TPhaseWork small = WorkFor(400);
  const TPhaseWork large = WorkFor(800);
  ExpectNearLinear("children looked at by aligning while made", small.MadeAligning, large.MadeAligning);
  ExpectNearLinear("notices passed on while made", small.MadeNotices, large.MadeNotices);
  ExpectNearLinear("region bands of the first paint", small.FirstPaintBands, large.FirstPaintBands);
  ExpectNearLinear("region bands of a repaint", small.RepaintBands, large.RepaintBands);
  ExpectNearLinear("windows looked at by the first paint", small.FirstPaintLooks, large.FirstPaintLooks);
  ExpectNearLinear("windows looked at by a repaint", small.RepaintLooks, large.RepaintLooks);
  // A step of Tab costs what it passes: the whole walk, a step from each control, about twice.
  EXPECT_LE(large.TabWalkLooks, small.TabWalkLooks * 11 / 5)
      << "controls looked at by a Tab walk: " << small.TabWalkLooks << " at the smaller size, " << large.TabWalkLooks
      << " at twice it";
  ExpectNearLinear("notices while freed", small.FreedNotices, large.FreedNotices);
  // The paints did clip, the component that asked heard of each control made: the counts are no
  // counts of nothing.
  EXPECT_GE(small.MadeNotices, 400u);
  EXPECT_GE(small.TabWalkLooks, 400u);
  EXPECT_GT(small.RepaintBands, 400u);
  EXPECT_GT(small.RepaintLooks, 400u);
}

// A page control of Count pages filling a shown form 400 x 300.
TPageControl* ShownPages(int Count) {
  TForm* form = ShownBareForm(400, 300);
  auto* pages = new TPageControl(form);
  pages->SetParent(form);
  pages->SetBounds(0, 0, 400, 300);
  for (int i = 0; i < Count; ++i) {
    auto* sheet = new TTabSheet(form);
    sheet->SetCaption("Sample " + std::to_string(i));
    sheet->SetPageControl(pages);
  }
  Application->ProcessMessages();
  return pages;
}

// Region bands combined by one Ctrl+Tab (the new page shown, the tabs painted) in a page control
// of Count pages: the tabs past the control's edge cost no drawing.
std::uint64_t CtrlTabBands(int Count) {
  TPageControl* pages = ShownPages(Count);
  TForm* form = static_cast<TForm*>(pages->Parent());
  pages->SetFocus();
  Application->ProcessMessages();
  const std::uint64_t bands = GdiRegionWork().Bands;
  TestHost().KeyDown(VK_CONTROL);
  TestHost().PressKey(VK_TAB);
  TestHost().KeyUp(VK_CONTROL);
  Application->ProcessMessages();
  const std::uint64_t used = GdiRegionWork().Bands - bands;
  EXPECT_EQ(pages->ActivePageIndex(), 1);
  delete form;
  return used;
}

// Tabs measured and drawn one at a time, each through a window DC of its own, made this double with
// the pages; the pages' own windows still add a little.
TEST_F(ManyControlsWork, CtrlTabInAPageControlCostsLittleMoreForMorePages) {
  const std::uint64_t small = CtrlTabBands(200);
  const std::uint64_t large = CtrlTabBands(400);
  EXPECT_GT(small, 0u);
  EXPECT_LT(large, small * 3 / 2) << small << " bands at 200 pages, " << large << " at 400";
}

// A click on a tab finds the tab under it measuring each tab once, and the paint after it measures
// each once more; a click that misses them all tries each: the text runs laid out stay a few for
// each page, at 200 as at 400 pages (a hit test that measured the tabs again for each tab it tried
// laid out the pages' square for a miss).
TEST_F(ManyControlsWork, AClickOnATabMeasuresEachTabAFewTimes) {
  for (const int count : {200, 400}) {
    SCOPED_TRACE(count);
    TPageControl* pages = ShownPages(count);
    RECT tab{};
    pages->Perform(TCM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&tab));
    const TPoint at = pages->ClientToScreen(TPoint{(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2});
    const std::uint64_t runs = GdiTextWork().Runs;
    TestHost().Click(at.x, at.y);
    Application->ProcessMessages();
    const std::uint64_t used = GdiTextWork().Runs - runs;
    EXPECT_EQ(pages->ActivePageIndex(), 2);
    EXPECT_LE(used, 4u * count + 64) << used << " text runs laid out by the click";
    // A click on the frame below the page misses every tab, each tried in turn.
    const TPoint frame = pages->ClientToScreen(TPoint{200, pages->GetHeight() - 2});
    const std::uint64_t missed = GdiTextWork().Runs;
    TestHost().Click(frame.x, frame.y);
    Application->ProcessMessages();
    const std::uint64_t missing = GdiTextWork().Runs - missed;
    EXPECT_EQ(pages->ActivePageIndex(), 2);
    EXPECT_LE(missing, 2u * count + 64) << missing << " text runs laid out by the click that missed";
    delete pages->Parent();
  }
}

}  // namespace
