// The ready-made filters against independent answers: ImageMagick for the exact geometric ones, a
// plain Python transcription for the rest, and the edge cases of each.
#include <functional>
#include <memory>

#include "ChartTestSupport.h"
#include "FilterTestSupport.h"
#include "chart/filters/BitmapFilters.h"

namespace {

// One setting of a filter, told twice: Make builds the filter and Args gives the transcription the
// same settings as text. Nothing ties the two together, so a change to one needs the same change
// in the other.
struct TOracleCase {
  const char* Oracle;  // the transcription's name
  // A factory instead of a filter, because each case is applied twice, over the whole picture and
  // in a region, and each run starts from a new object. The caller owns the pointer it returns.
  std::function<TPlotFilter*()> Make;
  std::string Args;
};

// The lambda holds Set by value, so the factory outlives the argument it was made from and can be
// called repeatedly. Without Set the filter keeps the settings of its constructor.
template <class F>
std::function<TPlotFilter*()> Make(std::function<void(F&)> Set = nullptr) {
  return [Set] {
    auto* f = new F(nullptr);
    if (Set) Set(*f);
    return f;
  };
}

// Args also spells out what the setter leaves alone: the first case sets only Amount, yet passes
// Percent=1. The defaults are thus tested too, and changing one in a filter breaks its rows here.
const TOracleCase OracleCases[] = {
    {"Brightness", Make<TBrightnessFilter>([](auto& f) { f.Amount = 37; }), "Amount=37 Percent=1"},
    {"Brightness", Make<TBrightnessFilter>([](auto& f) { f.Amount = -21; }), "Amount=-21 Percent=1"},
    {"Brightness", Make<TBrightnessFilter>([](auto& f) { f.Amount = 90, f.Percent = false; }), "Amount=90 Percent=0"},
    {"Contrast", Make<TContrastFilter>([](auto& f) { f.Amount = 60; }), "Amount=60 Percent=1"},
    {"Contrast", Make<TContrastFilter>([](auto& f) { f.Amount = -45; }), "Amount=-45 Percent=1"},
    {"Contrast", Make<TContrastFilter>([](auto& f) { f.Amount = 200, f.Percent = false; }), "Amount=200 Percent=0"},
    {"Color", Make<TColorFilter>([](auto& f) { f.Red = 40, f.Green = -300, f.Blue = 0; }), "Red=40 Green=-300 Blue=0"},
    {"Gray", Make<TGrayScaleFilter>(), "Method=0"},
    {"Gray", Make<TGrayScaleFilter>([](auto& f) { f.Method = gmEye; }), "Method=1"},
    {"Gray", Make<TGrayScaleFilter>([](auto& f) { f.Method = gmEye2; }), "Method=2"},
    {"Gamma", Make<TGammaCorrectionFilter>(), "Amount=70"},
    {"Gamma", Make<TGammaCorrectionFilter>([](auto& f) { f.Amount = -250; }), "Amount=-250"},
    {"HueLumSat", Make<THueLumSatFilter>([](auto& f) { f.Hue = 30; }), "Hue=30 Luminance=0 Saturation=0"},
    {"HueLumSat", Make<THueLumSatFilter>([](auto& f) { f.Luminance = -40, f.Saturation = 200; }),
     "Hue=0 Luminance=-40 Saturation=200"},
    {"HueLumSat", Make<THueLumSatFilter>([](auto& f) { f.Hue = -100, f.Luminance = 60, f.Saturation = -30; }),
     "Hue=-100 Luminance=60 Saturation=-30"},
    {"Mosaic", Make<TMosaicFilter>(), "Amount=8"},
    {"Mosaic", Make<TMosaicFilter>([](auto& f) { f.Amount = 5; }), "Amount=5"},
    {"Blur", Make<TBlurFilter>(), "Amount=1 Steps=1"},
    {"Blur", Make<TBlurFilter>([](auto& f) { f.Steps = 2, f.Amount = 3; }), "Amount=3 Steps=2"},
    {"Blur", Make<TBlurFilter>([](auto& f) { f.Amount = 50; }), "Amount=50 Steps=1"},
    {"Blur", Make<TBlurFilter>([](auto& f) { f.Amount = -8; }), "Amount=-8 Steps=1"},
    {"Sharpen", Make<TSharpenFilter>(), ""},
    {"Emboss", Make<TEmbossFilter>(), ""},
    {"Soften", Make<TSoftenFilter>(), ""},
    {"Bevel", Make<TBevelFilter>([](auto& f) { f.Bright = 90, f.Size = 6; }), "Bright=90 Size=6"},
};

}  // namespace

