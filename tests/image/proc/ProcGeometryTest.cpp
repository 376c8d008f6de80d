// The operations that size or fill the image, through the component's frames.
#include <gtest/gtest.h>

#include "ProcTestView.h"
#include "image/proc/TIEImageProc.h"
#include "support/ImagePixels.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"

namespace {
// Counts finish reports and snapshot events separately, since a refused size can still cause both.
// The callbacks capture this, so the object must stay in place while the component can report.
struct TProcGeometryReports {
  int Finishes = 0;
  int Saves = 0;
  void Attach(TIEImageProc& Proc) {
    Proc.OnFinishWork = [this](TObject*) { ++Finishes; };
    Proc.OnSaveUndo = [this](TObject*, TIEUndoSource) { ++Saves; };
  }
};

// Gives each pixel a colour that tells its position: 5 and 3 are odd, so red and green do not
// repeat within 256 columns or rows even though the bytes wrap.
TIERGBTriple Pattern(Integer x, Integer y) { return Rgb(Byte(x * 5), Byte(y * 3), Byte(x + y)); }
}  // namespace

TEST(ProcGeometryTest, ImageResizePlacesTheContentByAlignmentInBackground) {
  TIEImageProc proc(nullptr);
  proc.SetBackground(clRed);
  TIEBitmap image;
  Paint24(image, 100, 100, Pattern);
  proc.AttachBitmap(&image);
  TProcGeometryReports reports;
  reports.Attach(proc);
  // A zero or negative side is refused before the frame begins, so neither a snapshot nor a report
  // may follow.
  proc.ImageResize(0, 50, 1, 1);
  proc.ImageResize(50, -3, 1, 1);
  EXPECT_EQ(proc.UndoCount(), 0);
  EXPECT_EQ(reports.Finishes + reports.Saves, 0);

  proc.ImageResize(200, 100, 1, 1);
  ASSERT_EQ(image.GetWidth(), 200);
  EXPECT_EQ(image.GetHeight(), 100);
  // The alignment 1, 1 centres the content. The margin is (200 - 100) / 2 = 50, so the old columns
  // 0 to 99 land on 50 to 149 with background on both sides.
  EXPECT_EQ(image.GetPixel24(49, 10), Rgb(255, 0, 0));
  EXPECT_EQ(image.GetPixel24(50, 10), Pattern(0, 10));
  EXPECT_EQ(image.GetPixel24(149, 99), Pattern(99, 99));
  EXPECT_EQ(image.GetPixel24(150, 0), Rgb(255, 0, 0));
  EXPECT_EQ(proc.UndoCaptions(0), "ImageResize 200,100");
  EXPECT_EQ(reports.Finishes, 1);
}

TEST(ProcGeometryTest, ImageResizeOfAOnePixelImageClearsItFirst) {
  TIEImageProc proc(nullptr);
  proc.SetBackground(clWhite);
  proc.UndoLimit = 5;
  TIEBitmap image;
  Paint24(image, 1, 1, [](Integer, Integer) { return Rgb(1, 2, 3); });
  proc.AttachBitmap(&image);
  TProcGeometryReports reports;
  reports.Attach(proc);
  // The single pixel is treated as empty content: it is cleared to the background before the
  // resize, so its colour (1, 2, 3) must not show up in the corner.
  proc.ImageResize(3, 2, 0, 0);
  EXPECT_EQ(image.GetPixel24(0, 0), Rgb(255, 255, 255));
  EXPECT_EQ(image.GetPixel24(2, 1), Rgb(255, 255, 255));
  EXPECT_EQ(reports.Finishes, 2);  // the clear's and its own
  EXPECT_EQ(proc.UndoCount(), 0);  // a 1 x 1 image is never snapshotted
}

TEST(ProcGeometryTest, ImageMagickExtentAgreesWhereItsMarginRoundingDoes) {
  RequireTools({"convert"});
  TScratchDir dir;
  // Even margins agree with ImageMagick; for odd margins ours puts the extra pixel after the content
  // (margin div 2 before it).
  struct TCase {
    Integer W, H, NewW, NewH;
    bool Agrees;
  };
  // Growing and cropping are both covered: 10 x 6 to 6 x 4 has margins of -4 and -2. In the case
  // marked false both margins are 5, which gives 2 before the content and 3 after.
  for (const TCase c : {TCase{9, 7, 15, 13, true}, TCase{10, 6, 6, 4, true}, TCase{9, 7, 14, 12, false},
                        TCase{12, 8, 20, 4, true}}) {
    SCOPED_TRACE(std::to_string(c.NewW) + "x" + std::to_string(c.NewH));
    TIEImageProc proc(nullptr);
    proc.AutoUndo = false;
    proc.SetBackground(clLime);
    TIEBitmap image;
    Paint24(image, c.W, c.H, Pattern);
    const std::string in = dir / "in.ppm", out = dir / "out.ppm";
    WritePnmFile(image, in);
    ASSERT_TRUE(Sh("convert '" + in + "' -background '#00FF00' -gravity center -extent " + std::to_string(c.NewW) +
                   "x" + std::to_string(c.NewH) + " '" + out + "'"));
    proc.AttachBitmap(&image);
    proc.ImageResize(c.NewW, c.NewH, 1, 1);
    // The full comparison is made only where both programs place the content alike; otherwise the
    // position is checked by hand below.
    if (c.Agrees) {
      EXPECT_TRUE(SameRGB(MagickRGB(out), ImageRGB(image), c.NewW));
      continue;
    }
    const Integer left = (c.NewW - c.W) / 2, top = (c.NewH - c.H) / 2;
    EXPECT_EQ(image.GetPixel24(left, top), Pattern(0, 0));
    EXPECT_EQ(image.GetPixel24(left - 1, top), Rgb(0, 255, 0));
    // The first column past the content: 2 + 9 = 11 for the odd case.
    EXPECT_EQ(image.GetPixel24(left + c.W, top + c.H - 1), Rgb(0, 255, 0));
  }
}

