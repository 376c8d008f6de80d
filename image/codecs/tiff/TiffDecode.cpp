// The decoding half of the TIFF reader: strips and tiles, chunky or in separate planes, the
// compressions, the predictor, sub-byte samples and the conversion of each row into the image's
// pixel format. Every decoder is bounded by the bytes of its block; rows the data does not give
// stay black and the read fails with the reason of the first block that failed.
#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "image/codecs/IECodecIO.h"
#include "image/codecs/IEDataBounds.h"
#include "image/codecs/jpeg/JpegLimits.h"
#include "image/codecs/tiff/TiffBlock.h"
#include "image/codecs/tiff/TiffVars.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/core/IEBitUtils.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/mask/TIEMask.h"
#include "image/codecs/tiff/TiffCcitt.h"

namespace {

constexpr Integer MaxSamples = 64;
constexpr Integer MaxThumbnailSide = 400;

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

// The layouts whose samples are levels that signed data can be moved up to.
bool SignedSamplesRead(const TTiffLayout& L, const TTIFFVars& V) {
  switch (L.Conv) {
    case TTiffConv::Grey: return V.BitsPerSample == 8;
    case TTiffConv::Grey16:
    case TTiffConv::RGB8:
    case TTiffConv::RGB16:
    case TTiffConv::CMYK: return true;
    default: return false;
  }
}

bool KnownCompression(Word C) {
  return (C >= 1 && C <= 5) || C == 7 || C == 8 || C == 32946 || C == 32773;
}

// How much of a block the stream holds.
enum class TBlockRead { Whole, Cut, Missing };

// Where block Index lies and how many of its bytes the stream holds: a count of 0 or one beyond the
// stream means "to the end". Missing when the offset lies outside the stream, Cut when the count
// runs past its end.
struct TBlockExtent {
  Int64 At = 0, Count = 0;
  TBlockRead Read = TBlockRead::Missing;
};
TBlockExtent BlockExtent(const TTIFFVars& V, const std::vector<Integer>& Offsets, const std::vector<Integer>& Counts,
                         std::size_t Index) {
  const Int64 size = V.Dir->Stream->Size();
  TBlockExtent e;
  e.At = V.Dir->Base + Int64(Cardinal(Offsets[Index]));
  if (e.At < 0 || e.At >= size) return e;
  Int64 count = Index < Counts.size() ? Int64(Cardinal(Counts[Index])) : 0;
  // A count that runs past the end is read to the end, but the block was cut there.
  const bool cut = count > size - e.At;
  if (count == 0 || count > size) count = size - e.At;
  e.Count = std::min(count, size - e.At);
  e.Read = cut ? TBlockRead::Cut : TBlockRead::Whole;
  return e;
}

// The bytes of block Index (see BlockExtent).
TBlockRead ReadBlock(const TTIFFVars& V, const std::vector<Integer>& Offsets, const std::vector<Integer>& Counts,
                     std::size_t Index, std::vector<Byte>& Out) {
  Out.clear();
  const TBlockExtent e = BlockExtent(V, Offsets, Counts, Index);
  if (e.Read == TBlockRead::Missing) return e.Read;
  TStream& s = *V.Dir->Stream;
  Out.resize(std::size_t(e.Count));
  s.SetPosition(e.At);
  const Integer got = s.Read(Out.data(), Integer(e.Count));
  Out.resize(std::size_t(std::max(got, 0)));
  // Fill order 2 holds the bits of every byte reversed (the CCITT and JPEG decoders take it as is).
  if (V.FillOrder == 2 && !TiffIsCcitt(V.Compression) && V.Compression != 6 && V.Compression != 7)
    for (Byte& b : Out) IEReverseBitsByte(b);
  if (Out.empty()) return TBlockRead::Missing;
  return got < e.Count ? TBlockRead::Cut : e.Read;
}

// JPEG blocks whose scans took more work than their bytes pay for: refused for their layout, as
// a JPEG file of such scans is.
bool JpegWorkSpent(const TTIFFVars& V) { return V.JpegWork != nullptr && V.JpegWork->Spent > V.JpegWork->Allowed; }

// The first reason a block failed: the read goes on with the other blocks and fails at the end.
class TBlockFailure {
 public:
  void Note(TIEAbortKind Kind, Int64 At = -1) {
    if (FReason.Kind == TIEAbortKind::None) FReason = TIEAbortReason{Kind, At};
  }
  // A block past the stream's end, or cut by it and short of rows, is a file cut short at its end;
  // a whole block that does not decode is damaged, JPEG blocks too (their bytes are the image's).
  void NoteBlock(TBlockRead Read, bool Decoded, const TTiffLayout&, const TTIFFVars& V) {
    if (Read == TBlockRead::Missing || (!Decoded && Read == TBlockRead::Cut)) Note(TIEAbortKind::CutShort, V.Dir->Stream->Size());
    else if (!Decoded) Note(JpegWorkSpent(V) ? TIEAbortKind::Unsupported : TIEAbortKind::BadData);
  }
  bool Failed() const { return FReason.Kind != TIEAbortKind::None; }
  // A read the user stopped is no failure of the data: its rows missing say nothing.
  void Report(TIEIOProgressRec& Progress) const {
    if (FReason.Kind != TIEAbortKind::None && !Progress.IsAborting()) Progress.Abort(FReason.Kind, FReason.At);
  }

