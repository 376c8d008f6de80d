// The load member of each built-in format, from a file and from a stream.
#include "image/io/IEFormatCodecs.h"
#include "image/io/IEFormatRegistry.h"
#include "image/io/IEStreamHeader.h"
#include "image/io/TIEImageIO.h"
#include "image/model/IEUtils.h"
#include "platform/rtl/FileStream.h"

namespace {

Int64 Remaining(TStream& Stream) { return Stream.Size() - Stream.Position(); }

}  // namespace

void TIEImageIO::LoadFileViaStream(const AnsiString& FileName, TIEFileFormatCode Format,
                                   const std::function<void(TStream&)>& StreamMember) {
  if (!IEFormatReader(Format)) return Fail(true);  // no codec: the file is not even opened
  TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
  StreamMember(file);
  FIOParams->FileName = FileName;
}

// ---- TIFF: the image count comes back; the stream form honours StreamHeaders

Integer TIEImageIO::LoadFromFileTIFF(const AnsiString& FileName) {
  Integer count = 0;
  LoadFileViaStream(FileName, ioTIFF, [&](TStream& s) {
    LoadFromStreamFrame(s, ioTIFF, IEFormatReader(ioTIFF, Remaining(s), &count));
  });
  return count;
}

Integer TIEImageIO::LoadFromStreamTIFF(TStream& Stream) {
  TIEStreamHeaderSpan span;
  if (StreamHeaders) {
    span = IEFindStreamHeader(Stream, "TIFF");
    if (!span.Valid) {
      Fail(true);
      return 0;
    }
    Stream.SetPosition(span.DataStart);
  }
  Integer count = 0;
  LoadFromStreamFrame(Stream, ioTIFF,
                      IEFormatReader(ioTIFF, span.Valid ? span.DataLength : Remaining(Stream), &count));
  if (span.Valid) Stream.SetPosition(span.End);
  return count;
}

// ---- JPEG: a "JFIF" stream header is honoured whether StreamHeaders is on or not

void TIEImageIO::LoadFromFileJpeg(const AnsiString& FileName) {
  LoadFromFileFrame(FileName, ioJPEG, IEFormatReader(ioJPEG));
}

void TIEImageIO::LoadFromStreamJpeg(TStream& Stream) {
  const TIEStreamHeaderSpan span = IEFindStreamHeader(Stream, "JFIF");
  if (span.Valid) Stream.SetPosition(span.DataStart);
  LoadFromStreamFrame(Stream, ioJPEG, IEFormatReader(ioJPEG));
  if (span.Valid) Stream.SetPosition(span.End);
}

// ---- PCX: the reader is told how many bytes of PCX data follow

void TIEImageIO::LoadFromFilePCX(const AnsiString& FileName) {
  LoadFileViaStream(FileName, ioPCX,
                    [&](TStream& s) { LoadFromStreamFrame(s, ioPCX, IEFormatReader(ioPCX, Remaining(s))); });
}

void TIEImageIO::LoadFromStreamPCX(TStream& Stream) {
  if (!StreamHeaders) {
    LoadFromStreamFrame(Stream, ioPCX, IEFormatReader(ioPCX, Remaining(Stream)));
    return;
  }
  const TIEStreamHeaderSpan span = IEFindPcxStreamHeader(Stream);
  if (!span.Valid) return Fail(true);
  Stream.SetPosition(span.DataStart);
  LoadFromStreamFrame(Stream, ioPCX, IEFormatReader(ioPCX, span.DataLength));
  if (span.End >= 0) Stream.SetPosition(span.End);
}

// ---- formats whose file member runs the stream member

void TIEImageIO::LoadFromFileDCX(const AnsiString& FileName) {
  LoadFileViaStream(FileName, ioDCX, [&](TStream& s) { LoadFromStreamDCX(s); });
}
void TIEImageIO::LoadFromStreamDCX(TStream& Stream) { LoadFromStreamFrame(Stream, ioDCX, IEFormatReader(ioDCX)); }

void TIEImageIO::LoadFromFileBMP(const AnsiString& FileName) {
  LoadFileViaStream(FileName, ioBMP, [&](TStream& s) { LoadFromStreamBMP(s); });
}
void TIEImageIO::LoadFromStreamBMP(TStream& Stream) { LoadFromStreamFrame(Stream, ioBMP, IEFormatReader(ioBMP)); }

void TIEImageIO::LoadFromFileRAW(const AnsiString& FileName) {
  LoadFileViaStream(FileName, ioRAW, [&](TStream& s) { LoadFromStreamRAW(s); });
}
void TIEImageIO::LoadFromStreamRAW(TStream& Stream) {
  // Another record may have taken the "RAW" extension: its format reads the stream then.
  const TIEFileFormatCode owner = FormatFromExtension("RAW");
  if (owner != ioRAW) return LoadFromStreamFormat(Stream, owner);
  LoadFromStreamFrame(Stream, ioRAW, IEFormatReader(ioRAW));
}

