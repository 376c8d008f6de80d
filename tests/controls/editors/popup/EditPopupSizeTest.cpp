#include "PopupFixture.h"

namespace {

// The frame of a single border with a client edge: 1 + 2 on every side.
constexpr int kExtent = 3;
// A sizeable popup's content keeps off the sizing border (SM_CXFRAME, SM_CYFRAME) at the edges
// that size, the right and the bottom here: 4 pixels there instead of the frame's 3.
constexpr int kSizingBorder = 4;

struct SizeCase {
  bool AutoSize, Sizeable, Stored;
  Integer Width, Height, MinWidth, MinHeight;
  Integer ExpectWidth, ExpectHeight;
};

void Apply(TuiCustomEditPopupWindow* P, const SizeCase& C) {
  P->SetPopupBorderStyle(epbsSingle);
  P->SetPopupClientEdge(true);
  P->PopupAutoSize = C.AutoSize;
  P->SetPopupSizeable(C.Sizeable);
  P->PopupWidth = C.Width;
  P->PopupHeight = C.Height;
  P->PopupMinWidth = C.MinWidth;
  P->PopupMinHeight = C.MinHeight;
}

// Content 120 x 80, editor 150 wide.
TEST_F(EditPopupTest, ThePopupEditSizeRule) {
  const SizeCase cases[] = {
      {true, false, false, 0, 0, 0, 0, 120 + 2 * kExtent, 80 + 2 * kExtent},     // the content's size
      {false, false, false, 0, 0, 0, 0, 150, 2 * kExtent},                        // the editor's width
      {false, false, false, 90, 70, 0, 0, 90, 70},                                // explicit
      {false, false, false, 0, 0, 0, 50, 150, 50},                                // the minimum height
      {false, false, false, 90, 70, 200, 100, 90, 70},                            // minima only when sizeable
      {false, true, false, 90, 70, 200, 100, 200, 100},
      {true, true, false, 0, 0, 300, 0, 300, 80 + kExtent + kSizingBorder},
  };
  for (const SizeCase& c : cases) {
    auto* p = Make();
    Apply(p, c);
    p->CalculateSize();
    EXPECT_EQ(p->GetWidth(), c.ExpectWidth) << c.AutoSize << c.Sizeable << " " << c.Width << "x" << c.Height;
    EXPECT_EQ(p->GetHeight(), c.ExpectHeight) << c.AutoSize << c.Sizeable << " " << c.Width << "x" << c.Height;
  }
}

TEST_F(EditPopupTest, TheComboBoxSizeRule) {
  const SizeCase cases[] = {
      {false, false, false, 0, 0, 0, 0, 150, 80 + 2 * kExtent},        // the editor's width, the rows' height
      {true, false, false, 0, 0, 0, 0, 150, 80 + 2 * kExtent},         // narrow content: the editor's width
      {false, false, false, 90, 70, 0, 0, 90, 70},
      {true, false, false, 90, 70, 0, 0, 150, 80 + 2 * kExtent},       // autosize ignores the set size
      {false, true, true, 210, 140, 0, 0, 210, 140},                   // the user's stored size
      {true, true, true, 210, 140, 0, 0, 210, 140},
      {true, true, false, 0, 0, 0, 0, 150, 80 + kExtent + kSizingBorder},
      {false, true, false, 0, 0, 180, 120, 180, 120},                  // the minima
  };
  for (const SizeCase& c : cases) {
    auto* p = Make<TuiComboBoxPopupWindow>();
    Apply(p, c);
    Edit->SizeStored = c.Stored;
    p->CalculateSize();
    EXPECT_EQ(p->GetWidth(), c.ExpectWidth) << c.AutoSize << c.Sizeable << c.Stored << " " << c.Width << "x" << c.Height;
    EXPECT_EQ(p->GetHeight(), c.ExpectHeight) << c.AutoSize << c.Sizeable << c.Stored << " " << c.Width << "x" << c.Height;
  }
  Edit->ContentSize = TSize{400, 80};
  auto* p = Make<TuiComboBoxPopupWindow>();
  Apply(p, SizeCase{true, false, false, 0, 0, 0, 0, 0, 0});
  p->CalculateSize();
  EXPECT_EQ(p->GetWidth(), 400 + 2 * kExtent);  // wide content widens the list
}

TEST_F(EditPopupTest, TheMinimumSizeLeavesRoomForTheCloseButtonAndTheGrip) {
  auto* p = Make();
  p->SetPopupBorderStyle(epbsFlat);
  p->SetShadow(true);
  p->SetPopupSysPanelStyle(true);
  p->SetShowCloseButton(true);
  TSize m;
  p->GetMinSize(m);
  EXPECT_EQ(m.cx, 2 + 2 + 3);  // not sizeable: the frame and the shadow
  EXPECT_EQ(m.cy, 2 + 2 + 3 + 18);
  p->SetPopupSizeable(true);
  p->GetMinSize(m);
  // At the right the shadow and the sizing border (SM_CXFRAME) instead of the frame.
  EXPECT_EQ(m.cx, 2 + 3 + 4 + 14 + 16 + 10);
  // Asked for less, the popup stops at its minimum or PopupMinWidth, whichever is larger.
  p->SetBounds(0, 0, 200, 200);
  Integer w = 10, h = 10;
  EXPECT_TRUE(p->CanResize(w, h));
  EXPECT_EQ(w, m.cx);
  EXPECT_EQ(h, m.cy);
  p->PopupMinWidth = 120;
  p->PopupMinHeight = 60;
  w = 10, h = 10;
  p->CanResize(w, h);
  EXPECT_EQ(w, 120);
  EXPECT_EQ(h, 60);
  p->Calculating = true;  // the editor's own calculation passes as it is
  w = 10, h = 10;
  p->CanResize(w, h);
  EXPECT_EQ(w, 10);
}

TEST_F(EditPopupTest, ListsSizeInWholeRows) {
  auto* p = Make<TuiComboBoxPopupWindow>();
  p->SetPopupBorderStyle(epbsSingle);
  p->SetPopupSizeable(true);
  Edit->LookupData = true;
  // The frame above the rows, the sizing border (SM_CYFRAME) below them.
  constexpr int kRowsFrame = 1 + 4;
  p->SetBounds(0, 0, 150, kRowsFrame + 5 * 16);
  Integer w = 150, h = kRowsFrame + 7 * 16 + 9;
  p->CanResize(w, h);
  EXPECT_EQ(h, kRowsFrame + 7 * 16);
  w = 150, h = kRowsFrame + 2 * 16 - 1;
  p->CanResize(w, h);
  EXPECT_EQ(h, kRowsFrame + 16);
  Edit->RowCount = 3;  // no more rows than the list holds
  w = 150, h = kRowsFrame + 20 * 16;
  p->CanResize(w, h);
  EXPECT_EQ(h, kRowsFrame + 3 * 16);
  Edit->RefuseResize = true;
  w = 170, h = 300;
  p->CanResize(w, h);
  EXPECT_EQ(w, 150);
  EXPECT_EQ(h, kRowsFrame + 5 * 16);
}

// The largest content beside the editor: the work area's width, and the larger room below or above.
TEST_F(EditPopupTest, TheLargestVisualAreaIsTheLargerRoomBesideTheEditor) {
  auto* p = Make();
  p->SetPopupBorderStyle(epbsSingle);
  p->SetShadow(true);
  TSize s;
  p->GetMaxVisualAreaSize(s);
  const TPoint top = EditScreen(0, 0);
  EXPECT_EQ(s.cx, 1024 - 1 - 4);
  EXPECT_EQ(s.cy, 768 - (top.y + 21) - 1 - 4);
  WorkArea = TRect{0, 0, 800, 200};
  p->GetMaxVisualAreaSize(s);
  EXPECT_EQ(s.cx, 800 - 5);
  EXPECT_EQ(s.cy, top.y + 3 - 5);
}

}  // namespace
