/*
 * Wraps the plain function pointers of a format descriptor, and the handlers of registered
 * formats, in closures of the shapes the load and save code calls. The descriptor closures adjust
 * a private copy of the options and then call the codec; the handler closures pass on only what a
 * handler's signature can take. An absent codec or handler yields an empty function, so callers
 * must test it before calling.
 */
#include "image/io/IEFormatCodecs.h"

#include <new>

#include "image/model/bitmap/IEBitmap.h"
#include "image/model/mask/IEMaskExchange.h"
#include "image/model/mask/TIEMask.h"
#include "image/params/TIOParamsVals.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Stream.h"

TIEReaderProc IEFormatReader(const TIEFormatDescriptor& Format, Int64 DataLength, Integer* ImageCount, bool WholeFile) {
  if (Format.Reader == nullptr) return {};
  // The pointers and values are copied out of Format, so the closure does not depend on the
  // descriptor's lifetime; the variable behind ImageCount must still exist when it runs.
  return [read = Format.Reader, setting = Format.AlphaSetting, DataLength, ImageCount, WholeFile](
             TStream& S, TIEBitmap& B, TIOParamsVals& P, TIEIOProgressRec& R, const TIEReadOptions& Options) {
    TIEReadOptions options = Options;
    options.DataLength = DataLength;
    options.ImageCount = ImageCount;
    options.WholeFile = WholeFile;
    if (setting != nullptr && !(P.*setting)) options.AlphaMask = nullptr;
    read(S, B, P, R, options);
  };
}

TIEReadHandler IEFormatReadHandler(const TIEFormatDescriptor& Format) {
  if (Format.Reader == nullptr) return {};
  return [read = IEFormatReader(Format), keepsAlpha = Format.HandlerKeepsAlpha](
             TStream& S, TIEBitmap& B, TIOParamsVals& P, bool ParamsOnly, TIEIOProgressRec& R) {
    std::unique_ptr<TIEMask> alpha;
    TIEReadOptions options;
    options.ParamsOnly = ParamsOnly;
    if (keepsAlpha && !ParamsOnly) options.AlphaMask = &alpha;
    read(S, B, P, R, options);
    // The mask can be copied only after the read, once the image exists; when the reader made no
    // mask, this step leaves the alpha channel alone.
    if (alpha && !B.IsEmpty()) CopyFromTIEMask(*B.GetAlphaChannel(), alpha.get());
  };
}

TIEWriterProc IEFormatWriter(const TIEFormatDescriptor& Format) {
  if (Format.Writer == nullptr) return {};
  return [write = Format.Writer, setting = Format.AlphaSetting, row = Format.WriteOptions](
             TStream& S, TIEBitmap& B, TIOParamsVals& P, TIEIOProgressRec& R, const TIEWriteOptions& Options) {
    // Only the alpha mask is taken from the caller's options; the rest starts from the
    // descriptor's row. A format with no alpha setting gets SaveAlpha false.
    TIEWriteOptions options = row;
    options.AlphaMask = Options.AlphaMask;
    options.SaveAlpha = setting != nullptr && P.*setting;
    write(S, B, P, R, options);
  };
}

TIEReaderProc IEHandlerReader(const TIEReadHandler& Handler) {
  if (!Handler) return {};
  return [Handler](TStream& S, TIEBitmap& B, TIOParamsVals& P, TIEIOProgressRec& R, const TIEReadOptions& Options) {
    try {
      Handler(S, B, P, Options.ParamsOnly, R);
    } catch (const std::bad_alloc&) {
      R.Abort(TIEAbortKind::TooLarge);
    } catch (const EOutOfMemory&) {
      R.Abort(TIEAbortKind::TooLarge);
    } catch (...) {
      R.Abort(TIEAbortKind::DecoderFailed);  // the handler's own failure
    }
  };
}

TIEWriterProc IEHandlerWriter(const TIEWriteHandler& Handler) {
  if (!Handler) return {};
  return [Handler](TStream& S, TIEBitmap& B, TIOParamsVals& P, TIEIOProgressRec& R, const TIEWriteOptions&) {
    // The options stop here, alpha mask included: the handler's signature has no place for them.
    Handler(S, B, P, R);
  };
}
