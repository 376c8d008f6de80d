// TIEBitmap drawn into an ie24RGB image (the views' drawing routine and its wrappers), and alpha
// rectangles merged between images.
#include <algorithm>
#include <cmath>
#include <optional>
#include <cstring>
#include <vector>

#include "image/model/bitmap/IEBitmap.h"
#include "image/model/core/IERectClip.h"
#include "image/model/bitmap/IERenderRows.h"
#include "image/model/resample/IEResample.h"

namespace {
// Used for the edges of an update rectangle that takes in everything when the caller passes none.
// Its negation also fits a 32-bit integer, so the max and min against it leave the drawn
// rectangle's own edges as they are.
constexpr Integer WideRect = 2147483646;

// Rounds towards zero and saturates before the cast, because casting a double outside the integer
// range is undefined behaviour. -2.7 gives -2.
Integer Trunc(double v) { return static_cast<Integer>(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0)); }
// High is raised to Low when it is smaller, since std::clamp requires ordered bounds. The value
// comes in as Int64, so sums made by the caller cannot wrap before they are limited.
Integer Clip(Int64 v, Integer Low, Integer High) { return static_cast<Integer>(std::clamp<Int64>(v, Low, std::max(Low, High))); }

// A map that the call builds: entry i for destination position Origin + i.
void BuildMap(std::vector<Integer>& Map, Integer Count, double Scale, Integer Source) {
  // Nearest-neighbour sampling: with Scale 2 and Source 10 the entries are 10, 12, 14 and so on;
  // with Scale 0.5 each source position appears twice.
  Map.resize(static_cast<std::size_t>(Count));
  for (Integer i = 0; i < Count; ++i) Map[i] = Trunc(i * Scale + Source);
}

// Pulls Last in while the map sends it beyond the source's Limit (or beyond the map itself); false
// when an entry that stays is not a source position, which would read outside the source.
bool TrimToMap(const std::vector<Integer>& Map, Integer Origin, Integer First, Integer& Last, Integer Limit) {
  // The map covers Origin to Origin + size - 1, so Last must be inside that span before the loop
  // below indexes with it.
  Last = static_cast<Integer>(std::min<Int64>(Last, Int64(Origin) + static_cast<Int64>(Map.size()) - 1));
  while (Last >= First && Map[Last - Origin] >= Limit) --Last;
  // The trimming only proves the last entry good. A map handed in by the caller need not rise
  // steadily, so every remaining entry is checked.
  for (Integer i = First; i <= Last; ++i)
    if (Map[i - Origin] < 0 || Map[i - Origin] >= Limit) return false;
  // A range trimmed to nothing also counts as sound; the caller has to test First against Last
  // itself.
  return true;
}
}  // namespace

// Plain unfiltered drawing: the row table and both maps start empty, are built for this one call
// and vanish with it.
void TIEBitmap::RenderToTIEBitmap(TIEBitmap& Dest, Integer DstX, Integer DstY, Integer DstWidth, Integer DstHeight,
                                  Integer SrcX, Integer SrcY, Integer SrcWidth, Integer SrcHeight, bool EnableAlpha,
                                  Integer Transparency) {
  std::vector<Byte*> rows;
  std::vector<Integer> columnMap, rowMap;
  RenderToTIEBitmap(Dest, rows, columnMap, rowMap, nullptr, DstX, DstY, DstWidth, DstHeight, SrcX, SrcY, SrcWidth,
                    SrcHeight, EnableAlpha, false, Transparency, rfNone, true, 0);
}

