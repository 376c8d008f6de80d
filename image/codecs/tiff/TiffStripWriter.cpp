/*
 * Turns a bitmap into the coded pixel data of a TIFF and records where it landed. TIFFWriteStrips
 * takes the row size and strip layout first, then for each row asks the coder for space, has
 * TRowPacker fill it in the file's sample layout and hands it back to TStripCoder for coding.
 * Finish closes a strip, and only then is its byte count measured from the tag list's offset. Both
 * JPEG routes bypass packer and coder and take the whole image as one stream. Failures travel
 * through the shared aborting flag, so an aborted image gets no strip tags.
 */
#include "image/codecs/tiff/TiffStripWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "image/codecs/IECodecIO.h"
#include "image/codecs/jpeg/JpegCodec.h"
#include "image/codecs/tiff/TiffCcittEncode.h"
#include "image/codecs/tiff/TiffPackBits.h"
#include "image/codecs/tiff/TiffStripLayout.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/simd/IESwapRB24.h"
#include "image/model/quantize/TIEQuantizer.h"
#include "image/model/streams/ZLibStreams.h"
#include "platform/rtl/MemoryStream.h"

namespace {

TZCompressionLevel ZipLevel(Integer Setting) {
  switch (Setting) {
    case 0: return TZCompressionLevel::zcFastest;
    case 2: return TZCompressionLevel::zcMax;
    default: return TZCompressionLevel::zcDefault;  // 1, and any value without a level of its own
  }
}

// Packs Count samples of Bits (1 to 7) bits, most significant first.
void PackSamples(const Byte* Samples, Integer Count, Integer Bits, Byte* Dest) {
  // Three 3-bit samples 5, 2, 7 make 101010111: the first eight bits go out as 0xAB, and the last
  // bit is left for the tail.
  Integer acc = 0, filled = 0;
  for (Integer i = 0; i < Count; ++i) {
    acc = (acc << Bits) | (Samples[i] & ((1 << Bits) - 1));
    filled += Bits;
    if (filled >= 8) {
      filled -= 8;
      *Dest++ = Byte(acc >> filled);
    }
  }
  // The leftover bits move to the top of the final byte with zeros below; the single bit 1 above
  // becomes 0x80.
  if (filled > 0) *Dest = Byte(acc << (8 - filled));
}

// One strip's coder: the compression's state from the strip's first row to its finish.
class TStripCoder {
 public:
  // RowBytes and RowsPerStrip size the buffers: uncompressed rows are packed straight into a
  // whole strip, which goes out in one write.
  TStripCoder(TStream& Stream, TIEIOProgressRec& Progress, const TTiffStripParams& P, Integer Width, Integer RowBytes,
              Integer RowsPerStrip)
      : FStream(Stream), FProgress(Progress), P(P), FWidth(Width), FRowBytes(RowBytes) {
    // Other compressions consume a row as soon as it is packed, so one row of space is reused for
    // them.
    const std::size_t rows = P.Compression == 1 ? std::size_t(RowsPerStrip) : 1;
    FBuffer = std::make_unique_for_overwrite<Byte[]>(rows * std::size_t(RowBytes) + 8);
  }

  // Where the next row is packed.
  Byte* RowSpace() { return FBuffer.get() + (P.Compression == 1 ? FRows * std::size_t(FRowBytes) : 0); }
  ~TStripCoder() {
    // A strip left by an exception: the coder's state goes without writing.
    if (FLzw) {
      // A null row ends the LZW strip as in Finish, but the throwaway stream takes whatever the
      // encoder still puts out.
      TMemoryStream drain;
      P.Lzw(nullptr, 0, drain, FLzw);
    }
  }

  // Data must be a real row: the fax and LZW coders take a null pointer as the end of the strip,
  // which is how Finish calls them.
  void Row(const Byte* Data, Integer Count) {
    switch (P.Compression) {
      case 2: CcittEncodeMHRow(Data, FWidth, FStream, Aborting(), P.FillOrder); break;
      case 3:
        if (P.TwoD) CcittEncodeG3Row2D(Data, FWidth, FStream, FFax, Aborting(), P.FillOrder);
        else CcittEncodeG3Row(Data, FWidth, FStream, FFax, Aborting(), P.FillOrder);
        break;
      case 4: CcittEncodeG4Row(Data, FWidth, FStream, FFax, Aborting(), P.FillOrder); break;
      case 5: P.Lzw(Data, Count, FStream, FLzw); break;
      // The codes gather in memory and reach the stream in one write at Finish.
      case 32773: TIFFPackBitsRow(Data, Count, FPending); break;
      case 32946:
        // Created by the strip's first row, since Finish destroys the stream along with the strip
        // it closed.
        if (!FZip) FZip = std::make_unique<TZCompressionStream>(&FStream, ZipLevel(P.ZipLevel));
        FZip->WriteBuffer(Data, Count);
        break;
      default: ++FRows; break;  // already in place
    }
  }

