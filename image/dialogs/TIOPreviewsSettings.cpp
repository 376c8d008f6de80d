/*
 * Carries format settings between a parameter set and the dialog's flat copy, in both directions.
 * LoadPreviewsSettings fills the fields of all pages at once, while WritePreviewsPage hands back
 * one page's, so values left on other pages do not reach the parameters. BitsPerSample and
 * SamplesPerPixel are a single pair in the parameters that the formats share; the list pages see
 * it as a position, derived on loading and turned back into bits and samples by tables on writing.
 * PreviewsPageFileType names the format that belongs to a page.
 */
#include "image/dialogs/TIOPreviewsSettings.h"

#include "image/params/TIOParamsVals.h"

namespace {
// BMP and PCX lists: B/W, 16, 256, 16M (BMP also "16M (32bit)").
Integer BmpPcxColors(const TIOParamsVals& P) {
  // Only a single sample of exactly 1, 4 or 8 bits has its own position. Anything else ends at 3,
  // so one sample of 16 bits is shown as 16M, just as three samples of 8 bits are.
  if (P.SamplesPerPixel == 1) {
    if (P.BitsPerSample == 1) return 0;
    if (P.BitsPerSample == 4) return 1;
    if (P.BitsPerSample == 8) return 2;
  }
  return 3;
}
// PNG and TGA lists: B/W, 256, 16M.
Integer PngTgaColors(const TIOParamsVals& P) {
  // These lists have no 16-colour entry: one sample of 4 bits gives position 1, which is written
  // back as 8 bits.
  if (P.SamplesPerPixel == 1) return P.BitsPerSample == 1 ? 0 : 1;
  return 2;
}
// Sets the two together, since a colour choice is only meaningful as a pair.
void SetBitsSamples(TIOParamsVals& P, Integer Bits, Integer Samples) {
  P.BitsPerSample = Bits;
  P.SamplesPerPixel = Samples;
}
}  // namespace

void LoadPreviewsSettings(const TIOParamsVals& P, TIOPreviewsSettings& S) {
  S.JPEG_Quality = P.JPEG_Quality;
  S.JPEG_DCTMethod = P.JPEG_DCTMethod;
  S.JPEG_Smoothing = P.JPEG_Smoothing;
  S.JPEG_OptimizeCoding = P.JPEG_OptimizeCoding;
  S.JPEG_Progressive = P.JPEG_Progressive;
  S.JPEG_ColorSpace = P.JPEG_ColorSpace;
  S.JP2_Rate = P.JP2_Rate;
  S.JP2_ColorSpace = P.JP2_ColorSpace;
  S.TIFF_Compression = P.TIFF_Compression;
  S.TIFF_ImageIndex = P.TIFF_ImageIndex;
  S.TIFF_Photometric = P.TIFF_Photometric;
  S.TIFF_XPos = P.TIFF_XPos;
  S.TIFF_YPos = P.TIFF_YPos;
  S.TIFF_DocumentName = P.TIFF_DocumentName;
  S.TIFF_ImageDescription = P.TIFF_ImageDescription;
  S.TIFF_PageName = P.TIFF_PageName;
  S.TIFF_PageNumber = P.TIFF_PageNumber;
  S.TIFF_PageCount = P.TIFF_PageCount;
  // The LZW functions travel in this direction only: no page writes them back.
  S.TIFF_LZWDecompress = P.TIFF_LZWDecompress;
  S.TIFF_LZWCompress = P.TIFF_LZWCompress;
  // TIFF keeps the raw pair instead of a list position, as its colour rules also depend on
  // photometric and compression.
  S.TIFF_BitsPerSample = P.BitsPerSample;
  S.TIFF_SamplesPerPixel = P.SamplesPerPixel;
  S.GIF_ImageIndex = P.GIF_ImageIndex;
  S.GIF_XPos = P.GIF_XPos;
  S.GIF_YPos = P.GIF_YPos;
  S.GIF_DelayTime = P.GIF_DelayTime;
  S.GIF_FlagTranspColor = P.GIF_FlagTranspColor;
  S.GIF_TranspColor = P.GIF_TranspColor;
  S.GIF_Interlaced = P.GIF_Interlaced;
  S.GIF_Background = P.GIF_Background;
  S.GIF_LZWDecompress = P.GIF_LZWDecompress;
  S.GIF_LZWCompress = P.GIF_LZWCompress;
  S.GIF_BitsPerSample = P.BitsPerSample;
  S.BMP_Compression = P.BMP_Compression;
  S.BMP_Colors = BmpPcxColors(P);
  S.PCX_RLE = P.PCX_RLE;
  S.PCX_Colors = BmpPcxColors(P);
  S.PNG_Colors = PngTgaColors(P);
  S.PNG_Background = P.PNG_Background;
  S.PNG_Filter = P.PNG_Filter;
  S.PNG_Interlaced = P.PNG_Interlaced;
  S.PNG_CompressionLevel = P.PNG_CompressionLevel;
  S.TGA_Colors = PngTgaColors(P);
  S.TGA_KeyColor = P.TGA_KeyColor;
  S.TGA_Compressed = P.TGA_Compressed;
  S.TGA_JobName = P.TGA_JobName;
  S.TGA_ImageID = P.TGA_ImageID;
}

