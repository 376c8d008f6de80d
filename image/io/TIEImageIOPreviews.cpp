// The save-parameters dialog call and the hand-over of an acquired image.
#include "image/io/TIEImageIO.h"
#include "platform/forms/Forms.h"

// Lets the user edit save parameters through an installable dialog function, and takes an acquired
// bitmap over as the current image. In both, an event handler may claim the work and end it early.
std::function<bool(TIEPreviewsRequest& Request)> IEShowPreviewsDialog;

bool TIEImageIO::DoPreviews(Word Pages) {
  if (OnDoPreviews) {
    bool handled = false;
    OnDoPreviews(this, handled);
    if (handled) return true;
  }
  if (!MakeConsistentBitmap({})) return false;
  TIEPreviewsRequest req;
  req.IO = this;
  req.Pages = Pages;
  req.LockPreview = PreviewsParams.Contains(ioppDefaultLockPreview);
  req.ApplyButton = PreviewsParams.Contains(ioppApplyButton);
  req.Simplified = SimplifiedParamsDialogs;
  if (SimplifiedParamsDialogs) {
    // Both sizes scale with the screen's pixels per inch; without a Screen 96 is assumed, which
    // gives a DialogSize of 96 * 3.75 = 360.
    const Integer ppi = Screen != nullptr ? Screen->PixelsPerInch() : 96;
    req.PageControlHeight = static_cast<Integer>(ppi * 1.2708333333333333334);
    req.DialogSize = static_cast<Integer>(ppi * 3.75);
  }
  req.DitherMethod = DitherMethod;
  req.MsgLanguage = MsgLanguage;
  req.PreviewFont = FPreviewFont.get();
  req.Image = FTargetImage;
  // Calling an empty std::function throws, so with no dialog installed the answer is simply false.
  const bool ok = IEShowPreviewsDialog ? IEShowPreviewsDialog(req) : false;
  AfterLoad();
  return ok;
}

void TIEImageIO::TakeAcquiredBitmap(TIEBitmap& Source, TIOParamsVals*& Params) {
  if (!MakeConsistentBitmap({})) return;
  bool handled = false;
  DoAcquireBitmap(&Source, handled);
  if (handled) return;
  // Set only past both early returns, so until then the caller's pointer is unchanged. It points
  // into this object, which keeps ownership.
  Params = FIOParams.get();
  FTargetImage->Assign(Source);
  if (AutoAdjustDPI) AdjustDpiBySize();
  AfterLoad();
}
