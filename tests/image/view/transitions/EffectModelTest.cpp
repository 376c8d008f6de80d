// Every effect of the table at several percentages against effects_model.py, written from the
// formulas alone: rectangle copies replayed with the platform's own StretchBlt and compared exactly,
// clip regions compared as masks (exactly where they are built of rectangles, within a pixel of the
// boundary where shapes are scan-converted).
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "EffectPattern.h"
#include "ImageViewFixture.h"
#include "image/view/transitions/IEEffectList.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/Random.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"

namespace {

// Clip effects are drawn from a black picture to a white one, so the frame itself becomes the mask
// of what has been uncovered.
std::unique_ptr<TBitmap> EffectModelSolid(Integer W, Integer H, TColor C) {
  auto b = std::make_unique<TBitmap>();
  b->SetPixelFormat(pf24bit);
  b->SetSize(W, H);
  b->Canvas()->Brush()->SetColor(C);
  b->Canvas()->FillRect(Rect(0, 0, W, H));
  return b;
}

// Compares Width * 3 bytes a row, which leaves any padding at the row's end out. Both bitmaps must
// be 24-bit and of one size, since only A's measures are used.
bool SamePixels(TBitmap& A, TBitmap& B) {
  for (Integer y = 0; y < A.Height(); ++y)
    if (std::memcmp(A.ScanLine(y), B.ScanLine(y), static_cast<std::size_t>(A.Width()) * 3) != 0) return false;
  return true;
}

// N counts from 1 and must be at least 31: the entries before that hold no procedure to call.
// Frame must already show the picture before, as it is handed over as it stands.
void CallEffect(Integer N, TBitmap& Frame, TBitmap& From, TBitmap& To, Integer Percent) {
  SetStretchBltMode(Frame.Canvas()->Handle(), HALFTONE);
  EffectList[static_cast<std::size_t>(N - 1)].Proc(Frame.Canvas(), &From, &To, Rect(0, 0, Frame.Width(), Frame.Height()),
                                                   1, Percent);
}

// Seed goes both to the model's input and into RandSeed, so that the two sides can draw the same
// random numbers.
struct TCase {
  Integer N, W, H, P;
  Integer Seed;
};

}  // namespace

TEST_F(ImageViewTest, EffectTableNamesEveryTransitionAndHoldsTheDrawingProcedures) {
  ASSERT_EQ(EffectList.size(), 163u);
  EXPECT_STREQ(EffectList[0].Name, "Cross Fade");
  EXPECT_STREQ(EffectList[29].Name, "Expand In to Center");
  EXPECT_STREQ(EffectList[30].Name, "Expand from Left");
  EXPECT_STREQ(EffectList[113].Name, "Curved Wipe from Bottom Right");
  EXPECT_STREQ(EffectList[140].Name, "Rotational Star");
  EXPECT_STREQ(EffectList[162].Name, "Rectangles from the Bottom");
  for (Integer n = 1; n <= 163; ++n) EXPECT_EQ(EffectList[n - 1].Proc == nullptr, n <= 30) << n;
}

TEST_F(ImageViewTest, EffectExtentsFollowTheLongerSide) {
  struct Row {
    Integer W, H, P, cx, cy, u;
  };
  // MulDiv rounds halves away from zero; u is 0 under 45 pixels.
  const Row rows[] = {{160, 90, 50, 80, 45, 2}, {90, 160, 50, 45, 80, 2}, {160, 90, 33, 53, 30, 2},
                      {40, 30, 100, 40, 30, 0}, {45, 10, 1, 0, 0, 1}, {135, 135, 7, 9, 9, 2}};
  // The expected u fits the longer side divided by 90 and rounded: 40 gives 0.44 and so 0, 45
  // gives 0.5 and so 1, 135 gives 1.5 and so 2. Likewise cx for 160 at 33 percent is 52.8, so 53.
  for (const Row& r : rows) {
    Integer W, H, cx, cy, u;
    EffectExtents(Rect(0, 0, r.W, r.H), 1, r.P, W, H, cx, cy, u);
    EXPECT_EQ((std::vector<Integer>{W, H, cx, cy, u}), (std::vector<Integer>{r.W, r.H, r.cx, r.cy, r.u}))
        << r.W << "x" << r.H << " at " << r.P;
  }
}

