#include "app/measure/Measurement.h"

#include "app/measure/FilterWindows.h"
#include "app/measure/GammaCurve.h"
#include "app/measure/HistogramThresholds.h"
#include "app/measure/MaskPasses.h"
#include "app/measure/MedianFilters.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/MemoryStream.h"

void TMeasurement::Clear() { *this = TMeasurement(); }

namespace {

// The gamma of the side-surface and shell steps.
constexpr double kGamma = 1.5;

// Thrown between two routines once the host abandons the measurement.
struct TMeasureAbandoned {};

class TSequence {
 public:
  TSequence(const TMeasureSettings& Settings, TResultView& View, TMeasureUndo& Undo, TMeasureHost& Host,
            TMeasurement& Results)
      : S(Settings), V(View), U(Undo), H(Host), R(Results),
        W(FilterWindowsFor(IsSmallImage(Settings.DpiX), Settings.BackSize, Settings.ObolSize, Settings.MetaSize)) {}

  void Run(TIEBitmap& Source);
  // After an exception: the locks still held are released.
  void Unlock() {
    while (FLocks > 0) UnlockUpdate();
  }

 private:
  // Before each routine: an abandoned measurement goes no further.
  void GoOn() {
    if (H.Abandoned()) throw TMeasureAbandoned();
  }
  // Each step starts by naming itself.
  void Status(const AnsiString& Text) {
    GoOn();
    H.SetStatus(Text);
  }
  TIEBitmap& Image() { return V.Image(); }
  TIEMask& Mask() { return V.SelectionMask(); }

  void LockUpdate() {
    V.LockUpdate();
    ++FLocks;
  }
  // The view's lock stops at zero, so an unlock without a lock is harmless.
  void UnlockUpdate() {
    if (FLocks > 0) --FLocks;
    V.UnlockUpdate();
  }
  void SaveUndo(const AnsiString& Caption) {
    Status("Сохранение данных для отмены преобразования..."_cp1251);
    U.SaveUndo(Caption);
  }
  void Median(const TMedianWindow& Window) {
    GoOn();
    if (Window.Kind == TMedianKind::Histogram)
      HistogramMedian(Window.N, Image(), H);
    else
      SortingMedian(Window.N, Image(), H);
  }
  // Every pixel brighter than T joins the mask, which becomes the selection.
  void MaskPass(int T) {
    GoOn();
    ::MaskPass(Image(), Mask(), T, H);
    V.EndSelect();
  }
  void ClearOutsideMask() {
    GoOn();
    ::ClearOutsideMask(Image(), Mask(), H);
    V.Update();
  }
  // Gamma and blue as grey: the kernels stand out bright from their dark side surfaces and shells.
  void Brighten() {
    GoOn();
    ApplyGammaLut(Image(), kGamma, H);
    GoOn();
    BlueGreyPass(Image(), H);
  }
  void LoadSelection(TMemoryStream& Stream) {
    GoOn();
    V.Deselect();
    Stream.SetPosition(0);
    V.LoadSelectionFromStream(Stream);
    V.Update();
  }

  void Copy(TIEBitmap& Source);
  void Background();
  void SideSurfaces();
  void Shells();
  void Segmentation();
  void MeasureAndReport();

