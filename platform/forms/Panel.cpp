/*
 * Paints a panel from the outside in: outer bevel, border in the panel's own colour, inner bevel,
 * background, caption. AdjustClientRect adds up the same widths that Paint draws, which keeps
 * aligned children inside the frame. Setters that alter those widths therefore go through Changed,
 * which realigns as well as repaints.
 */
#include "platform/forms/Panel.h"

#include "platform/rtl/PropInfo.h"

DEFINE_METACLASS(TCustomPanel)
DEFINE_METACLASS(TPanel)

BEGIN_MESSAGE_TABLE(TCustomPanel)
  MESSAGE_HANDLER(CM_TEXTCHANGED, &TCustomPanel::CMTextChanged)
END_MESSAGE_TABLE

BEGIN_PUBLISHED_TABLE(TPanel)
  Prop("Alignment", &Self::GetAlignment, &Self::SetAlignment).Default(taCenter),
  Prop("BevelInner", &Self::GetBevelInner, &Self::SetBevelInner).Default(bvNone),
  Prop("BevelOuter", &Self::GetBevelOuter, &Self::SetBevelOuter).Default(bvRaised),
  Prop("BevelWidth", &Self::GetBevelWidth, &Self::SetBevelWidth).Default(1),
  Prop("BorderWidth", &Self::GetBorderWidth, &Self::SetBorderWidth).Default(0),
  Prop("BorderStyle", &Self::GetBorderStyle, &Self::SetBorderStyle).Default(bsNone),
  Prop("Caption", &Self::Caption, &Self::SetCaption).Stored(&Self::IsCaptionStored),
  Prop("Color", &Self::GetColor, &Self::SetColor).Default(clBtnFace).WithIdents(ColorIdents()),
  Prop("ParentColor", &Self::GetParentColor, &Self::SetParentColor).Default(false),
  Prop("OnEnter", &Self::OnEnter),
  Prop("OnExit", &Self::OnExit),
END_PUBLISHED_TABLE

void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width) {
  Canvas->Pen()->SetWidth(1);
  // Right and bottom lie one past the last pixel, but lines are drawn on the pixels themselves, so
  // both are pulled in for the loop.
  --Rect.right;
  --Rect.bottom;
  for (int i = 0; i < Width; ++i) {
    Canvas->Pen()->SetColor(TopColor);
    Canvas->Polyline({TPoint{Rect.left, Rect.bottom}, TPoint{Rect.left, Rect.top}, TPoint{Rect.right, Rect.top}});
    Canvas->Pen()->SetColor(BottomColor);
    // A polyline leaves out its end point, so it runs to left - 1 to cover the corner pixel at
    // left.
    Canvas->Polyline({TPoint{Rect.right, Rect.top}, TPoint{Rect.right, Rect.bottom}, TPoint{Rect.left - 1, Rect.bottom}});
    InflateRect(&Rect, -1, -1);
  }
  // For 0,0,10,10 and a Width of 2 the loop ends at 2,2,7,7, and this makes it 2,2,8,8.
  ++Rect.right;
  ++Rect.bottom;
}

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  ControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque,
                               csDoubleClicks, csReplicatable};
  SetBounds(0, 0, 185, 41);
  // These values match the defaults in TPanel's published table and should change together with
  // them.
  SetParentColor(false);
  SetColor(clBtnFace);
}

void TCustomPanel::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  if (FBorderStyle == bsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomPanel::Changed() {
  Realign();
  Invalidate();
}

void TCustomPanel::SetAlignment(TAlignment Value) {
  FAlignment = Value;
  Invalidate();
}
void TCustomPanel::SetBevelInner(TBevelCut Value) {
  FBevelInner = Value;
  Changed();
}
void TCustomPanel::SetBevelOuter(TBevelCut Value) {
  FBevelOuter = Value;
  Changed();
}
void TCustomPanel::SetBevelWidth(Integer Value) {
  // At least 1: a bevel is switched off with bvNone, not by its width.
  FBevelWidth = Value < 1 ? 1 : Value;
  Changed();
}
void TCustomPanel::SetBorderWidth(Integer Value) {
  FBorderWidth = Value < 0 ? 0 : Value;
  Changed();
}
void TCustomPanel::SetBorderStyle(TFormBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  // The edge is a window style set in CreateParams, so the window has to be made again.
  RecreateWnd();
}

void TCustomPanel::AdjustClientRect(TRect& Rect) {
  TCustomControl::AdjustClientRect(Rect);
  // With BorderWidth 2, BevelWidth 1 and only the outer bevel, each side moves in by 3.
  int inset = FBorderWidth;
  if (FBevelOuter != bvNone) inset += FBevelWidth;
  if (FBevelInner != bvNone) inset += FBevelWidth;
  InflateRect(&Rect, -inset, -inset);
}

void TCustomPanel::Paint() {
  TRect r = GetClientRect();
  auto bevel = [&](TBevelCut cut) {
    if (cut == bvNone) return;
    // bvSpace falls through to the panel's own colour: it takes up room but shows no edge.
    const TColor top = cut == bvLowered ? clBtnShadow : cut == bvRaised ? clBtnHighlight : GetColor();
    const TColor bottom = cut == bvLowered ? clBtnHighlight : cut == bvRaised ? clBtnShadow : GetColor();
    Frame3D(Canvas(), r, top, bottom, FBevelWidth);
  };
  bevel(FBevelOuter);
  Frame3D(Canvas(), r, GetColor(), GetColor(), FBorderWidth);
  bevel(FBevelInner);
  Canvas()->Brush()->SetColor(GetColor());
  Canvas()->Brush()->SetStyle(bsSolid);
  Canvas()->FillRect(r);
  const AnsiString text = Caption();
  if (text.empty()) return;
  // Indexed by TAlignment, so the order must follow that enum.
  static const UINT kAlign[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  Canvas()->Font()->Assign(Font());
  // A clear brush keeps the caption from painting a box behind its letters.
  Canvas()->Brush()->SetStyle(bsClear);
  HDC dc = Canvas()->Handle();
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r,
            DT_EXPANDTABS | DT_VCENTER | DT_SINGLELINE | kAlign[FAlignment]);
}

void TCustomPanel::CMTextChanged(TMessage&) { Invalidate(); }
