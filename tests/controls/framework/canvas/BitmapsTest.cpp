/*
 * Checks the run-length coder for bitmap data and the bitmap classes built around it. The coder is
 * tested first on hand-computed bytes, then against a Python script on random data, and later
 * through the form data a bitmap writes and reads. The remaining tests draw a few known pixels,
 * apply a resize, turn or effect, and read single pixels back. Effects work in place, so each step
 * of that test starts from the result of the one before.
 */
#include <gtest/gtest.h>

#include <random>

#include "controls/framework/canvas/Bitmaps.h"
#include "platform/rtl/MemoryStream.h"
#include "platform/rtl/StrUtils.h"
#include "support/Tools.h"

namespace {

// Two lower-case digits for each byte, high half first; the same form goes to the script and is
// compared with its answer.
std::string Hex(const std::vector<Byte>& b) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  for (Byte v : b) s += {digits[v >> 4], digits[v & 15]};
  return s;
}

TEST(XdbmCoder, RunsLiteralsAndLimits) {
  const std::vector<Byte> run(300, 7);
  // A run is a count and a value, with at most 125 in one count: 300 = 125 + 125 + 50.
  EXPECT_EQ(uiCompressBitmapData(run), (std::vector<Byte>{125, 7, 125, 7, 50, 7}));
  std::vector<Byte> ramp(130);
  for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<Byte>(i);
  auto packed = uiCompressBitmapData(ramp);
  EXPECT_EQ(packed[0], 0x80 + 125);  // the longest literal
  // A literal is 0x80 plus its length, then the bytes. The first takes 1 + 125 bytes, so the
  // second header stands at 126 and covers the remaining 130 - 125 = 5.
  EXPECT_EQ(packed[126], 0x80 + 5);
  // A literal stops before an equal pair, which starts a run.
  EXPECT_EQ(uiCompressBitmapData(std::vector<Byte>{1, 2, 3, 3, 3}), (std::vector<Byte>{0x82, 1, 2, 3, 3}));
  EXPECT_EQ(uiDecompressBitmapData(std::vector<Byte>{0x82, 1, 2, 3, 3}), (std::vector<Byte>{1, 2, 3, 3, 3}));
  // Cut data expands what is there.
  EXPECT_EQ(uiDecompressBitmapData(std::vector<Byte>{0x85, 1, 2}), (std::vector<Byte>{1, 2}));
  // A count whose value byte is cut off expands to nothing.
  EXPECT_TRUE(uiDecompressBitmapData(std::vector<Byte>{4}).empty());
}

TEST(XdbmCoder, AgreesWithTheOracleAndRoundTrips) {
  RequireTools({"python3"});
  // The fixed seed gives the same data on each run, so a failing round can be repeated.
  std::mt19937 random(42);
  for (int round = 0; round < 20; ++round) {
    std::vector<Byte> data;
    while (data.size() < 600) {
      const Byte v = static_cast<Byte>(random() % 4);
      // About one draw in three adds 0 to 199 equal bytes, which gives runs beyond the 125 limit.
      // The others add a single byte, and with only four values neighbours often match and form
      // short runs.
      data.insert(data.end(), random() % 3 == 0 ? random() % 200 : 1, v);
    }
    const std::string script = SourcePath("tests/controls/framework/oracles/xdbm.py");
    const std::string expected = Trim(ShOutput("python3 " + script + " " + Hex(data)));
    auto packed = uiCompressBitmapData(data);
    ASSERT_EQ(Hex(packed), expected);
    ASSERT_EQ(uiDecompressBitmapData(packed), data);
  }
}

TEST(UiBitmaps, TuiBitmapIs32BitAndBlackAndClearsOnResize) {
  // The requested 24-bit format is overridden.
  TuiBitmap b(4, 3, pf24bit);
  EXPECT_EQ(b.PixelFormat(), pf32bit);
  EXPECT_EQ(b.Canvas()->Canvas()->Pixels(2, 1), clBlack);
  b.Canvas()->FillRect(b.GetClientRect(), clRed);
  b.SetSize(5, 5);
  EXPECT_EQ(b.Canvas()->Canvas()->Pixels(1, 1), clBlack);
  TuiCustomBitmap c(4, 3);
  c.Canvas()->FillRect(c.GetClientRect(), clRed);
  c.SetSize(5, 5);
  EXPECT_EQ(c.Canvas()->Canvas()->Pixels(1, 1), clRed);  // what the base keeps
  EXPECT_EQ(c.Canvas()->Canvas()->Pixels(4, 4), clWhite);
}

TEST(UiBitmaps, UpdateLockFoldsChangesIntoOne) {
  TuiCustomBitmap b(2, 2);
  int changes = 0;
  b.OnChange = [&](TObject*) { ++changes; };
  b.EndUpdate();  // unmatched: nothing
  EXPECT_EQ(changes, 0);
  // The unmatched call above must not leave the lock count below zero, or this call would not hold
  // back the two resizes.
  b.BeginUpdate();
  b.SetSize(3, 3);
  b.SetSize(4, 4);
  EXPECT_EQ(changes, 0);
  // The false does not suppress the notification, because changes were made under the lock.
  b.EndUpdate(false);
  EXPECT_EQ(changes, 1);
}

