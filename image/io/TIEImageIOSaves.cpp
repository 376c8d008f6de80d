// The save members of the built-in formats, to a file and to a stream. Each is its format's
// descriptor run through one of the roads below; what differs between formats is in the descriptor.
#include "image/io/IEFormatCodecs.h"
#include "image/io/IEFormatDescriptor.h"
#include "image/io/IEStreamHeader.h"
#include "image/io/TIEImageIO.h"
#include "platform/rtl/ReplacingFileStream.h"

// Saves the image in one built-in format, to a named file or into a stream. A public member first
// offers the call to HandOver and, if that declines, passes its descriptor to SaveFileOfFormat or
// SaveStreamOfFormat. A file save then goes through the file frame, through the codec's own file
// writer, or through a replacing file filled by the stream save. MemberWriter supplies the writer
// for the frames and gives back an empty one when the format has no codec. Refusals show in the
// shared Aborting flag, while errors raised by a writer travel on as exceptions.
TIEWriterProc TIEImageIO::MemberWriter(const TIEFormatDescriptor& Format) {
  TIEWriterProc writer = IEFormatWriter(Format);
  if (!writer || Format.BeforeWrite == nullptr) return writer;
  // The writer and the hook are captured by value, so the returned function does not depend on the
  // Format reference. The hook gets the same parameters object as the writer and runs just before
  // it, so what it changes there is what the writer sees.
  return [writer, before = Format.BeforeWrite](TStream& S, TIEBitmap& B, TIOParamsVals& P, TIEIOProgressRec& R,
                                               const TIEWriteOptions& Options) {
    before(P);
    writer(S, B, P, R, Options);
  };
}

// Runs StreamWork on a replacing file and keeps the result only if the work was not aborted. An
// exception from StreamWork passes straight through: no commit, and FileName and FileType keep
// their former values.
void TIEImageIO::SaveFileViaStream(const AnsiString& FileName, const TIEFormatDescriptor& Format,
                                   const std::function<void(TStream&)>& StreamWork) {
  // Without a codec the file is not even created: an existing one stays as it was.
  if (Format.Writer == nullptr) return Fail(true);
  TReplacingFileStream file(FileName);
  StreamWork(file);
  // StreamWork reports a failed or cancelled save through Aborting rather than a return value, so
  // the flag has to be read after the work and before the commit.
  if (!Aborting) file.Commit();
  FIOParams->FileName = FileName;
  FIOParams->FileType = Format.Code;
}

void TIEImageIO::SaveFileOfFormat(const AnsiString& FileName, const TIEFormatDescriptor& Format) {
  switch (Format.Save) {
    case TIEFileRoad::Frame:
      // A FileWriter takes precedence over the stream writer. On that branch BeforeWrite and
      // WantsAlpha play no part, since only MemberWriter and the frame use them.
      if (Format.FileWriter != nullptr)
        SaveToFileByCodec(FileName, Format);
      else
        SaveToFileFrame(FileName, Format.Code, MemberWriter(Format), Format.WantsAlpha);
      break;
    case TIEFileRoad::ViaStream:
      // False keeps the optional stream header out of the file, even when StreamHeaders is set.
      SaveFileViaStream(FileName, Format, [&](TStream& s) { SaveStreamOfFormat(s, Format, false); });
      break;
    case TIEFileRoad::None:
      Aborting = true;  // refused: nothing is created
      break;
  }
}

// For codecs that open the file themselves and so need its name instead of a stream. It does the
// framing on its own: abort state reset first, bitmap made consistent, codec run, and DoFinishWork
// called once whether the save succeeds, is skipped or throws.
void TIEImageIO::SaveToFileByCodec(const AnsiString& FileName, const TIEFormatDescriptor& Format) {
  ResetAbort();
  try {
    if (MakeConsistentBitmap({})) {
      TIEIOProgressRec rec = MakeProgressRec();
      Format.FileWriter(FileName, *TargetImage(), *FIOParams, rec);
      // Recorded only after the writer has returned, so one that throws leaves the previous name
      // and type in place.
      FIOParams->FileName = FileName;
      FIOParams->FileType = Format.Code;
    }
  } catch (...) {
    // Set before DoFinishWork, so that the finishing code already sees the save as failed.
    Aborting = true;
    DoFinishWork();
    throw;
  }
  DoFinishWork();
}

