// The 38 blend modes: every source and destination value of modes 0..33 against a table written in
// Python, the HSL modes on chosen pixels, and the modes' edge cases.
#include <gtest/gtest.h>

#include "PythonOracle.h"
#include "image/model/pixels/IEBlendPixel.h"
#include "image/model/core/IESettings.h"

namespace {
// Source (blue s, green d, red 255 - s) onto destination (blue d, green s, red 255 - d): each channel
// sees its own pair, and together they run through every pair of values.
TIERGBTriple SourceOf(Integer s, Integer d) { return TIERGBTriple{Byte(s), Byte(d), Byte(255 - s)}; }
// With s = 10 and d = 200, blue blends 10 onto 200, green 200 onto 10 and red 245 onto 55, so a
// mode that mixes up source and destination shows at once.
TIERGBTriple DestOf(Integer s, Integer d) { return TIERGBTriple{Byte(d), Byte(s), Byte(255 - d)}; }

// Writes three bytes, blue first, for each mode, s and d, in the order the test's loops run. ch
// gives one channel, and modes 31 to 33 instead copy a single channel of the source: red, green or
// blue. The rounding is part of what is checked: shifting by 8 divides by 256, not 255, so mode 4
// turns 255 on 255 into 254 and mode 11 turns 0 on 0 into 1. q cuts toward zero as C++ integer
// division does.
const char* kChannelModes = R"(
import math
T = [int(round(64 - 64 * math.cos(i * math.pi / 255))) for i in range(256)]
cl = lambda v: max(0, min(255, v))
def q(a, b):  # division toward zero
    return int(a / b) if b else 0
def ch(m, s, d):
    if m == 0: return s
    if m == 1: return cl(d + s)
    if m == 2: return abs(d - s)
    if m == 3: return cl(q(d, max(s, 1)))
    if m == 4: return (s * d) >> 8
    if m == 5: return d | s
    if m == 6: return d & s
    if m == 7: return d ^ s
    if m == 8: return max(d, s)
    if m == 9: return min(d, s)
    if m == 10: return (d + s) >> 1
    if m == 11: return 255 - (((255 - d) * (255 - s)) >> 8)
    if m == 12: return 255 - abs(255 - s - d)
    if m == 13: return (d + s - q(s * d, 128)) & 255
    if m == 14: return 255 - (((255 - d) * (255 - s)) >> 7) if d >= 128 else (s * d) >> 7
    if m == 15: return 255 - (((255 - d) * (255 - s)) >> 7) if s >= 128 else (s * d) >> 7
    if m == 16:
        a, b = s / 255.0, d / 255.0
        r = math.sqrt(b) * (2 * a - 1) + 2 * b * (1 - a) if a >= 0.5 else b * b * (1 - 2 * a) + 2 * a * b
        return int(r * 255)
    if m == 17:
        p = (s * d) >> 8
        qq = 255 - (((255 - d) * (255 - s)) >> 8) - p
        return (p + ((d * qq) >> 8)) & 255
    if m == 18: return 255 if s == 255 else min(255, q(d * 256, 255 - s))
    if m == 19: return 0 if s == 0 else max(0, 255 - q((255 - d) << 8, s))
    if m == 20: return 255 if d == 255 else min(255, q(s * 256, 255 - d))
    if m == 21: return 0 if d == 0 else max(0, 255 - q((255 - s) << 8, d))
    if m == 22:
        if s + d < 256: return 255 if s == 255 else min(255, q(d * 128, 255 - s))
        return max(0, 255 - q((255 - s) << 7, d))
    if m == 23:
        if s + d < 256: return 255 if d == 255 else min(255, q(s * 128, 255 - d))
        return max(0, 255 - q((255 - d) << 7, s))
    if m == 24: return 255 if s == 255 else min(255, q(d * d, 255 - s))
    if m == 25: return 255 if d == 255 else min(255, q(s * s, 255 - d))
    if m == 26: return 0 if s == 0 else max(0, 255 - q((255 - d) * (255 - d), s))
    if m == 27: return 0 if d == 0 else max(0, 255 - q((255 - s) * (255 - s), d))
    if m == 28: return cl(d + s - 256)
    if m == 29: return min(255, T[s] + T[d])
    if m == 30: return cl(d + 2 * s - 256)
out = bytearray()
for m in range(34):
    for s in range(256):
        for d in range(256):
            src, dst = [s, d, 255 - s], [d, s, 255 - d]  # blue, green, red
            if m < 31: res = [ch(m, a, b) for a, b in zip(src, dst)]
            else:
                res = list(dst)
                res[{31: 2, 32: 1, 33: 0}[m]] = src[{31: 2, 32: 1, 33: 0}[m]]
            out += bytes(res)
open(sys.argv[2], 'wb').write(out)
)";
}  // namespace

