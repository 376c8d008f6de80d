// The text editor's look: where the inner edit goes and when it shows, its colours, and the text
// painted by the view info when the inner edit does not show.
#include "controls/editors/control/EditFinally.h"
#include "controls/editors/text/TextEdit.h"
#include "controls/editors/text/TextEditViewData.h"
#include "controls/framework/canvas/Canvas.h"

namespace {

// Assigning a font remakes it and tells the inner edit, which measures again: done on every
// refresh, so only when the font really differs.
void AssignFontIfDiffers(TFont* ATarget, TFont* ASource) {
  if (ATarget->GetName() == ASource->GetName() && ATarget->GetSize() == ASource->GetSize() &&
      ATarget->GetColor() == ASource->GetColor() && ATarget->GetStyle() == ASource->GetStyle() &&
      ATarget->GetPitch() == ASource->GetPitch() && ATarget->GetCharset() == ASource->GetCharset())
    return;
  ATarget->Assign(ASource);
}

// How far below the top of its window the platform edit draws its line: the window must be that
// much higher than the font, or the line's last rows (underscores, descenders) are cut.
Integer LineTopOf(TWinControl* AEdit) {
  RECT r{};
  SendMessage(AEdit->Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
  return std::max<Integer>(0, r.top);
}

}  // namespace

void TuiCustomTextEdit::SyncInnerControlLook() {
  if (InnerControl() == nullptr) return;
  InnerControl()->SetColor(ViewInfo()->InteriorColor);
  AssignFontIfDiffers(InnerControl()->Font(), StyleForCurrentState()->ComposeVisibleFont());
}

bool TuiCustomTextEdit::InnerEditShown() {
  const TuiTextEditingKind kind = TextProperties()->GetEditingStyle();
  if (kind != tekEdit && kind != tekEditFixedList) return false;
  if (FInnerText == nullptr || ComponentState().Contains(TComponentStateFlag::csDesigning)) return false;
  return EditorHasFocus() || EffectiveProperties()->GetAlignment()->GetHorz() == taLeftJustify;
}

void TuiCustomTextEdit::VisiblePartOf(const TRect& R, TControl* AControl, TuiVisibleArea& AInfo) {
  if (InnerEditShown()) return TuiCustomEdit::VisiblePartOf(R, AControl, AInfo);
  // The view info paints the text: the inner edit keeps its window but shows nothing.
  AInfo.Whole = false;
  AInfo.Rect = TRect{};
}

bool TuiCustomTextEdit::RecalcContainer(const TPoint& P, Integer AButton, TShiftState AShift, bool AIsMouseEvent) {
  if (!HandleAllocated() || IsBeingDestroyed()) return false;
  const bool changed = TuiCustomEdit::RecalcContainer(P, AButton, AShift, AIsMouseEvent);
  if (changed) UpdateInnerEditColors();
  SetDoubleBuffered(!InnerEditShown());
  return changed;
}

Integer TuiCustomTextEdit::GetInnerEditTextHeight() {
  return uiSharedScreenCanvas()->FontHeight(FInnerText->Control()->Font());
}

void TuiCustomTextEdit::PlaceInnerEdit() {
  if (FInnerText == nullptr || FPlacing) return;
  FPlacing = true;
  WithFinally(
      [&] {
        TWinControl* inner = FInnerText->Control();
        const Integer h = GetInnerEditTextHeight() + LineTopOf(inner);
        TRect r = ViewInfo()->InnerArea;
        Integer top = r.top;
        switch (EffectiveProperties()->GetAlignment()->GetVert()) {
          case taBottomJustify:
            top = r.bottom - h;
            break;
          case taVCenter:
            top = r.top + (r.bottom - r.top - h) / 2;
            break;
          default:
            break;
        }
        top = std::max(top, r.top);
        // The inner edit takes the text's place only: edit buttons stay visible beside it.
        const TRect& client = EditViewInfo()->ClientRect;
        const Integer left = std::max(r.left, client.left);
        const Integer right = client.right < r.right ? std::max(client.right, left) : r.right + 1;
        const TRect bounds{left, top, right, top + h};
        const TRect now = inner->BoundsRect();
        if (!EqualRect(&bounds, &now))
          inner->SetBounds(bounds.left, bounds.top, bounds.right - bounds.left, h);
        const TuiTextEditingKind kind = TextProperties()->GetEditingStyle();
        if (IsInPlaceEditor()) {
          ++r.top;
          --r.bottom;
        } else if (ViewInfo()->ThemeState != 0 &&
                   static_cast<TuiCustomTextEditViewInfo*>(EditViewInfo())->ComboLook &&
                   (kind == tekEdit || kind == tekEditFixedList)) {
          --r.right;
          --r.bottom;
        }
        AlignControls(inner, r);
      },
      [&] { FPlacing = false; });
}

void TuiCustomTextEdit::UpdateInnerEditColors() {
  if (FInnerText == nullptr || ControlState.Contains(csCreating)) return;
  FInnerText->LockBounds(true);
  WithFinally(
      [&] {
        TWinControl* inner = FInnerText->Control();
        inner->SetColor(ViewInfo()->InteriorColor);
        TFont font;
        font.Assign(ActiveStyle()->ComposeVisibleFont());
        font.SetColor(EditViewInfo()->TextColor);
        AssignFontIfDiffers(inner->Font(), &font);
      },
      [&] { FInnerText->LockBounds(false); });
}

Integer TuiCustomTextEdit::SpareQueryA() {
  auto* vi = dynamic_cast<TuiCustomTextEditViewInfo*>(EditViewInfo());
  return vi != nullptr ? vi->GetTextBaseline() : 0;
}

// ---- the painted text ----

void TuiCustomTextEdit::SetFindSelection(bool Value) {
  if (FFindSelection == Value) return;
  FFindSelection = Value;
  // A fixed list paints its completed tail highlighted only while the flag is on.
  if (TextProperties()->GetEditingStyle() == tekFixedList) RefreshDrawnValue();
}

void TuiCustomTextEdit::RefreshDrawnValue() {
  if (IsBeingDestroyed()) return;
  auto* vi = dynamic_cast<TuiCustomTextEditViewInfo*>(EditViewInfo());
  if (vi == nullptr) return;
  {
    std::unique_ptr<TuiCustomEditViewData> vd(BuildViewData());
    if (auto* textData = dynamic_cast<TuiCustomTextEditViewData*>(vd.get()))
      textData->SetViewInfoText(Variant(InnerText()), vi);
  }
  if (!HandleAllocated()) return;
  RecalculateAtCursor();
  SetPaintedSelection(vi);
  const RECT whole{0, 0, GetWidth(), GetHeight()};
  ::InvalidateRect(WindowHandle(), &whole, FALSE);
}

void TuiCustomTextEdit::SetPaintedSelection(TuiCustomTextEditViewInfo* AViewInfo) {
  TuiCustomTextEditProperties* p = TextProperties();
  const TuiTextEditingKind kind = p->GetEditingStyle();
  if (kind != tekFixedList && kind != tekNoEdit) return;
  AViewInfo->SelectionStart = 0;
  AViewInfo->SelectionLength = 0;
  if (kind == tekNoEdit || !FFindSelection || !p->GetFixedListHighlight()) return;
  if (AViewInfo->SelectionBar) {
    AViewInfo->SelectionLength = static_cast<Integer>(AViewInfo->DisplayText.size()) - SelLength();
    AViewInfo->SelectionTextColor = clHighlight;
    AViewInfo->SelectionBackgroundColor = clHighlightText;
  } else {
    AViewInfo->SelectionStart = SelStart();
    AViewInfo->SelectionLength = SelLength();
    AViewInfo->SelectionTextColor = clHighlightText;
    AViewInfo->SelectionBackgroundColor = clHighlight;
  }
}
