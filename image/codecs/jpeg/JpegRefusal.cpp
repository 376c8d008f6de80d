#include "image/codecs/jpeg/JpegRefusal.h"

#include <jerror.h>

TIEAbortKind JpegRefusalKind(const jpeg_decompress_struct& Info) {
  const jpeg_error_mgr& err = *Info.err;
  switch (err.msg_code) {
    case JERR_BAD_PRECISION:        // 12-bit samples: this build decodes 8
    case JERR_SOF_UNSUPPORTED:      // lossless and hierarchical processes
    case JERR_ARITH_NOTIMPL:
    case JERR_NOT_COMPILED:
    case JERR_NOTIMPL:
    case JERR_CCIR601_NOTIMPL:
    case JERR_FRACT_SAMPLE_NOTIMPL:  // sampling factors of no whole ratio, such as 3 and 2
    case JERR_CONVERSION_NOTIMPL:
      return TIEAbortKind::Unsupported;
    // A frame of more components than the library holds; a scan of more than 4 breaks the format.
    case JERR_COMPONENT_COUNT:
      return err.msg_parm.i[1] == MAX_COMPONENTS ? TIEAbortKind::Unsupported : TIEAbortKind::None;
    case JERR_IMAGE_TOO_BIG:
    case JERR_WIDTH_OVERFLOW:
      return TIEAbortKind::TooLarge;
    default:
      return TIEAbortKind::None;
  }
}
