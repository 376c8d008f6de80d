#pragma once
// The TIFF pages' choices: compression list positions (LZW listed only when a compressor is
// installed) and the rules that keep compression, photometric and colours consistent.
#include "platform/rtl/Types.h"

struct TIOPreviewsSettings;

// Photometric values, equal to the positions of the full page's list.
enum : Byte {
  tpWhiteIsZero, tpBlackIsZero, tpRGB, tpRGBPalette, tpTranspMask, tpCMYK, tpYCbCr, tpCIELab
};

// Compression position from value: 0-4 themselves; with LZW 5 LZW, 6 JPEG, 7 PACKBITS, 8 ZIP;
// without it 5 JPEG, 6 PACKBITS, 7 ZIP and LZW itself shown as PACKBITS; anything else 0.
Integer TIFFCompressionToIndex(Byte Compression, bool HasLZW);
Byte IndexToTIFFCompression(Integer Index, bool HasLZW);

// The full page's colour list (B/W, 16, 256, 65536, 16M) position for bits, samples and photometric.
Integer TIFFFullColorsIndex(const TIOPreviewsSettings& S);
// Bits and samples of a full page colour position (CMYK takes four samples whatever the colours).
void SetTIFFFullColors(TIOPreviewsSettings& S, Integer Index);
// The full page's rules after the photometric or the colours changed.
void TIFFPhotometricChanged(TIOPreviewsSettings& S);
void TIFFColorsChanged(TIOPreviewsSettings& S, Integer Index);

// The simplified page: "2", "16", "256", "16777216"; fax and JPEG compressions force their colours.
void TIFFSimplifiedForceColors(TIOPreviewsSettings& S);
Integer TIFFSimplifiedColorsIndex(const TIOPreviewsSettings& S);
void TIFFSimplifiedCompressionChanged(TIOPreviewsSettings& S);
void TIFFSimplifiedColorsChanged(TIOPreviewsSettings& S, Integer Index);
