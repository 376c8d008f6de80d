// The preview of the active page: the source image saved with the page's settings, the size shown,
// and the result view showing what the saved file would hold.
#include <memory>

#include "image/dialogs/TIEImagePaletteDialog.h"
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

namespace {
// Restores the cursor however the preview ends.
struct TWaitCursor {
  TCursor Saved;
  TWaitCursor() : Saved(Screen->Cursor()) { Screen->SetCursor(crHourGlass); }
  ~TWaitCursor() { Screen->SetCursor(Saved); }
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

void TfIOPreviews::ShowCompressedSize(Int64 Bytes) {
  // Both variants of the family show it, so that switching layouts keeps the figure.
  const std::size_t page = std::size_t(ActivePageKind());
  ShowSize(SizeLabels[page].Compressed, Bytes);
  const bool paired = page <= std::size_t(TIOPreviewsPage::GIF2);
  if (paired) ShowSize(SizeLabels[page ^ 1].Compressed, Bytes);
}

void TfIOPreviews::MakePreview() {
  if (!PreviewsEnabled) return;
  TWaitCursor wait;
  TIEImageIO* io = IEImage1->GetIO();
  io->DitherMethod = DitherMethod;
  TIOParamsVals& p = io->IOParams();
  const TIOPreviewsPage page = ActivePageKind();
  WritePreviewsPage(Settings, page, p);
  const bool dither = DitherMethod != 0;
  ProgressDivisor = 1;
  ProgressOffset = 0;
  try {
    if (page == TIOPreviewsPage::JPEG1 || page == TIOPreviewsPage::JPEG2 || page == TIOPreviewsPage::J20001) {
      const bool jpeg = page != TIOPreviewsPage::J20001;
      TMemoryStream stream;
      ProgressDivisor = 2;
      if (jpeg) {
        io->SaveToStreamJpeg(stream);
      } else {
        p.BitsPerSample = 8;
        p.SamplesPerPixel = 3;
        io->SaveToStreamJ2K(stream);
      }
      ShowCompressedSize(stream.Size());
      stream.Seek(0, soBeginning);
      ProgressOffset = 50;
      if (jpeg) IEImage2->GetIO()->LoadFromStreamJpeg(stream);
      else IEImage2->GetIO()->LoadFromStreamJ2K(stream);
    } else {
      TNulStream counter;
      switch (page) {
        case TIOPreviewsPage::TIFF1:
        case TIOPreviewsPage::TIFF2: io->SaveToStreamTIFF(counter); break;
        case TIOPreviewsPage::GIF1:
        case TIOPreviewsPage::GIF2:
          p.SamplesPerPixel = 1;
          io->SaveToStreamGIF(counter);
          break;
        case TIOPreviewsPage::BMP1: io->SaveToStreamBMP(counter); break;
        case TIOPreviewsPage::PCX1: io->SaveToStreamPCX(counter); break;
        case TIOPreviewsPage::PNG1: io->SaveToStreamPNG(counter); break;
        default: io->SaveToStreamTGA(counter); break;
      }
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
  } catch (...) {
    ProgressBar1->SetPosition(0);
    throw;
  }
  ProgressBar1->SetPosition(0);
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
