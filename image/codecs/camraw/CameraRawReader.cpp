// The reader around the decoders: thumbnail shortcut, metadata, decoding, tone table, output rows.
#include <cstring>
#include <vector>

#include "image/codecs/IECodecIO.h"
#include "image/codecs/IEDataBounds.h"
#include "image/codecs/camraw/CameraRawCodec.h"
#include "image/codecs/camraw/CameraRawTone.h"
#include "image/codecs/camraw/RawDataBound.h"
#include "image/codecs/camraw/RawDecoder.h"
#include "image/codecs/tiff/IEExif.h"
#include "image/params/IOSettings.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/metadata/IEExifBlock.h"
#include "image/model/kernels/IEHistogramMatch.h"
#include "image/model/streams/TIEBufferedReadStream.h"
#include "platform/rtl/StrUtils.h"

namespace {

bool HasThumbnail(const TIOParamsVals& P) { return P.EXIF_Thumbnail && !P.EXIF_Thumbnail->IsEmpty(); }

// The EXIF of a TIFF-structured file, else a CIFF directory. True when the EXIF gave a resolution.
bool ReadMetadata(TStream& Stream, TIOParamsVals& P, const TIEIOProgressRec& Load) {
  Stream.SetPosition(0);
  TIEBufferedReadStream buffered(&Stream, 8192);
  const Int64 tiff = IEFindTIFFHeader(buffered);
  if (tiff < 0) {
    // The CIFF walk delivers no resolution, so this path returns false and the caller sets the
    // default DPI.
    ReadCiffMetadata(buffered, P, Load);
    return false;
  }
  buffered.SetPosition(tiff);
  if (!IELoadEXIFFromStream(buffered, P, Load)) return false;
  // Unit 3 counts per centimetre: 100 dots become 254 per inch.
  const double f = P.EXIF_ResolutionUnit == 3 ? 2.54 : 1;
  const double x = P.EXIF_XResolution * f, y = P.EXIF_YResolution * f;
  // No resolution (or none an Integer holds) is no resolution.
  if (!(x >= 1 && y >= 1 && x < 2147483648.0 && y < 2147483648.0)) return false;
  P.DpiX = static_cast<Integer>(x), P.DpiY = static_cast<Integer>(y);
  return true;
}

// Leaves out Trim pixels on each side and repeats pixels XMag times and rows YMag times. The
// bitmap must already have the enlarged size: a 100-pixel row with Trim 1 and XMag 2 fills 98 * 2
// = 196 columns.
void WriteRows(const TRawImage& Image, Integer Trim, Integer XMag, Integer YMag, const std::vector<double>& Table,
               bool Wide, TIEBitmap& Bitmap) {
  const Integer count = Image.Width - 2 * Trim;
  const std::size_t rowBytes = std::size_t(count) * XMag * (Wide ? 6 : 3);
  Integer out = 0;
  for (Integer y = Trim; y < Image.Height - Trim; ++y) {
    Byte* first = Bitmap.GetScanline(out++);
    RawOutputRow(Image.Pixels + std::size_t(y) * Image.Width + Trim, count, Table.data(), XMag, Wide, first);
    // The tone table is applied once per decoded row; the repeats are plain copies of the finished
    // line.
    for (Integer m = 1; m < YMag; ++m) std::memcpy(Bitmap.GetScanline(out++), first, rowBytes);
  }
}

}  // namespace

void ReadCameraRawStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                         const TIEReadOptions& Options) {
  const bool ParamsOnly = Options.ParamsOnly;
  if (IOParams.RAW_GetExifThumbnail && !ParamsOnly) {
    // An old thumbnail has to go first, or it would be taken for this file's when the file has
    // none.
    if (IOParams.EXIF_Thumbnail) IOParams.EXIF_Thumbnail->FreeImage(true);
    IOParams.RAW_GetExifThumbnail = false;
    // With ParamsOnly the nested call skips this branch and returns once the metadata and the
    // camera are known.
    ReadCameraRawStream(Stream, Bitmap, IOParams, Progress, {.ParamsOnly = true});
    // Restored before the abort test, so the caller's setting survives a failure as well.
    IOParams.RAW_GetExifThumbnail = true;
    if (Progress.IsAborting()) return;
    if (HasThumbnail(IOParams)) {
      Bitmap.Assign(*IOParams.EXIF_Thumbnail);
      return;
    }
    Stream.SetPosition(0);
  }

  const bool resolution = ReadMetadata(Stream, IOParams, Progress);
  // Depends on ReadMetadata having loaded the thumbnail. The brightness setting is then replaced
  // by a fixed 0.5, as the histogram match at the end adjusts the tones.
  const bool adjust = IOParams.RAW_AutoAdjustColors && HasThumbnail(IOParams);
  const double brightness = adjust ? 0.5 : IOParams.RAW_Brightness;
  TRawDecoder decoder;
  // Metadata has already reached IOParams when this fails, but Bitmap is still unchanged.
  if (!decoder.Identify(Stream)) return Progress.Abort(TIEAbortKind::DecoderFailed);

  // LibRaw keeps no second model text: the third part is empty.
  IOParams.RAW_Camera = decoder.Make + " " + decoder.Model + " ";
  if (!resolution) IOParams.DpiX = IEDefaultDpiX, IOParams.DpiY = IEDefaultDpiY;
  IOParams.FreeColorMap();
  // The two pixels less in each direction correspond to the one-pixel border that is trimmed from
  // interpolated images further down.
  IOParams.Width = decoder.Width - 2, IOParams.Height = decoder.Height - 2;
  if (ParamsOnly) return Progress.Report(100);

  // A few bytes that declare a large sensor, or many tiles over one, would cost the decoders seconds
  // of samples made up.
  const Int64 sensor = Int64(decoder.RawWidth) * decoder.RawHeight;
  if (!IEDataHold(Progress, sensor, RawDataDescribable(Stream, decoder.RawWidth, decoder.RawHeight), -1, sensor))
    return;
  // The decoders hold four 16-bit values a pixel of it.
  if (!IESizeWithinLimits(Progress, decoder.RawWidth, decoder.RawHeight, 64)) return;

  TRawSettings settings;
  settings.HalfSize = IOParams.RAW_HalfSize;
  settings.FourColorRGB = IOParams.RAW_FourColorRGB;
  settings.AutoWB = IOParams.RAW_AutoWB;
  settings.CameraWB = IOParams.RAW_CameraWB;
  settings.RedScale = IOParams.RAW_RedScale, settings.BlueScale = IOParams.RAW_BlueScale;
  TRawImage image;
  const bool processed = decoder.Process(settings, Progress, image);
  if (Progress.IsAborting()) return;  // stopped from the progress event, or with its reason given
  if (!processed) return Progress.Abort(decoder.DataDamaged ? TIEAbortKind::BadData : TIEAbortKind::DecoderFailed);

  TRawHistogram histogram;
  // Must come before WriteRows: it stores the brightness in each pixel's fourth value, which
  // RawOutputRow uses as the index into the table.
  RawMeasureBrightness(image.Pixels, std::size_t(image.Width) * image.Height, histogram);
  const double white = RawWhiteLevel(histogram, image.Width, image.Height, UpperCase(decoder.Make) == "FUJIFILM");
  const bool wide = IOParams.NativePixelFormat;
  const std::vector<double> table = RawOutputTable(white, IOParams.RAW_Gamma, brightness, wide);
  const Integer trim = image.Interpolated ? 1 : 0;
  // Calculated in 64 bits and checked against the limits before the values are narrowed to Integer
  // for the allocation.
  const Int64 w = Int64(image.Width - 2 * trim) * decoder.XMag, h = Int64(image.Height - 2 * trim) * decoder.YMag;
  if (w < 1 || h < 1) return Progress.Abort(TIEAbortKind::DecoderFailed);
  if (w > IEMaxImageSide || h > IEMaxImageSide) return Progress.Abort(TIEAbortKind::TooLarge);
  IOParams.BitsPerSample = wide ? 16 : 8;
  IOParams.SamplesPerPixel = 3;
  // On the decoding path this is the first change to Bitmap; every earlier return leaves the old
  // image in place.
  if (!IEAllocateChecked(Bitmap, Integer(w), Integer(h), wide ? ieRGB48 : ie24RGB, Progress)) return;
  WriteRows(image, trim, decoder.XMag, decoder.YMag, table, wide, Bitmap);
  Progress.Report(90);
  // The turn works on finished rows, since it finds the image's place from the black margin of row
  // 0.
  if (decoder.SuperCCD) {
    if (wide) FujiRotate48(Bitmap);
    else FujiRotate24(Bitmap);
  }
  // Matching comes last, so it works on the trimmed and already turned picture.
  if (adjust) IEMatchHistogram(*IOParams.EXIF_Thumbnail, Bitmap);
  Progress.Report(100);
}
