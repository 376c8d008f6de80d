// The preview of the active page: the source image saved with the page's settings, the size shown,
// and the result view showing what the saved file would hold. The work is a job's, on a worker:
// the window starts it and shows what it made when it ends.
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

#include "image/dialogs/TIEImagePaletteDialog.h"
#include "image/dialogs/TIOPreviewsJob.h"
#include "image/dialogs/TIOPreviewsTiff.h"
#include "image/dialogs/TfIOPreviews.h"
#include "image/io/TIEImageIO.h"
#include "image/model/core/IEUtils.h"
#include "image/params/TIOParamsVals.h"
#include "image/view/TIEImageView.h"
#include "platform/forms/Button.h"
#include "platform/forms/ColorDialog.h"
#include "platform/forms/Label.h"
#include "platform/forms/Panel.h"
#include "platform/forms/ProgressBar.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/NumberText.h"

void TfIOPreviews::ShowCompressedSize(Int64 Bytes) { ShowCompressedCaption(IntToStr(Bytes) + FBytesUnit); }

void TfIOPreviews::ShowCompressedCaption(const AnsiString& Text) {
  // Both variants of the family show it, so that switching layouts keeps the figure.
  const std::size_t page = std::size_t(ActivePageKind());
  SizeLabels[page].Compressed->SetCaption(Text);
  const bool paired = page <= std::size_t(TIOPreviewsPage::GIF2);
  if (paired) SizeLabels[page ^ 1].Compressed->SetCaption(Text);
}

