// Image resources of PSD files.
#include "image/codecs/psd/PsdResources.h"
#include "image/model/core/IENestedDecoder.h"

#include <cstring>
#include <vector>

#include "image/codecs/IECodecIO.h"
#include "image/codecs/psd/PsdOutput.h"
#include "image/codecs/jpeg/JpegCodec.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/metadata/TIEICC.h"
#include "platform/rtl/MemoryStream.h"

namespace {

// Carries a PSD file's image resources section to and from the load and save parameters. On
// reading, PsdReadResources walks the blocks and gives each complete, non-empty one to
// HandleResource, which stores what it knows and ignores other ids; a thumbnail is decoded there
// as a nested JPEG load. On writing, PsdWriteResources sends its blocks through PutBlock and
// patches the section's length once they are out. Both directions share the ids, the thumbnail
// header size and the even alignment counted from the file's start, so a change to one needs the
// same change in the other.
TIENestedDecoder JpegInPsd("JPEG thumbnail in PSD");


constexpr Integer ResResolution = 1005, ResIPTC = 1028, ResThumbnail = 1036, ResICC = 1039,
                  ResTransparentIndex = 1047, ResXMP = 1060;
constexpr Integer ThumbnailHeader = 28;

// The JPEG data of a thumbnail block; a thumbnail that does not decode is left out.
void ReadThumbnail(const std::vector<Byte>& Data, TPsdResourceContext& C) {
  // A block of exactly 28 bytes is all header and has no JPEG data to decode.
  if (Data.size() <= ThumbnailHeader) return;
  auto thumbnail = std::make_unique<TIEBitmap>();
  TCustomMemoryStream jpeg(const_cast<Byte*>(Data.data()) + ThumbnailHeader,
                           static_cast<Int64>(Data.size()) - ThumbnailHeader);
  // Parameters of its own keep what the JPEG reader records from overwriting the PSD's values.
  TIOParamsVals params;
  TIENestedRun run(JpegInPsd, C.Load);
  try {
    ReadJpegStream(jpeg, *thumbnail, params, run.Progress(), {.ReadMetadata = false});
  } catch (const Exception&) {
    run.Fail();
  }
  // Leaving here keeps the parameters and the target as they were, and the load of the PSD goes
  // on.
  if (run.Failed() || thumbnail->IsEmpty()) return;
  C.Params.EXIF_Thumbnail = std::move(thumbnail);
  // The local pointer was moved from just above, so the copy is taken from the parameters.
  // ThumbnailTaken makes the reader pass over the merged image instead of decoding it over the
  // thumbnail.
  if (C.Params.GetExifThumbnail && C.Target) {
    C.Target->Assign(*C.Params.EXIF_Thumbnail);
    C.ThumbnailTaken = true;
  }
}

void HandleResource(Integer Id, const std::vector<Byte>& Data, TPsdResourceContext& C) {
  const Integer size = static_cast<Integer>(Data.size());
  switch (Id) {
    case ResResolution:
      // A shorter block leaves the 96 dpi that the reader set before the resources.
      if (size >= 16) {
        // Fixed 16.16 values: the whole part.
        C.Params.SetDpiX(static_cast<Integer>(IEGetBE32(Data.data()) >> 16));
        // The vertical value starts at byte 8. Bytes 01 2C 80 00 (300.5) give 300.
        C.Params.SetDpiY(static_cast<Integer>(IEGetBE32(Data.data() + 8) >> 16));
      }
      break;
    case ResIPTC: C.Params.IPTC_Info.LoadFromBuffer(Data.data(), size); break;
    case ResThumbnail: ReadThumbnail(Data, C); break;
    case ResICC: C.Params.GetInputICCProfile()->LoadFromBuffer(Data.data(), size); break;
    case ResTransparentIndex:
      // The index is compared with 8-bit pixels later, so a value above 255 makes no pixel
      // transparent.
      if (size >= 2) C.TransparentIndex = IEGetBE16(Data.data());
      break;
    case ResXMP: {
      // The text ends at the first zero byte, such as the one PsdWriteResources adds, or else
      // fills the block.
      const Byte* end = static_cast<const Byte*>(std::memchr(Data.data(), 0, Data.size()));
      C.Params.XMP_Info.assign(reinterpret_cast<const char*>(Data.data()),
                               end ? static_cast<size_t>(end - Data.data()) : Data.size());
      break;
    }
    default: break;
  }
}

// ---- writing

// A block starts at an even distance from the file's start; its name is empty.
void PutBlock(TPsdOutput& W, Int64 Start, Integer Id, const void* Data, Integer Size) {
  // The pad byte goes before the next block, not after the data, so it is not counted in Size.
  // With Start 10 and position 37 the distance is 27, and one byte brings it to 28.
  if ((W.Position() - Start) & 1) W.Put8(0);
  W.Put("8BIM", 4);
  W.Put16(Id);
  // Two zero bytes: the name's length and the byte that pads it to an even size.
  W.Put16(0);
  W.Put32(Size);
  W.Put(Data, Size);
}

// The 28-byte header and the JPEG data of the thumbnail.
std::vector<Byte> ThumbnailBlock(TIEBitmap& Thumbnail) {
  TMemoryStream jpeg;
  TIOParamsVals params;
  // A private abort flag means a failed JPEG only yields an empty block, which the caller leaves
  // out; the PSD is still written.
  TIEAbortFlag aborting;
  TIEIOProgressRec progress;
  progress.Aborting = &aborting;
  WriteJpegStream(jpeg, Thumbnail, params, progress);
  if (aborting) return {};
  const Cardinal w = Thumbnail.GetWidth(), h = Thumbnail.GetHeight(), size = static_cast<Cardinal>(jpeg.Size());
  std::vector<Byte> block(ThumbnailHeader + size);
  // Big-endian fields; for 160 x 120 pixels the row size is 480 bytes and the image size 57600.
  const Cardinal fields[6] = {1, w, h, 3 * w, 3 * w * h, size};
  for (Integer i = 0; i < 6; ++i)
    for (Integer b = 0; b < 4; ++b) block[i * 4 + b] = static_cast<Byte>(fields[i] >> (24 - 8 * b));
  block[25] = 24;  // bits per pixel
  block[27] = 1;   // planes
  std::memcpy(block.data() + ThumbnailHeader, jpeg.Memory(), size);
  return block;
}

}

