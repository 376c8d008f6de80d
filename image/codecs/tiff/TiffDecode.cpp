// The decoding half of the TIFF reader: strips and tiles, the compressions, the predictor, sub-byte
// samples and the conversion of each row into the image's pixel format. Every decoder is bounded by
// the bytes of its block; rows the data does not give stay black and the read fails.
#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "image/codecs/IECodecIO.h"
#include "image/codecs/tiff/TiffBlock.h"
#include "image/codecs/tiff/TiffVars.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/core/IEBitUtils.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/mask/TIEMask.h"

namespace {

constexpr Integer MaxSamples = 64;
constexpr Integer MaxThumbnailSide = 400;

bool IsCcitt(Word Compression) { return Compression >= 2 && Compression <= 4; }

// Pixel format and row conversion of the image; Conv None: a layout the reader cannot show.
TTiffLayout ChooseLayout(const TTIFFVars& V) {
  TTiffLayout L;
  const Integer bps = V.BitsPerSample, spp = V.SamplesPerPixel, ph = V.Photometric;
  const bool native = V.Params->NativePixelFormat;
  if (spp < 1 || spp > MaxSamples || !((bps >= 1 && bps <= 8) || bps == 16)) return L;
  L.Format = ie24RGB;
  if (bps == 1 && spp == 1 && ph != 3) {
    L.Format = ie1g;
    L.Conv = TTiffConv::Bilevel;
    return L;
  }
  if (native) {
    if (bps <= 8 && spp == 1 && ph == 3) L.Format = ie8p;
    else if (bps == 8 && spp == 1 && ph <= 1) L.Format = ie8g;
    else if (bps == 16 && spp == 1 && ph <= 1) L.Format = ie16g;
    else if (bps == 8 && spp >= 4 && ph == 5) L.Format = ieCMYK;
    else if (bps == 16 && spp == 4 && ph == 5) L.Format = ieCMYK;
    else if (bps == 16 && spp == 3 && ph == 2) L.Format = ieRGB48;
  }
  if (V.Compression == 7) {
    // The JPEG decoder converts; the layout only names the image.
    L.Conv = (spp == 1 || spp == 3 || spp == 4) && bps == 8 ? TTiffConv::Jpeg : TTiffConv::None;
    return L;
  }
  L.Unpack = bps < 8;
  switch (ph) {
    case 0:
    case 1:
      if (spp <= 2) L.Conv = bps == 16 ? TTiffConv::Grey16 : TTiffConv::Grey;
      break;
    case 2:
      if (spp >= 3 && bps == 8) L.Conv = TTiffConv::RGB8;
      else if (spp >= 3 && bps == 16) L.Conv = TTiffConv::RGB16;
      else if (spp == 1 && bps == 16) L.Conv = TTiffConv::RGB555;
      break;
    case 3:
      if (spp <= 2 && bps <= 8) L.Conv = TTiffConv::Palette;
      break;
    case 5:
      if (spp >= 4 && (bps == 8 || bps == 16)) L.Conv = TTiffConv::CMYK;
      break;
    case 6:
      if (spp == 3 && bps == 8 && V.YCbCrSubsampling[1] == 1) {
        if (V.YCbCrSubsampling[0] == 2) L.Conv = TTiffConv::YCbCr21;
        else if (V.YCbCrSubsampling[0] == 1) L.Conv = TTiffConv::YCbCr11;
      }
      break;
    case 8:
      if (spp == 3 && bps == 8) L.Conv = TTiffConv::Lab;
      break;
    default:
      break;
  }
  return L;
}

bool KnownCompression(Word C) {
  return (C >= 1 && C <= 5) || C == 7 || C == 8 || C == 32946 || C == 32773;
}

// The bytes of block Index: a count of 0 or one beyond the stream means "to the end". False when the
// offset lies outside the stream.
bool ReadBlock(const TTIFFVars& V, const std::vector<Integer>& Offsets, const std::vector<Integer>& Counts,
               std::size_t Index, std::vector<Byte>& Out) {
  TStream& s = *V.Dir->Stream;
  const Int64 size = s.Size();
  const Int64 at = V.Dir->Base + Int64(Cardinal(Offsets[Index]));
  if (at < 0 || at >= size) return false;
  Int64 count = Index < Counts.size() ? Int64(Cardinal(Counts[Index])) : 0;
  if (count == 0 || count > size) count = size - at;
  count = std::min(count, size - at);
  Out.resize(std::size_t(count));
  s.SetPosition(at);
  const Integer got = s.Read(Out.data(), Integer(count));
  Out.resize(std::size_t(std::max(got, 0)));
  // Fill order 2 holds the bits of every byte reversed (the CCITT and JPEG decoders take it as is).
  if (V.FillOrder == 2 && !IsCcitt(V.Compression) && V.Compression != 6 && V.Compression != 7)
    for (Byte& b : Out) IEReverseBitsByte(b);
  return !Out.empty();
}

void BlackRows(TIEBitmap& Bitmap, const std::vector<char>& Done) {
  for (Integer y = 0; y < Integer(Done.size()); ++y)
    if (!Done[std::size_t(y)]) std::memset(Bitmap.GetScanline(y), 0, std::size_t(Bitmap.GetRowLen()));
}

// Decodes Rows rows of a block Width pixels wide into the image rows FirstRow.. from pixel X, keeping
// Visible pixels of each row. False when the data stops before the last row.
bool DecodeBlock(const TTIFFVars& V, const TTiffLayout& Lay, TIEBitmap& Bitmap, const std::vector<Byte>& Data,
                 Integer FirstRow, Integer Rows, Integer Width, Integer X, Integer Visible, TIEIOProgressRec& Progress,
                 std::vector<char>* Done, TTiffInflateBuffer& Inflated) {
  if (Lay.Conv == TTiffConv::Jpeg) {
    if (!TIFFDecodeJpegBlock(V, Lay, Bitmap, Data, FirstRow, Rows, X, Visible, Progress)) return false;
    if (Done) {
      for (Integer r = 0; r < Rows; ++r) (*Done)[std::size_t(FirstRow + r)] = 1;
      IEProgressAt(Progress, Progress.Counter + Rows);
    }
    return true;
  }
  TTiffRowDecoder rows(V, Lay, Data.data(), Integer(Data.size()), Width, Rows, V.SamplesPerPixel, &Inflated);
  TTiffRowWriter writer(V, Lay, Bitmap);
  for (Integer r = 0; r < Rows; ++r) {
    const Byte* row = rows.Next();
    if (!row) return false;
    writer.Write(row, FirstRow + r, X, Visible);
    if (Done) {
      (*Done)[std::size_t(FirstRow + r)] = 1;
      if (!IEProgressRowDone(Progress)) return true;
    } else if (Progress.IsAborting()) {
      return true;
    }
  }
  return true;
}

void ReadStrips(const TTIFFVars& V, const TTiffLayout& Lay, TIEBitmap& Bitmap, TIEIOProgressRec& Progress) {
  const Integer height = V.ImageLength;
  const Int64 perStrip = V.RowsPerStrip > 0 ? V.RowsPerStrip : height;
  std::vector<char> done(std::size_t(height), 0);
  IEProgressStart(Progress, height);
  std::vector<Byte> block;
  TTiffInflateBuffer inflated;
  bool complete = true;
  for (std::size_t i = 0; i < V.StripOffsets.size() && !Progress.IsAborting(); ++i) {
    const Int64 first = Int64(i) * perStrip;
    if (first >= height) break;
    const Integer rows = Integer(std::min<Int64>(perStrip, height - first));
    if (!ReadBlock(V, V.StripOffsets, V.StripByteCounts, i, block) ||
        !DecodeBlock(V, Lay, Bitmap, block, Integer(first), rows, V.ImageWidth, 0, V.ImageWidth, Progress, &done, inflated))
      complete = false;
  }
  if (std::find(done.begin(), done.end(), 0) != done.end()) {
    BlackRows(Bitmap, done);
    complete = false;
  }
  if (!complete) Progress.Abort();
}

// Planar configuration 2: one strip per sample and band; the planes are interleaved into a chunky row
// and converted as one.
void ReadPlanarStrips(const TTIFFVars& V, const TTiffLayout& Lay, TIEBitmap& Bitmap, TIEIOProgressRec& Progress) {
  const Integer height = V.ImageLength, width = V.ImageWidth, spp = V.SamplesPerPixel;
  const Integer bytes = V.BitsPerSample / 8;
  std::vector<char> done(std::size_t(height), 0);
  const Int64 perStrip = V.RowsPerStrip > 0 ? V.RowsPerStrip : height;
  const std::size_t bands = V.StripOffsets.size() / std::size_t(spp);
  if (Lay.Unpack || Lay.Conv == TTiffConv::Jpeg || V.StripByteCounts.size() < bands * std::size_t(spp)) {
    BlackRows(Bitmap, done);
    return Progress.Abort();
  }
  IEProgressStart(Progress, height);
  TTiffRowWriter writer(V, Lay, Bitmap);
  std::vector<Byte> chunky(std::size_t(width) * std::size_t(spp) * std::size_t(bytes));
  std::vector<std::vector<Byte>> blocks(static_cast<std::size_t>(spp));
  bool complete = true;
  for (std::size_t i = 0; i < bands && complete && !Progress.IsAborting(); ++i) {
    const Int64 first = Int64(i) * perStrip;
    if (first >= height) break;
    const Integer rows = Integer(std::min<Int64>(perStrip, height - first));
    std::vector<std::unique_ptr<TTiffRowDecoder>> planes;
    for (Integer s = 0; s < spp && complete; ++s) {
      complete = ReadBlock(V, V.StripOffsets, V.StripByteCounts, std::size_t(s) * bands + i, blocks[std::size_t(s)]);
      planes.push_back(std::make_unique<TTiffRowDecoder>(V, Lay, blocks[std::size_t(s)].data(),
                                                         Integer(blocks[std::size_t(s)].size()), width, rows, 1));
    }
    for (Integer r = 0; r < rows && complete; ++r) {
      for (Integer s = 0; s < spp && complete; ++s) {
        const Byte* plane = planes[std::size_t(s)]->Next();
        if (!plane) {
          complete = false;
          break;
        }
        Byte* d = chunky.data() + s * bytes;
        const std::size_t step = std::size_t(spp) * std::size_t(bytes);
        for (Integer x = 0; x < width; ++x, d += step, plane += bytes) std::memcpy(d, plane, std::size_t(bytes));
      }
      if (!complete) break;
      writer.Write(chunky.data(), Integer(first) + r, 0, width);
      done[std::size_t(first + r)] = 1;
      if (!IEProgressRowDone(Progress)) break;
    }
  }
  if (std::find(done.begin(), done.end(), 0) != done.end()) {
    BlackRows(Bitmap, done);
    complete = false;
  }
  if (!complete) Progress.Abort();
}

void ReadTiles(const TTIFFVars& V, const TTiffLayout& Lay, TIEBitmap& Bitmap, TIEIOProgressRec& Progress) {
  const Integer tw = V.TileWidth, tl = V.TileLength;
  // A tile must be a real rectangle no wider than the image row buffer allows; bilevel tiles start
  // on whole bytes.
  if (tw <= 0 || tl <= 0 || tw > IEMaxImageSide || tl > IEMaxImageSide || V.PlanarConfig != 1 ||
      (Lay.Format == ie1g && tw % 8 != 0))
    return Progress.Abort();
  const bool fromStrips = V.TileOffsets.empty();
  const std::vector<Integer>& offsets = fromStrips ? V.StripOffsets : V.TileOffsets;
  const std::vector<Integer>& counts = fromStrips ? V.StripByteCounts : V.TileByteCounts;
  const Int64 across = (Int64(V.ImageWidth) + tw - 1) / tw;
  const Int64 down = (Int64(V.ImageLength) + tl - 1) / tl;
  const Int64 tiles = across * down;
  Bitmap.Fill(0);
  IEProgressStart(Progress, Integer(std::min<Int64>(tiles, 1 << 30)));
  std::vector<Byte> block;
  TTiffInflateBuffer inflated;
  bool complete = Int64(offsets.size()) >= tiles;
  for (Int64 i = 0; i < tiles && i < Int64(offsets.size()) && !Progress.IsAborting(); ++i) {
    const Integer x = Integer((i % across) * tw);
    const Integer y = Integer((i / across) * tl);
    const Integer rows = std::min(tl, V.ImageLength - y);
    const Integer visible = std::min(tw, V.ImageWidth - x);
    if (!ReadBlock(V, offsets, counts, std::size_t(i), block) ||
        !DecodeBlock(V, Lay, Bitmap, block, y, rows, tw, x, visible, Progress, nullptr, inflated))
      complete = false;
    IEProgressRowDone(Progress);
  }
  if (!complete) Progress.Abort();
}

}  // namespace

