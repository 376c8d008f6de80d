// An edit that refuses to let the focus go (its OnExit takes it back, as a form does with a value it
// rejects), on a real desktop: whichever way the user or the program tries to move on, the keys and
// the blinking caret stay in that edit, and the other edit neither gets the text nor shows a caret.
#include <cstddef>
#include <functional>
#include <utility>
#include <set>
#include <string>
#include <vector>

#include "FormsOnXvfb.h"
#include "platform/forms/StdCtrls.h"

namespace {

using FocusRefusedOnDesktop = FormsOnXvfbTest;

// The different pictures of each of two controls side by side that the X server showed while the
// application's loop ran between looks (the caret blinks each time the loop runs after a look).
std::pair<std::set<std::vector<unsigned char>>, std::set<std::vector<unsigned char>>> FramesOf(
    const std::string& ADisplay, TControl* ALeft, TControl* ARight) {
  const TPoint from = ALeft->ClientToScreen(TPoint{0, 0});
  const TPoint to = ARight->ClientToScreen(TPoint{ARight->ClientWidth(), ARight->ClientHeight()});
  const int w = to.x - from.x, h = to.y - from.y;
  auto part = [&](const std::vector<unsigned char>& AStrip, TControl* AControl) {
    const TPoint at = AControl->ClientToScreen(TPoint{0, 0});
    std::vector<unsigned char> out;
    for (int y = at.y - from.y; y < at.y - from.y + AControl->ClientHeight(); ++y) {
      const auto row = AStrip.begin() + (static_cast<std::ptrdiff_t>(y) * w + (at.x - from.x)) * 3;
      out.insert(out.end(), row, row + AControl->ClientWidth() * 3);
    }
    return out;
  };
  std::pair<std::set<std::vector<unsigned char>>, std::set<std::vector<unsigned char>>> frames;
  for (int i = 0; i < 4; ++i) {
    PumpApplication(150);  // a caret blinks on its own time
    const std::vector<unsigned char> strip = XScreenRGB(ADisplay, from.x, from.y, w, h);
    if (strip.empty()) {
      ADD_FAILURE() << "the screen could not be read";
      break;
    }
    frames.first.insert(part(strip, ALeft));
    frames.second.insert(part(strip, ARight));
  }
  return frames;
}

TEST_F(FocusRefusedOnDesktop, KeysAndCaretStayInTheEditThatTakesTheFocusBack) {
  auto* form = new TForm(Application);
  form->SetCaption("Limits");
  form->SetBounds(100, 100, 440, 120);
  auto* a = new TEdit(form);
  a->SetBounds(10, 10, 180, 24);
  a->SetParent(form);
  auto* b = new TEdit(form);
  b->SetBounds(230, 10, 180, 24);
  b->SetParent(form);
  int exits = 0;
  a->OnExit = [&](TObject*) {
    ++exits;
    a->SetFocus();
  };
  ASSERT_NO_FATAL_FAILURE(ShowOnDesktop(form));
  a->SetFocus();
  EXPECT_TRUE(PumpApplicationUntil([&] { return a->Focused(); }));
  ASSERT_TRUE(a->Focused());

  struct TCase {
    const char* Name;
    std::function<void()> MoveOn;
  };
  const TCase cases[] = {
      {"Tab", [] { Keys("Tab"); }},
      {"a click on the other edit", [&] { ClickOn(b); }},
      {"SetFocus of the other edit", [&] { b->SetFocus(); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    a->SetText("");
    b->SetText("");
    exits = 0;
    c.MoveOn();
    EXPECT_TRUE(PumpApplicationUntil([&] { return exits == 1 && a->Focused(); }));
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(a->Focused());
    EXPECT_EQ(form->GetActiveControl(), a);
    // The caret blinks where the keys go and nowhere else.
    const auto [framesA, framesB] = FramesOf(Display(), a, b);
    EXPECT_GE(framesA.size(), 2u) << "no caret blinks in the focused edit";
    EXPECT_EQ(framesB.size(), 1u) << "a caret blinks in the edit without the focus";
    ASSERT_TRUE(Keys("k e r n"));
    EXPECT_TRUE(PumpApplicationUntil([&] { return a->GetText() == "kern"; }));
    EXPECT_EQ(a->GetText(), "kern");
    EXPECT_EQ(b->GetText(), "");
  }
  a->OnExit = nullptr;  // the form goes with its windows: nothing to refuse then
}

}  // namespace