// Clips both rectangles, then either hands over to RenderFiltered or fills a TIERenderJob for the
// row renderer of this pixel format. RowCache, ColumnMap and RowMap go in and out: with FreeTables
// false the caller gets them back for the next call. A map that is not empty is used as it stands,
// entry 0 belonging to the clipped DX or DY, so the caller must empty it when the geometry
// changes.
void TIEBitmap::RenderToTIEBitmap(TIEBitmap& Dest, std::vector<Byte*>& RowCache, std::vector<Integer>& ColumnMap,
                                  std::vector<Integer>& RowMap, const RECT* UpdateRect, Integer DstX, Integer DstY,
                                  Integer DstWidth, Integer DstHeight, Integer SrcX, Integer SrcY, Integer SrcWidth,
                                  Integer SrcHeight, bool EnableAlpha, bool ReuseRows, Integer Transparency,
                                  TResampleFilter Filter, bool FreeTables, Byte Mode) {
  TIEAccessScope readOnly(*this, iebaRead);
  SyncTBitmap();
  const Integer destWidth = Dest.GetWidth(), destHeight = Dest.GetHeight();
  if (Dest.FPixelFormat != ie24RGB || Dest.IsEmpty() || IsEmpty() || &Dest == this) return;
  // Zero sizes would divide by zero in the scales below. Negative ones pass here but are clipped
  // to 0 further down and end at the second size test.
  if (DstWidth == 0 || DstHeight == 0 || SrcWidth == 0 || SrcHeight == 0) return;
  if (DstY > destHeight - 1 || DstX > destWidth - 1) return;
  // The scales come from the rectangles before clipping, so a partly hidden drawing keeps the same
  // zoom as a fully visible one.
  const double scaleY = static_cast<double>(SrcHeight) / DstHeight;
  const double scaleX = static_cast<double>(SrcWidth) / DstWidth;

  // Clip the destination rectangle to Dest, cutting the source rectangle by the same share.
  Int64 dstX = DstX, dstY = DstY, dstW = DstWidth, dstH = DstHeight, srcX = SrcX, srcY = SrcY, srcW = SrcWidth,
        srcH = SrcHeight;
  // Example: DstY -10, DstHeight 100 and SrcHeight 50 give scaleY 0.5 and a cut of 5. The drawing
  // then starts at row 0 with 90 rows, read from 45 source rows that begin 5 lower.
  if (dstY < 0) {
    dstH += dstY;
    const Int64 cut = Trunc(-dstY * scaleY);
    srcH -= cut;
    srcY += cut;
    dstY = 0;
  }
  if (dstX < 0) {
    dstW += dstX;
    const Int64 cut = Trunc(-dstX * scaleX);
    srcW -= cut;
    srcX += cut;
    dstX = 0;
  }
  // The source is cut first, because the excess is worked out from dstH, which the next line
  // overwrites. Going on with 90 rows at row 0 of an 80-row Dest: the excess is 10, srcH drops
  // from 45 to 40 and dstH becomes 80.
  if (dstY + dstH > destHeight) {
    srcH -= Trunc((dstY + dstH - destHeight) * scaleY);
    dstH = destHeight - dstY;
  }
  if (dstX + dstW > destWidth) {
    srcW -= Trunc((dstX + dstW - destWidth) * scaleX);
    dstW = destWidth - dstX;
  }
  // From here the values fit Integer again. A source start outside the image is moved to the
  // nearest edge and the size is limited separately, so SX + SW may still pass the image's width;
  // the trimming further down deals with that.
  const Integer DX = Clip(dstX, 0, destWidth - 1), DY = Clip(dstY, 0, destHeight - 1);
  const Integer DW = Clip(dstW, 0, destWidth), DH = Clip(dstH, 0, destHeight);
  const Integer SX = Clip(srcX, 0, FWidth - 1), SY = Clip(srcY, 0, FHeight - 1);
  const Integer SW = Clip(srcW, 0, FWidth), SH = Clip(srcH, 0, FHeight);
  if (DW == 0 || DH == 0 || SW == 0 || SH == 0) return;

  // Filtering is only worth its cost when the size changes, and only these two formats have
  // kernels. RenderFiltered comes back into this method with rfNone and equal sizes, so the
  // recursion ends after one level.
  if (Filter != rfNone && (DW != SW || DH != SH) && (FPixelFormat == ie1g || FPixelFormat == ie24RGB)) {
    RenderFiltered(Dest, RowCache, UpdateRect, DX, DY, DW, DH, SX, SY, SW, SH, EnableAlpha, ReuseRows, Transparency,
                   Filter, Mode);
    return;
  }

  // An ieFile destination keeps one row at a time: no row table, rows mapped as they are drawn.
  const bool rowTable = Dest.FLocation != ieFile;
  // A table of the right length is taken as valid and not rebuilt. A caller that keeps RowCache
  // must empty it when Dest's rows move in memory, or the renderer writes through stale pointers.
  const bool ownRows = rowTable && RowCache.size() != static_cast<std::size_t>(destHeight);
  if (ownRows) {
    RowCache.resize(static_cast<std::size_t>(destHeight));
    for (Integer y = 0; y < destHeight; ++y) RowCache[y] = Dest.GetScanline(y);
  }
  TIERenderJob job;
  // Fixed-point source steps per destination pixel: equal sizes give exactly IEOneToOneStep, 50
  // source columns over 100 destination columns give half of it.
  job.XStep = Trunc(static_cast<double>(SW) / DW * IEOneToOneStep);
  job.YStep = Trunc(static_cast<double>(SH) / DH * IEOneToOneStep);
  const RECT wide{-WideRect, -WideRect, WideRect, WideRect};
  const RECT& update = UpdateRect ? *UpdateRect : wide;
  // All four bounds are inclusive, the update rectangle's right and bottom too: DX 10 with DW 5
  // covers columns 10 to 14.
  Integer left = std::max<Integer>(update.left, DX);
  Integer right = std::min<Integer>({update.right, DX + DW - 1, destWidth - 1});
  Integer top = std::max<Integer>(update.top, DY);
  Integer bottom = std::min<Integer>({update.bottom, DY + DH - 1, destHeight - 1});
  // An update rectangle beside the drawn one draws nothing (clamping alone would keep an edge column).
  const bool outside = left > right || top > bottom;
  left = std::clamp(left, 0, destWidth - 1);
  // With right at -1 and left at least 0, the test before rendering fails, which is how an update
  // rectangle beside the drawing draws nothing.
  right = outside ? -1 : std::clamp(right, 0, destWidth - 1);
  top = std::clamp(top, 0, destHeight - 1);
  bottom = std::clamp(bottom, 0, destHeight - 1);
  // A channel marked Full hides nothing, so it is left out and the cheaper opaque road stays
  // possible.
  TIEBitmap* alpha = EnableAlpha && FAlphaChannel && !FAlphaChannel->Full ? FAlphaChannel.get() : nullptr;
  // Maps can be skipped only for an opaque 1:1 drawing of a 24-bit image without display
  // adjustments, where rows are copied as blocks. Any other case looks up source positions one by
  // one.
  const bool needsMaps = !(job.XStep == IEOneToOneStep && job.YStep == IEOneToOneStep && FPixelFormat == ie24RGB &&
                           Transparency >= 255 && !alpha && !IERenderAdjusts(*this, Mode));
  if (!needsMaps) {
    // Block copies read source column x - DX + SX: a source rectangle past the image's edge stops there.
    right = static_cast<Integer>(std::min<Int64>(right, Int64(DX) + FWidth - SX - 1));
    // Example: with FHeight 100, SY 90 and DY 0, bottom is at most 9, which reads source row 99.
    bottom = static_cast<Integer>(std::min<Int64>(bottom, Int64(DY) + FHeight - SY - 1));
  }
  // Recorded before the maps are built, because afterwards empty() no longer tells whose they are.
  const bool ownColumns = needsMaps && ColumnMap.empty(), ownRowMap = needsMaps && RowMap.empty();
  // Uses the scale from before clipping and not SW / DW, which the truncated cuts may have shifted
  // slightly.
  if (ownColumns) BuildMap(ColumnMap, DW, scaleX, SX);
  if (ownRowMap) BuildMap(RowMap, DH, scaleY, SY);
  // Maps of the caller's or built here, sources past the image's edge are not drawn.
  bool sound = true;
  if (!ColumnMap.empty()) sound = TrimToMap(ColumnMap, DX, left, right, FWidth);
  // TrimToMap stands on the left of && so that bottom is trimmed even when the columns were
  // already found unsound.
  if (!RowMap.empty()) sound = TrimToMap(RowMap, DY, top, bottom, FHeight) && sound;

  // The second argument asks for a blending renderer, needed for partial transparency or a usable
  // alpha channel. The result may be null and is tested below.
  TIERowRenderer render = IERowRenderer(FPixelFormat, Transparency < 255 || alpha);
  if (sound && render && left <= right && top <= bottom && (!needsMaps || (left >= DX && top >= DY))) {
    job.Source = this;
    job.Alpha = alpha;
    job.Dest = &Dest;
    // A null table tells the renderer to map each destination row as it goes.
    job.RowTable = rowTable ? RowCache.data() : nullptr;
    job.RowLen = Dest.FRowLength;
    // The maps are passed on shifted, so that their entry 0 belongs to left and top. With DX 10
    // and left 14 the renderer starts at entry 4, which is why left must not be below DX.
    job.ColumnMap = ColumnMap.empty() ? nullptr : ColumnMap.data() + (left - DX);
    job.RowMap = RowMap.empty() ? nullptr : RowMap.data() + (top - DY);
    job.Left = left;
    job.Top = top;
    job.Right = right;
    job.Bottom = bottom;
    job.DX = DX;
    job.DY = DY;
    job.SX = SX;
    job.SY = SY;
    job.Transparency = Transparency;
    job.ReuseRows = ReuseRows && rowTable;
    job.Mode = Mode;
    // Optional, because the scope is wanted only with an alpha channel yet has to last until the
    // rendering is over.
    std::optional<TIEAccessScope> readAlpha;
    if (alpha) readAlpha.emplace(*alpha, iebaRead);
    try {
      render(job);
    } catch (const std::exception&) {
      // A row that cannot be drawn ends the drawing; the tables are still released or handed back.
    }
    if (alpha) alpha->UnmapAllRows();
  }
  UnmapAllRows();
  Dest.UnmapAllRows();
  // Only tables built in this call are emptied; those the caller brought along stay untouched
  // whatever FreeTables says.
  if (FreeTables) {
    if (ownRows) RowCache.clear();
    if (ownColumns) ColumnMap.clear();
    if (ownRowMap) RowMap.clear();
  }
}