TEST(IEBlendPixelTest, ModesUpTo33MatchTheTableForEveryPairOfValues) {
  IEInitializeSettings();
  const std::vector<unsigned char> table = RunPython(kChannelModes, {});
  // Stops the test on a short table, since the loops below index it without further checks.
  ASSERT_EQ(table.size(), 34u * 256 * 256 * 3);
  // i walks through the table in step with the three loops, three bytes a pair, so their nesting
  // must match the script's.
  std::size_t i = 0, wrong = 0;
  for (Integer m = 0; m < 34; ++m)
    for (Integer s = 0; s < 256; ++s)
      for (Integer d = 0; d < 256; ++d, i += 3) {
        // Built anew for each pair because the blend writes its result over the destination.
        TIERGBTriple t = DestOf(s, d);
        IEBlendPixel(SourceOf(s, d), t, Byte(m));
        const TIERGBTriple want{table[i], table[i + 1], table[i + 2]};
        // The count rises only on a mismatch, and just the first five are printed: a broken mode
        // could otherwise report up to 65536 lines. The total is still checked at the end.
        if (!(t == want) && ++wrong <= 5)
          ADD_FAILURE() << "mode " << m << " s " << s << " d " << d << ": " << int(t.rgbtBlue) << "," << int(t.rgbtGreen)
                        << "," << int(t.rgbtRed) << " against " << int(want.rgbtBlue) << "," << int(want.rgbtGreen)
                        << "," << int(want.rgbtRed);
      }
  EXPECT_EQ(wrong, 0u);
}

// Each pair of pixels gives four results. Mode 34 takes the source's hue, 35 its saturation and 36
// both, all with the destination's lightness. Mode 37 takes hue and lightness from the source and
// keeps only the destination's saturation. The pairs include greys, which have no saturation.
TEST(IEBlendPixelTest, HslModesCombineTheChosenParts) {
  // Expected values from Python's colorsys (the same HSL model), lightness and hue rounded half to even.
  const char* script = R"(
import colorsys
pix = [((10, 200, 40), (220, 120, 30)), ((255, 0, 0), (128, 128, 128)), ((0, 0, 255), (250, 240, 10)),
       ((90, 30, 160), (20, 20, 20)), ((128, 128, 128), (0, 160, 255))]
out = bytearray()
for (sr, sg, sb), (dr, dg, db) in pix:
    sh, sl, ss = colorsys.rgb_to_hls(sr / 255, sg / 255, sb / 255)
    dh, dl, ds = colorsys.rgb_to_hls(dr / 255, dg / 255, db / 255)
    for h, l, s in ((sh, dl, ds), (dh, dl, ss), (sh, dl, ss), (sh, sl, ds)):
        r, g, b = colorsys.hls_to_rgb(h, l, s)
        out += bytes(max(0, min(255, round(v * 255))) for v in (b, g, r))
open(sys.argv[2], 'wb').write(out)
)";
  const std::vector<unsigned char> want = RunPython(script, {});
  ASSERT_EQ(want.size(), 5u * 4 * 3);
  // The script's pairs again, source then destination, but blue first: its (10, 200, 40) stands
  // here as {40, 200, 10}. A change to one list must be made in the other.
  const TIERGBTriple pixels[5][2] = {{{40, 200, 10}, {30, 120, 220}},
                                     {{0, 0, 255}, {128, 128, 128}},
                                     {{255, 0, 0}, {10, 240, 250}},
                                     {{160, 30, 90}, {20, 20, 20}},
                                     {{128, 128, 128}, {255, 160, 0}}};
  std::size_t i = 0;
  // Four modes of three bytes make 12 bytes a pair, so i / 12 in the message is the pair's index.
  for (const auto& p : pixels)
    for (Byte mode = 34; mode <= 37; ++mode, i += 3) {
      // A fresh copy for every mode, or mode 35 would start from the result of mode 34.
      TIERGBTriple d = p[1];
      IEBlendPixel(p[0], d, mode);
      EXPECT_EQ(d, (TIERGBTriple{want[i], want[i + 1], want[i + 2]})) << "mode " << int(mode) << " pixel " << i / 12;
    }
}

TEST(IEBlendPixelTest, EdgeCases) {
  IEInitializeSettings();
  auto grey = [](Integer v) { return TIERGBTriple{Byte(v), Byte(v), Byte(v)}; };
  // All three channels get equal values, so blue alone can stand for the result.
  auto blend = [&](Integer s, Integer d, Byte mode) {
    TIERGBTriple t = grey(d);
    IEBlendPixel(grey(s), t, mode);
    return Integer(t.rgbtBlue);
  };
  EXPECT_EQ(blend(0, 200, 3), 200);  // divides by 1
  EXPECT_EQ(blend(2, 200, 3), 100);
  // Mode 12 is 255 - |255 - s - d|: 0 and 0 give 0, while 100 and 155 add up to 255 and give the
  // peak.
  EXPECT_EQ(blend(0, 0, 12), 0);
  EXPECT_EQ(blend(100, 155, 12), 255);
  EXPECT_EQ(blend(0, 0, 29), 0);
  // The curve of mode 29 reaches 128 at 255, so two full values add up to 256 and must be held at
  // 255 instead of wrapping to 0.
  EXPECT_EQ(blend(255, 255, 29), 255);
  // Mode 16 treats each channel with its own source value.
  TIERGBTriple d = grey(128);
  // By the table's formula a source of 0 darkens 128 to 64 and a source of 255 lifts it to 180, so
  // red must end above the other two.
  IEBlendPixel(TIERGBTriple{0, 0, 255}, d, 16);
  EXPECT_LT(d.rgbtBlue, d.rgbtRed);
  EXPECT_LT(d.rgbtGreen, d.rgbtRed);
  // Mode numbers past 37 leave the destination as it was; 38 is the first of them and 255 the
  // largest a Byte holds.
  for (Integer mode : {38, 39, 100, 255}) {
    TIERGBTriple t{1, 2, 3};
    IEBlendPixel(TIERGBTriple{200, 100, 50}, t, Byte(mode));
    EXPECT_EQ(t, (TIERGBTriple{1, 2, 3})) << mode;
  }
}
