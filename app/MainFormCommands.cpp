// The views in step, the zoom and copy commands of the pop-up menus, and the objects file.
#include <functional>
#include <new>

#include "app/BusyScope.h"
#include "app/FileErrorText.h"
#include "app/MainForm.h"
#include "app/SaveFileStream.h"
#include "chart/chart/Chart.h"
#include "image/proc/TIEImageProc.h"
#include "image/view/TIEImageVect.h"
#include "platform/forms/PageControl.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/FileUtils.h"

void TForm1::ViewChanged(TIEImageView* From, TIEImageView* To) {
  // The setters ignore unchanged values, so the exchange back ends at once.
  To->SetZoom(From->GetZoom());
  To->SetViewX(From->GetViewX());
  To->SetViewY(From->GetViewY());
}
void TForm1::SrcImageViewChange(TObject*, Integer) { ViewChanged(SrcImage, DstImage); }
void TForm1::DstImageViewChange(TObject*, Integer) { ViewChanged(DstImage, SrcImage); }

void TForm1::N1001Click(TObject*) { SrcImage->SetZoom(100); }
void TForm1::N1Click(TObject*) { SrcImage->Fit(); }

void TForm1::CopyToClipboard(const std::function<bool()>& Copy) {
  bool copied = false;
  try {
    copied = Copy();
  } catch (const EOutOfMemory&) {
    throw;
  } catch (const Exception&) {
  }
  if (!copied) TellFailure("Не удалось поместить копию в буфер обмена."_cp1251, Caption());
}

void TForm1::N3Click(TObject*) {
  if (FBusy) return;
  // An empty view has nothing to copy: nothing is said.
  switch (Pages->ActivePageIndex()) {
    case 0: CopyToClipboard([this] { return SrcImage->IsEmpty() || SrcProc->CopyImageToClipboard(true); }); break;
    case 1: CopyToClipboard([this] { return DstImage->IsEmpty() || DstProc->CopyImageToClipboard(true); }); break;
    default: break;  // the results page has nothing to copy
  }
}

void TForm1::N4Click(TObject*) {
  if (!FBusy) CopyToClipboard([this] { return LevelChart->CopyAsBitmap(), true; });
}
void TForm1::EMF1Click(TObject*) {
  if (!FBusy) CopyToClipboard([this] { return LevelChart->CopyAsMetafile(true), true; });
}
void TForm1::MenuItem1Click(TObject*) {
  if (!FBusy) CopyToClipboard([this] { return KorvexChart->CopyAsBitmap(), true; });
}
void TForm1::MenuItem2Click(TObject*) {
  if (!FBusy) CopyToClipboard([this] { return KorvexChart->CopyAsMetafile(true), true; });
}

AnsiString TForm1::ObjectsFileName() const { return ChangeFileExt(ImageFileName, ".korvex"); }

AnsiString TForm1::FileFailureText(const AnsiString& What, const AnsiString& FileName, const Exception& E) {
  const AnsiString reason = FileErrorText(E);
  return What + Utf8ToAnsi(FileName) + "\"" + (reason.empty() ? AnsiString() : ": " + reason) + ".";
}

AnsiString TForm1::SaveOutlines(const AnsiString& FileName) {
  // The layers and objects file with its images as PNG (format 8), as SaveAllToFile writes it,
  // through a stream that keeps the reason of a write the disk refused: the writers above do not.
  const AnsiString what = "Не удалось сохранить объекты в файл \""_cp1251;
  int refused = 0;
  try {
    const std::unique_ptr<TSaveFileStream> file =
        MakeOutlinesStream ? MakeOutlinesStream(FileName) : std::make_unique<TSaveFileStream>(FileName);
    try {
      DstImage->SaveAllToStream(*file, 8);
    } catch (const Exception&) {
      refused = file->WriteError();
      throw;
    }
    file->CommitWhole();
  } catch (const std::bad_alloc&) {
    return FileFailureText(what, FileName, EOutOfMemory("Out of memory"));
  } catch (const Exception& E) {
    if (refused != 0) return FileFailureText(what, FileName, EWriteError(E.Message(), refused));
    return FileFailureText(what, FileName, E);
  }
  return AnsiString();
}

AnsiString TForm1::LoadOutlines(const AnsiString& FileName) {
  const AnsiString what = "Не удалось загрузить объекты из файла \""_cp1251;
  try {
    if (DstImage->LoadAllFromFile(FileName)) return AnsiString();
  } catch (const std::bad_alloc&) {
    return FileFailureText(what, FileName, EOutOfMemory("Out of memory"));
  } catch (const Exception& E) {
    return FileFailureText(what, FileName, E);
  }
  // A file that is not an objects file, or is cut short, loads nothing: the operator is told so
  // instead of meeting an unchanged page.
  return what + Utf8ToAnsi(FileName) + "\": файл повреждён или не является файлом объектов."_cp1251;
}

// Saving and loading the outlines are long routines like an open: the views' progress processes
// messages, and a close meanwhile must not blank the view whose image is being written or filled.
void TForm1::N5Click(TObject*) {
  // Without an opened image there is no name to save under, and without a result there is nothing
  // to save: a saved file is never replaced by a blank one.
  if (FBusy || ImageFileName.empty() || DstImage->IsEmpty()) return;
  const AnsiString name = ObjectsFileName();
  // The outlines of a stopped measurement do not replace saved ones unasked; No is the default.
  if (FResults.Stopped && FileExists(name) &&
      ShowMessageDialog("Измерение было остановлено клавишей Esc: контуры объектов неполные.\nЗаменить ими объекты, "
                        "сохранённые в файле \""_cp1251 +
                            Utf8ToAnsi(ExtractFileName(name)) + "\"?"_cp1251,
                        Caption(), mtConfirmation, TMsgDlgButtons{mbYes, mbNo}, mbNo) != mrYes)
    return;
  AnsiString failure;
  {
    TBusyScope busy(*this);
    SetStatus("Сохранение объектов в файл \""_cp1251 + Utf8ToAnsi(name) + "\"..."_cp1251);
    failure = SaveOutlines(name);
  }
  if (!failure.empty()) TellFailure(failure, Caption());
}

void TForm1::N7Click(TObject*) {
  if (FBusy) return;
  Pages->SetActivePageIndex(1);
  if (ImageFileName.empty()) return;
  const AnsiString name = ObjectsFileName();
  if (!FileExists(name)) return;
  AnsiString failure;
  {
    TBusyScope busy(*this);
    SetStatus("Загрузка объектов из файла \""_cp1251 + Utf8ToAnsi(name) + "\"..."_cp1251);
    failure = LoadOutlines(name);
  }
  if (!failure.empty()) TellFailure(failure, Caption());
}
