#pragma once
// Drawing made partly transparent: a blend saves the pixels of a rectangle when it begins and mixes
// them back over what was drawn meanwhile when it is applied.
#include <memory>

#include "chart/canvas/PlotCanvas.h"

class TPlotBlend : public TObject {
  DECLARE_METACLASS(TPlotBlend, TObject)
 public:
  TPlotBlend(TPlotCanvas* ACanvas, const TRect& R);
  void SetRectangle(const TRect& R);
  void Apply(int ATransparency);

  std::unique_ptr<TBitmap> Bitmap;
  TPlotCanvas* Canvas;
  TRect Rect = {};
  bool ValidSize = false;
};

// Mixes Saved over Target at (X, Y): Percent of the target's new drawing stays.
void BlendBitmaps(TBitmap* Saved, TBitmap* Target, TPoint Offset, double Percent);

// Smooth resampling of Source into Dest's size (Lanczos3, or Triangle when Fast).
void ResampleSmooth(TBitmap* Source, TBitmap* Dest, bool Fast = false);
float Lanczos3(float X);
float Triangle(float X);
