// The load members of the built-in formats, from a file and from a stream. Each is its format's
// descriptor run through one of the roads below; what differs between formats is in the descriptor.
#include "image/io/IEFormatCodecs.h"
#include "image/io/IEFormatDescriptor.h"
#include "image/io/IEFormatRegistry.h"
#include "image/io/IEStreamHeader.h"
#include "image/io/TIEImageIO.h"
#include "platform/rtl/FileStream.h"

// Loads a built-in format from a file or a stream by running its descriptor. A member first offers
// the call to HandOver and goes on only when that returns false. LoadFileOfFormat or
// LoadStreamOfFormat then picks the road, and a load function of the descriptor's own comes before
// the common ones. The common roads end in LoadFromFileFrame or LoadFromStreamFrame, which run the
// reader built by MemberReader. That reader reports the image count through a pointer to a local
// of the road, so it must not be kept after the call.
TIEReaderProc TIEImageIO::MemberReader(const TIEFormatDescriptor& Format, Int64 DataLength, Integer* ImageCount,
                                       bool WholeFile) {
  TIEReaderProc reader = IEFormatReader(Format, DataLength, ImageCount, WholeFile);
  // An empty reader goes back as it is. Wrapped in the lambda below it would test as true, and the
  // frames would no longer notice that the codec is absent.
  if (!reader || Format.AfterRead == nullptr) return reader;
  return [this, reader, after = Format.AfterRead](TStream& S, TIEBitmap& B, TIOParamsVals& P, TIEIOProgressRec& R,
                                                   const TIEReadOptions& Options) {
    reader(S, B, P, R, Options);
    // Still inside RunLoad's guarded read: the alpha mask is not yet copied into the image, and
    // the default DPI, file name and type are not yet set. A reader that returns with Aborting set
    // does not keep this from running.
    after(*this);
  };
}

// StreamWork has to give the finish report itself, as LoadFromStreamFrame does; only the empty
// file is finished here. The file closes on return, so StreamWork must not keep the stream.
void TIEImageIO::LoadFileViaStream(const AnsiString& FileName, const TIEFormatDescriptor& Format,
                                   const std::function<void(TStream&)>& StreamWork) {
  if (Format.Reader == nullptr) return Fail(true);  // no codec: the file is not even opened
  const TLoadScope load(*this);
  const std::unique_ptr<TFileStream> file = OpenToRead(FileName);
  // An empty file is said as such, not as a header of another format.
  if (file->Size() == 0) {
    AbortWith(TIEAbortKind::Empty);
    DoFinishWork();
  } else {
    StreamWork(*file);
  }
  // Set last because RunLoad, under a stream frame, stores an empty name. The name is also stored
  // when the file was empty or the read set Aborting.
  FIOParams->FileName = FileName;
}

// Returns the count the reader stored. It stays 0 when the descriptor has its own file load, when
// there is no road, or when the load ends before the reader runs.
Integer TIEImageIO::LoadFileOfFormat(const AnsiString& FileName, const TIEFormatDescriptor& Format) {
  // Runs before the file is opened, and before an own file load too.
  if (Format.BeforeFileLoad != nullptr) Format.BeforeFileLoad(*this);
  if (Format.OwnFileLoad != nullptr) {
    Format.OwnFileLoad(*this, FileName);
    return 0;
  }
  Integer count = 0;
  switch (Format.FileLoad) {
    case TIEFileRoad::Frame:
      // The whole file is the data, so no length is given (-1).
      LoadFromFileFrame(FileName, Format.Code, MemberReader(Format, -1, &count, true));
      break;
    case TIEFileRoad::ViaStream:
      // With false no stream header is looked for, even when StreamHeaders is set, and the reader
      // is told it has the whole file. An own stream load or a change of extension owner still
      // applies.
      LoadFileViaStream(FileName, Format, [&](TStream& s) { count = LoadStreamOfFormat(s, Format, false); });
      break;
    case TIEFileRoad::None:
      Fail(true);
      break;
  }
  return count;
}

Integer TIEImageIO::LoadStreamOfFormat(TStream& Stream, const TIEFormatDescriptor& Format, bool StreamMember) {
  if (Format.OwnStreamLoad != nullptr) return Format.OwnStreamLoad(*this, Stream);
  if (Format.StreamOwnerExtension != nullptr) {
    // Another record may have taken the extension: its format reads the stream then.
    const TIEFileFormatCode owner = FormatFromExtension(Format.StreamOwnerExtension);
    if (owner != Format.Code) {
      // The load starts again from the owner's record, and its count does not come back, hence the
      // 0.
      LoadFromStreamFormat(Stream, owner);
      return 0;
    }
  }
  const TIEStreamHeaderRule* rule = StreamMember ? Format.StreamHeader : nullptr;
  TIEStreamHeaderSpan span;
  // An optional header is looked for whatever StreamHeaders says, a required one only when
  // StreamHeaders is set.
  if (rule != nullptr && (rule->Optional || StreamHeaders)) {
    span = IEFindStreamHeader(Stream, *rule);
    // Only a required header that is not found ends the load. Without an optional one the reader
    // gets length -1.
    if (!span.Valid && !rule->Optional) {
      Fail(true);
      return 0;
    }
    // For example, with DataStart 100, DataLength 50 and End 150 the reader starts at 100 and is
    // given 50, and the stream is left at 150 however far the reader went. With a negative End it
    // stays where the load left it.
    if (span.Valid) Stream.SetPosition(span.DataStart);
  }
  Integer count = 0;
  // A file road's stream is the file itself.
  LoadFromStreamFrame(Stream, Format.Code, MemberReader(Format, span.Valid ? span.DataLength : -1, &count, !StreamMember));
  // Several images may follow one another: the next starts where the header said this one ends.
  if (span.Valid && span.End >= 0) Stream.SetPosition(span.End);
  return count;
}

