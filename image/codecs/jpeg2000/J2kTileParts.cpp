// The walk over a code stream's tile-part headers: OpenJPEG decodes a stream whose tiles are not all
// there as a success, the missing ones blank, and sets up every tile it declares before it reads
// one, where no cancel reaches.
#include <vector>

#include "image/codecs/IEProbeRead.h"
#include "image/codecs/jpeg2000/Jpeg2000Codec.h"

namespace {

constexpr Word J2kSot = 0xFF90, J2kEoc = 0xFFD9, J2kSiz = 0xFF51;
// The main header's segments before the first tile-part; more is no header.
constexpr Integer J2kMaxHeaderSegments = 4096;
constexpr Int64 J2kMostTiles = 65535;

}  // namespace

TJ2kTileParts J2kWalkTileParts(TStream& Stream, bool Jp2) {
  using enum TJ2kTileParts;
  TIEStreamPositionKeeper keep(Stream);
  const Int64 tiles = J2kDeclaredTiles(Stream, Jp2);
  const Int64 start = J2kCodeStreamStart(Stream, Jp2);
  if (tiles <= 0 || start < 0) return Unknown;
  const Int64 end = Stream.Size();
  // The main header: segments of a marker and a length, from the image and tile size marker on.
  Int64 at = start + 2;
  Byte b[12];
  for (Integer n = 0;; ++n) {
    Stream.SetPosition(at);
    if (!IEProbeReadExact(Stream, b, 4)) return Cut;
    const Word marker = IEProbeBE16(b);
    if (marker == J2kSot) break;
    if (n == J2kMaxHeaderSegments || (marker >> 8) != 0xFF || (n == 0 && marker != J2kSiz)) return Unknown;
    at += 2 + IEProbeBE16(b + 2);
  }
  // A tile-part names its tile in 16 bits: more tiles than that no stream holds, and OpenJPEG
  // refuses such a header itself; no room is taken for their counts.
  if (tiles > J2kMostTiles) return Unknown;
  // The tile-parts, each a start-of-tile segment (its tile, its length from its marker on, its
  // index and the count of parts of its tile, 0 when not given) and its data.
  std::vector<Integer> parts(static_cast<size_t>(tiles), 0), counts(static_cast<size_t>(tiles), 0);
  for (;;) {
    Stream.SetPosition(at);
    if (!IEProbeReadExact(Stream, b, 2)) return Cut;
    const Word marker = IEProbeBE16(b);
    if (marker == J2kEoc) break;
    if (marker != J2kSot) return Unknown;
    if (!IEProbeReadExact(Stream, b + 2, 10)) return Cut;
    const Integer tile = IEProbeBE16(b + 4);
    const Int64 length = IEProbeBE32(b + 6);
    if (IEProbeBE16(b + 2) != 10 || tile >= tiles) return Unknown;
    ++parts[static_cast<size_t>(tile)];
    if (b[11] != 0) counts[static_cast<size_t>(tile)] = b[11];
    // A length of 0: the last part, up to the end marker.
    if (length == 0) break;
    if (length < 14) return Unknown;
    at += length;
    if (at > end) return Cut;
  }
  for (size_t t = 0; t < parts.size(); ++t)
    if (parts[t] == 0 || (counts[t] != 0 && parts[t] < counts[t])) return Missing;
  return Whole;
}
