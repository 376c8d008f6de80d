// TIEBitmap at ieTBitmap: allocation, rows, binding, relocation, assignment, size changes and
// conversions there.
#include <gtest/gtest.h>

#include <cstring>

#include "IEBitmapTestUtil.h"
#include "image/model/core/IEBitUtils.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/bitmap/IEPlatformBitmaps.h"
#include "platform/forms/Bitmap.h"
#include "platform/rtl/Exceptions.h"

namespace {
// The location is set before Allocate so that the rows come from a platform bitmap and the format
// rules of ieTBitmap apply to the request.
std::unique_ptr<TIEBitmap> MakeTBitmapImage(Integer w, Integer h, TIEPixelFormat f) {
  auto b = std::make_unique<TIEBitmap>();
  b->SetLocation(ieTBitmap);
  b->Allocate(w, h, f);
  return b;
}

// Writes whole rows, padding included, so comparisons have to leave the padding out; PixelBytes
// does that.
void FillPlatformPattern(TIEBitmap& b) {
  for (Integer y = 0; y < b.GetHeight(); ++y) {
    Byte* row = b.GetScanline(y);
    for (Integer i = 0; i < b.GetRowLen(); ++i) row[i] = PatternByte(i, y);
  }
}

// The pixel bytes of every row (row padding left out for formats whose padding is undefined).
std::vector<Byte> PixelBytes(TIEBitmap& b) {
  std::vector<Byte> out;
  // Rounds up to whole bytes: 29 one-bit pixels give (29 + 7) / 8 = 4. The three spare bits of
  // that last byte are therefore compared too, and a copy has to carry them along.
  const Integer used = (b.GetWidth() * b.GetBitCount() + 7) / 8;
  for (Integer y = 0; y < b.GetHeight(); ++y) {
    const Byte* row = b.GetScanline(y);
    out.insert(out.end(), row, row + used);
  }
  return out;
}

// The full text is compared, so a reworded message breaks the refusal test below.
std::string RefusalOf(TIEPixelFormat f) {
  return std::string(IEPixelFormatName(f)) + " pixel format not allowed when Location=ieTBitmap";
}
}  // namespace

TEST(IEBitmapTBitmap, AllocationSetsThePlatformFormatAndRows) {
  struct Row {
    TIEPixelFormat asked, got;
    TPixelFormat platform;
  } rows[] = {{ie1g, ie1g, pf1bit}, {ie8p, ie8p, pf8bit}, {ie8g, ie8g, pf8bit}, {ie16g, ie8g, pf8bit},
              {ie24RGB, ie24RGB, pf24bit}};
  // ie16g is the one row where the format asked for and the format received differ: it is quietly
  // stored as ie8g. Both ie8p and ie8g sit in a pf8bit bitmap, and the grey colour table tells
  // them apart.
  for (const Row& r : rows) {
    SCOPED_TRACE(IEPixelFormatName(r.asked));
    auto b = MakeTBitmapImage(37, 5, r.asked);
    EXPECT_EQ(b->GetLocation(), ieTBitmap);
    EXPECT_EQ(b->GetPixelFormat(), r.got);
    EXPECT_EQ(b->GetBitCount(), IEBitCountOf(r.got));
    // Rows are padded to 32 bits: 37 pixels take 8 bytes at 1 bit, 40 at 8 bits, and 111 rounded
    // up to 112 at 24 bits.
    EXPECT_EQ(b->GetRowLen(), IEBitmapRowLen(37, IEBitCountOf(r.got), 32));
    EXPECT_EQ(b->GetPaletteLen(), r.got == ie8p ? 256 : 0);
    TBitmap* t = b->GetTBitmap();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->PixelFormat(), r.platform);
    EXPECT_EQ(t->Width(), 37);
    EXPECT_EQ(t->Height(), 5);
    // The addresses are compared, not the contents: the image hands out the platform bitmap's own
    // rows, so there is no second copy to keep in step.
    for (Integer y = 0; y < 5; ++y) EXPECT_EQ(b->GetScanline(y), t->ScanLine(y));
    if (r.got == ie8g) { EXPECT_TRUE(IEIsGrayPalette(*t)); }
  }
}

