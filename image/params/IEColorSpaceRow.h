#pragma once
// Conversion of pixel rows between the colour spaces of files and the blue-green-red layout of
// ie24RGB images.
#include "platform/rtl/Types.h"

class TIOParamsVals;

// Colour spaces of a row (bytes per pixel).
enum TIEColorSpace : Integer {
  iecsRGB = 0,        // red, green, blue (3)
  iecsBGR = 1,        // blue, green, red: the ie24RGB layout (3)
  iecsCMYK = 2,       // the stored ieCMYK form: 255 minus cyan, magenta, yellow, black (4)
  iecsCMYK6 = 3,      // six bytes, the first four C, M, Y, K (profiles only)
  iecsCIELab = 4,     // L x 2.5, signed a, signed b (3)
  iecsGray8 = 5,      // grey level (1)
  iecsRGB48 = 6,      // 16-bit red, green, blue in the machine's order (6)
  iecsRGB48_SE = 7,   // 16-bit red, green, blue, high byte first (6)
  iecsYCbCr = 8,      // Y, Cb, Cr (3)
};

// Converts Count pixels. With colour management on (IEEnableColorManagement) and Params holding an
// open profile not yet applied, the profiles convert; otherwise the formulas do, for these pairs
// only: RGB, BGR, CMYK, CIELab, RGB48, RGB48_SE and YCbCr to BGR, and BGR to CMYK, CIELab and
// grey. Any other pair leaves Dest unchanged. Source and Dest must not overlap unless they are the
// same row of a same-size conversion.
void ConvertColorSpaceRow(const void* Source, TIEColorSpace SourceSpace, void* Dest, TIEColorSpace DestSpace,
                          Integer Count, TIOParamsVals* Params);

// The shape of the library-wide row-conversion hook through which codecs convert.
using TIEConvertColorFunction = void (*)(const void* Source, TIEColorSpace SourceSpace, void* Dest,
                                         TIEColorSpace DestSpace, Integer Count, TIOParamsVals* Params);
