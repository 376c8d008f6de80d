// Area averaging over a source read through bilinear or bicubic interpolation: the x and y axes are
// cut at every source and destination border, and each piece adds its interpolated value times its
// area to the destination pixel it lies in.
#include <algorithm>
#include <cmath>
#include <vector>

#include "image/model/resample/IEResample.h"
#include "image/model/resample/IEResampleRows.h"

namespace {

struct TSegment {
  double Length;
  bool EndsAtDest;  // else at a source border
};

// The pieces of an axis of SrcLen source pixels and DstLen destination pixels of G source pixels each.
std::vector<TSegment> Segments(Integer SrcLen, Integer DstLen, double G) {
  std::vector<TSegment> segs;
  double pos = 0;
  Integer s = 0, d = 0;
  while (d < DstLen && segs.size() < static_cast<std::size_t>(SrcLen + DstLen) + 2) {
    const double sourceBorder = s + 1, destBorder = (d + 1) * G;
    if (sourceBorder + 0.0001 >= destBorder) {
      segs.push_back({destBorder - pos, true});
      pos = destBorder;
      ++d;
    } else {
      segs.push_back({sourceBorder - pos, false});
      pos = sourceBorder;
      ++s;
    }
  }
  return segs;
}

double CubicWeight(double d) {
  d = std::fabs(d);
  if (d < 1) return d * d * d - 2 * d * d + 1;
  if (d < 2) return -d * d * d + 5 * d * d - 8 * d + 4;
  return 0;
}

}  // namespace

double IECubicInterpolate(Integer P0, Integer P1, Integer P2, Integer P3, double T) {
  // The weights sum to 1: summed around P1, equal values come back exactly instead of a hair below.
  const double v = P1 + (P0 - P1) * CubicWeight(T + 1) + (P2 - P1) * CubicWeight(T - 1) + (P3 - P1) * CubicWeight(T - 2);
  return std::clamp(v, 0.0, 255.0);
}

void IEResampleInterpolated24(TIEBitmap& Source, TIEBitmap& Dest, Integer Mode, TObject* Sender,
                              const TIEProgressEvent& OnProgress) {
  const Integer SW = Source.GetWidth(), SH = Source.GetHeight(), DW = Dest.GetWidth(), DH = Dest.GetHeight();
  if (SW <= 0 || SH <= 0 || DW <= 0 || DH <= 0) return;
  const double GX = static_cast<double>(SW) / DW, GY = static_cast<double>(SH) / DH;
  const bool across = GX < 1, down = GY < 1, cubic = Mode == 1;
  const std::vector<TSegment> xs = Segments(SW, DW, GX);
  TIEAccessScope read(Source, iebaRead);
  TIEAccessScope write(Dest, iebaWrite);

  // Rows j - 1 .. j + 2, the nearest existing row standing in beyond the edges.
  const std::size_t rowBytes = static_cast<std::size_t>(SW) * 3;
  std::vector<std::vector<Byte>> rows(4, std::vector<Byte>(rowBytes));
  auto load = [&](Integer j) {
    for (Integer k = 0; k < 4; ++k) {
      const Byte* src = Source.GetScanline(std::clamp(j - 1 + k, 0, SH - 1));
      std::copy(src, src + rowBytes, rows[static_cast<std::size_t>(k)].begin());
    }
  };
  auto P = [&](Integer rowOffset, Integer s, Integer c) -> Integer {
    return rows[static_cast<std::size_t>(rowOffset + 1)][static_cast<std::size_t>(std::clamp(s, 0, SW - 1)) * 3 + c];
  };
  auto value = [&](Integer s, Integer c, double M, double H) -> double {
    if (cubic) {
      auto acrossRow = [&](Integer r) { return IECubicInterpolate(P(r, s - 1, c), P(r, s, c), P(r, s + 1, c), P(r, s + 2, c), M); };
      if (across && down) {
        auto t = [&](Integer r) { return static_cast<Integer>(acrossRow(r)); };
        return IECubicInterpolate(t(-1), t(0), t(1), t(2), H);
      }
      if (across) return acrossRow(0);
      if (down) return IECubicInterpolate(P(-1, s, c), P(0, s, c), P(1, s, c), P(2, s, c), H);
      return P(0, s, c);
    }
    if (across && down)
      return (1 - H) * ((1 - M) * P(0, s, c) + M * P(0, s + 1, c)) + H * ((1 - M) * P(1, s, c) + M * P(1, s + 1, c));
    if (across) return (1 - M) * P(0, s, c) + M * P(0, s + 1, c);
    if (down) return (1 - H) * P(0, s, c) + H * P(1, s, c);
    return P(0, s, c);
  };

  std::vector<double> acc(static_cast<std::size_t>(DW) * 3, 0.0);
  std::vector<Byte> out(static_cast<std::size_t>(DW) * 3);
  const double norm = 1 / (GX * GY);
  Integer j = 0, dy = 0;
  double posY = 0;
  load(0);
  while (dy < DH) {
    const double sourceBorder = j + 1, destBorder = (dy + 1) * GY;
    // The last source row always ends at a destination border.
    const bool endsAtDest = sourceBorder + 0.0001 >= destBorder || j + 1 >= SH;
    const double boundary = endsAtDest ? destBorder : sourceBorder;
    const double J = boundary - posY;
    const double H = endsAtDest ? destBorder - j : 1;
    posY = boundary;
    Integer s = 0, d = 0;
    for (const TSegment& seg : xs) {
      const double M = seg.EndsAtDest ? (d + 1) * GX - s : 1;
      const double weight = seg.Length * J;
      for (Integer c = 0; c < 3; ++c) acc[static_cast<std::size_t>(d) * 3 + c] += weight * value(s, c, M, H);
      if (seg.EndsAtDest) ++d;
      else s = std::min(s + 1, SW - 1);
    }
    if (endsAtDest) {
      for (std::size_t i = 0; i < acc.size(); ++i) {
        out[i] = static_cast<Byte>(std::clamp(static_cast<Integer>(acc[i] * norm), 0, 255));
        acc[i] = 0;
      }
      IEResampleWriteRow(Dest, dy, out.data(), DW, 3, false);
      ++dy;
      if (OnProgress) OnProgress(Sender, static_cast<Integer>(static_cast<double>(dy) / DH * 100));
    } else if (j + 1 < SH) {
      load(++j);
    }
  }
  Source.UnmapAllRows();
  Dest.UnmapAllRows();
}