  // Pending bits, the end code or the deflate tail: the strip is complete after it.
  void Finish() {
    switch (P.Compression) {
      case 3:
        if (P.TwoD) CcittEncodeG3Row2D(nullptr, FWidth, FStream, FFax, Aborting(), P.FillOrder);
        else CcittEncodeG3Row(nullptr, FWidth, FStream, FFax, Aborting(), P.FillOrder);
        break;
      case 4: CcittEncodeG4Row(nullptr, FWidth, FStream, FFax, Aborting(), P.FillOrder); break;
      case 5:
        if (FLzw) P.Lzw(nullptr, 0, FStream, FLzw);
        break;
      case 32946:
        if (FZip) {
          // The deflate tail has to reach FStream before the caller measures the strip's length.
          FZip->Finish();
          FZip.reset();
        }
        break;
      case 32773:
        SafeStreamWrite(FStream, FProgress, FPending.data(), Integer(FPending.size()));
        FPending.clear();
        break;
      default:
        SafeStreamWrite(FStream, FProgress, FBuffer.get(), Integer(FRows * std::size_t(FRowBytes)));
        // RowSpace starts at the top of the buffer again for the next strip.
        FRows = 0;
        break;
    }
    // A reader may decode any strip by itself, so no fax state carries over into the next one.
    FFax = {};
  }

 private:
  TIEAbortFlag& Aborting() { return *FProgress.Aborting; }
  TStream& FStream;
  TIEIOProgressRec& FProgress;
  // Held by reference, so the parameters must outlive the coder, whose destructor still calls
  // P.Lzw.
  const TTiffStripParams& P;
  Integer FWidth;
  TCcittEncoderState FFax;
  // The LZW encoder's state between calls; null means there is no open strip to end.
  TTiffLzwEncoder* FLzw = nullptr;
  std::unique_ptr<TZCompressionStream> FZip;
  Integer FRowBytes;
  std::unique_ptr<Byte[]> FBuffer;
  std::size_t FRows = 0;
  std::vector<Byte> FPending;  // a strip's PackBits codes
};

// Fills Dest with row Y of Image in the file's layout; Work is scratch of the row's size.
class TRowPacker {
 public:
  TRowPacker(TIEBitmap& Image, const TTiffStripParams& P) : FImage(Image), P(P), FWidth(Image.GetWidth()) {
    FIndexes.resize(std::size_t(FWidth));
    // Stays null unless alpha is to be written, and Pack chooses between three and four samples by
    // it.
    if (P.Alpha) FAlpha = Image.GetAlphaChannel();
  }

