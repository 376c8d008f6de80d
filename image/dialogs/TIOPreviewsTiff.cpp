/*
 * Converts TIFF compressions to list positions and back, and adjusts the TIFF fields of the
 * settings when one choice rules out another. The full page balances photometric against colours,
 * the simplified page compression against colours. In each pair of change functions the choice
 * just made wins and the other gives way. Nothing here touches a control, so a caller has to show
 * the changed settings again.
 */
#include "image/dialogs/TIOPreviewsTiff.h"

#include "image/dialogs/TIOPreviewsSettings.h"

namespace {
constexpr Byte tcJPEG = 7;
bool IsFax(Byte Compression) { return Compression >= 1 && Compression <= 4; }
void SetColors(TIOPreviewsSettings& S, Integer Samples, Integer Bits) {
  S.TIFF_SamplesPerPixel = Samples;
  S.TIFF_BitsPerSample = Bits;
}
}  // namespace

Integer TIFFCompressionToIndex(Byte Compression, bool HasLZW) {
  if (Compression <= 4) return Compression;
  // Without LZW the entries behind it move up by one: JPEG (7) is at 6 with LZW and at 5 without.
  const Integer shift = HasLZW ? 0 : 1;
  switch (Compression) {
    case 5: return HasLZW ? 5 : 6;
    case 7: return 6 - shift;
    case 8: return 7 - shift;
    case 9: return 8 - shift;
    default: return 0;
  }
}

Byte IndexToTIFFCompression(Integer Index, bool HasLZW) {
  static constexpr Byte WithLZW[] = {0, 1, 2, 3, 4, 5, 7, 8, 9};
  static constexpr Byte WithoutLZW[] = {0, 1, 2, 3, 4, 7, 8, 9};
  // A position outside the list means uncompressed.
  if (Index < 0) return 0;
  if (HasLZW) return Index < 9 ? WithLZW[Index] : 0;
  return Index < 8 ? WithoutLZW[Index] : 0;
}

Integer TIFFFullColorsIndex(const TIOPreviewsSettings& S) {
  const Integer bits = S.TIFF_BitsPerSample;
  Integer index = 4;
  if (S.TIFF_SamplesPerPixel == 1) {
    if (bits == 1) index = 0;
    else if (bits >= 2 && bits <= 4) index = 1;
    else if (bits >= 5 && bits <= 8) index = 2;
    else if (bits == 16) index = 3;
  }
  switch (S.TIFF_Photometric) {
    case tpCMYK:
    case tpYCbCr:
    case tpCIELab: return 4;
    case tpRGB:
    case tpRGBPalette:
    // These photometrics do not go with B/W, so a single 1-bit sample is shown as 16M.
    case tpTranspMask: return index == 0 ? 4 : index;
    case tpWhiteIsZero:
    // Grey is either B/W or 256: one sample of 4 or 16 bits also gives 2.
    case tpBlackIsZero: return S.TIFF_SamplesPerPixel == 1 && bits == 1 ? 0 : 2;
    default: return index;
  }
}

void SetTIFFFullColors(TIOPreviewsSettings& S, Integer Index) {
  static constexpr Integer Samples[] = {1, 1, 1, 1, 3}, Bits[] = {1, 4, 8, 16, 8};
  if (Index < 0 || Index > 4) Index = 4;
  if (S.TIFF_Photometric == tpCMYK) SetColors(S, 4, 8);
  else SetColors(S, Samples[Index], Bits[Index]);
}

void TIFFPhotometricChanged(TIOPreviewsSettings& S) {
  // Read before anything is set, because the grey cases keep B/W if it was chosen.
  const Integer colors = TIFFFullColorsIndex(S);
  switch (S.TIFF_Photometric) {
    case tpWhiteIsZero:
    case tpBlackIsZero: SetTIFFFullColors(S, colors == 0 ? 0 : 2); break;
    case tpRGB:
    case tpCMYK:
    case tpYCbCr:
    case tpCIELab: SetTIFFFullColors(S, 4); break;
    case tpRGBPalette: SetTIFFFullColors(S, 2); break;
    default: break;
  }
}

void TIFFColorsChanged(TIOPreviewsSettings& S, Integer Index) {
  if (Index == 0 && S.TIFF_Photometric > tpBlackIsZero) S.TIFF_Photometric = tpBlackIsZero;
  else if (Index == 1) S.TIFF_Photometric = tpRGBPalette;
  else if (Index == 2 && (S.TIFF_Photometric == tpRGB || S.TIFF_Photometric > tpRGBPalette))
    S.TIFF_Photometric = tpRGBPalette;
  // Comes last, since CMYK in the photometric just settled overrides the bits and samples of the
  // position.
  SetTIFFFullColors(S, Index);
}

// Leaves the photometric alone, unlike TIFFSimplifiedCompressionChanged.
void TIFFSimplifiedForceColors(TIOPreviewsSettings& S) {
  if (IsFax(S.TIFF_Compression)) SetColors(S, 1, 1);
  else if (S.TIFF_Compression == tcJPEG) SetColors(S, 3, 8);
}

Integer TIFFSimplifiedColorsIndex(const TIOPreviewsSettings& S) {
  if (S.TIFF_SamplesPerPixel != 1) return 3;
  if (S.TIFF_BitsPerSample == 1) return 0;
  if (S.TIFF_BitsPerSample <= 4) return 1;
  return 2;
}

void TIFFSimplifiedCompressionChanged(TIOPreviewsSettings& S) {
  if (IsFax(S.TIFF_Compression)) {
    SetColors(S, 1, 1);
    S.TIFF_Photometric = tpBlackIsZero;
  } else if (S.TIFF_Compression == tcJPEG) {
    SetColors(S, 3, 8);
    S.TIFF_Photometric = tpYCbCr;
  }
}

void TIFFSimplifiedColorsChanged(TIOPreviewsSettings& S, Integer Index) {
  static constexpr Integer Samples[] = {1, 1, 1, 3}, Bits[] = {1, 4, 8, 8};
  if (Index < 0 || Index > 3) Index = 3;
  SetColors(S, Samples[Index], Bits[Index]);
  // Fax stands only with B/W, so more colours drop it to uncompressed.
  if (IsFax(S.TIFF_Compression) && Index > 0) S.TIFF_Compression = 0;
  // JPEG gives way to 2 or 16 colours but stays with 256, as one sample of 8 bits.
  if (S.TIFF_Compression == tcJPEG && (Index == 0 || Index == 1)) S.TIFF_Compression = 0;
}
