/*
 * Changes a rectangle's edges through one path and offers plain arithmetic on rectangles. The edge
 * setters and Assign both end in SetRect, which stores a value only if it differs and then calls
 * NotifyChange, so OnChange fires once for a real change. The free functions return new values and
 * leave their arguments alone.
 */
#include "controls/framework/base/Geometry.h"

#include "platform/rtl/PropInfo.h"

DEFINE_METACLASS(TuiRect)

BEGIN_PUBLISHED_TABLE(TuiRect)
  Prop("Left", &Self::Left, &Self::SetLeft).Default(0),
  Prop("Top", &Self::Top, &Self::SetTop).Default(0),
  Prop("Right", &Self::Right, &Self::SetRight).Default(0),
  Prop("Bottom", &Self::Bottom, &Self::SetBottom).Default(0),
  Prop("OnChange", &Self::OnChange),
END_PUBLISHED_TABLE

void TuiRect::Assign(TPersistent* Source) {
  // A source of another type is ignored. Only the edges are copied, not OnChange.
  if (auto* r = dynamic_cast<TuiRect*>(Source)) SetRect(r->FRect);
}

void TuiRect::SetRect(const TRect& AValue) {
  if (SameAs(AValue)) return;
  FRect = AValue;
  NotifyChange();
}

bool TuiRect::SameAs(const TRect& ARect) const { return uiRectSame(FRect, ARect); }

Integer TuiRect::GetSide(Integer AIndex) const {
  switch (AIndex) {
    case 0: return FRect.left;
    case 1: return FRect.top;
    case 2: return FRect.right;
    default: return FRect.bottom;
  }
}

void TuiRect::SetSide(Integer AIndex, Integer AValue) {
  // Edits a copy so that SetRect can compare old and new; an unknown index leaves the copy equal
  // and raises no change.
  TRect r = FRect;
  switch (AIndex) {
    case 0: r.left = AValue; break;
    case 1: r.top = AValue; break;
    case 2: r.right = AValue; break;
    case 3: r.bottom = AValue; break;
    default: break;
  }
  SetRect(r);
}

void TuiRect::NotifyChange() {
  if (OnChange) OnChange(this);
}

bool uiRectSame(const TRect& R1, const TRect& R2) {
  return R1.left == R2.left && R1.top == R2.top && R1.right == R2.right && R1.bottom == R2.bottom;
}

TRect uiRectGrow(const TRect& R, Integer DX, Integer DY) { return uiRectGrow(R, DX, DY, DX, DY); }

TRect uiRectGrow(const TRect& R, Integer DLeft, Integer DTop, Integer DRight, Integer DBottom) {
  return TRect{R.left - DLeft, R.top - DTop, R.right + DRight, R.bottom + DBottom};
}

TRect uiRectMove(const TRect& R, Integer DX, Integer DY) {
  return TRect{R.left + DX, R.top + DY, R.right + DX, R.bottom + DY};
}

TRect uiRectWithHorzBounds(const TRect& R, Integer ALeft, Integer AWidth) {
  return TRect{ALeft, R.top, ALeft + AWidth, R.bottom};
}

TRect uiRectCentred(const TRect& R, Integer AWidth, Integer AHeight) {
  TRect c;
  // Halving cuts off the fraction: 0 to 101 with width 30 gives 71 / 2 = 35, so 35 to 65. A size
  // larger than R sticks out on both sides.
  c.left = (R.left + R.right - AWidth) / 2;
  c.top = (R.top + R.bottom - AHeight) / 2;
  c.right = c.left + AWidth;
  c.bottom = c.top + AHeight;
  return c;
}

void InitGeometryUnit() { RegisterClass(TuiRect::StaticClass()); }
void DoneGeometryUnit() { UnRegisterClass(TuiRect::StaticClass()); }