  // The pixel format decides first, and only formats not handled there go on to the photometric
  // choice. TIFFRowBytes follows the same order and sizes Dest, so a change here needs the same
  // change there.
  void Pack(Integer Y, Byte* Dest) {
    const Integer w = FWidth;
    const Byte* row = FImage.GetScanline(Y);
    switch (FImage.GetPixelFormat()) {
      case ie1g:
        std::memcpy(Dest, row, std::size_t((w + 7) / 8));
        return;
      case ie8g:
        std::memcpy(Dest, row, std::size_t(w));
        return;
      case ie16g:
      case ieRGB48:
        // Both are little-endian words, as the file.
        std::memcpy(Dest, row, std::size_t(FImage.GetPixelFormat() == ie16g ? 2 : 6) * std::size_t(w));
        return;
      case ieCMYK:
        // Separated samples count ink upwards, so a stored 0 goes out as 255.
        for (Integer i = 0; i < 4 * w; ++i) Dest[i] = Byte(255 - row[i]);
        return;
      case ie8p:
        // Palette images take one byte per index whatever BitsPerSample says, as TIFFRowBytes
        // counts them.
        IEQuantizedRowIndexes(FImage, Y, *P.Quantizer, P.Palette, P.PaletteCount, Dest);
        return;
      default:
        break;
    }
    switch (P.Photometric) {
      case TTiffPhotoChoice::Separated:
        ConvertColorSpaceRow(row, iecsBGR, Dest, iecsCMYK, w, P.Params);
        // Converted rows need the same inversion as ieCMYK images, to leave both kinds with one
        // polarity.
        for (Integer i = 0; i < 4 * w; ++i) Dest[i] = Byte(255 - Dest[i]);
        return;
      case TTiffPhotoChoice::CIELab:
        ConvertColorSpaceRow(row, iecsBGR, Dest, iecsCIELab, w, P.Params);
        return;
      case TTiffPhotoChoice::Grey:
      case TTiffPhotoChoice::Palette:
        Indexes(Y, Dest);
        return;
      case TTiffPhotoChoice::RGB:
        break;
    }
    // This path returns before the predictor step; the writer sets Predictor to 2 only when Alpha
    // is off.
    if (FAlpha) {
      const Byte* a = FAlpha->GetScanline(Y);
      for (Integer x = 0; x < w; ++x, row += 3, Dest += 4) {
        Dest[0] = row[2], Dest[1] = row[1], Dest[2] = row[0];
        Dest[3] = a[x];
      }
      return;
    }
    IECopySwapRB24(row, Dest, w);
    // Runs from the right so that each subtraction still sees its left neighbour's original value:
    // reds 10, 12, 15 become 10, 2, 3. The first pixel stays as it is.
    if (P.Predictor == 2)
      for (Integer i = 3 * w - 1; i >= 3; --i) Dest[i] = Byte(Dest[i] - Dest[i - 3]);
  }

 private:
  // The quantizer's index of every pixel in BitsPerSample bits (16 bits: the index x 257).
  void Indexes(Integer Y, Byte* Dest) {
    Byte* idx = FIndexes.data();
    IEQuantizedRowIndexes(FImage, Y, *P.Quantizer, P.Palette, P.PaletteCount, idx);
    const Integer bits = P.BitsPerSample;
    if (bits == 8) {
      std::memcpy(Dest, idx, std::size_t(FWidth));
    } else if (bits == 16) {
      // Two equal bytes read the same in either byte order: index 0x12 becomes 0x1212.
      for (Integer x = 0; x < FWidth; ++x) Dest[2 * x] = Dest[2 * x + 1] = idx[x];
    } else {
      PackSamples(idx, FWidth, bits, Dest);
    }
  }

  TIEBitmap& FImage;
  const TTiffStripParams& P;
  Integer FWidth;
  TIEBitmap* FAlpha = nullptr;
  std::vector<Byte> FIndexes;
};

// Call it after the last strip has been measured: AddLongs may write its arrays to the stream and
// so move the offset.
void AddStripTags(TTIFFTagList& Tags, Integer RowsPerStrip, const std::vector<Cardinal>& Offsets,
                  const std::vector<Cardinal>& Counts) {
  Tags.AddLongTag(278, Cardinal(RowsPerStrip));
  Tags.AddLongs(273, Offsets);
  Tags.AddLongs(279, Counts);
}

// The whole image as one JPEG stream into Stream with the strip parameters' quality and colour space.
void WriteJpegData(TIEBitmap& Image, TStream& Stream, TIEIOProgressRec& Progress, const TTiffStripParams& P) {
  // A fresh parameter set, so only the quality, colour space and resolution chosen here reach the
  // JPEG writer from the caller's settings.
  TIOParamsVals jpeg;
  jpeg.JPEG_Quality = P.JpegQuality;
  jpeg.JPEG_ColorSpace = P.JpegColorSpace;
  jpeg.DpiX = P.Params ? P.Params->DpiX : 0;
  jpeg.DpiY = P.Params ? P.Params->DpiY : 0;
  // TIFF readers take JPEG CMYK samples as ink, as the separated samples of other compressions.
  WriteJpegStream(Stream, Image, jpeg, Progress, {.InkCMYK = true});
}

}  // namespace

