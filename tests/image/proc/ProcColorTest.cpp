// The colour operations through the component's frames: grey levels in the selection, reduction of
// the whole image to N colours, their snapshots and reports.
#include <gtest/gtest.h>

#include <set>

#include "ProcTestView.h"
#include "image/model/quantize/TIEQuantizer.h"
#include "image/proc/TIEImageProc.h"
#include "support/ImagePixels.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"

namespace {
// Counts of what the component reported.
struct TReports {
  int Finishes = 0;
  std::vector<Integer> Progress;
  // The callbacks capture this, so the object must not move or end while Proc can still report.
  void Attach(TIEImageProc& Proc) {
    Proc.OnFinishWork = [this](TObject*) { ++Finishes; };
    Proc.OnProgress = [this](TObject*, Integer p) { Progress.push_back(p); };
  }
};

// Noise that is the same on each run: the colour depends only on the coordinates, and the casts to
// Byte wrap it at 256.
void PaintNoise(TIEBitmap& B, Integer W, Integer H) {
  Paint24(B, W, H, [](Integer x, Integer y) { return Rgb(Byte(x * 37 + y), Byte(y * 11 + x * x), Byte(x ^ y * 5)); });
}
}  // namespace

TEST(ProcColorTest, ConvertToGrayGivesTheGreyLevelAndSnapshotsBeforeAnyConversion) {
  TIEImageProc proc(nullptr);
  TIEBitmap image;
  Paint24(image, 3, 3, [](Integer, Integer) { return Rgb(200, 100, 50); });
  proc.AttachBitmap(&image);
  TReports reports;
  reports.Attach(proc);
  proc.ConvertToGray();
  EXPECT_EQ(image.GetPixel24(1, 1), Rgb(117, 117, 117));
  ASSERT_EQ(proc.UndoCount(), 1);
  EXPECT_EQ(proc.UndoCaptions(0), "ConvertToGray");
  // The snapshot holds the colours from before the operation, while the image already holds the
  // grey.
  EXPECT_EQ(static_cast<TIEBitmap*>(proc.UndoObjects(0))->GetPixel24(1, 1), Rgb(200, 100, 50));
  EXPECT_EQ(reports.Finishes, 1);
  EXPECT_EQ(reports.Progress, (std::vector<Integer>{40, 80, 100, 100}));  // three rows, then the finish

  // An ie8g image keeps its pixels, yet is snapshotted and reported.
  TIEBitmap grey(4, 4, ie8g);
  grey.Fill(90);
  proc.AttachBitmap(&grey);
  proc.ConvertToGray();
  EXPECT_EQ(grey.GetPixelFormat(), ie8g);
  EXPECT_EQ(grey.GetPixel8(2, 2), 90);
  // Still one entry after two operations, and it is the ie8g one: with the limit left at its
  // default, the new snapshot took the place of the old.
  EXPECT_EQ(proc.UndoCount(), 1);
  EXPECT_EQ(static_cast<TIEBitmap*>(proc.UndoObjects(0))->GetPixelFormat(), ie8g);
  EXPECT_EQ(reports.Finishes, 2);
}

// The reduction to N colours works on the whole image and takes its snapshot after converting to
// ie24RGB, so an undo would not bring back the ie8p format. BeginOperation, tested in
// ProcFrameTest, does it the other way round.
TEST(ProcColorTest, ConvertToSnapshotsAfterTheConversionToColour) {
  TIEImageProc proc(nullptr);
  TIEBitmap image(4, 4, ie8p);
  image.SetPaletteColor(2, Rgb(10, 20, 30));
  image.Fill(2);
  proc.AttachBitmap(&image);
  proc.ConvertTo(16, false);
  ASSERT_EQ(proc.UndoCount(), 1);
  EXPECT_EQ(proc.UndoCaptions(0), "ConvertTo 16");
  EXPECT_EQ(static_cast<TIEBitmap*>(proc.UndoObjects(0))->GetPixelFormat(), ie24RGB);
  EXPECT_EQ(image.GetPixelFormat(), ie24RGB);
  EXPECT_EQ(image.GetPixel24(3, 3), Rgb(10, 20, 30));

  // Refused (no conversion allowed): nothing at all.
  TIEBitmap other(4, 4, ie8g);
  proc.AttachBitmap(&other);
  proc.AutoConvertFormat = false;
  TReports reports;
  reports.Attach(proc);
  // Raised so that an unwanted snapshot would push the count to 2 instead of silently replacing
  // the existing one.
  proc.UndoLimit = 5;
  std::vector<TIERGBTriple> palette;
  proc.ConvertTo(16, false);
  proc.ConvertToPalette(16, palette, false);
  EXPECT_EQ(proc.UndoCount(), 1);
  EXPECT_EQ(reports.Finishes, 0);
  EXPECT_TRUE(reports.Progress.empty());
}

