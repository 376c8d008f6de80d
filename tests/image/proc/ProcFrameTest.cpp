/*
 * Exercises the frames that operations run in. A begin call checks or converts the pixel format,
 * takes the undo snapshot and hands out the work bitmap and mask; the matching end call finishes
 * the work and reports it. A refused begin must leave no trace, and the two kinds of frame differ
 * in whether the snapshot comes before or after the conversion. Minimum serves as the sample
 * operation for selections, masks and formats.
 */
#include <gtest/gtest.h>

#include "ProcTestView.h"
#include "image/model/mask/TIEMask.h"
#include "image/proc/TIEImageProc.h"

TEST(ProcFrameTest, CanProcessConvertsToTheFirstAllowedPreferenceOrTheHighestAllowedCode) {
  TIEImageProc proc(nullptr);
  TIEBitmap image(4, 4, ie8p);
  proc.AttachBitmap(&image);
  // An empty list accepts whatever format the image has, so nothing is converted.
  EXPECT_TRUE(proc.CanProcess({}));
  EXPECT_EQ(image.GetPixelFormat(), ie8p);
  proc.AutoConvertFormat = false;
  EXPECT_FALSE(proc.CanProcess({ie24RGB}));
  EXPECT_EQ(image.GetPixelFormat(), ie8p);
  proc.AutoConvertFormat = true;
  EXPECT_TRUE(proc.CanProcess({ie24RGB, ie8g}));  // ie8g is not in the ie8p row
  EXPECT_EQ(image.GetPixelFormat(), ie24RGB);

  TIEBitmap bits(4, 4, ie1g);
  proc.AttachBitmap(&bits);
  EXPECT_TRUE(proc.CanProcess({ie8p}));  // not in the ie1g row: the fallback
  EXPECT_EQ(bits.GetPixelFormat(), ie8p);
  // The order comes from the row of the image's current format and not from the caller's list,
  // which names ie1g first.
  EXPECT_TRUE(proc.CanProcess({ie1g, ie24RGB}));  // ie24RGB comes first in the ie8p row
  EXPECT_EQ(bits.GetPixelFormat(), ie24RGB);
}

TEST(ProcFrameTest, ARefusedOperationLeavesNoSnapshotAndNoReport) {
  TIEImageProc proc(nullptr);
  TIEBitmap image(4, 4, ie8p);
  proc.AttachBitmap(&image);
  proc.UndoLimit = 2;
  proc.SaveUndoWithCaption("kept");
  int events = 0, finishes = 0;
  proc.OnSaveUndo = [&](TObject*, TIEUndoSource) { ++events; };
  proc.OnFinishWork = [&](TObject*) { ++finishes; };
  proc.AutoConvertFormat = false;
  Integer x1, y1, x2, y2;
  TIEBitmap* work = nullptr;
  TIEMask* mask = nullptr;
  // Refused because ie8p is not in the list and conversion is switched off. The earlier snapshot
  // must survive, which means the format check runs before the undo list is touched.
  EXPECT_FALSE(proc.BeginOperation({ie24RGB}, x1, y1, x2, y2, "refused", work, mask));
  EXPECT_EQ(proc.UndoCount(), 1);
  EXPECT_EQ(proc.UndoCaptions(0), "kept");
  EXPECT_EQ(events, 0);
  EXPECT_EQ(finishes, 0);

  // Accepted with a conversion: the snapshot holds the image as it was.
  proc.AutoConvertFormat = true;
  ASSERT_TRUE(proc.BeginOperation({ie24RGB}, x1, y1, x2, y2, "converted", work, mask));
  EXPECT_EQ(work, &image);
  EXPECT_EQ(image.GetPixelFormat(), ie24RGB);
  ASSERT_EQ(proc.UndoCount(), 2);
  // Index 0 is the older snapshot and 1 the newer; the limit of 2 leaves room for both.
  EXPECT_EQ(proc.UndoCaptions(1), "converted");
  EXPECT_EQ(static_cast<TIEBitmap*>(proc.UndoObjects(1))->GetPixelFormat(), ie8p);
  EXPECT_EQ(events, 1);
  // Pairs with the successful BeginOperation; the refused call above needs no end.
  proc.EndOperation(work, mask);
}

