// The preview of the active page: the source image saved with the page's settings, the size shown,
// and the result view showing what the saved file would hold.
#include <memory>

#include "image/dialogs/TIEImagePaletteDialog.h"
#include "image/dialogs/TIOPreviewsSizeJob.h"
#include "image/dialogs/TIOPreviewsTiff.h"
#include "image/dialogs/TfIOPreviews.h"
#include "image/io/TIEImageIO.h"
#include "image/model/core/IEUtils.h"
#include "image/model/streams/TNulStream.h"
#include "image/params/TIOParamsVals.h"
#include "image/proc/TIEImageProc.h"
#include "image/view/TIEImageView.h"
#include "platform/forms/Button.h"
#include "platform/forms/ColorDialog.h"
#include "platform/forms/Label.h"
#include "platform/forms/Panel.h"
#include "platform/forms/ProgressBar.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/MemoryStream.h"
#include "platform/rtl/NumberText.h"

namespace {
// Restores the cursor however the preview ends.
struct TWaitCursor {
  TCursor Saved;
  TWaitCursor() : Saved(Screen->Cursor()) { Screen->SetCursor(crHourGlass); }
  ~TWaitCursor() { Screen->SetCursor(Saved); }
};

// The progress bar back at 0 however the save ends.
struct TBarReset {
  TProgressBar* Bar;
  ~TBarReset() { Bar->SetPosition(0); }
};

// 2^(bits x samples), held at 2^25 so that deep images compare as "more than 256".
Int64 ColorCount(const TIOParamsVals& P) {
  const Integer bits = P.BitsPerSample * P.SamplesPerPixel;
  return bits <= 0 ? 1 : Int64(1) << std::min(bits, 25);
}

// The palette reduction of GIF, PNG and TGA (and TIFF below CMYK), the palette kept in the set.
void ReduceToPalette(TIEImageView& View, TIOParamsVals& P, bool Dither) {
  const Int64 n = ColorCount(P);
  if (n > 256) {
    P.FreeColorMap();
    return;
  }
  View.GetProc()->ConvertToPalette(Integer(n), P.ColorMap, Dither);
  P.ColorMapCount = Integer(P.ColorMap.size());
}
}  // namespace

void TfIOPreviews::ShowCompressedSize(Int64 Bytes) { ShowCompressedCaption(IntToStr(Bytes) + FBytesUnit); }

void TfIOPreviews::ShowCompressedCaption(const AnsiString& Text) {
  // Both variants of the family show it, so that switching layouts keeps the figure.
  const std::size_t page = std::size_t(ActivePageKind());
  SizeLabels[page].Compressed->SetCaption(Text);
  const bool paired = page <= std::size_t(TIOPreviewsPage::GIF2);
  if (paired) SizeLabels[page ^ 1].Compressed->SetCaption(Text);
}

