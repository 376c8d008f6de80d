#pragma once
// Drop shadows of panels, legends, labels and texts: flat, fading bands, or smooth (blurred into the
// canvas's off-screen bitmap and multiplied onto it).
#include "chart/canvas/PlotCanvas.h"
#include "platform/rtl/NotifyEvent.h"

class TCanvas3D;
class TPlotCanvas3D;

using TPlotTransparency = int;  // 0 .. 100

class TPlotShadow : public TPersistent {
  DECLARE_METACLASS(TPlotShadow, TPersistent)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TPlotShadow(TNotifyEvent ChangeEvent = nullptr);
  void Assign(TPersistent* Source) override;
  void InitDefaults(TColor AColor, int ASize);

  bool Prepare(TCanvas3D* Canvas, const TRect& R, int Z);
  void Finish(TCanvas3D* Canvas);
  void Draw(TCanvas3D* Canvas, const TRect& R, int Z = 0, int RoundSize = 0);
  void DrawPolygon(TCanvas3D* Canvas, const TPointArray& Points);
  void DrawEllipse(TCanvas3D* Canvas, const TRect& R, int Z = 0);
  bool CanSmooth(TCanvas3D* Canvas) const;
  // The blurred shape multiplied onto the canvas's off-screen bitmap at R's top-left corner.
  void DrawSmooth(TCanvas3D* Canvas, const TRect& R, const TPointArray& Points, int RoundSize, bool IsPolygon,
                  bool IsEllipse);

  bool GetClip() const { return FClip; }
  void SetClip(bool Value) { Store(FClip, Value); }
  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value) { Store(FColor, Value); }
  int GetHorizSize() const { return FHorizSize; }
  void SetHorizSize(int Value) { Store(FHorizSize, Value); }
  bool GetSmooth() const { return FSmooth; }
  void SetSmooth(bool Value) { Store(FSmooth, Value); }
  int GetSmoothBlur() const { return FSmoothBlur; }
  void SetSmoothBlur(int Value) { Store(FSmoothBlur, Value); }
  TPlotTransparency GetTransparency() const { return FTransparency; }
  void SetTransparency(TPlotTransparency Value) { Store(FTransparency, Value); }
  int GetVertSize() const { return FVertSize; }
  void SetVertSize(int Value) { Store(FVertSize, Value); }
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool Value) { Store(FVisible, Value); }
  // The larger of the two offsets, signs kept; setting it sets both.
  int GetSize() const { return FVertSize > FHorizSize ? FVertSize : FHorizSize; }
  void SetSize(int Value);

  TNotifyEvent OnChange;
  TPlotBlend* Blend = nullptr;
  TColor StoredDefaultColor = clSilver;
  int StoredDefaultSize = 0;
  bool StoredDefaultVisible = true;
  bool WholeShapeShadow = false;

 private:
  template <typename T>
  void Store(T& Field, T Value) {
    if (Field == Value) return;
    Field = Value;
    if (OnChange) OnChange(this);
  }
  bool IsColorStored() const { return FColor != StoredDefaultColor; }
  bool IsHorizSizeStored() const { return FHorizSize != StoredDefaultSize; }
  bool IsVertSizeStored() const { return FVertSize != StoredDefaultSize; }
  bool IsVisibleStored() const { return FVisible != StoredDefaultVisible; }
  bool FClip = false;
  TColor FColor = clSilver;
  int FHorizSize = 0;
  bool FSmooth = true;
  int FSmoothBlur = 0;
  TPlotTransparency FTransparency = 0;
  int FVertSize = 0;
  bool FVisible = true;
};

// Blurs Source (W x Ht) with the shadow's kernel and multiplies it onto Target at (OX, OY) (into
// Source itself when Target is null). Clip: the DC whose clip region limits the target pixels, or null.
void SmoothShadowBlend(TBitmap* Source, TBitmap* Target, int OX, int OY, int RX, int RY, double Q, bool Full,
                       HDC Clip);
