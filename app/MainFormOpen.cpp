// The open road: the refusals (format, depth, a size the views cannot hold), the file read aside
// (a file that cannot be read whole is refused too), then the views, the objects, the charts, the
// report, the undo lists and the kernel lists are emptied and the image goes into the source view.
// The resolution read with it is kept for the measurement.
#include "app/BusyScope.h"
#include "app/ImageSizeLimit.h"
#include "app/LoadFailureText.h"
#include "app/MainForm.h"
#include "chart/chart/Chart.h"
#include "chart/series/ChartSeries.h"
#include "image/io/IEFormatRegistry.h"
#include "image/io/TIEImageIO.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/proc/TIEImageProc.h"
#include "image/view/TIEImageVect.h"
#include "platform/forms/BitBtn.h"
#include "platform/forms/FileDialogs.h"
#include "platform/forms/Memo.h"
#include "platform/forms/PageControl.h"
#include "platform/rtl/CodePage.h"

namespace {
// The reason the file is refused (CP1251), or an empty text.
AnsiString Refusal(const AnsiString& FileName, TIEImageIO& IO) {
  if (!IsReadableFileExtension(FileName)) return "Неизвестный формат файла."_cp1251;
  // A file cut short before the header says all (a TIFF whose directory was to come last), one
  // that cannot be opened (no right to read it, a folder) and an empty one are neither of another
  // format nor of another depth: the reason is told.
  switch (IO.Aborting ? IO.AbortReason.Kind : TIEAbortKind::None) {
    case TIEAbortKind::CutShort: case TIEAbortKind::CannotOpen: case TIEAbortKind::Empty:
      return LoadFailureText(IO.AbortReason);
    default: break;
  }
  switch (IO.IOParams().FileType) {
    case ioTIFF: case ioGIF: case ioJPEG: case ioBMP: case ioPNG: break;
    default: return "Данный формат не поддерживается."_cp1251;
  }
  if (IO.IOParams().BitsPerSample != 8) return "Неверный формат файла."_cp1251;
  // An image the views cannot take is refused before it is read and before anything is cleared.
  if (!ViewsCanHold(IO.IOParams().Width, IO.IOParams().Height))
    return ImageTooLargeText(IO.IOParams().Width, IO.IOParams().Height);
  return AnsiString();
}
}  // namespace

void TForm1::BOpenImageClick(TObject*) {
  if (FBusy) return;
  if (OpenImageDialog->Execute()) OpenImage(OpenImageDialog->FileName());
}

void TForm1::OpenImage(const AnsiString& FileName) {
  if (FBusy) return;
  TBusyScope busy(*this);
  Pages->SetActivePageIndex(0);
  IO1->ParamsFromFile(FileName);
  if (const AnsiString refusal = Refusal(FileName, *IO1); !refusal.empty()) {
    TellFailure(refusal, "Фальтера"_cp1251);
    return;
  }
  // A close asked for while the header was read: the load would only be dropped.
  if (FCloseWhenIdle) return;
  // The file is read aside first: one that cannot be read whole (cut, damaged, sized beyond what
  // it holds or what memory allows) is refused and the shown image and results stay.
  TIEBitmap loaded;
  SetStatus("Открытие изображения из файла \""_cp1251 + Utf8ToAnsi(FileName) + "\"... Esc - Отмена"_cp1251);
  AbortFlag = false;  // an Esc from before this load does not stop it
  {
    TIEView* view = IO1->AttachedIEImage();
    IO1->SetAttachedIEBitmap(&loaded);
    try {
      IO1->LoadFromFile(FileName);
    } catch (...) {
      IO1->SetAttachedIEImage(view);
      throw;
    }
    IO1->SetAttachedIEImage(view);
  }
  // Esc cancels the open, as the status line offers: the rows read so far would pass for a whole
  // image, so the image and results shown before stay; so does a close. Anything else that stopped
  // the read is a fault of the file.
  if (AbortFlag) return;
  if (IO1->Aborting) {
    TellFailure(LoadFailureText(IO1->AbortReason), "Фальтера"_cp1251);
    return;
  }
  // Nothing to show or measure (a file of one pixel): the open is refused like the others, so the
  // shown image and results are not traded for a blank view.
  if (loaded.GetWidth() < 2 && loaded.GetHeight() < 2) {
    TellFailure("Изображение слишком мало: в нём меньше двух точек."_cp1251, "Фальтера"_cp1251);
    return;
  }
  const Integer dpiX = IO1->IOParams().DpiX, dpiY = IO1->IOParams().DpiY;
  SetStatus("Удаление данных для отмены преобразований..."_cp1251);
  DstProc->ClearRedoList();
  DstProc->ClearUndoList();
  if (SrcImage->Selected()) SrcImage->Deselect();
  SrcImage->Blank();
  DstImage->Blank();
  DstImage->RemoveAllObjects();
  ShowChart(LevelChart, LevelBar, TChartData{});
  ShowChart(KorvexChart, KorvexBar, TChartData{});
  Memo1->Lines()->Clear();
  // The previous image's kernels go with its report, so "Применить" cannot report them under the
  // new name.
  KernelLists().Clear();
  FResults.Clear();
  SrcImage->GetIEBitmap()->Assign(loaded);
  loaded.FreeImage(true);
  SrcImage->SetDpi(dpiX, dpiY);
  SrcImage->Update();
  SrcImage->ImageChange();
  // "Измерить" follows the name when the busy state ends.
  if (!SrcImage->IsEmpty()) {
    ImageFileName = FileName;
    FImageDpiX = dpiX;
    SrcImage->SetHint(Utf8ToAnsi(FileName));
    DstImage->SetHint(Utf8ToAnsi(FileName));
  }
}

void TForm1::ShowChart(TChart* Chart, TChartSeries* Series, const TChartData& Data) {
  if (!Data.Title.empty()) {
    Chart->Title()->Text()->Clear();
    Chart->Title()->Text()->Add(Data.Title);
  }
  if (Series == nullptr) return;
  Series->ClearPoints();
  for (const TChartPoint& p : Data.Points) Series->AddPoint(p.X, p.Y, p.Label, static_cast<TColor>(p.Color));
}
