#pragma once
// Before a JPEG save, the parameter set's metadata goes into its JPEG marker list: the IPTC records
// as an APP13 Photoshop resource block, the EXIF fields as an "Exif" APP1 block and the XMP text as
// an XMP APP1 block. The writer then sorts and writes the list.
class TIOParamsVals;

void IEPrepareJpegMarkers(TIOParamsVals& Params);
