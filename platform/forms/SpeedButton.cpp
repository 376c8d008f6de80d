/*
 * Draws and runs a button that has no window of its own and can latch down as one of a group.
 * FDown is the latched state, FState is the look that Paint draws, and FDragging marks a press
 * under way from MouseDown to MouseUp. Buttons of a group share no object: one broadcasts
 * CM_BUTTONPRESSED through the parent, and the others with the same group index adjust themselves.
 */
#include "platform/forms/SpeedButton.h"

#include "platform/rtl/PropInfo.h"
#include "platform/ui/ScrollTrackBrush.h"

DEFINE_METACLASS(TSpeedButton)

BEGIN_MESSAGE_TABLE(TSpeedButton)
  MESSAGE_HANDLER(CM_BUTTONPRESSED, &TSpeedButton::CMButtonPressed)
  MESSAGE_HANDLER(CM_ENABLEDCHANGED, &TSpeedButton::CMEnabledChanged)
  MESSAGE_HANDLER(CM_MOUSEENTER, &TSpeedButton::CMMouseEnter)
  MESSAGE_HANDLER(CM_MOUSELEAVE, &TSpeedButton::CMMouseLeave)
  MESSAGE_HANDLER(CM_TEXTCHANGED, &TSpeedButton::CMTextChanged)
END_MESSAGE_TABLE

BEGIN_PUBLISHED_TABLE(TSpeedButton)
  Prop("AllowAllUp", &Self::GetAllowAllUp, &Self::SetAllowAllUp).Default(false),
  Prop("Caption", &Self::Caption, &Self::SetCaption).Stored(&Self::IsCaptionStored),
  Prop("GroupIndex", &Self::GetGroupIndex, &Self::SetGroupIndex).Default(0),
  Prop("Down", &Self::GetDown, &Self::SetDown).Default(false),
  Prop("Flat", &Self::GetFlat, &Self::SetFlat).Default(false),
  Prop("Glyph", &Self::FGlyph),
  Prop("Layout", &Self::GetLayout, &Self::SetLayout).Default(blGlyphLeft),
  Prop("Margin", &Self::GetMargin, &Self::SetMargin).Default(-1),
  Prop("NumGlyphs", &Self::GetNumGlyphs, &Self::SetNumGlyphs).Default(1),
  Prop("Spacing", &Self::GetSpacing, &Self::SetSpacing).Default(4),
END_PUBLISHED_TABLE

TSpeedButton::TSpeedButton(TComponent* AOwner)
    : TGraphicControl(AOwner), FGlyph(std::make_unique<TBitmap>()), FButtonGlyph(FGlyph.get()) {
  // The lambda holds a bare this, which is why the destructor takes it off again.
  FGlyph->OnChange = [this](TObject*) { GlyphChanged(); };
  // A double click is a second press.
  ControlStyle = TControlStyle{csCaptureMouse};
  SetBounds(0, 0, 23, 22);
  SetParentColor(true);
}

TSpeedButton::~TSpeedButton() { FGlyph->OnChange = nullptr; }

void TSpeedButton::GlyphChanged() {
  FButtonGlyph.GlyphChanged();
  Invalidate();
}

void TSpeedButton::SetNumGlyphs(TNumGlyphs Value) {
  FButtonGlyph.SetNumGlyphs(Value);
  Invalidate();
}

void TSpeedButton::SetLayout(TButtonLayout Value) {
  if (FLayout == Value) return;
  FLayout = Value;
  Invalidate();
}

void TSpeedButton::SetMargin(Integer Value) {
  // -1 is the lowest margin accepted; anything below it is ignored.
  if (FMargin == Value || Value < -1) return;
  FMargin = Value;
  Invalidate();
}

void TSpeedButton::SetSpacing(Integer Value) {
  if (FSpacing == Value) return;
  FSpacing = Value;
  Invalidate();
}

void TSpeedButton::SetFlat(bool Value) {
  if (FFlat == Value) return;
  FFlat = Value;
  Invalidate();
}

void TSpeedButton::SetGroupIndex(Integer Value) {
  if (FGroupIndex == Value) return;
  FGroupIndex = Value;
  // On joining a group, a latched button releases the others, and its AllowAllUp setting is passed
  // to them.
  UpdateExclusive();
}

void TSpeedButton::SetAllowAllUp(bool Value) {
  if (FAllowAllUp == Value) return;
  FAllowAllUp = Value;
  // The broadcast carries the new setting to the rest of the group.
  UpdateExclusive();
}

void TSpeedButton::SetDown(bool Value) {
  // A button outside a group cannot stay down.
  if (FGroupIndex == 0) Value = false;
  if (Value == FDown) return;
  // In a group that must keep one button down, the latched one cannot be raised from here. It
  // comes up only when another goes down, through CMButtonPressed.
  if (FDown && !FAllowAllUp) return;
  FDown = Value;
  // A disabled button keeps its disabled look; CMEnabledChanged works out the state from FDown
  // later.
  if (GetEnabled()) FState = Value ? bsExclusive : bsUp;
  Invalidate();
  if (Value) UpdateExclusive();
}