// Touches the fields of the given page and, except for JPEG, the shared bits or samples too.
void WritePreviewsPage(const TIOPreviewsSettings& S, TIOPreviewsPage Page, TIOParamsVals& P) {
  // Indexed by list position. BMP uses all five entries, and its last two both mean three samples
  // of 8 bits; PCX uses the first four.
  static constexpr Integer BmpBits[] = {1, 4, 8, 8, 8}, BmpSamples[] = {1, 1, 1, 3, 3};
  static constexpr Integer PngBits[] = {1, 8, 8}, PngSamples[] = {1, 1, 3};
  // Keeps the table lookups in range: a position outside the list becomes the last entry, so -1
  // with a count of 4 gives 3.
  auto pick = [](Integer Index, Integer Count) { return Index < 0 || Index >= Count ? Count - 1 : Index; };
  switch (Page) {
    case TIOPreviewsPage::JPEG1:
      P.JPEG_DCTMethod = S.JPEG_DCTMethod;
      P.JPEG_Smoothing = S.JPEG_Smoothing;
      P.JPEG_OptimizeCoding = S.JPEG_OptimizeCoding;
      P.JPEG_Progressive = S.JPEG_Progressive;
      P.JPEG_ColorSpace = S.JPEG_ColorSpace;
      // The full page holds everything the simplified one does, so it goes on into that case for
      // the quality.
      [[fallthrough]];
    case TIOPreviewsPage::JPEG2:
      P.JPEG_Quality = S.JPEG_Quality;
      break;
    case TIOPreviewsPage::TIFF1:
      // The index goes through the setter that GIF uses as well, not straight into a TIFF field.
      P.SetImageIndex(S.TIFF_ImageIndex);
      P.TIFF_XPos = S.TIFF_XPos;
      P.TIFF_YPos = S.TIFF_YPos;
      P.TIFF_DocumentName = S.TIFF_DocumentName;
      P.TIFF_ImageDescription = S.TIFF_ImageDescription;
      P.TIFF_PageName = S.TIFF_PageName;
      P.TIFF_PageNumber = S.TIFF_PageNumber;
      P.TIFF_PageCount = S.TIFF_PageCount;
      // Compression, photometric and colours are common to both TIFF pages.
      [[fallthrough]];
    case TIOPreviewsPage::TIFF2:
      P.TIFF_Compression = S.TIFF_Compression;
      P.TIFF_Photometric = S.TIFF_Photometric;
      SetBitsSamples(P, S.TIFF_BitsPerSample, S.TIFF_SamplesPerPixel);
      break;
    case TIOPreviewsPage::GIF1:
      P.SetImageIndex(S.GIF_ImageIndex);
      P.GIF_XPos = S.GIF_XPos;
      P.GIF_YPos = S.GIF_YPos;
      P.GIF_DelayTime = S.GIF_DelayTime;
      P.GIF_FlagTranspColor = S.GIF_FlagTranspColor;
      P.GIF_TranspColor = S.GIF_TranspColor;
      P.GIF_Interlaced = S.GIF_Interlaced;
      P.GIF_Background = S.GIF_Background;
      // Only the bits are common to both GIF pages; the samples stay as they were.
      [[fallthrough]];
    case TIOPreviewsPage::GIF2:
      P.BitsPerSample = S.GIF_BitsPerSample;
      break;
    case TIOPreviewsPage::BMP1: {
      const Integer c = pick(S.BMP_Colors, 5);
      P.BMP_Compression = S.BMP_Compression;
      SetBitsSamples(P, BmpBits[c], BmpSamples[c]);
      break;
    }
    case TIOPreviewsPage::PCX1: {
      const Integer c = pick(S.PCX_Colors, 4);
      P.PCX_RLE = S.PCX_RLE;
      SetBitsSamples(P, BmpBits[c], BmpSamples[c]);
      break;
    }
    case TIOPreviewsPage::PNG1: {
      const Integer c = pick(S.PNG_Colors, 3);
      SetBitsSamples(P, PngBits[c], PngSamples[c]);
      P.PNG_Background = S.PNG_Background;
      P.PNG_Filter = S.PNG_Filter;
      P.PNG_Interlaced = S.PNG_Interlaced;
      P.PNG_CompressionLevel = S.PNG_CompressionLevel;
      break;
    }
    case TIOPreviewsPage::TGA1: {
      const Integer c = pick(S.TGA_Colors, 3);
      SetBitsSamples(P, PngBits[c], PngSamples[c]);
      P.TGA_KeyColor = S.TGA_KeyColor;
      P.TGA_Compressed = S.TGA_Compressed;
      P.TGA_JobName = S.TGA_JobName;
      P.TGA_ImageID = S.TGA_ImageID;
      break;
    }
    case TIOPreviewsPage::J20001: {
      // Position 0 takes one sample and the other two take three, all of 8 bits. The limited
      // position is also what gets stored: 7 becomes 2, hence three samples.
      static constexpr Integer Samples[] = {1, 3, 3};
      const Integer c = pick(S.JP2_ColorSpace, 3);
      P.JP2_Rate = S.JP2_Rate;
      P.JP2_ColorSpace = Byte(c);
      SetBitsSamples(P, 8, Samples[c]);
      break;
    }
  }
}

TIEFileFormatCode PreviewsPageFileType(TIOPreviewsPage Page) {
  switch (Page) {
    case TIOPreviewsPage::JPEG1:
    case TIOPreviewsPage::JPEG2: return ioJPEG;
    case TIOPreviewsPage::TIFF1:
    case TIOPreviewsPage::TIFF2: return ioTIFF;
    case TIOPreviewsPage::GIF1:
    case TIOPreviewsPage::GIF2: return ioGIF;
    case TIOPreviewsPage::BMP1: return ioBMP;
    case TIOPreviewsPage::PCX1: return ioPCX;
    case TIOPreviewsPage::PNG1: return ioPNG;
    case TIOPreviewsPage::TGA1: return ioTGA;
    case TIOPreviewsPage::J20001: return ioJ2K;
  }
  // Reached only by a value outside the enum, as the switch covers all its pages.
  return ioUnknown;
}
