// Projections of a picture onto a 1-bit destination: each destination pixel is the verdict over a
// block of source pixels that reaches back to the previous destination pixel's position, so thin
// dark (or light) lines survive any reduction.
#include <vector>

#include "image/model/resample/IEResample.h"
#include "image/model/resample/IEResampleRows.h"

namespace {

// First and last source index of each destination index's block.
void Blocks(Integer SrcLen, Integer DstLen, std::vector<Integer>& From, std::vector<Integer>& To) {
  const double ratio = static_cast<double>(SrcLen) / DstLen;
  From.assign(static_cast<std::size_t>(DstLen), 0);
  To.assign(static_cast<std::size_t>(DstLen), 0);
  for (Integer k = 1; k < DstLen; ++k) {
    From[static_cast<std::size_t>(k)] = static_cast<Integer>(ratio * (k - 1));
    To[static_cast<std::size_t>(k)] = static_cast<Integer>(ratio * k);
  }
}

// Hit(row, x) tells whether source pixel x of the row decides the verdict.
template <class F>
void Project(TIEBitmap& Source, TIEBitmap& Dest, bool LightWins, F Hit, TObject* Sender,
             const TIEProgressEvent& OnProgress) {
  const Integer SW = Source.GetWidth(), SH = Source.GetHeight();
  if (Dest.GetPixelFormat() != ie1g) Dest.Allocate(Dest.GetWidth(), Dest.GetHeight(), ie1g);
  const Integer DW = Dest.GetWidth(), DH = Dest.GetHeight();
  if (SW <= 0 || SH <= 0 || DW <= 0 || DH <= 0) return;
  std::vector<Integer> colFrom, colTo, rowFrom, rowTo;
  Blocks(SW, DW, colFrom, colTo);
  Blocks(SH, DH, rowFrom, rowTo);
  TIEAccessScope read(Source, iebaRead);
  TIEAccessScope write(Dest, iebaWrite);
  std::vector<Byte> hit(static_cast<std::size_t>(DW));
  std::vector<Byte> out(static_cast<std::size_t>(Dest.GetRowLen()));
  for (Integer j = 0; j < DH; ++j) {
    std::fill(hit.begin(), hit.end(), 0);
    for (Integer y = rowFrom[static_cast<std::size_t>(j)]; y <= rowTo[static_cast<std::size_t>(j)]; ++y) {
      const Byte* row = Source.GetScanline(y);
      for (Integer k = 0; k < DW; ++k)
        for (Integer x = colFrom[static_cast<std::size_t>(k)]; !hit[static_cast<std::size_t>(k)] && x <= colTo[static_cast<std::size_t>(k)]; ++x)
          hit[static_cast<std::size_t>(k)] = Hit(row, x);
    }
    // Dark wins: a white row whose hits turn black; light wins: a black row whose hits turn white.
    std::fill(out.begin(), out.end(), LightWins ? 0 : 255);
    for (Integer k = 0; k < DW; ++k)
      if (hit[static_cast<std::size_t>(k)]) IESetBit(out.data(), static_cast<Cardinal>(k), LightWins ? 1 : 0);
    std::memcpy(Dest.GetScanline(j), out.data(), out.size());
    if (OnProgress) OnProgress(Sender, static_cast<Integer>(j * 100 / (DH + 0.5)));
  }
  Source.UnmapAllRows();
  Dest.UnmapAllRows();
}

}  // namespace

void IEProject24To1Bit(TIEBitmap& Source, TIEBitmap& Dest, bool LightWins, TObject* Sender,
                       const TIEProgressEvent& OnProgress) {
  // A byte of exactly 128 is neither dark nor light.
  auto hit = [LightWins](const Byte* row, Integer x) -> Byte {
    const Byte* p = row + 3 * static_cast<std::size_t>(x);
    return LightWins ? p[0] > 128 && p[1] > 128 && p[2] > 128 : p[0] < 128 && p[1] < 128 && p[2] < 128;
  };
  Project(Source, Dest, LightWins, hit, Sender, OnProgress);
}

void IEProject1Bit(TIEBitmap& Source, TIEBitmap& Dest, bool LightWins) {
  auto hit = [LightWins](const Byte* row, Integer x) -> Byte {
    return (IEGetBit(row, static_cast<Cardinal>(x)) != 0) == LightWins;
  };
  Project(Source, Dest, LightWins, hit, nullptr, nullptr);
}
