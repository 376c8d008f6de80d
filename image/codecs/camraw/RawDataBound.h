#pragma once
// What a camera file's bytes can describe of its sensor, before LibRaw runs: a JPEG-coded block of
// 8 x 8 samples in one bit at the most any of its decoders makes of a byte. A TIFF-structured file
// (DNG, NEF and the like) names the strips or tiles of its sensor's image: their bytes are counted
// once however many strips or tiles name them, so that thousands of tiles over one small tile
// cannot claim a sensor's worth of samples. Files without such a directory are judged by all
// their bytes.
#include "platform/rtl/Stream.h"
#include "platform/rtl/Types.h"

// Samples the data can describe of a sensor of Width x Height (LibRaw's raw size).
Int64 RawDataDescribable(TStream& Stream, Int64 Width, Int64 Height);
