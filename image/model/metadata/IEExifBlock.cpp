/*
 * Recognises an EXIF block by its first bytes, searches a stream for a TIFF header, and turns a
 * bitmap upright from an orientation number. The routines share no state; the search puts the
 * stream position back, while the orientation routine changes the bitmap in place.
 */
#include "image/model/metadata/IEExifBlock.h"

#include <cstring>
#include <vector>

#include "image/model/bitmap/IEBitmap.h"
#include "image/model/kernels/IEGeometryKernels.h"

bool IEIsExifBlock(const Byte* Data, Integer Length) {
  return Data && Length >= 5 && std::memcmp(Data, "Exif", 5) == 0;
}

Int64 IEFindTIFFHeader(TStream& Stream) {
  constexpr Integer Window = 131072;
  const Int64 start = Stream.Position();
  const Int64 size = Stream.Size();
  std::vector<Byte> buffer(static_cast<std::size_t>(Window));
  const Integer got = Stream.Read(buffer.data(), Window);
  Stream.SetPosition(start);
  // Eight bytes must remain for a header, so a shorter read falls through to -1.
  for (Integer i = 0; i + 8 <= got; ++i) {
    const Byte* p = buffer.data() + i;
    Cardinal magic, offset;
    if (p[0] == 'I' && p[1] == 'I') {
      magic = p[2] | (p[3] << 8);
      offset = p[4] | (p[5] << 8) | (p[6] << 16) | (Cardinal(p[7]) << 24);
    } else if (p[0] == 'M' && p[1] == 'M') {
      magic = (p[2] << 8) | p[3];
      offset = (Cardinal(p[4]) << 24) | (p[5] << 16) | (p[6] << 8) | p[7];
    } else {
      continue;
    }
    // Offsets from 0x80000000 up turn negative as Integer and are refused. In a 5000-byte stream,
    // 49 49 2A 00 08 00 00 00 gives magic 42 and offset 8, which passes.
    if (Integer(offset) < 0 || Int64(offset) >= size) continue;
    if (magic == 42 || magic == 0x4F52 || magic == 0x5352) return i;
  }
  return -1;
}

void IEApplyExifOrientation(TIEBitmap& Image, Integer Orientation) {
  const auto rotate = [&Image](double Angle) { IERotateBitmap(Image, false, nullptr, Angle, 0, nullptr); };
  switch (Orientation) {
    case 2: IEFlipBitmap(Image, 0); break;
    // Mirroring along both axes equals a half turn.
    case 3: IEFlipBitmap(Image, 1); IEFlipBitmap(Image, 0); break;
    case 4: IEFlipBitmap(Image, 1); break;
    // Mirroring before the quarter turn gives the transpose (5) and transverse (7) of the standard.
    case 5: IEFlipBitmap(Image, 0); rotate(90); break;
    case 6: rotate(-90); break;
    case 7: IEFlipBitmap(Image, 0); rotate(-90); break;
    case 8: rotate(90); break;
    default: break;
  }
}
