// The save member of each built-in format, to a file and to a stream.
#include "image/io/IEFormatCodecs.h"
#include "image/io/IEStreamHeader.h"
#include "image/io/TIEImageIO.h"
#include "platform/rtl/FileStream.h"

void TIEImageIO::SaveFileViaStream(const AnsiString& FileName, TIEFileFormatCode Format,
                                   const std::function<void(TStream&)>& StreamMember) {
  // Without a codec the file is not even created: an existing one stays as it was.
  if (!IEFormatWriter(Format)) return Fail(true);
  TFileStream file(FileName, fmCreate);
  StreamMember(file);
  FIOParams->FileName = FileName;
  FIOParams->FileType = Format;
}

// ---- TIFF and PCX: a stream header with StreamHeaders

void TIEImageIO::SaveToFileTIFF(const AnsiString& FileName) {
  SaveToFileFrame(FileName, ioTIFF, IEFormatWriter(ioTIFF));
}

void TIEImageIO::SaveToStreamTIFF(TStream& Stream) {
  TIEWriterProc writer = IEFormatWriter(ioTIFF);
  if (StreamHeaders) writer = IEWithStreamHeader("TIFF", std::move(writer), true);
  SaveToStreamFrame(Stream, ioTIFF, writer);
}

void TIEImageIO::SaveToFilePCX(const AnsiString& FileName) { SaveToFileFrame(FileName, ioPCX, IEFormatWriter(ioPCX)); }

void TIEImageIO::SaveToStreamPCX(TStream& Stream) {
  TIEWriterProc writer = IEFormatWriter(ioPCX);
  if (StreamHeaders) writer = IEWithStreamHeader("PCX2", std::move(writer), false);
  SaveToStreamFrame(Stream, ioPCX, writer);
}

// ---- formats whose file member creates the file and runs the stream member

void TIEImageIO::SaveToFileDCX(const AnsiString& FileName) {
  SaveFileViaStream(FileName, ioDCX, [&](TStream& s) { SaveToStreamDCX(s); });
}

void TIEImageIO::SaveToStreamDCX(TStream& Stream) {
  TIEWriterProc writer = IEFormatWriter(ioDCX);
  if (writer) Stream.SetSize(0);  // the pages replace what the stream held
  SaveToStreamFrame(Stream, ioDCX, writer);
}

void TIEImageIO::SaveToFileBMP(const AnsiString& FileName) {
  SaveFileViaStream(FileName, ioBMP, [&](TStream& s) { SaveToStreamBMP(s); });
}
void TIEImageIO::SaveToStreamBMP(TStream& Stream) { SaveToStreamFrame(Stream, ioBMP, IEFormatWriter(ioBMP)); }

void TIEImageIO::SaveToFilePS(const AnsiString& FileName) {
  SaveFileViaStream(FileName, ioPS, [&](TStream& s) { SaveToStreamPS(s); });
}
void TIEImageIO::SaveToStreamPS(TStream& Stream) { SaveToStreamFrame(Stream, ioPS, IEFormatWriter(ioPS)); }

void TIEImageIO::SaveToFilePDF(const AnsiString& FileName) {
  SaveFileViaStream(FileName, ioPDF, [&](TStream& s) { SaveToStreamPDF(s); });
}
void TIEImageIO::SaveToStreamPDF(TStream& Stream) { SaveToStreamFrame(Stream, ioPDF, IEFormatWriter(ioPDF)); }

void TIEImageIO::SaveToFilePSD(const AnsiString& FileName) {
  SaveFileViaStream(FileName, ioPSD, [&](TStream& s) { SaveToStreamPSD(s); });
}
void TIEImageIO::SaveToStreamPSD(TStream& Stream) { SaveToStreamFrame(Stream, ioPSD, IEFormatWriter(ioPSD)); }

// ---- formats whose file member creates the file inside its frame

void TIEImageIO::SaveToFileGIF(const AnsiString& FileName) { SaveToFileFrame(FileName, ioGIF, IEFormatWriter(ioGIF)); }
void TIEImageIO::SaveToStreamGIF(TStream& Stream) { SaveToStreamFrame(Stream, ioGIF, IEFormatWriter(ioGIF)); }

void TIEImageIO::SaveToFileICO(const AnsiString& FileName) { SaveToFileFrame(FileName, ioICO, IEFormatWriter(ioICO)); }
void TIEImageIO::SaveToStreamICO(TStream& Stream) { SaveToStreamFrame(Stream, ioICO, IEFormatWriter(ioICO)); }

// PNG and TGA store the alpha channel.
void TIEImageIO::SaveToFilePNG(const AnsiString& FileName) {
  SaveToFileFrame(FileName, ioPNG, IEFormatWriter(ioPNG), true);
}
void TIEImageIO::SaveToStreamPNG(TStream& Stream) { SaveToStreamFrame(Stream, ioPNG, IEFormatWriter(ioPNG), true); }

void TIEImageIO::SaveToFileTGA(const AnsiString& FileName) {
  SaveToFileFrame(FileName, ioTGA, IEFormatWriter(ioTGA), true);
}
void TIEImageIO::SaveToStreamTGA(TStream& Stream) { SaveToStreamFrame(Stream, ioTGA, IEFormatWriter(ioTGA), true); }

void TIEImageIO::SaveToFilePNM(const AnsiString& FileName) { SaveToFileFrame(FileName, ioPXM, IEFormatWriter(ioPXM)); }
void TIEImageIO::SaveToStreamPNM(TStream& Stream) { SaveToStreamFrame(Stream, ioPXM, IEFormatWriter(ioPXM)); }

void TIEImageIO::SaveToFileWBMP(const AnsiString& FileName) {
  SaveToFileFrame(FileName, ioWBMP, IEFormatWriter(ioWBMP));
}
void TIEImageIO::SaveToStreamWBMP(TStream& Stream) { SaveToStreamFrame(Stream, ioWBMP, IEFormatWriter(ioWBMP)); }

void TIEImageIO::SaveToFileJP2(const AnsiString& FileName) { SaveToFileFrame(FileName, ioJP2, IEFormatWriter(ioJP2)); }
void TIEImageIO::SaveToStreamJP2(TStream& Stream) { SaveToStreamFrame(Stream, ioJP2, IEFormatWriter(ioJP2)); }

void TIEImageIO::SaveToFileJ2K(const AnsiString& FileName) { SaveToFileFrame(FileName, ioJ2K, IEFormatWriter(ioJ2K)); }
void TIEImageIO::SaveToStreamJ2K(TStream& Stream) { SaveToStreamFrame(Stream, ioJ2K, IEFormatWriter(ioJ2K)); }
