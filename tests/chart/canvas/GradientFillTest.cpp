// Gradient fills: the bands (rectangle, colour) and lines each direction paints, read from a
// metafile recording and compared with an independent Python model; the gradient settings classes.
#include <sstream>

#include "ChartTestSupport.h"
#include "chart/canvas/PlotGradient.h"
#include "image/model/PythonOracle.h"

using namespace gdi;

namespace {

// Size of the filled rectangle, the numeric value of its TGradientDirection and the balance. In
// the model a balance of 50 means even colour steps; other values bend them with a power curve of
// exponent balance * 0.015 + 0.5.
struct FillCase {
  int W, H, Direction, Balance;
};

// The fill's bands "x y w h rrggbb" and lines "L x0 y0 x1 y1 rrggbb", in drawing order.
std::string Recorded(const FillCase& k, TColor Start, TColor End) {
  // The recording surface is 4 larger than the fill in each direction, which leaves a margin of 2
  // on every side. The model starts from the same corner, L = T = 2, so the two must be changed
  // together.
  MetafileCanvas m(k.W + 4, k.H + 4);
  m.canvas.GradientFill(TRect{2, 2, 2 + k.W, 2 + k.H}, Start, End, TGradientDirection(k.Direction), k.Balance);
  // Colours by metafile handle index. An index that is created again simply gets its new colour,
  // which is right as long as the records are walked in order.
  std::map<DWORD, COLORREF> colours;
  COLORREF brush = 0, pen = 0;
  POINT at{0, 0};
  std::ostringstream out;
  auto hex = [](COLORREF c) {
    char b[8];
    snprintf(b, sizeof b, "%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
    return std::string(b);
  };
  // Replays the recording: a creation record stores a colour under its handle, a selection makes
  // it the current brush or pen colour, and a drawing record is printed with the colour current at
  // that moment.
  for (auto& r : m.Records()) {
    if (r.Type == EMR_CREATEBRUSHINDIRECT) colours[r.Params[0]] = r.Params[2];
    // Bit 24 marks the entry as a pen. A COLORREF from RGB uses the low 24 bits only, so the mark
    // cannot clash with a colour, and the selection below tells by it whether pen or brush
    // changes.
    if (r.Type == EMR_CREATEPEN) colours[r.Params[0]] = r.Params[4] | 0x1000000;
    // Handles without an entry, such as stock objects and fonts, are skipped and leave the current
    // colours as they are.
    if (r.Type == EMR_SELECTOBJECT && colours.count(r.Params[0])) {
      COLORREF c = colours[r.Params[0]];
      (c & 0x1000000 ? pen : brush) = c & 0xFFFFFF;
    }
    // The printed size is one less than the difference of the recorded corners: corners 2 and 7
    // give a band 4 wide. The model prints its bands in plain widths, so this must hold for both
    // axes.
    if (r.Type == EMR_RECTANGLE)
      out << int(r.Params[0]) << ' ' << int(r.Params[1]) << ' ' << int(r.Params[2] - r.Params[0] - 1) << ' '
          << int(r.Params[3] - r.Params[1] - 1) << ' ' << hex(brush) << '\n';
    // The start of a line is kept here because a line record holds only its end point.
    if (r.Type == EMR_MOVETOEX) at = {LONG(r.Params[0]), LONG(r.Params[1])};
    if (r.Type == EMR_LINETO) {
      out << "L " << at.x << ' ' << at.y << ' ' << int(r.Params[0]) << ' ' << int(r.Params[1]) << ' ' << hex(pen)
          << '\n';
      // A line leaves the current position at its end, so a second line without a move in between
      // starts there.
      at = {LONG(r.Params[0]), LONG(r.Params[1])};
    }
  }
  return out.str();
}

// The model, written from the description of the fill: one block per case, ended by "--".
const char* kModel = R"PY(
out = []
for line in data.decode().split('\n'):
    if not line.strip():
        continue
    W, H, d, bal, s, e = map(int, line.split())
    L, T = 2, 2
    R, B = L + W, T + H
    if d not in (0, 2, 8, 9):
        s, e = e, s
    F = (s & 255, (s >> 8) & 255, (s >> 16) & 255)
    G = (e & 255, (e >> 8) & 255, (e >> 16) & 255)
    def step(i, N):
        cs = []
        for f, l in zip(F, G):
            D = l - f
            if bal == 50:
                q = abs(i * D) // N
                cs.append(f + (q if i * D >= 0 else -q))
            else:
                cs.append(f + round(D * ((i + 1) / (N + 1)) ** (bal * 0.015 + 0.5)))
        return '%02x%02x%02x' % tuple(cs)
    def band(x, y, w, h, c):
        if w > 0 and h > 0:
            out.append('%d %d %d %d %s' % (x, y, w, h, c))
    if d in (0, 1, 2, 3):
        size = H if d < 2 else W
        M = min(size, 256)
        N = M - 1
        if N > 0:
            for c in range(M):
                d0, d1 = size * c // M, size * (c + 1) // M
                if d < 2:
                    band(L, B - d1, W, d1 - d0, step(c, N))
                else:
                    band(R - d1, T, d1 - d0, H, step(c, N))
    elif d == 4:
        N = max(W // 2 + H // 2, 1)
        b = c = 0
        while True:
            col = step(b + c, N)
            band(L + c, T + b, 1, H - 2 * b, col)
            band(R - c - 1, T + b, 1, H - 2 * b, col)
            band(L + c, T + b, W - 2 * c, 1, col)
            band(L + c, B - b - 1, W - 2 * c, 1, col)
            if b >= H // 2 and c >= W // 2:
                break
            b = min(b + 1, H // 2)
            c = min(c + 1, W // 2)
    elif d in (5, 6):
        N = max(W + H, 1)
        i = j = 0
        row = T if d == 5 else B
        while i < W or j < H:
            col = step(i + j, N)
            if i < W:
                if d == 5:
                    band(L + i, T, 1, row - T, col)
                else:
                    band(L + i, row, 1, B - row, col)
            if j < H:
                j += 1
                band(L, row if d == 5 else row - 1, min(i + 1, W), 1, col)
                row = min(row + 1, B) if d == 5 else max(row - 1, T)
            if i < W:
                i += 1
    else:
        up = d == 8
        if not up:
            B -= 1
        S = (B - T) + W
        N = max(1, min(S - 1, 255))
        x1, y1 = L, (B if up else T)
        x0, y0 = L, y1
        far, di = (T, -1) if up else (B, 1)
        for k in range(S):
            out.append('L %d %d %d %d %s' % (x0, y0, x1, y1, step(k * N // S, N)))
            if x1 < R:
                x1 += 1
            elif y1 != far:
                y1 += di
            if y0 != far:
                y0 += di
            elif x0 < R:
                x0 += 1
    out.append('--')
open(sys.argv[2], 'w').write('\n'.join(out) + '\n')
)PY";

}  // namespace

// All cases go to Python in one input, one line each, and the answer comes back as blocks in the
// same order. The pairing rests on that order alone, so both loops must walk the same vector.
TEST_F(ChartCanvasTest, GradientFillPaintsTheBandsOfTheModelInEveryDirection) {
  std::vector<FillCase> cases;
  // The sizes sit around the model's limit of 256 bands: 255 gives 255 bands of one pixel, 257
  // makes one band two pixels thick, and 512 makes them all two thick. Size 1 leaves directions 0
  // to 3 without a single step, so they paint nothing.
  for (int size : {1, 2, 255, 256, 257, 512})
    for (int d : {0, 1, 2, 3, 4, 5, 6, 8, 9})
      for (int balance : {50, 51}) cases.push_back({size, size, d, balance});
  // Long thin rectangles in both orientations, where one axis is used up long before the other.
  // Balance 0 gives the exponent 0.5.
  for (int d : {0, 2, 4, 5, 6, 8, 9}) cases.push_back({300, 7, d, 50}), cases.push_back({7, 300, d, 0});
  // Red falls by 247, green rises by 190 and blue changes by 1 only, so rounding is tried in both
  // directions. With even steps blue keeps its first value until the very last step.
  const TColor start = TColor(RGB(250, 10, 128)), end = TColor(RGB(3, 200, 129));
  std::string input;
  for (auto& k : cases)
    input += std::to_string(k.W) + ' ' + std::to_string(k.H) + ' ' + std::to_string(k.Direction) + ' ' +
             std::to_string(k.Balance) + ' ' + std::to_string(start) + ' ' + std::to_string(end) + '\n';
  std::vector<unsigned char> answer = RunPython(kModel, std::vector<unsigned char>(input.begin(), input.end()));
  std::istringstream model(std::string(answer.begin(), answer.end()));
  for (bool bound : {true, false}) {
    // The second pass draws with a brush per colour. Nothing in the test brings the bindings back,
    // so the bound pass has to run first.
    if (!bound) NoBindings();
    // Both passes read the same answer. The state is cleared before rewinding because a failed
    // read would otherwise keep the stream from being read again.
    model.clear();
    model.seekg(0);
    for (auto& k : cases) {
      // Reading stops at the "--" of the case, which leaves the stream at the next block. An empty
      // block is a valid expectation: the fill must then record no band or line.
      std::string expected, line;
      while (std::getline(model, line) && line != "--") expected += line + '\n';
      EXPECT_EQ(Recorded(k, start, end), expected)
          << k.W << " x " << k.H << " direction " << k.Direction << " balance " << k.Balance
          << (bound ? " with SetDCBrushColor" : " with a brush per colour");
    }
  }
}

TEST_F(ChartCanvasTest, TopBottomPutsTheStartColourAtTheBottom) {
  BitmapCanvas c(4, 512);
  // 512 rows share 256 colours, so each colour takes two rows, counted from the bottom: rows 511
  // and 510 are 255, rows 509 and 508 are 254, and rows 1 and 0 end at 0.
  c.canvas.GradientFill(TRect{0, 0, 4, 512}, clWhite, clBlack, gdTopBottom, 50);
  EXPECT_EQ(c.At(1, 511), RGB(255, 255, 255));
  EXPECT_EQ(c.At(1, 510), RGB(255, 255, 255)) << "bands of two rows";
  EXPECT_EQ(c.At(1, 0), RGB(0, 0, 0));
  EXPECT_EQ(c.At(1, 509), RGB(254, 254, 254));
  BitmapCanvas one(4, 4);
  // The rectangle covers row 1 only. One row means one band and therefore zero colour steps, the
  // case in which the model leaves the fill out as well.
  one.canvas.GradientFill(TRect{0, 1, 4, 2}, clBlack, clBlack, gdTopBottom, 50);
  EXPECT_EQ(Picture(one.bitmap), "....\n....\n....\n....\n") << "a single row draws nothing";
}

TEST_F(ChartCanvasTest, RadialFillsEndInTheEndColourAndNothingForADegenerateRectangle) {
  BitmapCanvas c(41, 41);
  c.canvas.GradientFill(TRect{0, 0, 41, 41}, clRed, clBlue, gdRadial, 50);
  EXPECT_EQ(c.At(0, 0), RGB(0, 0, 255));
  COLORREF centre = c.At(21, 21);
  // The pixel next to the middle need not have the exact start colour, so only a strong red is
  // asked for.
  EXPECT_GT(GetRValue(centre), 200);
  // One pixel, no width, and neither width nor height.
  for (TRect r : {TRect{5, 5, 6, 6}, TRect{5, 5, 5, 9}, TRect{3, 3, 3, 3}}) {
    BitmapCanvas d(10, 10);
    d.canvas.GradientFill(r, clRed, clBlue, gdRadial, 50);
    EXPECT_EQ(Picture(d.bitmap).find_first_not_of(".\n"), std::string::npos);
  }
}

TEST_F(ChartCanvasTest, MiddleColoursSplitTheFillAndSubGradientsBlendOverIt) {
  BitmapCanvas c(10, 40);
  TPlotGradient g;
  // Both ends are black, so any light in the middle row can only come from the middle colour.
  g.SetStartColor(clBlack);
  g.SetEndColor(clBlack);
  g.SetMidColor(clWhite);
  g.Draw(&c.canvas, TRect{0, 0, 10, 40});
  EXPECT_EQ(c.At(5, 0), RGB(0, 0, 0));
  EXPECT_EQ(c.At(5, 39), RGB(0, 0, 0));
  EXPECT_GT(GetRValue(c.At(5, 20)), 240);
  // clNone takes the middle colour away again, and reading it back gives clNone and not the last
  // colour.
  g.SetMidColor(clNone);
  EXPECT_FALSE(g.HasMiddle());
  EXPECT_EQ(g.GetMidColor(), clNone);
  // A sub-gradient at transparency 50 halves the way to its colours.
  BitmapCanvas s(10, 10);
  TPlotGradient base;
  base.SetStartColor(clBlack);
  base.SetEndColor(clBlack);
  base.SubGradient()->SetVisible(true);
  base.SubGradient()->SetStartColor(clWhite);
  base.SubGradient()->SetEndColor(clWhite);
  // The transparency is not set here, so 50 is what a new sub-gradient has. White over black at
  // one half is 127.5, hence 128 with a tolerance of 2.
  base.Draw(&s.canvas, TRect{0, 0, 10, 10});
  EXPECT_NEAR(GetRValue(s.At(5, 5)), 128, 2);
  // Copying a gradient without a sub-gradient frees ours.
  TPlotGradient plain;
  base.Assign(&plain);
  EXPECT_EQ(base.SubGradientIfAny(), nullptr);
}

TEST_F(ChartCanvasTest, AnAngleDrawsUnrotatedUntilTheRotationHookIsSet) {
  BitmapCanvas a(20, 20), b(20, 20);
  TPlotGradient g;
  g.SetStartColor(clRed);
  g.SetEndColor(clBlue);
  g.Draw(&a.canvas, TRect{0, 0, 20, 20});
  g.SetAngle(90);
  g.Draw(&b.canvas, TRect{0, 0, 20, 20});
  EXPECT_EQ(Picture(a.bitmap), Picture(b.bitmap));
  // With a hook the bitmap of about 52 x 102 for a 100 x 50 rectangle at 90 degrees is turned.
  static TSize seen;
  // The lambda captures nothing, so the size is handed out through the static variable.
  RotateGradientProc = [](TCustomPlotGradient*, TBitmap* Bitmap) { seen = TSize{Bitmap->Width(), Bitmap->Height()}; };
  BitmapCanvas r(120, 60);
  // A quarter turn swaps the sides of the 100 x 50 rectangle to 50 x 100, and the bitmap is 2
  // larger each way: 52 x 102.
  g.Draw(&r.canvas, TRect{10, 5, 110, 55});
  // The hook is shared by the whole program, so it is taken out before the checks; otherwise later
  // gradients with an angle would still call it.
  RotateGradientProc = nullptr;
  EXPECT_EQ(seen.cx, 52);
  EXPECT_EQ(seen.cy, 102);
}
