// "Измерить": the measurement routine run with the main window as its host, the result view and
// its processing component standing for the routine's view and undo; the report, the outlines and
// the outline message read the kernel lists it leaves.
#include <exception>

#include "app/BusyScope.h"
#include "app/Form8.h"
#include "app/MainForm.h"
#include "app/ReportColumns.h"
#include "chart/chart/Chart.h"
#include "image/io/TIEImageIO.h"
#include "image/proc/TIEImageProc.h"
#include "image/view/TIEImageVect.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Memo.h"
#include "platform/forms/PageControl.h"
#include "platform/forms/ProgressBar.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/WinUser.h"

// The window as the measurement's host.
class TMainFormHost : public TMeasureHost {
 public:
  explicit TMainFormHost(TForm1& Form) : F(Form) {}
  void Progress(int Percent) override { F.ProgressBar1->SetPosition(Percent); }
  void ProcessMessages() override { Application->ProcessMessages(); }
  bool AbortFlag() const override { return F.AbortFlag; }
  bool Abandoned() const override { return F.Closing(); }
  void SetStatus(const AnsiString& Text) override { F.SetStatus(Text); }
  void ClearResults() override {
    F.ShowChart(F.KorvexChart, F.KorvexBar, TChartData{});
    F.Memo1->Lines()->Clear();
  }
  void ShowResultPage() override { F.Pages->SetActivePageIndex(1); }
  void Minimum(TIEBitmap&, Integer Size) override { F.DstProc->Minimum(Size); }
  void ShowLevelChart(const TChartData& Chart) override { F.ShowChart(F.LevelChart, F.LevelBar, Chart); }
  void ReadReportSettings(TReportSettings& Settings) override { ReadSettings(F, Settings); }
  void ShowReport(const std::vector<AnsiString>& Lines) override { F.ShowReport(Lines); }
  void ShowDistribution(const TChartData& Chart) override { F.ShowChart(F.KorvexChart, F.KorvexBar, Chart); }
  void AddKernelOutlines(const TKernels& Kernels) override { F.AddKernelOutlines(Kernels); }

  // The report's settings as they stand: the limits as typed and the dialog's choices.
  static void ReadSettings(TForm1& F, TReportSettings& Settings) {
    Settings.ImageFileName = F.ImageFileName;
    Settings.MuchText = F.MuchValue->GetText();
    Settings.StekText = F.StekValue->GetText();
    Form8->ReadReportSettings(Settings);
  }
 private:
  TForm1& F;
};

namespace {
// The result view with the source view it copies from.
class TWindowResultView : public TResultView {
 public:
  TWindowResultView(TIEImageVect& View, TIEImageView& Source) : V(View), S(Source) {}
  TIEBitmap& Image() override { return *V.GetIEBitmap(); }
  TIEMask& SelectionMask() override { return *V.SelectionMask(); }
  // The copy that follows replaces every pixel and shows the same result a blank view would get;
  // keeping the image's storage spares allocating and zero-filling a new one per measurement when
  // the size and format stay.
  void Clear() override { V.RemoveAllObjects(); }
  // The view takes the source view's image with its resolution and background.
  void Assign(TIEBitmap& Source) override {
    if (&Source == S.GetIEBitmap())
      V.Assign(&S);
    else
      V.GetIEBitmap()->Assign(Source);
    V.Update();
  }
  void EndSelect() override { V.EndSelect(); }
  void Deselect() override { V.Deselect(); }
  void SaveSelectionToStream(TStream& Stream) override { V.SaveSelectionToStream(Stream); }
  void LoadSelectionFromStream(TStream& Stream) override { V.LoadSelectionFromStream(Stream, 1); }
  void LockUpdate() override { V.LockUpdate(); }
  void UnlockUpdate() override { V.UnlockUpdate(); }
  void Update() override { V.Update(); }

 private:
  TIEImageVect& V;
  TIEImageView& S;
};

// The snapshots of the processing component attached to the result view.
class TProcUndo : public TMeasureUndo {
 public:
  explicit TProcUndo(TIEImageProc& Proc) : P(Proc) {}
  void SaveUndo(const AnsiString& Caption) override { P.SaveUndoWithCaption(Caption, ieuImage); }
  void Undo() override { P.Undo(); }

 private:
  TIEImageProc& P;
};
}  // namespace

namespace {
// The report's memo shows it in two lines, each as narrow as the report's own.
AnsiString StoppedText(const char* Break = " ") {
  return "Измерение остановлено клавишей Esc:"_cp1251 + Break + "результаты неполные."_cp1251;
}
}  // namespace

void TForm1::Button2Click(TObject*) {
  // Nothing to measure while the source view is empty (before the first open, or after a load
  // that left it blank).
  if (FBusy || SrcImage->IsEmpty()) return;
  if (Form8->ShowModal() != mrOk) return;
  // Esc stopped a step and the later ones ran on what it left: the page does not show a
  // complete result, so the operator is told.
  if (Measure()) ShowMessageDialog(StoppedText(), Caption(), mtWarning);
}