// Sizes the coder's buffer and the count given to each Row call, so it must equal what
// TRowPacker::Pack fills.
Integer TIFFRowBytes(TIEBitmap& Image, const TTiffStripParams& P) {
  const Int64 w = Image.GetWidth();
  switch (Image.GetPixelFormat()) {
    case ie1g: return Integer((w + 7) / 8);
    case ie8p:
    case ie8g: return Integer(w);
    case ie16g: return Integer(2 * w);
    case ieCMYK: return Integer(4 * w);
    case ieRGB48: return Integer(6 * w);
    default: break;
  }
  switch (P.Photometric) {
    case TTiffPhotoChoice::Grey:
    // Rows end on a whole byte: 10 pixels of 3 bits are 30 bits, so 4 bytes.
    case TTiffPhotoChoice::Palette: return Integer((w * P.BitsPerSample + 7) / 8);
    case TTiffPhotoChoice::Separated: return Integer(4 * w);
    default: return Integer((P.Alpha ? 4 : 3) * w);
  }
}

void TIFFWriteStrips(TIEBitmap& Image, TTIFFTagList& Tags, TIEIOProgressRec& Progress, const TTiffStripParams& P) {
  TStream& stream = Tags.Stream();
  const Integer height = Image.GetHeight();
  if (P.Compression == 7) {
    // Taken before the JPEG data goes out, because the strip's length is the offset afterwards
    // minus this one.
    const Cardinal at = Tags.Offset();
    WriteJpegData(Image, stream, Progress, P);
    AddStripTags(Tags, height, {at}, {Tags.Offset() - at});
    return;
  }
  const Integer rowBytes = TIFFRowBytes(Image, P);
  const bool oneStrip = P.Compression == 32946;
  const TTiffStripLayout layout = TIFFStripLayout(height, rowBytes, oneStrip);
  std::vector<Cardinal> offsets, counts;
  offsets.reserve(std::size_t(layout.StripCount));
  counts.reserve(std::size_t(layout.StripCount));
  TRowPacker packer(Image, P);
  auto coder = std::make_unique<TStripCoder>(stream, Progress, P, Image.GetWidth(), rowBytes, layout.RowsPerStrip);
  Cardinal stripStart = Tags.Offset();
  for (Integer y = 0; y < height; ++y) {
    // The product is formed in 64 bits, as a tall image times 100 could exceed an Integer.
    Progress.Report(Integer(Int64(y) * 100 / height));
    // Leaving here lets the coder's destructor release an LZW strip that is still open.
    if (Progress.IsAborting()) return;
    Byte* row = coder->RowSpace();
    packer.Pack(y, row);
    coder->Row(row, rowBytes);
    // The second test closes a shorter last strip. An empty image never gets here, so a
    // RowsPerStrip of 0 is not used as a divisor.
    if ((y + 1) % layout.RowsPerStrip == 0 || y + 1 == height) {
      coder->Finish();
      const Cardinal end = Tags.Offset();
      offsets.push_back(stripStart);
      counts.push_back(end - stripStart);
      // Strips lie back to back without padding, so the end of one is the start of the next.
      stripStart = end;
    }
  }
  // Catches a write that failed in the last Finish, after the loop's own test.
  if (Progress.IsAborting()) return;
  AddStripTags(Tags, layout.RowsPerStrip, offsets, counts);
}

void TIFFWriteOldJpeg(TIEBitmap& Image, TTIFFTagList& Tags, TIEIOProgressRec& Progress, const TTiffStripParams& P) {
  // Coded in memory first: an aborted image leaves nothing in the file, and the bytes can be
  // searched for the start of scan.
  TMemoryStream jpeg;
  WriteJpegData(Image, jpeg, Progress, P);
  if (Progress.IsAborting()) return;
  Tags.Align();
  const Cardinal at = Tags.Offset();
  const Integer size = Integer(jpeg.Size());
  Tags.Write(jpeg.Memory(), size);
  const Byte* data = static_cast<const Byte*>(jpeg.Memory());
  // Looks for the first FF DA pair, the JPEG start-of-scan marker.
  Integer sos = 0;
  while (sos + 1 < size && !(data[sos] == 0xFF && data[sos + 1] == 0xDA)) ++sos;
  // Without a marker the strip covers the whole stream.
  if (sos + 1 >= size) sos = 0;
  Tags.AddLongTag(514, Cardinal(size));
  Tags.AddLongTag(513, at);
  // With the stream at 1000, 5000 bytes long and its marker at 600, the strip starts at 1600 and
  // has 4400 bytes.
  Tags.AddLongTag(273, at + Cardinal(sos));
  Tags.AddLongTag(279, Cardinal(size - sos));
  Tags.AddLongTag(278, Cardinal(Image.GetHeight()));
  Tags.AddShortTag(512, 1);
  Tags.AddShorts(530, {2, 2});
}
