// What the measurement does with the component of its result view, in its order.
#include <gtest/gtest.h>

#include "ProcTestView.h"
#include "image/proc/TIEImageProc.h"
#include "platform/ui/Clipboard.h"

using MeasurementRoadTest = ProcViewTest;

TEST_F(MeasurementRoadTest, SnapshotFilterRestoreTwiceAndCopy) {
  TProcTestView* view = MakeView();
  TIEBitmap& image = *view->Layers[0];
  Paint24(image, 40, 30,
          [](Integer x, Integer y) { return (x * 7 + y * 3) % 11 == 0 ? Rgb(5, 5, 5) : Rgb(220, 200, 180); });
  TIEBitmap original;
  original.Assign(image);
  TIEImageProc proc(nullptr);
  proc.AutoUndo = false;
  proc.UndoLimit = 10;
  proc.SetBackground(clWhite);
  proc.SetAttachedIEImage(view);

  proc.SaveUndoWithCaption("start");
  proc.Minimum(4);  // the shells step; the application has deselected first
  EXPECT_NE(image.GetPixel24(20, 15), original.GetPixel24(20, 15));
  EXPECT_EQ(proc.UndoCount(), 1);  // no AutoUndo snapshot
  proc.Undo();
  EXPECT_EQ(image.GetPixel24(20, 15), original.GetPixel24(20, 15));
  proc.Minimum(2);
  proc.Undo();  // the same snapshot again
  for (Integer y = 0; y < 30; ++y)
    for (Integer x = 0; x < 40; ++x) ASSERT_EQ(image.GetPixel24(x, y), original.GetPixel24(x, y));
  EXPECT_EQ(proc.UndoCount(), 1);
  proc.ClearUndoList();
  proc.ClearRedoList();
  EXPECT_EQ(proc.UndoCount(), 0);
  ASSERT_TRUE(proc.CopyImageToClipboard(true));  // Ctrl+C
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_NE(GetClipboardData(CF_DIB), nullptr);
  CloseClipboard();
}