 private:
  TIEAbortReason FReason;
};

void BlackRows(TIEBitmap& Bitmap, const std::vector<char>& Done) {
  for (Integer y = 0; y < Integer(Done.size()); ++y)
    if (!Done[std::size_t(y)]) std::memset(Bitmap.GetScanline(y), 0, std::size_t(Bitmap.GetRowLen()));
}

// After a row is written: strips mark it done and report it, tiles look for the user's stop. False
// when the read stops.
bool RowWritten(std::vector<char>* Done, Integer Row, TIEIOProgressRec& Progress) {
  if (!Done) return !Progress.IsAborting();
  (*Done)[std::size_t(Row)] = 1;
  return IEProgressRowDone(Progress);
}

// Decodes Rows rows of a block Width pixels wide into the image rows FirstRow.. from pixel X, keeping
// Visible pixels of each row; rows below the image (an edge tile's) are decoded, not kept. False
// when the data stops before the last row.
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
    if (FirstRow + r >= V.ImageLength) continue;
    writer.Write(row, FirstRow + r, X, Visible);
    if (!RowWritten(Done, FirstRow + r, Progress)) return true;
  }
  return true;
}

// Planar configuration 2: the block of each sample and its own row decoder. Blocks[s] holds sample
// s's bytes.
struct TPlanes {
  std::vector<std::vector<Byte>> Blocks;
  std::vector<TTiffInflateBuffer> Inflated;
  explicit TPlanes(Integer Samples) : Blocks(std::size_t(Samples)), Inflated(std::size_t(Samples)) {}

  // The blocks at position Index of planes of PerPlane blocks each; the worst of their reads.
  TBlockRead Read(const TTIFFVars& V, const std::vector<Integer>& Offsets, const std::vector<Integer>& Counts,
                  std::size_t Index, std::size_t PerPlane) {
    TBlockRead worst = TBlockRead::Whole;
    for (std::size_t s = 0; s < Blocks.size(); ++s) worst = std::max(worst, ReadBlock(V, Offsets, Counts, s * PerPlane + Index, Blocks[s]));
    return worst;
  }
};

// The planes' rows interleaved into a chunky row and converted as one, as DecodeBlock does. False
// when a plane stops before the last row.
bool DecodePlanarBlock(const TTIFFVars& V, const TTiffLayout& Lay, TTiffRowWriter& Writer, TPlanes& Planes,
                       Integer FirstRow, Integer Rows, Integer Width, Integer X, Integer Visible,
                       TIEIOProgressRec& Progress, std::vector<char>* Done) {
  const Integer spp = V.SamplesPerPixel;
  const std::size_t bytes = std::size_t(V.BitsPerSample / 8), step = std::size_t(spp) * bytes;
  std::vector<std::unique_ptr<TTiffRowDecoder>> rows;
  for (Integer s = 0; s < spp; ++s) {
    const std::vector<Byte>& b = Planes.Blocks[std::size_t(s)];
    rows.push_back(std::make_unique<TTiffRowDecoder>(V, Lay, b.data(), Integer(b.size()), Width, Rows, 1,
                                                     &Planes.Inflated[std::size_t(s)]));
  }
  std::vector<Byte> chunky(std::size_t(Visible) * step);
  for (Integer r = 0; r < Rows; ++r) {
    for (Integer s = 0; s < spp; ++s) {
      const Byte* plane = rows[std::size_t(s)]->Next();
      if (!plane) return false;
      if (FirstRow + r >= V.ImageLength) continue;
      Byte* d = chunky.data() + std::size_t(s) * bytes;
      for (Integer x = 0; x < Visible; ++x, d += step, plane += bytes) std::memcpy(d, plane, bytes);
    }
    if (FirstRow + r >= V.ImageLength) continue;
    Writer.Write(chunky.data(), FirstRow + r, X, Visible);
    if (!RowWritten(Done, FirstRow + r, Progress)) return true;
  }
  return true;
}

