#include "image/dialogs/TIOPreviewsJob.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <mutex>
#include <utility>

#include "image/dialogs/TIOPreviewsTiff.h"
#include "image/dialogs/TIOPreviewsWorkers.h"
#include "image/io/TIEImageIO.h"
#include "image/model/streams/TNulStream.h"
#include "image/proc/TIEImageProc.h"
#include "platform/rtl/MemoryStream.h"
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
  // In memory: a worker left to end on its own after the program's end has no temporary file to free.
  Dest.MemoryThreshold = std::numeric_limits<Int64>::max();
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
  TIEBitmap& destAlpha = *Dest.GetAlphaChannel();
  destAlpha.MemoryThreshold = std::numeric_limits<Int64>::max();
  destAlpha.SetLocation(ieMemory);
  CopyPreviewRows(alpha, destAlpha);
  destAlpha.Full = alpha.Full;
}

// ---- what a page writes and how its result is made

namespace {
using TPreviewsStreamMethod = void (TIEImageIO::*)(TStream&);

// JPEG and JPEG 2000 results are the written bytes read back; the other formats only count them.
bool PreviewsPageReloads(TIOPreviewsPage Page) {
  return Page == TIOPreviewsPage::JPEG1 || Page == TIOPreviewsPage::JPEG2 || Page == TIOPreviewsPage::J20001;
}

TPreviewsStreamMethod PreviewsPageSave(TIOPreviewsPage Page) {
  switch (Page) {
    case TIOPreviewsPage::JPEG1:
    case TIOPreviewsPage::JPEG2: return &TIEImageIO::SaveToStreamJpeg;
    case TIOPreviewsPage::J20001: return &TIEImageIO::SaveToStreamJ2K;
    case TIOPreviewsPage::TIFF1:
    case TIOPreviewsPage::TIFF2: return &TIEImageIO::SaveToStreamTIFF;
    case TIOPreviewsPage::GIF1:
    case TIOPreviewsPage::GIF2: return &TIEImageIO::SaveToStreamGIF;
    case TIOPreviewsPage::BMP1: return &TIEImageIO::SaveToStreamBMP;
    case TIOPreviewsPage::PCX1: return &TIEImageIO::SaveToStreamPCX;
    case TIOPreviewsPage::PNG1: return &TIEImageIO::SaveToStreamPNG;
    case TIOPreviewsPage::TGA1: break;
  }
  return &TIEImageIO::SaveToStreamTGA;
}

TPreviewsStreamMethod PreviewsPageLoad(TIOPreviewsPage Page) {
  return Page == TIOPreviewsPage::J20001 ? &TIEImageIO::LoadFromStreamJ2K : &TIEImageIO::LoadFromStreamJpeg;
}

// 2^(bits x samples), held at 2^25 so that deep images compare as "more than 256".
Int64 PreviewsColorCount(const TIOParamsVals& P) {
  const Integer bits = P.BitsPerSample * P.SamplesPerPixel;
  return bits <= 0 ? 1 : Int64(1) << std::min(bits, 25);
}

// The palette reduction of GIF, PNG and TGA (and TIFF below CMYK), the palette kept in the set.
void ReducePreviewToPalette(TIEImageProc& Proc, TIOParamsVals& P, bool Dither) {
  const Int64 n = PreviewsColorCount(P);
  if (n > 256) {
    P.FreeColorMap();
    return;
  }
  Proc.ConvertToPalette(Integer(n), P.ColorMap, Dither);
  P.ColorMapCount = Integer(P.ColorMap.size());
}

// The colours the page's file keeps, simulated on the result.
void ReducePreviewColours(TIEImageProc& Proc, TIOPreviewsPage Page, TIOParamsVals& P, bool Dither) {
  switch (Page) {
    case TIOPreviewsPage::GIF1:
    case TIOPreviewsPage::GIF2:
    case TIOPreviewsPage::PNG1:
    case TIOPreviewsPage::TGA1: ReducePreviewToPalette(Proc, P, Dither); break;
    case TIOPreviewsPage::BMP1:
    case TIOPreviewsPage::PCX1:
      if (PreviewsColorCount(P) <= 256) Proc.ConvertTo(Integer(PreviewsColorCount(P)), Dither);
      break;
    default:
      if ((P.TIFF_Photometric == tpWhiteIsZero || P.TIFF_Photometric == tpBlackIsZero) && P.BitsPerSample == 8 &&
          P.SamplesPerPixel == 1) {
        Proc.ConvertToGray();
        P.FreeColorMap();
      } else if (P.TIFF_Photometric < tpCMYK) {
        ReducePreviewToPalette(Proc, P, Dither);
      }
      break;
  }
}
}  // namespace

// ---- the job as its worker runs it

class TIOPreviewsJob::TWork : public TIOPreviewsWork {
 public:
  Cardinal Number = 0;
  TIOPreviewsPage Page = TIOPreviewsPage::JPEG1;
  bool WithResult = false;
  std::shared_ptr<const TIOPreviewsSource> Source;
  TIOParamsVals Params;
  Byte DitherMethod = 1;
  std::atomic<bool> Cancelled{false};
  // Under Lock: the window answers go to (null once cancelled), and what the job made.
  std::mutex Lock;
  HWND Dialog = nullptr;
  TIOPreviewsOutcome Outcome;

