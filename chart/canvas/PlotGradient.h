/*
 * Declares the settings of a colour gradient together with the methods that paint it, as a base
 * class and the variants that publish its properties. The simple setters go through Store, which
 * reports to OnChange only when a value differs, so an owner can redraw on real edits alone. A
 * gradient may own one nested gradient, created on demand and blended over its parent. The font
 * variant adds a flag that text drawing reads to colour the contours of the letters instead of
 * their interiors.
 */
#pragma once
// Colour gradients (settings classes that draw themselves on a chart canvas) and the hook that turns
// a gradient bitmap by its angle.
#include <memory>

#include "chart/canvas/PlotCanvas.h"
#include "platform/rtl/NotifyEvent.h"

class TSubGradient;

class TCustomPlotGradient : public TPersistent {
  DECLARE_METACLASS(TCustomPlotGradient, TPersistent)
 public:
  explicit TCustomPlotGradient(TNotifyEvent ChangeEvent = nullptr);
  // Defined in the source file because TSubGradient is still incomplete here, and unique_ptr needs
  // the full type to delete it.
  ~TCustomPlotGradient() override;
  void Assign(TPersistent* Source) override;

  void Draw(TPlotCanvas* Canvas, const TRect& R, int RoundSize = 0);
  // Paints radially whatever the Direction is, and accepts a rectangle with swapped edges, which
  // it normalises first.
  void DrawRadial(TPlotCanvas* Canvas, const TRect& R);
  void DrawPolygon(TPlotCanvas* Canvas, const TPointArray& Points);
  // The four corners share one depth Z and are projected before being filled.
  void DrawPolygon3D(TPlotCanvas* Canvas, TPoint P1, TPoint P2, TPoint P3, TPoint P4, int Z);

  int GetAngle() const { return FAngle; }
  void SetAngle(int Value) { Store(FAngle, Value); }
  int GetBalance() const { return FBalance; }
  void SetBalance(int Value) { Store(FBalance, Value); }
  TGradientDirection GetDirection() const { return FDirection; }
  void SetDirection(TGradientDirection Value) { Store(FDirection, Value); }
  TColor GetEndColor() const { return FEndColor; }
  void SetEndColor(TColor Value) { Store(FEndColor, Value); }
  // Returns clNone while the middle is off, even if FMidColor still holds an earlier colour.
  TColor GetMidColor() const { return FHasMiddle ? FMidColor : clNone; }
  void SetMidColor(TColor Value);
  int GetRadialX() const { return FRadialX; }
  void SetRadialX(int Value) { Store(FRadialX, Value); }
  int GetRadialY() const { return FRadialY; }
  void SetRadialY(int Value) { Store(FRadialY, Value); }
  TColor GetStartColor() const { return FStartColor; }
  void SetStartColor(TColor Value) { Store(FStartColor, Value); }
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool Value) { Store(FVisible, Value); }
  bool HasMiddle() const { return FHasMiddle; }
  // Made on first read, with this gradient's OnChange and Transparency 50.
  TSubGradient* SubGradient() const;
  // For callers that only want to look, such as drawing code: null means there is no nested
  // gradient, and none is created.
  TSubGradient* SubGradientIfAny() const { return FSubGradient.get(); }
  void SetSubGradient(TSubGradient* Value);

  TNotifyEvent OnChange;

 protected:
  // Skipping equal values avoids needless notifications. The field is written before Changed runs,
  // so the handler reads the new value.
  template <typename T>
  void Store(T& Field, T Value) {
    if (Field == Value) return;
    Field = Value;
    Changed();
  }
  void Changed() {
    // The sender is the object that changed, so a nested gradient sharing its parent's handler
    // passes itself, not the parent.
    if (OnChange) OnChange(this);
  }

 private:
  void DrawRotated(TPlotCanvas* Canvas, const TRect& R, int RoundSize);
  void DrawSubGradient(TPlotCanvas* Canvas, const TRect& R, int RoundSize);
  // The initial values here match the Default entries in the source file's property table; change
  // both together, or a new object would no longer agree with its published defaults.
  int FAngle = 0;
  int FBalance = 50;
  TGradientDirection FDirection = gdTopBottom;
  TColor FEndColor = clYellow;
  TColor FMidColor = clNone;
  int FRadialX = 0, FRadialY = 0;
  TColor FStartColor = clWhite;
  bool FVisible = false;
  bool FHasMiddle = false;
  // Mutable so that the const SubGradient() can create it on first read.
  mutable std::unique_ptr<TSubGradient> FSubGradient;
};

// Being a full gradient itself, it can hold a nested gradient of its own.
class TSubGradient : public TCustomPlotGradient {
  DECLARE_METACLASS(TSubGradient, TCustomPlotGradient)
  DECLARE_PUBLISHED_TABLE
 public:
  using TCustomPlotGradient::TCustomPlotGradient;
  int GetTransparency() const { return FTransparency; }
  void SetTransparency(int Value) { Store(FTransparency, Value); }

 private:
  // Handed to BeginBlending when the parent draws this gradient over itself.
  int FTransparency = 50;
};

// Adds no state; it exists to publish the common properties together with SubGradient.
class TPlotGradient : public TCustomPlotGradient {
  DECLARE_METACLASS(TPlotGradient, TCustomPlotGradient)
  DECLARE_PUBLISHED_TABLE
 public:
  using TCustomPlotGradient::TCustomPlotGradient;
};

class TPlotFontGradient : public TPlotGradient {
  DECLARE_METACLASS(TPlotFontGradient, TPlotGradient)
  DECLARE_PUBLISHED_TABLE
 public:
  using TPlotGradient::TPlotGradient;
  bool GetOutline() const { return FOutline; }
  void SetOutline(bool Value) { Store(FOutline, Value); }
  // Overridden to copy the outline flag, which the base Assign does not know; other gradient types
  // as Source leave the flag unchanged.
  void Assign(TPersistent* Source) override;

 private:
  bool FOutline = false;
};

// Turns Bitmap by the gradient's Angle; installed by the filters unit (null until then: angles draw
// as 0).
using TRotateGradientProc = void (*)(TCustomPlotGradient* Gradient, TBitmap* Bitmap);
extern TRotateGradientProc RotateGradientProc;

// ((Step + 1) / (Steps + 1)) ^ (Balance x 0.015 + 0.5).
double BalanceCurve(int Step, int Balance, int Steps);
// The colour of step I of N between the two (RGB values), linear for Balance 50.
COLORREF GradientStepColor(COLORREF First, COLORREF Last, int I, int N, int Balance);
