// The drawing routines' particular roads: filtered scaling through the resampling kernels, tables
// handed back, adjusting, the grey range, the one-row destination, update rectangles, the wrappers
// for platform bitmaps, StretchRectTo and the hint box.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <random>

#include "IEBitmapTestUtil.h"
#include "image/model/viewsupport/IEDrawRoutines.h"
#include "image/model/resample/IEResample.h"
#include "image/model/core/IEUtils.h"
#include "platform/forms/Bitmap.h"
#include "platform/forms/Graphics.h"

namespace {
// With a fixed seed mt19937 gives the same sequence everywhere, so failures repeat. Whole rows are
// filled, padding included, which lets the helper serve ie1g, ie8g and ieRGB48 as well.
std::unique_ptr<TIEBitmap> Random24(Integer w, Integer h, unsigned seed, TIEPixelFormat f = ie24RGB) {
  std::mt19937 rng(seed);
  auto b = MakeAt(ieMemory, w, h, f);
  for (Integer y = 0; y < h; ++y) {
    Byte* row = b->GetScanline(y);
    for (Integer i = 0; i < b->GetRowLen(); ++i) row[i] = static_cast<Byte>(rng());
  }
  return b;
}

// The colour has red in the low byte: 0x445566 reads back as red 0x66, green 0x55, blue 0x44.
std::unique_ptr<TIEBitmap> Filled(Integer w, Integer h, TColor c) {
  auto b = MakeAt(ieMemory, w, h, ie24RGB);
  b->Fill(c);
  return b;
}

// Loops over the size of a only, so b must be at least as large. Alpha is not compared.
bool SamePixels(TIEBitmap& a, TIEBitmap& b) {
  for (Integer y = 0; y < a.GetHeight(); ++y)
    for (Integer x = 0; x < a.GetWidth(); ++x)
      if (!(a.GetPixel24(x, y) == b.GetPixel24(x, y))) return false;
  return true;
}

// Hands empty tables to the RenderToTIEBitmap overload that takes them, so each draw has to work
// out its own column and row maps and nothing carries over between calls.
void Render(TIEBitmap& src, TIEBitmap& dst, Integer dx, Integer dy, Integer dw, Integer dh, Integer sx, Integer sy,
            Integer sw, Integer sh, TResampleFilter filter, Integer transparency = 255, Byte mode = 0,
            const RECT* update = nullptr) {
  std::vector<Byte*> rows;
  std::vector<Integer> columns, rowMap;
  src.RenderToTIEBitmap(dst, rows, columns, rowMap, update, dx, dy, dw, dh, sx, sy, sw, sh, true, false, transparency,
                        filter, true, mode);
}
}  // namespace

