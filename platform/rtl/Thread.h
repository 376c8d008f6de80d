#pragma once
// A thread of its own running Execute. Created suspended, it waits for Start (or Resume); created
// running, it starts in AfterConstruction, which TThread::New calls once the object is complete
// (starting from TThread's constructor would let Execute run on a half-built object). WaitFor,
// Start and Resume also start a thread still waiting for AfterConstruction.
//
// OnTerminate runs in the thread's own context, after Execute, not in the main thread.
// An exception that escapes Execute ends the thread and is kept as FatalException.
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/NotifyEvent.h"
#include "platform/rtl/Object.h"

using TThreadID = std::thread::id;

class TThread : public TObject {
  DECLARE_METACLASS(TThread, TObject)
 public:
  explicit TThread(bool CreateSuspended);
  // A running thread is asked to terminate and waited for.
  ~TThread() override;

  // Constructs T and starts it unless it was created suspended.
  template <typename T, typename... Args>
  static T* New(Args&&... args) {
    T* thread = new T(std::forward<Args>(args)...);
    thread->AfterConstruction();
    return thread;
  }
  void AfterConstruction();
  // Raises EThread when the thread was started already.
  void Start();
  // Starts a thread that has not started; does nothing otherwise.
  void Resume();
  // Sets Terminated; Execute is expected to look at it and return.
  void Terminate() { FTerminated = true; }
  // Waits for the thread to finish and returns ReturnValue. Raises EThread when called from the
  // thread itself or on a thread that frees itself.
  Integer WaitFor();

  bool Terminated() const { return FTerminated; }
  bool Suspended() const { return FSuspended; }
  bool Finished() const { return FFinished; }
  bool FreeOnTerminate() const { return FFreeOnTerminate; }
  // The thread deletes itself after OnTerminate; nobody may touch it once it has started.
  void SetFreeOnTerminate(bool Value) { FFreeOnTerminate = Value; }
  TThreadID ThreadID() const { return FThreadID; }
  Integer ReturnValue() const { return FReturnValue; }
  std::exception_ptr FatalException() const { return FFatalException; }

  TNotifyEvent OnTerminate;

 protected:
  virtual void Execute() = 0;
  // Calls OnTerminate when set.
  virtual void DoTerminate();
  void SetReturnValue(Integer Value) { FReturnValue = Value; }

 private:
  void Run();
  void ThreadProc();

  std::thread FThread;
  std::mutex FLock;
  std::condition_variable FDone;
  bool FDoneSignalled = false;
  std::atomic<bool> FTerminated{false};
  std::atomic<bool> FFinished{false};
  std::atomic<bool> FFreeOnTerminate{false};
  bool FCreateSuspended;
  bool FSuspended;
  bool FStarted = false;
  std::atomic<Integer> FReturnValue{0};
  TThreadID FThreadID;
  std::exception_ptr FFatalException;
};

// A lock that the thread holding it may take again (as many Leaves as Enters).
class TCriticalSection : public TObject {
  DECLARE_METACLASS(TCriticalSection, TObject)
 public:
  void Enter() { FMutex.lock(); }
  void Leave() { FMutex.unlock(); }
  void Acquire() { Enter(); }
  void Release() { Leave(); }
  bool TryEnter() { return FMutex.try_lock(); }

 private:
  std::recursive_mutex FMutex;
};

// Atomic increment and decrement of a shared counter; both return the new value.
inline Integer InterlockedIncrement(Integer& Addend) { return std::atomic_ref<Integer>(Addend).fetch_add(1) + 1; }
inline Integer InterlockedDecrement(Integer& Addend) { return std::atomic_ref<Integer>(Addend).fetch_sub(1) - 1; }
