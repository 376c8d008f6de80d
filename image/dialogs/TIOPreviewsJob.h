#pragma once
// A page's size, and for a preview also the result view's image, made on a worker
// (TIOPreviewsWorkers): the dialog's window never waits for one. A job the dialog no longer wants
// (another tab, another setting, the dialog closing) is cancelled and left behind: it is dropped
// while it waits for its format's worker, and stops at the writer's next progress report while it
// runs. The worker touches no window and nothing the window changes: it reads the source image
// from one copy the jobs share and nobody writes (TIOPreviewsSource), writes and reduces private
// copies of it with an I/O and a processing component of its own, attached to no view, and posts
// its progress and its end to the dialog's window with the job's number, which tells a stale job's
// answer from the running one's; once cancelled it posts nothing more. The window takes what it
// made (TakeOutcome) when its end arrives.
#include <memory>

#include "image/dialogs/TIOPreviewsSettings.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/params/TIOParamsVals.h"
#include "platform/ui/WinTypes.h"

// Posted to the dialog: WParam the job's number; LParam of progress the percent done and, above
// bit 16, the phase (TIOPreviewsPhase).
inline constexpr UINT IEM_PREVIEWSIZEPROGRESS = 0x8180;
inline constexpr UINT IEM_PREVIEWSIZEDONE = 0x8181;

// What a job's progress reports: the page's file written, the written file read back into the
// result (JPEG, JPEG 2000), or the result's colours reduced as the file keeps them (the others).
enum class TIOPreviewsPhase : Byte { Save, Reload, Reduce };
inline LPARAM PreviewsProgressParam(TIOPreviewsPhase Phase, Integer Percent) {
  return LPARAM(Percent & 0xFFFF) | (LPARAM(Phase) << 16);
}
inline TIOPreviewsPhase PreviewsProgressPhase(LPARAM Param) { return TIOPreviewsPhase((Param >> 16) & 0xFF); }
inline Integer PreviewsProgressPercent(LPARAM Param) { return Integer(Param & 0xFFFF); }

// The source image as the jobs read it: one copy, made on the window's thread once, at ieMemory,
// where reading a row writes nothing, so that any number of workers read it at once. Nobody writes
// it after it is made.
class TIOPreviewsSource {
 public:
  explicit TIOPreviewsSource(TIEBitmap& Source);
  TIOPreviewsSource(const TIOPreviewsSource&) = delete;
  TIOPreviewsSource& operator=(const TIOPreviewsSource&) = delete;
  // A private copy at ieMemory for a worker to write from (a writer may change its own image's
  // state) or to reduce.
  void CopyTo(TIEBitmap& Dest) const;

 private:
  // Reads only: GetScanline and the size of an ieMemory image change nothing.
  mutable TIEBitmap FImage;
};

// What a job made, once its end was posted.
struct TIOPreviewsOutcome {
  // The save returned; Written: it wrote the whole file, Bytes long.
  bool Saved = false;
  bool Written = false;
  Int64 Bytes = 0;
  // A preview's result: the image and the parameter set of the result view; null when they could
  // not be made.
  std::unique_ptr<TIEBitmap> Image;
  std::unique_ptr<TIOParamsVals> Params;
};

class TIOPreviewsJob {
 public:
  // Params (copied) are the page's settings as its save takes them. WithResult: a preview, which
  // also makes the result.
  TIOPreviewsJob(HWND Dialog, Cardinal Number, TIOPreviewsPage Page, bool WithResult,
                 std::shared_ptr<const TIOPreviewsSource> Source, const TIOParamsVals& Params, Byte DitherMethod);
  // Cancels a job still running; never waits for it.
  ~TIOPreviewsJob();
  TIOPreviewsJob(const TIOPreviewsJob&) = delete;
  TIOPreviewsJob& operator=(const TIOPreviewsJob&) = delete;

  Cardinal Number() const { return FNumber; }
  TIOPreviewsPage Page() const { return FPage; }
  bool WithResult() const { return FWithResult; }
  // Hands the job to the workers and returns. Raises what starting a thread raises; the job then
  // never runs.
  void Start();
  // The worker is asked to stop, and nothing more of it reaches the dialog.
  void Cancel();
  // What the job made; once its end was posted.
  TIOPreviewsOutcome TakeOutcome();

  // Workers of every dialog still running, cancelled ones included.
  static int RunningWorkers();
  // Returns once none runs.
  static void WaitForWorkers();

  class TWork;

 private:
  Cardinal FNumber;
  TIOPreviewsPage FPage;
  bool FWithResult;
  TIEFileFormatCode FFormat;
  std::shared_ptr<TWork> FWork;
};