// Builds the expected picture in two steps, kernel output and then an unfiltered draw at (4, 3),
// and compares it with one filtered call on the original. A wrong kernel, source offset or
// placement makes them differ.
TEST(IERenderPathsTest, FilteredScalingIsTheKernelFollowedByAOneToOneDraw) {
  struct Case {
    const char* Name;
    TIEPixelFormat Format;
    Integer DstW, DstH;
    TResampleFilter Filter;
  } cases[] = {{"24-bit shrunk, Lanczos", ie24RGB, 9, 7, rfLanczos3},
               {"24-bit enlarged, bicubic", ie24RGB, 31, 25, rfBicubic},
               {"24-bit, fast linear", ie24RGB, 20, 9, rfFastLinear},
               {"1-bit enlarged, triangle", ie1g, 30, 22, rfTriangle},
               {"1-bit shrunk to grey", ie1g, 6, 5, rfTriangle},
               {"1-bit projected", ie1g, 7, 6, rfProjectWB}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto src = Random24(17, 13, 5, c.Format);
    // The part of the source that is drawn, scaled by the kernel alone.
    const Integer sx = 3, sy = 2, sw = 12, sh = 10;
    // The kernel gets a copy of just the 12 x 10 part, so pixels around it can't leak in at the
    // edges.
    TIEBitmap part(sw, sh, c.Format);
    src->CopyRectTo(part, sx, sy, 0, 0, sw, sh);
    // Only the width decides for 1-bit sources: 12 >= 6 goes to the grey shrink, 12 < 30 to
    // IEResample1Bit. rfProjectWB stays with IEResample1Bit even at 12 >= 7 and keeps a 1-bit
    // result.
    const bool shrink = c.Format == ie1g && sw >= c.DstW && c.Filter != rfProjectWB;
    TIEBitmap scaled(c.DstW, c.DstH, c.Format == ie1g && c.Filter == rfProjectWB ? ie1g : ie24RGB);
    // Right and bottom are inclusive here: 3 + 12 - 1 = 14 and 2 + 10 - 1 = 11.
    if (shrink) IEShrink1BitToGray(*src, sx, sy, sx + sw - 1, sy + sh - 1, scaled);
    else if (c.Format == ie1g) IEResample1Bit(part, scaled, c.Filter);
    else IEResample24(part, scaled, c.Filter, nullptr, nullptr);
    auto expected = Filled(40, 30, 0x123456);
    Render(scaled, *expected, 4, 3, c.DstW, c.DstH, 0, 0, c.DstW, c.DstH, rfNone);
    auto actual = Filled(40, 30, 0x123456);
    Render(*src, *actual, 4, 3, c.DstW, c.DstH, sx, sy, sw, sh, c.Filter);
    EXPECT_TRUE(SamePixels(*expected, *actual));
  }
  // Other formats are drawn unfiltered.
  auto grey = Random24(9, 9, 6, ie8g);
  auto unfiltered = Filled(20, 20, 0), filtered = Filled(20, 20, 0);
  Render(*grey, *unfiltered, 0, 0, 18, 18, 0, 0, 9, 9, rfNone);
  Render(*grey, *filtered, 0, 0, 18, 18, 0, 0, 9, 9, rfLanczos3);
  EXPECT_TRUE(SamePixels(*unfiltered, *filtered));
}

TEST(IERenderPathsTest, TablesHandedBackDrawTheSamePixels) {
  auto src = Random24(30, 20, 7);
  auto first = Filled(25, 15, 0xFFFFFF), second = Filled(25, 15, 0xFFFFFF);
  std::vector<Byte*> rows;
  std::vector<Integer> columns, rowMap;
  // The 40 x 30 rectangle at (-3, 2) overhangs the 25 x 15 target on the left, right and bottom,
  // so the tables describe a clipped draw. FreeTables is false, which is what hands them back.
  src->RenderToTIEBitmap(*first, rows, columns, rowMap, nullptr, -3, 2, 40, 30, 1, 1, 20, 15, true, true, 255, rfNone,
                         false, 0);
  ASSERT_EQ(rows.size(), 15u);
  EXPECT_EQ(rows[0], first->GetScanline(0));
  ASSERT_FALSE(columns.empty());
  ASSERT_FALSE(rowMap.empty());
  // Entry x - DX is trunc((x - DX) * 0.5 + SX), SX = 1 + trunc(3 * 0.5) = 2 after the left edge's cut.
  EXPECT_EQ(columns[0], 2);
  EXPECT_EQ(columns[3], 3);
  const auto keptColumns = columns, keptRows = rowMap;
  // Given tables are the caller's: a call that frees its own leaves them as they were.
  std::vector<Byte*> secondRows;
  // The first row table is not passed on, because its pointers lead into the first image and this
  // draw would land there. The two maps depend on the rectangles, which are the same, so they can
  // be shared.
  src->RenderToTIEBitmap(*second, secondRows, columns, rowMap, nullptr, -3, 2, 40, 30, 1, 1, 20, 15, true, true, 255,
                         rfNone, true, 0);
  EXPECT_TRUE(SamePixels(*first, *second));
  EXPECT_EQ(columns, keptColumns);
  EXPECT_EQ(rowMap, keptRows);
  EXPECT_TRUE(secondRows.empty());
}