// ---- the members

Integer TIEImageIO::LoadFromFileTIFF(const AnsiString& FileName) {
  // -1 means the load was handed over, so no count is known yet; 0 can come from a load that ran
  // here.
  if (HandOver(FileName, &TIEImageIO::LoadFromFileTIFF)) return -1;
  return LoadFileOfFormat(FileName, IEBuiltinFormat(ioTIFF));
}
Integer TIEImageIO::LoadFromStreamTIFF(TStream& Stream) {
  if (HandOver(Stream, &TIEImageIO::LoadFromStreamTIFF)) return -1;
  // True marks a direct stream load: the descriptor's header rule applies, and the reader is not
  // told that it has a whole file.
  return LoadStreamOfFormat(Stream, IEBuiltinFormat(ioTIFF), true);
}

// LoadFromStreamGIF composes the frames (TIEImageIOGif.cpp).
Integer TIEImageIO::LoadFromFileGIF(const AnsiString& FileName) {
  if (HandOver(FileName, &TIEImageIO::LoadFromFileGIF)) return -1;
  return LoadFileOfFormat(FileName, IEBuiltinFormat(ioGIF));
}

// This member and the other void ones drop the count; Aborting tells the caller whether the load
// failed.
void TIEImageIO::LoadFromFileJpeg(const AnsiString& FileName) {
  if (HandOver(FileName, &TIEImageIO::LoadFromFileJpeg)) return;
  LoadFileOfFormat(FileName, IEBuiltinFormat(ioJPEG));
}
void TIEImageIO::LoadFromStreamJpeg(TStream& Stream) {
  if (HandOver(Stream, &TIEImageIO::LoadFromStreamJpeg)) return;
  LoadStreamOfFormat(Stream, IEBuiltinFormat(ioJPEG), true);
}

void TIEImageIO::LoadFromFilePCX(const AnsiString& FileName) {
  if (HandOver(FileName, &TIEImageIO::LoadFromFilePCX)) return;
  LoadFileOfFormat(FileName, IEBuiltinFormat(ioPCX));
}
void TIEImageIO::LoadFromStreamPCX(TStream& Stream) {
  if (HandOver(Stream, &TIEImageIO::LoadFromStreamPCX)) return;
  LoadStreamOfFormat(Stream, IEBuiltinFormat(ioPCX), true);
}

void TIEImageIO::LoadFromFileDCX(const AnsiString& FileName) {
  if (HandOver(FileName, &TIEImageIO::LoadFromFileDCX)) return;
  LoadFileOfFormat(FileName, IEBuiltinFormat(ioDCX));
}
void TIEImageIO::LoadFromStreamDCX(TStream& Stream) {
  if (HandOver(Stream, &TIEImageIO::LoadFromStreamDCX)) return;
  LoadStreamOfFormat(Stream, IEBuiltinFormat(ioDCX), true);
}

void TIEImageIO::LoadFromFileBMP(const AnsiString& FileName) {
  if (HandOver(FileName, &TIEImageIO::LoadFromFileBMP)) return;
  LoadFileOfFormat(FileName, IEBuiltinFormat(ioBMP));
}
void TIEImageIO::LoadFromStreamBMP(TStream& Stream) {
  if (HandOver(Stream, &TIEImageIO::LoadFromStreamBMP)) return;
  LoadStreamOfFormat(Stream, IEBuiltinFormat(ioBMP), true);
}

void TIEImageIO::LoadFromFileICO(const AnsiString& FileName) {
  if (HandOver(FileName, &TIEImageIO::LoadFromFileICO)) return;
  LoadFileOfFormat(FileName, IEBuiltinFormat(ioICO));
}
void TIEImageIO::LoadFromStreamICO(TStream& Stream) {
  if (HandOver(Stream, &TIEImageIO::LoadFromStreamICO)) return;
  LoadStreamOfFormat(Stream, IEBuiltinFormat(ioICO), true);
}

void TIEImageIO::LoadFromFileCUR(const AnsiString& FileName) {
  if (HandOver(FileName, &TIEImageIO::LoadFromFileCUR)) return;
  LoadFileOfFormat(FileName, IEBuiltinFormat(ioCUR));
}
void TIEImageIO::LoadFromStreamCUR(TStream& Stream) {
  if (HandOver(Stream, &TIEImageIO::LoadFromStreamCUR)) return;
  LoadStreamOfFormat(Stream, IEBuiltinFormat(ioCUR), true);
}