bool IsTiled(const TTIFFVars& V) { return V.TileWidth > 0 || V.TileLength > 0; }
bool IsPlanar(const TTIFFVars& V) { return V.PlanarConfig == 2 && V.SamplesPerPixel > 1; }
// Tiles without tile arrays take theirs from the strip arrays.
const std::vector<Integer>& TileOffsets(const TTIFFVars& V) {
  return V.TileOffsets.empty() ? V.StripOffsets : V.TileOffsets;
}
const std::vector<Integer>& TileByteCounts(const TTIFFVars& V) {
  return V.TileOffsets.empty() ? V.StripByteCounts : V.TileByteCounts;
}
Int64 TileCount(const TTIFFVars& V) {
  return (Int64(V.ImageWidth) + V.TileWidth - 1) / V.TileWidth * ((Int64(V.ImageLength) + V.TileLength - 1) / V.TileLength);
}
Int64 RowsPerStrip(const TTIFFVars& V) { return V.RowsPerStrip > 0 ? V.RowsPerStrip : V.ImageLength; }

// Whether the blocks can fill the image, judged from their sizes before anything is allocated, so
// that a few bytes cannot claim gigabytes: every block the image needs is there, holds enough data
// for its rows at its coding's largest ratio, in a layout the decoders read, and the bytes of all
// of them, each counted once however many blocks share it, hold enough for all their rows. False
// with the reason of the first block that cannot: past the stream's end or cut by it, the file is
// cut short; missing from the arrays, damaged below the floor of declared pixels, above it the
// header declares more than the data describe, as it does when blocks too short for their rows or
// sharing bytes cannot give every block's rows (below the floor the decoder finds those); a
// plane's block without its byte count is damaged.
// Distinct: the bytes of the blocks, each counted once.
bool BlocksCanFill(const TTIFFVars& V, const TTiffLayout& Lay, TIEIOProgressRec& Progress, Int64& Distinct) {
  const Integer spp = V.SamplesPerPixel;
  const bool planar = IsPlanar(V);
  // Separate planes of samples below 8 bits or of JPEG data are not read.
  if (planar && (Lay.Unpack || Lay.Conv == TTiffConv::Jpeg)) {
    Progress.Abort(TIEAbortKind::Unsupported);
    return false;
  }
  const Integer samples = planar ? 1 : spp;
  const Integer width = IsTiled(V) ? V.TileWidth : V.ImageWidth;
  TBlockFailure failure;
  std::vector<std::pair<Int64, Int64>> ranges;
  Int64 rowsNeeded = 0;
  const bool mustFill = IEDataMustFill(Int64(V.ImageWidth) * V.ImageLength);
  // Block Index of Blocks blocks in each of the planes (one chunky plane), Rows rows.
  auto check = [&](const std::vector<Integer>& Offsets, const std::vector<Integer>& Counts, Int64 Index, Int64 Blocks,
                   Integer Rows) {
    for (Integer s = 0; s < (planar ? spp : 1) && !failure.Failed(); ++s) {
      const Int64 at = s * Blocks + Index;
      // Fewer blocks than the declared size needs: the header declares more than the data describe.
      if (Index >= Blocks || at >= Int64(Offsets.size()))
        return failure.Note(mustFill ? TIEAbortKind::SizeBeyondData : TIEAbortKind::BadData);
      // Each plane's blocks need their byte counts, or the planes cannot be told apart.
      if (planar && at >= Int64(Counts.size())) return failure.Note(TIEAbortKind::BadData);
      const TBlockExtent e = BlockExtent(V, Offsets, Counts, std::size_t(at));
      if (e.Read == TBlockRead::Missing) return failure.Note(TIEAbortKind::CutShort, V.Dir->Stream->Size());
      if (TTiffRowDecoder::RowsDescribable(V, Lay, e.Count, width, samples) < Rows) {
        if (e.Read == TBlockRead::Cut) return failure.Note(TIEAbortKind::CutShort, V.Dir->Stream->Size());
        if (mustFill) return failure.Note(TIEAbortKind::SizeBeyondData);
      }
      ranges.emplace_back(e.At, e.Count);
      rowsNeeded += Rows;
    }
  };
  if (IsTiled(V)) {
    const Integer tw = V.TileWidth, tl = V.TileLength;
    // A tile must be a real rectangle no wider than the image row buffer allows; bilevel tiles start
    // on whole bytes.
    if (tw <= 0 || tl <= 0) failure.Note(TIEAbortKind::BadData);
    else if (tw > IEMaxImageSide || tl > IEMaxImageSide) failure.Note(TIEAbortKind::TooLarge);
    else if (Lay.Format == ie1g && tw % 8 != 0) failure.Note(TIEAbortKind::Unsupported);
    const Int64 tiles = failure.Failed() ? 0 : TileCount(V);
    const Int64 across = tiles > 0 ? (Int64(V.ImageWidth) + tw - 1) / tw : 1;
    for (Int64 i = 0; i < tiles && !failure.Failed(); ++i)
      check(TileOffsets(V), TileByteCounts(V), i, tiles, std::min<Int64>(tl, V.ImageLength - i / across * tl));
  } else if (V.StripOffsets.empty()) {
    failure.Note(TIEAbortKind::BadData);
  } else {
    const Int64 perStrip = RowsPerStrip(V);
    const Int64 strips = (Int64(V.ImageLength) + perStrip - 1) / perStrip;
    const Int64 perPlane = planar ? Int64(V.StripOffsets.size()) / spp : strips;
    for (Int64 i = 0; i < strips && !failure.Failed(); ++i)
      check(V.StripOffsets, V.StripByteCounts, i, perPlane, Integer(std::min<Int64>(perStrip, V.ImageLength - i * perStrip)));
  }
  Distinct = IEDescribableOnce(ranges, [](Int64 Bytes) { return Bytes; });
  if (!failure.Failed()) {
    const Int64 rows = IEDescribableOnce(ranges, [&](Int64 Bytes) {
      return TTiffRowDecoder::RowsDescribable(V, Lay, Bytes, width, samples);
    });
    if (rows < rowsNeeded && mustFill) failure.Note(TIEAbortKind::SizeBeyondData);
  }
  failure.Report(Progress);
  return !failure.Failed();
}

