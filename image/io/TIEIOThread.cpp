/*
 * Carries one call of a TIEImageIO method over to a worker thread. A static creator stores the
 * arguments and a method pointer in the fields its kind uses, and Launch registers and starts the
 * thread. Execute then asks the component whether to go on, and Call picks the method pointer by
 * kind. The component must outlive the worker's place in its list, and RemoveWorker is the last
 * use of it.
 */
#include "image/io/TIEIOThread.h"

#include "image/io/TIEImageIO.h"
#include "platform/rtl/DebugOutput.h"

DEFINE_METACLASS(TIEIOThread)

TIEIOThread::TIEIOThread(TIEImageIO* IO, TKind Kind) : TThread(true), FIO(IO), FKind(Kind) {}

// The thread is created suspended and joins the list before it starts; otherwise Execute could ask
// about, or remove, a worker the component does not know yet.
void TIEIOThread::Launch() {
  FIO->AddWorker(this);
  Start();
}

void TIEIOThread::Create(TIEImageIO* IO, const AnsiString& FileName, TFileMethod Method) {
  auto* t = new TIEIOThread(IO, ioFile);
  t->FFileName = FileName;
  t->FFileMethod = Method;
  t->Launch();
}

// Only the stream's address is kept, so the caller's stream must live until the worker has
// finished with it.
void TIEIOThread::Create2(TIEImageIO* IO, TStream& Stream, TStreamMethod Method) {
  auto* t = new TIEIOThread(IO, ioStream);
  t->FStream = &Stream;
  t->FStreamMethod = Method;
  t->Launch();
}

// The method returns a count, but Call drops it: nobody is waiting for the value.
void TIEIOThread::Create4(TIEImageIO* IO, const AnsiString& FileName, TFileCountMethod Function) {
  auto* t = new TIEIOThread(IO, ioFileCount);
  t->FFileName = FileName;
  t->FFileCountMethod = Function;
  t->Launch();
}

void TIEIOThread::Create3(TIEImageIO* IO, TStream& Stream, TStreamCountMethod Function) {
  auto* t = new TIEIOThread(IO, ioStreamCount);
  t->FStream = &Stream;
  t->FStreamCountMethod = Function;
  t->Launch();
}

void TIEIOThread::Create5(TIEImageIO* IO, TIEFileFormatCode Format, const AnsiString& FileName,
                          TFileFormatMethod Method) {
  auto* t = new TIEIOThread(IO, ioFileFormat);
  t->FFormat = Format;
  t->FFileName = FileName;
  t->FFileFormatMethod = Method;
  t->Launch();
}

void TIEIOThread::Create6(TIEImageIO* IO, TIEFileFormatCode Format, TStream& Stream, TStreamFormatMethod Method) {
  auto* t = new TIEIOThread(IO, ioStreamFormat);
  t->FFormat = Format;
  t->FStream = &Stream;
  t->FStreamFormatMethod = Method;
  t->Launch();
}

void TIEIOThread::Create7(TIEImageIO* IO, Integer Index, TIndexMethod Method) {
  auto* t = new TIEIOThread(IO, ioIndex);
  t->FIndex = Index;
  t->FIndexMethod = Method;
  t->Launch();
}

// Height comes before Width here, while the method itself is called with the width first.
void TIEIOThread::Create8(TIEImageIO* IO, bool WithAlpha, Integer Height, Integer Width, const AnsiString& FileName,
                          TMetafileMethod Method) {
  auto* t = new TIEIOThread(IO, ioMetafile);
  t->FWithAlpha = WithAlpha;
  t->FHeight = Height;
  t->FWidth = Width;
  t->FFileName = FileName;
  t->FMetafileMethod = Method;
  t->Launch();
}

// Shares the method pointer type and field with ioFile; the kind decides that Call passes FURL
// instead of FFileName.
void TIEIOThread::Create9(TIEImageIO* IO, const AnsiString& URL, TFileMethod Method) {
  auto* t = new TIEIOThread(IO, ioURL);
  t->FURL = URL;
  t->FFileMethod = Method;
  t->Launch();
}

// Only the fields set by the creator of this kind are valid; the other method pointers are still
// null, so a new kind needs both a creator and a case here.
void TIEIOThread::Call() {
  TIEImageIO& io = *FIO;
  switch (FKind) {
    case ioFile:
      (io.*FFileMethod)(FFileName);
      break;
    case ioStream:
      (io.*FStreamMethod)(*FStream);
      break;
    case ioFileCount:
      (io.*FFileCountMethod)(FFileName);
      break;
    case ioStreamCount:
      (io.*FStreamCountMethod)(*FStream);
      break;
    case ioFileFormat:
      (io.*FFileFormatMethod)(FFileName, FFormat);
      break;
    case ioStreamFormat:
      (io.*FStreamFormatMethod)(*FStream, FFormat);
      break;
    case ioIndex:
      (io.*FIndexMethod)(FIndex);
      break;
    case ioMetafile:
      (io.*FMetafileMethod)(FFileName, FWidth, FHeight, FWithAlpha);
      break;
    case ioURL:
      (io.*FFileMethod)(FURL);
      break;
  }
}

void TIEIOThread::Execute() {
  try {
    // When WorkerStarted answers False the call is skipped, but the worker still leaves the list
    // below.
    if (FIO->WorkerStarted(this)) Call();
  } catch (...) {
    // Nobody waits for a worker's result: the failure becomes the component's abort state.
    OutputDebugStringA("Exception in TIEIOThread.Execute");
    // The exception ends here, so the removal below also happens after a failure and the list
    // keeps no finished worker.
    FIO->Aborting = true;
  }
  // Set before leaving the list, because the component may stop waiting for this thread as soon as
  // it is removed.
  SetFreeOnTerminate(true);
  // After this the component may be gone; only the thread's own object is touched.
  FIO->RemoveWorker(this);
}
