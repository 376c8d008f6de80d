/*
 * Fills the parameter set from the markers already held in IOParams.JPEG_Markers, so that list
 * must be complete before the call.
 */
#include "image/codecs/jpeg/JpegMetadata.h"

#include "image/codecs/tiff/IEExif.h"
#include "image/params/IEXmpBlock.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/metadata/IEExifBlock.h"

namespace {
constexpr Byte APP1 = 0xE1;
constexpr Byte APP13 = 0xED;
}  // namespace

void JpegLoadMetadata(TIOParamsVals& IOParams, TIEBitmap& Bitmap, const TIEIOProgressRec& Load) {
  TIEMarkerList& markers = IOParams.JPEG_Markers;
  const Integer iptc = markers.IndexOf(APP13);
  if (iptc >= 0) IOParams.IPTC_Info.LoadFromBuffer(markers.GetMarkerData(iptc), markers.GetMarkerLength(iptc));

  const Integer app1 = markers.IndexOf(APP1);
  if (app1 >= 0) {
    // Taken before the EXIF load, which is handed IOParams and may change the resolution; the else
    // branch puts these back.
    const Integer dpiX = IOParams.DpiX;
    const Integer dpiY = IOParams.DpiY;
    if (IELoadEXIFFromBuffer(markers.GetMarkerData(app1), markers.GetMarkerLength(app1), IOParams, Load)) {
      // A JFIF header that gives only an aspect ratio (1 x 1) takes the EXIF resolution.
      if (dpiX == 1 && dpiY == 1) {
        // EXIF unit 3 is the centimetre: 118 per cm gives 299.72, which the cast truncates to 299
        // dpi.
        const double f = IOParams.EXIF_ResolutionUnit == 3 ? 2.54 : 1.0;
        IOParams.SetDpiX(static_cast<Integer>(IOParams.EXIF_XResolution * f));
        IOParams.SetDpiY(static_cast<Integer>(IOParams.EXIF_YResolution * f));
      } else {
        IOParams.SetDpiX(dpiX);
        IOParams.SetDpiY(dpiY);
      }
      if (IOParams.JPEG_ApplyOrientation && !Bitmap.IsEmpty()) IEApplyExifOrientation(Bitmap, IOParams.EXIF_Orientation);
    }
  }

  // EXIF and XMP both use APP1, so the search tries each such marker until one loads.
  for (Integer i = 0; i < markers.Count(); ++i)
    if (markers.GetMarkerType(i) == APP1 && IELoadXMPFromBlock(markers.GetMarkerData(i), markers.GetMarkerLength(i), IOParams))
      break;
}