TEST(ProcFrameTest, MinimumOnOtherFormatsStillSnapshotsAndReports) {
  TIEImageProc proc(nullptr);
  TIEBitmap image(4, 4, ie8g);
  image.Fill(77);
  // This dark pixel lies within reach of (0, 0) at size 2, so the 77 expected there shows that the
  // filter leaves ie8g pixels alone while the frame still runs.
  image.SetPixel8(1, 1, 3);
  proc.AttachBitmap(&image);
  std::vector<Integer> progress;
  int finishes = 0;
  proc.OnProgress = [&](TObject*, Integer p) { progress.push_back(p); };
  proc.OnFinishWork = [&](TObject*) { ++finishes; };
  proc.Minimum(2);
  EXPECT_EQ(image.GetPixel8(0, 0), 77);
  EXPECT_EQ(proc.UndoCount(), 1);
  EXPECT_EQ(proc.UndoCaptions(0), "Minimum 2");
  EXPECT_EQ(finishes, 1);
  EXPECT_EQ(progress, std::vector<Integer>{100});
}

using ProcSelectionTest = ProcViewTest;

TEST_F(ProcSelectionTest, MinimumWorksOnTheMaskBoxWithItsEdgePixelsRepeated) {
  TProcTestView* view = MakeView();
  TIEBitmap& image = *view->Layers[0];
  // Dark pixels outside the box must not reach into it.
  Paint24(image, 8, 8, [](Integer x, Integer y) { return x == 1 || y == 6 ? Rgb(0, 0, 0) : Rgb(200, 10 * x, 10 * y); });
  TIEBitmap before;
  before.Assign(image);
  TIEImageProc proc(nullptr);
  proc.AutoUndo = false;
  proc.SetAttachedIEImage(view);
  view->Select(8, 8, 2, 2, 5, 5);
  view->Mask.SetPixel(5, 5, 0);  // a hole in the box's corner stays as it was
  proc.Minimum(1);
  for (Integer y = 0; y < 8; ++y)
    for (Integer x = 0; x < 8; ++x) {
      const bool inside = x >= 2 && x <= 5 && y >= 2 && y <= 5 && !(x == 5 && y == 5);
      if (!inside) {
        EXPECT_EQ(image.GetPixel24(x, y), before.GetPixel24(x, y)) << x << "," << y;
        continue;
      }
      // The darkest of the 3 x 3 window clamped to the box: the pixel up and to the left.
      const Integer bx = std::max(x - 1, 2), by = std::max(y - 1, 2);
      // Compared with the copy, because the image already holds filtered pixels.
      EXPECT_EQ(image.GetPixel24(x, y), before.GetPixel24(bx, by)) << x << "," << y;
    }

  // Deselected (the mask emptied) the dark column reaches its neighbours.
  image.Assign(before);
  view->Mask.Empty();
  view->HasSelection = false;
  proc.Minimum(1);
  // Without the box the window of (2, 2) takes in the black column at x = 1.
  EXPECT_EQ(image.GetPixel24(2, 2), Rgb(0, 0, 0));
}