void PsdReadResources(TStream& Stream, Int64 Start, Int64 End, TPsdResourceContext& Context) {
  Int64 pos = Stream.Position();
  std::vector<Byte> data;
  while (pos < End) {
    if ((pos - Start) & 1) ++pos;
    Byte head[7];  // "8BIM", id, the name's length byte
    Stream.SetPosition(pos);
    // Skipping a pad byte may have moved pos up to End; the length test covers that too.
    if (End - pos < 7 || !IEReadExact(Stream, head, 7) || std::memcmp(head, "8BIM", 4) != 0) return;
    const Integer id = IEGetBE16(head + 4);
    // The length byte and the name, rounded up to even: length 0 takes 2 bytes, 3 takes 4, 4 takes
    // 6.
    const Integer nameSize = (1 + head[6] + 1) & ~1;
    pos += 6 + nameSize;
    Byte size4[4];
    if (End - pos < 4) return;
    Stream.SetPosition(pos);
    if (!IEReadExact(Stream, size4, 4)) return;
    pos += 4;
    const Int64 size = IEGetBE32(size4);
    // Tested before the resize, so the buffer never grows beyond what is left of the section.
    if (size > End - pos) return;
    if (size == 0) continue;
    data.resize(static_cast<size_t>(size));
    if (!IEReadExact(Stream, data.data(), size)) return;
    pos += size;
    HandleResource(id, data, Context);
  }
}

void PsdWriteResources(TPsdOutput& w, Int64 Start, TIOParamsVals& Params) {
  const Int64 lengthAt = w.Position();
  w.Put32(0);
  Byte resolution[16] = {};
  // 300 dpi becomes 01 2C 00 00; the fraction bytes stay zero from the initialiser.
  IEPutBE16(resolution, static_cast<Cardinal>(Params.DpiX));  // whole part of a 16.16 value
  IEPutBE16(resolution + 4, 1);
  IEPutBE16(resolution + 6, 1);
  IEPutBE16(resolution + 8, static_cast<Cardinal>(Params.DpiY));
  IEPutBE16(resolution + 12, 1);
  IEPutBE16(resolution + 14, 1);
  PutBlock(w, Start, ResResolution, resolution, 16);
  // No transparency index: palette images are written opaque (a layer's alpha goes in its own
  // channel), and an index named transparent would hide every pixel of that colour on reading.
  std::vector<Byte> iptc;
  Params.IPTC_Info.SaveToBuffer(iptc, false);
  if (!iptc.empty()) PutBlock(w, Start, ResIPTC, iptc.data(), static_cast<Integer>(iptc.size()));
  if (const TIEICC* icc = Params.InputICCProfileIfAny(); icc && icc->ProfileSize() > 0)
    PutBlock(w, Start, ResICC, icc->ProfileData().data(), icc->ProfileSize());
  if (Params.EXIF_Thumbnail && !Params.EXIF_Thumbnail->IsEmpty()) {
    const std::vector<Byte> block = ThumbnailBlock(*Params.EXIF_Thumbnail);
    if (!block.empty()) PutBlock(w, Start, ResThumbnail, block.data(), static_cast<Integer>(block.size()));
  }
  // The extra byte is the string's terminating zero.
  if (!Params.XMP_Info.empty())
    PutBlock(w, Start, ResXMP, Params.XMP_Info.c_str(), static_cast<Integer>(Params.XMP_Info.size()) + 1);
  // The 4 bytes of the length field itself are not counted.
  w.Patch32(lengthAt, static_cast<Cardinal>(w.Position() - lengthAt - 4));
}