// The filtered road: the source rectangle (clipped to the image) scaled by the kernels into a
// temporary of the destination size, then drawn 1:1 with the caller's row table and update rectangle.
void TIEBitmap::RenderFiltered(TIEBitmap& Dest, std::vector<Byte*>& RowCache, const RECT* UpdateRect, Integer DX,
                               Integer DY, Integer DW, Integer DH, Integer SX, Integer SY, Integer SW, Integer SH,
                               bool EnableAlpha, bool ReuseRows, Integer Transparency, TResampleFilter Filter,
                               Byte Mode) {
  // The caller limited start and size separately, so the rectangle can still reach past the right
  // or bottom edge.
  SW = std::min(SW, FWidth - SX);
  SH = std::min(SH, FHeight - SY);
  const bool withAlpha = EnableAlpha && FAlphaChannel;
  const bool projection = Filter == rfProjectBW || Filter == rfProjectWB;
  // The scaled picture is already at destination size, so it is drawn from 0, 0 with fresh maps;
  // the caller's maps refer to positions in the unscaled source. RowCache can be shared because
  // Dest is the same.
  auto drawScaled = [&](TIEBitmap& scaled) {
    std::vector<Integer> columnMap, rowMap;
    scaled.RenderToTIEBitmap(Dest, RowCache, columnMap, rowMap, UpdateRect, DX, DY, DW, DH, 0, 0, DW, DH, EnableAlpha,
                             ReuseRows, Transparency, rfNone, true, Mode);
  };
  // A bilevel image being narrowed becomes grey directly, without a resampled copy. The projection
  // filters and images with alpha take the general road below.
  if (FPixelFormat == ie1g && SW >= DW && !projection && !withAlpha) {
    TIEBitmap grey(DW, DH, ie24RGB);
    // Takes the corners of the source rectangle as inclusive positions, hence the - 1.
    IEShrink1BitToGray(*this, SX, SY, SX + SW - 1, SY + SH - 1, grey);
    drawScaled(grey);
    return;
  }
  auto scaled = ResampledRect(SX, SY, SW, SH, DW, DH, Filter, withAlpha);
  // The display settings are read from the image being drawn, so the temporary needs them for the
  // second pass to adjust colours as this image would.
  scaled->RedOffset = RedOffset;
  scaled->GreenOffset = GreenOffset;
  scaled->BlueOffset = BlueOffset;
  scaled->AdjustEnabled = AdjustEnabled;
  scaled->Contrast = Contrast;
  drawScaled(*scaled);
}