TEST(IEBitmapTBitmap, RefusedFormatsRaiseAndKeepThePixels) {
  auto b = MakeTBitmapImage(3, 2, ie24RGB);
  b->Fill(0x00112233);
  for (TIEPixelFormat f : {ie32f, ieCMYK, ieRGB48, ieCIELab}) {
    SCOPED_TRACE(IEPixelFormatName(f));
    // Runs one call, requires an Exception with the exact message, then checks that format, size
    // and a pixel are as before. A refusal must therefore come before anything is released or
    // resized, and one image can serve all sixteen calls.
    const auto expectRefusal = [&](auto&& call) {
      try {
        call();
        ADD_FAILURE() << "no refusal";
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), RefusalOf(f));
      }
      EXPECT_EQ(b->GetPixelFormat(), ie24RGB);
      EXPECT_EQ(b->GetWidth(), 3);
      EXPECT_EQ(b->GetPixel24(2, 1), (TIERGBTriple{0x11, 0x22, 0x33}));
    };
    // In memory the same format is accepted, so the refusal depends on where the target lives and
    // not on the source.
    TIEBitmap source(4, 4, f);
    expectRefusal([&] { b->Allocate(5, 5, f); });
    expectRefusal([&] { b->ConvertTo(f); });
    expectRefusal([&] { b->Assign(source); });
    expectRefusal([&] { b->AssignImage(source); });
  }
}

TEST(IEBitmapTBitmap, CanvasDrawingReadsBackThroughScanlines) {
  auto b = MakeAt(ieMemory, 20, 10, ie24RGB);
  b->Fill(0x00FFFFFF);
  b->SetPixel24(19, 9, TIERGBTriple{1, 2, 3});
  // Asking for a canvas moves the image from memory to ieTBitmap as a side effect. Row pointers
  // taken before this call must not be used after it.
  TCanvas* canvas = b->GetCanvas();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(b->GetLocation(), ieTBitmap);
  // The move kept the pixels.
  EXPECT_EQ(b->GetPixel24(19, 9), (TIERGBTriple{1, 2, 3}));
  EXPECT_EQ(b->GetPixel24(0, 0), (TIERGBTriple{255, 255, 255}));
  canvas->Brush()->SetColor(0x000000FF);  // red
  // Right and bottom are exclusive here, so columns 2 to 5 and rows 3 and 4 turn red. The image's
  // own FillRect includes both corners.
  canvas->FillRect(Rect(2, 3, 6, 5));
  canvas->SetPixel(10, 0, 0x00FF0000);  // blue
  for (Integer y = 0; y < 10; ++y)
    for (Integer x = 0; x < 20; ++x) {
      TIERGBTriple expected{255, 255, 255};
      if (x >= 2 && x < 6 && y >= 3 && y < 5) expected = TIERGBTriple{0, 0, 255};
      if (x == 10 && y == 0) expected = TIERGBTriple{255, 0, 0};
      if (x == 19 && y == 9) expected = TIERGBTriple{1, 2, 3};
      ASSERT_EQ(b->GetPixel24(x, y), expected) << x << "," << y;
    }
  // And the other way: a scanline write shows on the canvas.
  b->GetScanline(7)[3 * 4 + 1] = 0x80;
  // The byte written was 3 * 4 + 1 = 13 in row 7, the green of pixel 4. Read as a colour value,
  // with blue highest, white with green 0x80 is 0x00FF80FF.
  EXPECT_EQ(canvas->Pixels(4, 7), 0x00FF80FF);
}