// Each filter over the whole picture and over a region, byte for byte as the transcription.
TEST_F(ChartCanvasTest, FiltersMatchTheirPlainTranscriptionByteForByte) {
  // All jobs are queued first and run together; the second loop must then ask for the results in
  // the order they were added. Case k owns job 2k for the whole picture and 2k + 1 for the region.
  TPythonFilters python;
  for (const TOracleCase& c : OracleCases) {
    TBitmap picture;
    NoisePicture(picture, 23, 21, 7);
    // The rectangles for the transcription include their right and bottom edges, so 23 x 21 pixels
    // end at 22 and 20.
    python.Add(picture, c.Oracle, TRect{0, 0, 22, 20}, c.Args);
    python.Add(picture, c.Oracle, TRect{3, 2, 17, 20}, c.Args);
  }
  // Without a finished run there are no results to compare with.
  if (!python.Run()) return;
  int job = 0;
  for (const TOracleCase& c : OracleCases) {
    for (bool region : {false, true}) {
      SCOPED_TRACE(std::string(c.Oracle) + " " + c.Args + (region ? " in a region" : ""));
      TBitmap picture, expected;
      // The same arguments as in the queueing loop: the expected picture was computed from that
      // noise, and any other would differ everywhere.
      NoisePicture(picture, 23, 21, 7);
      std::unique_ptr<TPlotFilter> f(c.Make());
      // The same area as TRect{3, 2, 17, 20} above, told as a region: Width 14 from Left 3 ends at
      // column 17, included, and Height 0 reaches down to the last row, 20.
      if (region) f->Region()->Left = 3, f->Region()->Top = 2, f->Region()->Width = 14, f->Region()->Height = 0;
      ASSERT_TRUE(python.Result(job++, expected));
      f->ApplyTo(&picture);
      EXPECT_TRUE(SamePixels(expected, picture));
    }
  }
}

// The angles include one below zero (-75) and one beyond a full turn (395), so the reduction of
// the angle is compared as well as the turning. The case with AutoSize off covers the picture that
// is not grown to fit.
TEST_F(ChartCanvasTest, RotationByAnyAngleMatchesItsTranscription) {
  struct {
    double Angle;
    bool AutoSize;
    TColor Back;
  } const cases[] = {{45, true, clWhite}, {30, true, TColor(RGB(10, 20, 30))}, {200, false, clWhite}, {-75, true, clWhite}, {395, true, clWhite}};
  TPythonFilters python;
  for (const auto& c : cases) {
    TBitmap picture;
    NoisePicture(picture, 31, 17, 3);
    // The transcription takes plain channel values, so the colour is resolved to RGB before it is
    // split.
    const COLORREF back = ColorToRGB(c.Back);
    char args[160];
    // The angle is passed with one decimal. A case such as 33.25 would be rounded here but not in
    // the filter, and the two would then turn by different angles.
    std::snprintf(args, sizeof args, "Angle=%.1f AutoSize=%d BackR=%d BackG=%d BackB=%d", c.Angle, c.AutoSize ? 1 : 0,
                  GetRValue(back), GetGValue(back), GetBValue(back));
    python.Add(picture, "Rotate", TRect{0, 0, 30, 16}, args);
  }
  if (!python.Run()) return;
  int job = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Angle);
    TBitmap picture, expected;
    NoisePicture(picture, 31, 17, 3);
    ASSERT_TRUE(python.Result(job++, expected));
    TRotateFilter f(nullptr);
    f.Angle = c.Angle, f.AutoSize = c.AutoSize, f.BackColor = c.Back;
    f.ApplyTo(&picture);
    EXPECT_TRUE(SamePixels(expected, picture));
  }
}

