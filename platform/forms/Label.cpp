/*
 * Paints a caption straight onto the parent and, with AutoSize on, fits the control's bounds to
 * it. DoDrawText serves both jobs: Paint calls it to draw, and AdjustBounds calls it with
 * DT_CALCRECT to measure, so both treat font and accelerator mark alike. Setters that can change
 * the measured size call AdjustBounds, the others just repaint. The label takes no focus itself;
 * its accelerator passes the focus to FocusControl.
 */
#include "platform/forms/Label.h"

#include "platform/rtl/PropInfo.h"
#include "platform/rtl/StrUtils.h"
#include "platform/ui/DCScope.h"

DEFINE_METACLASS(TLabel)

BEGIN_MESSAGE_TABLE(TLabel)
  MESSAGE_HANDLER(CM_TEXTCHANGED, &TLabel::CMTextChanged)
  MESSAGE_HANDLER(CM_FONTCHANGED, &TLabel::CMFontChanged)
  MESSAGE_HANDLER(CM_DIALOGCHAR, &TLabel::CMDialogChar)
END_MESSAGE_TABLE

BEGIN_PUBLISHED_TABLE(TLabel)
  Prop("Alignment", &Self::GetAlignment, &Self::SetAlignment).Default(taLeftJustify),
  Prop("AutoSize", &Self::GetAutoSize, &Self::SetAutoSize).Default(true),
  Prop("Caption", &Self::Caption, &Self::SetCaption).Stored(&Self::IsCaptionStored),
  Prop("EllipsisPosition", &Self::GetEllipsisPosition, &Self::SetEllipsisPosition).Default(epNone),
  Prop("FocusControl", &Self::GetFocusControl, &Self::SetFocusControl),
  Prop("Layout", &Self::GetLayout, &Self::SetLayout).Default(tlTop),
  Prop("ShowAccelChar", &Self::GetShowAccelChar, &Self::SetShowAccelChar).Default(true),
  Prop("Transparent", &Self::GetTransparent, &Self::SetTransparent).Default(false),
  Prop("WordWrap", &Self::GetWordWrap, &Self::SetWordWrap).Default(false),
END_PUBLISHED_TABLE

bool IsAccel(Word Key, const AnsiString& Caption) {
  // The first single "&" decides and later ones are not looked at. In "Fish && &Chips" the pair is
  // skipped and C is the accelerator. The loop bound leaves out a trailing "&", which has no
  // character after it.
  for (std::size_t i = 0; i + 1 < Caption.size(); ++i) {
    if (Caption[i] != '&') continue;
    if (Caption[i + 1] == '&') {  // "&&" is a plain ampersand
      ++i;
      continue;
    }
    return AnsiUpperChar(Caption[i + 1]) == AnsiUpperChar(static_cast<char>(Key & 0xFF));
  }
  return false;
}

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  ControlStyle = TControlStyle{csOpaque, csReplicatable, csClickEvents, csDoubleClicks};
  SetBounds(0, 0, 65, 17);
}

void TLabel::SetAlignment(TAlignment Value) {
  if (FAlignment == Value) return;
  FAlignment = Value;
  Invalidate();
}

void TLabel::SetAutoSize(bool Value) {
  if (FAutoSize == Value) return;
  // Switching it off keeps the current size, as AdjustBounds then returns at once.
  FAutoSize = Value;
  AdjustBounds();
}

void TLabel::SetEllipsisPosition(TEllipsisPosition Value) {
  if (FEllipsisPosition == Value) return;
  FEllipsisPosition = Value;
  // An ellipsis only makes sense in a fixed width.
  if (Value != epNone) FAutoSize = false;
  Invalidate();
}

void TLabel::SetFocusControl(TWinControl* Value) {
  // The free notification lets Notification clear the pointer when the control is destroyed first;
  // without it CMDialogChar would use a dead control.
  if (FFocusControl != nullptr) FFocusControl->RemoveFreeNotification(this);
  FFocusControl = Value;
  if (Value != nullptr) Value->FreeNotification(this);
}

void TLabel::SetLayout(TTextLayout Value) {
  if (FLayout == Value) return;
  FLayout = Value;
  Invalidate();
}

void TLabel::SetShowAccelChar(bool Value) {
  if (FShowAccelChar == Value) return;
  FShowAccelChar = Value;
  AdjustBounds();
  Invalidate();
}

void TLabel::SetTransparent(bool Value) {
  if (FTransparent == Value) return;
  FTransparent = Value;
  if (Value)
    ControlStyle.Exclude(csOpaque);
  else
    ControlStyle.Include(csOpaque);
  Invalidate();
}

void TLabel::SetWordWrap(bool Value) {
  if (FWordWrap == Value) return;
  FWordWrap = Value;
  AdjustBounds();
  Invalidate();
}

void TLabel::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

