#include "image/codecs/jpeg/JpegMetadata.h"

#include <cstring>

#include "image/io/params/TIOParamsVals.h"
#include "image/model/TIEIPTCInfoList.h"

namespace {

constexpr char XmpNamespace[] = "http://ns.adobe.com/xap/1.0/";  // with its zero: 29 bytes
constexpr char PhotoshopHeader[] = "Photoshop 3.0";               // with its zero: 14 bytes

Integer BE16(const Byte* P) { return (P[0] << 8) | P[1]; }
Integer BE32(const Byte* P) { return Integer((Cardinal(P[0]) << 24) | (P[1] << 16) | (P[2] << 8) | P[3]); }

void ParseRecords(TIEIPTCInfoList& List, const Byte* Data, Integer Length) {
  Integer pos = 0;
  while (pos + 5 <= Length && Data[pos] == 0x1C) {
    const Integer record = Data[pos + 1];
    const Integer dataset = Data[pos + 2];
    const Integer size = BE16(Data + pos + 3);
    pos += 5;
    // Extended lengths (high bit set) are not used by IPTC texts; a length past the block ends it.
    if ((size & 0x8000) != 0 || size > Length - pos) break;
    List.AddBufferItem(record, dataset, Data + pos, size);
    pos += size;
  }
}

}  // namespace

void JpegLoadIPTC(TIEIPTCInfoList& List, const Byte* Data, Integer Length) {
  List.Clear();
  const Integer headerSize = sizeof(PhotoshopHeader);
  if (Length >= headerSize && std::memcmp(Data, PhotoshopHeader, headerSize) == 0) {
    // Image resources: "8BIM", id, padded Pascal name, 32-bit size, data padded to even.
    Integer pos = headerSize;
    while (pos + 12 <= Length && std::memcmp(Data + pos, "8BIM", 4) == 0) {
      const Integer id = BE16(Data + pos + 4);
      Integer p = pos + 6;
      const Integer nameLen = Data[p];
      p += (nameLen + 2) & ~1;
      if (p + 4 > Length) break;
      const Integer size = BE32(Data + p);
      p += 4;
      if (size < 0 || size > Length - p) break;
      if (id == 0x0404) ParseRecords(List, Data + p, size);
      pos = p + ((size + 1) & ~1);
    }
  } else {
    ParseRecords(List, Data, Length);
  }
  List.UserChanged = false;
}

const Byte* JpegXMPPacket(const Byte* Data, Integer Length) {
  if (Length < 30 || std::memcmp(Data, XmpNamespace, sizeof(XmpNamespace)) != 0) return nullptr;
  return Data + sizeof(XmpNamespace);
}

void JpegLoadMetadata(TIOParamsVals& IOParams) {
  TIEMarkerList& markers = IOParams.JPEG_Markers;
  const Integer iptc = markers.IndexOf(0xED);
  if (iptc >= 0) JpegLoadIPTC(IOParams.IPTC_Info, markers.GetMarkerData(iptc), markers.GetMarkerLength(iptc));
  // EXIF blocks (the first APP1) are parsed by the EXIF reader once there is one; until then they
  // travel in the marker list and are written back on save.
  for (Integer i = 0; i < markers.Count(); ++i) {
    if (markers.GetMarkerType(i) != 0xE1) continue;
    const Byte* data = markers.GetMarkerData(i);
    const Integer length = markers.GetMarkerLength(i);
    if (const Byte* packet = JpegXMPPacket(data, length)) {
      IOParams.XMP_Info.assign(reinterpret_cast<const char*>(packet), static_cast<size_t>(data + length - packet));
      break;
    }
  }
}
