#pragma once
// The size of one page's file, written on a thread of the job's own. The dialog's window never waits
// for it: a job it no longer wants (another tab, another setting, the dialog closing) is cancelled
// and left behind; it stops at the writer's next progress report, or, inside an encoder that reports
// nothing for a long time, ends on its own and frees what it holds. The worker never touches a
// window and shares nothing the window changes: it reads the source image from one copy the jobs
// share and nobody writes (TIOPreviewsSource), writes a private copy of it, and posts its progress
// and its end to the dialog's window with the job's number, which tells a stale job's answer from
// the running one's; once cancelled it posts nothing more.
#include <memory>

#include "image/io/TIEImageIO.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/params/TIOParamsVals.h"
#include "platform/ui/WinTypes.h"

// Posted to the dialog: WParam the job's number; LParam the percent done (progress only).
inline constexpr UINT IEM_PREVIEWSIZEPROGRESS = 0x8180;
inline constexpr UINT IEM_PREVIEWSIZEDONE = 0x8181;

// The source image as the size jobs read it: one copy, made on the window's thread once, at
// ieMemory, where reading a row writes nothing, so that any number of workers read it at once.
// Nobody writes it after it is made.
class TIOPreviewsSource {
 public:
  explicit TIOPreviewsSource(TIEBitmap& Source);
  TIOPreviewsSource(const TIOPreviewsSource&) = delete;
  TIOPreviewsSource& operator=(const TIOPreviewsSource&) = delete;
  // A private copy for a worker to write from (a writer may change its own image's state).
  void CopyTo(TIEBitmap& Dest) const;

 private:
  // Reads only: GetScanline and the size of an ieMemory image change nothing.
  mutable TIEBitmap FImage;
};

class TIOPreviewsSizeJob {
 public:
  using TSaveMethod = void (TIEImageIO::*)(TStream&);

  // Params is copied. KeepBytes: the bytes are kept (a memory stream), else only counted.
  TIOPreviewsSizeJob(HWND Dialog, Cardinal Number, std::shared_ptr<const TIOPreviewsSource> Source,
                     const TIOParamsVals& Params, Byte DitherMethod, bool KeepBytes);
  // Cancels a job still running; never waits for it.
  ~TIOPreviewsSizeJob();
  TIOPreviewsSizeJob(const TIOPreviewsSizeJob&) = delete;
  TIOPreviewsSizeJob& operator=(const TIOPreviewsSizeJob&) = delete;

  Cardinal Number() const { return FNumber; }
  // Starts the worker with Save and returns.
  void Start(TSaveMethod Save);
  // The worker is asked to stop, and nothing more of it reaches the dialog.
  void Cancel();
  // Once its end was posted: True with the size written, or False when the write failed or was
  // cancelled.
  bool Result(Int64& Bytes) const;

  // Workers of every dialog still running, cancelled ones included.
  static int RunningWorkers();
  // Returns once none runs. For the end of the program: a worker must not outlive what it uses.
  static void WaitForWorkers();

  struct TState;

 private:
  Cardinal FNumber;
  std::shared_ptr<TState> FState;
};