TEST(IERenderPathsTest, GreyRangeContrastAndOneRowDestination) {
  auto grey = MakeAt(ieMemory, 3, 1, ie8g);
  grey->GetScanline(0)[0] = 150;
  grey->GetScanline(0)[1] = 90;
  grey->GetScanline(0)[2] = 250;
  // The greys sit inside, below and above the range: 150 gives 50 * 255 / 100 = 127.5, cut to 127,
  // while 90 and 250 are clamped to 0 and 255.
  grey->RangeMin = 100;
  grey->RangeMax = 200;
  auto dst = Filled(3, 1, 0x010203);
  Render(*grey, *dst, 0, 0, 3, 1, 0, 0, 3, 1, rfNone);
  EXPECT_EQ(dst->GetPixel24(0, 0), IECreateRGB(127, 127, 127));
  EXPECT_EQ(dst->GetPixel24(1, 0), IECreateRGB(0, 0, 0));
  EXPECT_EQ(dst->GetPixel24(2, 0), IECreateRGB(255, 255, 255));

  // Contrast -100: k = 0, every adjusted channel 128, also for ieRGB48.
  for (TIEPixelFormat f : {ie24RGB, ieRGB48}) {
    auto src = Random24(4, 2, 9, f);
    src->Contrast = -100;
    auto out = Filled(4, 2, 0);
    Render(*src, *out, 0, 0, 4, 2, 0, 0, 4, 2, rfNone);
    for (Integer x = 0; x < 4; ++x) EXPECT_EQ(out->GetPixel24(x, 1), IECreateRGB(128, 128, 128)) << IEPixelFormatName(f);
  }

  // A one-row destination takes the 1:1 block copy without a second row address.
  auto src = Random24(8, 3, 10);
  auto line = MakeAt(ieMemory, 6, 1, ie24RGB);
  line->Fill(0);
  // Destination x takes source x + 1 of row 2, for x from 1 to 5; pixel 0 lies left of the
  // rectangle and stays black.
  Render(*src, *line, 1, 0, 5, 1, 2, 2, 5, 1, rfNone);
  EXPECT_EQ(line->GetPixel24(0, 0), IECreateRGB(0, 0, 0));
  for (Integer x = 1; x < 6; ++x) EXPECT_EQ(line->GetPixel24(x, 0), src->GetPixel24(x + 1, 2));
}

