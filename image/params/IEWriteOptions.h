#pragma once
// What a writer is asked for beyond the stream, the image, the parameter set and the progress record.
// Every writer takes the same options; a field a format has no use for is ignored by its writer. The
// defaults are those of a plain save of a new file.
#include "platform/rtl/Types.h"

class TIEMask;

struct TIEWriteOptions {
  // nil, or the 8-bit alpha of every pixel, for the formats that keep transparency (PNG, TGA).
  const TIEMask* AlphaMask = nullptr;

  // ---- BMP: the image's alpha channel goes into 32-bit files (else their fourth byte is 255).
  bool SaveAlpha = false;

  // ---- TIFF
  // The image is linked as a page into the "II" TIFF at the position, instead of making a new file.
  bool Append = false;
  // nil, or receives the number of pages afterwards (0 when there is no "II" TIFF to append to).
  Integer* PageCount = nullptr;

  // ---- JPEG: CMYK samples as ink amounts (0 no ink), as JPEG data inside TIFF files are read, instead
  // of the inverted form of Adobe's JPEG files.
  bool InkCMYK = false;

  // ---- JPEG 2000: a bare code stream instead of a JP2 file.
  bool CodeStream = false;
};