  const TMeasureSettings& S;
  TResultView& V;
  TMeasureUndo& U;
  TMeasureHost& H;
  TMeasurement& R;
  const TFilterWindows W;
  TMemoryStream FSelA, FSelB;  // the valley and the iterative background masks
  int FLocks = 0;
};

void TSequence::Run(TIEBitmap& Source) {
  Copy(Source);
  Background();
  SideSurfaces();
  Shells();
  GoOn();
  R.RecognitionLevel = EntropyThreshold(Image(), Mask(), H, [this](const TChartData& Chart) {
    R.LevelChart = Chart;
    H.ShowLevelChart(Chart);
  });
  if (S.MetaCorrection) {
    Status("Удаление областей метадинии..."_cp1251);
    LockUpdate();
    Median(W.Metadinia);
  }
  Segmentation();
  MeasureAndReport();
  // Removed areas: what the valley mask held but the kernels lost turns blue.
  LoadSelection(FSelA);
  GoOn();
  PaintRemovedAreas(Image(), Mask(), H);
  V.Update();
  R.Distribution = DistributionChartData(R.Kernels.Squares);
  H.ShowDistribution(R.Distribution);
  H.AddKernelOutlines(R.Kernels);
}

void TSequence::Copy(TIEBitmap& Source) {
  Status("Копирование исходного изображения в результирующее..."_cp1251);
  V.Clear();
  H.ClearResults();
  V.Assign(Source);
  H.ShowResultPage();
  V.Deselect();
  SaveUndo("start");
}

// The kernels against the background, with and without what lies between them (the valley and the
// iterative threshold); then the image as it came, black outside the iterative mask.
void TSequence::Background() {
  Status("Фильтрация фона..."_cp1251);
  LockUpdate();
  if (S.BackgroundFiltering) Median(W.Background);
  GoOn();
  R.ValleyLevel = ValleyThreshold(Image(), H);
  MaskPass(R.ValleyLevel);
  V.SaveSelectionToStream(FSelA);
  V.Deselect();
  GoOn();
  R.BackgroundLevel = IterativeThreshold(Image(), H);
  MaskPass(R.BackgroundLevel);
  V.SaveSelectionToStream(FSelB);
  U.Undo();
  UnlockUpdate();
  ClearOutsideMask();
  V.Deselect();
}

void TSequence::SideSurfaces() {
  Status("Удаление боковых поверхностей..."_cp1251);
  LockUpdate();
  Brighten();
  Median(W.SideSurfaces);
  GoOn();
  R.SideSurfacesLevel = IterativeThreshold(Image(), H);
  MaskPass(R.SideSurfacesLevel);
  U.Undo();
  UnlockUpdate();
  ClearOutsideMask();
  V.Deselect();
  SaveUndo("");
}

// The shells mask stays the selection for the recognition threshold, the metadinia filter and the
// split, on the image without side surfaces restored.
void TSequence::Shells() {
  Status("Удаление оболочек и бороздки..."_cp1251);
  LockUpdate();
  Brighten();
  GoOn();
  H.Minimum(Image(), W.ShellsMinimum);
  Median(W.Shells);
  GoOn();
  R.ShellsLevel = IterativeThreshold(Image(), H);
  MaskPass(R.ShellsLevel);
  U.Undo();
  UnlockUpdate();
}

void TSequence::Segmentation() {
  Status("Сeгментация..."_cp1251);  // the second letter is the Latin e
  ClearOutsideMask();
  UnlockUpdate();
  GoOn();
  SplitKernels(Image(), Mask(), R.RecognitionLevel, H);
  LoadSelection(FSelB);
}

void TSequence::MeasureAndReport() {
  Status("Распознавание и измерение объектов..."_cp1251);
  GoOn();
  MeasureObjects(Image(), Mask(), R.Kernels, H);
  // Every step that tests the flag has run by now.
  R.Stopped = H.AbortFlag();
  TReportSettings report = S.Report;
  report.BackgroundFiltering = S.BackgroundFiltering;
  report.MetaCorrection = S.MetaCorrection;
  H.ReadReportSettings(report);
  try {
    WriteReport(R.Kernels.Squares, report, R.Report);
  } catch (...) {
    H.ShowReport(R.Report);
    throw;
  }
  H.ShowReport(R.Report);
}

}  // namespace

void RunMeasurement(TIEBitmap& Source, const TMeasureSettings& Settings, TResultView& View, TMeasureUndo& Undo,
                    TMeasureHost& Host, TMeasurement& Results) {
  Results.Clear();
  TSequence sequence(Settings, View, Undo, Host, Results);
  try {
    sequence.Run(Source);
  } catch (const TMeasureAbandoned&) {
    sequence.Unlock();
    Results.Stopped = true;
  } catch (...) {
    sequence.Unlock();
    View.Deselect();
    throw;
  }
  View.Deselect();
}
