#pragma once
// EXIF blocks and the parameter set: an EXIF block ("Exif", two zero bytes, then a TIFF structure
// whose offsets count from byte 6) holds the image tags in its first directory, with the EXIF and
// GPS directories linked from it, and the thumbnail as its second directory.
#include <vector>

#include "image/model/core/TIEIOProgressRec.h"
#include "platform/rtl/Stream.h"
#include "platform/rtl/Types.h"

class TIOParamsVals;

// Reads an EXIF block into Params' EXIF fields, maker note and thumbnail (turned upright by the
// orientation); EXIF_HasEXIFData becomes True. False, nothing changed, when the block is not EXIF.
// A damaged block changes only what could be read; a thumbnail over 400 pixels a side or in a form
// that cannot be decoded is left empty. The thumbnail's read stops at Load's cancel.
bool IELoadEXIFFromBuffer(const Byte* Data, Integer Length, TIOParamsVals& Params, const TIEIOProgressRec& Load = {});

// The EXIF block of Params: the EXIF field set and, when Params has one, the thumbnail as a JPEG in
// the second directory (stored as the orientation expects it, so that a reader turning it upright
// gets it back).
void IESaveEXIFToBuffer(TIOParamsVals& Params, std::vector<Byte>& Buffer);

// Reads the EXIF-bearing TIFF structure at the stream's position (camera files) into Params; the
// thumbnail is the first or second directory's image, whichever decodes to something not all black.
// The orientation is not applied. The position is kept. True.
bool IELoadEXIFFromStream(TStream& Stream, TIOParamsVals& Params, const TIEIOProgressRec& Load = {});
