#pragma once
// The chart panel's second layer: mouse zoom and panning settings, a background gradient, a back
// image, the panel background (shadow, fill, image, frame), the XOR zoom rectangle, and the draw,
// scroll and zoom events.
#include <memory>

#include "chart/canvas/PlotGradient.h"
#include "chart/panel/PlotPanel.h"
#include "chart/panel/PlotShape.h"

enum TPlotZoomDirection { tzdHorizontal, tzdVertical, tzdBoth };
DECLARE_ENUM_NAMES(TPlotZoomDirection, "tzdHorizontal", "tzdVertical", "tzdBoth")
enum TPanningMode { pmNone, pmHorizontal, pmVertical, pmBoth };
DECLARE_ENUM_NAMES(TPanningMode, "pmNone", "pmHorizontal", "pmVertical", "pmBoth")

class TPlotZoomBrush : public TChartBrush {
  DECLARE_METACLASS(TPlotZoomBrush, TChartBrush)
  DECLARE_PUBLISHED_TABLE
 public:
  TPlotZoomBrush();
};

class TPlotZoomPen : public TChartPen {
  DECLARE_METACLASS(TPlotZoomPen, TChartPen)
  DECLARE_PUBLISHED_TABLE
 public:
  TPlotZoomPen();
  TColor StoredDefaultColor = clWhite;

 private:
  bool IsColorStored() const { return GetColor() != StoredDefaultColor; }
};

class TPlotZoom : public TZoomPanning {
  DECLARE_METACLASS(TPlotZoom, TZoomPanning)
  DECLARE_PUBLISHED_TABLE
 public:
  TPlotZoom();
  ~TPlotZoom() override;
  void Assign(TPersistent* Source) override;

  bool Allow = true;
  bool Animated = false;
  int AnimatedSteps = 8;
  // Made on first read.
  TPlotZoomBrush* Brush() const;
  TPlotZoomBrush* BrushIfAny() const { return FBrush.get(); }
  void SetBrush(TPlotZoomBrush* Value);
  TPlotZoomDirection Direction = tzdBoth;
  TShiftState KeyShift;
  int MinimumPixels = 16;
  TMouseButton MouseButton = mbLeft;
  TPlotZoomPen* Pen() const;
  TPlotZoomPen* PenIfAny() const { return FPen.get(); }
  void SetPen(TPlotZoomPen* Value);
  bool UpLeftZooms = false;

 private:
  mutable std::unique_ptr<TPlotZoomBrush> FBrush;
  mutable std::unique_ptr<TPlotZoomPen> FPen;
};

// Draws Picture into Rect at depth Z by its placement mode (also used by shapes and walls).
void DrawBackPicture(TBackImage* Picture, TCustomPlotPanel* Panel, const TRect& Rect, int Z);

class TCustomPlotPanelExtended : public TCustomPlotPanel {
  DECLARE_METACLASS(TCustomPlotPanelExtended, TCustomPlotPanel)
 public:
  explicit TCustomPlotPanelExtended(TComponent* AOwner);
  ~TCustomPlotPanelExtended() override;
  void Assign(TPersistent* Source) override;

  // New virtual slots, in order.
  virtual void FillPanelBackground(const TRect& Rect);
  virtual void DrawPanelBackground(const TRect& Rect);
  // Dynamic.
  virtual void UndoZoom();

  void FillPanelColor(const TRect& Rect, TColor Colour, int Corner);
  void DrawBackImage(const TRect& Rect, int Z);
  void DrawZoomRectangle();
  bool HasBackImage() const;

  TPanningMode GetAllowPanning() const { return FAllowPanning; }
  void SetAllowPanning(TPanningMode Value) { FAllowPanning = Value; }
  // Made on first read.
  TPlotGradient* Gradient() const;
  TPlotGradient* GradientIfAny() const { return FGradient.get(); }
  void SetGradient(TPlotGradient* Value);
  TPlotZoom* Zoom() const { return FZoom.get(); }
  void SetZoom(TPlotZoom* Value);
  TBackImage* BackImage() const;
  TBackImage* BackImageIfAny() const { return FBackImage.get(); }
  void SetBackImage(TBackImage* Value);
  bool GetBackImageInside() const;
  void SetBackImageInside(bool Value);
  TPlotBackImageMode GetBackImageMode() const { return BackImage()->GetMode(); }
  void SetBackImageMode(TPlotBackImageMode Value) { BackImage()->SetMode(Value); }
  // The Transparent flag of the back image's graphic; False, and not kept, without one.
  bool GetBackImageTransp() const;
  void SetBackImageTransp(bool Value);

 protected:
  void DefineProperties(TFiler* Filer) override;

  TPanningMode FAllowPanning = pmBoth;
  mutable std::unique_ptr<TPlotGradient> FGradient;
  std::unique_ptr<TPlotZoom> FZoom;

 public:
  bool ZoomApplied = false;

 protected:
  mutable std::unique_ptr<TBackImage> FBackImage;

 public:
  TNotifyEvent OnAfterDraw, OnScroll, OnUndoZoom, OnZoom;
};
