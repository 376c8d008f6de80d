// Metafiles rendered into the image: where the shapes land (against emf2svg's reading of the same
// file), the sizing rules and their cap, the alpha channel, and files that are not metafiles.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sstream>

#include "IOFileChecks.h"
#include "image/io/IEFormatRegistry.h"
#include "image/params/IOSettings.h"
#include "platform/rtl/MemoryStream.h"
#include "platform/forms/Metafile.h"
#include "support/ScratchDir.h"
#include "support/SvgShapes.h"
#include "support/Tools.h"
#include "tests/platform/gdi/WmfBuilder.h"

namespace {

void ImageIOMetafilePutLE32(Byte* P, uint32_t V) {
  for (int i = 0; i < 4; ++i) P[i] = static_cast<Byte>(V >> (8 * i));
}

class ImageIOMetafileTest : public ::testing::Test {
 protected:
  void SetUp() override { BuildFormatRegistry(); }
  TScratchDir Dir;
};

// The box of the pixels of Color, right and bottom excluded; empty when there are none.
TRect ColourBox(TIEBitmap& B, TIERGBTriple Color) {
  TRect r{B.GetWidth(), B.GetHeight(), 0, 0};
  for (Integer y = 0; y < B.GetHeight(); ++y)
    for (Integer x = 0; x < B.GetWidth(); ++x)
      if (B.GetPixel24(x, y) == Color) {
        r.left = std::min<LONG>(r.left, x), r.top = std::min<LONG>(r.top, y);
        r.right = std::max<LONG>(r.right, x + 1), r.bottom = std::max<LONG>(r.bottom, y + 1);
      }
  return r;
}

// A 120 x 80 enhanced metafile: a red rectangle and a green ellipse.
void RecordShapes(TMetafile& Mf) {
  Mf.SetWidth(120);
  Mf.SetHeight(80);
  TMetafileCanvas c(&Mf, nullptr);
  c.Pen()->SetColor(RGB(255, 0, 0));
  c.Brush()->SetColor(RGB(255, 0, 0));
  c.Rectangle(10, 10, 50, 40);
  c.Pen()->SetColor(RGB(0, 160, 0));
  c.Brush()->SetColor(RGB(0, 160, 0));
  c.Ellipse(60, 20, 110, 70);
}

TEST_F(ImageIOMetafileTest, EnhancedMetafileLandsWhereEmf2SvgReadsIt) {
  RequireTools({"emf2svg-conv"});
  TMetafile mf;
  RecordShapes(mf);
  const std::string path = Dir / "shapes.emf";
  {
    TMemoryStream m;
    mf.SaveToStream(&m);
    m.SaveToFile(path);
  }
  ASSERT_TRUE(Sh("emf2svg-conv -i " + path + " -o " + Dir / "shapes.svg"));
  std::map<std::string, svg_shapes::Shape> clips;
  const std::vector<svg_shapes::Shape> shapes = svg_shapes::ParseSvg(ReadText(Dir / "shapes.svg"), clips);

  TIEImageIO io(nullptr);
  io.SetBackground(clWhite);
  ExpectLoadedFromFile(io, path, ioEMF);
  TIEBitmap& image = *io.TargetImage();
  ASSERT_EQ(image.GetWidth(), 120);
  ASSERT_EQ(image.GetHeight(), 80);
  EXPECT_EQ(image.GetPixelFormat(), ie24RGB);

  for (COLORREF color : {RGB(255, 0, 0), RGB(0, 160, 0)}) {
    SCOPED_TRACE(color);
    const svg_shapes::Shape* shape = nullptr;
    for (const svg_shapes::Shape& s : shapes)
      if (s.color == color) shape = &s;
    ASSERT_NE(shape, nullptr);
    const TRect ink = ColourBox(image, TIERGBTriple{GetBValue(color), GetGValue(color), GetRValue(color)});
    EXPECT_NEAR(ink.left, shape->l, 1);
    EXPECT_NEAR(ink.top, shape->t, 1);
    EXPECT_NEAR(ink.right, shape->r, 1);
    EXPECT_NEAR(ink.bottom, shape->b, 1);
  }
  // Alpha 0 exactly where the drawing left the background.
  ASSERT_TRUE(image.HasAlphaChannel());
  TIEBitmap* alpha = image.GetAlphaChannel();
  for (Integer y = 0; y < 80; ++y)
    for (Integer x = 0; x < 120; ++x) {
      const bool background = image.GetPixel24(x, y) == TIERGBTriple{255, 255, 255};
      ASSERT_EQ(alpha->GetScanline(y)[x], background ? 0 : 255) << x << "," << y;
    }
  EXPECT_FALSE(alpha->Full);
}

TEST_F(ImageIOMetafileTest, WindowsMetafilesLoadAtTheirOwnSize) {
  // Placeable: 1000 x 500 units at 1000 units per inch is 96 x 48 pixels.
  WmfBuilder b;
  b.RecColor(0x02FC, RGB(0, 0, 255), {BS_SOLID}, {0}).Rec(0x012D, {0});
  b.RecColor(0x02FA, RGB(0, 0, 255), {PS_SOLID, 0, 0}, {}).Rec(0x012D, {1});
  b.Rec(0x041B, {400, 500, 100, 250});
  const auto placeable = b.Build(true, {0, 0, 1000, 500}, 1000);
  const std::string path = Dir / "p.wmf";
  WriteFile(path, placeable);
  TIEImageIO io(nullptr);
  io.SetBackground(clWhite);
  ExpectLoadedFromFile(io, path, ioWMF);
  EXPECT_EQ(io.IOParams().Width, 96);
  TIEBitmap& image = *io.TargetImage();
  ASSERT_EQ(image.GetWidth(), 96);
  ASSERT_EQ(image.GetHeight(), 48);
  // (250, 100) - (500, 400) at 96 / 1000.
  const TRect ink = ColourBox(image, TIERGBTriple{255, 0, 0});
  EXPECT_EQ(ink.left, 24);
  EXPECT_EQ(ink.top, 10);
  EXPECT_EQ(ink.right, 48);
  EXPECT_EQ(ink.bottom, 38);
  EXPECT_EQ(image.GetAlphaChannel()->GetScanline(20)[30], 255);
  EXPECT_EQ(image.GetAlphaChannel()->GetScanline(20)[60], 0);

  // Without the placeable header the window's units are pixels.
  WmfBuilder w;
  w.Rec(0x020B, {0, 0}).Rec(0x020C, {30, 70});
  const auto plain = w.Build();
  WriteFile(Dir / "w.wmf", plain);
  io.LoadFromFile(Dir / "w.wmf");
  EXPECT_FALSE(io.Aborting);
  EXPECT_EQ(image.GetWidth(), 70);
  EXPECT_EQ(image.GetHeight(), 30);
}

TEST_F(ImageIOMetafileTest, SizingRulesAndTheCap) {
  struct Case {
    Integer MetaW, MetaH, Width, Height;
    Integer ExpectW, ExpectH;  // 0: Aborting set, the image as it was
  } cases[] = {
      {200, 100, 50, 30, 50, 30},   {200, 100, -1, 50, 100, 50},    {200, 100, 80, -1, 80, 40},
      {200, 100, -1, -1, 200, 100}, {32000, 8000, -1, -1, 16000, 4000}, {8000, 32000, -1, -1, 4000, 16000},
      {40000, 1, -1, -1, 0, 0},     {0, 100, -1, 50, 0, 0},         {200, 0, 80, -1, 0, 0},
      {200, 1, 100, -1, 0, 0},
      // The asked side times the metafile's is beyond 32 bits.
      {3000000, 1000000, -1, 1000, 3000, 1000}, {1000000, 3000000, 1000, -1, 1000, 3000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.MetaW) + "x" + std::to_string(c.MetaH) + " asked " + std::to_string(c.Width) +
                 "x" + std::to_string(c.Height));
    TMetafile mf;
    RecordShapes(mf);
    mf.SetWidth(c.MetaW);
    mf.SetHeight(c.MetaH);
    TIEImageIO io(nullptr);
    FillTestImage(*io.TargetImage(), 5, 4, 0);
    io.ImportMetafile(mf, c.Width, c.Height, false);
    if (c.ExpectW == 0) {
      EXPECT_TRUE(io.Aborting);
      EXPECT_EQ(io.TargetImage()->GetWidth(), 5);
      continue;
    }
    EXPECT_FALSE(io.Aborting);
    EXPECT_EQ(io.TargetImage()->GetWidth(), c.ExpectW);
    EXPECT_EQ(io.TargetImage()->GetHeight(), c.ExpectH);
    EXPECT_EQ(io.IOParams().Width, c.ExpectW);
    EXPECT_EQ(io.IOParams().DpiX, IEDefaultDpiX);
  }
  // A size of 0 asks for nothing: nothing happens.
  TMetafile mf;
  RecordShapes(mf);
  TIEImageIO io(nullptr);
  FillTestImage(*io.TargetImage(), 5, 4, 0);
  io.Aborting = true;
  io.ImportMetafile(mf, 0, -1, true);
  EXPECT_FALSE(io.Aborting);
  EXPECT_EQ(io.TargetImage()->GetWidth(), 5);
}