TEST(IEBitmapTBitmap, RoundTripsKeepPixelsPaletteAndAlpha) {
  for (TIEPixelFormat f : {ie1g, ie8p, ie8g, ie24RGB}) {
    SCOPED_TRACE(IEPixelFormatName(f));
    auto m = MakeAt(ieMemory, 29, 7, f);
    FillPlatformPattern(*m);
    if (f == ie8p)
      for (Integer i = 0; i < 256; ++i) m->SetPaletteColor(i, TIERGBTriple{Byte(i), Byte(255 - i), Byte(i / 2)});
    // Creates the alpha channel with 255 everywhere else, so the checks on pixels 3 and 4 below
    // cover both a written and an untouched value.
    m->SetAlpha(3, 4, 77);
    const std::vector<Byte> pixels = PixelBytes(*m);

    // memory -> ieTBitmap -> file (the undo snapshot) -> ieTBitmap -> memory
    m->SetLocation(ieTBitmap);
    ASSERT_EQ(m->GetLocation(), ieTBitmap);
    EXPECT_EQ(m->GetPixelFormat(), f);
    EXPECT_EQ(PixelBytes(*m), pixels);
    auto snapshot = MakeAt(ieFile, 1, 1, ie24RGB);
    // Assign takes over size and format, but the target keeps its own location: the 1 x 1 colour
    // image grows and stays in its file.
    snapshot->Assign(*m);
    ASSERT_EQ(snapshot->GetLocation(), ieFile);
    // Pixels and alpha are wiped first, so whatever is found after the next Assign must have come
    // from the snapshot.
    m->Fill(0);
    m->RemoveAlphaChannel();
    m->Assign(*snapshot);
    EXPECT_EQ(m->GetLocation(), ieTBitmap);
    EXPECT_EQ(PixelBytes(*m), pixels);
    ASSERT_TRUE(m->HasAlphaChannel());
    EXPECT_EQ(m->GetAlpha(3, 4), 77);
    EXPECT_EQ(m->GetAlpha(4, 4), 255);
    if (f == ie8p) {
      TIERGBTriple c;
      m->GetPaletteColor(200, c);
      EXPECT_EQ(c, (TIERGBTriple{200, 55, 100}));
      // The platform bitmap's colour table holds the palette.
      RGBQUAD q[256];
      // GetDIBColorTable reads the bitmap selected into the DC, so the query goes through
      // CanvasDC. Entry 200 was set to {200, 255 - 200, 200 / 2}, that is blue 200, green 55 and
      // red 100.
      ASSERT_EQ(GetDIBColorTable(m->GetTBitmap()->CanvasDC(), 0, 256, q), 256u);
      EXPECT_EQ(q[200].rgbBlue, 200);
      EXPECT_EQ(q[200].rgbGreen, 55);
      EXPECT_EQ(q[200].rgbRed, 100);
    }
    m->SetLocation(ieMemory);
    EXPECT_EQ(m->GetLocation(), ieMemory);
    EXPECT_EQ(m->GetPixelFormat(), f);
    EXPECT_EQ(PixelBytes(*m), pixels);
    EXPECT_EQ(m->GetAlpha(3, 4), 77);
  }
}

// The reduction drops the low byte without rounding: 0xFFEE gives 0xFF and 0x1234 gives 0x12. It
// happens on a move to ieTBitmap as well as on Assign and AssignImage from a 16-bit source.
TEST(IEBitmapTBitmap, Grey16BecomesGrey8ByTheHighByte) {
  auto m = MakeAt(ieMemory, 5, 2, ie16g);
  m->SetPixel16(0, 0, 0x1234);
  m->SetPixel16(4, 1, 0xFFEE);
  m->SetLocation(ieTBitmap);
  EXPECT_EQ(m->GetPixelFormat(), ie8g);
  EXPECT_EQ(m->GetPixel8(0, 0), 0x12);
  EXPECT_EQ(m->GetPixel8(4, 1), 0xFF);

  TIEBitmap source(5, 2, ie16g);
  source.Fill(0xABCD);
  auto t = MakeTBitmapImage(2, 2, ie24RGB);
  t->Assign(source);
  EXPECT_EQ(t->GetPixelFormat(), ie8g);
  EXPECT_EQ(t->GetPixel8(4, 1), 0xAB);
  // Cleared so that AssignImage has to write the 0xAB itself and cannot pass on what Assign left
  // behind.
  t->Fill(0);
  t->AssignImage(source);
  EXPECT_EQ(t->GetPixel8(2, 0), 0xAB);
}

