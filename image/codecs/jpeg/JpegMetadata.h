#pragma once
// Metadata that a JPEG read brings from its saved markers into the parameter set: the IPTC records
// of the first APP13 block, the EXIF block of the first APP1 marker (with its resolution and, when
// asked, the orientation applied to the image) and the XMP packet of the first APP1 block that
// holds one. The markers themselves stay in the list.
#include "image/model/core/TIEIOProgressRec.h"

class TIEBitmap;
class TIOParamsVals;

// Load: the read's progress, whose cancel stops the thumbnail's decoding.
void JpegLoadMetadata(TIOParamsVals& IOParams, TIEBitmap& Bitmap, const TIEIOProgressRec& Load);