// ImageMagick makes the picture and answers with its own operation for each exact filter.
TEST_F(ChartCanvasTest, ExactFiltersMatchImageMagick) {
  RequireTools({"convert"});
  TScratchDir dir;
  // The fixed seed makes the plasma repeatable, and a depth of 8 bits gives one byte per channel.
  // Width and height differ, so a quarter turn that forgot to exchange them would show.
  if (!Sh("convert -size 29x17 -seed 5 plasma:fractal -depth 8 'ppm:" + (dir / "in.ppm") + "'")) return;
  TBitmap source;
  ASSERT_TRUE(ReadPpm(ReadFile(dir / "in.ppm"), source));
  // The backslashes keep the shell from taking the brackets for its own. For the mirrors, -append
  // puts the flipped copy below the original and +append puts it on the right; +swap exchanges the
  // two first, which gives mdUp and mdLeft. The first mirror case uses the filter's default
  // direction.
  struct {
    const char* Operation;
    std::function<void(TBitmap&)> Filter;
  } const cases[] = {
      {"-negate", [](TBitmap& B) { ApplyFilterClass(TInvertFilter::StaticClass(), &B); }},
      {"-flip", [](TBitmap& B) { ApplyFilterClass(TFlipFilter::StaticClass(), &B); }},
      {"-flop", [](TBitmap& B) { ApplyFilterClass(TReverseFilter::StaticClass(), &B); }},
      {"-rotate 90", [](TBitmap& B) { TRotateFilter f(nullptr); f.Angle = 90; f.ApplyTo(&B); }},
      {"-rotate 180", [](TBitmap& B) { TRotateFilter f(nullptr); f.Angle = 180; f.ApplyTo(&B); }},
      {"-rotate 270", [](TBitmap& B) { TRotateFilter f(nullptr); f.Angle = 270; f.ApplyTo(&B); }},
      {"\\( +clone -flip \\) -append", [](TBitmap& B) { ApplyFilterClass(TMirrorFilter::StaticClass(), &B); }},
      {"\\( +clone -flip \\) +swap -append", [](TBitmap& B) { TMirrorFilter f(nullptr); f.Direction = mdUp; f.ApplyTo(&B); }},
      {"\\( +clone -flop \\) +append", [](TBitmap& B) { TMirrorFilter f(nullptr); f.Direction = mdRight; f.ApplyTo(&B); }},
      {"\\( +clone -flop \\) +swap +append", [](TBitmap& B) { TMirrorFilter f(nullptr); f.Direction = mdLeft; f.ApplyTo(&B); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Operation);
    // A failed command skips only its own case; the others still run.
    if (!Sh("convert '" + (dir / "in.ppm") + "' " + c.Operation + " 'ppm:" + (dir / "out.ppm") + "'")) continue;
    TBitmap expected, picture;
    ASSERT_TRUE(ReadPpm(ReadFile(dir / "out.ppm"), expected));
    // Each case filters its own copy, since the filters change the bitmap in place and source must
    // stay as ImageMagick read it.
    picture.Assign(&source);
    c.Filter(picture);
    EXPECT_TRUE(SamePixels(expected, picture));
  }
}

namespace {

// Row y of a picture whose pixels tell their row (blue) and column (green).
void CoordinatePicture(TBitmap& B, int W, int H) {
  // Channels are stored blue, green, red. Row and column are cut to a byte, so they are unique
  // only in pictures of at most 256 pixels a side.
  TPixels p;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) p.insert(p.end(), {Byte(y), Byte(x), Byte(7)});
  SetPixels(B, W, H, p);
}
int RowOf(TBitmap& B, int X, int Y) { return GetBValue(At(B, X, Y)); }
int ColumnOf(TBitmap& B, int X, int Y) { return GetGValue(At(B, X, Y)); }
}  // namespace

TEST_F(ChartCanvasTest, FlipExchangesRowsOnlyInsideItsRectangle) {
  TBitmap b;
  CoordinatePicture(b, 3, 4);
  ApplyFilterClass(TFlipFilter::StaticClass(), &b);
  // Four rows exchange end for end: row 0 now shows row 3, and row 1 shows row 2.
  for (int y = 0; y < 4; ++y) EXPECT_EQ(RowOf(b, 1, y), 3 - y);
  TBitmap tall;
  CoordinatePicture(tall, 3, 20);
  TFlipFilter f(nullptr);
  // Height 3 covers four rows, 10 to 13, as the last one is included. Within them row y comes from
  // 23 - y: row 10 shows 13 and row 11 shows 12. Left and Width stay 0, which means the full
  // width.
  f.Region()->Top = 10, f.Region()->Height = 3;
  f.ApplyTo(&tall);
  for (int y = 0; y < 20; ++y) EXPECT_EQ(RowOf(tall, 2, y), y >= 10 && y <= 13 ? 23 - y : y) << y;
}

