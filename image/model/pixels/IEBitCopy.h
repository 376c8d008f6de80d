#pragma once
// Row kernels shared by the image model and the processing component: bit runs of 1-bit rows and
// red/blue exchanges of colour rows.
#include "image/model/core/IETypes.h"

// Copies BitCount bits (most significant bit first) from bit SourceBitOffset of Source to bit
// DestBitOffset of Dest. At most SourceLength bytes of Source are read (zeros beyond); the bits of the
// first and last destination byte outside the run keep their values. Nothing when BitCount < 1 or an
// offset is negative.
void IECopyBits(void* Dest, const void* Source, Integer DestBitOffset, Integer SourceBitOffset, Integer BitCount,
                Integer SourceLength);

// Count three-byte pixels copied with their first and third bytes exchanged.
void IECopySwapRB(void* Dest, const void* Source, Integer Count);
// The exchange in place, for three-byte pixels, six-byte (three-word) pixels and palette triples.
void IESwapRBBuffer(void* Buffer, Integer Count);
void IESwapRB48(void* Buffer, Integer Count);
void IESwapRBPalette(TIERGBTriple* Palette, Integer Count);
