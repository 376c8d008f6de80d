#pragma once
// The reason of a library refusal by its error code, for those that are not the data's fault: a
// process, precision or layout the library does not decode, a size past its own limits.
#include <cstdio>

#include <jpeglib.h>

#include "image/model/core/TIEAbortReason.h"

// Unsupported, TooLarge, or None where the code names neither (damaged data, a library failure; a
// height of 0 too, which only a DNL marker the library does not look for would make whole).
TIEAbortKind JpegRefusalKind(const jpeg_decompress_struct& Info);