// Wraps Bitmap in a temporary TIEBitmap, so it goes through the same clipping and rendering. As
// there, nothing is drawn unless the wrapped image is ie24RGB.
void TIEBitmap::RenderToTBitmap(TBitmap& Bitmap, std::vector<Byte*>& RowCache, std::vector<Integer>& ColumnMap,
                                std::vector<Integer>& RowMap, const RECT* UpdateRect, Integer DstX, Integer DstY,
                                Integer DstWidth, Integer DstHeight, Integer SrcX, Integer SrcY, Integer SrcWidth,
                                Integer SrcHeight, bool EnableAlpha, bool ReuseRows, Integer Transparency,
                                TResampleFilter Filter, bool FreeTables, Byte Mode) {
  TIEBitmap wrapper;
  wrapper.EncapsulateTBitmap(&Bitmap, true);
  RenderToTIEBitmap(wrapper, RowCache, ColumnMap, RowMap, UpdateRect, DstX, DstY, DstWidth, DstHeight, SrcX, SrcY,
                    SrcWidth, SrcHeight, EnableAlpha, ReuseRows, Transparency, Filter, FreeTables, Mode);
}

// One-off drawing with the alpha channel honoured and nothing kept between calls.
void TIEBitmap::DrawToTIEBitmap(TIEBitmap& Dest, Integer DstX, Integer DstY, Integer DstWidth, Integer DstHeight,
                                Integer SrcX, Integer SrcY, Integer SrcWidth, Integer SrcHeight, Integer Transparency,
                                TResampleFilter Filter, Byte Mode) {
  std::vector<Byte*> rows;
  std::vector<Integer> columnMap, rowMap;
  RenderToTIEBitmap(Dest, rows, columnMap, rowMap, nullptr, DstX, DstY, DstWidth, DstHeight, SrcX, SrcY, SrcWidth,
                    SrcHeight, true, false, Transparency, Filter, true, Mode);
}

