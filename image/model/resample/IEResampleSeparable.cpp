// Separable filtering: a horizontal pass through integer contributor lists into a work image of the
// destination's width, then a vertical pass into the destination.
#include <algorithm>
#include <cmath>
#include <vector>

#include "image/model/resample/IEResample.h"
#include "image/model/resample/IEResampleRows.h"

namespace {

// One source sample's share in a destination pixel. Index has already been folded into the source
// range, so both passes use it without a bounds check.
struct TContributor {
  Integer Index, Weight;
};
using TContributors = std::vector<std::vector<TContributor>>;

// Weights of 256ths, rounded half to even; first and last destination pixels map onto the source's.
TContributors Contributors(Integer SrcLen, Integer DstLen, const TIEResampleFilterEntry& Filter) {
  // Going from 5 samples to 3 gives 2 / 4 = 0.5, so destination pixels 0, 1 and 2 are centred on
  // source 0, 2 and 4. A length of 1 would give a zero divisor or a zero scale here, so the plain
  // ratio of lengths is used then.
  const double scale = SrcLen == 1 || DstLen == 1 ? static_cast<double>(DstLen) / SrcLen
                                                  : static_cast<double>(DstLen - 1) / (SrcLen - 1);
  const bool reducing = scale < 1;
  // When reducing, the kernel is stretched so that no source sample is skipped: a support of 1 at
  // scale 0.5 reaches 2 samples to each side.
  const double reach = reducing ? Filter.Support / scale : Filter.Support;
  TContributors lists(static_cast<std::size_t>(DstLen));
  for (Integer i = 0; i < DstLen; ++i) {
    const double c = i / scale;
    for (Integer j = static_cast<Integer>(std::floor(c - reach)); j <= static_cast<Integer>(std::ceil(c + reach)); ++j) {
      // The stretched kernel covers more samples, so its weights are multiplied by scale to keep
      // their sum near 256. At scale 0.5 a triangle kernel of support 1 gives 64, 128 and 64.
      const double weight = reducing ? Filter.Kernel((c - j) * scale) * 256 * scale : Filter.Kernel(c - j) * 256;
      const Integer w = static_cast<Integer>(std::nearbyint(weight));
      if (w == 0) continue;
      // Samples beyond an edge are reflected. With 5 source samples, -2 becomes 2 and 6 becomes 3.
      // The clamp catches a reach longer than the source itself: with 2 samples, -3 becomes 3 and
      // then 1. One index may therefore occur more than once in a list, and its weights simply add
      // up.
      const Integer mirrored = j < 0 ? -j : j < SrcLen ? j : 2 * SrcLen - 1 - j;
      lists[static_cast<std::size_t>(i)].push_back({std::clamp(mirrored, 0, SrcLen - 1), w});
    }
  }
  return lists;
}

// Divides by the weights really used, not by a fixed 256, so rounded or dropped weights do not
// change the brightness of an even area. A negative quotient becomes 0, one above 255 becomes 255,
// and an empty list gives 0.
Byte Settle(Integer Sum, Integer WeightSum) {
  const Int64 v = WeightSum != 0 ? Sum / WeightSum : static_cast<Int64>(static_cast<Cardinal>(Sum) >> 8);
  return static_cast<Byte>(std::clamp<Int64>(v, 0, 255));
}

}  // namespace

