#include "image/dialogs/TIOPreviewsSizeJob.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <mutex>

#include "image/model/streams/TNulStream.h"
#include "platform/rtl/MemoryStream.h"
#include "platform/rtl/Thread.h"
#include "platform/ui/WinUser.h"

TIOPreviewsSource::TIOPreviewsSource(TIEBitmap& Source) {
  // At ieMemory whatever its size: a row of a file-backed image is mapped, a write, on each read.
  FImage.MemoryThreshold = std::numeric_limits<Int64>::max();
  FImage.Assign(Source);
  if (FImage.HasAlphaChannel()) {
    TIEBitmap* alpha = FImage.GetAlphaChannel();
    alpha->MemoryThreshold = std::numeric_limits<Int64>::max();
    alpha->SetLocation(ieMemory);
  }
}

namespace {
void CopyPreviewRows(TIEBitmap& From, TIEBitmap& To) {
  const Integer n = std::min(From.GetRowLen(), To.GetRowLen());
  for (Integer y = 0; y < From.GetHeight(); ++y) std::memcpy(To.GetScanline(y), From.GetScanline(y), std::size_t(n));
}
}  // namespace

void TIOPreviewsSource::CopyTo(TIEBitmap& Dest) const {
  Dest.OneBitMethod = FImage.OneBitMethod;
  Dest.Allocate(FImage.GetWidth(), FImage.GetHeight(), FImage.GetPixelFormat());
  CopyPreviewRows(FImage, Dest);
  for (Integer i = 0; i < FImage.GetPaletteLen(); ++i) {
    TIERGBTriple c{};
    FImage.GetPaletteColor(i, c);
    Dest.SetPaletteColor(i, c);
  }
  Dest.Full = FImage.Full;
  if (!FImage.HasAlphaChannel()) return;
  TIEBitmap& alpha = *FImage.GetAlphaChannel();
  CopyPreviewRows(alpha, *Dest.GetAlphaChannel());
  Dest.GetAlphaChannel()->Full = alpha.Full;
}

// ---- the job and its worker

struct TIOPreviewsSizeJob::TState {
  Cardinal Number = 0;
  std::shared_ptr<const TIOPreviewsSource> Source;
  TIOParamsVals Params;
  Byte DitherMethod = 1;
  bool KeepBytes = false;
  TSaveMethod Save = nullptr;
  std::atomic<bool> Cancelled{false};
  // Under Lock: the window answers go to (null once cancelled), and the result.
  std::mutex Lock;
  HWND Dialog = nullptr;
  bool Written = false;
  Int64 Bytes = 0;

  void Post(UINT Msg, LPARAM LParam) {
    std::lock_guard<std::mutex> guard(Lock);
    if (Dialog != nullptr) PostMessage(Dialog, Msg, WPARAM(Number), LParam);
  }
};

namespace {
// The workers still running, for the end of the program to wait for.
struct TPreviewSizeWorkers {
  std::mutex Lock;
  std::condition_variable Ended;
  int Count = 0;
};
TPreviewSizeWorkers& PreviewSizeWorkers() {
  static TPreviewSizeWorkers workers;
  return workers;
}

class TPreviewSizeWorker : public TThread {
 public:
  explicit TPreviewSizeWorker(std::shared_ptr<TIOPreviewsSizeJob::TState> State)
      : TThread(true), FState(std::move(State)) {
    SetFreeOnTerminate(true);
    TPreviewSizeWorkers& workers = PreviewSizeWorkers();
    std::lock_guard<std::mutex> guard(workers.Lock);
    ++workers.Count;
  }

 protected:
  void Execute() override {
    // Everything the job holds goes before the worker counts as ended, or a wait at the end of the
    // program would return while its image is still being freed.
    std::shared_ptr<TIOPreviewsSizeJob::TState> state = std::move(FState);
    Write(*state);
    state.reset();
    TPreviewSizeWorkers& workers = PreviewSizeWorkers();
    std::lock_guard<std::mutex> guard(workers.Lock);
    --workers.Count;
    workers.Ended.notify_all();
  }

 private:
  static void Write(TIOPreviewsSizeJob::TState& S) {
    Int64 bytes = 0;
    // A job cancelled before it began (tabs clicked in a row) copies and writes nothing.
    const bool written = !S.Cancelled && WriteImage(S, bytes);
    {
      std::lock_guard<std::mutex> guard(S.Lock);
      S.Written = written && !S.Cancelled;
      S.Bytes = bytes;
    }
    S.Post(IEM_PREVIEWSIZEDONE, 0);
  }

  // The source's copy written with the page's settings; False when that failed or was stopped.
  static bool WriteImage(TIOPreviewsSizeJob::TState& S, Int64& Bytes) {
    try {
      TIEBitmap image;
      S.Source->CopyTo(image);
      // The shared copy may go with the dialog while this job ends on its own.
      S.Source.reset();
      std::unique_ptr<TStream> stream;
      if (S.KeepBytes) stream = std::make_unique<TMemoryStream>();
      else stream = std::make_unique<TNulStream>();
      TIEImageIO io(nullptr);
      io.SetAttachedIEBitmap(&image);
      io.IOParams().Assign(S.Params);
      io.DitherMethod = S.DitherMethod;
      // A cancel is seen at the writer's next report.
      io.OnProgress = [&S, &io](TObject*, Integer Percent) {
        if (S.Cancelled) io.Aborting = true;
        S.Post(IEM_PREVIEWSIZEPROGRESS, Percent);
      };
      (io.*S.Save)(*stream);
      Bytes = stream->Size();
      return !io.Aborting;
    } catch (...) {
      return false;  // no figure: the dialog shows none
    }
  }

  std::shared_ptr<TIOPreviewsSizeJob::TState> FState;
};
}  // namespace

TIOPreviewsSizeJob::TIOPreviewsSizeJob(HWND Dialog, Cardinal Number, std::shared_ptr<const TIOPreviewsSource> Source,
                                       const TIOParamsVals& Params, Byte DitherMethod, bool KeepBytes)
    : FNumber(Number), FState(std::make_shared<TState>()) {
  FState->Number = Number;
  FState->Dialog = Dialog;
  FState->Source = std::move(Source);
  FState->Params.Assign(Params);
  FState->DitherMethod = DitherMethod;
  FState->KeepBytes = KeepBytes;
}

TIOPreviewsSizeJob::~TIOPreviewsSizeJob() { Cancel(); }

void TIOPreviewsSizeJob::Start(TSaveMethod Save) {
  FState->Save = Save;
  (new TPreviewSizeWorker(FState))->Start();
}

void TIOPreviewsSizeJob::Cancel() {
  FState->Cancelled = true;
  std::lock_guard<std::mutex> guard(FState->Lock);
  FState->Dialog = nullptr;
}

bool TIOPreviewsSizeJob::Result(Int64& Bytes) const {
  std::lock_guard<std::mutex> guard(FState->Lock);
  Bytes = FState->Bytes;
  return FState->Written;
}

int TIOPreviewsSizeJob::RunningWorkers() {
  TPreviewSizeWorkers& workers = PreviewSizeWorkers();
  std::lock_guard<std::mutex> guard(workers.Lock);
  return workers.Count;
}

void TIOPreviewsSizeJob::WaitForWorkers() {
  TPreviewSizeWorkers& workers = PreviewSizeWorkers();
  std::unique_lock<std::mutex> guard(workers.Lock);
  workers.Ended.wait(guard, [&] { return workers.Count == 0; });
}