TEST_F(ChartCanvasTest, RotationReducesTheAngleAndTurnsQuarterTurnsExactly) {
  TBitmap b;
  CoordinatePicture(b, 3, 2);
  TRotateFilter f(nullptr);
  // 450 - 360 = 90, and the reduced angle is written back to the filter, where the next check
  // reads it.
  f.Angle = 450;
  f.ApplyTo(&b);
  EXPECT_EQ(f.Angle, 90);
  ASSERT_EQ(b.Width(), 2);
  ASSERT_EQ(b.Height(), 3);
  // x is a column of the old top row and, after the clockwise turn, a row of the new right column.
  // Reading 0, 1, 2 downwards tells this turn from one the other way.
  for (int x = 0; x < 3; ++x) {
    EXPECT_EQ(RowOf(b, 1, x), 0) << "the old top row is the right column";
    EXPECT_EQ(ColumnOf(b, 1, x), x);
  }
  // A turn by 45 degrees grows the picture to about its diagonal; the corners keep the background.
  TBitmap square;
  square.SetPixelFormat(pf24bit);
  square.SetSize(100, 100);
  square.Canvas()->Brush()->SetColor(clRed);
  square.Canvas()->FillRect(TRect{0, 0, 100, 100});
  TRotateFilter turn(nullptr);
  turn.Angle = 45;
  turn.BackColor = clBlue;
  turn.ApplyTo(&square);
  // The diagonal of 100 x 100 is 141.4, cut to 141. The last pixel is therefore 140, and 70 is the
  // centre, which must still be red.
  EXPECT_EQ(square.Width(), 141);
  EXPECT_EQ(square.Height(), 141);
  EXPECT_EQ(At(square, 0, 0), RGB(0, 0, 255));
  EXPECT_EQ(At(square, 140, 140), RGB(0, 0, 255));
  EXPECT_EQ(At(square, 70, 70), RGB(255, 0, 0));
  // An angle that is no number, or a huge one, ends (a huge one is reduced in one step).
  TRotateFilter odd(nullptr);
  odd.Angle = std::numeric_limits<double>::quiet_NaN();
  odd.ApplyTo(&b);
  EXPECT_EQ(b.Width(), 2);
  // Taking 360 away from 1e300 leaves the same double, so a loop that subtracts full turns would
  // not end.
  odd.Angle = 1e300;
  odd.ApplyTo(&b);
  EXPECT_LE(odd.Angle, 360);
  EXPECT_GT(odd.Angle, 0);
  // Without a background colour the new corners are transparent.
  TRotateFilter clear(nullptr);
  clear.Angle = 30;
  clear.BackColor = clNone;
  clear.ApplyTo(&b);
  EXPECT_TRUE(b.Transparent());
}