// An empty source is ignored, not copied: size and pixels of the target stay as they were.
TEST(IEBitmapTBitmap, AssignAtTBitmapFromEmptyChangesNothing) {
  auto t = MakeTBitmapImage(4, 3, ie24RGB);
  t->Fill(0x000000FF);
  TIEBitmap empty;
  t->Assign(empty);
  t->AssignImage(empty);
  EXPECT_EQ(t->GetWidth(), 4);
  EXPECT_EQ(t->GetPixel24(3, 2), (TIERGBTriple{0, 0, 255}));
}

TEST(IEBitmapTBitmap, EncapsulatedBitmapIsFollowedAndSurvives) {
  // Declared outside the inner block so that it outlives the image bound to it; the checks after
  // the block rely on that.
  auto platform = std::make_unique<TBitmap>();
  platform->SetPixelFormat(pf24bit);
  platform->SetSize(6, 4);
  {
    TIEBitmap b;
    b.EncapsulateTBitmap(platform.get(), true);
    EXPECT_TRUE(b.PlatformBitmapNotOwned());
    EXPECT_EQ(b.GetLocation(), ieTBitmap);
    EXPECT_EQ(b.GetWidth(), 6);
    EXPECT_EQ(b.GetPixelFormat(), ie24RGB);
    // New platform bitmaps are white.
    EXPECT_EQ(b.GetPixel24(5, 3), (TIERGBTriple{255, 255, 255}));
    // The platform bitmap changes behind the image's back: the getters follow.
    platform->SetSize(9, 2);
    // No call tells the image about the change, so size, format and rows must be read from the
    // platform bitmap each time and not from stored fields.
    EXPECT_EQ(b.GetWidth(), 9);
    EXPECT_EQ(b.GetHeight(), 2);
    EXPECT_EQ(b.GetScanline(1), platform->ScanLine(1));
    platform->SetPixelFormat(pf8bit);
    // Without a grey colour table the same pf8bit bitmap would be reported as ie8p.
    IESetGrayPalette(*platform);
    EXPECT_EQ(b.GetPixelFormat(), ie8g);
    platform->SetPixelFormat(pf1bit);
    EXPECT_EQ(b.GetPixelFormat(), ie1g);
    EXPECT_EQ(b.GetRowLen(), 4);
    // A format the rows cannot be read in goes to 24 bits first.
    platform->SetPixelFormat(pf4bit);
    // Here the getter changes the bitmap: asking for the format converts pf4bit to pf24bit, so the
    // platform check has to come after it.
    EXPECT_EQ(b.GetPixelFormat(), ie24RGB);
    EXPECT_EQ(platform->PixelFormat(), pf24bit);
    // Allocation resizes the encapsulated bitmap instead of replacing it.
    b.Allocate(3, 3, ie8g);
    EXPECT_EQ(platform->Width(), 3);
    EXPECT_EQ(platform->PixelFormat(), pf8bit);
    // FreeImage lets go of the bound bitmap without shrinking it. It is then bound again with the
    // other flag value, and the image's end still leaves it alive with the 9s in its rows.
    b.FreeImage(true);
    EXPECT_EQ(platform->Width(), 3);
    b.EncapsulateTBitmap(platform.get(), false);
    b.Fill(9);
  }
  // Destroyed with the image still bound: the bitmap lives on.
  ASSERT_EQ(platform->Width(), 3);
  EXPECT_EQ(static_cast<Byte*>(platform->ScanLine(2))[1], 9);
}

