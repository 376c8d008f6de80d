// TIEBitmap at ieTBitmap: storage in a platform bitmap, keeping in step with it, binding, and
// conversions there.
#include <cstring>

#include "image/model/core/IEBitUtils.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/kernels/IEOneBit.h"
#include "image/model/bitmap/IEPlatformBitmaps.h"
#include "platform/forms/Bitmap.h"

namespace {
TPixelFormat PlatformFormatOf(TIEPixelFormat Format) {
  switch (Format) {
    case ie1g:
      return pf1bit;
    case ie8p:
    case ie8g:
      return pf8bit;
    default:
      return pf24bit;
  }
}
}  // namespace

void TIEBitmap::BuildRowTable() {
  FRowTable.clear();
  if (!FTBitmap || FTBitmap->Empty()) return;
  const Integer h = FTBitmap->Height();
  FRowTable.resize(static_cast<std::size_t>(h));
  // Bottom-up rows one stride apart: row y lies y strides below row 0.
  Byte* top = static_cast<Byte*>(FTBitmap->ScanLine(0));
  const std::ptrdiff_t stride = FTBitmap->RowBytes();
  for (Integer y = 0; y < h; ++y) FRowTable[static_cast<std::size_t>(y)] = top - stride * y;
}

// A platform bitmap of the image's own when it has none.
void TIEBitmap::EnsureTBitmap() {
  if (FTBitmap) return;
  FOwnedTBitmap = std::make_unique<TBitmap>();
  FTBitmap = FOwnedTBitmap.get();
  FTBitmapNotOwned = false;
  FSynced = false;
}

void TIEBitmap::DropTBitmap() {
  FRowTable.clear();
  FOwnedTBitmap.reset();
  FTBitmap = nullptr;
  FTBitmapNotOwned = false;
  FSynced = false;
}

// Allocation step for ieTBitmap: the format is set on a 1 x 1 bitmap before the size, so no large
// picture is converted on the way.
void TIEBitmap::AllocateTBitmapStorage() {
  if (FPixelFormat == ie16g) FPixelFormat = ie8g;
  RefuseTBitmap(FPixelFormat);
  EnsureTBitmap();
  const TPixelFormat format = PlatformFormatOf(FPixelFormat);
  // A bitmap whose pixels or row table cannot be had leaves the image empty, not with a size and
  // no rows for the next reader to copy.
  try {
    if (FTBitmap->PixelFormat() != format || FTBitmap->Width() != FWidth || FTBitmap->Height() != FHeight) {
      FTBitmap->SetSize(1, 1);
      FTBitmap->SetPixelFormat(format);
      FTBitmap->SetSize(FWidth, FHeight);
    }
    if (FPixelFormat == ie8g) IESetGrayPalette(*FTBitmap);
    if (FPixelFormat == ie8p) {
      if (!FPalette) FPalette = std::make_unique<std::array<TIERGBTriple, 256>>();
      FPaletteLength = 256;
    } else {
      FPalette.reset();
      FPaletteLength = 0;
    }
    FBitCount = IEBitCountOf(FPixelFormat);
    FChannelCount = IEChannelCountOf(FPixelFormat);
    FRowLength = IEBitmapRowLen(FWidth, FBitCount, 32);
    BuildRowTable();
  } catch (...) {
    FTBitmap->SetHandle(nullptr);  // frees the pixels without making anything
    FRowTable.clear();
    FPalette.reset();
    FPaletteLength = 0;
    FWidth = FHeight = FRowLength = FBitCount = FChannelCount = 0;
    FSyncedGeneration = FTBitmap->Generation();
    FSynced = true;
    Full = false;
    throw;
  }
  FSyncedGeneration = FTBitmap->Generation();
  FSynced = true;
  Full = false;
}

// Assign and AssignImage at ieTBitmap: the platform bitmap (own or encapsulated) is kept and re-laid.
void TIEBitmap::TakeTBitmapLayoutOf(TIEBitmap& Source) {
  FWidth = Source.FWidth;
  FHeight = Source.FHeight;
  FPixelFormat = Source.FPixelFormat;
  AllocateTBitmapStorage();
}

// Rows of Source into this image; ie16g into ie8g (a platform bitmap's grey) takes the high byte.
void TIEBitmap::CopyRowsConverting(TIEBitmap& Source) {
  if (!(Source.FPixelFormat == ie16g && FPixelFormat == ie8g)) {
    CopyRowsFrom(Source);
    return;
  }
  const Integer height = std::min(FHeight, Source.FHeight), width = std::min(FWidth, Source.FWidth);
  for (Integer y = 0; y < height; ++y) {
    const Byte* src = Source.MapRow(y);
    Byte* dst = GetScanline(y);
    // Little-endian words: the high byte is the second.
    for (Integer x = 0; x < width; ++x) dst[x] = src[2 * x + 1];
    Source.UnmapRow(y);
  }
  UnmapAllRows();
}

void TIEBitmap::SyncTBitmapIfChanged() {
  if (!FTBitmap || (FSynced && FTBitmap->Generation() == FSyncedGeneration)) return;
  SyncFromTBitmap();
}