TEST(IERenderPathsTest, UpdateRectangleLimitsTheDrawing) {
  auto src = Random24(10, 10, 11);
  struct Case {
    const char* Name;
    RECT Update;
  } cases[] = {{"inside", {2, 3, 5, 6}}, {"beside, right", {30, 0, 40, 9}}, {"beside, below", {0, 12, 9, 20}},
               {"beside, left", {-9, 0, -1, 9}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto dst = Filled(10, 10, 0);
    Render(*src, *dst, 0, 0, 10, 10, 0, 0, 10, 10, rfNone, 255, 0, &c.Update);
    for (Integer y = 0; y < 10; ++y)
      for (Integer x = 0; x < 10; ++x) {
        // Right and bottom count as inside, unlike the usual Windows RECT: {2, 3, 5, 6} lets 4 x 4
        // pixels through.
        const bool inside = x >= c.Update.left && x <= c.Update.right && y >= c.Update.top && y <= c.Update.bottom;
        ASSERT_EQ(dst->GetPixel24(x, y), inside ? src->GetPixel24(x, y) : IECreateRGB(0, 0, 0)) << x << "," << y;
      }
  }
}

TEST(IERenderPathsTest, PlatformBitmapWrappersDrawAsIntoAnImage) {
  auto src = Random24(12, 9, 12);
  src->GetAlphaChannel()->Fill(100);
  // Full has to be off for the 100 to count; a Full channel would be drawn as opaque and leave the
  // blending untried.
  src->GetAlphaChannel()->Full = false;
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(15, 11);
  auto image = Filled(15, 11, 0xFFFFFF);
  // 45 bytes are 15 pixels of 3 bytes. Both targets must start out white, because blending lets
  // the background through.
  for (Integer y = 0; y < 11; ++y) std::memset(bitmap.ScanLine(y), 255, 45);
  src->DrawToTBitmap(bitmap, 2, 1, 24, 18, 0, 0, 12, 9, 200, rfNone, 4);
  src->DrawToTIEBitmap(*image, 2, 1, 24, 18, 0, 0, 12, 9, 200, rfNone, 4);
  // Guards against an empty success: two untouched white targets would agree pixel by pixel as
  // well.
  bool drawn = false;
  for (Integer y = 0; y < 11; ++y)
    for (Integer x = 0; x < 15; ++x) {
      const Byte* p = static_cast<Byte*>(bitmap.ScanLine(y)) + 3 * x;
      const TIERGBTriple q = image->GetPixel24(x, y);
      ASSERT_EQ((TIERGBTriple{p[0], p[1], p[2]}), q) << x << "," << y;
      drawn = drawn || !(q == IECreateRGB(255, 255, 255));
    }
  EXPECT_TRUE(drawn);
}

TEST(IEStretchRectTest, AlphaIsTheSmallerOfSourceAlphaAndAlphaValueOrTheFill) {
  auto src = Random24(6, 4, 13);
  for (Integer x = 0; x < 6; ++x) src->SetAlpha(x, 0, Byte(x * 50));
  auto dst = Filled(10, 8, 0);
  // The colours arrive unblended even where the alpha is 0; only the alpha is limited. With 120,
  // the row 0, 50, 100, 150, 200, 250 becomes 0, 50, 100, 120, 120, 120.
  src->StretchRectTo(*dst, 2, 1, 6, 4, 0, 0, 6, 4, rfNone, 120);
  for (Integer x = 0; x < 6; ++x) {
    EXPECT_EQ(dst->GetAlpha(x + 2, 1), std::min(Byte(x * 50), Byte(120))) << x;
    EXPECT_EQ(dst->GetPixel24(x + 2, 1), src->GetPixel24(x, 0));
  }
  EXPECT_EQ(dst->GetAlpha(1, 1), 255);  // outside: as created
  // Without an alpha channel (or with a Full one) the rectangle takes AlphaValue.
  auto plain = Random24(6, 4, 14);
  auto other = Filled(10, 8, 0);
  plain->StretchRectTo(*other, 1, 1, 12, 8, 0, 0, 6, 4, rfNone, 77);
  for (Integer y = 0; y < 8; ++y)
    for (Integer x = 0; x < 10; ++x) {
      // The 12 x 8 rectangle is cut at the right and bottom. XStep is 6 * 16384 / 12 = 8192, so x
      // = 4 gives (3 * 8192) shr 14 = 1, the same as 3 / 2 below.
      const bool inside = x >= 1 && y >= 1;
      ASSERT_EQ(other->GetAlpha(x, y), inside ? 77 : 255) << x << "," << y;
      // Nearest pixel: SrcX + ((x - DstX) * XStep) shr 14 with XStep = 8192.
      if (inside) { ASSERT_EQ(other->GetPixel24(x, y), plain->GetPixel24((x - 1) / 2, (y - 1) / 2)) << x << "," << y; }
    }
}

TEST(IEStretchRectTest, OneBitSourceAndFilteredScaling) {
  auto bits = MakeAt(ieMemory, 8, 2, ie1g);
  bits->Fill(0);
  bits->SetPixelBit(3, 1, true);
  // Mid grey differs from both colours a bit can give, so either check fails if nothing is drawn.
  auto dst = Filled(8, 2, 0x808080);
  bits->StretchRectTo(*dst, 0, 0, 8, 2, 0, 0, 8, 2, rfNone, 255);
  EXPECT_EQ(dst->GetPixel24(3, 1), IECreateRGB(255, 255, 255));
  EXPECT_EQ(dst->GetPixel24(2, 1), IECreateRGB(0, 0, 0));

  auto src = Random24(11, 9, 15);
  TIEBitmap scaled(17, 5, ie24RGB);
  IEResample24(*src, scaled, rfMitchell, nullptr, nullptr);
  auto expected = Filled(20, 8, 0), actual = Filled(20, 8, 0);
  scaled.StretchRectTo(*expected, 1, 2, 17, 5, 0, 0, 17, 5, rfNone, 255);
  src->StretchRectTo(*actual, 1, 2, 17, 5, 0, 0, 11, 9, rfMitchell, 255);
  EXPECT_TRUE(SamePixels(*expected, *actual));
}

// Formerly every filtered non-1-bit source went to the 24-bit kernel, which leaves anything but
// ie24RGB alone, and the never-written temporary was drawn.
TEST(IEStretchRectTest, FilteredFormatsWithoutAKernelLeaveThePixelsAndWriteTheAlpha) {
  auto grey = Random24(6, 6, 16, ie8g);
  auto dst = Filled(12, 12, 0x445566);
  // Differs from RenderToTIEBitmap, which draws a filtered ie8g source unfiltered: here the pixels
  // are left and the 90 still goes into the whole rectangle.
  grey->StretchRectTo(*dst, 0, 0, 12, 12, 0, 0, 6, 6, rfLanczos3, 90);
  for (Integer y = 0; y < 12; ++y)
    for (Integer x = 0; x < 12; ++x) {
      ASSERT_EQ(dst->GetPixel24(x, y), IECreateRGB(0x66, 0x55, 0x44)) << x << "," << y;
      ASSERT_EQ(dst->GetAlpha(x, y), 90);
    }
}

// Formerly the source rectangle was not clipped and its rows and columns were read past the image.
TEST(IEStretchRectTest, SourceRectangleIsClippedToTheImage) {
  auto src = Random24(6, 5, 17);
  auto dst = Filled(20, 20, 0);
  // Source (-2, -1, 10, 8) at 2:1: the part outside the image is cut, the target with it.
  src->StretchRectTo(*dst, 0, 0, 20, 16, -2, -1, 10, 8, rfNone, 255);
  for (Integer y = 0; y < 20; ++y)
    for (Integer x = 0; x < 20; ++x) {
      const bool inside = x >= 4 && x < 16 && y >= 2 && y < 12;
      ASSERT_EQ(dst->GetPixel24(x, y), inside ? src->GetPixel24((x - 4) / 2, (y - 2) / 2) : IECreateRGB(0, 0, 0))
          << x << "," << y;
    }
  // Wholly outside: nothing.
  auto untouched = Filled(5, 5, 0);
  src->StretchRectTo(*untouched, 0, 0, 5, 5, 40, 40, 5, 5, rfNone, 10);
  // An alpha of 10 here would mean the fill ran although no source pixel was left.
  EXPECT_EQ(untouched->GetAlpha(0, 0), 255);
  EXPECT_EQ(untouched->GetPixel24(2, 2), IECreateRGB(0, 0, 0));
}

TEST(IEDrawHintBoxTest, BoxIsPushedInsideTheClientFramedAndTheAreaSaved) {
  TBitmap canvas;
  canvas.SetPixelFormat(pf24bit);
  canvas.SetSize(120, 80);
  for (Integer y = 0; y < 80; ++y) {
    Byte* row = static_cast<Byte*>(canvas.ScanLine(y));
    for (Integer i = 0; i < 360; ++i) row[i] = PatternByte(i, y);
  }
  TBitmap before;
  // The canvas is drawn over below, so the saved area needs this earlier copy to be compared with.
  before.Assign(&canvas);
  TFont font;
  font.SetName("Arial");
  font.SetSize(9);
  font.SetColor(clBlack);
  TBrush brush;
  brush.SetColor(clYellow);
  std::unique_ptr<TBitmap> saved;
  Integer x = 200, y = -20;
  // The font goes onto the canvas first, since the expected size is measured with it: text extent
  // plus 12 each way must equal the box the routine works out.
  canvas.Canvas()->SetFont(&font);
  const Integer w = canvas.Canvas()->TextWidth("12.5 mm") + 12, h = canvas.Canvas()->TextHeight("12.5 mm") + 12;
  // The call changes x and y: 200 is pulled back to 120 - w - 1, leaving one column free at the
  // right, and -20 is raised to 0.
  IEDrawHintBox(canvas.Canvas(), x, y, "12.5 mm", &font, &brush, saved, 120, 80, clWhite, clGray);
  EXPECT_EQ(x, 120 - w - 1);
  EXPECT_EQ(y, 0);
  ASSERT_TRUE(saved);
  ASSERT_EQ(saved->Width(), w);
  ASSERT_EQ(saved->Height(), h);
  for (Integer r = 0; r < h; ++r)
    ASSERT_EQ(std::memcmp(saved->ScanLine(r), static_cast<Byte*>(before.ScanLine(y + r)) + 3 * x, 3 * std::size_t(w)), 0)
        << "saved row " << r;
  auto colour = [&](Integer px, Integer py) { return canvas.Canvas()->Pixels(px, py); };
  // The frame starts 6 pixels in from the left and top of the saved area but ends on its last
  // column and row.
  EXPECT_EQ(colour(x + 6, y + h / 2), clWhite);   // left edge
  EXPECT_EQ(colour(x + w / 2, y + 6), clWhite);   // top edge
  EXPECT_EQ(colour(x + w - 1, y + h / 2), clGray);  // right edge
  EXPECT_EQ(colour(x + w / 2, y + h - 1), clGray);  // bottom edge
  EXPECT_EQ(colour(x + 7, y + 7), clYellow);        // the fill
  EXPECT_EQ(colour(x + 2, y + 2), before.Canvas()->Pixels(x + 2, y + 2));  // the shadow margin stays
  // Some text pixels are dark.
  bool text = false;
  // The search stays within the frame, where the fill is yellow, so a black pixel can only come
  // from the text.
  for (Integer py = y + 9; py < y + h - 1 && !text; ++py)
    for (Integer px = x + 9; px < x + w - 1 && !text; ++px) text = colour(px, py) == clBlack;
  EXPECT_TRUE(text);
}

// A row that cannot be written back (a file-size limit on the file-backed target) ends the drawing
// without an error; the source's access is restored and the tables are still handed back or freed.
TEST(IERenderPathsTest, FailureWhileDrawingIsSwallowedAndTheTablesStillSettled) {
  for (const bool freeTables : {false, true}) {
    SCOPED_TRACE(freeTables ? "FreeTables" : "tables handed back");
    auto src = Random24(8, 6, 18);
    PinLocation(*src, ieFile);
    src->SetLocation(ieFile);
    src->Access = iebaRead | iebaWrite;
    auto dst = MakeAt(ieFile, 16, 12, ie24RGB);
    ASSERT_EQ(dst->GetLocation(), ieFile);
    std::vector<Byte*> rows;
    std::vector<Integer> columns, rowMap;
    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ ends the process by default; when it is ignored, the write just fails with an error.
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    // Only the soft limit is lowered, so it can be raised again afterwards. Zero makes file writes
    // fail, and it is set only now, with both images already in place.
    limited.rlim_cur = 0;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    // The macro also catches a throw, so the limit and the signal handler are put back even if
    // this check fails.
    EXPECT_NO_THROW(src->RenderToTIEBitmap(*dst, rows, columns, rowMap, nullptr, 0, 0, 16, 12, 0, 0, 8, 6, true, false,
                                           255, rfNone, freeTables, 0));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(src->Access, iebaRead | iebaWrite);
    // One entry per target column and row, 16 and 12. With FreeTables both maps must be cleared
    // even after the failure.
    EXPECT_EQ(columns.size(), freeTables ? 0u : 16u);
    EXPECT_EQ(rowMap.size(), freeTables ? 0u : 12u);
    EXPECT_TRUE(rows.empty());  // a file-backed target has no row table
  }
}

// A caller's map naming a column or row outside the source draws nothing rather than reading there;
// trailing entries past the source's edge only pull the drawn rectangle in.
TEST(IERenderPathsTest, CallersMapsOutsideTheSourceAreNotRead) {
  auto src = Random24(4, 4, 19);
  std::vector<Byte*> rows;
  // The -2 stands between valid entries, so it can't be trimmed off the end; the whole draw is
  // dropped, columns 0 and 1 included.
  std::vector<Integer> columns{0, 1, -2, 3}, rowMap{0, 1, 2, 3};
  auto dst = Filled(4, 4, 0);
  src->RenderToTIEBitmap(*dst, rows, columns, rowMap, nullptr, 0, 0, 8, 4, 0, 0, 4, 4, true, false, 255, rfNone, true, 0);
  for (Integer y = 0; y < 4; ++y)
    for (Integer x = 0; x < 4; ++x) ASSERT_EQ(dst->GetPixel24(x, y), IECreateRGB(0, 0, 0));
  // Entries 4 and 9 lie past the last source column, 3, and come at the end, so the drawing
  // narrows to columns 0 and 1. The row map is used again, which needs the first call to have left
  // it alone although it was told to free tables.
  columns = {0, 1, 4, 9};
  src->RenderToTIEBitmap(*dst, rows, columns, rowMap, nullptr, 0, 0, 8, 4, 0, 0, 4, 4, true, false, 255, rfNone, true, 0);
  for (Integer y = 0; y < 4; ++y)
    for (Integer x = 0; x < 4; ++x) ASSERT_EQ(dst->GetPixel24(x, y), x < 2 ? src->GetPixel24(x, y) : IECreateRGB(0, 0, 0));
}
