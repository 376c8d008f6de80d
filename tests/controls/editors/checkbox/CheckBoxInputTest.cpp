// The check box editor driven as a user would: the space key, the mouse on the box, the caption's
// accelerator in the form, and a space character in place.
#include <gtest/gtest.h>

#include "CheckBoxFixture.h"

namespace {

TEST_F(CheckBoxControlTest, SpacePressedAndReleasedTogglesOnceWithTheBoxPressedBetween) {
  Focus(Box);
  ResetCounts();
  Host().KeyDown(VK_SPACE);
  Host().ProcessMessages();
  EXPECT_TRUE(Box->SpaceHeld());
  EXPECT_EQ(Box->CheckViewInfo()->BoxButtonState, cbbsPressed);
  EXPECT_FALSE(Box->GetChecked());
  Host().KeyUp(VK_SPACE);
  Host().ProcessMessages();
  EXPECT_FALSE(Box->SpaceHeld());
  EXPECT_NE(Box->CheckViewInfo()->BoxButtonState, cbbsPressed);
  EXPECT_TRUE(Box->GetChecked());
  EXPECT_EQ(Clicks, 1);
  EXPECT_EQ(Changes, 1);
  // And back.
  Host().PressKey(VK_SPACE);
  Host().ProcessMessages();
  EXPECT_FALSE(Box->GetChecked());
  EXPECT_EQ(Clicks, 2);
}

TEST_F(CheckBoxControlTest, LeavingWithSpaceHeldTogglesNothing) {
  Focus(Box);
  ResetCounts();
  Host().KeyDown(VK_SPACE);
  Host().ProcessMessages();
  ASSERT_TRUE(Box->SpaceHeld());
  Focus(After);
  EXPECT_FALSE(Box->SpaceHeld());
  Host().KeyUp(VK_SPACE);
  Host().ProcessMessages();
  EXPECT_FALSE(Box->GetChecked());
  EXPECT_EQ(Clicks, 0);
  // The box is up again once it is calculated anew.
  Box->QuickRecalcContainer(false);
  EXPECT_NE(Box->CheckViewInfo()->BoxButtonState, cbbsPressed);
}

TEST_F(CheckBoxControlTest, APressReleasedOverTheBoxTogglesOnceAndOffItNothing) {
  const POINT in = BoxCentre(Box);
  const POINT out = ScreenOf(Form.get(), 200, 160);
  ResetCounts();
  // Pressed, moved off, released outside.
  Host().MoveMouse(in.x, in.y);
  Host().MouseDown(in.x, in.y);
  Host().ProcessMessages();
  EXPECT_EQ(Box->CheckViewInfo()->BoxButtonState, cbbsPressed);
  Host().MoveMouse(out.x, out.y);
  Host().MouseUp(out.x, out.y);
  Host().ProcessMessages();
  EXPECT_FALSE(Box->GetChecked());
  EXPECT_EQ(Clicks, 0);
  EXPECT_EQ(Changes, 0);
  // Pressed and released over the box: one step and one OnClick, not a second from the release.
  Host().MoveMouse(in.x, in.y);
  Host().MouseDown(in.x, in.y);
  Host().MouseUp(in.x, in.y);
  Host().ProcessMessages();
  EXPECT_TRUE(Box->GetChecked());
  EXPECT_EQ(Clicks, 1);
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(ValueChanges, 1);
  // A second press right after is no double click.
  Host().MouseDown(in.x, in.y);
  Host().MouseUp(in.x, in.y);
  Host().ProcessMessages();
  EXPECT_FALSE(Box->GetChecked());
  EXPECT_EQ(Clicks, 2);
}

TEST_F(CheckBoxControlTest, TheCaptionsAcceleratorFocusesAndToggles) {
  Focus(Before);

  ResetCounts();
  Host().KeyDown(VK_MENU);
  Host().PressKey('M');
  Host().KeyUp(VK_MENU);
  // The application's loop turns Alt and a letter into the form's dialog character.
  Application->ProcessMessages();
  EXPECT_TRUE(Box->Focused());
  EXPECT_TRUE(Box->GetChecked());
  EXPECT_EQ(Clicks, 1);
  // Another letter reaches no check box.
  Host().KeyDown(VK_MENU);
  Host().PressKey('Q');
  Host().KeyUp(VK_MENU);
  Application->ProcessMessages();
  EXPECT_TRUE(Box->GetChecked());
  // A disabled box cannot take the focus and stays as it is.
  Focus(Before);
  Box->SetEnabled(false);
  Host().KeyDown(VK_MENU);
  Host().PressKey('M');
  Host().KeyUp(VK_MENU);
  Application->ProcessMessages();
  EXPECT_TRUE(Before->Focused());
  EXPECT_TRUE(Box->GetChecked());
  EXPECT_EQ(Clicks, 1);
}

TEST_F(CheckBoxControlTest, InPlaceASpaceCharacterTogglesOnlyInTheNormalState) {
  std::unique_ptr<TuiCustomEdit> holder(TuiCustomEdit::CreateInPlace(TuiCheckBox::StaticClass(), nullptr));
  auto* box = static_cast<TuiCheckBox*>(holder.get());
  box->SetParent(Form.get());
  box->SetBounds(150, 10, 60, 20);
  Watch(box);
  ResetCounts();
  const HWND wnd = box->Handle();
  SendMessage(wnd, WM_CHAR, ' ', 0);
  EXPECT_TRUE(box->GetChecked());
  EXPECT_EQ(Clicks, 1);
  // Held down by the space key: the character changes nothing, the release does.
  Focus(box);
  Host().KeyDown(VK_SPACE);
  Host().ProcessMessages();
  ASSERT_EQ(box->CheckViewInfo()->BoxButtonState, cbbsPressed);
  SendMessage(wnd, WM_CHAR, ' ', 0);
  EXPECT_TRUE(box->GetChecked());
  Host().KeyUp(VK_SPACE);
  Host().ProcessMessages();
  EXPECT_FALSE(box->GetChecked());
  EXPECT_EQ(Clicks, 2);
  // Stand-alone the character does nothing: the key does it all.
  SendMessage(Box->Handle(), WM_CHAR, ' ', 0);
  EXPECT_FALSE(Box->GetChecked());
  box->OnClick = nullptr;
  box->Properties()->OnChange = nullptr;
  box->Properties()->OnEditValueChanged = nullptr;
  box->SetParent(nullptr);
}

}  // namespace
