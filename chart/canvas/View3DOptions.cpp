/*
 * Stores the view settings and asks the panel to redraw itself when one really changes. The
 * published integer setters for elevation, rotation and zoom lead to the setters for real values,
 * and Store compares, stores and repaints for the settings without an event. Zoom and the two
 * offsets do the same by hand, because they also call a handler. Assign goes through these same
 * setters.
 */
#include "chart/canvas/View3DOptions.h"

#include <cmath>

#include "platform/rtl/Numbers.h"
#include "platform/rtl/PropInfo.h"

// The defaults below equal the initial field values in the class; change both together.
DEFINE_METACLASS(TView3DOptions)

BEGIN_PUBLISHED_TABLE(TView3DOptions)
  Prop("Elevation", &Self::GetElevation, &Self::SetElevation).Default(345),
  Prop("FontZoom", &Self::GetFontZoom, &Self::SetFontZoom).Default(100),
  Prop("HorizOffset", &Self::GetHorizOffset, &Self::SetHorizOffset).Default(0),
  Prop("OrthoAngle", &Self::GetOrthoAngle, &Self::SetOrthoAngle).Default(45),
  Prop("Orthogonal", &Self::GetOrthogonal, &Self::SetOrthogonal).Default(true),
  Prop("Perspective", &Self::GetPerspective, &Self::SetPerspective).Default(100),
  Prop("Rotation", &Self::GetRotation, &Self::SetRotation).Default(345),
  Prop("Tilt", &Self::GetTilt, &Self::SetTilt).Default(0),
  Prop("VertOffset", &Self::GetVertOffset, &Self::SetVertOffset).Default(0),
  Prop("Zoom", &Self::GetZoom, &Self::SetZoom).Default(100),
  Prop("ZoomText", &Self::GetZoomText, &Self::SetZoomText).Default(true),
END_PUBLISHED_TABLE

TView3DOptions::TView3DOptions(TControl* Panel) : Parent(Panel) {}

int TView3DOptions::rnd(double X) { return int(Round(X)); }

void TView3DOptions::Repaint() {
  if (Parent) Parent->Invalidate();
}

// There is no range check: the value is kept as given. An equal value ends here and causes no
// repaint.
template <typename T>
void TView3DOptions::Store(T& Field, T Value) {
  if (Field == Value) return;
  Field = Value;
  Repaint();
}

void TView3DOptions::SetElevationValue(double Value) { Store(FElevation, Value); }
void TView3DOptions::SetRotationValue(double Value) { Store(FRotation, Value); }
void TView3DOptions::SetFontZoom(int Value) { Store(FFontZoom, Value); }
void TView3DOptions::SetOrthogonal(bool Value) { Store(FOrthogonal, Value); }
void TView3DOptions::SetOrthoAngle(int Value) { Store(FOrthoAngle, Value); }
void TView3DOptions::SetPerspective(int Value) { Store(FPerspective, Value); }
void TView3DOptions::SetTilt(int Value) { Store(FTilt, Value); }
void TView3DOptions::SetZoomText(bool Value) { Store(FZoomText, Value); }

void TView3DOptions::SetZoomValue(double Value) {
  if (FZoom == Value) return;
  if (OnChangedZoom) OnChangedZoom(rnd(FZoom));
  FZoom = Value;
  Repaint();
}

void TView3DOptions::SetHorizOffset(int Value) {
  if (FHorizOffset == Value) return;
  FHorizOffset = Value;
  Repaint();
  // Called after the new offset is stored, so a handler can read it; true means horizontal.
  if (OnScrolled) OnScrolled(true);
}

void TView3DOptions::SetVertOffset(int Value) {
  if (FVertOffset == Value) return;
  FVertOffset = Value;
  Repaint();
  if (OnScrolled) OnScrolled(false);
}

// Reads the fields and not the rounding getters, so fractions of angles and zoom survive. Null or
// another class changes nothing, and Parent and the handlers stay.
void TView3DOptions::Assign(TPersistent* Source) {
  auto* o = dynamic_cast<TView3DOptions*>(Source);
  if (!o) return;
  SetElevationValue(o->FElevation);
  SetFontZoom(o->FFontZoom);
  SetHorizOffset(o->FHorizOffset);
  SetOrthoAngle(o->FOrthoAngle);
  SetOrthogonal(o->FOrthogonal);
  SetPerspective(o->FPerspective);
  SetRotationValue(o->FRotation);
  SetTilt(o->FTilt);
  SetVertOffset(o->FVertOffset);
  SetZoomValue(o->FZoom);
  SetZoomText(o->FZoomText);
}

double TView3DOptions::CalcOrthoRatio() const {
  if (!FOrthogonal) return 1.0;
  // Folds the angle as SetupProjection does: 120 becomes 60, a ratio of about 1.73, while 45 gives
  // 1.
  const int a = FOrthoAngle > 90 ? 180 - FOrthoAngle : FOrthoAngle;
  return std::tan(a * 0.017453292519943295);
}