// Old-style JPEG strips continue one interchange stream: with its first block they must hold what
// the image's blocks take at least, each byte counted once.
bool OldJpegCanFill(const TTIFFVars& V, TIEIOProgressRec& Progress) {
  const Int64 perStrip = RowsPerStrip(V);
  const std::size_t strips = std::min(V.StripOffsets.size(), V.StripByteCounts.size());
  // The interchange block's bytes, as far as the stream holds them.
  const Int64 size = V.Dir->Stream->Size(), first = V.Dir->Base + Int64(Cardinal(V.JpegIFOffset));
  std::vector<std::pair<Int64, Int64>> ranges;
  if (V.JpegIFLength > 0) ranges.emplace_back(first, std::clamp<Int64>(size - first, 0, V.JpegIFLength));
  TBlockRead worst = TBlockRead::Whole;
  for (std::size_t i = 0; i < strips && Int64(i) * perStrip < V.ImageLength; ++i) {
    const TBlockExtent e = BlockExtent(V, V.StripOffsets, V.StripByteCounts, i);
    ranges.emplace_back(e.At, e.Count);
    worst = std::max(worst, e.Read);
  }
  const Int64 blocks = IEDescribableOnce(ranges, [](Int64 Bytes) { return IELargestDecoded(TIECoding::JpegHuffman, Bytes); });
  return IEDataCanFill(Progress, (Int64(V.ImageWidth) * V.ImageLength + 63) / 64, blocks,
                       worst == TBlockRead::Whole ? -1 : size, Int64(V.ImageWidth) * V.ImageLength);
}