TEST(ProcColorTest, FewColoursMakeABilevelImageByThresholdOrDither) {
  // True selects the plain threshold and false the dither.
  for (bool flag : {true, false}) {
    SCOPED_TRACE(flag);
    TIEImageProc proc(nullptr);
    TIEBitmap image;
    // Left half dark, right half light, with a middle grey band that dithering breaks up.
    Paint24(image, 16, 8, [](Integer x, Integer) { return x < 6 ? Rgb(0, 0, 0) : x < 10 ? Rgb(128, 128, 128) : Rgb(255, 255, 255); });
    proc.AttachBitmap(&image);
    TReports reports;
    reports.Attach(proc);
    std::vector<TIERGBTriple> palette;
    proc.ConvertToPalette(2, palette, flag);
    EXPECT_EQ(image.GetPixelFormat(), ie1g);
    EXPECT_FALSE(image.GetPixelBit(0, 0));
    EXPECT_TRUE(image.GetPixelBit(15, 7));
    // The palette was passed in empty, so the operation itself must have given it the black and
    // white entries.
    ASSERT_EQ(palette.size(), 2u);
    EXPECT_EQ(palette[0], Rgb(0, 0, 0));
    EXPECT_EQ(palette[1], Rgb(255, 255, 255));
    EXPECT_EQ(proc.UndoCaptions(0), "ConvertToPalette");
    EXPECT_EQ(reports.Finishes, 1);
    // The threshold (the mean's grey, 127) makes the band white; the dither mixes it.
    std::set<bool> band;
    for (Integer y = 0; y < 8; ++y)
      for (Integer x = 6; x < 10; ++x) band.insert(image.GetPixelBit(x, y));
    EXPECT_EQ(band.size(), flag ? 1u : 2u);
  }
}

TEST(ProcColorTest, ManyColoursLeaveTheImageAsItWasButReportAndZeroDoesNothingAtAll) {
  TIEImageProc proc(nullptr);
  TIEBitmap image;
  PaintNoise(image, 40, 40);
  TIEBitmap before;
  before.Assign(image);
  proc.AttachBitmap(&image);
  proc.UndoLimit = 5;
  TReports reports;
  reports.Attach(proc);
  // The image has 40 x 40 = 1600 pixels and so at most 1600 colours, which already meets a limit
  // of 2000.
  proc.ConvertTo(2000, true);
  for (Integer y = 0; y < 40; ++y)
    for (Integer x = 0; x < 40; ++x) ASSERT_EQ(image.GetPixel24(x, y), before.GetPixel24(x, y));
  EXPECT_EQ(proc.UndoCount(), 1);
  EXPECT_EQ(proc.UndoCaptions(0), "ConvertTo 2000");
  EXPECT_EQ(reports.Finishes, 1);
  // Only the finish reports progress; no row was worked on.
  EXPECT_EQ(reports.Progress, std::vector<Integer>{100});

  std::vector<TIERGBTriple> palette(3, Rgb(1, 2, 3));
  // Zero colours is refused before the frame begins: no snapshot, no report, and the caller's
  // palette is left alone.
  proc.ConvertToPalette(0, palette, true);
  EXPECT_EQ(proc.UndoCount(), 1);
  EXPECT_EQ(reports.Finishes, 1);
  EXPECT_EQ(palette[0], Rgb(1, 2, 3));

  // A short palette grows to the colours written.
  proc.ConvertToPalette(5, palette, true);
  ASSERT_EQ(palette.size(), 5u);
  std::set<Cardinal> used;
  for (Integer y = 0; y < 40; ++y)
    for (Integer x = 0; x < 40; ++x) used.insert(Cardinal(IEPackBGR(image.GetPixel24(x, y))));
  // Counts the distinct packed colours left in the image, which may be fewer than the five asked
  // for.
  EXPECT_LE(used.size(), 5u);
}

TEST(ProcColorTest, ImageMagickCountsAtMostNColoursAfterConvertTo) {
  RequireTools({"identify"});
  TScratchDir dir;
  for (Integer n : {3, 8, 64, 200, 256, 1024}) {
    SCOPED_TRACE(n);
    TIEImageProc proc(nullptr);
    proc.AutoUndo = false;
    TIEBitmap image;
    PaintNoise(image, 96, 64);
    proc.AttachBitmap(&image);
    // The image has 96 x 64 = 6144 pixels, enough to hold more colours than the largest n, 1024.
    proc.ConvertTo(n, false);
    EXPECT_EQ(image.GetPixelFormat(), ie24RGB);
    const std::string path = dir / "reduced.ppm";
    WritePnmFile(image, path);
    // The %k format prints the number of unique colours, which gives a count independent of the
    // component's own code.
    const std::string count = ShOutput("identify -format %k '" + path + "'");
    // Checked first because std::stoi throws on an empty string.
    ASSERT_FALSE(count.empty());
    EXPECT_LE(std::stoi(count), n);
    // The lower bound is half of n but at most 32: 1 for n = 3, 4 for n = 8, and 32 from n = 64
    // upwards.
    EXPECT_GE(std::stoi(count), std::min<Integer>(n, 64) / 2);  // reduced, not collapsed
  }
}
