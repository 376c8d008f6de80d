// Scaling a control tree by M / D: a form description written at another pixels-per-inch than the
// screen's is scaled to the screen once its controls are read.
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/rtl/Numbers.h"

TScalingFlags TControl::ScalingFlags() const {
  if (!ComponentState().Contains(TComponentStateFlag::csLoading)) return {sfLeft, sfTop, sfWidth, sfHeight, sfFont};
  // A description always holds the bounds; it holds a font only when the control has its own.
  TScalingFlags flags{sfLeft, sfTop, sfWidth, sfHeight};
  if (!FParentFont) flags.Include(sfFont);
  return flags;
}

void TControl::ChangeScale(Integer M, Integer D) {
  if (M == D) return;
  const TScalingFlags flags = ScalingFlags();
  const Integer left = flags.Contains(sfLeft) ? MulDiv(FLeft, M, D) : FLeft;
  const Integer top = flags.Contains(sfTop) ? MulDiv(FTop, M, D) : FTop;
  const Integer width = flags.Contains(sfWidth) ? MulDiv(FLeft + FWidth, M, D) - left : FWidth;
  const Integer height = flags.Contains(sfHeight) ? MulDiv(FTop + FHeight, M, D) - top : FHeight;
  SetBounds(left, top, width, height);
  if (flags.Contains(sfFont) && !FParentFont) FFont->SetSize(MulDiv(FFont->GetSize(), M, D));
}

void TWinControl::ChangeScale(Integer M, Integer D) {
  if (M == D) return;
  DisableAlign();
  try {
    for (Integer i = 0; i < ControlCount(); ++i) Controls(i)->ChangeScale(M, D);
    TControl::ChangeScale(M, D);
  } catch (...) {
    EnableAlign();
    throw;
  }
  EnableAlign();
}

void TCustomForm::ReadState(TReader* Reader) {
  TWinControl::ReadState(Reader);
  const Integer screenPPI = Screen != nullptr ? Screen->PixelsPerInch() : 96;
  if (!FScaled || FPixelsPerInch <= 0 || FPixelsPerInch == screenPPI) return;
  // The form keeps its place; its controls, client size and own font follow the screen.
  DisableAlign();
  try {
    for (Integer i = 0; i < ControlCount(); ++i) Controls(i)->ChangeScale(screenPPI, FPixelsPerInch);
  } catch (...) {
    EnableAlign();
    throw;
  }
  EnableAlign();
  FClientWidth = MulDiv(FClientWidth, screenPPI, FPixelsPerInch);
  FClientHeight = MulDiv(FClientHeight, screenPPI, FPixelsPerInch);
  if (!FParentFont) FFont->SetSize(MulDiv(FFont->GetSize(), screenPPI, FPixelsPerInch));
  FPixelsPerInch = screenPPI;
}
