#pragma once
// Metadata that a JPEG read brings from its saved markers into the parameter set: the IPTC records
// of the first APP13 block, the EXIF block of the first APP1 marker (with its resolution and, when
// asked, the orientation applied to the image) and the XMP packet of the first APP1 block that
// holds one. The markers themselves stay in the list.
class TIEBitmap;
class TIOParamsVals;

void JpegLoadMetadata(TIOParamsVals& IOParams, TIEBitmap& Bitmap);
