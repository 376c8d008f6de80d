/*
 * Paints a push button by hand: the window is created owner-drawn, and CNDrawItem lays down
 * background, frame, glyph with caption and focus rectangle, in that order. The setters, glyph
 * changes and the font and enabled messages do no drawing; they update state or pass the message
 * on, then invalidate. FButtonGlyph works on the bitmap FGlyph owns, and FCanvas borrows the
 * message's DC for one paint.
 */
#include "platform/forms/BitBtn.h"

#include "platform/rtl/PropInfo.h"

DEFINE_METACLASS(TBitBtn)

BEGIN_MESSAGE_TABLE(TBitBtn)
  MESSAGE_HANDLER(CN_DRAWITEM, &TBitBtn::CNDrawItem)
  MESSAGE_HANDLER(CM_FONTCHANGED, &TBitBtn::CMFontChanged)
  MESSAGE_HANDLER(CM_ENABLEDCHANGED, &TBitBtn::CMEnabledChanged)
END_MESSAGE_TABLE

BEGIN_PUBLISHED_TABLE(TBitBtn)
  Prop("Glyph", &Self::FGlyph),
  Prop("Layout", &Self::GetLayout, &Self::SetLayout).Default(blGlyphLeft),
  Prop("Margin", &Self::GetMargin, &Self::SetMargin).Default(-1),
  Prop("NumGlyphs", &Self::GetNumGlyphs, &Self::SetNumGlyphs).Default(1),
  Prop("Spacing", &Self::GetSpacing, &Self::SetSpacing).Default(4),
END_PUBLISHED_TABLE

TBitBtn::TBitBtn(TComponent* AOwner)
    : TButton(AOwner), FGlyph(std::make_unique<TBitmap>()), FButtonGlyph(FGlyph.get()),
      FCanvas(std::make_unique<TCanvas>()) {
  // Edits made straight on the bitmap also arrive here, so FButtonGlyph hears of them without
  // SetGlyph being called.
  FGlyph->OnChange = [this](TObject*) { GlyphChanged(); };
}

// FGlyph is declared first and so destroyed last; without this, a late change would call into
// members already gone.
TBitBtn::~TBitBtn() { FGlyph->OnChange = nullptr; }

void TBitBtn::CreateParams(TCreateParams& Params) {
  TButton::CreateParams(Params);
  // The button type is one number in the masked bits, not separate flags, so the old type must be
  // cleared before the new one is set.
  Params.Style = (Params.Style & ~BS_TYPEMASK) | BS_OWNERDRAW;
}

void TBitBtn::GlyphChanged() {
  FButtonGlyph.GlyphChanged();
  Invalidate();
}

void TBitBtn::SetNumGlyphs(TNumGlyphs Value) {
  FButtonGlyph.SetNumGlyphs(Value);
  Invalidate();
}

void TBitBtn::SetLayout(TButtonLayout Value) {
  if (FLayout == Value) return;
  FLayout = Value;
  Invalidate();
}

void TBitBtn::SetMargin(Integer Value) {
  // -1 is the lowest margin accepted; anything smaller is ignored without an error.
  if (FMargin == Value || Value < -1) return;
  FMargin = Value;
  Invalidate();
}

void TBitBtn::SetSpacing(Integer Value) {
  if (FSpacing == Value) return;
  FSpacing = Value;
  Invalidate();
}

// The window keeps its owner-drawn style; the default look is drawn here.
void TBitBtn::SetButtonStyle(bool ADefault) {
  if (FIsDefaultLook == ADefault) return;
  FIsDefaultLook = ADefault;
  Invalidate();
}

void TBitBtn::CMFontChanged(TMessage& M) {
  Inherited(TBitBtn::StaticClass(), M);
  Invalidate();
}

void TBitBtn::CMEnabledChanged(TMessage& M) {
  Inherited(TBitBtn::StaticClass(), M);
  Invalidate();
}

void TBitBtn::CNDrawItem(TMessage& M) {
  const auto& di = *reinterpret_cast<const DRAWITEMSTRUCT*>(M.LParam);
  const bool down = (di.itemState & ODS_SELECTED) != 0;
  const bool focused = (di.itemState & ODS_FOCUS) != 0;
  const bool enabled = (di.itemState & ODS_DISABLED) == 0 && GetEnabled();
  const bool framed = focused || FIsDefaultLook;
  FCanvas->SetHandle(di.hDC);
  try {
    TRect r = di.rcItem;
    FCanvas->Brush()->SetStyle(bsSolid);
    FCanvas->Brush()->SetColor(clBtnFace);
    FCanvas->FillRect(r);
    if (framed) {
      FCanvas->Brush()->SetColor(clWindowFrame);
      FCanvas->FrameRect(r);
      // The frame takes one pixel from what follows: a focused 75 x 25 item leaves r at 1,1,74,24,
      // the face at 3,3,72,22 and the focus rectangle at 4,4,71,21.
      InflateRect(&r, -1, -1);
    }
    if (down) {
      FCanvas->Brush()->SetColor(clBtnShadow);
      FCanvas->FrameRect(r);
    } else {
      DrawFrameControl(FCanvas->Handle(), &r, DFC_BUTTON, DFCS_BUTTONPUSH);
    }
    TRect face = r;
    InflateRect(&face, -2, -2);
    FCanvas->Font()->Assign(Font());
    const TButtonState state = !enabled ? bsDisabled : down ? bsDown : bsUp;
    FButtonGlyph.Draw(FCanvas.get(), face, down ? TPoint{1, 1} : TPoint{0, 0}, Caption(), FLayout, FMargin, FSpacing,
                      state);
    if (focused) {
      TRect f = r;
      InflateRect(&f, -3, -3);
      FCanvas->Brush()->SetStyle(bsSolid);
      FCanvas->Brush()->SetColor(clBtnFace);
      FCanvas->Font()->SetColor(clBtnText);
      FCanvas->DrawFocusRect(f);
    }
  } catch (...) {
    // The DC is only lent for this message, so the canvas must let go of it on the failure path
    // too.
    FCanvas->SetHandle(nullptr);
    throw;
  }
  FCanvas->SetHandle(nullptr);
  M.Result = 1;
}
