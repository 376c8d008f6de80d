#pragma once
// Where the TIFF writer links a page into an existing file: the directory chain walked from the
// header, every link checked against the stream before it is followed.
#include "platform/rtl/Stream.h"

struct TTiffPageLink {
  Int64 LinkAt = 0;   // offset from the header of the 4-byte link to overwrite
  Cardinal Held = 0;  // what that link held: the page that will follow the new one (0: none)
  Integer PageCount = 0;
};

// The link that points at page Index of the little-endian TIFF at Base, or the chain's last link
// when the file has fewer pages. A link outside the stream, onto a directory the stream cannot hold
// or back onto a directory already passed ends the chain there. False when the stream does not
// start with a little-endian TIFF header.
bool TIFFFindPageLink(TStream& Stream, Int64 Base, Integer Index, TTiffPageLink& Link);