TEST_F(ImageViewTest, EveryTableEffectMatchesTheModel) {
  RequireTools({"python3"});
  // Each effect at its start, middle and end (0, 50 and 100 percent) and a few percentages between,
  // on a wide and a tall frame and on one under 45 pixels, where the effects' unit is 0.
  std::vector<TCase> cases;
  Integer seed = 1234567;
  for (auto [W, H] : {std::pair{160, 90}, std::pair{90, 160}, std::pair{40, 30}})
    for (Integer p : {0, 1, 13, 50, 77, 100})
      for (Integer n = 31; n <= 163; ++n) cases.push_back({n, W, H, p, seed += 7919});
  TScratchDir dir;
  const std::string in = dir / "cases.txt", out = dir / "model.txt";
  {
    // The inner block closes the stream, so the cases are all on disk before the script reads
    // them.
    std::ofstream f(in);
    for (const TCase& c : cases) f << c.N << ' ' << c.W << ' ' << c.H << ' ' << c.P << ' ' << c.Seed << '\n';
  }
  ASSERT_TRUE(Sh("python3 " + SourcePath("tests/image/view/transitions/effects_model.py") + " " + in + " " + out));
  std::ifstream model(out);
  std::string line;
  std::size_t index = 0, checked = 0;
  while (std::getline(model, line)) {
    ASSERT_LT(index, cases.size());
    // Results are matched to cases by position alone, so the model must answer in the order of the
    // input.
    const TCase c = cases[index++];
    std::istringstream s(line);
    Integer n, w, h, p;
    std::string kind;
    s >> n >> w >> h >> p >> kind;
    ASSERT_EQ(n, c.N);
    SCOPED_TRACE(std::string(EffectList[static_cast<std::size_t>(n - 1)].Name) + " " + std::to_string(w) + "x" +
                 std::to_string(h) + " at " + std::to_string(p));
    if (kind == "ops") {
      // The salts 1 and 101 shift blue by 100, green by 44 and red by 188 (modulo 256), so the two
      // pictures differ in every channel at every pixel.
      auto from = EffectPattern(w, h, 1), to = EffectPattern(w, h, 101);
      auto frame = std::make_unique<TBitmap>();
      frame->Assign(from.get());
      auto reference = std::make_unique<TBitmap>();
      reference->Assign(from.get());
      CallEffect(n, *frame, *from, *to, p);
      const HDC ref = reference->Canvas()->Handle();
      SetStretchBltMode(ref, HALFTONE);
      std::string ops;
      std::getline(s, ops);
      std::istringstream opStream(ops);
      std::string op;
      // Copies are replayed in order, because one whose source is not "t" reads the reference
      // itself, with what earlier copies left there.
      while (std::getline(opStream, op, ';')) {
        std::istringstream o(op);
        std::string src;
        int a[8];
        o >> src;
        // Destination left, top, width and height, then the same four for the source.
        for (int& v : a) o >> v;
        StretchBlt(ref, a[0], a[1], a[2], a[3], src == "t" ? to->Canvas()->Handle() : ref, a[4], a[5], a[6], a[7],
                   SRCCOPY);
      }
      EXPECT_TRUE(SamePixels(*frame, *reference));
    } else {
      ASSERT_TRUE(kind == "exact" || kind == "near") << kind;
      std::string bits;
      s >> bits;
      ASSERT_EQ(bits.size(), static_cast<std::size_t>(w * h));
      auto from = EffectModelSolid(w, h, clBlack), to = EffectModelSolid(w, h, clWhite);
      auto frame = std::make_unique<TBitmap>();
      frame->Assign(from.get());
      // Set right before the call, so that nothing in between can use up numbers of the sequence.
      RandSeed = c.Seed;
      CallEffect(n, *frame, *from, *to, p);
      auto modelAt = [&](Integer x, Integer y) { return bits[static_cast<std::size_t>(y * w + x)] == '1'; };
      Integer differ = 0;
      for (Integer y = 0; y < h; ++y) {
        const auto* row = static_cast<const Byte*>(frame->ScanLine(y));
        for (Integer x = 0; x < w; ++x) {
          const bool shown = row[x * 3] != 0;
          if (shown == modelAt(x, y)) continue;
          // A "near" mismatch is forgiven when a neighbour inside the frame has the shown value in
          // the model; for "exact" the flag stays false and each mismatch counts.
          bool nearEdge = false;
          if (kind == "near")
            for (Integer dy = -1; dy <= 1 && !nearEdge; ++dy)
              for (Integer dx = -1; dx <= 1 && !nearEdge; ++dx) {
                const Integer xx = x + dx, yy = y + dy;
                nearEdge = xx >= 0 && yy >= 0 && xx < w && yy < h && modelAt(xx, yy) == shown;
              }
          if (!nearEdge) ++differ;
        }
      }
      EXPECT_EQ(differ, 0);
    }
    ++checked;
  }
  // A model output that stops short would end the loop quietly; this count catches it.
  EXPECT_EQ(checked, cases.size());
}
