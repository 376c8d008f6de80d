// A paint that fails (memory that stays out) is told in one box, shown after the paint and not from
// a loop inside it, and not again while the window's paints go on failing: each time a box went,
// the window under it was painted again, failed again and brought another box, one inside the
// other when it was painted while the box was up.
#include <algorithm>
#include <new>

#include "FormsTestSupport.h"
#include "platform/forms/Dialogs.h"
#include "platform/ui/VirtualKeys.h"
#include "support/PumpApplication.h"

namespace {

class PaintFailureTest : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    Form = ShownBareForm(300, 200);
    Form->OnPaint = [this](TObject*) {
      ++Paints;
      if (Failing) throw std::bad_alloc();
    };
    Application->OnException = [this](TObject*, Exception& E) {
      ++Boxes;
      Deepest = std::max(Deepest, ++Open);
      Application->ShowException(E);
      --Open;
    };
    // Each box: the window under it is painted again while it is up, then Enter, and the window
    // painted again as the box goes, as the desktop does when it uncovers it.
    Application->OnIdle = [this](TObject*, bool& Done) {
      Done = false;
      auto* box = dynamic_cast<TMessageForm*>(Screen->ActiveForm());
      if (box == nullptr || !box->Showing() || box->ModalResult() != mrNone) return;
      if (box != Seen) {
        Seen = box;
        InvalidateRect(Form->Handle(), nullptr, TRUE);
        return;
      }
      Host().PressKey(VK_RETURN);
      InvalidateRect(Form->Handle(), nullptr, TRUE);
    };
  }
  void TearDown() override {
    Application->OnIdle = nullptr;
    Application->OnException = nullptr;
    FormsTest::TearDown();
  }

  // The window painted again; true once a paint came and no box is up.
  [[nodiscard]] bool Repainted() {
    const int before = Paints;
    InvalidateRect(Form->Handle(), nullptr, TRUE);
    return PumpApplicationUntil([&] { return Paints > before && Open == 0; });
  }

  TForm* Form = nullptr;
  bool Failing = true;
  int Paints = 0, Boxes = 0, Open = 0, Deepest = 0;
  TForm* Seen = nullptr;
};

TEST_F(PaintFailureTest, IsToldOnceAfterThePaintUntilAPaintGetsThrough) {
  ASSERT_TRUE(Repainted());
  ASSERT_TRUE(PumpApplicationUntil([&] { return Boxes > 0 && Open == 0; }));
  // Time for another box that must not come.
  PumpApplication(300);
  EXPECT_EQ(Boxes, 1);
  EXPECT_EQ(Deepest, 1) << "a box shown from a paint inside the box's own loop";
  // The window failed and was told: it is not painted again until something changes it.
  const int paints = Paints;
  PumpApplication(100);
  EXPECT_EQ(Paints, paints) << "the window is painted over and over";

  // Memory back: the window paints. Then out again: that is told anew, once.
  Failing = false;
  ASSERT_TRUE(Repainted());
  EXPECT_EQ(Boxes, 1);
  Failing = true;
  ASSERT_TRUE(Repainted());
  ASSERT_TRUE(PumpApplicationUntil([&] { return Boxes > 1 && Open == 0; }));
  PumpApplication(300);
  EXPECT_EQ(Boxes, 2);
  EXPECT_EQ(Deepest, 1);
}

}  // namespace
