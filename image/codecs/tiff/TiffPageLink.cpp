/*
 * Walks the directory chain of a little-endian TIFF to find the four-byte link that leads to page
 * Index, and what it holds. The walk goes on to the chain's end, so PageCount covers every
 * reachable page. Offsets are relative to Base.
 */
#include "image/codecs/tiff/TiffPageLink.h"

#include <unordered_set>

#include "image/codecs/IECodecIO.h"

namespace {
bool TiffPageLinkReadAt(TStream& S, Int64 At, void* Buffer, Integer Count) {
  S.SetPosition(At);
  return IEReadExact(S, Buffer, Count);
}
}  // namespace

bool TIFFFindPageLink(TStream& Stream, Int64 Base, Integer Index, TTiffPageLink& Link) {
  Link = {};
  const Int64 size = Stream.Size();
  Byte header[8];
  if (!TiffPageLinkReadAt(Stream, Base, header, 8) || header[0] != 'I' || header[1] != 'I' || IEGetLE16(header + 2) != 42)
    return false;
  std::unordered_set<Cardinal> passed;
  bool found = false;
  Int64 linkAt = 4;
  Cardinal next = IEGetLE32(header + 4);
  for (;;) {
    // Recorded before the link is checked, so Held may be a broken offset here; the code after the
    // loop zeroes it.
    if (!found && Link.PageCount == Index) {
      Link.LinkAt = linkAt;
      Link.Held = next;
      found = true;
    }
    Byte count[2];
    // The passed set stops a looping chain, and the last size test lets the link be read below
    // without a check.
    const bool follows = next >= 8 && Base + Int64(next) + 2 <= size && !passed.contains(next) &&
                         TiffPageLinkReadAt(Stream, Base + next, count, 2) && IEGetLE16(count) > 0 &&
                         Base + Int64(next) + 2 + 12 * Int64(IEGetLE16(count)) + 4 <= size;
    if (!follows) break;
    passed.insert(next);
    ++Link.PageCount;
    // A directory at 8 with 10 entries has its link at 8 + 2 + 120 = 130.
    linkAt = Int64(next) + 2 + 12 * Int64(IEGetLE16(count));
    Byte link[4];
    TiffPageLinkReadAt(Stream, Base + linkAt, link, 4);
    next = IEGetLE32(link);
  }
  if (!found) {
    // Fewer pages than Index: the new page ends the chain.
    Link.LinkAt = linkAt;
    Link.Held = 0;
  } else if (Link.LinkAt == linkAt) {
    // The page asked for is where the chain ends (or breaks): nothing follows the new one.
    Link.Held = 0;
  }
  return true;
}
