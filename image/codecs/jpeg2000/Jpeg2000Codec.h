#pragma once
// JPEG 2000 codec. For now the content probes.
#include "platform/rtl/Stream.h"

// A JP2 file: the signature box (length 12, "jP  ", 0x0D0A870A) at the position.
bool IsJp2Stream(TStream& Stream);
// A raw code stream: the start-of-code-stream marker followed by the image and tile size marker.
bool IsJ2kStream(TStream& Stream);
