/*
 * Works out from a parsed JPEG header how many 8 x 8 blocks an image or scan holds, how much
 * memory its coefficients take and how much coded data it calls for. The block counts rest on the
 * sampling factors, each component being scaled against the largest ones. The memory figure feeds
 * the check whether a decode is acceptable.
 */
#include "image/codecs/jpeg/JpegLimits.h"

#include <algorithm>

namespace {
Int64 RoundUp(Int64 Value, Int64 Step) { return Step > 1 ? (Value + Step - 1) / Step * Step : Value; }
// A step of 0 gives 0 instead of a division by zero.
Int64 CeilDiv(Int64 Value, Int64 Step) { return Step > 0 ? (Value + Step - 1) / Step : 0; }

// Starts at 1 so that the divisors built from it are never 0.
struct TJpegSampling {
  Int64 MaxH = 1, MaxV = 1;
};

TJpegSampling JpegSampling(const jpeg_decompress_struct& Info) {
  TJpegSampling s;
  for (int ci = 0; ci < Info.num_components; ++ci) {
    s.MaxH = std::max<Int64>(s.MaxH, Info.comp_info[ci].h_samp_factor);
    s.MaxV = std::max<Int64>(s.MaxV, Info.comp_info[ci].v_samp_factor);
  }
  return s;
}

// Blocks that cover the component's real area, without MCU padding. For 100 x 50 pixels at 2 x 2
// luma sampling, luma has 13 * 7 = 91 blocks and each chroma component 7 * 4 = 28, 147 in all.
Int64 ComponentBlocks(const jpeg_decompress_struct& Info, const jpeg_component_info& C, const TJpegSampling& S) {
  return CeilDiv(Int64(Info.image_width) * C.h_samp_factor, S.MaxH * DCTSIZE) *
         CeilDiv(Int64(Info.image_height) * C.v_samp_factor, S.MaxV * DCTSIZE);
}
}  // namespace

Int64 JpegImageBlocks(const jpeg_decompress_struct& Info) {
  if (Info.comp_info == nullptr) return 0;
  const TJpegSampling s = JpegSampling(Info);
  Int64 blocks = 0;
  for (int ci = 0; ci < Info.num_components; ++ci) blocks += ComponentBlocks(Info, Info.comp_info[ci], s);
  return blocks;
}

Int64 JpegScanBlocks(const jpeg_decompress_struct& Info) {
  if (Info.comp_info == nullptr || Info.comps_in_scan <= 0) return 0;
  const TJpegSampling s = JpegSampling(Info);
  // A scan of one component is not interleaved: its MCU is a single block, so no padding blocks
  // are coded.
  if (Info.comps_in_scan == 1) return ComponentBlocks(Info, *Info.cur_comp_info[0], s);
  Int64 perMcu = 0;
  for (int i = 0; i < Info.comps_in_scan; ++i)
    perMcu += Int64(Info.cur_comp_info[i]->h_samp_factor) * Info.cur_comp_info[i]->v_samp_factor;
  // Interleaved scans code whole MCUs, padding included: the 100 x 50 example has 7 * 4 MCUs of 6
  // blocks, 168 instead of 147.
  return CeilDiv(Info.image_width, s.MaxH * DCTSIZE) * CeilDiv(Info.image_height, s.MaxV * DCTSIZE) * perMcu;
}

Int64 JpegCoefficientBufferBytes(const jpeg_decompress_struct& Info) {
  // Only these cases make the library hold the whole image's coefficients; a single sequential
  // scan is decoded as it is read. The scan fields must already be filled in.
  const bool multiScan = Info.progressive_mode || Info.comps_in_scan < Info.num_components || Info.buffered_image;
  if (!multiScan) return 0;
  Int64 bytes = 0;
  // The library pads each component to whole MCUs.
  for (int ci = 0; ci < Info.num_components; ++ci) {
    const jpeg_component_info& c = Info.comp_info[ci];
    // 13 x 7 luma blocks at 2 x 2 sampling are held as 14 x 8.
    bytes += RoundUp(c.width_in_blocks, c.h_samp_factor) * RoundUp(c.height_in_blocks, c.v_samp_factor) *
             Int64(sizeof(JBLOCK));
  }
  return bytes;
}

// The output size must have been computed before this call.
bool JpegDecodeFits(const jpeg_decompress_struct& Info, Integer BitsPerPixel) {
  return IEImageSizeAcceptable(Info.output_width, Info.output_height, BitsPerPixel) &&
         JpegCoefficientBufferBytes(Info) <= IEJpegMaxCoefficientBytes;
}

TIECoding JpegCoding(const jpeg_decompress_struct& Info) {
  return Info.arith_code ? TIECoding::JpegArithmetic : TIECoding::JpegHuffman;
}

// A negative Rows asks for the whole image. The share is rounded up: 10 of 50 rows of 147 blocks
// need 30.
Int64 JpegUnitsNeeded(const jpeg_decompress_struct& Info, Integer Rows) {
  Int64 blocks = 0;
  for (int ci = 0; ci < Info.num_components; ++ci)
    blocks += Int64(Info.comp_info[ci].width_in_blocks) * Info.comp_info[ci].height_in_blocks;
  // A caller that wants only the first rows needs only their share of the data.
  if (Rows >= 0 && Int64(Rows) < Int64(Info.output_height))
    blocks = (blocks * Rows + Info.output_height - 1) / Info.output_height;
  if (!Info.arith_code) return blocks;
  // Sequential arithmetic data counts two units per block, so 147 blocks make 294; progressive
  // data counts one.
  return blocks * (Info.progressive_mode ? 1 : 2);
}