// A size whose platform bitmap cannot be had (more than a bitmap may take) leaves the image empty,
// its own bitmap or one it is bound to (a view's), not holding that size without rows for a copy
// to read; the image takes a size again afterwards.
TEST(IEBitmapTBitmap, ABitmapThatCannotBeHadLeavesTheImageEmpty) {
  for (const bool bound : {false, true}) {
    SCOPED_TRACE(bound ? "a bound bitmap" : "its own bitmap");
    // Declared before the image, so it is destroyed after it and the binding does not dangle at
    // the end of the loop body.
    TBitmap platform;
    platform.SetPixelFormat(pf24bit);
    platform.SetSize(6, 4);
    auto b = MakeTBitmapImage(4, 3, ie8g);
    if (bound) b->EncapsulateTBitmap(&platform, true);
    // 40000 * 3 = 120000 bytes a row, times 30000 rows, is 3.6 billion bytes, beyond what a signed
    // 32-bit size can hold.
    EXPECT_THROW(b->Allocate(40000, 30000, ie24RGB), EOutOfMemory);
    EXPECT_TRUE(b->IsEmpty());
    EXPECT_EQ(b->GetWidth(), 0);
    EXPECT_EQ(b->GetHeight(), 0);
    TIEBitmap copy;
    copy.Assign(*b);
    EXPECT_EQ(copy.GetWidth(), 0);
    b->Allocate(2, 2, ie24RGB);
    b->Fill(0x00000007);
    EXPECT_EQ(b->GetPixel24(1, 1), (TIERGBTriple{0, 0, 7}));
    // The binding survives the failure: the later Allocate resized this same bitmap instead of
    // creating one of the image's own.
    if (bound) {
      EXPECT_EQ(platform.Width(), 2);
    }
  }
}

TEST(IEBitmapTBitmap, EncapsulatedPalettedBitmapGivesIe8p) {
  TBitmap platform;
  platform.SetPixelFormat(pf8bit);
  platform.SetSize(2, 2);
  TIEBitmap b;
  b.EncapsulateTBitmap(&platform, true);
  EXPECT_EQ(b.GetPixelFormat(), ie8p);
  TIERGBTriple c;
  b.GetPaletteColor(9, c);  // the default table's red
  EXPECT_EQ(c, (TIERGBTriple{0, 0, 255}));
  b.SetPaletteColor(9, TIERGBTriple{1, 2, 3});
  RGBQUAD q;
  // Reads the entry back from the bitmap itself: SetPaletteColor must reach its colour table, not
  // just a copy in the image. The triple is blue first, so red is 3.
  GetDIBColorTable(platform.CanvasDC(), 9, 1, &q);
  EXPECT_EQ(q.rgbRed, 3);
  EXPECT_EQ(b.GetPixelFormat(), ie8p);
}

TEST(IEBitmapTBitmap, SizeChangesKeepThePicture) {
  for (TIEPixelFormat f : {ie1g, ie8g, ie24RGB}) {
    SCOPED_TRACE(IEPixelFormatName(f));
    auto b = MakeTBitmapImage(10, 6, f);
    b->Fill(0);
    // Colour images need white spelled out, as 255 alone would be pure red there. The rectangle
    // covers pixels 1 to 2 both ways, so (2, 2) is its last pixel and lies in the last row kept by
    // SetHeight(3), with (3, 2) just outside.
    b->FillRect(1, 1, 2, 2, f == ie24RGB ? 0x00FFFFFF : 255);
    b->GetAlphaChannel()->SetPixel8(1, 1, 50);
    b->SetWidth(17);
    b->SetHeight(3);
    EXPECT_EQ(b->GetWidth(), 17);
    EXPECT_EQ(b->GetHeight(), 3);
    EXPECT_EQ(b->GetTBitmap()->Width(), 17);
    EXPECT_EQ(b->GetRowLen(), IEBitmapRowLen(17, IEBitCountOf(f), 32));
    TIERGBTriple c;
    b->GetPixelRGB(2, 2, c);
    EXPECT_EQ(c, (TIERGBTriple{255, 255, 255}));
    b->GetPixelRGB(3, 2, c);
    EXPECT_EQ(c, (TIERGBTriple{0, 0, 0}));
    EXPECT_EQ(b->GetAlpha(1, 1), 50);
    // The alpha channel has to follow each size change, or its rows would no longer match the
    // image.
    EXPECT_EQ(b->GetAlphaChannel()->GetWidth(), 17);
  }
}

TEST(IEBitmapTBitmap, FillWritesEveryRow) {
  auto b = MakeTBitmapImage(7, 5, ie8g);
  b->Fill(255);
  EXPECT_TRUE(b->Full);
  b->Fill(0x42);
  for (Integer y = 0; y < 5; ++y) EXPECT_EQ(b->GetPixel8(6, y), 0x42);
  EXPECT_FALSE(b->Full);
}