TEST(ProcGeometryTest, ResampleResolvesTheSizeFromEitherSide) {
  struct TCase {
    Integer W, H, Expected[2];
  };
  // The sizes are for a 200 x 100 image. A height of 50 gives a width of 50 x 200 / 100 = 100, and
  // a width of 1 would give a height of 0.5, which is raised to 1.
  const TCase cases[] = {
      {-1, 50, {100, 50}},   // the width from the requested height
      {50, -1, {50, 25}},    // the height from the requested width
      {-1, 0, {200, 100}},   // the width from the height as resolved: the current one
      {0, -1, {200, 100}},   // likewise the other way
      {-40, -1, {0, 0}},     // both negative: refused
      {-40, 0, {40, 100}},   // another negative value is its absolute value
      {0, 0, {200, 100}},    // the size kept, still resampled
      {1, -1, {1, 1}},       // at least one pixel
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.W) + "," + std::to_string(c.H));
    TIEImageProc proc(nullptr);
    TIEBitmap image;
    Paint24(image, 200, 100, Pattern);
    proc.AttachBitmap(&image);
    TIEBitmap dest;
    // Runs before Resample because it leaves the image as it is; after Resample the sizes would be
    // resolved from the new dimensions.
    proc.ResampleTo(dest, c.W, c.H, rfNone);
    EXPECT_EQ(dest.GetWidth(), c.Expected[0]);
    EXPECT_EQ(dest.GetHeight(), c.Expected[1]);
    // A refused size leaves dest empty, which reads as 0 x 0, and there is nothing to resample in
    // place.
    if (c.Expected[0] == 0) continue;
    proc.Resample(c.W, c.H, rfTriangle);
    EXPECT_EQ(image.GetWidth(), c.Expected[0]);
    EXPECT_EQ(image.GetHeight(), c.Expected[1]);
    // The caption keeps the size as requested, for example -1,50, and not the one it was resolved
    // to.
    EXPECT_EQ(proc.UndoCaptions(0), "Resample " + std::to_string(c.W) + "," + std::to_string(c.H));
  }
}

TEST(ProcGeometryTest, ResampleReportsTwiceAndARefusedSizeOnceAfterItsSnapshot) {
  TIEImageProc proc(nullptr);
  TIEBitmap image;
  Paint24(image, 20, 10, Pattern);
  proc.AttachBitmap(&image);
  TProcGeometryReports reports;
  reports.Attach(proc);
  proc.Resample(10, 5, rfNone);
  // One call gives two finish reports, so a handler must not take the count of reports for the
  // count of operations.
  EXPECT_EQ(reports.Finishes, 2);
  EXPECT_EQ(image.GetPixel24(3, 2), Pattern(6, 4));  // nearest: every second column and row
  proc.UndoLimit = 3;
  // The size is refused only inside the frame, so the image stays 10 wide but a snapshot and one
  // report are still made.
  proc.Resample(-1, -1, rfNone);
  EXPECT_EQ(reports.Finishes, 3);
  EXPECT_EQ(proc.UndoCount(), 2);
  EXPECT_EQ(proc.UndoCaptions(1), "Resample -1,-1");
  EXPECT_EQ(image.GetWidth(), 10);

  // An empty image: nothing at all.
  TIEBitmap empty;
  proc.AttachBitmap(&empty);
  proc.Resample(5, 5, rfNone);
  EXPECT_EQ(reports.Finishes, 3);
  // The two snapshots are those of the first resample and of the refused one; the empty image
  // added none.
  EXPECT_EQ(reports.Saves, 2);
}

