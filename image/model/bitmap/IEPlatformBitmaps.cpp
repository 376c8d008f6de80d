// Routines over platform bitmaps.
#include "image/model/bitmap/IEPlatformBitmaps.h"

#include <cstring>
#include <vector>

#include "image/model/bitmap/IEBitmap.h"
#include "platform/forms/Bitmap.h"

namespace {
TIEOneBitExpansion OneBitExpansion;
bool OneBitExpansionBuilt = false;

// Room is made for 256 entries, then the vector shrinks to the number GetDIBColorTable reports, so
// size() tells callers how many entries exist: at most 2 for a 1-bit bitmap, none where the pixels
// are not indexes.
std::vector<RGBQUAD> ReadColorTable(TBitmap& Bitmap) {
  std::vector<RGBQUAD> table(256);
  if (Bitmap.Empty()) {
    table.clear();
    return table;
  }
  table.resize(GetDIBColorTable(Bitmap.CanvasDC(), 0, 256, table.data()));
  return table;
}

// The form framework's way to replace a colour table: a logical palette, which also becomes the
// DIB colour table.
void WriteColorTable(TBitmap& Bitmap, const std::vector<RGBQUAD>& Table) {
  std::vector<TIERGBTriple> colors;
  for (const RGBQUAD& q : Table) colors.push_back(TIERGBTriple{q.rgbBlue, q.rgbGreen, q.rgbRed});
  IESetTBitmapColorTable(Bitmap, colors.data(), static_cast<Integer>(colors.size()));
}
}  // namespace

void IESetTBitmapColorTable(TBitmap& Bitmap, const TIERGBTriple* Colors, Integer Count) {
  if (Count < 1) return;
  // LOGPALETTE ends in an array declared with one entry, so the entries past it need memory of
  // their own behind the header. For 256 colours this is 8 + 1024 bytes, one entry more than is
  // used.
  std::vector<Byte> buffer(sizeof(LOGPALETTE) + static_cast<std::size_t>(Count) * sizeof(PALETTEENTRY));
  auto* lp = reinterpret_cast<LOGPALETTE*>(buffer.data());
  lp->palVersion = 0x300;
  lp->palNumEntries = static_cast<WORD>(Count);
  for (Integer i = 0; i < Count; ++i)
    lp->palPalEntry[i] = PALETTEENTRY{Colors[i].rgbtRed, Colors[i].rgbtGreen, Colors[i].rgbtBlue, 0};
  Bitmap.SetPalette(CreatePalette(lp));
}

void IESetGrayPalette(TBitmap& Bitmap) {
  std::vector<RGBQUAD> table(256);
  for (int i = 0; i < 256; ++i) table[i] = RGBQUAD{Byte(i), Byte(i), Byte(i), 0};
  WriteColorTable(Bitmap, table);
}

bool IEIsGrayPalette(TBitmap& Bitmap) {
  const std::vector<RGBQUAD> table = ReadColorTable(Bitmap);
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i].rgbRed != i || table[i].rgbGreen != i || table[i].rgbBlue != i) return false;
  return true;
}

void IECopyTBitmapPalette(TBitmap& Bitmap, TIEBitmap& Image) {
  if (Bitmap.PixelFormat() != pf8bit || Image.GetPixelFormat() != ie8p) return;
  std::vector<RGBQUAD> table = ReadColorTable(Bitmap);
  // The table's own length sets the range, so no entry is added to the bitmap's table. With no
  // entries read, the loop does nothing and the write returns at its Count < 1 test.
  for (std::size_t i = 0; i < table.size(); ++i) {
    TIERGBTriple c;
    Image.GetPaletteColor(static_cast<Integer>(i), c);
    table[i] = RGBQUAD{c.rgbtBlue, c.rgbtGreen, c.rgbtRed, 0};
  }
  WriteColorTable(Bitmap, table);
}