// Writes one format into Stream. StreamMember is true for a direct stream save and false when the
// stream is a file being saved. Format.Save is not examined here; SaveToStream rules out None
// before it calls.
void TIEImageIO::SaveStreamOfFormat(TStream& Stream, const TIEFormatDescriptor& Format, bool StreamMember) {
  // A format with its own stream save bypasses everything below, including the truncation and the
  // stream header.
  if (Format.OwnStreamSave != nullptr) return Format.OwnStreamSave(*this, Stream);
  TIEWriterProc writer = MemberWriter(Format);
  // Drops all the stream holds, also data before the current position. Without a writer the
  // contents are left alone, as nothing would replace them.
  if (writer && Format.TruncatesStream) Stream.SetSize(0);
  const TIEStreamHeaderRule* rule = Format.StreamHeader;
  // The header goes around the finished member writer, so a BeforeWrite hook runs inside it. This
  // has to follow the truncation, which looks at the plain writer.
  if (StreamMember && StreamHeaders && rule != nullptr)
    writer = IEWithStreamHeader(rule->Magic, std::move(writer), rule->EvenWhenAborted);
  SaveToStreamFrame(Stream, Format.Code, writer, Format.WantsAlpha);
}

// ---- the members

void TIEImageIO::SaveToFileTIFF(const AnsiString& FileName) {
  // A true answer ends the call here. The pointer names this very method, so a member copied for a
  // new format must pass its own name, or the call handed over would save in the wrong format.
  if (HandOver(FileName, &TIEImageIO::SaveToFileTIFF)) return;
  SaveFileOfFormat(FileName, IEBuiltinFormat(ioTIFF));
}
void TIEImageIO::SaveToStreamTIFF(TStream& Stream) {
  if (HandOver(Stream, &TIEImageIO::SaveToStreamTIFF)) return;
  SaveStreamOfFormat(Stream, IEBuiltinFormat(ioTIFF), true);
}

void TIEImageIO::SaveToFileGIF(const AnsiString& FileName) {
  if (HandOver(FileName, &TIEImageIO::SaveToFileGIF)) return;
  // The format comes from the member and not from the name: "a.png" given here is still saved as
  // GIF, whereas SaveToFile chooses by extension.
  SaveFileOfFormat(FileName, IEBuiltinFormat(ioGIF));
}
void TIEImageIO::SaveToStreamGIF(TStream& Stream) {
  if (HandOver(Stream, &TIEImageIO::SaveToStreamGIF)) return;
  SaveStreamOfFormat(Stream, IEBuiltinFormat(ioGIF), true);
}

void TIEImageIO::SaveToFileJpeg(const AnsiString& FileName) {
  if (HandOver(FileName, &TIEImageIO::SaveToFileJpeg)) return;
  SaveFileOfFormat(FileName, IEBuiltinFormat(ioJPEG));
}
void TIEImageIO::SaveToStreamJpeg(TStream& Stream) {
  if (HandOver(Stream, &TIEImageIO::SaveToStreamJpeg)) return;
  SaveStreamOfFormat(Stream, IEBuiltinFormat(ioJPEG), true);
}

void TIEImageIO::SaveToFilePCX(const AnsiString& FileName) {
  if (HandOver(FileName, &TIEImageIO::SaveToFilePCX)) return;
  SaveFileOfFormat(FileName, IEBuiltinFormat(ioPCX));
}
void TIEImageIO::SaveToStreamPCX(TStream& Stream) {
  if (HandOver(Stream, &TIEImageIO::SaveToStreamPCX)) return;
  SaveStreamOfFormat(Stream, IEBuiltinFormat(ioPCX), true);
}

void TIEImageIO::SaveToFileDCX(const AnsiString& FileName) {
  if (HandOver(FileName, &TIEImageIO::SaveToFileDCX)) return;
  SaveFileOfFormat(FileName, IEBuiltinFormat(ioDCX));
}
void TIEImageIO::SaveToStreamDCX(TStream& Stream) {
  if (HandOver(Stream, &TIEImageIO::SaveToStreamDCX)) return;
  SaveStreamOfFormat(Stream, IEBuiltinFormat(ioDCX), true);
}

void TIEImageIO::SaveToFileBMP(const AnsiString& FileName) {
  if (HandOver(FileName, &TIEImageIO::SaveToFileBMP)) return;
  SaveFileOfFormat(FileName, IEBuiltinFormat(ioBMP));
}
void TIEImageIO::SaveToStreamBMP(TStream& Stream) {
  if (HandOver(Stream, &TIEImageIO::SaveToStreamBMP)) return;
  SaveStreamOfFormat(Stream, IEBuiltinFormat(ioBMP), true);
}

void TIEImageIO::SaveToFileICO(const AnsiString& FileName) {
  if (HandOver(FileName, &TIEImageIO::SaveToFileICO)) return;
  SaveFileOfFormat(FileName, IEBuiltinFormat(ioICO));
}
void TIEImageIO::SaveToStreamICO(TStream& Stream) {
  if (HandOver(Stream, &TIEImageIO::SaveToStreamICO)) return;
  SaveStreamOfFormat(Stream, IEBuiltinFormat(ioICO), true);
}

