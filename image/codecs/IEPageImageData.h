#pragma once
// The image data of a PostScript or PDF page, coded the ways both documents share: 1-bit rows as
// they are, run-length coded, or through a fax coder, and colour images as JPEG whose components
// are the ones the page declares.
#include <vector>

#include "image/model/core/TIEIOProgressRec.h"
#include "platform/rtl/Types.h"

class TIEBitmap;
class TIOParamsVals;

// Counts the row done and reports.
void IEReportPageRow(TIEIOProgressRec& Progress);

// Room for Size bytes of coded data in Data, asked of the system as huge pages and made present
// ahead of the data in steps of one call each: fresh memory touched page by page costs a fault a
// page (slow under virtualisation), and a huge page's fault may wait for the kernel to make one.
class TIEPageDataRoom {
 public:
  TIEPageDataRoom(std::vector<Byte>& Data, std::size_t Size);
  // After Data grew: the next step is made present once the data comes near the present part.
  void Grew();

 private:
  std::vector<Byte>& FData;
  std::size_t FReady = 0;  // the room made present, from the start
};

// The rows of a 1-bit image, (width + 7) div 8 bytes each, one after the other.
std::vector<Byte> IEOneBitPageRows(TIEBitmap& Bitmap, TIEIOProgressRec& Progress);
// Data run-length coded as one block (IEPackBitsEncode, with its end mark).
std::vector<Byte> IEPackBitsBlock(const std::vector<Byte>& Data);

enum class TIEPageFax { G4, G3TwoD };
// The rows uninverted through the fax coder, fill order 1 (set bits, white in ie1g, are coded as
// black runs; /BlackIs1 turns them back), the finishing call, then zeros to a multiple of 4 bytes.
// A short write sets the aborting flag.
std::vector<Byte> IEFaxPageData(TIEBitmap& Bitmap, TIEPageFax Kind, TIEIOProgressRec& Progress);
// The /K of the fax parameters: Group 3 rows are two-dimensional after the first, each after an
// end of line (so /EndOfLine true), and /K must allow every one of them.
Integer IEFaxPageK(TIEPageFax Kind, Integer Height);

// A colour image as JPEG with the parameter set. CMYK and YCCK settings would make four components
// where the page declares three: they write YCbCr (the setting itself is left as it was). Grey
// answers whether the JPEG holds one component (JPEG_ColorSpace 1).
std::vector<Byte> IEJpegPageData(TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress, bool& Grey);