void IECopyTBitmap(TBitmap& Source, TBitmap& Dest) {
  if (&Source == &Dest) return;
  if (Source.Empty()) {
    Dest.SetSize(1, 1);
    Dest.SetPixelFormat(Source.PixelFormat() == pfCustom ? pfDevice : Source.PixelFormat());
    return;
  }
  if (Dest.Width() != Source.Width() || Dest.Height() != Source.Height() ||
      Dest.PixelFormat() != Source.PixelFormat()) {
    // The format changes while Dest is 1 x 1, so no full-size image has to be converted just to be
    // overwritten. The real size comes last.
    Dest.SetSize(1, 1);
    Dest.SetPixelFormat(Source.PixelFormat());
    Dest.SetSize(Source.Width(), Source.Height());
  }
  // The colour table goes with the pixels, or indexes would change their colours.
  if (Source.PixelFormat() == pf1bit || Source.PixelFormat() == pf4bit || Source.PixelFormat() == pf8bit)
    WriteColorTable(Dest, ReadColorTable(Source));
  // Both are bottom-up with the same row length: the last row starts the block.
  const Integer h = Source.Height();
  // In a bottom-up bitmap the last row has the lowest address. With 3 rows of 8 bytes, the copy
  // starts at row 2 and its 24 bytes end with row 0.
  std::memcpy(Dest.ScanLine(h - 1), Source.ScanLine(h - 1), static_cast<std::size_t>(Source.RowBytes()) * h);
}

std::unique_ptr<TBitmap> IECloneTBitmap(TBitmap& Source) {
  auto clone = std::make_unique<TBitmap>();
  IECopyTBitmap(Source, *clone);
  return clone;
}

void IEBuildOneBitExpansion() {
  for (int b = 0; b < 256; ++b)
    for (int k = 0; k < 8; ++k) {
      // For b = 0xA0 the bits for k = 0 and k = 2 are set, so bytes 0..2 and 6..8 become 255 and
      // the other 18 become 0.
      const Byte v = (b & (0x80 >> k)) ? 255 : 0;
      OneBitExpansion[b][3 * k] = OneBitExpansion[b][3 * k + 1] = OneBitExpansion[b][3 * k + 2] = v;
    }
  OneBitExpansionBuilt = true;
}

const TIEOneBitExpansion& IEOneBitExpansion() {
  if (!OneBitExpansionBuilt) IEBuildOneBitExpansion();
  return OneBitExpansion;
}

// Source and Dest must be two different bitmaps, because Dest is cut to 1 x 1 before any row of
// Source is read. Source's colour table is not consulted: the bits alone decide between black and
// white.
void IETBitmap1To24(TBitmap& Source, TBitmap& Dest, TIEIOProgressRec& Progress) {
  const Integer w = Source.Width(), h = Source.Height();
  Dest.SetSize(1, 1);
  Dest.SetPixelFormat(pf24bit);
  Dest.SetSize(w, h);
  if (Source.Empty()) return;
  const TIEOneBitExpansion& table = IEOneBitExpansion();
  // The extra half row keeps the last report below 100: with 2 rows the step is 40, and the calls
  // get 40 and 80.
  const double step = 100.0 / (h + 0.5);
  const Integer whole = w / 8, rest = w % 8;
  for (Integer y = 0; y < h; ++y) {
    const Byte* src = static_cast<const Byte*>(Source.ScanLine(y));
    Byte* dst = static_cast<Byte*>(Dest.ScanLine(y));
    for (Integer i = 0; i < whole; ++i, dst += 24) std::memcpy(dst, table[src[i]].data(), 24);
    // A width of 19 gives two full copies of 24 bytes, then 9 bytes for the 3 pixels left. Without
    // the test, a width of 32 would read src[4], past the row's 4 bytes.
    if (rest) std::memcpy(dst, table[src[whole]].data(), 3 * static_cast<std::size_t>(rest));
    if (Progress.ProgressMethod) Progress.ProgressMethod(Progress.Sender, static_cast<Integer>(step * (y + 1)));
  }
}