void TSpeedButton::UpdateExclusive() {
  if (FGroupIndex == 0 || FParent == nullptr) return;
  // The sender's address travels in LParam, so receivers can skip the sender itself and read its
  // fields.
  TMessage m{CM_BUTTONPRESSED, static_cast<WPARAM>(FGroupIndex), reinterpret_cast<LPARAM>(this), 0};
  FParent->Broadcast(m);
}

void TSpeedButton::CMButtonPressed(TMessage& M) {
  auto* sender = reinterpret_cast<TSpeedButton*>(M.LParam);
  if (static_cast<Integer>(M.WParam) != FGroupIndex || sender == this || FGroupIndex == 0) return;
  // The sender may be up, since a changed group or AllowAllUp also broadcasts; then nobody is
  // released. FDown is written directly because SetDown would refuse to raise a latched button
  // when AllowAllUp is off.
  if (sender->FDown && FDown) {
    FDown = false;
    if (GetEnabled()) FState = bsUp;
    Invalidate();
  }
  // Set directly: the setter would broadcast again from each receiver.
  FAllowAllUp = sender->FAllowAllUp;
}

void TSpeedButton::CMEnabledChanged(TMessage& M) {
  Inherited(TSpeedButton::StaticClass(), M);
  FState = !GetEnabled() ? bsDisabled : FDown ? bsExclusive : bsUp;
  // Ends a press under way, so the later release does not click.
  FDragging = false;
  Invalidate();
}

void TSpeedButton::CMMouseEnter(TMessage& M) {
  Inherited(TSpeedButton::StaticClass(), M);
  if (FMouseInControl || !GetEnabled()) return;
  FMouseInControl = true;
  if (FFlat) Invalidate();
}

void TSpeedButton::CMMouseLeave(TMessage& M) {
  Inherited(TSpeedButton::StaticClass(), M);
  if (!FMouseInControl) return;
  FMouseInControl = false;
  if (FFlat) Invalidate();
}

void TSpeedButton::CMTextChanged(TMessage&) { Invalidate(); }

bool TSpeedButton::Inside(int X, int Y) { return X >= 0 && X < FWidth && Y >= 0 && Y < FHeight; }

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft || !GetEnabled()) return;
  // A latched button already looks pressed and keeps that look, but the press is still tracked so
  // that its release can click.
  if (!FDown) {
    FState = bsDown;
    Invalidate();
  }
  FDragging = true;
}

void TSpeedButton::MouseMove(TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  if (!FDragging) return;
  // Dragged off, the button comes up; back on, it goes down again.
  const TButtonState state = FDown ? bsExclusive : Inside(X, Y) ? bsDown : bsUp;
  if (state != FState) {
    FState = state;
    Invalidate();
  }
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  if (!FDragging || Button != mbLeft) return;
  FDragging = false;
  const bool click = Inside(X, Y);
  if (FGroupIndex == 0) {
    FState = bsUp;
    Invalidate();
  } else if (click) {
    // May change nothing: clicking the latched button of a group without AllowAllUp leaves it
    // down.
    SetDown(!FDown);
    // Set again because SetDown can return early, which would leave the look at bsDown.
    FState = FDown ? bsExclusive : bsUp;
    Invalidate();
  } else {
    FState = FDown ? bsExclusive : bsUp;
    Invalidate();
  }
  // Comes after the state is settled, so a handler reads the new Down. A release outside the
  // button raises no click, and a latched button that stays down still does.
  if (click) Click();
}

void TSpeedButton::Paint() {
  TCanvas* canvas = Canvas();
  // Brings the look in line with the enabled state before drawing, whatever path changed it.
  if (!GetEnabled()) FState = bsDisabled;
  else if (FState == bsDisabled) FState = FDown ? bsExclusive : bsUp;
  const bool pressed = FState == bsDown || FState == bsExclusive;
  TRect r = GetClientRect();
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(clBtnFace);
  canvas->FillRect(r);
  if (FFlat) {
    // A flat button has an edge only while pressed or, if enabled, under the mouse. The rectangle
    // shrinks either way, so the caption and glyph do not shift when the edge appears.
    if (pressed || (FMouseInControl && FState != bsDisabled))
      DrawEdge(canvas->Handle(), &r, pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
    InflateRect(&r, -1, -1);
  } else {
    DrawFrameControl(canvas->Handle(), &r, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? static_cast<UINT>(DFCS_PUSHED) : 0u));
    InflateRect(&r, -2, -2);
  }
  // Staying down shows the checkered face of a latched button.
  if (FState == bsExclusive && !(FFlat && FMouseInControl)) FillRect(canvas->Handle(), &r, ScrollTrackBrush());
  canvas->Font()->Assign(Font());
  // The content moves one pixel right and down while pressed, following the sunken face.
  FButtonGlyph.Draw(canvas, r, pressed ? TPoint{1, 1} : TPoint{0, 0}, Caption(), FLayout, FMargin, FSpacing, FState);
}
