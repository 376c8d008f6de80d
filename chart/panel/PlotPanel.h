#pragma once
// The windowed control at the root of every chart: its 3-D canvas, border, shadow and 3-D options,
// the rectangle the chart is drawn in (PlotRect), the draw cycle onto its window or any canvas, the
// panel frame, mouse listeners, and bitmap and metafile export.
#include <array>
#include <memory>
#include <vector>

#include "chart/canvas/Canvas3D.h"
#include "chart/base/ChartTypes.h"
#include "chart/canvas/PlotPens.h"
#include "chart/canvas/PlotShadow.h"
#include "chart/canvas/View3DOptions.h"
#include "platform/forms/Metafile.h"
#include "platform/forms/Panel.h"

class TCustomPlotPanel;

// The platform panel without the caption that the component name would put there.
class TCustomPanelNoCaption : public TCustomPanel {
  DECLARE_METACLASS(TCustomPanelNoCaption, TCustomPanel)
 public:
  explicit TCustomPanelNoCaption(TComponent* AOwner);
};

// State of one mouse drag rectangle.
class TZoomPanning : public TPersistent {
  DECLARE_METACLASS(TZoomPanning, TPersistent)
 public:
  bool Dragging = false;
  int AnchorX = 0, AnchorY = 0;
  int CornerX = 0, CornerY = 0;

  void StartAt(int X, int Y);
  void OrderCorners();
};

class TPlotEvent : public TObject {
  DECLARE_METACLASS(TPlotEvent, TObject)
 public:
  TCustomPlotPanel* Sender = nullptr;
};

enum TPlotMouseAction { tmaDown, tmaUp, tmaMove };

class TPlotMouseEvent : public TPlotEvent {
  DECLARE_METACLASS(TPlotMouseEvent, TPlotEvent)
 public:
  TPlotMouseAction Event = tmaDown;
  TMouseButton Button = mbLeft;
  TShiftState Shift;
  int X = 0, Y = 0;
};

// Sent when View3D changes.
class TPlotView3DEvent : public TPlotEvent {
  DECLARE_METACLASS(TPlotView3DEvent, TPlotEvent)
};

class IPlotListener {
 public:
  virtual ~IPlotListener() = default;
  virtual void ReceiveEvent(TPlotEvent* Event) = 0;
};

// Borrowed references: a listener removes itself before it goes.
using TPlotEventListeners = std::vector<IPlotListener*>;

using TPlotPrintEvent = std::function<void(TCustomPlotPanel* Sender, TCanvas* Canvas, TRect& R)>;

// Unit flags.
extern bool ClipWhenPrinting;
extern bool ClipWhenMetafiling;
extern bool EraseBackground;
extern bool PanelDecorWhenPrinting;

// A 3-D frame of BevelWidth in the bevel's colours (a rounded outline with BorderRound > 0); R
// shrinks inside it. Panels and chart shapes draw their bevels with it.
void DrawPanelBevel(TCanvas3D* Canvas, TBevelCut Bevel, TRect& R, int BevelWidth, int BorderRound);

class TCustomPlotPanel : public TCustomPanelNoCaption {
  DECLARE_METACLASS(TCustomPlotPanel, TCustomPanelNoCaption)
  DECLARE_MESSAGE_TABLE
 public:
  explicit TCustomPlotPanel(TComponent* AOwner);
  ~TCustomPlotPanel() override;
  void Assign(TPersistent* Source) override;
  // A graphic or picture takes a copy of the panel as a bitmap.
  void AssignTo(TPersistent* Dest) override;
  void Invalidate() override;

  // New virtual slots, in order.
  virtual TColor PanelBackColor();
  virtual void DrawContents(const TRect& Rect) {}
  virtual void HandleCanvasChange(TObject* Sender);
  virtual void DrawToCanvas(TCanvas* Canvas, const TRect& Rect);
  virtual void GetPanelRect(TRect& Rect);

  void Draw();
  void DrawUnbuffered(TCanvas* Canvas, const TRect& Rect);
  void DrawToMetafileCanvas(TCanvas* Canvas, const TRect& Rect);
  std::unique_ptr<TBitmap> RenderBitmap(TColor BackColour, const TRect& Rect, TPixelFormat PixelFormat);
  std::unique_ptr<TBitmap> CreateBitmapImage();
  std::unique_ptr<TMetafile> RenderMetafile(bool Enhanced, const TRect& Rect);
  void CopyRectAsBitmap(const TRect& Rect);
  void CopyAsBitmap();
  void CopyRectAsMetafile(bool Enhanced, const TRect& Rect);
  void CopyAsMetafile(bool Enhanced);