void TIEImageIO::LoadFromFilePSD(const AnsiString& FileName) {
  LoadFileViaStream(FileName, ioPSD, [&](TStream& s) { LoadFromStreamPSD(s); });
}
void TIEImageIO::LoadFromStreamPSD(TStream& Stream) { LoadFromStreamFrame(Stream, ioPSD, IEFormatReader(ioPSD)); }

void TIEImageIO::LoadFromFileRawPixels(const AnsiString& FileName) {
  if (FileName.empty()) return;
  LoadFileViaStream(FileName, ioBMPRAW, [&](TStream& s) { LoadFromStreamRawPixels(s); });
}
void TIEImageIO::LoadFromStreamRawPixels(TStream& Stream) {
  LoadFromStreamFrame(Stream, ioBMPRAW, IEFormatReader(ioBMPRAW));
}

// ---- formats whose file member opens the file inside its frame

void TIEImageIO::LoadFromFileICO(const AnsiString& FileName) { LoadFromFileFrame(FileName, ioICO, IEFormatReader(ioICO)); }
void TIEImageIO::LoadFromStreamICO(TStream& Stream) { LoadFromStreamFrame(Stream, ioICO, IEFormatReader(ioICO)); }

void TIEImageIO::LoadFromFileCUR(const AnsiString& FileName) { LoadFromFileFrame(FileName, ioCUR, IEFormatReader(ioCUR)); }
void TIEImageIO::LoadFromStreamCUR(TStream& Stream) { LoadFromStreamFrame(Stream, ioCUR, IEFormatReader(ioCUR)); }

void TIEImageIO::LoadFromFileTGA(const AnsiString& FileName) { LoadFromFileFrame(FileName, ioTGA, IEFormatReader(ioTGA)); }
void TIEImageIO::LoadFromStreamTGA(TStream& Stream) { LoadFromStreamFrame(Stream, ioTGA, IEFormatReader(ioTGA)); }

void TIEImageIO::LoadFromFilePNM(const AnsiString& FileName) { LoadFromFileFrame(FileName, ioPXM, IEFormatReader(ioPXM)); }
void TIEImageIO::LoadFromStreamPNM(TStream& Stream) { LoadFromStreamFrame(Stream, ioPXM, IEFormatReader(ioPXM)); }

void TIEImageIO::LoadFromFileWBMP(const AnsiString& FileName) {
  LoadFromFileFrame(FileName, ioWBMP, IEFormatReader(ioWBMP));
}
void TIEImageIO::LoadFromStreamWBMP(TStream& Stream) { LoadFromStreamFrame(Stream, ioWBMP, IEFormatReader(ioWBMP)); }

void TIEImageIO::LoadFromFileJP2(const AnsiString& FileName) { LoadFromFileFrame(FileName, ioJP2, IEFormatReader(ioJP2)); }
void TIEImageIO::LoadFromStreamJP2(TStream& Stream) { LoadFromStreamFrame(Stream, ioJP2, IEFormatReader(ioJP2)); }

void TIEImageIO::LoadFromFileJ2K(const AnsiString& FileName) { LoadFromFileFrame(FileName, ioJ2K, IEFormatReader(ioJ2K)); }
void TIEImageIO::LoadFromStreamJ2K(TStream& Stream) { LoadFromStreamFrame(Stream, ioJ2K, IEFormatReader(ioJ2K)); }

// ---- PNG: the file's background colour becomes the component's

namespace {

TIEReaderProc PngReaderSettingBackground(TIEImageIO& IO) {
  TIEReaderProc inner = IEFormatReader(ioPNG);
  if (!inner) return inner;
  return [&IO, inner](TStream& S, TIEBitmap& B, TIOParamsVals& P, bool ParamsOnly, std::unique_ptr<TIEMask>* Alpha,
                      TIEIOProgressRec& R) {
    inner(S, B, P, ParamsOnly, Alpha, R);
    IO.SetBackground(IEColorSwapRB(P.PNG_Background));
  };
}

}  // namespace

void TIEImageIO::LoadFromFilePNG(const AnsiString& FileName) {
  FIOParams->PNG_Background = IEColorToRGB(GetBackground());
  LoadFromFileFrame(FileName, ioPNG, PngReaderSettingBackground(*this));
}

void TIEImageIO::LoadFromStreamPNG(TStream& Stream) {
  LoadFromStreamFrame(Stream, ioPNG, PngReaderSettingBackground(*this));
}
