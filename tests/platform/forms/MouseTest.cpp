/*
 * Checks that the drag threshold and wheel lines match the system's settings, and that
 * SettingChanged reads the threshold again, dropping the 9 set by the program.
 */
#include "FormsTestSupport.h"
#include "platform/forms/Mouse.h"
#include "platform/ui/SystemMetrics.h"

using MouseTest = FormsTest;

TEST_F(MouseTest, ReadsTheDragThresholdAndWheelLinesFromTheSystem) {
  ASSERT_NE(Mouse, nullptr);
  EXPECT_EQ(Mouse->DragThreshold(), GetSystemMetrics(SM_CXDRAG));
  UINT lines = 0;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0));
  EXPECT_EQ(Mouse->WheelScrollLines(), static_cast<Integer>(lines));
  Mouse->SetDragThreshold(9);
  Mouse->SettingChanged();
  EXPECT_EQ(Mouse->DragThreshold(), GetSystemMetrics(SM_CXDRAG));
}
