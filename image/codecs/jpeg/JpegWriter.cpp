// Writing a TIEBitmap as a whole JPEG stream with the parameter set's markers.
#include <cstring>
#include <vector>

#include "image/codecs/IECodecIO.h"
#include "image/codecs/jpeg/JpegCodec.h"
#include "image/codecs/jpeg/JpegShim.h"
#include "image/params/IOSettings.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/bitmap/IEBitmap.h"

namespace {

// Owns the library state of one write, so each return or throw releases it. Info and Err must stay
// where they are: Info.err points into Err, and the guards cast it back to reach the jump buffer.
struct TJpegWriteSession {
  jpeg_compress_struct Info;
  TIEJpegErrorMgr Err;
  bool Created = false;

  TJpegWriteSession() { std::memset(&Info, 0, sizeof(Info)); }
  ~TJpegWriteSession() {
    // The library's destroy call frees only its own pools; the destination record and its buffer
    // come from calloc and malloc in the shim, so they are released separately, even when creation
    // failed.
    if (Created) jpeg_destroy_compress(&Info);
    JpegFreeStreamDest(&Info);
  }
  [[noreturn]] void Fail() { throw EIEJpegException(AnsiString(JpegLastErrorText(Err))); }
};

}  // namespace

// Two ways to fail: a size refusal or a stream that takes too few bytes sets the aborting flag,
// while a library error throws EIEJpegException. Bytes already written stay in Stream either way.
void WriteJpegStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                     const TIEWriteOptions& Options) {
  const bool InkCMYK = Options.InkCMYK;
  // Other pixel formats are taken row by row as blue-green-red.
  const bool converted = Bitmap.GetPixelFormat() != ie24RGB;
  const Integer width = Bitmap.GetWidth();
  const Integer height = Bitmap.GetHeight();
  // The frame header holds 16 bits a side and the library takes at most 65500: a larger image is
  // refused before anything is written, as the other writers refuse theirs.
  if (width == 0 || height == 0 || width > JPEG_MAX_DIMENSION || height > JPEG_MAX_DIMENSION) {
    Progress.Abort();
    return;
  }

  TJpegWriteSession session;
  jpeg_compress_struct& cinfo = session.Info;
  // Must come before the first guard, which finds its jump buffer through cinfo.err.
  JpegInitErrorMgr(session.Err, Progress.Aborting);
  cinfo.err = &session.Err.Pub;
  if (!JpegGuardCreateCompress(&cinfo)) session.Fail();
  session.Created = true;
  // Attached only after creation, because jpeg_CreateCompress clears the structure and would drop
  // the destination pointer.
  JpegSetStreamDest(&cinfo, &Stream, Progress.Aborting);
  if (Progress.IsAborting()) return;

  const bool cmykInput = IOParams.JPEG_ColorSpace == 3 || IOParams.JPEG_ColorSpace == 4;
  TIEJpegCompressSetup setup{};
  setup.Width = static_cast<JDIMENSION>(width);
  setup.Height = static_cast<JDIMENSION>(height);
  // Image rows are blue, green, red: the library takes them in that order.
  setup.Components = cmykInput ? 4 : 3;
  setup.InColorSpace = cmykInput ? JCS_CMYK : JCS_EXT_BGR;
  switch (IOParams.JPEG_ColorSpace) {
    case 1: setup.JpegColorSpace = JCS_GRAYSCALE; break;
    case 2: setup.JpegColorSpace = JCS_YCbCr; break;
    case 3: setup.JpegColorSpace = JCS_CMYK; break;
    case 4: setup.JpegColorSpace = JCS_YCCK; break;
    default: setup.JpegColorSpace = JCS_RGB; break;
  }
  const Integer dpiX = IOParams.DpiX != 0 ? IOParams.DpiX : IEDefaultDpiX;
  const Integer dpiY = IOParams.DpiY != 0 ? IOParams.DpiY : IEDefaultDpiY;
  setup.DpiX = static_cast<UINT16>(dpiX);
  setup.DpiY = static_cast<UINT16>(dpiY);
  // Methods 0 to 2 are passed on; a larger value such as 5 becomes -1, which keeps the library's
  // default.
  setup.DctMethod = IOParams.JPEG_DCTMethod <= 2 ? IOParams.JPEG_DCTMethod : -1;
  setup.OptimizeCoding = IOParams.JPEG_OptimizeCoding;
  setup.Smoothing = IOParams.JPEG_Smoothing;
  setup.Quality = IOParams.JPEG_Quality;
  // jpeg_set_colorspace already turns the JFIF header on for grayscale and YCbCr and off for the
  // rest, so only plain CMYK has to ask for it.
  setup.WriteJFIF = IOParams.JPEG_ColorSpace == 3;
  setup.Progressive = IOParams.JPEG_Progressive;
  if (!JpegGuardSetupCompress(&cinfo, &setup) || !JpegGuardStartCompress(&cinfo)) session.Fail();

  TIEMarkerList& markers = IOParams.JPEG_Markers;
  markers.SortMarkers();
  for (Integer i = 0; i < markers.Count(); ++i) {
    const Byte type = markers.GetMarkerType(i);
    if (type == JPEG_APP0 + 14) continue;  // the library writes its own Adobe marker when it needs one
    // The library accepts extra markers only between the start call and the first row, and fails
    // on more than 65533 data bytes, which ends the write.
    if (!JpegGuardWriteMarker(&cinfo, type, markers.GetMarkerData(i),
                              static_cast<unsigned>(markers.GetMarkerLength(i))))
      session.Fail();
  }

  std::vector<Byte> buffer(cmykInput ? static_cast<size_t>(width) * 4 : 0);
  std::vector<TIERGBTriple> bgr(converted ? static_cast<size_t>(width) : 0);
  IEProgressStart(Progress, height);
  for (Integer y = 0; y < height; ++y) {
    Byte* row;
    if (converted) {
      IEGetRowBGR(Bitmap, y, bgr.data());
      // Relies on the triple being exactly three bytes in blue, green, red order, as JCS_EXT_BGR
      // expects.
      row = reinterpret_cast<Byte*>(bgr.data());
    } else {
      row = Bitmap.GetScanline(y);
    }
    if (cmykInput) {
      ConvertColorSpaceRow(row, iecsBGR, buffer.data(), iecsCMYK, width, nullptr);
      // Inverts the whole row in the buffer, 0 to 255 and 200 to 55, leaving the bitmap untouched.
      if (InkCMYK)
        for (Byte& v : buffer) v = Byte(255 - v);
      row = buffer.data();
    }
    JSAMPROW rows[1] = {row};
    if (!JpegGuardWriteScanlines(&cinfo, rows, 1)) session.Fail();
    if (!IEProgressRowDone(Progress)) break;
  }
  // Finishing after a cancel would be an error, as rows are missing. Otherwise this call flushes
  // the last partly filled buffer and writes the end-of-image marker.
  if (!Progress.IsAborting())
    if (!JpegGuardFinishCompress(&cinfo)) session.Fail();
}

void JpegWriteHandler(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress) {
  WriteJpegStream(Stream, Bitmap, IOParams, Progress);
}
