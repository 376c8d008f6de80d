// The open road: the file's format (its contents' where they are of a format the library knows,
// whatever its name says), the refusals (no image of a known format, format, depth, a size the
// views cannot hold), the file read aside (a file that cannot be read whole is refused too), then
// the views, the objects, the charts, the report, the undo lists and the kernel lists are emptied
// and the image goes into the source view. The resolution read with it is kept for the measurement.
#include <cstring>
#include <exception>
#include <fstream>
#include <memory>
#include <new>

#include "app/BusyScope.h"
#include "app/ImageSizeLimit.h"
#include "app/LoadFailureText.h"
#include "app/MainForm.h"
#include "chart/chart/Chart.h"
#include "chart/series/ChartSeries.h"
#include "image/io/IEFormatDetection.h"
#include "image/io/IEFormatRegistry.h"
#include "image/io/TIEImageIO.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/proc/TIEImageProc.h"
#include "image/view/TIEImageVect.h"
#include "platform/forms/BitBtn.h"
#include "platform/forms/Bitmap.h"
#include "platform/forms/FileDialogs.h"
#include "platform/forms/Memo.h"
#include "platform/forms/PageControl.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/FileUtils.h"

namespace {
bool AcceptedFormat(TIEFileFormatCode Format) {
  switch (Format) {
    case ioTIFF: case ioGIF: case ioJPEG: case ioBMP: case ioPNG: return true;
    default: return false;
  }
}

// The format the file is read in. Contents of a format the library knows (a PNG saved under .jpg
// or .txt) are read as what they are, and refused only when the open does not accept that format.
// Contents of no known format go to the reader the extension names, as the registry says, which
// tells what is wrong with them (ioUnknown when none reads it).
TIEFileFormatCode FormatToRead(const AnsiString& FileName, bool& ByContents) {
  const TIEFileFormatCode byContents = FindFileFormat(FileName, false);
  ByContents = byContents != ioUnknown;
  return ByContents ? byContents : FormatFromExtension(ExtractFileExt(FileName));
}

// A TIFF of the 64-bit kind, which the TIFF reader does not read: its first four bytes.
bool IsBigTiff(const AnsiString& FileName) {
  char head[4] = {};
  std::ifstream file(FileName, std::ios::binary);
  return file.read(head, 4) && (std::memcmp(head, "II\x2B\0", 4) == 0 || std::memcmp(head, "MM\0\x2B", 4) == 0);
}

// The reason the file is refused (CP1251), or an empty text. ByContents: the contents told the
// format.
AnsiString Refusal(const AnsiString& FileName, TIEImageIO& IO, bool ByContents) {
  const AnsiString unknown = "Неизвестный формат файла."_cp1251;
  if (IsBigTiff(FileName))
    return "Данный формат не поддерживается: файл записан как BigTIFF. Программа измеряет изображения TIFF, GIF, "
           "JPEG, BMP и PNG с 8 битами на канал."_cp1251;
  if (!ByContents && !IsReadableFileExtension(FileName)) return unknown;
  // A header that could not be read (cut short before it says all, as a TIFF whose directory was to
  // come last; damaged; a file that cannot be opened, or an empty one) is neither of another
  // format nor of another depth: the reason is told. Contents of no known format that the
  // extension's reader does not find its header in hold no image the program knows (a text file).
  switch (IO.Aborting ? IO.AbortReason.Kind : TIEAbortKind::None) {
    case TIEAbortKind::None: case TIEAbortKind::NoCodec: case TIEAbortKind::Unsupported: break;
    case TIEAbortKind::BadHeader:
      if (!ByContents) return unknown;
      return LoadFailureText(IO.AbortReason);
    default: return LoadFailureText(IO.AbortReason);
  }
  if (!AcceptedFormat(IO.IOParams().FileType)) return "Данный формат не поддерживается."_cp1251;
  if (IO.IOParams().BitsPerSample != 8)
    return "Неверный формат файла: программа измеряет изображения с 8 битами на канал."_cp1251;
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
  bool byContents = false;
  const TIEFileFormatCode format = FormatToRead(FileName, byContents);
  IO1->ParamsFromFileFormat(FileName, format);
  if (const AnsiString refusal = Refusal(FileName, *IO1, byContents); !refusal.empty()) {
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
      IO1->LoadFromFileFormat(FileName, format);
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
  // The view's picture is made aside too, as the platform bitmap the view shows: memory that does
  // not suffice for it refuses the open like a load that ran out, before anything shown is cleared.
  TBitmap picture;
  std::unique_ptr<TIEBitmap> alpha;
  const AnsiString hint = Utf8ToAnsi(FileName);
  try {
    TIEBitmap shown;
    shown.EncapsulateTBitmap(&picture, false);
    shown.Assign(loaded);
    alpha = shown.SetAlphaChannelRef(nullptr);
  } catch (const std::bad_alloc&) {
    TellFailure(LoadFailureText(TIEAbortReason{TIEAbortKind::TooLarge}), "Фальтера"_cp1251);
    return;
  } catch (const EOutOfMemory&) {
    TellFailure(LoadFailureText(TIEAbortReason{TIEAbortKind::TooLarge}), "Фальтера"_cp1251);
    return;
  }
  loaded.FreeImage(true);
  AnsiString name = FileName;  // made here, where memory that runs out still leaves all as it was
  SetStatus("Удаление данных для отмены преобразований..."_cp1251);
  // The previous image's kernels go with its report, so "Применить" cannot report them under the
  // new name.
  // The results are dropped whatever the image's own clearing met: short of memory for the blank, the
  // old report stood beside the new image.
  auto clearShown = [this] {
    std::exception_ptr failure;
    try {
      DstProc->ClearRedoList();
      if (SrcImage->Selected()) SrcImage->Deselect();
      SrcImage->Blank();
    } catch (...) {
      failure = std::current_exception();
    }
    DropResults();
    if (failure) std::rethrow_exception(failure);
  };
  // Past this point the previous image cannot come back, so the clearing must get through: it needs
  // next to no memory (blanks of one point), and the loaded copy was just freed. Memory that ran out
  // in it all the same is asked for once more rather than leaving half the old results beside the
  // new image; short still, the new image goes in all the same and the failure is told after it
  // (the results' drop is finished then, AppEventsException).
  std::exception_ptr clearing;
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      clearShown();
      clearing = nullptr;
      break;
    } catch (const std::bad_alloc&) {
      clearing = std::current_exception();
    } catch (const EOutOfMemory&) {
      clearing = std::current_exception();
    }
  }
  // The picture's pixels change hands, so nothing here needs memory the image would: the name goes
  // with them at once, and what fails after (the status line's text, a paint) leaves a measurable
  // image under its own name.
  TIEBitmap& image = *SrcImage->GetIEBitmap();
  image.GetTBitmap()->SetHandle(picture.ReleaseHandle());
  image.SetAlphaChannelRef(std::move(alpha));
  ImageFileName.swap(name);
  FImageDpiX = dpiX;
  SrcImage->SetDpi(dpiX, dpiY);
  SrcImage->SetHint(hint);
  DstImage->SetHint(hint);
  // Putting a large image in the view takes a while too: the status line names the open again.
  SetStatus("Открытие изображения из файла \""_cp1251 + hint + "\"..."_cp1251);
  SrcImage->Update();
  SrcImage->ImageChange();
  if (clearing) std::rethrow_exception(clearing);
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
