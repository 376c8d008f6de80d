// Pens, brushes and fonts applied to the canvas: the GDI objects they become (read from a
// metafile recording) and the pixels they draw.
#include "ChartTestSupport.h"
#include "chart/canvas/PlotGradient.h"
#include "chart/canvas/PlotPens.h"
#include "chart/canvas/PlotShadow.h"

using namespace gdi;

namespace {
// The last EMR_EXTCREATEPEN of a recording: style, width, colour, style entries.
struct ExtPen {
  // Entries holds the dash and gap lengths of a user-defined style and stays empty for the other
  // styles.
  DWORD Style = 0, Width = 0, Color = 0;
  std::vector<DWORD> Entries;
};
// Each pen record overwrites the one before, so the last one wins; with no such record every field
// stays 0. After the handle and four bitmap words come style (5), width (6), colour (8), the
// number of entries (10) and the entries from 11.
ExtPen LastExtPen(const std::vector<EmfRecord>& R) {
  ExtPen p;
  for (auto& r : R)
    if (r.Type == EMR_EXTCREATEPEN) {
      p = {r.Params[5], r.Params[6], r.Params[8], {}};
      p.Entries.assign(r.Params.begin() + 11, r.Params.begin() + 11 + r.Params[10]);
    }
  return p;
}
// The raster modes in the order they were set, so the last element is the one in force at the end
// of the recording.
std::vector<DWORD> Rop2s(const std::vector<EmfRecord>& R) {
  std::vector<DWORD> out;
  for (auto& r : R)
    if (r.Type == EMR_SETROP2) out.push_back(r.Params[0]);
  return out;
}
}  // namespace

TEST_F(ChartCanvasTest, WidePensBecomeGeometricPensWithTheirCapsJoinsAndRasterMode) {
  struct Case {
    TPenEndStyle End;
    TPenStyle Style;
    TPenMode Mode;
    DWORD Expected, Rop;
  };
  // The round pen expects no cap or join flag because the values for round caps and round joins
  // are both zero.
  const Case cases[] = {
      {esRound, psSolid, pmCopy, PS_GEOMETRIC | PS_SOLID, R2_COPYPEN},
      {esSquare, psDash, pmXor, PS_GEOMETRIC | PS_DASH | PS_ENDCAP_SQUARE | PS_JOIN_BEVEL, R2_XORPEN},
      {esFlat, psDot, pmNotXor, PS_GEOMETRIC | PS_DOT | PS_ENDCAP_FLAT | PS_JOIN_MITER, R2_NOTXORPEN},
      {esFlat, psDashDotDot, pmMask, PS_GEOMETRIC | PS_DASHDOTDOT | PS_ENDCAP_FLAT | PS_JOIN_MITER, R2_MASKPEN},
  };
  for (const Case& k : cases) {
    MetafileCanvas m(40, 40);
    TChartPen pen;
    pen.SetWidth(3);
    pen.SetEndStyle(k.End);
    pen.SetStyle(k.Style);
    pen.SetMode(k.Mode);
    pen.SetColor(clRed);
    m.canvas.ApplyPen(&pen);
    m.canvas.Line(5, 5, 30, 30);
    auto records = m.Records();
    ExtPen p = LastExtPen(records);
    EXPECT_EQ(p.Style, k.Expected);
    EXPECT_EQ(p.Width, 3u);
    EXPECT_EQ(p.Color, RGB(255, 0, 0));
    // back() needs at least one recorded mode, so the canvas has to set the mode for pmCopy too.
    EXPECT_EQ(Rop2s(records).back(), k.Rop);
  }
}

TEST_F(ChartCanvasTest, HiddenPensDrawNothingAndMonochromeMakesEverythingBlackOnWhite) {
  BitmapCanvas c(20, 20);
  TChartHiddenPen hidden;
  // The colour is set to show that a hidden pen stays clear whatever its other properties say.
  hidden.SetColor(clRed);
  c.canvas.ApplyPen(&hidden);
  EXPECT_EQ(c.canvas.Pen->GetStyle(), psClear);
  // Monochrome takes effect when an object is applied: pens and fonts turn black and brushes
  // white, even though each is given red here.
  c.canvas.SetMonochrome(true);
  TChartPen pen;
  pen.SetColor(clRed);
  c.canvas.ApplyPen(&pen);
  EXPECT_EQ(c.canvas.Pen->GetColor(), clBlack);
  TChartBrush brush;
  c.canvas.ApplyBrush(&brush, clRed, clNone);
  EXPECT_EQ(c.canvas.Brush->GetColor(), clWhite);
  TPlotFont font;
  font.SetColor(clRed);
  c.canvas.ApplyFont(&font);
  EXPECT_EQ(c.canvas.Font->GetColor(), clBlack);
  // A plain platform pen is copied with the colour given.
  c.canvas.SetMonochrome(false);
  TPen plain;
  plain.SetWidth(2);
  c.canvas.ApplyPenColor(&plain, clBlue);
  EXPECT_EQ(c.canvas.Pen->GetColor(), clBlue);
  EXPECT_EQ(c.canvas.Pen->GetWidth(), 2);
}

