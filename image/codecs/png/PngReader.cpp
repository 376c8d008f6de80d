#include <algorithm>
#include <cstring>
#include <vector>
#include <zlib.h>

#include "image/codecs/IECodecIO.h"
#include "image/codecs/IEDataBounds.h"
#include "image/codecs/png/PngCodec.h"
#include "image/codecs/png/PngLibrary.h"
#include "image/codecs/png/PngText.h"
#include "image/params/IOSettings.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/bitmap/IEBitmap.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Stream.h"

namespace {
bool PngIsTextChunk(const Byte* Type) {
  return std::memcmp(Type, "tEXt", 4) == 0 || std::memcmp(Type, "zTXt", 4) == 0 || std::memcmp(Type, "iTXt", 4) == 0;
}

// The stream as libpng's source, read through a block buffer; Finish puts the stream exactly after
// the last byte libpng took, so that whatever follows IEND can be read next.
//
// libpng takes a chunk's stated length on trust and allocates that much for text, sPLT, eXIf, pCAL
// and sCAL chunks before reading them. The source follows the chunk layout as the bytes go by and
// flags a chunk that claims more than the stream still holds as soon as its header has passed, so
// the read fails before anything is allocated for it. Image data (IDAT) is streamed by libpng and
// may be cut: the rows before the cut are kept.
struct TPngSource {
  TStream* Stream;
  TIEAbortFlag* Aborting;
  std::vector<Byte> Buffer = std::vector<Byte>(65536);
  size_t Pos = 0, Len = 0;
  Int64 BufferStart = 0;
  Int64 Start = 0, End = 0;  // the PNG's first byte and the stream's end
  Int64 NextHeader = 8;      // offset from Start of the next chunk header (after the signature)
  Byte Header[8] = {};
  Integer HeaderHave = 0;
  Int64 LastLength = 0;  // the data length of the last chunk whose header went by
  bool ChunkTooLong = false;
  bool RanShort = false;  // the data ended before libpng had what it asked for
  bool Cancelled = false;  // the aborting flag was set while libpng read its chunks

  void Finish() { Stream->Seek(BufferStart + static_cast<Int64>(Pos), soBeginning); }
  // Where the data ended: where the stream gave no more when it ran short (a file cut while it was
  // read ends before the size it had at the start, even before the bytes already read), else the
  // stream's end.
  Int64 DataEnd() const { return RanShort ? std::min(BufferStart + static_cast<Int64>(Len), Stream->Size()) : End; }
  Int64 Taken() const { return BufferStart + static_cast<Int64>(Pos) - Start; }

  // Follows the chunks through Count bytes that were just handed to libpng, ending at Taken().
  void Watch(const Byte* Data, size_t Count) {
    Int64 at = Taken() - static_cast<Int64>(Count);
    while (Count > 0) {
      if (at < NextHeader) {
        const Int64 skip = std::min<Int64>(static_cast<Int64>(Count), NextHeader - at);
        if (TextChunk) CheckText(at, Data, skip);
        at += skip, Data += skip, Count -= static_cast<size_t>(skip);
        continue;
      }
      Header[HeaderHave++] = *Data++;
      ++at, --Count;
      if (HeaderHave < 8) continue;
      HeaderHave = 0;
      const Int64 length = IEGetBE32(Header);
      LastLength = length;
      NextHeader += 12 + length;
      const Int64 rest = End - (Start + at);  // after the header: the data and the CRC
      if (std::memcmp(Header + 4, "IDAT", 4) != 0 && length + 4 > rest) ChunkTooLong = true;
      TextChunk = PngIsTextChunk(Header + 4);
      if (TextChunk) TextCrc = crc32(0, Header + 4, 4), TextDataEnd = at + length;
    }
  }

