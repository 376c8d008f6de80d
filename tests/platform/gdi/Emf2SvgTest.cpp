// An independent reader of what the recorder writes: emf2svg-conv turns the metafile into SVG,
// whose shapes must lie where the player draws them. Each shape has a colour of its own, so the
// SVG element and the played pixels are matched by colour; bounds agree within a pixel (SVG shapes
// are continuous, pixels are not). emf2svg-conv leaves out what it does not draw (pixels, region
// clips, shapes inside path brackets, origins); EnhMetaFileTest checks that it reads those records.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>

#include "TextTestUtil.h"
#include "support/SvgShapes.h"
#include "support/Tools.h"

namespace {

// Records one picture into an enhanced metafile and reads it back in two ways: played onto a
// canvas, and converted to SVG by an external program. Picture makes the drawing and gives each
// shape its colour through Use; the test then looks up each colour in the parsed SVG and compares
// its bounds with the played pixels. Shapes whose SVG bounds can't be compared this way, such as
// arcs and the bitmap, are checked against the coordinates Picture used. A new shape therefore
// needs both a drawing call and an entry in the matching check.
constexpr int kW = 170, kH = 110;

// The colour is the key that ties an SVG element to its pixels, and tolerance is how many pixels
// each bound may differ.
struct Colored {
  COLORREF color;
  const char* what;
  double tolerance = 1;
};
// Colours must differ from each other and from the white background, or pixels of two shapes would
// be measured as one. The bitmap is the exception in the SVG, where it is found by its tag.
const Colored kRect{RGB(255, 0, 0), "rectangle"}, kEllipse{RGB(0, 160, 0), "ellipse"},
    kRound{RGB(0, 0, 255), "round rectangle"}, kTriangle{RGB(200, 200, 0), "polygon"},
    kSquares{RGB(0, 200, 200), "polypolygon"}, kZig{RGB(200, 0, 200), "polyline"},
    kLine{RGB(100, 50, 0), "line"}, kLineTo{RGB(0, 100, 50), "polyline to"}, kFill{RGB(50, 0, 100), "fill rect"},
    kPie{RGB(120, 120, 120), "pie"}, kClipped{RGB(60, 60, 200), "clipped rectangle"},
    kText{RGB(0, 0, 128), "text"}, kImage{RGB(255, 128, 0), "bitmap"}, kChord{RGB(128, 0, 0), "chord"},
    kArc{RGB(0, 128, 0), "arc"}, kPath{RGB(128, 128, 0), "path"},
    kWide{RGB(128, 0, 128), "wide pen", 2};

// Selects a new pen and brush and deletes the ones they replace, so the caller's own objects must
// already be out of the DC. Without a brush, the null brush leaves figures unfilled.
void Use(HDC dc, COLORREF c, bool brush = true) {
  DeleteObject(SelectObject(dc, CreatePen(PS_SOLID, 1, c)));
  DeleteObject(SelectObject(dc, brush ? CreateSolidBrush(c) : GetStockObject(NULL_BRUSH)));
}

void Picture(HDC dc) {
  // Stock objects go in first, so the first Use deletes only those, which is harmless, and the
  // caller's pen and brush can be put back at the end.
  HGDIOBJ pen = SelectObject(dc, GetStockObject(BLACK_PEN)), brush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
  Use(dc, kRect.color);
  Rectangle(dc, 5, 5, 35, 25);
  Use(dc, kEllipse.color);
  Ellipse(dc, 40, 5, 70, 25);
  Use(dc, kRound.color);
  RoundRect(dc, 75, 5, 105, 25, 8, 8);
  Use(dc, kPie.color);
  // The arc runs counterclockwise from the right (150, 25) to the top (130, 5), which is the upper
  // right quarter of the ellipse.
  Pie(dc, 110, 5, 150, 45, 150, 25, 130, 5);
  Use(dc, kTriangle.color);
  POINT tri[3] = {{5, 30}, {20, 50}, {35, 35}};
  Polygon(dc, tri, 3);
  Use(dc, kSquares.color);
  POINT two[8] = {{40, 30}, {55, 30}, {55, 45}, {40, 45}, {60, 35}, {75, 35}, {75, 50}, {60, 50}};
  INT counts[2] = {4, 4};
  PolyPolygon(dc, two, counts, 2);
  Use(dc, kZig.color, false);
  POINT zig[4] = {{5, 60}, {20, 75}, {35, 60}, {50, 75}};
  Polyline(dc, zig, 4);
  Use(dc, kLine.color, false);
  MoveToEx(dc, 55, 60, nullptr);
  LineTo(dc, 75, 75);
  Use(dc, kLineTo.color, false);
  POINT more[2] = {{90, 60}, {100, 75}};
  // Starts at the current position, (75, 75), where the LineTo above ended; moving these calls
  // apart would change the shape.
  PolylineTo(dc, more, 2);
  HBRUSH fill = CreateSolidBrush(kFill.color);
  RECT fr{110, 60, 125, 75};
  FillRect(dc, &fr, fill);
  DeleteObject(fill);
  SaveDC(dc);
  // The clip is smaller than the rectangle drawn next on all four sides, so the visible bounds are
  // the clip's: 130 to 155 across, 60 to 80 down.
  IntersectClipRect(dc, 130, 60, 155, 80);
  Use(dc, kClipped.color);
  Rectangle(dc, 128, 58, 158, 82);
  RestoreDC(dc, -1);
  Use(dc, kChord.color);
  Chord(dc, 40, 80, 70, 100, 70, 90, 40, 90);
  Use(dc, kArc.color, false);
  Arc(dc, 75, 80, 105, 100, 105, 90, 75, 90);
  Use(dc, kPath.color);
  // Up to EndPath the calls only collect the outline; StrokeAndFillPath draws it with the pen and
  // brush selected then.
  BeginPath(dc);
  MoveToEx(dc, 110, 95, nullptr);
  LineTo(dc, 125, 95);
  LineTo(dc, 117, 108);
  CloseFigure(dc);
  EndPath(dc);
  StrokeAndFillPath(dc);
  LOGBRUSH lb{BS_SOLID, kWide.color, 0};
  // Flat end caps stop the stroke at x = 140 and 165; other caps would lengthen it by half the pen
  // width.
  DeleteObject(SelectObject(dc, ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, 3, &lb, 0, nullptr)));
  MoveToEx(dc, 140, 100, nullptr);
  LineTo(dc, 165, 100);
  HFONT font = MakeFont(kGdiTestFaceName, -10);
  HGDIOBJ oldFont = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kText.color);
  TextOutA(dc, 5, 85, "EMF", 3);
  // The font has to leave the DC before it is deleted.
  SelectObject(dc, oldFont);
  DeleteObject(font);
  DWORD dib[16];
  // A 32-bit DIB pixel holds red in the high byte, so 0xFF8000 is RGB(255, 128, 0), the bitmap's
  // colour; a COLORREF has red in the low byte.
  for (DWORD& p : dib) p = 0xFF8000;
  BITMAPINFO bi{};
  bi.bmiHeader.biWidth = 4;
  bi.bmiHeader.biHeight = 4;
  bi.bmiHeader.biBitCount = 32;
  StretchDIBits(dc, 130, 85, 8, 8, 0, 0, 4, 4, dib, &bi, DIB_RGB_COLORS, SRCCOPY);
  DeleteObject(SelectObject(dc, pen));
  DeleteObject(SelectObject(dc, brush));
}

