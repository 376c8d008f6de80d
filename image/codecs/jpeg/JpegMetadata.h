#pragma once
// Metadata that a JPEG read brings from its saved markers into the parameter set: IPTC records of
// the first APP13 block and the XMP packet of the first APP1 block that holds one. EXIF blocks stay
// in the marker list as they are.
#include "platform/rtl/Types.h"

class TIOParamsVals;
class TIEIPTCInfoList;

void JpegLoadMetadata(TIOParamsVals& IOParams);

// IPTC-IIM records of a block, after a "Photoshop 3.0" resource header when there is one. Records
// whose stated length runs past the block end the parse.
void JpegLoadIPTC(TIEIPTCInfoList& List, const Byte* Data, Integer Length);

// The packet after the XMP namespace identifier and its zero, nil when the block holds none.
const Byte* JpegXMPPacket(const Byte* Data, Integer Length);
