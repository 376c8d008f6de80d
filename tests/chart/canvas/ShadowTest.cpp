// Shadows: the smooth shadow's blur and multiply against a Python transcription, the parts of it that
// are blurred, clipping, and the fallbacks (fading bands, flat rectangles) where nothing can be blurred.
#include <cstdio>

#include "ChartTestSupport.h"
#include "chart/canvas/PlotShadow.h"
#include "image/model/PythonOracle.h"

using namespace gdi;

namespace {

// Copies 3 bytes per pixel and leaves out the padding that aligns rows to 4 bytes: a width of 30
// gives 90 bytes of a 92-byte row. The bitmap must be pf24bit.
std::vector<unsigned char> Pixels(TBitmap& B) {
  std::vector<unsigned char> out;
  for (int y = 0; y < B.Height(); ++y) {
    const Byte* row = static_cast<const Byte*>(B.ScanLine(y));
    out.insert(out.end(), row, row + 3 * B.Width());
  }
  return out;
}

// The same seed gives the same picture, which lets the blur test build its inputs twice, once for
// the script and once for the canvas code.
void Fill(TBitmap& B, int W, int H, unsigned Seed, bool Shape) {
  B.SetPixelFormat(pf24bit);
  B.SetSize(W, H);
  for (int y = 0; y < H; ++y) {
    Byte* row = static_cast<Byte*>(B.ScanLine(y));
    for (int x = 0; x < 3 * W; ++x) {
      Seed = Seed * 1103515245u + 12345u;
      // A shape is a block of values 40 to 89 on white, at 30 by 20 in columns 4 to 24 and rows 3
      // to 15. A target is noise from 100 to 255.
      row[x] = Shape ? (x / 3 > 3 && y > 2 && x / 3 < W - 5 && y < H - 4 ? 40 + (Seed >> 16) % 50 : 255)
                     : Byte(100 + (Seed >> 16) % 156);
    }
  }
}

// Takes the cases back to back, each a header line followed by source and target bytes, and
// returns the blended targets joined together. Radius 0 has a single weight, which avoids dividing
// by R; radius 4 with Q = 1.818 falls from 100000 in the middle to 9154 at the ends. Rows are
// blurred first, including RY extra rows above and below that the column pass reads. Sums are
// divided by the weights that fell inside the picture, so borders do not darken. Multiplying
// leaves the target alone under white and turns it black under black.
const char* kBlend = R"PY(
result = b''
while data:
    head, data = data.split(b'\n', 1)
    W, Ht, TW, TH, OX, OY, RX, RY, full = map(int, head.split()[:9])
    Q = float(head.split()[9])
    S = data[:W * Ht * 3]
    T = bytearray(data[W * Ht * 3:W * Ht * 3 + TW * TH * 3])
    data = data[W * Ht * 3 + TW * TH * 3:]
    def kernel(R):
        return [100000 if R == 0 else round(Q ** (-((k - R) * (k - R)) / R) * 100000) for k in range(2 * R + 1)]
    hw, vw = kernel(RX), kernel(RY)
    x0, y0 = max(0, -OX), max(0, -OY)
    x1 = TW - OX - 1 if W + OX >= TW else W - 1
    y1 = TH - OY - 1 if Ht + OY >= TH else Ht - 1
    xs, ys = W - (2 * RX + 1), Ht - (2 * RY + 1)
    A = {}
    for y in range(max(0, y0 - RY), min(Ht - 1, y1 + RY) + 1):
        for x in range(x0, x1 + 1):
            if not (full or x >= xs or y >= ys - RY):
                continue
            s = [0, 0, 0]; ws = 0
            for j in range(max(0, x - RX), min(W - 1, x + RX) + 1):
                w = hw[j - x + RX]; ws += w
                for c in range(3):
                    s[c] += w * S[(y * W + j) * 3 + c]
            A[(x, y)] = [round(s[c] / ws) for c in range(3)]
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            if not (full or x >= xs or y >= ys):
                continue
            s = [0, 0, 0]; ws = 0
            for j in range(max(0, y - RY), min(Ht - 1, y + RY) + 1):
                w = vw[j - y + RY]; ws += w
                p = A.get((x, j), [0, 0, 0])
                for c in range(3):
                    s[c] += w * p[c]
            at = ((y + OY) * TW + x + OX) * 3
            for c in range(3):
                T[at + c] = round(s[c] * T[at + c] / (255.0 * ws))
    result += bytes(T)
open(sys.argv[2], 'wb').write(result)
)PY";

}  // namespace