namespace {
// JPEG and JPEG 2000 previews load the saved bytes back; the other formats only count them.
bool KeepsBytes(TIOPreviewsPage Page) {
  return Page == TIOPreviewsPage::JPEG1 || Page == TIOPreviewsPage::JPEG2 || Page == TIOPreviewsPage::J20001;
}

TIOPreviewsSizeJob::TSaveMethod PageSave(TIOPreviewsPage Page) {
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
}  // namespace

void TfIOPreviews::WritePageParams(TIOParamsVals& P) {
  const TIOPreviewsPage page = ActivePageKind();
  WritePreviewsPage(Settings, page, P);
  if (page == TIOPreviewsPage::J20001) {
    P.BitsPerSample = 8;
    P.SamplesPerPixel = 3;
  } else if (page == TIOPreviewsPage::GIF1 || page == TIOPreviewsPage::GIF2) {
    P.SamplesPerPixel = 1;
  }
}

void TfIOPreviews::SaveActivePage(TStream& Into) {
  TIEImageIO* io = IEImage1->GetIO();
  io->DitherMethod = DitherMethod;
  WritePageParams(io->IOParams());
  (io->*PageSave(ActivePageKind()))(Into);
}

void TfIOPreviews::ShowPageSize() {
  if (!PreviewsEnabled) return;
  CancelPageSize();
  // No figure of another page or setting stands meanwhile.
  ShowCompressedCaption("");
  ProgressDivisor = 1;
  ProgressOffset = 0;
  const TIOPreviewsPage page = ActivePageKind();
  TIEImageIO* io = IEImage1->GetIO();
  io->DitherMethod = DitherMethod;
  // The source view's set takes the page's settings as a preview's save would.
  WritePageParams(io->IOParams());
  if (!FSizeSource) FSizeSource = std::make_shared<const TIOPreviewsSource>(*IEImage1->GetIEBitmap());
  FSizeJob = std::make_unique<TIOPreviewsSizeJob>(Handle(), ++FSizeJobNumber, FSizeSource, io->IOParams(), DitherMethod,
                                                  KeepsBytes(page));
  FSizeJob->Start(PageSave(page));
}

void TfIOPreviews::CancelPageSize() {
  if (!FSizeJob) return;
  FSizeJob.reset();
  ProgressBar1->SetPosition(0);
}

void TfIOPreviews::IEMPreviewSizeProgress(TMessage& M) {
  if (FSizeJob && FSizeJob->Number() == Cardinal(M.WParam)) IEImage1Progress(this, Integer(M.LParam));
}

void TfIOPreviews::IEMPreviewSizeDone(TMessage& M) {
  // A cancelled job's answer that was already on its way finds no job of its number.
  if (!FSizeJob || FSizeJob->Number() != Cardinal(M.WParam)) return;
  Int64 bytes = 0;
  if (FSizeJob->Result(bytes)) ShowCompressedSize(bytes);
  FSizeJob.reset();
  ProgressBar1->SetPosition(0);
}

void TfIOPreviews::MakePreview() {
  if (!PreviewsEnabled) return;
  // The preview shows the size itself.
  CancelPageSize();
  TWaitCursor wait;
  TIOParamsVals& p = IEImage1->GetIO()->IOParams();
  const TIOPreviewsPage page = ActivePageKind();
  const bool dither = DitherMethod != 0;
  ProgressDivisor = 1;
  ProgressOffset = 0;
  {
    TBarReset reset{ProgressBar1};
    if (KeepsBytes(page)) {
      TMemoryStream stream;
      ProgressDivisor = 2;
      SaveActivePage(stream);
      ShowCompressedSize(stream.Size());
      stream.Seek(0, soBeginning);
      ProgressOffset = 50;
      if (page != TIOPreviewsPage::J20001) IEImage2->GetIO()->LoadFromStreamJpeg(stream);
      else IEImage2->GetIO()->LoadFromStreamJ2K(stream);
    } else {
      TNulStream counter;
      SaveActivePage(counter);
      ShowCompressedSize(counter.Size());
      bool copied = true;
      try {
        IEImage2->Assign(IEImage1);
      } catch (Exception&) {
        copied = false;
        SetCaption("Result can not be shown but parameters may be entered");
      }
      if (copied) {
        TIOParamsVals& rp = IEImage2->GetIO()->IOParams();
        rp.Assign(p);
        switch (page) {
          case TIOPreviewsPage::GIF1:
          case TIOPreviewsPage::GIF2:
          case TIOPreviewsPage::PNG1:
          case TIOPreviewsPage::TGA1: ReduceToPalette(*IEImage2, rp, dither); break;
          case TIOPreviewsPage::BMP1:
          case TIOPreviewsPage::PCX1:
            if (ColorCount(rp) <= 256) IEImage2->GetProc()->ConvertTo(Integer(ColorCount(rp)), dither);
            break;
          default:
            if ((rp.TIFF_Photometric == tpWhiteIsZero || rp.TIFF_Photometric == tpBlackIsZero) &&
                rp.BitsPerSample == 8 && rp.SamplesPerPixel == 1) {
              IEImage2->GetProc()->ConvertToGray();
              rp.FreeColorMap();
            } else if (rp.TIFF_Photometric < tpCMYK) {
              ReduceToPalette(*IEImage2, rp, dither);
            }
            break;
        }
      }
    }
  }
  IEImage2->LockUpdate();
  IEImage2->SetZoom(IEImage1->GetZoom());
  IEImage2->SetViewXY(IEImage1->GetViewX(), IEImage1->GetViewY());
  IEImage2->UnlockUpdate();
}

bool TfIOPreviews::PickFromPalette(Integer Entries, TColor& Color) {
  const TIOParamsVals& rp = IEImage2->GetIO()->IOParams();
  // Never more entries than the palette holds: 2^bits can exceed a smaller palette.
  const Integer count = std::min<Integer>(Entries, Integer(rp.ColorMap.size()));
  if (count <= 0) return false;
  std::unique_ptr<TIEImagePaletteDialog> dialog(new TIEImagePaletteDialog(this));
  dialog->SetPalette(rp.ColorMap.data(), count);
  dialog->CancelButton->SetCaption(CancelCaption);
  if (!dialog->Execute()) return false;
  Color = dialog->ChosenColor;
  return true;
}

void TfIOPreviews::PickPanelColor(TPanel* Panel, TIERGBTriple& Target, bool PaletteOnly, Integer Entries) {
  if (!Ready) return;
  const bool hasPalette = !IEImage2->GetIO()->IOParams().ColorMap.empty();
  TColor color = Panel->GetColor();
  bool chosen = false;
  if (hasPalette) {
    chosen = PickFromPalette(Entries, color);
  } else if (!PaletteOnly) {
    ColorDialog1->SetColor(color);
    chosen = ColorDialog1->Execute();
    if (chosen) color = ColorDialog1->GetColor();
  }
  if (!chosen) return;
  Panel->SetColor(color);
  const TIERGBTriple rgb = IEColorToRGB(color);
  const bool differs = !(rgb == Target);
  Target = rgb;
  Changed(differs);
}

namespace {
Integer PaletteEntries(Integer Bits) { return Integer(1) << std::clamp(Bits, 0, 8); }
}  // namespace

void TfIOPreviews::Panel3Click(TObject*) {
  if (!Ready) return;
  if (IEImage2->GetIO()->IOParams().ColorMap.empty()) MakePreview();
  PickPanelColor(Panel3, Settings.GIF_TranspColor, true, PaletteEntries(Settings.GIF_BitsPerSample));
}

void TfIOPreviews::Panel4Click(TObject*) {
  if (!Ready) return;
  if (IEImage2->GetIO()->IOParams().ColorMap.empty()) MakePreview();
  PickPanelColor(Panel4, Settings.GIF_Background, true, PaletteEntries(Settings.GIF_BitsPerSample));
}

void TfIOPreviews::Panel1Click(TObject*) {
  const TIOParamsVals& rp = IEImage2->GetIO()->IOParams();
  PickPanelColor(Panel1, Settings.PNG_Background, false, PaletteEntries(rp.BitsPerSample * rp.SamplesPerPixel));
}

void TfIOPreviews::Panel5Click(TObject*) {
  const TIOParamsVals& rp = IEImage2->GetIO()->IOParams();
  PickPanelColor(Panel5, Settings.TGA_KeyColor, false, PaletteEntries(rp.BitsPerSample * rp.SamplesPerPixel));
}
