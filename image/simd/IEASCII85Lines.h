#pragma once
// Whole lines of ASCII85 text for the PostScript and PDF writers: 15 groups of 4 bytes, none of them
// zero, as 75 base-85 digits plus 33 and CR LF.
#include <array>
#include <cstdint>

#include "platform/rtl/Types.h"

// The two base-85 digits plus 33 of each value below 85^2, the first in the low byte.
extern const std::array<std::uint16_t, 7225> IEASCII85DigitPairs;

// Lines of 60 bytes from Source into 77 bytes each at Dest, as long as Count holds a whole line and
// the line has no zero group; answers the lines done. Dest needs one byte past the lines, which the
// caller's next bytes overwrite. The running level's variant.
Integer IEASCII85Lines(const Byte* Source, Integer Count, Byte* Dest);
// The plain loop every level equals (none on big-endian processors: 0 lines).
Integer IEASCII85LinesPlain(const Byte* Source, Integer Count, Byte* Dest);
