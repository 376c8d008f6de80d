// Canon CIFF (CRW) files: nested heaps of tagged entries holding the camera's texts, the image size,
// embedded JPEG images and arrays for the maker note. Every offset and size is checked against the
// heap that holds it, and the nesting is bounded, so a damaged or looping file ends the walk early.
#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <vector>

#include "image/codecs/IECodecIO.h"
#include "image/codecs/IEProbeRead.h"
#include "image/codecs/camraw/CameraRawCodec.h"
#include "image/codecs/jpeg/JpegCodec.h"
#include "image/model/core/IENestedDecoder.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/core/IEBitUtils.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/metadata/TIETagsHandler.h"
#include "platform/rtl/MemoryStream.h"

namespace {

TIENestedDecoder JpegInCiff("JPEG in CIFF");


constexpr Integer CiffMaxEntries = 256;
// Real files nest three deep and hold a dozen heaps; entries that share a sub-heap would otherwise
// multiply the walk by their count at every level.
constexpr Integer CiffMaxDepth = 8;
constexpr Integer CiffMaxHeaps = 1024;
// Texts end at their first zero; nothing longer is read for them.
constexpr Int64 CiffMaxText = 65536;

// A JPEG image from its bytes (ParamsOnly: its parameters); False when it is none.
bool ReadEmbeddedJpeg(const std::vector<Byte>& Data, TIEBitmap& Bitmap, TIOParamsVals& Params, bool ParamsOnly,
                      const TIEIOProgressRec& Load) {
  TCustomMemoryStream s(const_cast<Byte*>(Data.data()), Int64(Data.size()));
  TIENestedRun run(JpegInCiff, Load);
  try {
    ReadJpegStream(s, Bitmap, Params, run.Progress(), {.ParamsOnly = ParamsOnly, .ReadMetadata = false, .ReadICC = false});
  } catch (const Exception&) {
    return false;
  }
  return !run.Failed();
}

class TCiffWalker {
 public:
  TCiffWalker(TStream& Stream, Int64 Base, bool BigEndian, TIOParamsVals& IOParams, const TIEIOProgressRec& Load)
      : FStream(Stream), FBase(Base), FBig(BigEndian), FParams(IOParams), FLoad(Load) {}

  // The heap of Length bytes at At (from the file's start).
  void Walk(Int64 At, Int64 Length);

  std::map<Word, std::vector<Word>> Arrays;  // maker-note tag -> values
  std::vector<Byte> Thumbnail;               // the smallest JPEG so far

 private:
  struct THeap {
    Int64 At, Length;
  };
  bool ReadAt(Int64 At, void* Buffer, Int64 Count) {
    if (At < 0 || Count < 0 || FBase + At + Count > FStream.Size()) return false;
    FStream.SetPosition(FBase + At);
    return Count == 0 || FStream.Read(Buffer, static_cast<Integer>(Count)) == Count;
  }
  Word W16(const Byte* P) const { return Word(IESwapWordIf(IEProbeLE16(P), FBig)); }
  Cardinal W32(const Byte* P) const { return Cardinal(IESwapDWordIf(Integer(IEProbeLE32(P)), FBig)); }
  static AnsiString TextOf(const std::vector<Byte>& Data, std::size_t& From) {
    std::size_t end = From;
    while (end < Data.size() && Data[end]) ++end;
    AnsiString text(reinterpret_cast<const char*>(Data.data()) + From, end - From);
    From = end < Data.size() ? end + 1 : end;
    return text;
  }
  void Entry(Word Tag, const std::vector<Byte>& Data, bool InEntry);
  void Jpeg(const std::vector<Byte>& Data);