void TLabel::Loaded() {
  TGraphicControl::Loaded();
  // AdjustBounds does nothing while csLoading is set, so changes made during loading are measured
  // here.
  AdjustBounds();
}

void TLabel::DoDrawText(TRect& Rect, UINT Flags) {
  AnsiString text = GetText();
  // An empty text would measure with no height; the added space gives an empty caption the height
  // of one line. It is added only when measuring, never when drawing.
  if ((Flags & DT_CALCRECT) != 0 && (text.empty() || (FShowAccelChar && text == "&"))) text += ' ';
  if (!FShowAccelChar) Flags |= DT_NOPREFIX;
  Canvas()->Font()->Assign(Font());
  HDC dc = Canvas()->Handle();
  // A disabled caption is drawn twice: a highlight copy one pixel down-right on a shifted
  // rectangle, then the shadow copy over it. Only the last call gets Rect, so that is where a
  // measured size comes back.
  if (!GetEnabled()) {
    TRect shifted = Rect;
    OffsetRect(&shifted, 1, 1);
    Canvas()->Font()->SetColor(clBtnHighlight);
    dc = Canvas()->Handle();
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &shifted, Flags);
    Canvas()->Font()->SetColor(clBtnShadow);
    dc = Canvas()->Handle();
  }
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &Rect, Flags);
}

void TLabel::Paint() {
  // Both tables are indexed by enum value, so their order must follow TAlignment and
  // TEllipsisPosition.
  static const UINT kAlign[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  static const UINT kEllipsis[] = {0, DT_PATH_ELLIPSIS, DT_END_ELLIPSIS, DT_WORD_ELLIPSIS};
  TRect r = GetClientRect();
  if (!FTransparent) {
    Canvas()->Brush()->SetColor(GetColor());
    Canvas()->Brush()->SetStyle(bsSolid);
    Canvas()->FillRect(r);
  }
  Canvas()->Brush()->SetStyle(bsClear);
  UINT flags = DT_EXPANDTABS | (FWordWrap ? UINT(DT_WORDBREAK) : 0u) | kAlign[FAlignment];
  // Word wrap wins over the ellipsis: DT_SINGLELINE would undo the wrapping.
  if (FEllipsisPosition != epNone && !FWordWrap) flags |= kEllipsis[FEllipsisPosition] | DT_SINGLELINE;
  if (FLayout != tlTop) {
    // Measure first, then move the text down inside the label.
    TRect calc = r;
    DoDrawText(calc, flags | DT_CALCRECT);
    const int h = calc.bottom - calc.top;
    // DrawText's own vertical alignment works only for a single line, hence the sum by hand. In a
    // label 40 high with text 14 high, tlBottom moves the text down 26 pixels and tlCenter 13.
    const int offset = FLayout == tlBottom ? (r.bottom - r.top) - h : ((r.bottom - r.top) - h) / 2;
    r.top += offset;
    r.bottom = r.top + h;
  }
  DoDrawText(r, flags);
}

void TLabel::AdjustBounds() {
  if (FComponentState.Contains(TComponentStateFlag::csLoading) || !FAutoSize) return;
  TRect r = GetClientRect();
  // Without wrapping the width is free, so the measured width is the text's own; with wrapping the
  // current width is kept as the limit for the lines.
  if (!FWordWrap) r.right = r.left + 32767;
  UINT flags = DT_CALCRECT | DT_EXPANDTABS | (FWordWrap ? UINT(DT_WORDBREAK) : 0u);
  // Measured on the screen: a label without a parent yet has nothing to draw on but is sized all the same.
  TWindowDC screen(nullptr);
  ControlCanvas()->PaintOn(screen.DC(), [&] { DoDrawText(r, flags); });
  int x = FLeft;
  const int w = r.right - r.left;
  // A right or centre aligned label grows to the left (or both ways), keeping its text in place.
  if (FAlignment == taRightJustify) x += FWidth - w;
  if (FAlignment == taCenter) x += (FWidth - w) / 2;
  SetBounds(x, FTop, w, r.bottom - r.top);
}

void TLabel::CMTextChanged(TMessage&) {
  // The repaint is asked for separately, as AdjustBounds returns early when AutoSize is off.
  Invalidate();
  AdjustBounds();
}

void TLabel::CMFontChanged(TMessage& M) {
  Inherited(TLabel::StaticClass(), M);
  AdjustBounds();
}

void TLabel::CMDialogChar(TMessage& M) {
  if (FFocusControl != nullptr && GetEnabled() && FShowAccelChar && IsAccel(static_cast<Word>(M.WParam), GetText()) &&
      FFocusControl->CanFocus()) {
    FFocusControl->SetFocus();
    // A nonzero result marks the character as handled; it stays untouched when the key is not this
    // label's or FocusControl cannot take the focus.
    M.Result = 1;
  }
}
