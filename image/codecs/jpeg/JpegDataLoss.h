#pragma once
// Whether the pixels the library gave all came from the data. The library decodes what it can and
// fills the rest (a scan that meets a marker or the end goes on with zero bits, a block it cannot
// decode stays flat), warning only for some of it; these tell a read that made up pixels from one
// that lost nothing (an unknown segment, bytes between segments).
#include <cstdio>

#include <jpeglib.h>

#include "platform/rtl/Types.h"

class TStream;

// True for the library warning just given (cinfo's message code and values) when pixels are made
// up after it: a scan that met a marker or the end before its last block, a code it cannot
// decode, a restart marker out of its place, or a progression that refines what it never sent.
// Stray bytes are judged by where they stand (JpegShim): in or after a scan's data they are
// damage, between segments they lose nothing.
bool JpegWarningLosesPixels(j_common_ptr cinfo);

// True when the segments before the first scan, walked by their lengths from the start of image at
// Start, leave stray bytes after one whose values the pixels depend on (tables, the frame, the
// restart interval, Adobe's colour transform): a byte put into it or lost from it moved its end,
// so its values are not the file's. After metadata (comments and other application segments) they
// lose nothing. The position is kept.
bool JpegStrayAfterTables(TStream& Stream, Int64 Start);

// True when the stream ends in a run of zero bytes that no coded data would hold, as a copy that
// failed leaves a file whose length is whole. The position is kept.
bool JpegEndsInZeros(TStream& Stream);