void ReadStrips(const TTIFFVars& V, const TTiffLayout& Lay, TIEBitmap& Bitmap, TIEIOProgressRec& Progress) {
  const Integer height = V.ImageLength;
  const Int64 perStrip = RowsPerStrip(V);
  std::vector<char> done(std::size_t(height), 0);
  IEProgressStart(Progress, height);
  std::vector<Byte> block;
  TTiffInflateBuffer inflated;
  TBlockFailure failure;
  for (std::size_t i = 0; i < V.StripOffsets.size() && !Progress.IsAborting(); ++i) {
    const Int64 first = Int64(i) * perStrip;
    if (first >= height) break;
    const Integer rows = Integer(std::min<Int64>(perStrip, height - first));
    const TBlockRead read = ReadBlock(V, V.StripOffsets, V.StripByteCounts, i, block);
    const bool decoded = read != TBlockRead::Missing && DecodeBlock(V, Lay, Bitmap, block, Integer(first), rows,
                                                                    V.ImageWidth, 0, V.ImageWidth, Progress, &done, inflated);
    failure.NoteBlock(read, decoded, Lay, V);
  }
  if (std::find(done.begin(), done.end(), 0) != done.end()) {
    BlackRows(Bitmap, done);
    failure.Note(TIEAbortKind::BadData);  // strips that do not cover the image
  }
  failure.Report(Progress);
}

// Planar configuration 2: one strip per sample and band.
void ReadPlanarStrips(const TTIFFVars& V, const TTiffLayout& Lay, TIEBitmap& Bitmap, TIEIOProgressRec& Progress) {
  const Integer height = V.ImageLength, width = V.ImageWidth, spp = V.SamplesPerPixel;
  std::vector<char> done(std::size_t(height), 0);
  const Int64 perStrip = RowsPerStrip(V);
  const std::size_t bands = V.StripOffsets.size() / std::size_t(spp);
  IEProgressStart(Progress, height);
  TTiffRowWriter writer(V, Lay, Bitmap);
  TPlanes planes(spp);
  TBlockFailure failure;
  for (std::size_t i = 0; i < bands && !Progress.IsAborting(); ++i) {
    const Int64 first = Int64(i) * perStrip;
    if (first >= height) break;
    const Integer rows = Integer(std::min<Int64>(perStrip, height - first));
    const TBlockRead read = planes.Read(V, V.StripOffsets, V.StripByteCounts, i, bands);
    const bool decoded = read != TBlockRead::Missing &&
                         DecodePlanarBlock(V, Lay, writer, planes, Integer(first), rows, width, 0, width, Progress, &done);
    failure.NoteBlock(read, decoded, Lay, V);
  }
  if (std::find(done.begin(), done.end(), 0) != done.end()) {
    BlackRows(Bitmap, done);
    failure.Note(TIEAbortKind::BadData);
  }
  failure.Report(Progress);
}

// Tiles left to right, top to bottom; with separate planes all tiles of the first sample, then all
// of the next.
void ReadTiles(const TTIFFVars& V, const TTiffLayout& Lay, TIEBitmap& Bitmap, TIEIOProgressRec& Progress) {
  const Integer tw = V.TileWidth, tl = V.TileLength;
  const bool planar = IsPlanar(V);
  const std::vector<Integer>& offsets = TileOffsets(V);
  const std::vector<Integer>& counts = TileByteCounts(V);
  const Int64 across = (Int64(V.ImageWidth) + tw - 1) / tw;
  const Int64 tiles = TileCount(V);
  Bitmap.Fill(0);
  IEProgressStart(Progress, Integer(std::min<Int64>(tiles, 1 << 30)));
  std::vector<Byte> block;
  TTiffInflateBuffer inflated;
  std::unique_ptr<TTiffRowWriter> writer;
  std::unique_ptr<TPlanes> planes;
  if (planar) writer = std::make_unique<TTiffRowWriter>(V, Lay, Bitmap), planes = std::make_unique<TPlanes>(V.SamplesPerPixel);
  TBlockFailure failure;
  for (Int64 i = 0; i < tiles && i < Int64(offsets.size()) && !Progress.IsAborting(); ++i) {
    const Integer x = Integer((i % across) * tw);
    const Integer y = Integer((i / across) * tl);
    // An edge tile is coded whole: its rows below the image are decoded too, so that data short of
    // them or running past them are found. JPEG tiles are decoded as far as the image goes.
    const Integer rows = Lay.Conv == TTiffConv::Jpeg ? std::min(tl, V.ImageLength - y) : tl;
    const Integer visible = std::min(tw, V.ImageWidth - x);
    const TBlockRead read = planar ? planes->Read(V, offsets, counts, std::size_t(i), std::size_t(tiles))
                                   : ReadBlock(V, offsets, counts, std::size_t(i), block);
    const bool decoded =
        read != TBlockRead::Missing &&
        (planar ? DecodePlanarBlock(V, Lay, *writer, *planes, y, rows, tw, x, visible, Progress, nullptr)
                : DecodeBlock(V, Lay, Bitmap, block, y, rows, tw, x, visible, Progress, nullptr, inflated));
    failure.NoteBlock(read, decoded, Lay, V);
    IEProgressRowDone(Progress);
  }
  failure.Report(Progress);
}

}  // namespace

