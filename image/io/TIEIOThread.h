#pragma once
// A load or save of an I/O component run away from the calling thread. Each constructor stores the
// call's arguments, joins the component's worker list and starts; the worker waits for the workers
// started before it, makes the same call again (it then finds itself in the list and runs the
// frame) unless a cancel came while it waited, leaves the list and frees itself.
#include "image/params/IEFileFormatCode.h"
#include "platform/rtl/Thread.h"
#include "platform/rtl/Types.h"

class TIEImageIO;
class TStream;

class TIEIOThread : public TThread {
  DECLARE_METACLASS(TIEIOThread, TThread)
 public:
  using TFileMethod = void (TIEImageIO::*)(const AnsiString&);
  using TStreamMethod = void (TIEImageIO::*)(TStream&);
  using TFileCountMethod = Integer (TIEImageIO::*)(const AnsiString&);
  using TStreamCountMethod = Integer (TIEImageIO::*)(TStream&);
  using TFileFormatMethod = void (TIEImageIO::*)(const AnsiString&, TIEFileFormatCode);
  using TStreamFormatMethod = void (TIEImageIO::*)(TStream&, TIEFileFormatCode);
  using TIndexMethod = void (TIEImageIO::*)(Integer);
  using TMetafileMethod = void (TIEImageIO::*)(const AnsiString&, Integer, Integer, bool);

  // The kinds by call shape; 3 and 7 have no constructor.
  enum TKind : Byte {
    ioFile = 0,
    ioStream = 1,
    ioFileCount = 2,
    ioStreamCount = 4,
    ioFileFormat = 5,
    ioStreamFormat = 6,
    ioIndex = 8,
    ioMetafile = 9,
    ioURL = 10
  };

  // The thread frees itself: what these return may be gone by the time the caller looks at it.
  static void Create(TIEImageIO* IO, const AnsiString& FileName, TFileMethod Method);
  static void Create2(TIEImageIO* IO, TStream& Stream, TStreamMethod Method);
  static void Create4(TIEImageIO* IO, const AnsiString& FileName, TFileCountMethod Function);
  static void Create3(TIEImageIO* IO, TStream& Stream, TStreamCountMethod Function);
  static void Create5(TIEImageIO* IO, TIEFileFormatCode Format, const AnsiString& FileName, TFileFormatMethod Method);
  static void Create6(TIEImageIO* IO, TIEFileFormatCode Format, TStream& Stream, TStreamFormatMethod Method);
  static void Create7(TIEImageIO* IO, Integer Index, TIndexMethod Method);
  static void Create8(TIEImageIO* IO, bool WithAlpha, Integer Height, Integer Width, const AnsiString& FileName,
                      TMetafileMethod Method);
  static void Create9(TIEImageIO* IO, const AnsiString& URL, TFileMethod Method);

  TKind Kind() const { return FKind; }

 protected:
  void Execute() override;

 private:
  TIEIOThread(TIEImageIO* IO, TKind Kind);
  // Joins the component's workers and starts.
  void Launch();
  void Call();

  TIEImageIO* FIO;
  TKind FKind;
  TFileMethod FFileMethod = nullptr;
  TStreamMethod FStreamMethod = nullptr;
  TFileCountMethod FFileCountMethod = nullptr;
  TStreamCountMethod FStreamCountMethod = nullptr;
  TFileFormatMethod FFileFormatMethod = nullptr;
  TStreamFormatMethod FStreamFormatMethod = nullptr;
  TIndexMethod FIndexMethod = nullptr;
  TMetafileMethod FMetafileMethod = nullptr;
  AnsiString FFileName;
  TStream* FStream = nullptr;
  TIEFileFormatCode FFormat = 0;
  Integer FIndex = 0;
  Integer FWidth = 0, FHeight = 0;
  bool FWithAlpha = false;
  AnsiString FURL;
};
