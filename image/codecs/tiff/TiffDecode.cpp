// The decoding half of the TIFF reader: strips and tiles, chunky or in separate planes, the
// compressions, the predictor, sub-byte samples and the conversion of each row into the image's
// pixel format. Every decoder is bounded by the bytes of its block; rows the data does not give
// stay black and the read fails with the reason of the first block that failed.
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

// How much of a block the stream holds.
enum class TBlockRead { Whole, Cut, Missing };

// The bytes of block Index: a count of 0 or one beyond the stream means "to the end". Missing when
// the offset lies outside the stream, Cut when the count runs past its end.
TBlockRead ReadBlock(const TTIFFVars& V, const std::vector<Integer>& Offsets, const std::vector<Integer>& Counts,
                     std::size_t Index, std::vector<Byte>& Out) {
  TStream& s = *V.Dir->Stream;
  const Int64 size = s.Size();
  const Int64 at = V.Dir->Base + Int64(Cardinal(Offsets[Index]));
  Out.clear();
  if (at < 0 || at >= size) return TBlockRead::Missing;
  Int64 count = Index < Counts.size() ? Int64(Cardinal(Counts[Index])) : 0;
  // A count that runs past the end is read to the end, but the block was cut there.
  const bool cut = count > size - at;
  if (count == 0 || count > size) count = size - at;
  count = std::min(count, size - at);
  Out.resize(std::size_t(count));
  s.SetPosition(at);
  const Integer got = s.Read(Out.data(), Integer(count));
  Out.resize(std::size_t(std::max(got, 0)));
  // Fill order 2 holds the bits of every byte reversed (the CCITT and JPEG decoders take it as is).
  if (V.FillOrder == 2 && !IsCcitt(V.Compression) && V.Compression != 6 && V.Compression != 7)
    for (Byte& b : Out) IEReverseBitsByte(b);
  if (Out.empty()) return TBlockRead::Missing;
  return cut || got < count ? TBlockRead::Cut : TBlockRead::Whole;
}

// The first reason a block failed: the read goes on with the other blocks and fails at the end.
class TBlockFailure {
 public:
  void Note(TIEAbortKind Kind, Int64 At = -1) {
    if (FReason.Kind == TIEAbortKind::None) FReason = TIEAbortReason{Kind, At};
  }
  // A block past the stream's end, or cut by it and short of rows, is a file cut short at its end;
  // a whole block that does not decode is damaged (or refused by the JPEG decoder).
  void NoteBlock(TBlockRead Read, bool Decoded, const TTiffLayout& Lay, const TTIFFVars& V) {
    if (Read == TBlockRead::Missing || (!Decoded && Read == TBlockRead::Cut)) Note(TIEAbortKind::CutShort, V.Dir->Stream->Size());
    else if (!Decoded) Note(Lay.Conv == TTiffConv::Jpeg ? TIEAbortKind::DecoderFailed : TIEAbortKind::BadData);
  }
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
      Byte* d = chunky.data() + std::size_t(s) * bytes;
      for (Integer x = 0; x < Visible; ++x, d += step, plane += bytes) std::memcpy(d, plane, bytes);
    }
    Writer.Write(chunky.data(), FirstRow + r, X, Visible);
    if (!RowWritten(Done, FirstRow + r, Progress)) return true;
  }
  return true;
}

// Separate planes of samples below 8 bits or of JPEG data are not read.
bool PlanesReadable(const TTiffLayout& Lay) { return !Lay.Unpack && Lay.Conv != TTiffConv::Jpeg; }

