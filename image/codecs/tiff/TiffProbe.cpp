/*
 * Tells from the header and the first directory alone, without decoding pixels, whether a stream
 * is a TIFF, a camera raw laid out as one, or a TIFF cut short. The first two tests read the
 * header for the byte order and first offset, load that directory and look tags up in it. The byte
 * order has to be in the directory before loading, since its fields are decoded by it. The cut
 * test works on the bytes itself, as LoadDirectory gives the same false for an empty directory and
 * a truncated one.
 */
#include <vector>

#include "image/codecs/IEProbeRead.h"
#include "image/codecs/tiff/TiffCodec.h"

namespace {

constexpr Word TiffTypeByte = 1;
constexpr Word TiffTypeShort = 3;

struct TTiffProbeEntry {
  Word Tag = 0;
  Word Type = 0;
  Cardinal Count = 0;
  Byte Value[4] = {};  // as in the file
};

struct TTiffProbeDirectory {
  bool LittleEndian = true;
  std::vector<TTiffProbeEntry> Entries;

  const TTiffProbeEntry* Find(Word Tag) const {
    for (const auto& e : Entries)
      if (e.Tag == Tag) return &e;
    return nullptr;
  }
  // The first value held in the entry: a SHORT its 16 bits, a BYTE its 8 bits, else the 32-bit field.
  Cardinal Value(const TTiffProbeEntry& e) const {
    // A SHORT sits in the first two bytes of the field in either byte order: big-endian 01 00 00
    // 00 is 256 here, but would be 16777216 read as 32 bits.
    if (e.Type == TiffTypeShort) return LittleEndian ? IEProbeLE16(e.Value) : IEProbeBE16(e.Value);
    if (e.Type == TiffTypeByte) return e.Value[0];
    return LittleEndian ? IEProbeLE32(e.Value) : IEProbeBE32(e.Value);
  }
};

// Reads the 8-byte header at the position: byte order and the first directory's offset.
bool TiffProbeReadHeader(TStream& Stream, bool& LittleEndian, Cardinal& FirstOffset) {
  Byte h[8];
  if (!IEProbeReadExact(Stream, h, 8)) return false;
  if (h[0] == 'I' && h[1] == 'I') {
    LittleEndian = true;
    FirstOffset = IEProbeLE32(h + 4);
  } else if (h[0] == 'M' && h[1] == 'M') {
    LittleEndian = false;
    FirstOffset = IEProbeBE32(h + 4);
  } else {
    return false;
  }
  return true;
}

// Loads the directory at Offset (from the stream's start); False when it is empty or cut short.
bool LoadDirectory(TStream& Stream, Cardinal Offset, TTiffProbeDirectory& Dir) {
  Stream.SetPosition(Offset);
  Byte c[2];
  if (!IEProbeReadExact(Stream, c, 2)) return false;
  const Word count = Dir.LittleEndian ? IEProbeLE16(c) : IEProbeBE16(c);
  if (count == 0) return false;
  // The 16-bit count bounds this at 65535 * 12 = 786420 bytes, so a damaged count cannot ask for a
  // huge block and the size fits an Integer.
  std::vector<Byte> raw(std::size_t(count) * 12);
  if (!IEProbeReadExact(Stream, raw.data(), Integer(raw.size()))) return false;
  Dir.Entries.resize(count);
  for (Word i = 0; i < count; ++i) {
    const Byte* p = raw.data() + std::size_t(i) * 12;
    TTiffProbeEntry& e = Dir.Entries[i];
    e.Tag = Dir.LittleEndian ? IEProbeLE16(p) : IEProbeBE16(p);
    e.Type = Dir.LittleEndian ? IEProbeLE16(p + 2) : IEProbeBE16(p + 2);
    e.Count = Dir.LittleEndian ? IEProbeLE32(p + 4) : IEProbeBE32(p + 4);
    // Kept undecoded because the width to read depends on the type; Value() decides that later.
    std::memcpy(e.Value, p + 8, 4);
  }
  return true;
}

}  // namespace

bool IsTiffStream(TStream& Stream) {
  const Int64 size = Stream.Size();
  if (size <= 8) return false;
  TIEStreamPositionKeeper keep(Stream);
  TTiffProbeDirectory dir;
  Cardinal first = 0;
  if (!TiffProbeReadHeader(Stream, dir.LittleEndian, first)) return false;
  Stream.SetPosition(8);
  Byte atEight = 0;
  if (!IEProbeReadExact(Stream, &atEight, 1)) return false;
  if (Int64(first) >= size) return false;
  if (!dir.LittleEndian && atEight == 0xBA) return false;
  if (!LoadDirectory(Stream, first, dir)) return false;
  return dir.Find(256) && dir.Find(257);
}

bool IsTiffCameraRawStream(TStream& Stream) {
  TIEStreamPositionKeeper keep(Stream);
  TTiffProbeDirectory dir;
  Cardinal first = 0;
  if (!TiffProbeReadHeader(Stream, dir.LittleEndian, first)) return false;
  if (!LoadDirectory(Stream, first, dir)) return false;
  const TTiffProbeEntry* dng = dir.Find(50706);
  // The tag alone is not enough: type and count must fit too, otherwise the tests below decide.
  if (dng && dng->Type == TiffTypeByte && dng->Count == 4) return true;
  const TTiffProbeEntry* photometric = dir.Find(262);
  if (photometric && photometric->Type == TiffTypeShort && photometric->Count == 1) {
    const Cardinal v = dir.Value(*photometric);
    if (v == 32803 || v == 34892) return true;
  }
  if (dir.Find(330) && dir.Find(37398)) {
    const TTiffProbeEntry* width = dir.Find(256);
    const TTiffProbeEntry* length = dir.Find(257);
    // An absent size counts as 0, as the directory primitives give it.
    const Cardinal w = width ? dir.Value(*width) : 0, h = length ? dir.Value(*length) : 0;
    // Both sides must be under 200: 160 x 120 passes, 160 x 200 does not.
    if (w < 200 && h < 200) return true;
  }
  return false;
}

bool IsCutTiffStream(TStream& Stream) {
  TIEStreamPositionKeeper keep(Stream);
  const Int64 size = Stream.Size();
  Byte h[9];
  if (!IEProbeReadExact(Stream, h, 9)) return false;
  const bool little = h[0] == 'I' && h[1] == 'I';
  if (!little && !(h[0] == 'M' && h[1] == 'M' && h[8] != 0xBA)) return false;
  if ((little ? IEProbeLE16(h + 2) : IEProbeBE16(h + 2)) != 42) return false;
  const Int64 first = little ? IEProbeLE32(h + 4) : IEProbeBE32(h + 4);
  // An offset inside the 8-byte header is a bad one, not the sign of a cut.
  if (first < 8) return false;
  if (first + 2 > size) return true;
  Stream.SetPosition(first);
  Byte c[2];
  if (!IEProbeReadExact(Stream, c, 2)) return true;
  // The count and its 12-byte entries must fit: with first = 8 and 10 entries they end at 130, so
  // 129 bytes are cut and 130 are not. The sum is 64-bit, so an offset near 4 GB cannot wrap.
  return first + 2 + 12 * Int64(little ? IEProbeLE16(c) : IEProbeBE16(c)) > size;
}
