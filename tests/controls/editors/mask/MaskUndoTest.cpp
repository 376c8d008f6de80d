// Undo in an expression mask editor: Ctrl+Z is a character no mask takes, so the user undoes
// through the edit's context menu; the mask then follows the text the edit shows, and the next key
// lands where the restored text and caret say.
#include <gtest/gtest.h>

#include <functional>

#include "MaskEditFixture.h"

namespace {

class MaskUndoTest : public MaskEditTest {
 protected:
  void SetUp() override {
    MaskEditTest::SetUp();
    Hook = SetWindowsHookEx(WH_CALLWNDPROC, &MaskUndoTest::OnSent, nullptr, 0);
  }
  void TearDown() override {
    UnhookWindowsHookEx(Hook);
    Self() = nullptr;
    MaskEditTest::TearDown();
  }
  // Opens the inner edit's menu with a right click; AAct runs once the menu waits.
  void RightClickAndThen(std::function<void()> AAct) {
    Self() = this;
    Act = std::move(AAct);
    Acted = false;
    TWinControl* inner = Edit->InnerTextEdit()->HostedControl();
    const POINT p = ScreenOf(inner, 5, inner->ClientHeight() / 2);
    Host().Click(p.x, p.y, TMouseButton::Right);
    Host().ProcessMessages();
    EXPECT_TRUE(Acted);
  }
  static MaskUndoTest*& Self() {
    static MaskUndoTest* self = nullptr;
    return self;
  }
  static LRESULT OnSent(int Code, WPARAM WParam, LPARAM LParam) {
    const auto* m = reinterpret_cast<const CWPSTRUCT*>(LParam);
    MaskUndoTest* t = Self();
    if (t && m->message == WM_ENTERIDLE && !t->Acted) {
      t->Acted = true;
      t->Act();
    }
    return CallNextHookEx(nullptr, Code, WParam, LParam);
  }
  HHOOK Hook = nullptr;
  std::function<void()> Act;
  bool Acted = false;
};

TEST_F(MaskUndoTest, AfterUndoTheNextKeyLandsInTheRestoredText) {
  // Worked by hand: an expression mask inserts, so "ab" typed is one undo step and undoing it
  // leaves the empty text; the mode must not go on from "ab".
  for (const TuiEditMaskKind kind : {emkRegExpr, emkRegExprEx}) {
    SCOPED_TRACE(kind);
    Focus(After);
    Props()->SetEditMask("");
    Edit->ChangeEditValue(Variant(AnsiString()));
    Props()->SetMaskKind(kind);
    Props()->SetEditMask("[a-z]+");
    Focus(Edit);
    Type("ab");
    ASSERT_EQ(Shown(), "ab");
    Type("{^Z}");
    EXPECT_EQ(Shown(), "ab") << "Ctrl+Z is dropped as no character of the mask";
    RightClickAndThen([&] { Host().PressKey('U'); });
    EXPECT_EQ(Shown(), "");
    Type("q");
    EXPECT_EQ(Shown(), "q");
  }
}

}  // namespace