TEST_F(ChartCanvasTest, AFlatWidePenEndsSquareAtItsPointsAndMitresItsJoins) {
  BitmapCanvas c(30, 30);
  TChartPen pen;
  pen.SetWidth(3);
  pen.SetEndStyle(esFlat);
  c.canvas.ApplyPen(&pen);
  // A pen 3 wide covers one pixel on either side of the line. Around the corner at (20, 5) this is
  // 19 to 21 by 4 to 6, so (21, 4) is the outermost corner pixel, which a mitre fills.
  c.canvas.Polyline({{5, 5}, {20, 5}, {20, 20}});
  EXPECT_EQ(c.At(5, 5), RGB(0, 0, 0));
  EXPECT_EQ(c.At(4, 5), RGB(255, 255, 255)) << "flat: nothing before the first point";
  EXPECT_EQ(c.At(21, 4), RGB(0, 0, 0)) << "mitred: the outer corner is filled";
  EXPECT_EQ(c.At(20, 21), RGB(255, 255, 255)) << "flat: nothing after the last point";
  BitmapCanvas r(30, 30);
  pen.SetEndStyle(esRound);
  r.canvas.ApplyPen(&pen);
  r.canvas.Polyline({{5, 5}, {20, 5}, {20, 20}});
  EXPECT_EQ(r.At(4, 5), RGB(0, 0, 0)) << "round caps reach past the point";
}

TEST_F(ChartCanvasTest, SmallDotsDrawAlternatePixelsOrDotsSpacedApart) {
  BitmapCanvas c(30, 10);
  TChartPen pen;
  pen.SetSmallDots(true);
  c.canvas.ApplyPen(&pen);
  // Without a space setting the dots are single pixels, every second one.
  c.canvas.HorizLine(0, 20, 2);
  std::string row;
  for (int x = 0; x < 10; ++x) row += c.At(x, 2) == 0 ? '#' : '.';
  EXPECT_EQ(row, "#.#.#.#.#.");
  MetafileCanvas m(30, 10);
  pen.SetSmallSpace(2);
  m.canvas.ApplyPen(&pen);
  m.canvas.HorizLine(0, 20, 2);
  ExtPen p = LastExtPen(m.Records());
  EXPECT_EQ(p.Style, DWORD(PS_GEOMETRIC | PS_USERSTYLE));
  // The dash has length 0 and the style carries no cap flag, which means round caps: the caps
  // alone paint the dot. A space of 2 gives a gap of 3 between the dot centres.
  EXPECT_EQ(p.Entries, (std::vector<DWORD>{0, 3}));
}

TEST_F(ChartCanvasTest, HatchBrushesPaintTheirBackgroundOnlyWithABackColour) {
  for (TColor back : {clNone, clRed}) {
    BitmapCanvas c(16, 16);
    // Without an outline only the brush paints. A rectangle drawn with a null pen is one pixel
    // smaller, hence 17 to cover all 16 rows.
    c.canvas.Pen->SetStyle(psClear);
    TChartBrush brush;
    brush.SetStyle(bsHorizontal);
    c.canvas.ApplyBrush(&brush, clBlue, back);
    c.canvas.Rectangle(0, 0, 17, 17);
    int blue = 0, red = 0, white = 0;
    // One column is enough: the hatch lines are horizontal, so going down it crosses both the
    // lines and the gaps between them.
    for (int y = 0; y < 16; ++y) {
      COLORREF p = c.At(4, y);
      blue += p == RGB(0, 0, 255), red += p == RGB(255, 0, 0), white += p == RGB(255, 255, 255);
    }
    EXPECT_GT(blue, 0);
    // The gaps show the back colour if there is one and otherwise the white canvas, never both.
    EXPECT_EQ(red > 0, back == clRed);
    EXPECT_EQ(white > 0, back == clNone);
  }
}

