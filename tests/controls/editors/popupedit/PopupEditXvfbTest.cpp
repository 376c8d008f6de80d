// The popup edit on a real desktop: the keys that close a drop-down close its popup while the
// hosted list has the keyboard, the list's own Enter handler runs first, the pointer shows the
// sizing direction over the popup's border, and a press on the border sizes it, with and without a
// window manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../DropDownDesktopFixture.h"
#include "platform/ui/VirtualKeys.h"

namespace {

using PopupEditXvfb = DropDownDesktopTest;
using PopupEditKeysXvfb = DropDownDesktopTest;

TEST_P(PopupEditKeysXvfb, TheDropDownKeysCloseThePopupWhileTheHostedListHasTheKeyboard) {
  std::vector<TuiPopupCloseReason> reasons;
  Popup->GetProperties()->OnPopupClosed = [&](TObject*, TuiPopupCloseReason AReason) { reasons.push_back(AReason); };
  struct TCase {
    const char* Keys;
    TuiPopupCloseReason Reason;
  };
  for (const TCase& c : {TCase{"Escape", pcrCancel}, TCase{"F4", pcrToggle}, TCase{"alt+Up", pcrToggle},
                         TCase{"alt+Down", pcrToggle}, TCase{"Return", pcrAccept}}) {
    SCOPED_TRACE(c.Keys);
    reasons.clear();
    Popup->SetFocus();
    EXPECT_TRUE(PumpUntil(QueueIdle));
    bool listHadTheKeyboard = false, closedByTheKey = false;
    RunSteps({{Now, [&] { Key("F4"); }},
              {[&] { return Popup->HasOpenPopup() && List->Focused(); },
               [&] {
                 listHadTheKeyboard = Popup->HasOpenPopup() && List->Focused();
                 Key(c.Keys);
               }},
              {[&] { return !Popup->HasOpenPopup(); },
               [&] {
                 closedByTheKey = !Popup->HasOpenPopup();
                 Popup->ChangeDropDownState(false);  // ends the popup's loop when the key did not
               }}});
    EXPECT_TRUE(listHadTheKeyboard);
    EXPECT_TRUE(closedByTheKey);
    EXPECT_EQ(reasons, std::vector<TuiPopupCloseReason>{c.Reason});
    EXPECT_TRUE(PumpUntil([&] { return Popup->Focused(); })) << "the keyboard goes back to the editor";
    EXPECT_TRUE(PumpUntil([&] { return XFocusName() == kCaption; }));
  }
}

// A hosted list whose own Enter handler takes the highlighted item sees Enter before the popup
// does: the popup closes afterwards when the handler leaves the key, and stays open when it takes it.
TEST_P(PopupEditKeysXvfb, TheHostedListsOwnEnterHandlerRunsBeforeThePopupCloses) {
  std::vector<TuiPopupCloseReason> reasons;
  Popup->GetProperties()->OnPopupClosed = [&](TObject*, TuiPopupCloseReason AReason) { reasons.push_back(AReason); };
  struct TCase {
    const char* Name;
    bool HandlerTakesTheKey;
    bool Closes;
  };
  for (const TCase& c : {TCase{"the handler leaves Enter", false, true}, TCase{"the handler takes Enter", true, false}}) {
    SCOPED_TRACE(c.Name);
    reasons.clear();
    std::vector<std::string> taken;
    bool openInHandler = false;
    List->OnKeyDown = [&](TObject*, Word& AKey, TShiftState) {
      if (AKey != VK_RETURN) return;
      openInHandler = Popup->HasOpenPopup();
      if (List->GetItemIndex() >= 0) taken.push_back(List->Items()->Strings(List->GetItemIndex()));
      if (c.HandlerTakesTheKey) AKey = 0;
    };
    List->SetItemIndex(3);
    Popup->SetFocus();
    EXPECT_TRUE(PumpUntil(QueueIdle));
    bool closed = true;
    RunSteps({{Now, [&] { Key("F4"); }},
              {[&] { return Popup->HasOpenPopup() && List->Focused(); }, [&] { Key("Down Return"); }},
              {[&] { return !taken.empty(); },
               [&] {
                 closed = !Popup->HasOpenPopup();
                 Popup->ChangeDropDownState(false);  // ends the popup's loop when Enter did not
               }}});
    List->OnKeyDown = nullptr;
    EXPECT_EQ(taken, std::vector<std::string>{"Sample 4"}) << "the list's handler saw Enter once, on the item below 3";
    EXPECT_TRUE(openInHandler) << "the popup was still open when the handler ran";
    EXPECT_EQ(closed, c.Closes);
    EXPECT_EQ(reasons, std::vector<TuiPopupCloseReason>{c.Closes ? pcrAccept : pcrOther});
    EXPECT_TRUE(PumpUntil([&] { return Popup->Focused(); })) << "the keyboard goes back to the editor";
  }
}

TEST_P(PopupEditXvfb, APressOnTheBorderSizesThePopup) {
  TuiCustomEditPopupWindow* popup = Popup->PopupWindow();
  TRect before{}, after{};
  TPoint corner{}, end{};
  long endColorBefore = -1, endColorAfter = -1;
  bool openWhileSizing = false;
  Integer listWidth = 0;
  Popup->SetFocus();
  EXPECT_TRUE(PumpUntil(QueueIdle));
  RunSteps({{Now, [&] { Key("F4"); }},
            {[&] { return Popup->HasOpenPopup(); },
             [&] {
               before = popup->BoundsRect();
               // From the bottom right pixel of the frame 90 right and 40 down, still over the form.
               corner = TPoint{before.right - 1, before.bottom - 1};
               end = TPoint{corner.x + 90, corner.y + 40};
               endColorBefore = ScreenColor(end);
               X("mousemove " + At(corner) + " mousedown 1");
             }},
            {[&] { return TuiCustomEditPopupWindow::Sizing(); },
             [&] {
               for (int i = 1; i <= 3; ++i)
                 X("mousemove " + At(TPoint{corner.x + (end.x - corner.x) * i / 3, corner.y + (end.y - corner.y) * i / 3}));
             }},
            {[&] { return CursorAt(end); },
             [&] {
               openWhileSizing = Popup->HasOpenPopup();
               X("mouseup 1");
             }},
            {[&] { return !TuiCustomEditPopupWindow::Sizing(); },
             [&] {
               after = popup->BoundsRect();
               listWidth = List->GetWidth();
             }},
            {[&] { return ScreenColor(end) == 0x000000; },
             [&] {
               endColorAfter = ScreenColor(end);
               Popup->ChangeDropDownState(false);
             }}});
  const TRect form = Form->BoundsRect();
  ASSERT_TRUE(PtInRect(&form, end));
  EXPECT_TRUE(openWhileSizing) << "a press on the border leaves the popup open";
  EXPECT_EQ(after, (TRect{before.left, before.top, before.right + 90, before.bottom + 40}));
  // The X server shows the popup's frame, a black line, where the mouse was let go.
  EXPECT_NE(endColorBefore, 0x000000);
  EXPECT_EQ(endColorAfter, 0x000000);
  // 1 pixel of frame at the left; at the right the 4 of the sizing border (SM_CXFRAME).
  EXPECT_EQ(listWidth, after.right - after.left - 1 - 4) << "the list fills the frame, off the sizing border";
}

// Over the popup's sizing border the pointer shows the way a press there sizes before any press: a
// vertical double arrow on the bottom edge, the arrow over the hosted list, a horizontal double
// arrow on the right edge, a diagonal one at the corner (and still while the corner is held).
TEST_P(PopupEditXvfb, ThePointerShowsTheSizingDirectionOverTheBorder) {
  TuiCustomEditPopupWindow* popup = Popup->PopupWindow();
  struct TSpot {
    const char* Name;
    TPoint (*At)(const TRect&);
    std::string Shape;
  };
  const TSpot spots[] = {
      {"bottom edge", [](const TRect& R) { return TPoint{(R.left + R.right) / 2, R.bottom - 1}; }, "ns"},
      {"the hosted list", [](const TRect& R) { return TPoint{(R.left + R.right) / 2, (R.top + R.bottom) / 2}; }, "arrow"},
      {"right edge", [](const TRect& R) { return TPoint{R.right - 1, (R.top + R.bottom) / 2}; }, "we"},
      {"bottom right corner", [](const TRect& R) { return TPoint{R.right - 1, R.bottom - 1}; }, "nwse"},
  };
  std::vector<std::string> shapes;
  std::string whilePressed;
  TRect bounds{};
  TPoint p{};
  Popup->SetFocus();
  EXPECT_TRUE(PumpUntil(QueueIdle));
  std::vector<TStep> steps{{Now, [&] { Key("F4"); }}, {[&] { return Popup->HasOpenPopup(); }, [&] { bounds = popup->BoundsRect(); }}};
  for (const TSpot& spot : spots) {
    steps.push_back({Now, [&] {
                       p = spot.At(bounds);
                       X("mousemove " + At(p));
                     }});
    // The shape is read once it is the one wanted, or when it has not become so within EventWaitMs.
    steps.push_back({[&] { return CursorAt(p) && PointerShape() == spot.Shape; }, [&] { shapes.push_back(PointerShape()); }});
  }
  steps.push_back({Now, [&] { X("mousedown 1"); }});
  steps.push_back({[&] { return TuiCustomEditPopupWindow::Sizing(); }, [&] {
                     whilePressed = PointerShape();
                     X("mouseup 1");
                   }});
  steps.push_back({[&] { return !TuiCustomEditPopupWindow::Sizing(); }, [&] { Popup->ChangeDropDownState(false); }});
  RunSteps(std::move(steps));
  EXPECT_EQ(shapes, (std::vector<std::string>{"ns", "arrow", "we", "nwse"}));
  EXPECT_EQ(whilePressed, "nwse");
}

// The sizing border is as wide as the desktop's (4 pixels, the classic SM_CXFRAME and SM_CYFRAME),
// however thin the frame is drawn: 1, 2 and 3 pixels in from the outermost one the pointer shows the
// double arrow of that edge, and the pixel after the border belongs to the hosted list again.
TEST_P(PopupEditXvfb, ThePointerShowsTheSizingDirectionAcrossTheWholeSizingBorder) {
  TuiCustomEditPopupWindow* popup = Popup->PopupWindow();
  struct TSpot {
    std::string Name;
    TPoint At;
    std::string Shape;
  };
  std::vector<TSpot> spots;
  std::vector<std::string> shapes, wanted;
  TPoint p{};
  Popup->SetFocus();
  EXPECT_TRUE(PumpUntil(QueueIdle));
  std::vector<TStep> steps{{Now, [&] { Key("F4"); }},
                           {[&] { return Popup->HasOpenPopup(); },
                            [&] {
                              const TRect r = popup->BoundsRect();
                              const Integer midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
                              for (int in = 1; in <= 3; ++in) {
                                const std::string n = std::to_string(in) + " in";
                                spots.push_back({"bottom edge, " + n, {midX, r.bottom - 1 - in}, "ns"});
                                spots.push_back({"right edge, " + n, {r.right - 1 - in, midY}, "we"});
                                spots.push_back({"corner, " + n, {r.right - 1 - in, r.bottom - 1 - in}, "nwse"});
                                // Between two double arrows the list's own arrow, off the border.
                                spots.push_back({"the list beside the right edge", {r.right - 1 - 4, midY}, "arrow"});
                              }
                              spots.push_back({"the list above the bottom edge", {midX, r.bottom - 1 - 4}, "arrow"});
                              for (const TSpot& s : spots) wanted.push_back(s.Name + ": " + s.Shape);
                            }}};
  constexpr std::size_t kSpots = 3 * 4 + 1;
  for (std::size_t i = 0; i < kSpots; ++i) {
    steps.push_back({Now, [&, i] {
                       p = spots.at(i).At;
                       X("mousemove " + At(p));
                     }});
    steps.push_back({[&, i] { return CursorAt(p) && PointerShape() == spots.at(i).Shape; },
                     [&, i] { shapes.push_back(spots.at(i).Name + ": " + PointerShape()); }});
  }
  steps.push_back({Now, [&] { Popup->ChangeDropDownState(false); }});
  RunSteps(std::move(steps));
  EXPECT_EQ(shapes, wanted);
}

// A press 1, 2 or 3 pixels in from the outermost pixel of the right edge, the bottom edge or the
// corner sizes the popup: the window the X server shows grows by the way the mouse went.
TEST_P(PopupEditXvfb, APressAnywhereOnTheSizingBorderSizesThePopup) {
  TuiCustomEditPopupWindow* popup = Popup->PopupWindow();
  struct TCase {
    const char* Edge;
    int In;
    TPoint Move;
  };
  const TCase cases[] = {{"right", 1, {24, 0}}, {"right", 2, {24, 0}},    {"right", 3, {24, 0}},
                         {"bottom", 1, {0, 16}}, {"bottom", 2, {0, 16}},  {"bottom", 3, {0, 16}},
                         {"corner", 1, {12, 8}}, {"corner", 2, {12, 8}},  {"corner", 3, {12, 8}}};
  struct TResult {
    TRect Before, After;
  };
  std::vector<TResult> results;
  TPoint start{}, end{};
  Popup->SetFocus();
  EXPECT_TRUE(PumpUntil(QueueIdle));
  std::vector<TStep> steps{{Now, [&] { Key("F4"); }}, {[&] { return Popup->HasOpenPopup(); }, [] {}}};
  for (const TCase& c : cases) {
    steps.push_back({Now, [&] {
                       const TRect r = popup->BoundsRect();
                       const std::string edge = c.Edge;
                       start = TPoint{edge == "bottom" ? (r.left + r.right) / 2 : r.right - 1 - c.In,
                                      edge == "right" ? (r.top + r.bottom) / 2 : r.bottom - 1 - c.In};
                       end = TPoint{start.x + c.Move.x, start.y + c.Move.y};
                       X("mousemove " + At(start));
                     }});
    steps.push_back({[&] { return CursorAt(start); },
                     [&] {
                       results.push_back({XWindowUnderPointer(), {}});
                       X("mousedown 1");
                     }});
    steps.push_back({[&] { return TuiCustomEditPopupWindow::Sizing(); },
                     [&] { X("mousemove " + At(TPoint{(start.x + end.x) / 2, (start.y + end.y) / 2}) + " mousemove " + At(end)); }});
    steps.push_back({[&] { return CursorAt(end); }, [&] { X("mouseup 1"); }});
    steps.push_back({[&] {
                       return !TuiCustomEditPopupWindow::Sizing() && XWindowUnderPointer() != results.back().Before;
                     },
                     [&] { results.back().After = XWindowUnderPointer(); }});
  }
  steps.push_back({Now, [&] { Popup->ChangeDropDownState(false); }});
  RunSteps(std::move(steps));
  ASSERT_EQ(results.size(), std::size(cases));
  for (std::size_t i = 0; i < results.size(); ++i) {
    const TCase& c = cases[i];
    SCOPED_TRACE(std::string(c.Edge) + ", " + std::to_string(c.In) + " in");
    const TRect& b = results[i].Before;
    EXPECT_GT(b.right - b.left, 0) << "the X server shows the popup under the pointer";
    EXPECT_EQ(results[i].After, (TRect{b.left, b.top, b.right + c.Move.x, b.bottom + c.Move.y}));
  }
}

INSTANTIATE_TEST_SUITE_P(Desktop, PopupEditKeysXvfb, ::testing::Values(false), DropDownDesktopTest::ParamName);
INSTANTIATE_TEST_SUITE_P(Desktop, PopupEditXvfb, ::testing::Bool(), DropDownDesktopTest::ParamName);

}  // namespace