TEST_F(ProcSelectionTest, AnEmptyMaskMeansTheWholeImageAndAnEightBitMaskBlends) {
  TProcTestView* view = MakeView();
  TIEBitmap& image = *view->Layers[0];
  Paint24(image, 6, 6, [](Integer x, Integer y) { return x == 0 && y == 0 ? Rgb(0, 0, 0) : Rgb(200, 200, 200); });
  TIEImageProc proc(nullptr);
  proc.AutoUndo = false;
  proc.SetAttachedIEImage(view);
  view->Mask.AllocateBits(6, 6, 1);
  view->HasSelection = true;  // selected, but no pixel set
  proc.Minimum(1);
  EXPECT_EQ(image.GetPixel24(1, 1), Rgb(0, 0, 0));
  // Two pixels away from the black corner, so a window of size 1 does not reach it.
  EXPECT_EQ(image.GetPixel24(2, 2), Rgb(200, 200, 200));

  Paint24(image, 6, 6, [](Integer x, Integer y) { return x == 0 && y == 0 ? Rgb(0, 0, 0) : Rgb(200, 200, 200); });
  // An 8-bit mask with the value 128, about half of 255.
  view->Select(6, 6, 0, 0, 2, 2, 8, 128);
  proc.Minimum(1);
  const TIERGBTriple blended = image.GetPixel24(1, 1);
  // The filter gives 0 at (1, 1) and the old value is 200; mixed about half and half that is near
  // 100, and the bounds leave room for rounding.
  EXPECT_GT(blended.rgbtRed, 80);
  EXPECT_LT(blended.rgbtRed, 120);
  EXPECT_EQ(image.GetPixel24(4, 4), Rgb(200, 200, 200));
}

TEST(ProcFrameTest, MinimumOfABilevelImageErodesItsBlackWithAThreeByThreeWindowAtSizeTwo) {
  TIEImageProc proc(nullptr);
  proc.AutoUndo = false;
  TIEBitmap image(9, 9, ie1g);
  image.Fill(1);
  // A black 3 x 3 block: its corners see exactly 4 black pixels in their window and stay black at
  // threshold 4; the single black pixel beside it turns white.
  for (Integer y = 3; y <= 5; ++y)
    for (Integer x = 2; x <= 4; ++x) image.SetPixelBit(x, y, false);
  // This pixel also gives the white (5, 4) four black pixels in its window: three from the block's
  // edge and this one. It is expected to stay white all the same, so reaching the threshold keeps
  // black pixels but does not create new ones.
  image.SetPixelBit(6, 4, false);
  proc.AttachBitmap(&image);
  proc.Minimum(2);
  for (Integer y = 0; y < 9; ++y)
    for (Integer x = 0; x < 9; ++x) {
      const bool black = x >= 2 && x <= 4 && y >= 3 && y <= 5;
      EXPECT_EQ(image.GetPixelBit(x, y), !black) << x << "," << y;
    }
}

TEST(ProcFrameTest, TheWholeImageFrameSnapshotsAfterItsConversion) {
  TIEImageProc proc(nullptr);
  TIEBitmap image(4, 4, ie8p);
  proc.AttachBitmap(&image);
  proc.UndoLimit = 3;
  int finishes = 0;
  proc.OnFinishWork = [&](TObject*) { ++finishes; };
  proc.AutoConvertFormat = false;
  // The refusal comes before the snapshot here as well, hence the count of 0.
  EXPECT_FALSE(proc.BeginWholeImageOperation({ie24RGB}, "ConvertTo 256"));
  EXPECT_EQ(proc.UndoCount(), 0);
  proc.AutoConvertFormat = true;
  ASSERT_TRUE(proc.BeginWholeImageOperation({ie24RGB}, "ConvertTo 256"));
  ASSERT_EQ(proc.UndoCount(), 1);
  EXPECT_EQ(proc.UndoCaptions(0), "ConvertTo 256");
  // Already ie24RGB: this frame converts first and then takes the snapshot, whereas BeginOperation
  // saved the ie8p image.
  EXPECT_EQ(static_cast<TIEBitmap*>(proc.UndoObjects(0))->GetPixelFormat(), ie24RGB);
  EXPECT_EQ(finishes, 0);
  // The finish is reported by the end call alone, so each successful begin needs one.
  proc.EndWholeImageOperation();
  EXPECT_EQ(finishes, 1);
}
