/*
 * Runs Execute on a std::thread and reports its end to waiters. Start, Resume and WaitFor launch
 * through Run under FLock; ThreadProc then runs the body and OnTerminate, and either frees the
 * object or signals FDone. The destructor joins.
 */
#include "platform/rtl/Thread.h"

DEFINE_METACLASS(TThread)
DEFINE_METACLASS(TCriticalSection)

TThread::TThread(bool CreateSuspended) : FCreateSuspended(CreateSuspended), FSuspended(CreateSuspended) {}

TThread::~TThread() {
  if (!FThread.joinable()) return;
  // A thread cannot join itself, so one that runs its own destructor detaches instead.
  if (std::this_thread::get_id() == FThread.get_id()) {
    FThread.detach();  // a thread freeing itself
    return;
  }
  Terminate();
  FThread.join();
}

void TThread::AfterConstruction() {
  if (!FCreateSuspended) Resume();
}

void TThread::Run() {
  FStarted = true;
  FSuspended = false;
  // The caller holds FLock, which keeps the new thread waiting in ThreadProc until FThread and
  // FThreadID are set.
  FThread = std::thread([this] { ThreadProc(); });
  FThreadID = FThread.get_id();
}

void TThread::Start() {
  std::lock_guard<std::mutex> guard(FLock);
  if (FStarted) throw EThread("Cannot call Start on a running or terminated thread");
  Run();
}

void TThread::Resume() {
  std::lock_guard<std::mutex> guard(FLock);
  if (!FStarted) Run();
}

Integer TThread::WaitFor() {
  std::unique_lock<std::mutex> guard(FLock);
  if (FFreeOnTerminate) throw EThread("Cannot wait for a thread that frees itself");
  if (FStarted && std::this_thread::get_id() == FThread.get_id())
    throw EThread("Thread cannot wait for itself");
  // Covers a wait that comes before AfterConstruction has started the thread.
  if (!FStarted && !FCreateSuspended) Run();
  if (!FStarted) throw EThread("Cannot wait for a thread that was never started");
  // The thread is joined by the destructor; here it is enough that it is done.
  FDone.wait(guard, [this] { return FDoneSignalled; });
  return FReturnValue;
}

void TThread::DoTerminate() {
  if (OnTerminate) OnTerminate(this);
}

void TThread::ThreadProc() {
  {
    // Run has finished setting the handle before the thread body looks at anything.
    std::lock_guard<std::mutex> guard(FLock);
  }
  try {
    // A thread terminated before it got here skips Execute but still runs OnTerminate.
    if (!FTerminated) Execute();
  } catch (...) {
    // An exception leaving the thread function would end the program, so it is kept here.
    FFatalException = std::current_exception();
  }
  // Read before OnTerminate runs, so a handler that changes the flag has no effect on this run.
  bool freeThread = FFreeOnTerminate;
  FFinished = true;
  try {
    DoTerminate();
  } catch (...) {
    if (!FFatalException) FFatalException = std::current_exception();
  }
  if (freeThread) {
    // No member may be touched after this, hence the return before the signalling.
    delete this;
    return;
  }
  std::lock_guard<std::mutex> guard(FLock);
  FDoneSignalled = true;
  FDone.notify_all();
}
