// Reading PCX images.
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "image/codecs/IECodecIO.h"
#include "image/codecs/IEDataBounds.h"
#include "image/codecs/pcx/PcxCodec.h"
#include "image/params/IOSettings.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/bitmap/IEBitmap.h"

namespace {

enum class TPcxLayout { Bilevel, Crumbs, Nibbles, Indexed, Planar24, Planar4, Undecoded };

TPcxLayout LayoutOf(Integer Planes, Integer Bits) {
  if (Planes == 1 && Bits == 1) return TPcxLayout::Bilevel;
  if (Planes == 1 && Bits == 2) return TPcxLayout::Crumbs;
  if (Planes == 1 && Bits == 4) return TPcxLayout::Nibbles;
  if (Planes == 1 && Bits == 8) return TPcxLayout::Indexed;
  if (Planes == 3 && Bits == 8) return TPcxLayout::Planar24;
  if (Planes == 4 && Bits == 1) return TPcxLayout::Planar4;
  return TPcxLayout::Undecoded;
}

// Bytes of one plane line the layout reads for Width pixels.
Integer LineBytesNeeded(TPcxLayout Layout, Integer Width) {
  switch (Layout) {
    case TPcxLayout::Bilevel:
    case TPcxLayout::Planar4: return (Width + 7) / 8;
    case TPcxLayout::Crumbs: return (Width + 3) / 4;
    case TPcxLayout::Nibbles: return (Width + 1) / 2;
    case TPcxLayout::Indexed:
    case TPcxLayout::Planar24: return Width;
    case TPcxLayout::Undecoded: return 0;
  }
  return 0;
}

// Red, green, blue entries into the image's blue, green, red order.
// Whether the rows of a 256-colour file, ending at RowsEnd (from Start), stand right before its
// palette: its marker at DataEnd, or (none found) its last 768 bytes, with no marker at RowsEnd.
bool RowsEndAtThePalette(TStream& Stream, Int64 Start, Int64 RowsEnd, Int64 DataEnd, Int64 DataLength) {
  if (DataEnd < DataLength) return RowsEnd == DataEnd;
  if (RowsEnd != DataLength - 768) return false;
  Byte first = 0;
  Stream.SetPosition(Start + RowsEnd);
  return IEReadExact(Stream, &first, 1) && first != 12;
}

void ReadPalette(const Byte* Rgb, Integer Count, TIERGBTriple* Dest) {
  for (Integer i = 0; i < Count; ++i) Dest[i] = TIERGBTriple{Rgb[i * 3 + 2], Rgb[i * 3 + 1], Rgb[i * 3]};
}

inline void PutColor(Byte* Row, Integer X, const TIERGBTriple& C) {
  Row[X * 3] = C.rgbtBlue, Row[X * 3 + 1] = C.rgbtGreen, Row[X * 3 + 2] = C.rgbtRed;
}

}  // namespace

void ReadPcxStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                   const TIEReadOptions& Options) {
  const bool ParamsOnly = Options.ParamsOnly;
  const Int64 start = Stream.Position();
  const Int64 remaining = IEStreamRemaining(Stream);
  const Int64 DataLength = Options.DataLength < 0 ? remaining : std::min(Options.DataLength, remaining);
  Byte h[PcxHeaderSize];
  if (DataLength < PcxHeaderSize) return Progress.Abort(TIEAbortKind::CutShort, start + DataLength);
  if (!IEReadExact(Stream, h, PcxHeaderSize)) return IEAbortCutShort(Progress, Stream);
  const Integer bits = h[3], planes = h[65], encoding = h[2];
  if (h[0] != 10) return Progress.Abort(TIEAbortKind::BadHeader);
  if (bits > 8 || encoding > 1) return Progress.Abort(TIEAbortKind::Unsupported);
  const Integer width = Integer(IEGetLE16(h + 8)) - Integer(IEGetLE16(h + 4)) + 1;
  const Integer height = Integer(IEGetLE16(h + 10)) - Integer(IEGetLE16(h + 6)) + 1;
  const Integer bytesPerLine = IEGetLE16(h + 66);
  const TPcxLayout layout = LayoutOf(planes, bits);
  // A line shorter than its pixels would make the store read past the decoded line.
  if (width < 1 || height < 1 || bytesPerLine < LineBytesNeeded(layout, width))
    return Progress.Abort(TIEAbortKind::BadHeader);

  IOParams.DpiX = IEGetLE16(h + 12);
  IOParams.DpiY = IEGetLE16(h + 14);
  if (IOParams.DpiX == 0 || IOParams.DpiY == 0) IOParams.DpiX = IEDefaultDpiX, IOParams.DpiY = IEDefaultDpiY;

  std::array<TIERGBTriple, 16> headerPalette;
  ReadPalette(h + 16, 16, headerPalette.data());
  std::array<TIERGBTriple, 256> palette{};
  // Where the image data end: at the palette's marker where there is one.
  Int64 dataEnd = DataLength;
  if (layout == TPcxLayout::Indexed) {
    // Files rely on the palette being the last 768 bytes; the 12 before them is not required.
    if (DataLength < PcxHeaderSize + 768) return Progress.Abort(TIEAbortKind::CutShort, start + DataLength);
    Byte rgb[769];
    const bool marked = DataLength >= PcxHeaderSize + 769;
    Stream.SetPosition(start + DataLength - (marked ? 769 : 768));
    if (!IEReadExact(Stream, rgb, marked ? 769 : 768)) return IEAbortCutShort(Progress, Stream);
    if (marked && rgb[0] == 12) dataEnd = DataLength - 769;
    ReadPalette(rgb + (marked ? 1 : 0), 256, palette.data());
    Stream.SetPosition(start + PcxHeaderSize);
  }

  IOParams.BitsPerSample = bits;
  IOParams.SamplesPerPixel = planes;
  IOParams.Width = width;
  IOParams.Height = height;
  IOParams.PCX_Version = h[1];
  IOParams.FreeColorMap();
  if (layout == TPcxLayout::Indexed) {
    std::copy(palette.begin(), palette.end(), IOParams.AllocColorMap(256));
  } else if (layout == TPcxLayout::Planar4) {
    std::copy(headerPalette.begin(), headerPalette.end(), IOParams.AllocColorMap(16));
    IOParams.BitsPerSample = 4;
    IOParams.SamplesPerPixel = 1;
  } else if (bits < 8 && planes == 1) {
    const Integer count = std::min(1 << bits, 16);  // 5 to 7 bits: all the header holds
    std::copy_n(headerPalette.begin(), count, IOParams.AllocColorMap(count));
  }
  if (ParamsOnly) return;

  const bool bilevel = layout == TPcxLayout::Bilevel;
  // An image left unfilled is not a read.
  if (layout == TPcxLayout::Undecoded) return Progress.Abort(TIEAbortKind::Unsupported);
  // The lines the data can give, before anything is allocated. A PCX (or a DCX page, whose length
  // the page table gives) has no other account of its length.
  const Int64 coded = dataEnd - PcxHeaderSize;
  if (!IEDeclaredSizeFits(Progress, Int64(height) * planes * bytesPerLine,
                          IELargestDecoded(encoding == 1 ? TIECoding::PcxRle : TIECoding::Plain, coded), -1, width,
                          height, bilevel ? 1 : 24))
    return;
  if (!IEAllocateChecked(Bitmap, width, height, bilevel ? ie1g : ie24RGB, Progress)) return;

  // The data come through a window that always holds what one row can take: even the worst code
  // (a run byte before every data byte) needs no more than twice the row's bytes.
  const Integer rowBytes = bytesPerLine * planes;
  const Integer window = std::max(2 * rowBytes + 2, 1 << 20);
  std::unique_ptr<Byte[]> data(new Byte[static_cast<size_t>(window)]);
  const bool rle = encoding == 1;
  std::vector<Byte> lines(static_cast<size_t>(rowBytes));
  // Decodes the rows from the data up to End: 1 when they are whole, 0 when the data end first, -1
  // when the load stopped (cancelled or cut short). Left: the data bytes after the rows.
  Int64 left = 0;
  auto decode = [&](Int64 End) -> int {
    Stream.SetPosition(start + PcxHeaderSize);
    Int64 unread = End - PcxHeaderSize;
    Integer pos = 0, size = 0;
    TPcxRunState run;
    bool complete = true;
    IEProgressStart(Progress, height);
    auto refill = [&] {
      if (size - pos >= 2 * rowBytes + 2 || unread == 0) return true;
      std::memmove(data.get(), data.get() + pos, static_cast<size_t>(size - pos));
      size -= pos, pos = 0;
      const Integer take = static_cast<Integer>(std::min<Int64>(unread, window - size));
      if (!IEReadExact(Stream, data.get() + size, take)) return false;
      size += take, unread -= take;
      return true;
    };
    for (Integer y = 0; y < height; ++y) {
      if (!IEProgressAt(Progress, y)) return -1;
      if (!refill()) return IEAbortCutShort(Progress, Stream), -1;
      for (Integer p = 0; p < planes; ++p)
        complete &= DecodePcxLine(lines.data() + p * bytesPerLine, bytesPerLine, data.get(), size, pos, rle, run);
      Byte* row = Bitmap.GetScanline(y);
      const Byte* line = lines.data();
      switch (layout) {
        case TPcxLayout::Bilevel: std::memcpy(row, line, static_cast<size_t>((width + 7) / 8)); break;
        case TPcxLayout::Crumbs:
          for (Integer x = 0; x < width; ++x) {
            PutColor(row, x, headerPalette[(line[x >> 2] >> (6 - 2 * (x & 3))) & 3]);
          }
          break;
        case TPcxLayout::Nibbles:
          for (Integer x = 0; x < width; ++x) {
            const Byte b = line[x >> 1];
            PutColor(row, x, headerPalette[(x & 1) ? (b & 15) : (b >> 4)]);
          }
          break;
        case TPcxLayout::Indexed:
          for (Integer x = 0; x < width; ++x) {
            PutColor(row, x, palette[line[x]]);
          }
          break;
        case TPcxLayout::Planar24: {
          const Byte *r = line, *g = line + bytesPerLine, *b = line + 2 * bytesPerLine;
          for (Integer x = 0; x < width; ++x) row[x * 3] = b[x], row[x * 3 + 1] = g[x], row[x * 3 + 2] = r[x];
          break;
        }
        case TPcxLayout::Planar4:
          for (Integer x = 0; x < width; ++x) {
            const Integer byte = x >> 3, shift = 7 - (x & 7);
            Integer index = 0;
            for (Integer p = 0; p < 4; ++p) index |= ((line[p * bytesPerLine + byte] >> shift) & 1) << p;
            PutColor(row, x, headerPalette[index]);
          }
          break;
        case TPcxLayout::Undecoded: break;
      }
    }
    left = size - pos + unread;
    return complete ? 1 : 0;
  };
  Int64 decodedEnd = dataEnd;
  int decoded = decode(dataEnd);
  // A last data byte of 12 in a file without the marker looks like one: rows that are not whole at
  // it are read again up to the palette itself before the file counts as damaged.
  if (decoded == 0 && dataEnd < DataLength) decoded = decode(decodedEnd = DataLength - 768);
  if (decoded < 0) return;
  const bool complete = decoded == 1;
  IEProgressAt(Progress, height);
  // A file cut short keeps the rows it had, but is not a good read; data that run into the
  // palette's marker are damaged.
  if (!complete && decodedEnd < DataLength) Progress.Abort(TIEAbortKind::BadData);
  else if (!complete) Progress.Abort(TIEAbortKind::CutShort, start + DataLength);
  // The palette follows the rows at once, after its marker or as the last 768 bytes: bytes between
  // were put into the data (the rows after them moved) or into the palette (its marker then stands
  // where the rows end, its colours moved).
  else if (layout == TPcxLayout::Indexed &&
           !RowsEndAtThePalette(Stream, start, decodedEnd - left, decodedEnd == dataEnd ? dataEnd : DataLength, DataLength))
    Progress.Abort(TIEAbortKind::BadData);
}
