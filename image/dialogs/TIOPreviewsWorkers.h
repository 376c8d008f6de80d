#pragma once
// The threads that run the preview dialog's jobs, shared by every dialog. One job of a file format
// runs at a time: a newer one waits while another of its format runs, and a job no longer wanted is
// dropped while it waits and asked to stop while it runs. A write that stops at its next row frees
// its memory at once; one inside an encoder that cannot be stopped (JPEG 2000) keeps it till the
// encoder returns, but never beside a second of its format, whatever the user clicks. A worker
// thread, once its job ends, runs the next one waiting for its format, or ends.
//
// The count of workers lives in the worker's own lifetime: it is raised when its thread is asked
// for and falls as the last thing its thread does, or when the thread could not be started. A worker
// holds its format's line until then: the count falls in one step with freeing the line, so that a
// job submitted while a worker ends waits for it rather than running beside it.
#include <chrono>
#include <functional>
#include <memory>

class TIOPreviewsWork {
 public:
  virtual ~TIOPreviewsWork() = default;
  // On the worker; never throws.
  virtual void Run() = 0;
  // From any thread: the job is no longer wanted; it stops at its next chance and posts nothing.
  virtual void Stop() = 0;
  virtual bool Stopped() const = 0;
};

class TIOPreviewsWorkers {
 public:
  // Runs Work on a worker once no job of Format runs. Raises what starting a thread raises; Work
  // then never runs.
  static void Submit(int Format, std::shared_ptr<TIOPreviewsWork> Work);
  // Work is stopped, and dropped while it waits.
  static void Withdraw(const std::shared_ptr<TIOPreviewsWork>& Work);
  // Workers still running, those of stopped jobs included.
  static int Running();
  // Returns once none runs.
  static void WaitForAll();
  // For the end of the program, whose windows are gone: every job is stopped, the waiting ones
  // dropped, and the running ones are given Grace to end. One that does not (an encoder that
  // cannot be stopped) is left to end on its own: it owns what it reads and frees, and posts
  // nothing. Answers the workers still running.
  static int Abandon(std::chrono::milliseconds Grace);

  // How a worker's thread starts; a test replaces it to see a start that fails. Null: the usual.
  using TStarter = std::function<void(std::function<void()> Body)>;
  static void SetStarter(TStarter Starter);
};
