// The component's worker threads: the list they join, their turns, the hand-over of a public call,
// and the wait before the component goes.
#include <algorithm>
#include <chrono>
#include <mutex>

#include "image/io/TIEIOThread.h"
#include "image/io/TIEImageIO.h"

namespace {
// Holds the workers' lock for one scope; a condition variable leaves and takes it around its sleep.
struct TWorkersGuard {
  explicit TWorkersGuard(TCriticalSection& Lock) : Lock(Lock) { lock(); }
  ~TWorkersGuard() { unlock(); }
  void lock() { Lock.Enter(); }
  void unlock() { Lock.Leave(); }
  TCriticalSection& Lock;
};

// How often a wait that aborts asks again: a worker that started meanwhile cleared the request.
constexpr std::chrono::milliseconds AbortAgainEvery{20};
}  // namespace

bool TIEImageIO::IsInWorker() const {
  const std::thread::id me = std::this_thread::get_id();
  TWorkersGuard guard(FWorkersLock);
  return std::any_of(FWorkers.begin(), FWorkers.end(), [&](const TWorkerEntry& w) { return w.Id == me; });
}

Integer TIEImageIO::WorkerCount() const {
  TWorkersGuard guard(FWorkersLock);
  return static_cast<Integer>(FWorkers.size());
}

void TIEImageIO::WaitWorkers(bool Abort) {
  TWorkersGuard guard(FWorkersLock);
  for (;;) {
    if (Abort) {
      Aborting = true;
      // The workers waiting for their turn would clear the flag as their loads start.
      for (TWorkerEntry& w : FWorkers) w.Cancelled = true;
    }
    if (FWorkers.empty()) return;
    if (Abort)
      FWorkersChanged.wait_for(guard, AbortAgainEvery);
    else
      FWorkersChanged.wait(guard);
  }
}

void TIEImageIO::AddWorker(TIEIOThread* Worker) {
  TWorkersGuard guard(FWorkersLock);
  FWorkers.push_back({Worker, std::thread::id()});
}

bool TIEImageIO::WorkerStarted(TIEIOThread* Worker) {
  TWorkersGuard guard(FWorkersLock);
  for (TWorkerEntry& w : FWorkers)
    if (w.Thread == Worker) w.Id = std::this_thread::get_id();
  // Two loads at once would fill one image and one parameter set together: the first started
  // goes first.
  FWorkersChanged.wait(guard, [&] { return FWorkers.front().Thread == Worker; });
  return !FWorkers.front().Cancelled;
}

void TIEImageIO::RemoveWorker(TIEIOThread* Worker) {
  TWorkersGuard guard(FWorkersLock);
  std::erase_if(FWorkers, [&](const TWorkerEntry& w) { return w.Thread == Worker; });
  // Under the lock: once it is left, the component may be gone.
  FWorkersChanged.notify_all();
}

HWND TIEImageIO::WorkerViewWindow() const {
  // Asking a view without a window for its handle would make the window on the worker.
  if (FAttachedIEImage == nullptr || FAttachedIEImage->Parent() == nullptr || !FAttachedIEImage->HandleAllocated())
    return nullptr;
  return FAttachedIEImage->Handle();
}

bool TIEImageIO::HandsOver() const { return RunInWorker && !FNoHandOver && !OwnsTargetImage() && !IsInWorker(); }

bool TIEImageIO::HandOver(const AnsiString& FileName, void (TIEImageIO::*Method)(const AnsiString&)) {
  if (!HandsOver()) return false;
  TIEIOThread::Create(this, FileName, Method);
  return true;
}

bool TIEImageIO::HandOver(TStream& Stream, void (TIEImageIO::*Method)(TStream&)) {
  if (!HandsOver()) return false;
  TIEIOThread::Create2(this, Stream, Method);
  return true;
}

bool TIEImageIO::HandOver(const AnsiString& FileName, Integer (TIEImageIO::*Method)(const AnsiString&)) {
  if (!HandsOver()) return false;
  TIEIOThread::Create4(this, FileName, Method);
  return true;
}

bool TIEImageIO::HandOver(TStream& Stream, Integer (TIEImageIO::*Method)(TStream&)) {
  if (!HandsOver()) return false;
  TIEIOThread::Create3(this, Stream, Method);
  return true;
}

bool TIEImageIO::HandOver(const AnsiString& FileName, TIEFileFormatCode Format,
                          void (TIEImageIO::*Method)(const AnsiString&, TIEFileFormatCode)) {
  if (!HandsOver()) return false;
  TIEIOThread::Create5(this, Format, FileName, Method);
  return true;
}

bool TIEImageIO::HandOver(TStream& Stream, TIEFileFormatCode Format,
                          void (TIEImageIO::*Method)(TStream&, TIEFileFormatCode)) {
  if (!HandsOver()) return false;
  TIEIOThread::Create6(this, Format, Stream, Method);
  return true;
}