  void Run() override {
    TIOPreviewsOutcome made;
    // A job cancelled before it began (tabs clicked in a row) copies and writes nothing.
    if (!Cancelled) Make(made);
    // The shared copy may go with the dialog.
    Source.reset();
    {
      std::lock_guard<std::mutex> guard(Lock);
      if (Dialog != nullptr) Outcome = std::move(made);
    }
    // What nobody will read is freed here, on the worker.
    made = TIOPreviewsOutcome{};
    Post(IEM_PREVIEWSIZEDONE, 0);
  }
  void Stop() override {
    Cancelled = true;
    std::lock_guard<std::mutex> guard(Lock);
    Dialog = nullptr;
  }
  bool Stopped() const override { return Cancelled; }

 private:
  void Post(UINT Msg, LPARAM LParam) {
    std::lock_guard<std::mutex> guard(Lock);
    if (Dialog != nullptr) PostMessage(Dialog, Msg, WPARAM(Number), LParam);
  }
  void Progress(TIEImageIO& IO, TIOPreviewsPhase Phase, Integer Percent) {
    // A cancel is seen at the next report.
    if (Cancelled) IO.Aborting = true;
    Post(IEM_PREVIEWSIZEPROGRESS, PreviewsProgressParam(Phase, Percent));
  }

  void Make(TIOPreviewsOutcome& Made) {
    auto image = std::make_unique<TIEBitmap>();
    std::unique_ptr<TStream> stream;
    if (PreviewsPageReloads(Page)) stream = std::make_unique<TMemoryStream>();
    else stream = std::make_unique<TNulStream>();
    // The set after the save: the result view takes it, as it took the source view's.
    auto written = std::make_unique<TIOParamsVals>();
    try {
      Source->CopyTo(*image);
      TIEImageIO io(nullptr);
      io.SetAttachedIEBitmap(image.get());
      io.IOParams().Assign(Params);
      io.DitherMethod = DitherMethod;
      io.OnProgress = [this, &io](TObject*, Integer Percent) { Progress(io, TIOPreviewsPhase::Save, Percent); };
      (io.*PreviewsPageSave(Page))(*stream);
      Made.Saved = true;
      Made.Bytes = stream->Size();
      Made.Written = !io.Aborting;
      written->Assign(io.IOParams());
    } catch (...) {
      return;  // no figure: the dialog shows none
    }
    if (!WithResult || Cancelled) return;
    // A result that cannot be made is said so; the size stands.
    try {
      if (PreviewsPageReloads(Page)) {
        image.reset();
        Reload(*stream, Made);
      } else {
        stream.reset();
        Reduce(std::move(image), std::move(written), Made);
      }
    } catch (...) {
      Made.Image.reset();
      Made.Params.reset();
    }
  }

  void Reload(TStream& Stream, TIOPreviewsOutcome& Made) {
    Stream.Seek(0, soBeginning);
    TIEImageIO io(nullptr);
    io.OnProgress = [this, &io](TObject*, Integer Percent) { Progress(io, TIOPreviewsPhase::Reload, Percent); };
    (io.*PreviewsPageLoad(Page))(Stream);
    auto image = std::make_unique<TIEBitmap>();
    io.TargetImage()->MoveStorageTo(*image);
    auto params = std::make_unique<TIOParamsVals>();
    params->Assign(io.IOParams());
    Made.Image = std::move(image);
    Made.Params = std::move(params);
  }

  void Reduce(std::unique_ptr<TIEBitmap> Image, std::unique_ptr<TIOParamsVals> Written, TIOPreviewsOutcome& Made) {
    // A fresh copy: the writer may have changed the one it wrote.
    Source->CopyTo(*Image);
    TIEImageProc proc(nullptr);
    proc.AutoUndo = false;
    proc.AttachBitmap(Image.get());
    proc.OnProgress = [this](TObject*, Integer Percent) {
      Post(IEM_PREVIEWSIZEPROGRESS, PreviewsProgressParam(TIOPreviewsPhase::Reduce, Percent));
    };
    ReducePreviewColours(proc, Page, *Written, DitherMethod != 0);
    Made.Image = std::move(Image);
    Made.Params = std::move(Written);
  }
};

TIOPreviewsJob::TIOPreviewsJob(HWND Dialog, Cardinal Number, TIOPreviewsPage Page, bool WithResult,
                               std::shared_ptr<const TIOPreviewsSource> Source, const TIOParamsVals& Params,
                               Byte DitherMethod)
    : FNumber(Number), FPage(Page), FWithResult(WithResult), FFormat(PreviewsPageFileType(Page)), FWork(std::make_shared<TWork>()) {
  FWork->Number = Number;
  FWork->Page = Page;
  FWork->WithResult = WithResult;
  FWork->Dialog = Dialog;
  FWork->Source = std::move(Source);
  FWork->Params.Assign(Params);
  FWork->DitherMethod = DitherMethod;
}

TIOPreviewsJob::~TIOPreviewsJob() { Cancel(); }

void TIOPreviewsJob::Start() { TIOPreviewsWorkers::Submit(int(FFormat), FWork); }

void TIOPreviewsJob::Cancel() { TIOPreviewsWorkers::Withdraw(FWork); }

TIOPreviewsOutcome TIOPreviewsJob::TakeOutcome() {
  std::lock_guard<std::mutex> guard(FWork->Lock);
  return std::move(FWork->Outcome);
}

int TIOPreviewsJob::RunningWorkers() { return TIOPreviewsWorkers::Running(); }

void TIOPreviewsJob::WaitForWorkers() { TIOPreviewsWorkers::WaitForAll(); }
