// The popup edit on a real desktop: the keys that close a drop-down close its popup while the
// hosted list has the keyboard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../DropDownDesktopFixture.h"

namespace {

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
    Pump(100);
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

INSTANTIATE_TEST_SUITE_P(Desktop, PopupEditKeysXvfb, ::testing::Values(false), DropDownDesktopTest::ParamName);

}  // namespace