TEST_F(ChartCanvasTest, SmoothShadowBlurAndMultiplyMatchTheTranscription) {
  struct Case {
    int W, Ht, TW, TH, OX, OY, RX, RY;
    bool Full;
    int SmoothBlur;
  };
  // Besides the radii these vary the placement: negative offsets cut the source at the left and
  // top, and a target of 28 by 18 cuts it at the right and bottom.
  const Case cases[] = {
      {30, 20, 40, 30, 5, 4, 4, 4, false, 0}, {30, 20, 40, 30, 5, 4, 3, 0, true, 25},
      {30, 20, 40, 30, -3, -2, 2, 3, false, 0}, {30, 20, 28, 18, 6, 5, 0, 2, true, 0},
      // Sums of a wide blur pass 2^31.
      {50, 45, 60, 55, 4, 6, 40, 40, true, 300},
  };
  std::vector<unsigned char> input;
  for (const Case& k : cases) {
    TBitmap s, t;
    Fill(s, k.W, k.Ht, 7, true);
    Fill(t, k.TW, k.TH, 11, false);
    char head[160];
    // Seventeen significant digits carry the double to Python unchanged. The expression must stay
    // the same as in the call below; a SmoothBlur of 0 gives 1.818.
    snprintf(head, sizeof head, "%d %d %d %d %d %d %d %d %d %.17g\n", k.W, k.Ht, k.TW, k.TH, k.OX, k.OY, k.RX,
             k.RY, int(k.Full), ((k.SmoothBlur + 180) * 0.01 + 180) * 0.01);
    std::vector<unsigned char> sp = Pixels(s), tp = Pixels(t);
    input.insert(input.end(), head, head + strlen(head));
    input.insert(input.end(), sp.begin(), sp.end());
    input.insert(input.end(), tp.begin(), tp.end());
  }
  const std::vector<unsigned char> expected = RunPython(kBlend, input);
  size_t at = 0;
  for (const Case& k : cases) {
    TBitmap s, t;
    Fill(s, k.W, k.Ht, 7, true);
    Fill(t, k.TW, k.TH, 11, false);
    SmoothShadowBlend(&s, &t, k.OX, k.OY, k.RX, k.RY, ((k.SmoothBlur + 180) * 0.01 + 180) * 0.01, k.Full, nullptr);
    const std::vector<unsigned char> got = Pixels(t);
    // Stops before std::equal could read past the end of a result that came back too short.
    ASSERT_LE(at + got.size(), expected.size());
    EXPECT_TRUE(std::equal(got.begin(), got.end(), expected.begin() + long(at)))
        << k.W << " x " << k.Ht << " radii " << k.RX << ", " << k.RY;
    at += got.size();
  }
}