// The header's frame comes from the file: the widest frame there is (from the least to the
// greatest 32-bit value on both axes) gives its size in pixels, and the picture still renders at
// an asked width.
TEST_F(ImageIOMetafileTest, AnExtremeFrameGivesItsSizeWithoutWrapping) {
  TMetafile recorded;
  RecordShapes(recorded);
  std::vector<Byte> bits = recorded.Bits();
  ASSERT_GE(bits.size(), 40u);
  for (size_t at : {24, 28}) ImageIOMetafilePutLE32(&bits[at], 0x80000000u);
  for (size_t at : {32, 36}) ImageIOMetafilePutLE32(&bits[at], 0x7FFFFFFFu);
  TMetafile mf;
  mf.LoadFromBits(bits);
  // (2^32 - 1) x 0.01 mm at 96 dots per inch, rounded: 162329472.57.
  EXPECT_EQ(mf.Width(), 162329473);
  EXPECT_EQ(mf.Height(), 162329473);
  EXPECT_EQ(mf.MMWidth(), std::numeric_limits<Integer>::max());
  TIEImageIO io(nullptr);
  io.ImportMetafile(mf, 100, -1, false);
  EXPECT_FALSE(io.Aborting);
  EXPECT_EQ(io.TargetImage()->GetWidth(), 100);
  EXPECT_EQ(io.TargetImage()->GetHeight(), 100);
}

