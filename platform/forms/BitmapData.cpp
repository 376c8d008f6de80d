// A bitmap property inside a stored form: "Data" holds the BMP file behind its 32-bit size.
#include "platform/forms/Bitmap.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/MemoryStream.h"
#include "platform/rtl/Resources.h"

// The last argument makes an empty bitmap write no "Data" at all, so ReadData does not meet a
// block made from one.
void TBitmap::DefineProperties(TFiler* Filer) {
  Filer->DefineBinaryProperty(
      "Data", [this](TStream* S) { ReadData(S); }, [this](TStream* S) { WriteData(S); }, !Empty());
}

void TBitmap::ReadData(TStream* Stream) {
  Byte sizeBytes[4];
  Stream->ReadBuffer(sizeBytes, 4);
  // Low byte first: 36 04 00 00 (hex) gives 54 + 4 * 256 = 1078. The top byte is widened before
  // its shift because a value of 128 or more would run into the sign bit of an int.
  const Cardinal size = sizeBytes[0] | sizeBytes[1] << 8 | sizeBytes[2] << 16 | Cardinal(sizeBytes[3]) << 24;
  // The size comes from the stream, so it is held against the bytes that remain before anything is
  // copied.
  if (size > Stream->Size() - Stream->Position()) throw EInvalidGraphic("Bitmap image is not valid");
  TMemoryStream data;
  data.CopyFrom(Stream, size);
  // Copying leaves the position at the end of the data, and loading starts from the current
  // position.
  data.SetPosition(0);
  LoadFromStream(&data);
}

// The image is saved to memory first because its size has to be written ahead of it and is known
// only after saving.
void TBitmap::WriteData(TStream* Stream) {
  TMemoryStream data;
  SaveToStream(&data);
  const auto size = static_cast<Cardinal>(data.Size());
  const Byte sizeBytes[4] = {Byte(size), Byte(size >> 8), Byte(size >> 16), Byte(size >> 24)};
  Stream->WriteBuffer(sizeBytes, 4);
  Stream->WriteBuffer(data.Memory(), static_cast<Integer>(size));
}

namespace {
// The bytes a DIB's pixels start at, counted from its info header, or 0 when the header is cut.
std::size_t DibBitsOffset(std::span<const Byte> dib) {
  auto u32 = [&](std::size_t at) { return Cardinal(dib[at] | dib[at + 1] << 8 | dib[at + 2] << 16 | Cardinal(dib[at + 3]) << 24); };
  if (dib.size() < 12) return 0;
  const Cardinal headerSize = u32(0);
  if (headerSize == 12) {
    const int bits = dib[10] | dib[11] << 8;
    // The 12-byte core header has 3-byte palette entries: 4 bits per pixel give 12 + 16 * 3 = 60.
    return 12 + (bits <= 8 ? (std::size_t{1} << bits) * 3 : 0);
  }
  if (headerSize < 40 || dib.size() < 40) return 0;
  const int bits = dib[14] | dib[15] << 8;
  const Cardinal compression = u32(16), used = u32(32);
  // A zero count stands for the full palette of the depth: 8 bits mean 256 colours, so the pixels
  // start at 40 + 256 * 4 = 1064.
  std::size_t colors = used != 0 ? used : (bits <= 8 ? std::size_t{1} << bits : 0);
  if (colors > 256) colors = 256;
  // With a 40-byte header the three colour masks follow it as separate 32-bit values; longer
  // headers hold them inside their own size.
  std::size_t masks = (headerSize == 40 && compression == 3 /* BI_BITFIELDS */) ? 12 : 0;
  return headerSize + masks + colors * 4;
}
}  // namespace

void TBitmap::LoadFromResourceName(HINSTANCE, const AnsiString& ResName) {
  auto bytes = FindResource(RT_BITMAP, ResName);
  if (!bytes) throw EResNotFound("Resource %s not found", {ResName});
  TMemoryStream data;
  if (bytes->size() < 2 || (*bytes)[0] != 'B' || (*bytes)[1] != 'M') {
    // A resource bitmap has no file header: give it one.
    const auto fileSize = static_cast<Cardinal>(bytes->size() + 14);
    // Offsets in the file header count from the start of the file, hence the 14 added: 1064
    // becomes 1078.
    const auto offset = static_cast<Cardinal>(DibBitsOffset(*bytes) + 14);
    const Byte header[14] = {'B', 'M', Byte(fileSize), Byte(fileSize >> 8), Byte(fileSize >> 16), Byte(fileSize >> 24),
                             0, 0, 0, 0, Byte(offset), Byte(offset >> 8), Byte(offset >> 16), Byte(offset >> 24)};
    data.WriteBuffer(header, 14);
  }
  data.WriteBuffer(bytes->data(), static_cast<Integer>(bytes->size()));
  data.SetPosition(0);
  LoadFromStream(&data);
}
