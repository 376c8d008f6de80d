// An edit that refuses to let the focus go (its OnExit takes it back, as a form does with a value it
// rejects), on a real desktop: whichever way the user or the program tries to move on, the keys and
// the caret stay in that edit, and the other edit neither gets the text nor shows a caret. The caret
// blinks slower than the test runs, so that a look at the screen finds it drawn.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "FormsOnXvfb.h"
#include "platform/forms/StdCtrls.h"
#include "platform/ui/WinUser.h"

namespace {

using FocusRefusedOnDesktop = FormsOnXvfbTest;

// Whether the X server shows the thread's caret in AWith, a dark pixel in the column where the caret
// stands, and AWithout all in one colour, its background: no caret, no ink.
bool CaretOnlyIn(const std::string& ADisplay, TControl* AWith, TControl* AWithout) {
  POINT caret{};
  if (!GetCaretPos(&caret)) return false;
  const TPoint with = AWith->ClientToScreen(TPoint{0, 0}), without = AWithout->ClientToScreen(TPoint{0, 0});
  const int rows = AWith->ClientHeight() - caret.y;
  const std::vector<unsigned char> column = XScreenRGB(ADisplay, with.x + caret.x, with.y + caret.y, 1, rows);
  const std::vector<unsigned char> other =
      XScreenRGB(ADisplay, without.x, without.y, AWithout->ClientWidth(), AWithout->ClientHeight());
  if (column.empty() || other.empty()) return false;
  bool dark = false;
  for (std::size_t i = 0; i + 2 < column.size(); i += 3)
    dark = dark || (column[i] < 128 && column[i + 1] < 128 && column[i + 2] < 128);
  for (std::size_t i = 0; i < other.size(); ++i)
    if (other[i] != other[i % 3]) return false;
  return dark;
}

TEST_F(FocusRefusedOnDesktop, KeysAndCaretStayInTheEditThatTakesTheFocusBack) {
  // A day between two blinks: the caret stays drawn once shown.
  struct TSteadyCaret {
    TSteadyCaret() { SetCaretBlinkTime(24 * 3600 * 1000); }
    ~TSteadyCaret() { SetCaretBlinkTime(0); }
  } steady;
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
    // The caret stands where the keys go, and the other edit shows none.
    EXPECT_TRUE(PumpApplicationUntil([&] { return QueueIdle() && CaretOnlyIn(Display(), a, b); }))
        << "the caret is not in the focused edit alone";
    ASSERT_TRUE(Keys("k e r n"));
    EXPECT_TRUE(PumpApplicationUntil([&] { return a->GetText() == "kern"; }));
    EXPECT_EQ(a->GetText(), "kern");
    EXPECT_EQ(b->GetText(), "");
  }
  a->OnExit = nullptr;  // the form goes with its windows: nothing to refuse then
}

}  // namespace
