// The JPEG saves: the parameter set's IPTC, EXIF and XMP data go into the marker list first.
#include "image/io/IEFormatCodecs.h"
#include "image/io/IEJpegMarkers.h"
#include "image/io/IEStreamHeader.h"
#include "image/io/TIEImageIO.h"

namespace {

TIEWriterProc JpegWriterWithMarkers() {
  TIEWriterProc inner = IEFormatWriter(ioJPEG);
  if (!inner) return inner;
  return [inner](TStream& S, TIEBitmap& B, TIOParamsVals& P, const TIEMask* Alpha, TIEIOProgressRec& R) {
    IEPrepareJpegMarkers(P);
    inner(S, B, P, Alpha, R);
  };
}

}  // namespace

void TIEImageIO::SaveToFileJpeg(const AnsiString& FileName) {
  SaveToFileFrame(FileName, ioJPEG, JpegWriterWithMarkers());
}

void TIEImageIO::SaveToStreamJpeg(TStream& Stream) {
  TIEWriterProc writer = JpegWriterWithMarkers();
  if (StreamHeaders) writer = IEWithStreamHeader("JFIF", std::move(writer), true);
  SaveToStreamFrame(Stream, ioJPEG, writer);
}
