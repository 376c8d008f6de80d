// The measure hint: the length or area of the polygon selection, or the length dragged, in a small
// box beside the mouse; its background is kept so that the next move puts it back.
#include <cmath>

#include "image/model/viewsupport/IEDrawRoutines.h"
#include "image/model/viewsupport/IEGeometry.h"
#include "image/view/TIEImageVect.h"
#include "platform/forms/Bitmap.h"
#include "platform/forms/Canvas.h"
#include "platform/rtl/FloatToText.h"

namespace {
constexpr Integer kLastPosition = -1000000;
// The area's unit ends with the byte 0xB2, a superscript two in the Western code page; text here
// is CP1251, where that byte is a letter, so the box draws a raised small "2" for it.
constexpr char kSquared = '\xB2';
}  // namespace

void TIEImageVect::HideMeasureHint() {
  if (!FMeasureHint || !FHintSave || FHintSave->Width() < 2) return;
  Canvas()->Draw(FHintPos.x, FHintPos.y, FHintSave.get());
  FHintSave->SetWidth(1);
}

void TIEImageVect::MoveMeasureHint(Integer X, Integer Y) {
  HideMeasureHint();
  ShowMeasureHint(X, Y);
}

void TIEImageVect::ShowMeasureHint(Integer X, Integer Y) {
  if (!FMeasureHint) return;
  if (X == kLastPosition) X = FHintPos.x;
  if (Y == kLastPosition) Y = FHintPos.y;
  X = std::max(X, 0);
  Y = std::max(Y, 0);
  auto format = [this](double V) {
    return FloatToStrF(V, ffFixed, FloatPrecision, FloatDigits) + " " + IEUnitText(GetMUnit());
  };
  AnsiString text;
  double v = 0;
  const TIEVMouseModes vt = FMouseInteractVt;
  if (vt & (vmMeasureArea | vmMeasureLength | vmDragLength)) {
    if (vt & vmMeasureArea) {
      v = SelectionArea();
    } else if (vt & vmMeasureLength) {
      v = SelectionLength();
    } else {
      const TPoint& press = PressPointRef();
      const double dx = (X - press.x + 1) * FactorX() * 100.0 / GetZoomX();
      const double dy = (Y - press.y + 1) * FactorY() * 100.0 / GetZoomY();
      v = std::sqrt(dx * dx + dy * dy);
    }
    if (v == 0) v = FLastMeasure;
    FLastMeasure = v;
    text = format(v) + ((vt & vmMeasureArea) ? "\xB2" : "");
  }
  if (OnMeasureHint) OnMeasureHint(this, text, v);
  DrawMeasureHintBox(X, Y, text);
  FHintPos = TPoint{X, Y};
}

void TIEImageVect::DrawMeasureHintBox(Integer& X, Integer& Y, const AnsiString& Text) {
  TCanvas* c = Canvas();
  const bool squared = !Text.empty() && Text.back() == kSquared;
  const AnsiString main = squared ? Text.substr(0, Text.size() - 1) : Text;
  const AnsiString raised = squared ? "2" : "";
  c->SetFont(FHintFont.get());
  const Integer mainW = c->TextWidth(main), h = c->TextHeight(main) + 12;
  std::unique_ptr<TFont> small;
  Integer raisedW = 0;
  if (!raised.empty()) {
    small = std::make_unique<TFont>();
    small->Assign(FHintFont.get());
    small->SetHeight(FHintFont->GetHeight() * 3 / 5);
    c->SetFont(small.get());
    raisedW = c->TextWidth(raised);
  }
  const Integer w = mainW + raisedW + 12;
  X = std::min(std::max(X, 0), ClientWidth() - w - 1);
  Y = std::min(std::max(Y, 0), ClientHeight() - h - 1);
  if (!FHintSave) FHintSave = std::make_unique<TBitmap>();
  FHintSave->SetPixelFormat(pf24bit);
  FHintSave->SetSize(w, h);
  FHintSave->Canvas()->CopyMode = SRCCOPY;
  FHintSave->Canvas()->CopyRect(Rect(0, 0, w, h), c, Rect(X, Y, X + w, Y + h));
  c->SetBrush(FHintBrush.get());
  c->FillRect(Rect(X + 6, Y + 6, X + w, Y + h));
  IEDraw3DFrame(c, X + 6, Y + 6, X + w - 1, Y + h - 1, FHintColor1, FHintColor2);
  c->SetFont(FHintFont.get());
  c->Brush()->SetStyle(bsClear);
  c->TextOut(X + 9, Y + 9, main);
  if (small) {
    c->SetFont(small.get());
    c->TextOut(X + 9 + mainW, Y + 8, raised);
  }
}

void TIEImageVect::MeasureSettingsChanged() {
  HideMeasureHint();
  ShowMeasureHint(kLastPosition, kLastPosition);
}

void TIEImageVect::Paint() {
  TIEImageView::Paint();
  if (FHintSave) FHintSave->SetWidth(1);
  if (FMeasureHint && FilterDelayCountdown() == 0) ShowMeasureHint(kLastPosition, kLastPosition);
}