namespace {
// JPEG and JPEG 2000 previews save and reload: the bar shows each half.
bool PreviewReloads(TIOPreviewsPage Page) {
  return Page == TIOPreviewsPage::JPEG1 || Page == TIOPreviewsPage::JPEG2 || Page == TIOPreviewsPage::J20001;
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

bool TfIOPreviews::PageSizePending() const { return FJob != nullptr && !FJob->WithResult(); }

bool TfIOPreviews::PreviewPending() const { return FJob != nullptr && FJob->WithResult(); }

void TfIOPreviews::StartJob(bool WithResult) {
  CancelJob();
  // No figure of another page or setting stands meanwhile.
  ShowCompressedCaption("");
  const TIOPreviewsPage page = ActivePageKind();
  ProgressDivisor = WithResult && PreviewReloads(page) ? 2 : 1;
  ProgressOffset = 0;
  TIEImageIO* io = IEImage1->GetIO();
  io->DitherMethod = DitherMethod;
  // The source view's set takes the page's settings, not the edited one.
  WritePageParams(io->IOParams());
  if (!FSizeSource) FSizeSource = std::make_shared<const TIOPreviewsSource>(*IEImage1->GetIEBitmap());
  auto job = std::make_unique<TIOPreviewsJob>(Handle(), ++FSizeJobNumber, page, WithResult, FSizeSource,
                                              io->IOParams(), DitherMethod);
  job->Start();
  FJob = std::move(job);
  if (WithResult) ShowWaitCursor(true);
}

void TfIOPreviews::ShowPageSize() {
  if (!PreviewsEnabled) return;
  StartJob(false);
}

void TfIOPreviews::CancelJob() {
  FAfterPreview = nullptr;
  ShowWaitCursor(false);
  if (!FJob) return;
  FJob.reset();
  ProgressBar1->SetPosition(0);
}

void TfIOPreviews::ShowWaitCursor(bool Show) {
  if (Show == FWaitCursorShown || Screen == nullptr) return;
  if (Show) {
    FSavedCursor = Screen->Cursor();
    Screen->SetCursor(crHourGlass);
  } else {
    Screen->SetCursor(FSavedCursor);
  }
  FWaitCursorShown = Show;
}

void TfIOPreviews::IEMPreviewSizeProgress(TMessage& M) {
  if (!FJob || FJob->Number() != Cardinal(M.WParam)) return;
  // The save reports as the source view, the result's reload or reduction as the result view.
  const TIOPreviewsPhase phase = PreviewsProgressPhase(M.LParam);
  if (phase == TIOPreviewsPhase::Reload) ProgressOffset = 50;
  TIEImageView* view = phase == TIOPreviewsPhase::Save ? IEImage1 : IEImage2;
  if (TIEProgressEvent report = view->GetOnProgress()) report(view, PreviewsProgressPercent(M.LParam));
}

void TfIOPreviews::IEMPreviewSizeDone(TMessage& M) {
  // A cancelled job's answer that was already on its way finds no job of its number.
  if (!FJob || FJob->Number() != Cardinal(M.WParam)) return;
  const std::unique_ptr<TIOPreviewsJob> job = std::move(FJob);
  TIOPreviewsOutcome made = job->TakeOutcome();
  ProgressBar1->SetPosition(0);
  ShowWaitCursor(false);
  if (!job->WithResult()) {
    if (made.Written) ShowCompressedSize(made.Bytes);
    return;
  }
  if (made.Saved) ShowCompressedSize(made.Bytes);
  ShowResult(job->Page(), made);
  IEImage2->LockUpdate();
  IEImage2->SetZoom(IEImage1->GetZoom());
  IEImage2->SetViewXY(IEImage1->GetViewX(), IEImage1->GetViewY());
  IEImage2->UnlockUpdate();
  if (const std::function<void()> after = std::move(FAfterPreview)) {
    FAfterPreview = nullptr;
    after();
  }
}

void TfIOPreviews::ShowResult(TIOPreviewsPage Page, TIOPreviewsOutcome& Made) {
  if (PreviewReloads(Page)) {
    // What the result view's component would hold having read the written bytes itself.
    if (!Made.Image) return;
    TIOParamsVals& rp = IEImage2->GetIO()->IOParams();
    rp.Assign(*Made.Params);
    Made.Image->MoveStorageTo(*IEImage2->GetIEBitmap());
    IEImage2->SetDpi(rp.DpiX, rp.DpiY);
    IEImage2->Update();
    IEImage2->ImageChange();
    return;
  }
  // A copy of the source view, reduced to the colours the file keeps.
  bool shown = Made.Image != nullptr;
  try {
    if (shown) {
      // As the view's Assign of the source view takes it, without the copy.
      Made.Image->MoveStorageTo(*IEImage2->GetIEBitmap());
      IEImage2->TIEView::SetBackground(IEImage1->GetBackground());
      IEImage2->SetDpi(IEImage1->DpiX(), IEImage1->DpiY());
      IEImage2->Update();
      IEImage2->ImageChange();
    }
  } catch (Exception&) {
    shown = false;
  }
  if (!shown) {
    SetCaption("Result can not be shown but parameters may be entered");
    return;
  }
  IEImage2->GetIO()->IOParams().Assign(*Made.Params);
}

void TfIOPreviews::MakePreview() {
  if (!PreviewsEnabled) return;
  StartJob(true);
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

void TfIOPreviews::WhenPreviewed(std::function<void()> Pick) {
  if (PreviewPending()) FAfterPreview = std::move(Pick);
  else Pick();
}

void TfIOPreviews::Panel3Click(TObject*) {
  if (!Ready) return;
  if (!PreviewPending() && IEImage2->GetIO()->IOParams().ColorMap.empty()) MakePreview();
  WhenPreviewed([this] {
    PickPanelColor(Panel3, Settings.GIF_TranspColor, true, PaletteEntries(Settings.GIF_BitsPerSample));
  });
}

void TfIOPreviews::Panel4Click(TObject*) {
  if (!Ready) return;
  if (!PreviewPending() && IEImage2->GetIO()->IOParams().ColorMap.empty()) MakePreview();
  WhenPreviewed([this] {
    PickPanelColor(Panel4, Settings.GIF_Background, true, PaletteEntries(Settings.GIF_BitsPerSample));
  });
}

void TfIOPreviews::Panel1Click(TObject*) {
  WhenPreviewed([this] {
    const TIOParamsVals& rp = IEImage2->GetIO()->IOParams();
    PickPanelColor(Panel1, Settings.PNG_Background, false, PaletteEntries(rp.BitsPerSample * rp.SamplesPerPixel));
  });
}

void TfIOPreviews::Panel5Click(TObject*) {
  WhenPreviewed([this] {
    const TIOParamsVals& rp = IEImage2->GetIO()->IOParams();
    PickPanelColor(Panel5, Settings.TGA_KeyColor, false, PaletteEntries(rp.BitsPerSample * rp.SamplesPerPixel));
  });
}