void TIEImageIO::SaveToFilePNG(const AnsiString& FileName) {
  if (HandOver(FileName, &TIEImageIO::SaveToFilePNG)) return;
  SaveFileOfFormat(FileName, IEBuiltinFormat(ioPNG));
}
void TIEImageIO::SaveToStreamPNG(TStream& Stream) {
  if (HandOver(Stream, &TIEImageIO::SaveToStreamPNG)) return;
  SaveStreamOfFormat(Stream, IEBuiltinFormat(ioPNG), true);
}

void TIEImageIO::SaveToFileTGA(const AnsiString& FileName) {
  if (HandOver(FileName, &TIEImageIO::SaveToFileTGA)) return;
  SaveFileOfFormat(FileName, IEBuiltinFormat(ioTGA));
}
void TIEImageIO::SaveToStreamTGA(TStream& Stream) {
  if (HandOver(Stream, &TIEImageIO::SaveToStreamTGA)) return;
  SaveStreamOfFormat(Stream, IEBuiltinFormat(ioTGA), true);
}

void TIEImageIO::SaveToFilePNM(const AnsiString& FileName) {
  if (HandOver(FileName, &TIEImageIO::SaveToFilePNM)) return;
  // The code for this family is ioPXM, although the members say PNM.
  SaveFileOfFormat(FileName, IEBuiltinFormat(ioPXM));
}
void TIEImageIO::SaveToStreamPNM(TStream& Stream) {
  if (HandOver(Stream, &TIEImageIO::SaveToStreamPNM)) return;
  SaveStreamOfFormat(Stream, IEBuiltinFormat(ioPXM), true);
}

void TIEImageIO::SaveToFileWBMP(const AnsiString& FileName) {
  if (HandOver(FileName, &TIEImageIO::SaveToFileWBMP)) return;
  SaveFileOfFormat(FileName, IEBuiltinFormat(ioWBMP));
}
void TIEImageIO::SaveToStreamWBMP(TStream& Stream) {
  if (HandOver(Stream, &TIEImageIO::SaveToStreamWBMP)) return;
  SaveStreamOfFormat(Stream, IEBuiltinFormat(ioWBMP), true);
}

void TIEImageIO::SaveToFileJP2(const AnsiString& FileName) {
  if (HandOver(FileName, &TIEImageIO::SaveToFileJP2)) return;
  SaveFileOfFormat(FileName, IEBuiltinFormat(ioJP2));
}
void TIEImageIO::SaveToStreamJP2(TStream& Stream) {
  if (HandOver(Stream, &TIEImageIO::SaveToStreamJP2)) return;
  SaveStreamOfFormat(Stream, IEBuiltinFormat(ioJP2), true);
}

void TIEImageIO::SaveToFileJ2K(const AnsiString& FileName) {
  if (HandOver(FileName, &TIEImageIO::SaveToFileJ2K)) return;
  SaveFileOfFormat(FileName, IEBuiltinFormat(ioJ2K));
}
void TIEImageIO::SaveToStreamJ2K(TStream& Stream) {
  if (HandOver(Stream, &TIEImageIO::SaveToStreamJ2K)) return;
  SaveStreamOfFormat(Stream, IEBuiltinFormat(ioJ2K), true);
}

void TIEImageIO::SaveToFilePS(const AnsiString& FileName) {
  if (HandOver(FileName, &TIEImageIO::SaveToFilePS)) return;
  SaveFileOfFormat(FileName, IEBuiltinFormat(ioPS));
}
void TIEImageIO::SaveToStreamPS(TStream& Stream) {
  if (HandOver(Stream, &TIEImageIO::SaveToStreamPS)) return;
  SaveStreamOfFormat(Stream, IEBuiltinFormat(ioPS), true);
}

void TIEImageIO::SaveToFilePDF(const AnsiString& FileName) {
  if (HandOver(FileName, &TIEImageIO::SaveToFilePDF)) return;
  SaveFileOfFormat(FileName, IEBuiltinFormat(ioPDF));
}
void TIEImageIO::SaveToStreamPDF(TStream& Stream) {
  if (HandOver(Stream, &TIEImageIO::SaveToStreamPDF)) return;
  SaveStreamOfFormat(Stream, IEBuiltinFormat(ioPDF), true);
}

void TIEImageIO::SaveToFilePSD(const AnsiString& FileName) {
  if (HandOver(FileName, &TIEImageIO::SaveToFilePSD)) return;
  // A file save reaches a descriptor's OwnStreamSave only by the ViaStream road; the Frame road
  // hands on just a writer or the codec.
  SaveFileOfFormat(FileName, IEBuiltinFormat(ioPSD));
}
// SaveToStreamPSD writes the attached view's layers (TIEImageIOPsd.cpp).
