#include "image/io/IEFormatCodecs.h"

#include "image/model/bitmap/IEBitmap.h"
#include "image/model/mask/TIEMask.h"
#include "platform/rtl/Stream.h"

TIEReaderProc IEFormatReader(const TIEFormatDescriptor& Format, Int64 DataLength, Integer* ImageCount) {
  const TIEFormatReader read = Format.Reader;
  if (read == nullptr) return {};
  return [read, DataLength, ImageCount](TStream& S, TIEBitmap& B, TIOParamsVals& P, bool ParamsOnly,
                                        std::unique_ptr<TIEMask>* Alpha, TIEIOProgressRec& R) {
    TIEReadContext context;
    context.DataLength = DataLength >= 0 ? DataLength : S.Size() - S.Position();
    context.ImageCount = ImageCount;
    read(S, B, P, ParamsOnly, Alpha, R, context);
  };
}

TIEWriterProc IEFormatWriter(const TIEFormatDescriptor& Format) {
  if (Format.Writer == nullptr) return {};
  return Format.Writer;
}

TIEReaderProc IEHandlerReader(const TIEReadHandler& Handler) {
  if (!Handler) return {};
  return [Handler](TStream& S, TIEBitmap& B, TIOParamsVals& P, bool ParamsOnly, std::unique_ptr<TIEMask>*,
                   TIEIOProgressRec& R) {
    try {
      Handler(S, B, P, ParamsOnly, R);
    } catch (...) {
      R.Abort();
    }
  };
}

TIEWriterProc IEHandlerWriter(const TIEWriteHandler& Handler) {
  if (!Handler) return {};
  return [Handler](TStream& S, TIEBitmap& B, TIOParamsVals& P, const TIEMask*, TIEIOProgressRec& R) {
    Handler(S, B, P, R);
  };
}