void TIFFDecodeImage(TTIFFVars& V, TIEBitmap& Bitmap, TIEIOProgressRec& Progress) {
  if (V.ThumbnailMode && (V.ImageWidth > MaxThumbnailSide || V.ImageLength > MaxThumbnailSide)) return Progress.Abort();
  if ((V.Compression == 6 || V.JpegIFOffset != 0) && V.JpegProc < 2) {
    TIFFReadOldJpeg(V, Bitmap, Progress);
    return;
  }
  if (V.ImageWidth <= 0 || V.ImageLength <= 0) return Progress.Abort();
  const TTiffLayout lay = ChooseLayout(V);
  if (lay.Conv == TTiffConv::None || !KnownCompression(V.Compression)) return Progress.Abort();
  // Fax data is bilevel only.
  if (IsCcitt(V.Compression) && lay.Conv != TTiffConv::Bilevel) return Progress.Abort();
  if (!IEAllocateChecked(Bitmap, V.ImageWidth, V.ImageLength, lay.Format, Progress)) return;
  if (lay.Format == ie8p)
    for (Integer i = 0; i < 256; ++i)
      Bitmap.SetPaletteColor(i, std::size_t(i) < V.ColorMap.size() ? V.ColorMap[std::size_t(i)] : TIERGBTriple{0, 0, 0});
  if (V.ThumbnailMode) Bitmap.Fill(0);
  if (V.TileWidth > 0 || V.TileLength > 0) {
    if (!V.TileOffsets.empty() || !V.StripOffsets.empty()) ReadTiles(V, lay, Bitmap, Progress);
    else Progress.Abort();
  } else if (V.StripOffsets.empty()) {
    Bitmap.Fill(0);
    Progress.Abort();
  } else if (V.PlanarConfig == 2 && V.SamplesPerPixel > 1) {
    ReadPlanarStrips(V, lay, Bitmap, Progress);
  } else {
    ReadStrips(V, lay, Bitmap, Progress);
  }
  if (V.AlphaMask) {
    V.AlphaMask->SyncRect();
    V.AlphaMask->SyncFull();
  }
}
