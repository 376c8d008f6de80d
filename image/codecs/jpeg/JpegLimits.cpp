#include "image/codecs/jpeg/JpegLimits.h"

namespace {
Int64 RoundUp(Int64 Value, Int64 Step) { return Step > 1 ? (Value + Step - 1) / Step * Step : Value; }
}  // namespace

Int64 JpegCoefficientBufferBytes(const jpeg_decompress_struct& Info) {
  const bool multiScan = Info.progressive_mode || Info.comps_in_scan < Info.num_components || Info.buffered_image;
  if (!multiScan) return 0;
  Int64 bytes = 0;
  // The library pads each component to whole MCUs.
  for (int ci = 0; ci < Info.num_components; ++ci) {
    const jpeg_component_info& c = Info.comp_info[ci];
    bytes += RoundUp(c.width_in_blocks, c.h_samp_factor) * RoundUp(c.height_in_blocks, c.v_samp_factor) *
             Int64(sizeof(JBLOCK));
  }
  return bytes;
}

bool JpegDecodeFits(const jpeg_decompress_struct& Info, Integer BitsPerPixel) {
  return IEImageSizeAcceptable(Info.output_width, Info.output_height, BitsPerPixel) &&
         JpegCoefficientBufferBytes(Info) <= IEJpegMaxCoefficientBytes;
}

TIECoding JpegCoding(const jpeg_decompress_struct& Info) {
  return Info.arith_code ? TIECoding::JpegArithmetic : TIECoding::JpegHuffman;
}

Int64 JpegUnitsNeeded(const jpeg_decompress_struct& Info, Integer Rows) {
  Int64 blocks = 0;
  for (int ci = 0; ci < Info.num_components; ++ci)
    blocks += Int64(Info.comp_info[ci].width_in_blocks) * Info.comp_info[ci].height_in_blocks;
  // A caller that wants only the first rows needs only their share of the data.
  if (Rows >= 0 && Int64(Rows) < Int64(Info.output_height))
    blocks = (blocks * Rows + Info.output_height - 1) / Info.output_height;
  if (!Info.arith_code) return blocks;
  return blocks * (Info.progressive_mode ? 1 : 2);
}