  // The text chunks go to the reader's handler, past libpng's check of their sum: it is made here as
  // their bytes go by. Sound once the whole chunk went by.
  bool TextChunk = false;
  uLong TextCrc = 0;
  Int64 TextDataEnd = 0;
  Byte TextStoredCrc[4] = {};
  bool TextSound() const { return TextChunk && TextCrc == IEGetBE32(TextStoredCrc); }
  void CheckText(Int64 At, const Byte* Data, Int64 Count) {
    const Int64 data = std::clamp<Int64>(TextDataEnd - At, 0, Count);
    TextCrc = crc32(TextCrc, Data, static_cast<uInt>(data));
    for (Int64 i = data; i < Count; ++i) TextStoredCrc[At + i - TextDataEnd] = Data[i];
  }
  // The image data's bytes, once libpng has taken the header of the first IDAT chunk: that chunk
  // and those that follow it, as far as the stream holds them. Cut tells whether the stream ends
  // inside them or before a chunk after them.
  Int64 ImageDataBytes(bool& Cut) {
    const Int64 resume = BufferStart + static_cast<Int64>(Len);
    Int64 bytes = std::min(LastLength, End - (BufferStart + static_cast<Int64>(Pos)));
    Cut = Start + NextHeader > End;
    Byte h[8];
    for (Int64 at = Start + NextHeader; !Cut; at += 12 + IEGetBE32(h)) {
      Stream->SetPosition(at);
      Cut = !IEReadExact(*Stream, h, 8);
      if (Cut || std::memcmp(h + 4, "IDAT", 4) != 0) break;
      bytes += std::min<Int64>(IEGetBE32(h), End - (at + 8));
      Cut = at + 12 + IEGetBE32(h) > End;
    }
    Stream->SetPosition(resume);
    return bytes;
  }
  // Bytes copied; fewer at the end of the stream.
  size_t Take(Byte* Dest, size_t Count) {
    size_t done = 0;
    while (done < Count) {
      if (Pos == Len) {
        BufferStart += static_cast<Int64>(Len);
        Pos = Len = 0;
        const Integer got = Stream->Read(Buffer.data(), static_cast<Integer>(Buffer.size()));
        if (got <= 0) break;
        Len = static_cast<size_t>(got);
      }
      const size_t n = std::min(Count - done, Len - Pos);
      std::memcpy(Dest + done, Buffer.data() + Pos, n);
      Pos += n;
      done += n;
    }
    return done;
  }
};

void PngReadError(png_structp Png, png_const_charp) {
  IESetAbortFlag(static_cast<TIEAbortFlag*>(png_get_error_ptr(Png)));
  png_longjmp(Png, 1);
}

void PngReadWarning(png_structp, png_const_charp) {}

void PngReadData(png_structp Png, png_bytep Data, size_t Length) {
  auto* source = static_cast<TPngSource*>(png_get_io_ptr(Png));
  bool failed = false;
  try {
    const size_t got = source->Take(Data, Length);
    failed = got != Length;
    source->RanShort = failed;
    source->Watch(Data, got);
  } catch (...) {
    failed = true;  // the exception must not cross libpng's frames
  }
  // A file cut short is a failure too, reported like any other library error. A cancel acts at
  // libpng's next read, also among the chunks before the image data.
  if (failed) png_error(Png, "short read");
  if (IEAbortFlagIsSet(source->Aborting)) {
    source->Cancelled = true;
    png_error(Png, "cancelled");
  }
  if (source->ChunkTooLong) png_error(Png, "chunk longer than the data");
}

constexpr png_alloc_size_t PngChunkMemoryLimit = 8 << 20;
constexpr png_uint_32 PngChunkCountLimit = 1000;

// The text chunks come here instead of to libpng (PngText.h), those whose sum does not match
// dropped as libpng drops them; nothing may leave by an exception.
struct TPngTextRead {
  TPngSource* Source;
  TPngText Texts;
};
int PngReadTextChunk(png_structp Png, png_unknown_chunkp Chunk) {
  auto* read = static_cast<TPngTextRead*>(png_get_user_chunk_ptr(Png));
  try {
    if (read->Source->TextSound()) read->Texts.Add(reinterpret_cast<const char*>(Chunk->name), Chunk->data, Chunk->size);
  } catch (...) {
  }
  return 1;
}

Integer DpiFromPixelsPerMetre(png_uint_32 Ppm, Integer Default) {
  const Integer dpi = static_cast<Integer>(Round(static_cast<double>(Ppm) / 100 * 2.54));
  return dpi == 0 ? Default : dpi;
}
}  // namespace

void ReadPngStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                   const TIEReadOptions& Options) {
  const bool ParamsOnly = Options.ParamsOnly;
  TIEAbortFlag localAborting;
  TIEAbortFlag* aborting = Progress.Aborting ? Progress.Aborting : &localAborting;
  TPngStructs lib(false, aborting, &PngReadError, &PngReadWarning);
  if (!lib.Ok()) {
    Progress.Abort(lib.RanOutOfMemory() ? TIEAbortKind::TooLarge : TIEAbortKind::DecoderFailed);
    IESetAbortFlag(aborting);
    return;
  }
  png_structp png = lib.Png;
  png_infop info = lib.Info;
  TPngSource source{&Stream, aborting};
  source.BufferStart = source.Start = Stream.Position();
  source.End = Stream.Size();
  Byte signature[8] = {};
  const bool signedPng = IEReadExact(Stream, signature, 8) && png_sig_cmp(signature, 0, 8) == 0;
  Stream.SetPosition(source.Start);
  // libpng refused the data: they end too early (the stream, or a chunk that claims more than is
  // left), they are no PNG, or they are not what it decodes.
  auto refused = [&] {
    source.Finish();
    if (source.Cancelled) return;
    // libpng's messages do not tell memory that ran out from a damaged stream; its allocations do.
    if (lib.RanOutOfMemory()) Progress.Abort(TIEAbortKind::TooLarge);
    else if (source.RanShort || source.ChunkTooLong) Progress.Abort(TIEAbortKind::CutShort, source.DataEnd());
    else if (!signedPng) Progress.Abort(TIEAbortKind::BadHeader);
    else Progress.Abort(TIEAbortKind::DecoderFailed);
  };
  png_set_read_fn(png, &source, &PngReadData);
  // What one chunk may make libpng allocate (decompressed text and profiles, kept unknown chunks),
  // the image size it accepts, and how many text chunks it keeps.
  png_set_chunk_malloc_max(png, PngChunkMemoryLimit);
  png_set_user_limits(png, IEMaxImageSide, IEMaxImageSide);
  png_set_chunk_cache_max(png, PngChunkCountLimit);
  // All the texts of a file together inflate to no more than one chunk may take.
  TPngTextRead texts{&source, TPngText(PngChunkMemoryLimit)};
  static constexpr png_byte textChunks[] = "tEXt\0zTXt\0iTXt";
  // The list of chunks kept is allocated: with no jump set, memory refused there ends the program.
  if (!PngProtected(png, [&] { png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_ALWAYS, textChunks, 3); }))
    return refused();
  png_set_read_user_chunk_fn(png, &texts, &PngReadTextChunk);

  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colorType = 0, interlace = 0;
  if (!PngProtected(png, [&] {
        png_read_info(png, info);
        png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
      }))
    return refused();

  IOParams.PNG_TextKeys.Clear();
  IOParams.PNG_TextValues.Clear();
  for (const auto& [key, value] : texts.Texts.Texts()) {
    IOParams.PNG_TextKeys.Add(AnsiString(key));
    IOParams.PNG_TextValues.Add(AnsiString(value));
  }
  png_color_16p background = nullptr;
  if (png_get_bKGD(png, info, &background) && background)
    IOParams.PNG_Background = TIERGBTriple{static_cast<Byte>(background->blue), static_cast<Byte>(background->green),
                                           static_cast<Byte>(background->red)};

  const bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  const bool native = IOParams.NativePixelFormat && (bitDepth == 8 || bitDepth == 16) &&
                      (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_PALETTE);
  const bool bilevel = !native && colorType == PNG_COLOR_TYPE_GRAY && bitDepth == 1 && !hasTrns;
  TIEPixelFormat format = ie24RGB;
  if (native)
    format = colorType == PNG_COLOR_TYPE_PALETTE ? ie8p : bitDepth == 16 ? ie16g : ie8g;
  else if (bilevel)
    format = ie1g;

  int passes = 1;
  int channels = 0;
  if (!PngProtected(png, [&] {
        if (native) {
          if (bitDepth == 16) png_set_swap(png);
        } else if (!bilevel) {
          // Palette and low-depth grey to 8 bits, and transparency to alpha for every type.
          if (colorType == PNG_COLOR_TYPE_PALETTE || bitDepth < 8 || hasTrns) png_set_expand(png);
          if (bitDepth == 16) png_set_strip_16(png);
          if (bitDepth < 8) png_set_packing(png);
          if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
          png_set_bgr(png);
        }
        passes = png_set_interlace_handling(png);
        png_read_update_info(png, info);
        channels = png_get_channels(png, info);
      }))
    return refused();

  IOParams.Width = static_cast<Integer>(std::min<png_uint_32>(width, 0x7FFFFFFF));
  IOParams.Height = static_cast<Integer>(std::min<png_uint_32>(height, 0x7FFFFFFF));
  IOParams.BitsPerSample = bitDepth;
  switch (colorType) {
    case PNG_COLOR_TYPE_RGB:
      IOParams.SamplesPerPixel = 3;
      break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      IOParams.SamplesPerPixel = 2;
      break;
    case PNG_COLOR_TYPE_RGB_ALPHA:
      IOParams.SamplesPerPixel = 4;
      break;
    default:
      IOParams.SamplesPerPixel = 1;
  }
  IOParams.SetDpiX(DpiFromPixelsPerMetre(png_get_x_pixels_per_meter(png, info), IEDefaultDpiX));
  IOParams.SetDpiY(DpiFromPixelsPerMetre(png_get_y_pixels_per_meter(png, info), IEDefaultDpiY));
  IOParams.FreeColorMap();
  png_colorp palette = nullptr;
  int paletteCount = 0;
  if (colorType == PNG_COLOR_TYPE_PALETTE && png_get_PLTE(png, info, &palette, &paletteCount) && paletteCount > 0) {
    TIERGBTriple* map = IOParams.AllocColorMap(paletteCount);
    for (int i = 0; i < paletteCount; ++i) map[i] = TIERGBTriple{palette[i].blue, palette[i].green, palette[i].red};
  }
  IOParams.PNG_Interlaced = interlace != PNG_INTERLACE_NONE;
  if (ParamsOnly) {
    source.Finish();
    return;
  }

  const Integer w = IOParams.Width, h = IOParams.Height;
  // The rows the image data can give before anything is allocated: every row takes its filter byte
  // and its bytes (an interlaced image at least all its pixels' bits), and they come inflated.
  // Image data chunks that run past the end of the stream were cut.
  const Int64 rowBits = Int64(w) * IOParams.SamplesPerPixel * bitDepth;
  const Int64 needed = interlace == PNG_INTERLACE_NONE ? Int64(h) * (1 + (rowBits + 7) / 8) : (rowBits * h + 7) / 8;
  bool cut = false;
  const Int64 describable = IEInflatedBound(source.ImageDataBytes(cut));
  if (!IEDeclaredSizeFits(Progress, needed, describable, cut ? source.End : -1, w, h, IEBitCountOf(format))) {
    IESetAbortFlag(aborting);
    source.Finish();
    return;
  }
  if (!IEAllocateChecked(Bitmap, w, h, format, Progress)) {
    IESetAbortFlag(aborting);
    source.Finish();
    return;
  }
  if (format == ie8p) {
    // Entries beyond the PLTE stay black, so that an index past the palette shows black.
    const TIERGBTriple black{0, 0, 0};
    for (Integer i = 0; i < 256; ++i) Bitmap.SetPaletteColor(i, i < IOParams.ColorMapCount ? IOParams.ColorMap[i] : black);
  }

  IEProgressStart(Progress, h * passes);
  const bool withAlpha = channels == 4;
  std::vector<Byte> buffer;
  TIEBitmap* alpha = nullptr;
  if (withAlpha) {
    alpha = Bitmap.GetAlphaChannel();
    alpha->Full = false;
    const bool whole = passes > 1;
    if (whole && !IEImageSizeAcceptable(w, h, 32)) {
      Progress.Abort(TIEAbortKind::TooLarge);
      IESetAbortFlag(aborting);
      source.Finish();
      return;
    }
    buffer.assign(static_cast<size_t>(w) * 4 * (whole ? h : 1), 0);
  }
  Byte* const rgba = buffer.data();
  const bool bitRows = format == ie1g;
  const Integer rowLength = Bitmap.GetRowLen();
  const bool rowsOk = PngProtected(png, [&] {
    for (int pass = 0; pass < passes && !IEAbortFlagIsSet(aborting); ++pass)
      for (Integer y = 0; y < h; ++y) {
        if (withAlpha) {
          Byte* src = rgba + (passes > 1 ? static_cast<size_t>(y) * w * 4 : 0);
          png_read_row(png, src, nullptr);
          Byte* dst = Bitmap.GetScanline(y);
          Byte* a = alpha->GetScanline(y);
          for (Integer x = 0; x < w; ++x, src += 4, dst += 3) {
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
            a[x] = src[3];
          }
        } else {
          Byte* row = Bitmap.GetScanline(y);
          png_read_row(png, row, nullptr);
          if (bitRows) IEClearBitRowPadding(row, w, rowLength);
        }
        ++Progress.Counter;
        Progress.ReportRows();
        if (IEAbortFlagIsSet(aborting)) break;
      }
    if (!IEAbortFlagIsSet(aborting)) png_read_end(png, nullptr);
  });
  // Rows the library refused: the file ends inside them (or a chunk claims more than is left), or
  // their data end early (the zlib stream ends before the last row while the file goes on) or hold
  // what cannot be decoded.
  if (!rowsOk) {
    source.Finish();
    if (source.Cancelled) return;
    if (lib.RanOutOfMemory()) Progress.Abort(TIEAbortKind::TooLarge);
    else if (source.RanShort || source.ChunkTooLong) Progress.Abort(TIEAbortKind::CutShort, source.DataEnd());
    else Progress.Abort(TIEAbortKind::BadData);
    return;
  }
  source.Finish();
}