TEST(Emf2Svg, ShowsTheShapesWhereThePlayerDrawsThem) {
  // Hundredths of a millimetre at 96 pixels per inch: 170 pixels become 4497 and 110 become 2910,
  // rounded down.
  RECT frame{0, 0, LONG(kW * 2540 / 96), LONG(kH * 2540 / 96)};
  HDC rec = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
  Picture(rec);
  HENHMETAFILE mf = CloseEnhMetaFile(rec);
  // The call with a null buffer returns the size, and the second call copies the bytes.
  std::vector<BYTE> bits(GetEnhMetaFileBits(mf, 0, nullptr));
  GetEnhMetaFileBits(mf, UINT(bits.size()), bits.data());
  Canvas played(kW, kH);
  RECT r{0, 0, kW, kH};
  ASSERT_TRUE(PlayEnhMetaFile(played.dc, mf, &r));
  DeleteEnhMetaFile(mf);

  // The process id keeps test processes that run in the same directory from overwriting each
  // other's files.
  std::string base = "emf2svg-" + std::to_string(getpid());
  std::ofstream(base + ".emf", std::ios::binary).write(reinterpret_cast<const char*>(bits.data()), std::streamsize(bits.size()));
  std::string cmd = "emf2svg-conv -i " + base + ".emf -o " + base + ".svg 2>/dev/null";
  ASSERT_EQ(ShStatus(cmd), 0) << cmd;
  std::stringstream svg;
  svg << std::ifstream(base + ".svg").rdbuf();
  // Setting EMF_KEEP to any value leaves both files on disk for a look at them.
  if (!std::getenv("EMF_KEEP")) std::remove((base + ".emf").c_str());
  if (!std::getenv("EMF_KEEP")) std::remove((base + ".svg").c_str());
  std::map<std::string, svg_shapes::Shape> clips;
  std::vector<svg_shapes::Shape> shapes = svg_shapes::ParseSvg(svg.str(), clips);

  // Gives the first element of that colour, or null. The pointer goes into shapes, which must stay
  // unchanged while it is in use.
  auto find = [&](const Colored& c) -> const svg_shapes::Shape* {
    for (const svg_shapes::Shape& s : shapes)
      if (s.color == c.color) return &s;
    return nullptr;
  };
  for (const Colored& c : {kRect, kEllipse, kRound, kTriangle, kSquares, kZig, kLine, kLineTo, kFill, kClipped, kText,
                           kPath, kWide}) {
    const svg_shapes::Shape* s = find(c);
    ASSERT_NE(s, nullptr) << c.what;
    // The played pixels of this colour only.
    Canvas only(kW, kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (played.At(x, y) != c.color) only.Put(x, y, RGB(255, 255, 255));
        else only.Put(x, y, RGB(0, 0, 0));
    RECT ink = InkBox(only);
    // An empty box means the player drew nothing in this colour, and the bounds below would mean
    // nothing.
    ASSERT_LT(ink.left, ink.right) << c.what;
    double l = s->l, t = s->t, rr = s->r, b = s->b;
    // The SVG keeps the full rectangle and names its clip separately, so the two are intersected
    // before comparing: 128 to 158 cut by 130 to 155 gives 130 to 155.
    if (!s->clip.empty()) {
      ASSERT_TRUE(clips.count(s->clip)) << c.what;
      const svg_shapes::Shape& k = clips[s->clip];
      l = std::max(l, k.l), t = std::max(t, k.t), rr = std::min(rr, k.r), b = std::min(b, k.b);
    }
    // A text element gives a start point on the baseline, not a box. None of the letters in "EMF"
    // goes below the baseline, so the ink's bottom edge must meet it.
    if (s->tag == "text") {
      EXPECT_EQ(s->text, "EMF");
      EXPECT_NEAR(l, ink.left, 1) << c.what;
      EXPECT_NEAR(t, ink.bottom, 1) << c.what;  // the baseline
      continue;
    }
    EXPECT_NEAR(l, ink.left, c.tolerance) << c.what;
    EXPECT_NEAR(t, ink.top, c.tolerance) << c.what;
    EXPECT_NEAR(rr, ink.right, c.tolerance) << c.what;
    EXPECT_NEAR(b, ink.bottom, c.tolerance) << c.what;
  }
  // Arcs: the SVG keeps their end points, which lie on the played curve's left and right.
  for (const Colored& c : {kChord, kArc}) {
    const svg_shapes::Shape* s = find(c);
    ASSERT_NE(s, nullptr) << c.what;
    EXPECT_TRUE(s->arc) << c.what;
    // Both ellipses are 30 wide and start and end on their middle line y = 90, so only the left
    // edge differs.
    int left = c.color == kChord.color ? 40 : 75;
    EXPECT_NEAR(s->l, left, 1) << c.what;
    EXPECT_NEAR(s->r, left + 30, 1) << c.what;
    EXPECT_NEAR(s->t, 90, 1) << c.what;
    EXPECT_EQ(played.At(left + 15, 80), c.color) << c.what;  // the top of the upper half
  }
  // The pie: an arc whose points lie on the played wedge's bounds.
  const svg_shapes::Shape* pie = find(kPie);
  ASSERT_NE(pie, nullptr);
  EXPECT_TRUE(pie->arc);
  // The right bound 150 and the top bound 5 are the two end points of the arc.
  EXPECT_NEAR(pie->r, 150, 1);
  EXPECT_NEAR(pie->t, 5, 1);
  // The bitmap lands where the player put its pixels.
  const svg_shapes::Shape* image = nullptr;
  for (const svg_shapes::Shape& s : shapes)
    if (s.tag == "image") image = &s;
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(played.At(130, 85), kImage.color);
  // The 4 x 4 bitmap is stretched to 8 x 8, so its last pixel is (130 + 7, 85 + 7), while the
  // SVG's right and bottom edges lie one further, at 138 and 93.
  EXPECT_EQ(played.At(137, 92), kImage.color);
  EXPECT_NEAR(image->l, 130, 0.5);
  EXPECT_NEAR(image->t, 85, 0.5);
  EXPECT_NEAR(image->r, 138, 0.5);
  EXPECT_NEAR(image->b, 93, 0.5);
}

}  // namespace