void ReadStrips(const TTIFFVars& V, const TTiffLayout& Lay, TIEBitmap& Bitmap, TIEIOProgressRec& Progress) {
  const Integer height = V.ImageLength;
  const Int64 perStrip = V.RowsPerStrip > 0 ? V.RowsPerStrip : height;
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
  const Int64 perStrip = V.RowsPerStrip > 0 ? V.RowsPerStrip : height;
  const std::size_t bands = V.StripOffsets.size() / std::size_t(spp);
  if (!PlanesReadable(Lay)) {
    BlackRows(Bitmap, done);
    return Progress.Abort(TIEAbortKind::Unsupported);
  }
  // Each plane's strips need their byte counts.
  if (V.StripByteCounts.size() < bands * std::size_t(spp)) {
    BlackRows(Bitmap, done);
    return Progress.Abort(TIEAbortKind::BadData);
  }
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
  // A tile must be a real rectangle no wider than the image row buffer allows; bilevel tiles start
  // on whole bytes.
  if (tw <= 0 || tl <= 0) return Progress.Abort(TIEAbortKind::BadData);
  if (tw > IEMaxImageSide || tl > IEMaxImageSide) return Progress.Abort(TIEAbortKind::TooLarge);
  if (Lay.Format == ie1g && tw % 8 != 0) return Progress.Abort(TIEAbortKind::Unsupported);
  const bool planar = V.PlanarConfig == 2 && V.SamplesPerPixel > 1;
  if (planar && !PlanesReadable(Lay)) return Progress.Abort(TIEAbortKind::Unsupported);
  const bool fromStrips = V.TileOffsets.empty();
  const std::vector<Integer>& offsets = fromStrips ? V.StripOffsets : V.TileOffsets;
  const std::vector<Integer>& counts = fromStrips ? V.StripByteCounts : V.TileByteCounts;
  const Int64 across = (Int64(V.ImageWidth) + tw - 1) / tw;
  const Int64 down = (Int64(V.ImageLength) + tl - 1) / tl;
  const Int64 tiles = across * down;
  Bitmap.Fill(0);
  // Each plane's tiles, with their byte counts, or the planes cannot be told apart.
  const Int64 planeBlocks = tiles * V.SamplesPerPixel;
  if (planar && (Int64(offsets.size()) < planeBlocks || Int64(counts.size()) < planeBlocks))
    return Progress.Abort(TIEAbortKind::BadData);
  IEProgressStart(Progress, Integer(std::min<Int64>(tiles, 1 << 30)));
  std::vector<Byte> block;
  TTiffInflateBuffer inflated;
  std::unique_ptr<TTiffRowWriter> writer;
  std::unique_ptr<TPlanes> planes;
  if (planar) writer = std::make_unique<TTiffRowWriter>(V, Lay, Bitmap), planes = std::make_unique<TPlanes>(V.SamplesPerPixel);
  TBlockFailure failure;
  if (Int64(offsets.size()) < tiles) failure.Note(TIEAbortKind::BadData);  // tiles missing: they stay black
  for (Int64 i = 0; i < tiles && i < Int64(offsets.size()) && !Progress.IsAborting(); ++i) {
    const Integer x = Integer((i % across) * tw);
    const Integer y = Integer((i / across) * tl);
    const Integer rows = std::min(tl, V.ImageLength - y);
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

void TIFFDecodeImage(TTIFFVars& V, TIEBitmap& Bitmap, TIEIOProgressRec& Progress) {
  if (V.ThumbnailMode && (V.ImageWidth > MaxThumbnailSide || V.ImageLength > MaxThumbnailSide))
    return Progress.Abort(TIEAbortKind::TooLarge);
  if ((V.Compression == 6 || V.JpegIFOffset != 0) && V.JpegProc < 2) {
    TIFFReadOldJpeg(V, Bitmap, Progress);
    return;
  }
  if (V.ImageWidth <= 0 || V.ImageLength <= 0) return Progress.Abort(TIEAbortKind::BadData);
  const TTiffLayout lay = ChooseLayout(V);
  if (lay.Conv == TTiffConv::None || !KnownCompression(V.Compression)) return Progress.Abort(TIEAbortKind::Unsupported);
  // Fax data is bilevel only.
  if (IsCcitt(V.Compression) && lay.Conv != TTiffConv::Bilevel) return Progress.Abort(TIEAbortKind::Unsupported);
  if (!IEAllocateChecked(Bitmap, V.ImageWidth, V.ImageLength, lay.Format, Progress)) return;
  if (lay.Format == ie8p)
    for (Integer i = 0; i < 256; ++i)
      Bitmap.SetPaletteColor(i, std::size_t(i) < V.ColorMap.size() ? V.ColorMap[std::size_t(i)] : TIERGBTriple{0, 0, 0});
  if (V.ThumbnailMode) Bitmap.Fill(0);
  if (V.TileWidth > 0 || V.TileLength > 0) {
    if (!V.TileOffsets.empty() || !V.StripOffsets.empty()) ReadTiles(V, lay, Bitmap, Progress);
    else Progress.Abort(TIEAbortKind::BadData);
  } else if (V.StripOffsets.empty()) {
    Bitmap.Fill(0);
    Progress.Abort(TIEAbortKind::BadData);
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
