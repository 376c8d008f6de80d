#pragma once
// TIFF codec. For now the two content probes that format detection runs.
#include "platform/rtl/Stream.h"

// A classic TIFF header at the position whose first directory (offsets from the stream's start)
// loads and holds ImageWidth and ImageLength. A big-endian header is refused when the byte at
// offset 8 is 0xBA.
bool IsTiffStream(TStream& Stream);
// A TIFF-structured camera RAW file: DNGVersion (BYTE x 4), a CFA or linear-raw
// PhotometricInterpretation, or SubIFDs with TIFF/EP identification over a thumbnail-sized image.
bool IsTiffCameraRawStream(TStream& Stream);