TEST_F(ChartCanvasTest, FontsTakeZoomCharacterExtraAndRecordTheCanvas) {
  BitmapCanvas c(10, 10);
  TPlotFont font;
  EXPECT_EQ(font.GetName(), "Arial");
  EXPECT_EQ(font.GetSize(), 8);
  font.SetSize(10);
  font.SetInterCharSize(2);
  // The zoom is in percent: 10 * 150 / 100 = 15. The size is changed on the canvas font.
  c.canvas.FontZoom = 150;
  c.canvas.ApplyFont(&font);
  EXPECT_EQ(c.canvas.Font->GetSize(), 15);
  EXPECT_EQ(GetTextCharacterExtra(c.canvas.Handle()), 2);
  // Applying links both ways: the canvas remembers the font and the font its canvas. ResetState
  // clears the canvas side and brings back size 8.
  EXPECT_EQ(c.canvas.CurrentFont, &font);
  EXPECT_EQ(font.Canvas, &c.canvas);
  c.canvas.ResetState();
  EXPECT_EQ(c.canvas.CurrentFont, nullptr);
  EXPECT_EQ(c.canvas.Font->GetSize(), 8);
}

TEST_F(ChartCanvasTest, LookObjectsKeepTheirDefaultsAndReportChanges) {
  int changes = 0;
  TNotifyEvent count = [&](TObject*) { ++changes; };
  TChartHiddenPen hidden(count);
  EXPECT_FALSE(hidden.GetVisible());
  EXPECT_FALSE(hidden.StoredDefaultVisible);
  TDottedGrayPen dotted;
  EXPECT_EQ(dotted.GetColor(), TColor(0x808080));
  EXPECT_EQ(dotted.GetStyle(), psDot);
  hidden.SetVisible(true);
  // Setting the value it already has reports nothing, so the count stays at 1.
  hidden.SetVisible(true);
  EXPECT_EQ(changes, 1);
  TChartBrush brush;
  EXPECT_EQ(brush.GetColor(), clDefault);
  EXPECT_EQ(brush.GetBackColor(), clNone);
  TPlotShadow shadow;
  shadow.SetHorizSize(3);
  shadow.SetVertSize(-5);
  // The sizes are not compared by magnitude: with 3 and -5 the result is 3 and not 5.
  EXPECT_EQ(shadow.GetSize(), 3);
  // A font's shadow set to nil is freed; reading it makes a new one with the defaults, which
  // Prepare rejects.
  TPlotFont font(count);
  font.Shadow()->SetSize(4);
  font.SetShadow(nullptr);
  EXPECT_EQ(font.ShadowIfAny(), nullptr);
  TPlotShadow* fresh = font.Shadow();
  EXPECT_TRUE(fresh->GetVisible());
  EXPECT_EQ(fresh->GetColor(), clSilver);
  EXPECT_EQ(fresh->GetSize(), 0);
  BitmapCanvas c(4, 4);
  // A shadow of size 0 has nothing to draw, so Prepare returns false although the shadow is
  // visible.
  EXPECT_FALSE(fresh->Prepare(&c.canvas, TRect{0, 0, 2, 2}, 0));
  // Copies bring the sub-objects along; a source without them frees ours.
  TPlotFont other;
  other.Gradient()->SetVisible(true);
  // This frees the shadow that fresh points to, so fresh must not be used from here on.
  font.Assign(&other);
  ASSERT_NE(font.GradientIfAny(), nullptr);
  EXPECT_TRUE(font.GradientIfAny()->GetVisible());
  EXPECT_EQ(font.ShadowIfAny(), nullptr);
}

TEST(ChartColours, DarkenAndBrightenStopAtTheirLimits) {
  // Each channel is handled by itself: 100 - 64 = 36 and 200 - 64 = 136, while 20 - 64 stops at 0.
  // Brightening stops at 255 in the same way, as 200 + 128 does.
  EXPECT_EQ(DarkenColor(TColor(RGB(100, 20, 200)), 64), TColor(RGB(36, 0, 136)));
  EXPECT_EQ(BrightenColor(TColor(RGB(200, 20, 100)), 128), TColor(RGB(255, 148, 228)));
  EXPECT_EQ(DarkenColor(clBtnFace, 0), TColor(ColorToRGB(clBtnFace))) << "system colours resolved";
  const TRGBTriple t = ColorToTriple(TColor(RGB(1, 2, 3)));
  // Red and blue have different values so that a swap of the two would show.
  EXPECT_EQ(t.rgbtRed, 1);
  EXPECT_EQ(t.rgbtBlue, 3);
}
