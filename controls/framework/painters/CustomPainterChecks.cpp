// The base painter's check boxes and radio buttons (operations 94 .. 102).
#include "controls/framework/painters/CustomPainter.h"
#include "controls/framework/painters/PainterResources.h"
#include "controls/framework/painters/RadioImages.h"

Integer TuiCustomLookAndFeelPainter::CheckBoxFrameWidth() const { return 2; }

// Pressed and disabled boxes take the button colour, so that they look filled in or unavailable;
// in other states the box has the window colour.
TColor TuiCustomLookAndFeelPainter::CheckBoxFaceColor(TuiButtonPaintState AState) const {
  return AState == bpsPressed || AState == bpsDisabled ? clBtnFace : clWindow;
}

TSize TuiCustomLookAndFeelPainter::CheckBoxExtent() const { return uiFixedCheckSize(); }

void TuiCustomLookAndFeelPainter::PaintCheckGlyph(TuiCanvas* ACanvas, const TRect& R, TuiButtonPaintState AState,
                                                  bool AChecked, TColor AColor) const {
  // A brush that isn't solid means that the caller wants the background kept, so the face is
  // filled only for bsSolid. Text code that clears the brush must therefore set it back to solid.
  if (ACanvas->Brush()->GetStyle() == bsSolid) ACanvas->FillRect(R, CheckBoxFaceColor(AState));
  if (!AChecked) return;
  ACanvas->Pen()->SetColor(AColor);
  // The mark is three equal strokes, each one pixel below the last. For a 9 by 9 area at (2,2), X
  // is 7, Y is 5 and cx is 5; the first stroke runs from (3,5) down to (5,7) and up towards
  // (10,2), and the last has its corner at (5,9).
  const Integer X = (R.right - R.left) - 2, Y = (R.bottom - R.top) - 4;
  const Integer cx = (R.left + R.right) / 2 - 1;
  for (Integer i = 0; i < 3; ++i) {
    const Integer yb = (R.top + R.bottom + Y) / 2 - 2 + i;
    ACanvas->MoveTo(cx - (X / 2 - 1), yb - Y / 2);
    ACanvas->LineTo(cx, yb);
    ACanvas->LineTo(cx + X / 2 + 2, yb - Y);
  }
}

void TuiCustomLookAndFeelPainter::PaintCheckBoxFrame(TuiCanvas*, const TRect&, TuiButtonPaintState) const {}

void TuiCustomLookAndFeelPainter::DrawBooleanCheckButton(TuiCanvas* ACanvas, const TRect& R, TuiButtonPaintState AState,
                                                         bool AChecked) const {
  PaintCheckBoxButton(ACanvas, R, AState, AChecked ? TuiCheckBoxState::cbsChecked : TuiCheckBoxState::cbsUnchecked);
}

void TuiCustomLookAndFeelPainter::PaintCheckBoxButton(TuiCanvas* ACanvas, const TRect& R, TuiButtonPaintState AState,
                                                      TuiCheckBoxState ACheckState) const {
  PaintCheckBoxFrame(ACanvas, R, AState);
  TRect r = R;
  const Integer w = CheckBoxFrameWidth();
  // For a 13 by 13 box the base inset of 2 leaves the 9 by 9 area that the glyph fills.
  InflateRect(&r, -w, -w);
  const bool gray = AState == bpsDisabled || ACheckState == TuiCheckBoxState::cbsGrayed;
  PaintCheckGlyph(ACanvas, r, AState, ACheckState == TuiCheckBoxState::cbsChecked, gray ? clGrayText : clBtnText);
}

void TuiCustomLookAndFeelPainter::PaintRadioButton(TuiCanvas* ACanvas, Integer X, Integer Y,
                                                   TuiButtonPaintState AState, bool AChecked, bool AHighlight,
                                                   TColor ABackgroundColor, bool AHighlightIfEnabled) const {
  // The pictures are shared between painters, so the painter's kind goes along with each call to
  // select the right look.
  SharedRadioImages()->PaintImage(ACanvas, X, Y, ABackgroundColor, PainterKindToLookAndFeelKind(GetPainterKind()),
                                  AState, AChecked, AHighlight, AHighlightIfEnabled);
}

TSize TuiCustomLookAndFeelPainter::RadioButtonExtent() const { return SharedRadioImages()->ImageSize(); }
