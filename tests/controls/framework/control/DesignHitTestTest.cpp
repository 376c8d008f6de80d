// The base control's own design hit test, for a control that does not override it: a control in a
// form being designed takes the designer's mouse only while a press of its own is under way.
#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "controls/framework/control/Control.h"
#include "platform/forms/Forms.h"

namespace {

class TPlainDesignedControl : public TuiControl {
 public:
  using TuiControl::TuiControl;
  void Design(bool AOn) {
    if (AOn) FComponentState.Include(TComponentStateFlag::csDesigning);
    else FComponentState.Exclude(TComponentStateFlag::csDesigning);
  }
};

using DesignHitTest = FrameworkTest;

}  // namespace

TEST_F(DesignHitTest, ThePlainControlTakesTheMouseOnlyWhileItsButtonIsDown) {
  auto* form = new TForm(Application);
  form->SetBorderStyle(bsNone);
  form->SetBounds(100, 100, 300, 200);
  auto* control = new TPlainDesignedControl(form);
  control->SetBounds(10, 10, 200, 150);
  control->SetParent(form);
  form->Show();
  Host().ProcessMessages();
  auto hit = [&] {
    control->Design(true);
    const LRESULT r = SendMessage(control->Handle(), CM_DESIGNHITTEST, 0, MAKELPARAM(5, 5));
    control->Design(false);
    return r;
  };
  EXPECT_EQ(hit(), 0) << "the designer keeps the mouse";
  const TPoint p = control->ClientToScreen(TPoint{20, 20});
  Host().MouseDown(p.x, p.y);
  Host().ProcessMessages();
  EXPECT_EQ(hit(), 1) << "while the control's own press lasts";
  Host().MouseUp(p.x, p.y);
  Host().ProcessMessages();
  EXPECT_EQ(hit(), 0) << "after the release";
}