void TIEBitmap::DrawToTBitmap(TBitmap& Bitmap, Integer DstX, Integer DstY, Integer DstWidth, Integer DstHeight,
                              Integer SrcX, Integer SrcY, Integer SrcWidth, Integer SrcHeight, Integer Transparency,
                              TResampleFilter Filter, Byte Mode) {
  TIEBitmap wrapper;
  wrapper.EncapsulateTBitmap(&Bitmap, true);
  DrawToTIEBitmap(wrapper, DstX, DstY, DstWidth, DstHeight, SrcX, SrcY, SrcWidth, SrcHeight, Transparency, Filter, Mode);
}

// Keeps the larger alpha of each pair of pixels: 100 under 180 becomes 180, while 180 under 100
// stays. Opacity in Dest can therefore grow but not shrink. Both channels must be ie8g and
// distinct.
void TIEBitmap::MergeAlphaRectTo(TIEBitmap& Dest, Integer SrcX, Integer SrcY, Integer DstX, Integer DstY, Integer Width,
                                 Integer Height) {
  TIEBitmap* src = GetAlphaChannel();
  TIEBitmap* dst = Dest.GetAlphaChannel();
  if (!src || !dst || src == dst || src->FPixelFormat != ie8g || dst->FPixelFormat != ie8g) return;
  // Each axis is clipped twice with the roles swapped, since either the destination or the source
  // start may be negative.
  IEClipToOrigin(DstX, SrcX, Width);
  IEClipToOrigin(DstY, SrcY, Height);
  IEClipToOrigin(SrcX, DstX, Width);
  IEClipToOrigin(SrcY, DstY, Height);
  // The far edges are limited next; a start beyond an image makes the size negative, which the
  // following test catches.
  Width = static_cast<Integer>(std::min<Int64>({Width, Int64(src->FWidth) - SrcX, Int64(dst->FWidth) - DstX}));
  Height = static_cast<Integer>(std::min<Int64>({Height, Int64(src->FHeight) - SrcY, Int64(dst->FHeight) - DstY}));
  if (Width <= 0 || Height <= 0) return;
  TIEAccessScope readSource(*src, iebaRead);
  // Write access alone would not do: the maximum needs the values already in the destination.
  TIEAccessScope readWrite(*dst, iebaRead | iebaWrite);
  for (Integer y = 0; y < Height; ++y) {
    const Byte* s = src->GetScanline(SrcY + y) + SrcX;
    Byte* d = dst->GetScanline(DstY + y) + DstX;
    for (Integer x = 0; x < Width; ++x) d[x] = std::max(d[x], s[x]);
  }
  src->UnmapAllRows();
  dst->UnmapAllRows();
}