TEST_F(ChartCanvasTest, ColourFiltersKeepWhatTheyShouldKeep) {
  TBitmap b;
  // Four pixels in blue, green, red order: pure green, middle grey, a mixed colour (red 90, green
  // 200, blue 40) and a dark red of 20. The checks below pick them by column.
  SetPixels(b, 4, 1, {0, 255, 0, 128, 128, 128, 40, 200, 90, 0, 0, 20});
  TBitmap lum;
  lum.Assign(&b);
  THueLumSatFilter lighter(nullptr);
  lighter.Luminance = 20;
  lighter.ApplyTo(&lum);
  const COLORREF green = At(lum, 0, 0);
  EXPECT_NEAR(GetRValue(green), GetBValue(green), 1) << "pure green stays green (the 0 .. 240 scale rounds)";
  EXPECT_EQ(GetGValue(green), 255);
  EXPECT_GT(GetRValue(green), 0) << "only lighter";
  const COLORREF grey = At(lum, 1, 0);
  EXPECT_EQ(GetRValue(grey), GetGValue(grey));
  EXPECT_EQ(GetGValue(grey), GetBValue(grey));
  EXPECT_GT(GetRValue(grey), 128);
  // A dark saturated red made more saturated: green and blue stay at 0 (they went below it and
  // wrapped round to 255).
  TBitmap dark;
  dark.Assign(&b);
  THueLumSatFilter saturate(nullptr);
  saturate.Saturation = 15;
  saturate.ApplyTo(&dark);
  EXPECT_EQ(GetGValue(At(dark, 3, 0)), 0);
  EXPECT_EQ(GetBValue(At(dark, 3, 0)), 0);
  // Gamma 100 keeps every channel; gamma 0 uses 0.001 and leaves only 255.
  TBitmap gamma;
  gamma.Assign(&b);
  TGammaCorrectionFilter g(nullptr);
  g.Amount = 100;
  g.ApplyTo(&gamma);
  EXPECT_EQ(PixelsOf(gamma), PixelsOf(b));
  // The bitmap can be used again because the check above showed it unchanged. Of its channels only
  // the 255 of the green pixel survives; even 200 falls to 0.
  g.Amount = 0;
  g.ApplyTo(&gamma);
  EXPECT_EQ(PixelsOf(gamma), (TPixels{0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(ChartCanvasTest, SizeFiltersCropTileAndZoom) {
  // A crop of the whole picture gives the picture back: the last row and column are copied too.
  TBitmap b, original;
  CoordinatePicture(b, 8, 6);
  original.Assign(&b);
  TCropFilter whole(nullptr);
  // A crop's Width and Height are plain counts, unlike those of a region, where the last column
  // and row come on top.
  whole.Width = 8, whole.Height = 6;
  whole.ApplyTo(&b);
  EXPECT_TRUE(SamePixels(original, b));
  // Half of it stretched back doubles each pixel, the cut's last row and column included.
  TCropFilter half(nullptr);
  // The cut takes columns 2 to 5 and rows 1 to 3, and is stretched back to 8 x 6. Column 7
  // therefore shows 2 + 7 / 2 = 5, and row 5 shows 1 + 5 / 2 = 3.
  half.Left = 2, half.Top = 1, half.Width = 4, half.Height = 3;
  half.ApplyTo(&b);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(ColumnOf(b, x, y), 2 + x / 2) << x << ", " << y;
      EXPECT_EQ(RowOf(b, x, y), 1 + y / 2) << x << ", " << y;
    }
  TTileFilter tile(nullptr);
  // No columns at all cannot be tiled; the filter raises the count to 1 and keeps that in its own
  // field.
  tile.NumCols = 0;
  tile.ApplyTo(&b);
  EXPECT_EQ(tile.NumCols, 1);
  // Zoom 10 on 100 x 100 cuts 5 pixels from each side and stretches the centre back.
  TBitmap z, cropped;
  NoisePicture(z, 100, 100, 4);
  cropped.Assign(&z);
  TZoomFilter zoom(nullptr);
  zoom.ApplyTo(&z);
  TCropFilter centre(nullptr);
  // The crop serves as the reference for the zoom: 100 - 2 * 5 = 90 pixels remain each way.
  centre.Left = 5, centre.Top = 5, centre.Width = 90, centre.Height = 90;
  centre.ApplyTo(&cropped);
  EXPECT_EQ(z.Width(), 100);
  EXPECT_TRUE(SamePixels(cropped, z));
  // Inside a region the zoom works on a copy of it and leaves the rest.
  TBitmap part;
  CoordinatePicture(part, 40, 30);
  original.Assign(&part);
  TZoomFilter inner(nullptr);
  inner.Percent = 50;
  // The region covers columns 10 to 29 and rows 10 to 19, so 20 x 10 pixels. Half of it is cut
  // away, a quarter on each side: 5 columns and 2.5 rows. Its first pixel thus comes from column
  // 10 + 5 = 15. The pixels at 9, 9 and 30, 20 lie just outside its corners.
  inner.Region()->Left = 10, inner.Region()->Top = 10, inner.Region()->Width = 19, inner.Region()->Height = 9;
  inner.ApplyTo(&part);
  EXPECT_EQ(At(part, 9, 9), At(original, 9, 9));
  EXPECT_EQ(At(part, 30, 20), At(original, 30, 20));
  EXPECT_EQ(ColumnOf(part, 10, 10), 15);
  EXPECT_EQ(RowOf(part, 10, 10), 12) << "2.5 rows round to 2";
  // Resize takes the new size.
  TResizeFilter resize(nullptr);
  resize.Width = 17, resize.Height = 9;
  resize.ApplyTo(&part);
  EXPECT_EQ(part.Width(), 17);
  EXPECT_EQ(part.Height(), 9);
}
