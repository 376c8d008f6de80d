/*
 * Calls a writer with the image's alpha channel copied into its options as a mask.
 */
#include "image/codecs/IEAlphaChannelWrite.h"

#include "image/model/bitmap/IEBitmap.h"
#include "image/model/mask/IEMaskExchange.h"
#include "image/model/mask/TIEMask.h"

void IEWriteWithAlphaChannel(const TIEWriterProc& Writer, TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams,
                             TIEIOProgressRec& Progress, TIEWriteOptions Options) {
  // Declared outside the if because Options holds only its address until Writer returns.
  TIEMask mask;
  if (Bitmap.HasAlphaChannel()) {
    CopyToTIEMask(*Bitmap.GetAlphaChannel(), mask);
    Options.AlphaMask = &mask;
  }
  Writer(Stream, Bitmap, IOParams, Progress, Options);
}