// A file the platform does not take as a metafile raises after the report, its image as it was,
// and says why: no metafile's header, or a header that promises more than the file holds.
TEST_F(ImageIOMetafileTest, AFileThatIsNotAMetafileRaisesAfterTheReportAndSaysWhy) {
  TMetafile recorded;
  RecordShapes(recorded);
  TMemoryStream emf;
  recorded.SaveToStream(&emf);
  const std::vector<Byte> enhanced(static_cast<const Byte*>(emf.Memory()), static_cast<const Byte*>(emf.Memory()) + emf.Size());
  WmfBuilder w;
  w.Rec(0x020B, {0, 0}).Rec(0x020C, {30, 70}).Rec(0x041B, {20, 60, 5, 5});
  const std::vector<Byte> windows = w.Build(), placeable = w.Build(true, {0, 0, 1000, 500}, 1000);
  const std::string text = "this is not a metafile, it is some text";
  auto cut = [](const std::vector<Byte>& B, std::size_t Keep) { return std::vector<Byte>(B.begin(), B.begin() + std::ptrdiff_t(Keep)); };
  const struct {
    const char* Name;
    std::vector<Byte> File;
    TIEAbortKind Why;
  } cases[] = {
      {"text", std::vector<Byte>(text.begin(), text.end()), TIEAbortKind::BadHeader},
      {"enhanced metafile cut short", cut(enhanced, enhanced.size() * 2 / 3), TIEAbortKind::CutShort},
      {"windows metafile cut short", cut(windows, windows.size() - 6), TIEAbortKind::CutShort},
      {"placeable metafile cut short", cut(placeable, placeable.size() - 6), TIEAbortKind::CutShort},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string path = Dir / "fake.wmf";
    WriteFile(path, c.File);
    TIEImageIO io(nullptr);
    FillTestImage(*io.TargetImage(), 5, 4, 0);
    TFinishCount finish;
    finish.Watch(io);
    EXPECT_THROW(io.LoadFromFile(path), EInvalidGraphic);
    EXPECT_EQ(finish.Count, 1);
    EXPECT_TRUE(io.Aborting);
    EXPECT_EQ(io.AbortReason.Kind, c.Why);
    EXPECT_EQ(io.AbortReason.At, c.Why == TIEAbortKind::CutShort ? Int64(c.File.size()) : -1);
    EXPECT_EQ(io.TargetImage()->GetWidth(), 5);
  }
}

}  // namespace
