/*
 * Keeps the settings in private fields behind accessors, with integer faces for the published
 * properties. Elevation, rotation and zoom are stored as real numbers and have a second pair of
 * accessors that keeps the fraction. TPlotCanvas3D copies the values in SetupProjection and
 * CalcProjectionCentre, so a change shows once those run again.
 */
#pragma once
// The 3-D view a user chooses for a chart panel: elevation, rotation, tilt, perspective, zoom,
// offsets, or an oblique orthogonal view. Every change repaints the panel.
#include <functional>

#include "platform/forms/Controls.h"

class TView3DOptions : public TPersistent {
  DECLARE_METACLASS(TView3DOptions, TPersistent)
  DECLARE_PUBLISHED_TABLE
 public:
  // Panel: the chart panel repainted on every change (may be null).
  explicit TView3DOptions(TControl* Panel);
  void Assign(TPersistent* Source) override;
  void Repaint();
  double CalcOrthoRatio() const;

  // Rounded: writing this result back with SetElevation drops a fraction, 12.3 becoming 12.
  int GetElevation() const { return rnd(FElevation); }
  void SetElevation(int Value) { SetElevationValue(Value); }
  double ElevationValue() const { return FElevation; }
  void SetElevationValue(double Value);
  int GetRotation() const { return rnd(FRotation); }
  void SetRotation(int Value) { SetRotationValue(Value); }
  double RotationValue() const { return FRotation; }
  void SetRotationValue(double Value);
  int GetZoom() const { return rnd(FZoom); }
  void SetZoom(int Value) { SetZoomValue(Value); }
  double ZoomValue() const { return FZoom; }
  void SetZoomValue(double Value);
  int GetFontZoom() const { return FFontZoom; }
  void SetFontZoom(int Value);
  int GetHorizOffset() const { return FHorizOffset; }
  void SetHorizOffset(int Value);
  int GetVertOffset() const { return FVertOffset; }
  void SetVertOffset(int Value);
  bool GetOrthogonal() const { return FOrthogonal; }
  void SetOrthogonal(bool Value);
  int GetOrthoAngle() const { return FOrthoAngle; }
  void SetOrthoAngle(int Value);
  int GetPerspective() const { return FPerspective; }
  void SetPerspective(int Value);
  int GetTilt() const { return FTilt; }
  void SetTilt(int Value);
  bool GetZoomText() const { return FZoomText; }
  void SetZoomText(bool Value);

  // Empty until set; the setters test both handlers before calling them.
  std::function<void(bool Horizontal)> OnScrolled;
  std::function<void(int Zoom)> OnChangedZoom;
  // Not owned: it must outlive this object or be cleared, since Repaint calls it.
  TControl* Parent;

 private:
  static int rnd(double X);
  template <typename T>
  void Store(T& Field, T Value);
  double FElevation = 345;
  int FFontZoom = 100;
  int FHorizOffset = 0;
  bool FOrthogonal = true;
  // Degrees; above 90 the depth runs to the left.
  int FOrthoAngle = 45;
  // 0 or less turns perspective off.
  int FPerspective = 100;
  double FRotation = 345;
  int FTilt = 0;
  int FVertOffset = 0;
  // Percent: 100 gives a ZoomFactor of 1.
  double FZoom = 100;
  bool FZoomText = true;
};