void TIFFDecodeImage(TTIFFVars& V, TIEBitmap& Bitmap, TIEIOProgressRec& Progress, std::unique_ptr<TIEMask>* AlphaMask) {
  if (V.ThumbnailMode && (V.ImageWidth > MaxThumbnailSide || V.ImageLength > MaxThumbnailSide))
    return Progress.Abort(TIEAbortKind::TooLarge);
  // The alpha mask, sized once the data can fill the image.
  auto makeMask = [&] {
    if (!AlphaMask || !IEImageSizeAcceptable(V.ImageWidth, V.ImageLength, 8)) return;
    if (!*AlphaMask) *AlphaMask = std::make_unique<TIEMask>();
    (*AlphaMask)->AllocateBits(V.ImageWidth, V.ImageLength, 8);
    (*AlphaMask)->Fill(255);
    V.AlphaMask = AlphaMask->get();
  };
  // Signed samples are read where they are grey, colour or ink levels of 8 or 16 bits: moved up by
  // half their range, as JPEG 2000's signed components are. As indexes, bits, 5-bit colours, YCbCr,
  // Lab or a JPEG decoder's own samples they are refused.
  const bool jpeg = ((V.Compression == 6 || V.JpegIFOffset != 0) && V.JpegProc < 2) || V.Compression == 7;
  if (!V.SignedSamples.empty() && (jpeg || !SignedSamplesRead(ChooseLayout(V), V)))
    return Progress.Abort(TIEAbortKind::Unsupported);
  if ((V.Compression == 6 || V.JpegIFOffset != 0) && V.JpegProc < 2) {
    // Without strip byte counts the JPEG stream's own header sizes the image.
    if (!V.StripByteCounts.empty() && !V.StripOffsets.empty() && V.ImageWidth > 0 && !OldJpegCanFill(V, Progress)) return;
    makeMask();
    TIFFReadOldJpeg(V, Bitmap, Progress);
    return;
  }
  if (V.ImageWidth <= 0 || V.ImageLength <= 0) return Progress.Abort(TIEAbortKind::BadData);
  // Fax codes give one bit a pixel: a depth or samples beside them contradict the coding.
  if (TiffIsCcitt(V.Compression) && (V.BitsPerSample != 1 || V.SamplesPerPixel != 1))
    return Progress.Abort(TIEAbortKind::BadData);
  const TTiffLayout lay = ChooseLayout(V);
  if (lay.Conv == TTiffConv::None || !KnownCompression(V.Compression)) return Progress.Abort(TIEAbortKind::Unsupported);
  // Fax data is bilevel only.
  if (TiffIsCcitt(V.Compression) && lay.Conv != TTiffConv::Bilevel) return Progress.Abort(TIEAbortKind::Unsupported);
  // The data first: a size they cannot fill is the header's fault, whatever the limits say; a
  // size they could fill but no image may have is too large, refused before any decoding.
  Int64 distinct = 0;
  if (!BlocksCanFill(V, lay, Progress, distinct) ||
      !IESizeWithinLimits(Progress, V.ImageWidth, V.ImageLength, IEBitCountOf(lay.Format)))
    return;
  // JPEG blocks that name the same stream pay for their scans with its bytes once.
  TIEReadOptions::TJpegWork jpegWork{JpegWorkAllowed(distinct + Int64(V.JpegTables.size())), 0};
  V.JpegWork = &jpegWork;
  makeMask();
  if (!IEAllocateChecked(Bitmap, V.ImageWidth, V.ImageLength, lay.Format, Progress)) return;
  if (lay.Format == ie8p)
    for (Integer i = 0; i < 256; ++i)
      Bitmap.SetPaletteColor(i, std::size_t(i) < V.ColorMap.size() ? V.ColorMap[std::size_t(i)] : TIERGBTriple{0, 0, 0});
  if (V.ThumbnailMode) Bitmap.Fill(0);
  if (IsTiled(V)) ReadTiles(V, lay, Bitmap, Progress);
  else if (IsPlanar(V)) ReadPlanarStrips(V, lay, Bitmap, Progress);
  else ReadStrips(V, lay, Bitmap, Progress);
  if (V.AlphaMask) {
    V.AlphaMask->SyncRect();
    V.AlphaMask->SyncFull();
  }
}