TEST(UiBitmaps, QuarterTurnsAndMirrors) {
  // 3 x 2: top row red, green, blue; bottom row white, black, yellow.
  const TColor src[2][3] = {{clRed, clLime, clBlue}, {clWhite, clBlack, clYellow}};
  struct TCase {
    Integer Rotation;
    bool Flip;
    TColor TopLeft;
    int W, H;
  };
  // 1 is a quarter turn to the left, 2 a quarter turn to the right and 3 a half turn. The flip
  // swaps top and bottom after the turn: for 1, the left turn brings blue to the top and red to
  // the bottom left, and the flip then lifts red to the top left. Flipping first would put yellow
  // there.
  const TCase cases[] = {{1, false, clBlue, 2, 3}, {2, false, clWhite, 2, 3}, {3, false, clYellow, 3, 2},
                         {0, true, clWhite, 3, 2}, {1, true, clRed, 2, 3},     {3, true, clBlue, 3, 2}};
  for (const auto& c : cases) {
    TuiCustomBitmap b(3, 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) b.Canvas()->SetPixel(x, y, src[y][x]);
    b.Rotate(c.Rotation, c.Flip);
    SCOPED_TRACE(testing::Message() << c.Rotation << " " << c.Flip);
    EXPECT_EQ(b.Width(), c.W);
    EXPECT_EQ(b.Height(), c.H);
    EXPECT_EQ(b.Canvas()->Canvas()->Pixels(0, 0), c.TopLeft);
  }
}

TEST(UiBitmaps, FormDataPlainOrCompressed) {
  // The protected routines through member pointers named in a class that makes them public: the
  // bitmaps are no TAccess, and a cast to one would be undefined.
  struct TAccess : TuiCustomBitmap {
    using TuiCustomBitmap::ReadData;
    using TuiCustomBitmap::WriteData;
  };
  TuiCustomBitmap source(20, 10);
  source.Canvas()->FillRect(TRect{0, 0, 20, 10}, clGray);  // equal bytes: runs
  source.Canvas()->FillRect(TRect{3, 2, 9, 7}, clRed);
  Int64 plainSize = 0;
  // The plain pass must come first, since it sets the size the compressed pass is measured
  // against.
  for (bool compress : {false, true}) {
    SCOPED_TRACE(compress);
    source.CompressData = compress;
    TMemoryStream data;
    (source.*&TAccess::WriteData)(&data);
    const auto* bytes = static_cast<const Byte*>(data.Memory());
    // The marker follows four leading bytes and is present only in compressed data.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes) + 4, 4) == "XDBM", compress);
    if (compress) EXPECT_LT(data.Size(), plainSize / 2);
    else plainSize = data.Size();
    // Writing left the position at the end, so reading has to start over from 0.
    data.SetPosition(0);
    TuiCustomBitmap copy;
    (copy.*&TAccess::ReadData)(&data);
    EXPECT_EQ(copy.Width(), 20);
    // (5, 5) lies inside the red rectangle and (15, 5) outside it.
    EXPECT_EQ(copy.Canvas()->Canvas()->Pixels(5, 5), clRed);
    EXPECT_EQ(copy.Canvas()->Canvas()->Pixels(15, 5), clGray);
  }
  // Data shorter than the header is plain data: the base reader refuses it on its own terms.
  TMemoryStream tiny;
  const Byte few[3] = {1, 2, 3};
  tiny.WriteBuffer(few, 3);
  tiny.SetPosition(0);
  TuiCustomBitmap target;
  EXPECT_THROW((target.*&TAccess::ReadData)(&tiny), Exception);
}

TEST(UiBitmaps, EffectsSkipTransparentPixels) {
  TuiBitmap b(2, 1);
  // The fields run blue, green, red, reserved, so the second pixel is RGB(30, 60, 90), the
  // transparent colour added below.
  TRGBColors px{{10, 20, 30, 255}, {90, 60, 30, 0}};
  b.SetBitmapColors(px);
  b.TransparentColors.push_back(TColor(RGB(30, 60, 90)));
  b.ApplyEffect(beGrayscale);
  TRGBColors out;
  b.GetBitmapColors(out);
  // 20 is the mean of 10, 20 and 30.
  EXPECT_EQ(out[0].rgbRed, 20);
  EXPECT_EQ(out[0].rgbBlue, 20);
  EXPECT_EQ(out[1].rgbBlue, 90);  // transparent: kept
  b.ApplyEffect(beLighten);
  b.GetBitmapColors(out);
  // Lightening moves the grey 20 three tenths of the way to 255: 235 * 3 / 10 is 70 in integers,
  // giving 90.
  EXPECT_EQ(out[0].rgbRed, 20 + (255 - 20) * 3 / 10);
  b.ApplyEffect(beMask);
  b.GetBitmapColors(out);
  EXPECT_EQ(out[0].rgbRed, 0);
  // Unlike the two effects before it, the mask does write to the transparent pixel: its reserved
  // byte was given as 0.
  EXPECT_EQ(out[1].rgbReserved, 255);
  // The checker needs a square size; none is set, so it changes nothing.
  b.SetBitmapColors(px);
  b.ApplyEffect(beChecker);
  // An effect number with no effect behind it leaves the pixels alone as well.
  b.ApplyEffect(42);
  b.GetBitmapColors(out);
  EXPECT_EQ(out[0].rgbBlue, 10);
  EXPECT_EQ(out[1].rgbBlue, 90);
}

}  // namespace