  TStream& FStream;
  Int64 FBase;
  bool FBig;
  TIOParamsVals& FParams;
  const TIEIOProgressRec& FLoad;
  std::vector<THeap> FPath;
  Integer FHeaps = 0;
  Integer FSmallestW = std::numeric_limits<Integer>::max(), FSmallestH = std::numeric_limits<Integer>::max();
};

void TCiffWalker::Walk(Int64 At, Int64 Length) {
  if (Length < 6 || FPath.size() >= std::size_t(CiffMaxDepth) || FHeaps >= CiffMaxHeaps) return;
  // A heap that contains itself would be walked forever.
  for (const THeap& h : FPath)
    if (h.At == At && h.Length == Length) return;
  Byte b[4];
  if (!ReadAt(At + Length - 4, b, 4)) return;
  const Int64 table = W32(b);
  if (table > Length - 6) return;
  if (!ReadAt(At + table, b, 2)) return;
  const Int64 fit = (Length - 4 - table - 2) / 10;
  const Int64 count = std::min<Int64>({W16(b), CiffMaxEntries, fit});
  std::vector<Byte> entries(static_cast<std::size_t>(count) * 10);
  if (!ReadAt(At + table + 2, entries.data(), Int64(entries.size()))) return;
  ++FHeaps;
  FPath.push_back({At, Length});
  for (Int64 n = 0; n < count; ++n) {
    const Byte* e = entries.data() + n * 10;
    const Word tag = W16(e);
    const Int64 size = W32(e + 2), offset = W32(e + 6);
    std::vector<Byte> data;
    if ((tag >> 14) == 1) {
      data.assign(e + 2, e + 10);
      Entry(tag, data, true);
      continue;
    }
    // Data outside its heap belongs to no entry.
    if (offset + size > Length) continue;
    const Word code = tag & 0x3FFF;
    switch (code) {
      case 0x2800: case 0x2807: case 0x3000: case 0x3002: case 0x3003: case 0x3004: case 0x300A: case 0x300B:
        Walk(At + offset, size);
        continue;
      case 0x2007: case 0x2008: case 0x0805: case 0x080A: case 0x080B: case 0x102A: case 0x102D: case 0x1810:
        break;
      default:
        continue;  // nothing kept: texts of other tags are dropped unread
    }
    const bool text = code == 0x0805 || code == 0x080A || code == 0x080B;
    data.resize(static_cast<std::size_t>(text ? std::min(size, CiffMaxText) : size));
    if (!ReadAt(At + offset, data.data(), Int64(data.size()))) continue;
    Entry(tag, data, false);
  }
  FPath.pop_back();
}

void TCiffWalker::Entry(Word Tag, const std::vector<Byte>& Data, bool InEntry) {
  std::size_t from = 0;
  switch (Tag & 0x3FFF) {
    case 0x0805:
      FParams.EXIF_ImageDescription = TextOf(Data, from);
      break;
    case 0x080A:
      FParams.EXIF_Make = TextOf(Data, from);
      FParams.EXIF_Model = TextOf(Data, from);
      break;
    case 0x080B:
      FParams.EXIF_Software = TextOf(Data, from);
      break;
    case 0x102A:
    case 0x102D: {
      std::vector<Word>& values = Arrays[(Tag & 0x3FFF) == 0x102A ? 4 : 1];
      values.resize(Data.size() / 2);
      for (std::size_t i = 0; i < values.size(); ++i) values[i] = W16(&Data[i * 2]);
      break;
    }
    case 0x1810:
      if (Data.size() >= 8) {
        FParams.EXIF_ExifImageWidth = Integer(W32(&Data[0]));
        FParams.EXIF_ExifImageHeight = Integer(W32(&Data[4]));
      }
      break;
    case 0x2007:
    case 0x2008:
      if (!InEntry) Jpeg(Data);
      break;
    default:
      break;
  }
}

// The embedded JPEG smaller in both sides than any before it becomes the thumbnail.
void TCiffWalker::Jpeg(const std::vector<Byte>& Data) {
  TIOParamsVals params;
  TIEBitmap none;
  if (!ReadEmbeddedJpeg(Data, none, params, true, FLoad) || params.Width < 1 || params.Height < 1) return;
  if (params.Width < FSmallestW && params.Height < FSmallestH) {
    FSmallestW = params.Width, FSmallestH = params.Height;
    Thumbnail = Data;
  }
}

// A 16-bit count, 12-byte entries of 16-bit values, then the values that do not fit an entry.
void WriteMakerNote(const std::map<Word, std::vector<Word>>& Arrays, TIETagsHandler& Note) {
  Note.Clear();
  std::vector<Byte> block(2 + 12 * Arrays.size());
  IEPutLE16(block.data(), Cardinal(Arrays.size()));
  std::size_t n = 0;
  for (const auto& [tag, values] : Arrays) {
    Byte* e = block.data() + 2 + 12 * n++;
    IEPutLE16(e, tag);
    IEPutLE16(e + 2, 3);
    IEPutLE32(e + 4, Cardinal(values.size()));
    Byte* field = e + 8;
    if (values.size() > 2) {
      IEPutLE32(field, Cardinal(block.size()));
      const std::size_t at = block.size();
      block.resize(at + 2 * values.size());
      field = block.data() + at;
    }
    for (std::size_t i = 0; i < values.size(); ++i) IEPutLE16(field + 2 * i, values[i]);
  }
  Note.Data.WriteBuffer(block.data(), Integer(block.size()));
  Note.Data.SetPosition(0);
  Note.LittleEndian = true;
  Note.LoadTags();
}

}  // namespace

void ReadCiffMetadata(TStream& Stream, TIOParamsVals& IOParams, const TIEIOProgressRec& Load) {
  TIEStreamPositionKeeper keep(Stream);
  Byte head[14];
  if (!IEProbeReadExact(Stream, head, 14)) return;
  const bool ii = head[0] == 'I' && head[1] == 'I', mm = head[0] == 'M' && head[1] == 'M';
  if (!ii && !mm && std::memcmp(head + 6, "HEAPCCDR", 8) != 0) return;
  const Int64 base = keep.Start();
  TCiffWalker walker(Stream, base, mm, IOParams, Load);
  const Int64 header = Cardinal(IESwapDWordIf(Integer(IEProbeLE32(head + 2)), mm));
  const Int64 size = Stream.Size() - base;
  if (header <= size) walker.Walk(header, size - header);

  if (!IOParams.EXIF_Thumbnail) IOParams.EXIF_Thumbnail = std::make_unique<TIEBitmap>();
  IOParams.EXIF_Thumbnail->FreeImage(true);
  TIEBitmap& thumbnail = *IOParams.EXIF_Thumbnail;
  TIOParamsVals params;
  if (!walker.Thumbnail.empty() && !ReadEmbeddedJpeg(walker.Thumbnail, thumbnail, params, false, Load))
    thumbnail.FreeImage(true);
  WriteMakerNote(walker.Arrays, IOParams.EXIF_MakerNote);
}