bool TForm1::Measure() {
  TBusyScope busy(*this);
  TMeasureSettings settings;
  Form8->ReadMeasureSettings(settings);
  settings.DpiX = FImageDpiX;
  TMainFormHost::ReadSettings(*this, settings.Report);
  KernelLists().Clear();
  TWindowResultView view(*DstImage, *SrcImage);
  TProcUndo undo(*DstProc);
  TMainFormHost host(*this);
  // The result view is drawn once, as the measurement ends: drawn at each of its steps, the view,
  // as large as the screen the window is maximised on, would cost the steps more than the image.
  // Drawn by Draw() once the measurement got through, where a failure can be told; on the way out of
  // one that failed, the destructor unlocks and lets nothing out.
  struct TDrawnAtTheEnd {
    TIEImageVect& V;
    bool Locked = true;
    void Draw() {
      Locked = false;
      V.UnlockUpdate();
    }
    ~TDrawnAtTheEnd() {
      if (!Locked) return;
      try {
        V.UnlockUpdate();
      } catch (...) {
      }
    }
  } drawn{*DstImage};
  DstImage->LockUpdate();
  struct TKeepKernels {
    TMeasurement& R;
    ~TKeepKernels() {
      KernelLists().Squares = std::move(R.Kernels.Squares);
      KernelLists().Traces = std::move(R.Kernels.Traces);
      R.Kernels.Clear();
    }
  } keep{FResults};
  try {
    RunMeasurement(*SrcImage->GetIEBitmap(), settings, view, undo, host, FResults);
  } catch (const EConvertError&) {
    throw;  // a limit typed wrong: the kernels are measured, the report stops where it is read
  } catch (...) {
    DropResults();
    throw;
  }
  drawn.Draw();
  // A close asked for meanwhile raised the flag too; the window just closes then.
  return FResults.Stopped && !FCloseWhenIdle;
}

// What a failed measurement (memory that ran out) left is no measurement of the image: nothing of it
// is reported, copied as a result or saved, and the result page is empty as before the first one;
// an open empties them for its new image alike.
// Memory is short then, often still: every step is taken whatever an earlier one met, so that no part
// of the measurement stays shown (a result image beside an emptied report), the first failure goes on
// once all are taken, and the steps that failed are taken again when it is told (AppEventsException).
void TForm1::DropResults() {
  std::exception_ptr failure;
  const auto step = [&](const auto& Step) {
    try {
      Step();
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  };
  step([&] { FResults.Clear(); });
  step([&] { KernelLists().Clear(); });
  step([&] { Memo1->Lines()->Clear(); });
  step([&] { DstImage->RemoveAllObjects(); });
  step([&] { DstProc->ClearUndoList(); });
  // A blank page takes a pixel; short of it the page is left with none, which is as empty.
  step([&] {
    try {
      DstImage->Blank();
    } catch (...) {
      DstImage->GetIEBitmap()->FreeImage(true);
      throw;
    }
  });
  step([&] { ShowChart(LevelChart, LevelBar, TChartData{}); });
  step([&] { ShowChart(KorvexChart, KorvexBar, TChartData{}); });
  FDropUnfinished = failure != nullptr;
  if (failure) std::rethrow_exception(failure);
}

// The mark goes with the report wherever its text goes: shown, rewritten by "Применить", copied.
void TForm1::ShowReport(const std::vector<AnsiString>& Lines) {
  SetReportColumns(*Memo1, Lines);
  // One text, each line ended by its break: the report's empty line stays a line of its own.
  AnsiString text = FResults.Stopped ? StoppedText("\r\n") + "\r\n" : AnsiString();
  for (const AnsiString& line : Lines) text += line + "\r\n";
  Memo1->Lines()->SetText(text);
  // The memo that ran out of memory laying the text out told it already and holds nothing: the
  // measurement must not go on as reported.
  if (GetWindowTextLength(Memo1->Handle()) != int(text.size())) throw EAbort("the report was not shown");
}

void TForm1::WriteReport() {
  TReportSettings settings;
  TMainFormHost::ReadSettings(*this, settings);
  std::vector<AnsiString> lines;
  try {
    ::WriteReport(KernelLists().Squares, settings, lines);
  } catch (...) {
    ShowReport(lines);
    throw;
  }
  ShowReport(lines);
}

void TForm1::BApplyClick(TObject*) {
  if (FBusy) return;
  WriteReport();
}

void TForm1::AddKernelOutlines(const TKernels& Kernels) {
  for (std::size_t i = 0; i < Kernels.Count(); ++i) {
    const Integer p = KernelPercent(Kernels.Squares[i]);
    const hobj h = DstImage->AddNewObject();
    DstImage->SetObjKind(h, iekPOLYLINE);
    DstImage->SetObjPenColor(h, TColor(0xFF0000));
    std::vector<TPoint> points;
    points.reserve(Kernels.Traces[i]->Points.size());
    for (const TTracePoint& q : Kernels.Traces[i]->Points) points.push_back(TPoint{q.X, q.Y});
    DstImage->SetObjPolylinePoints(h, points);
    DstImage->SetObjPolylineClosed(h, true);
    DstImage->SetObjStyle(h, 9);  // selectable and visible, neither movable nor resizable
    DstImage->SetObjName(h, KernelOutlineName(p));
    DstImage->SetObjTag(h, p);
    DstImage->SimplifyPolyline(h, 100);
  }
}

void TForm1::DstImageObjectDblClick(TObject*, Integer hobj) {
  // Only a kernel's outline, named after its percentage, has a kernel's figures: an objects file may
  // hold other objects too (a text, a box) put there by another program.
  const Integer percent = DstImage->GetObjTag(hobj);
  if (DstImage->GetObjKind(hobj) != iekPOLYLINE || percent < 0 || percent > 100 ||
      DstImage->GetObjName(hobj) != KernelOutlineName(percent))
    return;
  const AnsiString text =
      KernelMessageText(DstImage->GetObjName(hobj), percent, MuchValue->GetText(), StekValue->GetText());
  ShowMessageDialog(text, KernelMessageCaption(hobj), mtInformation);
}