void TIEImageIO::LoadFromFilePNG(const AnsiString& FileName) {
  if (HandOver(FileName, &TIEImageIO::LoadFromFilePNG)) return;
  LoadFileOfFormat(FileName, IEBuiltinFormat(ioPNG));
}
void TIEImageIO::LoadFromStreamPNG(TStream& Stream) {
  if (HandOver(Stream, &TIEImageIO::LoadFromStreamPNG)) return;
  LoadStreamOfFormat(Stream, IEBuiltinFormat(ioPNG), true);
}

void TIEImageIO::LoadFromFileTGA(const AnsiString& FileName) {
  if (HandOver(FileName, &TIEImageIO::LoadFromFileTGA)) return;
  LoadFileOfFormat(FileName, IEBuiltinFormat(ioTGA));
}
void TIEImageIO::LoadFromStreamTGA(TStream& Stream) {
  if (HandOver(Stream, &TIEImageIO::LoadFromStreamTGA)) return;
  LoadStreamOfFormat(Stream, IEBuiltinFormat(ioTGA), true);
}

// The PNM pair runs under the code ioPXM; look for that code to find its descriptor.
void TIEImageIO::LoadFromFilePNM(const AnsiString& FileName) {
  if (HandOver(FileName, &TIEImageIO::LoadFromFilePNM)) return;
  LoadFileOfFormat(FileName, IEBuiltinFormat(ioPXM));
}
void TIEImageIO::LoadFromStreamPNM(TStream& Stream) {
  if (HandOver(Stream, &TIEImageIO::LoadFromStreamPNM)) return;
  LoadStreamOfFormat(Stream, IEBuiltinFormat(ioPXM), true);
}

void TIEImageIO::LoadFromFileWBMP(const AnsiString& FileName) {
  if (HandOver(FileName, &TIEImageIO::LoadFromFileWBMP)) return;
  LoadFileOfFormat(FileName, IEBuiltinFormat(ioWBMP));
}
void TIEImageIO::LoadFromStreamWBMP(TStream& Stream) {
  if (HandOver(Stream, &TIEImageIO::LoadFromStreamWBMP)) return;
  LoadStreamOfFormat(Stream, IEBuiltinFormat(ioWBMP), true);
}

void TIEImageIO::LoadFromFileJP2(const AnsiString& FileName) {
  if (HandOver(FileName, &TIEImageIO::LoadFromFileJP2)) return;
  LoadFileOfFormat(FileName, IEBuiltinFormat(ioJP2));
}
void TIEImageIO::LoadFromStreamJP2(TStream& Stream) {
  if (HandOver(Stream, &TIEImageIO::LoadFromStreamJP2)) return;
  LoadStreamOfFormat(Stream, IEBuiltinFormat(ioJP2), true);
}

void TIEImageIO::LoadFromFileJ2K(const AnsiString& FileName) {
  if (HandOver(FileName, &TIEImageIO::LoadFromFileJ2K)) return;
  LoadFileOfFormat(FileName, IEBuiltinFormat(ioJ2K));
}
void TIEImageIO::LoadFromStreamJ2K(TStream& Stream) {
  if (HandOver(Stream, &TIEImageIO::LoadFromStreamJ2K)) return;
  LoadStreamOfFormat(Stream, IEBuiltinFormat(ioJ2K), true);
}

// ioRAW is a different descriptor from ioBMPRAW, which the RawPixels members use.
void TIEImageIO::LoadFromFileRAW(const AnsiString& FileName) {
  if (HandOver(FileName, &TIEImageIO::LoadFromFileRAW)) return;
  LoadFileOfFormat(FileName, IEBuiltinFormat(ioRAW));
}
void TIEImageIO::LoadFromStreamRAW(TStream& Stream) {
  if (HandOver(Stream, &TIEImageIO::LoadFromStreamRAW)) return;
  LoadStreamOfFormat(Stream, IEBuiltinFormat(ioRAW), true);
}

void TIEImageIO::LoadFromFilePSD(const AnsiString& FileName) {
  if (HandOver(FileName, &TIEImageIO::LoadFromFilePSD)) return;
  LoadFileOfFormat(FileName, IEBuiltinFormat(ioPSD));
}
// LoadFromStreamPSD moves the file's layers into the attached view (TIEImageIOPsd.cpp).

void TIEImageIO::LoadFromFileRawPixels(const AnsiString& FileName) {
  if (HandOver(FileName, &TIEImageIO::LoadFromFileRawPixels)) return;
  // An empty name ends here without an abort or a finish report. The other file members pass the
  // name on to LoadFileOfFormat unchecked.
  if (FileName.empty()) return;
  LoadFileOfFormat(FileName, IEBuiltinFormat(ioBMPRAW));
}
void TIEImageIO::LoadFromStreamRawPixels(TStream& Stream) {
  if (HandOver(Stream, &TIEImageIO::LoadFromStreamRawPixels)) return;
  LoadStreamOfFormat(Stream, IEBuiltinFormat(ioBMPRAW), true);
}
