#include "image/io/IEFormatCodecs.h"

#include "image/codecs/bmp/BmpCodec.h"
#include "image/codecs/gif/GifCodec.h"
#include "image/codecs/jpeg/JpegCodec.h"
#include "image/codecs/png/PngCodec.h"
#include "image/codecs/pnm/PnmCodec.h"
#include "image/io/params/TIOParamsVals.h"
#include "image/model/IEBitmap.h"
#include "image/model/TIEMask.h"

TIEReaderProc IEFormatReader(TIEFileFormatCode Format, Int64 DataLength, Integer* ImageCount) {
  (void)DataLength;  // for the PCX reader
  (void)ImageCount;  // for the TIFF reader
  switch (Format) {
    case ioGIF:
      // Parameter reads only: loads compose the frames of the file.
      return [](TStream& S, TIEBitmap& B, TIOParamsVals& P, bool ParamsOnly, std::unique_ptr<TIEMask>* Alpha,
                TIEIOProgressRec& R) {
        Integer count = 0;
        ReadGifStream(S, B, count, P, R, ParamsOnly, Alpha, ParamsOnly);
      };
    case ioJPEG:
      return [](TStream& S, TIEBitmap& B, TIOParamsVals& P, bool ParamsOnly, std::unique_ptr<TIEMask>*,
                TIEIOProgressRec& R) { ReadJpegStream(S, nullptr, B, P, R, ParamsOnly, false, true, false, true, true, -1); };
    case ioBMP:
      return [](TStream& S, TIEBitmap& B, TIOParamsVals& P, bool ParamsOnly, std::unique_ptr<TIEMask>* Alpha,
                TIEIOProgressRec& R) { ReadBmpStream(S, B, 0, P, R, ParamsOnly, false, Alpha, !P.BMP_UseAlpha); };
    case ioPNG:
      return [](TStream& S, TIEBitmap& B, TIOParamsVals& P, bool ParamsOnly, std::unique_ptr<TIEMask>*,
                TIEIOProgressRec& R) { ReadPngStream(S, B, P, R, ParamsOnly); };
    case ioPXM:
      return [](TStream& S, TIEBitmap& B, TIOParamsVals& P, bool ParamsOnly, std::unique_ptr<TIEMask>*,
                TIEIOProgressRec& R) { ReadPnmStream(S, B, P, R, ParamsOnly); };
    case ioWBMP:
      return [](TStream& S, TIEBitmap& B, TIOParamsVals& P, bool ParamsOnly, std::unique_ptr<TIEMask>*,
                TIEIOProgressRec& R) { ReadWbmpStream(S, B, P, R, ParamsOnly); };
    default:
      // TIFF, PCX, DCX, ICO, CUR, TGA, JPEG 2000, camera RAW, PSD, raw pixels, metafiles, AVI,
      // objects and layers files.
      return IECodecMissingReader();
  }
}

TIEWriterProc IEFormatWriter(TIEFileFormatCode Format) {
  switch (Format) {
    case ioGIF:
      return [](TStream& S, TIEBitmap& B, TIOParamsVals& P, const TIEMask*, TIEIOProgressRec& R) {
        WriteGifStream(S, B, P, R);
      };
    case ioJPEG:
      return [](TStream& S, TIEBitmap& B, TIOParamsVals& P, const TIEMask*, TIEIOProgressRec& R) {
        WriteJpegStream(S, B, P, R);
      };
    case ioBMP:
      return [](TStream& S, TIEBitmap& B, TIOParamsVals& P, const TIEMask*, TIEIOProgressRec& R) {
        WriteBmpStream(S, B, P, R, P.BMP_UseAlpha);
      };
    case ioPNG:
      return [](TStream& S, TIEBitmap& B, TIOParamsVals& P, const TIEMask* Alpha, TIEIOProgressRec& R) {
        WritePngStream(S, B, P, R, Alpha);
      };
    case ioPXM:
      return [](TStream& S, TIEBitmap& B, TIOParamsVals& P, const TIEMask*, TIEIOProgressRec& R) {
        WritePnmStream(S, B, P, R);
      };
    case ioWBMP:
      return [](TStream& S, TIEBitmap& B, TIOParamsVals&, const TIEMask*, TIEIOProgressRec& R) {
        WriteWbmpStream(S, B, R);
      };
    default:
      // TIFF, PCX, DCX, ICO, TGA, JPEG 2000, PostScript, PDF, PSD.
      return IECodecMissingWriter();
  }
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