  // Store Value in Field when it differs, then Invalidate; the setters of the panel and of every
  // element that belongs to it go through these.
  void SetStringValue(AnsiString& Field, const AnsiString& Value);
  void SetDoubleValue(double& Field, double Value);
  void SetColorValue(TColor& Field, TColor Value);
  void SetBooleanValue(bool& Field, bool Value);
  void SetIntegerValue(int& Field, int Value);
  void SetCanvasBrush(TColor Colour, TChartBrush* Brush, TColor BackColour);
  bool ClipAllowed();
  void ApplyRoundRegion();
  TPlotEvent* BroadcastEvent(TPlotEvent* Event);
  void BroadcastMouse(TPlotMouseAction Kind, TMouseButton Button, TShiftState Shift, int X, int Y);
  void CalcPlotRect();
  void UpdatePlotSize();
  // Border width, bevels and border pen: what the panel's frame takes inside its edge.
  int FrameWidth();

  TCanvas3D* Canvas3D() const { return FCanvas3D.get(); }
  TChartHiddenPen* Border() const { return FBorder.get(); }
  void SetBorder(TChartHiddenPen* Value);
  int GetBorderRound() const { return FBorderRound; }
  void SetBorderRound(int Value);
  TPlotShadow* Shadow() const { return FShadow.get(); }
  void SetShadow(TPlotShadow* Value);
  bool GetView3D() const { return FView3D; }
  void SetView3D(bool Value);
  TView3DOptions* View3DOptions() const { return FView3DOptions.get(); }
  void SetView3DOptions(TView3DOptions* Value);
  int GetMargin(int Side) const { return FMargins[size_t(Side)]; }
  void SetMargin(int Side, int Value);
  int GetMarginLeft() const { return FMargins[0]; }
  void SetMarginLeft(int Value) { SetMargin(0, Value); }
  int GetMarginTop() const { return FMargins[1]; }
  void SetMarginTop(int Value) { SetMargin(1, Value); }
  int GetMarginRight() const { return FMargins[2]; }
  void SetMarginRight(int Value) { SetMargin(2, Value); }
  int GetMarginBottom() const { return FMargins[3]; }
  void SetMarginBottom(int Value) { SetMargin(3, Value); }
  TPlotUnits GetMarginUnits() const { return FMarginUnits; }
  void SetMarginUnits(TPlotUnits Value);
  bool GetBufferedDrawing() const;
  void SetBufferedDrawing(bool Value);
  bool GetMonochrome() const;
  void SetMonochrome(bool Value);
  TZoomPanning* Panning() const { return FPanning.get(); }
  const TPlotEventListeners& Listeners() const { return FListeners; }
  // A listener is listed once; nil is ignored. Either may be called while a broadcast runs.
  void AddListener(IPlotListener* Listener);
  void RemoveListener(IPlotListener* Listener);

  // Fields, in order.
  bool UseZOrder = true;
  bool RepaintOnChange = true;
 protected:
  std::unique_ptr<TChartHiddenPen> FBorder;
  int FBorderRound = 0;
 public:
  bool MouseCancelled = false;
  TRect PanelBounds;
  int PlotWidth = 0, PlotHeight = 0;
  int PlotXCenter = 0, PlotYCenter = 0;
  TCanvas* ControlCanvas = nullptr;
  int ChartDepthY = 0;
 protected:
  std::array<int, 4> FMargins{3, 4, 3, 4};  // left, top, right, bottom
  TPlotUnits FMarginUnits = muPercent;
 public:
  TPlotPrintEvent OnBeforePrint;
  TCursor SavedCursor = crDefault;
 protected:
  std::unique_ptr<TZoomPanning> FPanning;
 public:
  bool IsPrinting = false;
  TRect PrintMargins{15, 15, 15, 15};
  bool PrintProportional = true;
  int PrintDetail = 0;
 protected:
  std::unique_ptr<TPlotShadow> FShadow;
  bool FView3D = true;
  std::unique_ptr<TView3DOptions> FView3DOptions;
 public:
  int ChartDepth = 0;
 protected:
  TPlotEventListeners FListeners;
  bool FRounding = false;  // re-entry guard of ApplyRoundRegion
 public:
  bool CustomPlotRect = false;
 protected:
  std::unique_ptr<TCanvas3D> FCanvas3D;
 public:
  TRect PlotRect;

 protected:
  void Paint() override;
  void Loaded() override;
  void DefineProperties(TFiler* Filer) override;
  void CreateParams(TCreateParams& Params) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void DblClick() override;
  void Resize() override;
  // Dynamic.
  virtual void DrawPanelFrame(const TRect& Rect);

 private:
  void CMMouseLeave(TMessage& M);
  void CMSysColorChange(TMessage& M);
  void WMGetDlgCode(TMessage& M);
  void WMEraseBkgnd(TMessage& M);
  void WMFocus(TMessage& M);
};