// The scale comes from the size Dest already has, so the caller sizes it first. Its rows need
// three bytes per pixel when the source is 24-bit or 1-bit. A filter that is not separable, or an
// empty picture, returns with Dest untouched.
void IEResampleSeparable(TIEBitmap& Source, TIEBitmap& Dest, TResampleFilter Filter, TObject* Sender,
                         const TIEProgressEvent& OnProgress) {
  const Integer SW = Source.GetWidth(), SH = Source.GetHeight(), DW = Dest.GetWidth(), DH = Dest.GetHeight();
  if (!IEIsSeparableFilter(Filter) || SW <= 0 || SH <= 0 || DW <= 0 || DH <= 0) return;
  const bool oneBit = Source.GetPixelFormat() == ie1g;
  // A 1-bit source counts as one channel because its rows are read as 0 or 255 and filtered as
  // grey.
  const Integer ch = Source.GetPixelFormat() == ie24RGB ? 3 : 1;
  TIEAccessScope read(Source, iebaRead);
  TIEAccessScope write(Dest, iebaWrite);
  std::vector<Byte> scratch;
  if (SW < 2 && SH < 2) {
    // Nothing to filter: every destination pixel is the source's one pixel.
    const Byte* first = IEResampleReadRow(Source, 0, scratch);
    const std::vector<Byte> pixel(first, first + ch);
    std::vector<Byte> row(static_cast<std::size_t>(DW) * ch);
    for (Integer x = 0; x < DW; ++x) std::copy(pixel.begin(), pixel.end(), row.begin() + static_cast<std::ptrdiff_t>(x) * ch);
    for (Integer y = 0; y < DH; ++y) IEResampleWriteRow(Dest, y, row.data(), DW, ch, oneBit);
    Source.UnmapAllRows();
    Dest.UnmapAllRows();
    return;
  }
  const TIEResampleFilterEntry& filter = IEResampleFilters[Filter];
  // The extra 0.5 keeps the percentage below 100: with DW and SH both 100, the last step gives
  // 20000 / 200.5, cut to 99.
  const double progressBase = DW + SH + 0.5;
  auto report = [&](Integer step) {
    if (OnProgress) OnProgress(Sender, static_cast<Integer>(step * 100 / progressBase));
  };

  // Horizontal pass into DW x SH.
  const std::size_t workStride = static_cast<std::size_t>(DW) * ch;
  // The whole intermediate picture stays in memory, because a destination row may need several
  // work rows at once while the source rows are read just once, from top to bottom.
  std::vector<Byte> work(workStride * static_cast<std::size_t>(SH));
  {
    const TContributors across = Contributors(SW, DW, filter);
    for (Integer y = 0; y < SH; ++y) {
      const Byte* src = IEResampleReadRow(Source, y, scratch);
      Byte* out = work.data() + workStride * static_cast<std::size_t>(y);
      for (Integer x = 0; x < DW; ++x) {
        Integer sum[3] = {0, 0, 0}, weights = 0;
        for (const TContributor& c : across[static_cast<std::size_t>(x)]) {
          weights += c.Weight;
          const Byte* p = src + static_cast<std::size_t>(c.Index) * ch;
          for (Integer k = 0; k < ch; ++k) sum[k] += c.Weight * p[k];
        }
        for (Integer k = 0; k < ch; ++k) out[static_cast<std::size_t>(x) * ch + k] = Settle(sum[k], weights);
      }
      report(y + 1);
    }
  }

  // Vertical pass, a whole destination row at a time (a file-backed destination maps one row per
  // write). Progress still counts destination columns, spread over the rows.
  const TContributors down = Contributors(SH, DH, filter);
  // Contributors of the vertical pass depend on the row alone, so one weight sum serves the whole
  // row and each work row is added in memory order.
  std::vector<Integer> sums(workStride);
  std::vector<Byte> out(workStride);
  Integer columnsReported = 0;
  for (Integer y = 0; y < DH; ++y) {
    std::fill(sums.begin(), sums.end(), 0);
    Integer weights = 0;
    for (const TContributor& c : down[static_cast<std::size_t>(y)]) {
      weights += c.Weight;
      const Byte* in = work.data() + workStride * static_cast<std::size_t>(c.Index);
      for (std::size_t i = 0; i < workStride; ++i) sums[i] += c.Weight * in[i];
    }
    for (std::size_t i = 0; i < workStride; ++i) out[i] = Settle(sums[i], weights);
    IEResampleWriteRow(Dest, y, out.data(), DW, ch, oneBit);
    // For 10 columns over 4 rows this gives 2, 5, 7 and 10, so exactly DW steps are reported
    // whatever the height. The product is taken in 64 bits so that large pictures do not overflow
    // it.
    const Integer columnsDone = static_cast<Integer>(static_cast<Int64>(y + 1) * DW / DH);
    for (; columnsReported < columnsDone; ++columnsReported) report(SH + columnsReported + 1);
  }
  Source.UnmapAllRows();
  Dest.UnmapAllRows();
}
