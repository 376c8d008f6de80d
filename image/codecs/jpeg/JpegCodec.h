#pragma once
// JPEG codec. For now the content probe.
#include "platform/rtl/Stream.h"

// The stream position of the first FF D8 FF at the position or at one of the next 99 positions; -1
// when there is none. The position is left where it was.
Int64 IsJpegStream(TStream& Stream);