TEST(ProcGeometryTest, ResampleScalesTheAlphaChannelAndKeepsAPaletteImagesColours) {
  TIEImageProc proc(nullptr);
  proc.AutoUndo = false;
  TIEBitmap image;
  Paint24(image, 8, 8, [](Integer x, Integer) { return x < 4 ? Rgb(255, 0, 0) : Rgb(0, 0, 255); });
  // The alpha step falls on the same column as the colour step, so halving the size keeps both
  // halves apart at the corners checked below.
  for (Integer y = 0; y < 8; ++y)
    for (Integer x = 0; x < 8; ++x) image.SetAlpha(x, y, x < 4 ? 0 : 255);
  image.GetAlphaChannel()->Full = false;
  proc.AttachBitmap(&image);
  proc.Resample(4, 4, rfBilinear);
  ASSERT_TRUE(image.HasAlphaChannel());
  EXPECT_EQ(image.GetAlphaChannel()->GetWidth(), 4);
  EXPECT_FALSE(image.GetAlphaChannel()->Full);
  EXPECT_EQ(image.GetAlpha(0, 0), 0);
  EXPECT_EQ(image.GetAlpha(3, 3), 255);
  // The source here is red with alpha 0. The colour of fully transparent pixels is not carried
  // over; 128 grey comes out instead.
  EXPECT_EQ(image.GetPixel24(0, 0), Rgb(128, 128, 128));

  TIEBitmap pal(6, 3, ie8p);
  pal.SetPaletteColor(7, Rgb(9, 99, 199));
  pal.Fill(7);
  proc.AttachBitmap(&pal);
  // A height of 0 keeps the current 3 rows. With rfNone the image stays ie8p and its colours come
  // through the palette.
  proc.Resample(3, 0, rfNone);
  EXPECT_EQ(pal.GetPixelFormat(), ie8p);
  EXPECT_EQ(pal.GetPixelRGB(2, 2), Rgb(9, 99, 199));
}

TEST(ProcGeometryTest, ClearAndFillInBackgroundAndInAPackedColour) {
  TIEImageProc proc(nullptr);
  proc.SetBackground(clBlue);
  proc.UndoLimit = 5;
  TIEBitmap image;
  Paint24(image, 5, 4, Pattern);
  proc.AttachBitmap(&image);
  TProcGeometryReports reports;
  reports.Attach(proc);
  proc.Clear();
  // In a TColor red is the low byte, so clBlue is 0xFF0000. Fill packs the other way round, and
  // the same number gives red there, as the second Fill shows.
  EXPECT_EQ(image.GetPixel24(4, 3), Rgb(0, 0, 255));  // a TColor
  proc.Fill(0x0000FF);                                 // packed blue + green * 256 + red * 65536
  EXPECT_EQ(image.GetPixel24(4, 3), Rgb(0, 0, 255));
  proc.Fill(0xFF0000);
  EXPECT_EQ(image.GetPixel24(0, 0), Rgb(255, 0, 0));
  EXPECT_EQ(proc.UndoCount(), 3);
  EXPECT_EQ(proc.UndoCaptions(0), "Clear");
  EXPECT_EQ(proc.UndoCaptions(2), "Fill");
  EXPECT_EQ(reports.Finishes, 3);
}

using ProcGeometryViewTest = ProcViewTest;

TEST_F(ProcGeometryViewTest, FillAndGreyStayInsideTheSelection) {
  TProcTestView* view = MakeView();
  TIEBitmap& image = *view->Layers[0];
  image.Allocate(10, 4, ie1g);
  image.Fill(1);
  TIEImageProc proc(nullptr);
  proc.AutoUndo = false;
  proc.SetAttachedIEImage(view);
  // The selection covers columns 2 to 6 and rows 1 to 2, both ends included.
  view->Select(10, 4, 2, 1, 6, 2);
  proc.Fill(0x00FFFF);  // red byte 0: the selected bits clear, whatever green and blue
  for (Integer y = 0; y < 4; ++y)
    for (Integer x = 0; x < 10; ++x) EXPECT_EQ(image.GetPixelBit(x, y), !(x >= 2 && x <= 6 && y >= 1 && y <= 2)) << x << "," << y;

  Paint24(image, 6, 6, [](Integer, Integer) { return Rgb(200, 100, 50); });
  // Selected anew because the layer is now 6 x 6, while the earlier mask was made for 10 x 4.
  view->Select(6, 6, 1, 1, 2, 2);
  proc.ConvertToGray();
  EXPECT_EQ(image.GetPixel24(1, 2), Rgb(117, 117, 117));
  EXPECT_EQ(image.GetPixel24(3, 2), Rgb(200, 100, 50));
}

TEST(ProcGeometryTest, WithoutAWorkingBitmapNoOperationReportsAnything) {
  TIEImageProc proc(nullptr);
  // With no view attached, null really takes the bitmap away instead of giving the component an
  // empty one of its own.
  proc.AttachBitmap(nullptr);
  ASSERT_EQ(proc.GetBitmap(), nullptr);
  TProcGeometryReports reports;
  reports.Attach(proc);
  std::vector<TIERGBTriple> palette;
  TIEBitmap dest;
  proc.ConvertToGray();
  proc.ConvertTo(16, true);
  proc.ConvertToPalette(2, palette, true);
  proc.ImageResize(10, 10, 0, 0);
  proc.Resample(10, 10, rfTriangle);
  proc.ResampleTo(dest, 10, 10, rfNone);
  proc.Clear();
  proc.Fill(0);
  EXPECT_EQ(reports.Finishes + reports.Saves, 0);
  // The caller's objects must be untouched too: no palette entries written and no destination
  // allocated.
  EXPECT_TRUE(palette.empty());
  EXPECT_TRUE(dest.IsEmpty());
}