void TIEBitmap::SyncFromTBitmap() {
  if (FLocation != ieTBitmap || !FTBitmap) return;
  TBitmap& bitmap = *FTBitmap;
  // Rows are read as 1, 8 or 24 bits per pixel: a bitmap in any other format is brought to 24 bits
  // first, or rows would be read past their end.
  const TPixelFormat platform = bitmap.PixelFormat();
  if (platform != pf1bit && platform != pf8bit && platform != pf24bit) bitmap.SetPixelFormat(pf24bit);
  TIEPixelFormat format = ie24RGB;
  if (platform == pf1bit) format = ie1g;
  else if (platform == pf8bit) format = FIsAlphaChannel || IEIsGrayPalette(bitmap) ? ie8g : ie8p;
  if (bitmap.Width() != FWidth || bitmap.Height() != FHeight || format != FPixelFormat) {
    FWidth = bitmap.Width();
    FHeight = bitmap.Height();
    FPixelFormat = format;
    FBitCount = IEBitCountOf(format);
    FChannelCount = IEChannelCountOf(format);
    FRowLength = IEBitmapRowLen(FWidth, FBitCount, 32);
  }
  // Rows that cannot be listed leave the image empty (until the platform bitmap changes again), not
  // with a size and no rows.
  try {
    BuildRowTable();
    if (FAlphaChannel && (FAlphaChannel->FWidth != FWidth || FAlphaChannel->FHeight != FHeight))
      FAlphaChannel->Allocate(FWidth, FHeight, ie8g);
  } catch (...) {
    FRowTable.clear();
    FAlphaChannel.reset();
    FWidth = FHeight = FRowLength = 0;
    FSyncedGeneration = bitmap.Generation();
    FSynced = true;
    throw;
  }
  if (format == ie8p) {
    if (!FPalette) FPalette = std::make_unique<std::array<TIERGBTriple, 256>>();
    FPaletteLength = 256;
    RGBQUAD table[256];
    const UINT n = bitmap.Empty() ? 0 : GetDIBColorTable(bitmap.CanvasDC(), 0, 256, table);
    for (UINT i = 0; i < n; ++i) (*FPalette)[i] = TIERGBTriple{table[i].rgbBlue, table[i].rgbGreen, table[i].rgbRed};
  } else {
    FPalette.reset();
    FPaletteLength = 0;
  }
  FSyncedGeneration = bitmap.Generation();
  FSynced = true;
}

void TIEBitmap::SyncTBitmapPalette() {
  if (FLocation != ieTBitmap || !FTBitmap || FPaletteLength < 1 || !FPalette) return;
  IESetTBitmapColorTable(*FTBitmap, FPalette->data(), FPaletteLength);
  // The palette is this image's own: nothing to read back.
  FSyncedGeneration = FTBitmap->Generation();
}

TBitmap* TIEBitmap::GetTBitmap() {
  SetLocation(ieTBitmap);
  EnsureTBitmap();
  SyncTBitmap();
  return FTBitmap;
}

TCanvas* TIEBitmap::GetCanvas() { return GetTBitmap()->Canvas(); }

void TIEBitmap::EncapsulateTBitmap(TBitmap* Bitmap, bool FreeOld) {
  if (FreeOld) FreeImage(true);
  if (!Bitmap) return;
  if (Bitmap != FTBitmap) {
    // The storage held so far goes; it is never left allocated behind the bound bitmap.
    FreeImage(false);
    FTBitmap = Bitmap;
  }
  FTBitmapNotOwned = FOwnedTBitmap.get() != Bitmap;
  FLocation = ieTBitmap;
  FSynced = false;
  SyncFromTBitmap();
}

void TIEBitmap::ResizeTBitmap(Integer NewWidth, Integer NewHeight) {
  EnsureTBitmap();
  // The platform bitmap keeps the picture at the top left (pf1bit too).
  FTBitmap->SetSize(NewWidth, NewHeight);
  SyncFromTBitmap();
  Full = false;
}

void TIEBitmap::ConvertAtTBitmap(TIEPixelFormat NewFormat) {
  SyncTBitmap();
  // Refused before anything changes: the old pixels stay.
  RefuseTBitmap(NewFormat);
  const TIEPixelFormat target = NewFormat == ie16g ? ie8g : NewFormat;
  if (target == FPixelFormat) return;
  if (target == ieNull) {
    FreeImage(false);
    FPixelFormat = ieNull;
    return;
  }
  if (!FTBitmap || FTBitmap->Empty()) {
    EnsureTBitmap();
    FTBitmap->SetPixelFormat(PlatformFormatOf(target));
    if (target == ie8g) IESetGrayPalette(*FTBitmap);
    FSynced = false;
    SyncFromTBitmap();
    FPixelFormat = target;
    return;
  }
  if (FPixelFormat == ie1g && target == ie24RGB) {
    std::unique_ptr<TBitmap> clone = IECloneTBitmap(*FTBitmap);
    TIEIOProgressRec silent;
    IETBitmap1To24(*clone, *FTBitmap, silent);
    SyncFromTBitmap();
    Full = false;
    return;
  }
  if (FPixelFormat == ie24RGB && target == ie1g) {
    // Converted where it lies: a temporary image bound to the platform bitmap (which it leaves
    // behind when it goes).
    {
      TIEBitmap bound;
      bound.EncapsulateTBitmap(FTBitmap, false);
      TIEIOProgressRec silent;
      if (OneBitMethod == 0) IEConvertTo1BitOrdered(bound, silent);
      else IEConvertTo1BitThreshold(bound, -1, silent);
    }
    FSynced = false;
    SyncFromTBitmap();
    Full = false;
    return;
  }
  // Every other pair goes through a copy converted in memory and comes back in the new format, so
  // the platform bitmap's rows always hold what the format says.
  TIEBitmap work;
  work.Assign(*this);
  work.ConvertTo(target);
  Assign(work);
}