TEST_F(ChartCanvasTest, ARectangleShadowBlursOnlyTheBandsBesideItAndRespectsTheClip) {
  for (bool clip : {false, true}) {
    TBitmap window;
    window.SetSize(80, 60);
    TPlotCanvas3D c;
    c.BeginDraw(window.Canvas(), nullptr, clWhite, false, TRect{0, 0, 80, 60});
    c.ResetState();
    // Paints one column and one row beyond 80 by 60, because the comparison below reads up to
    // column 80 and row 60.
    c.FillRect(TRect{0, 0, 81, 61});
    TPlotShadow shadow;
    shadow.SetSize(4);
    shadow.SetColor(clBlack);
    shadow.SetClip(clip);
    if (clip) c.ClipRectangle(TRect{0, 0, 50, 60});
    shadow.Draw(&c, TRect{10, 10, 50, 40});
    if (clip) c.RemoveClip();
    // The same shape and blur done by hand.
    TBitmap shape, expected;
    shape.SetPixelFormat(pf24bit);
    shape.SetSize(40 + 1 + 8, 30 + 1 + 8);
    shape.Canvas()->Brush()->SetColor(clBlack);
    shape.Canvas()->Pen()->SetStyle(psClear);
    // Without a pen the rectangle loses its last column and row, so it fills 4 to 43 by 4 to 33:
    // the object's 40 by 30 with a margin for the blur.
    shape.Canvas()->Rectangle(4, 4, 49 - 4, 39 - 4);
    expected.Assign(c.Bitmap.get());
    expected.Canvas()->Brush()->SetColor(clWhite);
    expected.Canvas()->FillRect(TRect{0, 0, 81, 61});
    // Placed at (10, 10), the margin of 4 puts the block at (14, 14), the object moved by the
    // shadow size.
    SmoothShadowBlend(&shape, &expected, 10, 10, 4, 4, 1.818, false, nullptr);
    int differ = 0, changedInside = 0;
    for (int y = 0; y < 61; ++y)
      for (int x = 0; x < 81; ++x) {
        const COLORREF got = ColorToRGB(c.Bitmap->Canvas()->Pixels(x, y));
        const COLORREF want = ColorToRGB(expected.Canvas()->Pixels(x, y));
        // The right band begins at 10 + 49 - 9 = 50, just where the clip ends, so with the clip it
        // must vanish and leave white.
        if (clip && x >= 50) {
          differ += got != RGB(255, 255, 255);
          continue;
        }
        differ += got != want;
        // Left of the right band and above the bottom band nothing is blurred: the shape's own
        // colour stays flat there.
        if (x < 10 + 49 - 9 && y < 10 + 39 - 9 && x >= 10 && y >= 10 && got != RGB(255, 255, 255) &&
            got != RGB(0, 0, 0))
          ++changedInside;
      }
    EXPECT_EQ(differ, 0) << (clip ? "clipped" : "unclipped");
    EXPECT_EQ(changedInside, 0);
  }
}

TEST_F(ChartCanvasTest, WithoutABufferShadowsFadeInBandsAndOnMetafilesTheyAreLines) {
  MetafileCanvas m(80, 60);
  TPlotShadow shadow;
  shadow.SetSize(3);
  shadow.SetColor(clGray);
  shadow.Draw(&m.canvas, TRect{10, 10, 50, 40});
  // Each line in the pen selected before it: grey 128 stepping by rnd(127 / 3) = 42 towards white,
  // for the three rows below and again for the three columns beside the object.
  std::map<DWORD, COLORREF> pens;
  COLORREF pen = 0;
  std::vector<int> lines;
  auto records = m.Records();
  // Replays the records in order: a new pen is stored under its handle, selecting a handle that is
  // no known pen changes nothing, and a line notes the red value of the current pen, enough for a
  // grey.
  for (auto& r : records) {
    if (r.Type == EMR_CREATEPEN) pens[r.Params[0]] = r.Params[4];
    if (r.Type == EMR_SELECTOBJECT && pens.count(r.Params[0])) pen = pens[r.Params[0]];
    if (r.Type == EMR_LINETO) lines.push_back(GetRValue(pen));
  }
  EXPECT_EQ(lines, (std::vector<int>{128, 170, 212, 128, 170, 212}));
  EXPECT_EQ(CountRecords(records, EMR_STRETCHDIBITS), 0) << "nothing blended into a metafile";
  // A shadow that is not smooth draws two flat rectangles beside the object.
  BitmapCanvas c(60, 50);
  shadow.SetSmooth(false);
  shadow.SetColor(clBlack);
  c.canvas.DisableRotation();
  shadow.Draw(&c.canvas, TRect{10, 10, 30, 30});
  c.canvas.EnableRotation();
  // The size of 3 set above still holds, so the shadow spans 13 to 32 in both directions and 32 is
  // its last row and column.
  EXPECT_EQ(c.At(20, 32), RGB(0, 0, 0));
  EXPECT_EQ(c.At(32, 20), RGB(0, 0, 0));
  EXPECT_EQ(c.At(20, 20), RGB(255, 255, 255));
  EXPECT_EQ(c.At(12, 31), RGB(255, 255, 255)) << "moved right by the offset";
}
