#pragma once
// From the decoders' 16-bit RGB to the bitmap: a brightness per pixel and its histogram, the white
// level taken from the histogram, and the table of 65536 factors that applies gamma and white level.
#include <array>
#include <vector>

#include "platform/rtl/Types.h"

constexpr Integer RawHistogramBins = 8192;
using TRawHistogram = std::array<Cardinal, RawHistogramBins>;

// Half the length of the (R, G, B) vector, so that full white (56754) still fits 16 bits;
// the white level and the table count in these units (2 x brightness is the vector's length).
Word RawBrightness(Word R, Word G, Word B);

// Puts RawBrightness into the fourth value of each of Count pixels and counts brightness shr 3.
void RawMeasureBrightness(Word (*Pixels)[4], std::size_t Count, TRawHistogram& Histogram);

// The brightness that 1 % of Width x Height pixels (0.5 % for a Fuji camera) exceed, in the
// histogram's bins shl 4; 1.0 when only bin 0 is reached.
double RawWhiteLevel(const TRawHistogram& Histogram, Integer Width, Integer Height, bool Fuji);

// Entry i: (2i / White)^(Gamma - 1) x Brightness x 442 / White, entry 0 is 0; times 65535 / 255 for
// 16-bit output.
std::vector<double> RawOutputTable(double White, double Gamma, double Brightness, bool Wide);

// One output row from Count decoded pixels (brightness in the fourth value): each channel
// Trunc(value x Table[brightness]) held to 0..255 (0..65535 when Wide), each pixel XMag times.
// 8-bit rows are blue, green, red; wide rows red, green, blue words.
void RawOutputRow(const Word (*Pixels)[4], Integer Count, const double* Table, Integer XMag, bool Wide, Byte* Dest);