TEST(IEBitmapTBitmap, ConversionsGoThroughMemoryAndComeBack) {
  // ie1g -> ie24RGB expands in the platform bitmap.
  auto b = MakeTBitmapImage(11, 3, ie1g);
  b->Fill(0);
  b->SetPixelBit(10, 2, true);
  b->ConvertTo(ie24RGB);
  EXPECT_EQ(b->GetLocation(), ieTBitmap);
  EXPECT_EQ(b->GetPixelFormat(), ie24RGB);
  EXPECT_EQ(b->GetTBitmap()->PixelFormat(), pf24bit);
  EXPECT_EQ(b->GetPixel24(10, 2), (TIERGBTriple{255, 255, 255}));
  EXPECT_EQ(b->GetPixel24(9, 2), (TIERGBTriple{0, 0, 0}));

  // ie8g -> ie24RGB: the rows are converted, not reinterpreted, and the alpha channel stays.
  auto g = MakeTBitmapImage(5, 2, ie8g);
  g->Fill(0x30);
  g->SetPixel8(4, 1, 0xC0);
  g->SetAlpha(0, 0, 9);
  g->ConvertTo(ie24RGB);
  EXPECT_EQ(g->GetPixelFormat(), ie24RGB);
  EXPECT_EQ(g->GetTBitmap()->PixelFormat(), pf24bit);
  // 5 * 3 = 15 bytes, padded to 16; the 8-bit row had 8. The row length must change together with
  // the format, or the checks below would read the wrong bytes.
  EXPECT_EQ(g->GetRowLen(), 16);
  EXPECT_EQ(g->GetPixel24(4, 1), (TIERGBTriple{0xC0, 0xC0, 0xC0}));
  EXPECT_EQ(g->GetPixel24(3, 1), (TIERGBTriple{0x30, 0x30, 0x30}));
  EXPECT_EQ(g->GetAlpha(0, 0), 9);

  // ie24RGB -> ie1g in the platform bitmap, by the image's 1-bit method; the same pixels as in memory.
  for (Byte method : {Byte(0), Byte(1)}) {
    SCOPED_TRACE(int(method));
    auto colour = MakeAt(ieMemory, 19, 9, ie24RGB);
    // The factors keep each channel within a byte: at most 18 * 13 = 234, 8 * 28 = 224 and 18 * 8
    // = 144, so the gradients do not wrap.
    for (Integer y = 0; y < 9; ++y)
      for (Integer x = 0; x < 19; ++x) colour->SetPixel24(x, y, TIERGBTriple{Byte(x * 13), Byte(y * 28), Byte(x * y)});
    // Set before the copy is taken, because nothing here sets the method on the in-memory image
    // directly.
    colour->OneBitMethod = method;
    auto memory = MakeAt(ieMemory, 1, 1, ie24RGB);
    memory->Assign(*colour);
    memory->ConvertTo(ie1g);
    colour->SetLocation(ieTBitmap);
    TBitmap* platform = colour->GetTBitmap();
    colour->ConvertTo(ie1g);
    // The conversion keeps the same TBitmap object, so a pointer obtained before it stays valid.
    EXPECT_EQ(colour->GetTBitmap(), platform);
    EXPECT_EQ(platform->PixelFormat(), pf1bit);
    EXPECT_EQ(colour->GetPixelFormat(), ie1g);
    EXPECT_EQ(PixelBytes(*colour), PixelBytes(*memory));
  }

  // An empty platform bitmap only changes its format.
  TIEBitmap e;
  e.SetLocation(ieTBitmap);
  // Called for its effect only, so that a platform bitmap is there, still without a size, when
  // ConvertTo runs.
  e.GetTBitmap();
  e.ConvertTo(ie1g);
  EXPECT_EQ(e.GetPixelFormat(), ie1g);
  EXPECT_EQ(e.GetTBitmap()->PixelFormat(), pf1bit);
}
