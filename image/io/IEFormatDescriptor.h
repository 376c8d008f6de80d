#pragma once
// One descriptor per built-in format, holding everything that differs from one format to the next.
// The format registry, the reader and writer lookup (IEFormatCodecs.h), the I/O component's general
// entry points and its per-format members are all built from the table (IEFormatDescriptors.cpp),
// so a format is described in one row.
//
// A codec that lands fills its row: Reader and Writer (every reader has the one shape, every writer
// too, their options naming what a format takes beyond it) and WriteHandler (the registry's shape) in
// place of the nullptrs that mean "no codec yet"; the registry's read handler is made from Reader.
// Until then every road to the format fails as a missing codec does: Aborting set, the finish report,
// no file opened or created, nothing written. A step of the component around the codec goes into the
// hooks (as PNG's background and JPEG's markers do).
//
// Content detection keeps its own fixed order of tests (IEFormatDetection.cpp): the tests of one
// format sit at several places in that order, and every built-in format's probe is already there.
#include <memory>
#include <span>

#include "image/params/IECodecTypes.h"
#include "platform/rtl/Types.h"

class TIEImageIO;
struct TIEStreamHeaderRule;

using TIEFormatReader = void (*)(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams,
                                 TIEIOProgressRec& Progress, const TIEReadOptions& Options);
using TIEFormatWriter = void (*)(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams,
                                 TIEIOProgressRec& Progress, const TIEWriteOptions& Options);
using TIEFormatFileWriter = void (*)(const AnsiString& FileName, TIEBitmap& Bitmap, TIOParamsVals& IOParams,
                                     TIEIOProgressRec& Progress);
using TIEFormatWriteHandler = void (*)(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams,
                                       TIEIOProgressRec& Progress);

// How a file member reaches the codec.
enum class TIEFileRoad : Byte {
  None,       // no member: the general loads use the record's read handler, the general saves refuse
  Frame,      // the frame opens (creates) the file itself
  ViaStream,  // the file is opened (created) first, then the stream member's work runs on it,
              // without a stream header; a format without a codec never opens (creates) it
};

enum class TIEStreamLoad : Byte {
  None,        // no stream load: a stream of the format fails
  Frame,       // the load frame around the reader, with the format's stream header rule
  OnlyByCode,  // as Frame, but never for a format that the contents named
};

struct TIEFormatDescriptor {
  TIEFileFormatCode Code = ioUnknown;

  // ---- the registry record; a format without a FullName has none
  const char* FullName = nullptr;
  // Upper case, without dots, separated by ";".
  const char* Extensions = "";
  Word DialogPage = 0;
  TIEFormatWriteHandler WriteHandler = nullptr;
  // The registry's read handler keeps the file's transparency as the image's alpha channel (else
  // it is dropped there; the component's loads always keep it).
  bool HandlerKeepsAlpha = false;

  // ---- the codec as the component's members call it; nullptr: not in the program yet
  TIEFormatReader Reader = nullptr;
  TIEFormatWriter Writer = nullptr;

  // ---- loads
  TIEFileRoad FileLoad = TIEFileRoad::None;
  TIEStreamLoad StreamLoad = TIEStreamLoad::None;
  // Parameter reads run Reader with ParamsOnly; otherwise they go to the record's read handler.
  bool ReadsParams = false;
  // The transparency is read, and saved (the write options' SaveAlpha), only while this setting of the
  // parameter set is on (nullptr: read always).
  bool TIOParamsVals::*AlphaSetting = nullptr;
  // The stream load hands the stream to the format of whichever record holds this extension,
  // when that is another format.
  const char* StreamOwnerExtension = nullptr;
  // Runs before a file load's frame (whether or not it reads anything).
  void (*BeforeFileLoad)(TIEImageIO& IO) = nullptr;
  // Runs right after the reader, inside the frame.
  void (*AfterRead)(TIEImageIO& IO) = nullptr;
  // The format's own stream load in place of the frame (GIF composes its frames); its result is
  // the image count.
  Integer (*OwnStreamLoad)(TIEImageIO& IO, TStream& Stream) = nullptr;
  // The format's own file load in place of the road above (metafiles, video, the views' files).
  void (*OwnFileLoad)(TIEImageIO& IO, const AnsiString& FileName) = nullptr;
  // Its loads go into the attached view (its layers or objects), not into the component's image.
  bool IntoView = false;

  // ---- saves (Save None: no save member for files or streams)
  TIEFileRoad Save = TIEFileRoad::None;
  // The extensions the file save takes, when they are not Extensions.
  const char* SaveExtensions = nullptr;
  // The codec's own file entry: a Frame file save hands it the name and it creates the file.
  TIEFormatFileWriter FileWriter = nullptr;
  // The writer receives the alpha channel as a mask.
  bool WantsAlpha = false;
  // What the saves ask of the writer beyond a plain save (the alpha mask and SaveAlpha come from the
  // save itself).
  TIEWriteOptions WriteOptions{};
  // The stream save replaces what the stream held.
  bool TruncatesStream = false;
  // Runs on the parameter set right before the writer.
  void (*BeforeWrite)(TIOParamsVals& IOParams) = nullptr;
  // The format's own stream save in place of the frame (PSD writes the attached view's layers).
  void (*OwnStreamSave)(TIEImageIO& IO, TStream& Stream) = nullptr;

  // ---- the 12-byte stream header of the stream members, nullptr: none
  const TIEStreamHeaderRule* StreamHeader = nullptr;
};

// Every built-in format: those with a record in registry order, then those without one.
std::span<const TIEFormatDescriptor> IEFormatDescriptors();
// nullptr for a code of no built-in format.
const TIEFormatDescriptor* IEFindFormatDescriptor(TIEFileFormatCode Code);
// The descriptor of a code the table holds (the per-format members ask for their own codes);
// raises Exception for any other code.
const TIEFormatDescriptor& IEBuiltinFormat(TIEFileFormatCode Code);
// The format whose file save takes the extension (with its dot, any case), or nullptr.
const TIEFormatDescriptor* IEFindSaveDescriptor(const AnsiString& Ext);
