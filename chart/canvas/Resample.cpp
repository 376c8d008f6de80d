// Smooth resampling with a separable filter and integer weights scaled by 1024.
#include <cmath>
#include <vector>

#include "chart/canvas/PlotBlend.h"

// Returns 1 at 0, where sinc would divide 0 by 0, and 0 from a distance of 3 on; at 0.5 it is
// about 0.61.
float Lanczos3(float X) {
  if (X == 0) return 1;
  const float a = std::fabs(X);
  if (a >= 3) return 0;
  const float pi = 3.14159265358979323846f;
  auto sinc = [](float y) { return std::sin(y) / y; };
  return sinc(pi * a) * sinc(pi * a / 3);
}

float Triangle(float X) {
  const float a = std::fabs(X);
  return a < 1 ? 1 - a : 0;
}

namespace {

// Weight is a share of 1024, and Pixel is already reflected into the source side.
struct Contributor {
  int Pixel;
  int Weight;
};
using Contributors = std::vector<std::vector<Contributor>>;

// Source indexes are reflected at the edges until they fall inside, however small the side.
int Reflect(int J, int S) {
  while (J < 0 || J >= S) J = J < 0 ? -J : 2 * S - J - 1;
  // With a side of 2, index -3 becomes 3 and then 0.
  return J;
}

Contributors Contribute(int S, int D, float (*Kernel)(float), double Support) {
  // f maps the end pixels of both sides onto each other, so both sides must exceed 1. When
  // shrinking, g stretches the kernel: 5 to 3 with Triangle gives the middle pixel the weights
  // 256, 512 and 256 for sources 1 to 3.
  const double f = double(D - 1) / double(S - 1), v = 1 / f, g = std::min(f, 1.0), width = Support * v;
  Contributors out(static_cast<size_t>(D));
  for (int i = 0; i < D; ++i) {
    const double centre = i * v;
    for (int j = int(std::floor(centre - width)); j <= int(std::ceil(centre + width)); ++j) {
      const int w = rnd(double(float(Kernel(float(g * (centre - j))) * 1024.0f * float(g))));
      if (w != 0) out[size_t(i)].push_back({Reflect(j, S), w});
    }
  }
  return out;
}

// Lanczos3 has negative parts, so a sum can leave the range 0 to 255 and is limited before the
// shift divides by 1024.
Byte Clamp(int Sum) { return Sum >= 256 * 1024 ? 255 : Sum < 0 ? 0 : Byte(Sum >> 10); }

}  // namespace

// Works in two passes through mid, which has the new width and the old height. Dest keeps its
// size, and Source is switched to 24 bits as well.
void ResampleSmooth(TBitmap* Source, TBitmap* Dest, bool Fast) {
  if (!Source || !Dest || Source->Width() <= 1 || Source->Height() <= 1 || Dest->Width() <= 1 ||
      Dest->Height() <= 1)
    return;
  Source->SetPixelFormat(pf24bit);
  Dest->SetPixelFormat(pf24bit);
  float (*kernel)(float) = Fast ? Triangle : Lanczos3;
  const double support = Fast ? 1 : 3;
  const int sw = Source->Width(), sh = Source->Height(), dw = Dest->Width(), dh = Dest->Height();
  TBitmap mid;
  mid.SetPixelFormat(pf24bit);
  mid.SetSize(dw, sh);
  const Contributors across = Contribute(sw, dw, kernel, support);
  for (int y = 0; y < sh; ++y) {
    const Byte* s = static_cast<const Byte*>(Source->ScanLine(y));
    Byte* d = static_cast<Byte*>(mid.ScanLine(y));
    for (int x = 0; x < dw; ++x) {
      int sum[3] = {0, 0, 0};
      for (const Contributor& c : across[size_t(x)])
        for (int k = 0; k < 3; ++k) sum[k] += c.Weight * s[3 * c.Pixel + k];
      for (int k = 0; k < 3; ++k) d[3 * x + k] = Clamp(sum[k]);
    }
  }
  const Contributors down = Contribute(sh, dh, kernel, support);
  std::vector<const Byte*> rows(static_cast<size_t>(sh));
  for (int y = 0; y < sh; ++y) rows[size_t(y)] = static_cast<const Byte*>(mid.ScanLine(y));
  for (int y = 0; y < dh; ++y) {
    Byte* d = static_cast<Byte*>(Dest->ScanLine(y));
    // Whole rows are mixed here, so every byte of a row takes the same weights whatever its
    // channel.
    for (int x = 0; x < 3 * dw; ++x) {
      int sum = 0;
      for (const Contributor& c : down[size_t(y)]) sum += c.Weight * rows[size_t(c.Pixel)][x];
      d[x] = Clamp(sum);
    }
  }
}
