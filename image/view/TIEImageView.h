#pragma once
// The image view control: a stack of layers shown zoomed and scrolled through a 24-bit back buffer,
// with background styles, a selection mask, and I/O and processing components of its own created on
// first use. The back buffer is re-rendered only when something visible changed.
#include <functional>
#include <memory>
#include <vector>

#include "image/model/resample/IEResampleFilters.h"
#include "image/model/viewsupport/IEViewParams.h"
#include "image/proc/TIEImageProc.h"
#include "image/view/IEViewTypes.h"
#include "image/view/TIELayer.h"
#include "image/view/transitions/TIETransitionEffects.h"
#include "image/viewbase/IEViewServices.h"
#include "image/viewbase/TIEView.h"
#include "platform/forms/Memo.h"
#include "platform/gdi/GdiTypes.h"

class TIEBitmap;
class TIEMask;
class TIEImageIO;
class TIEDirectShow;
class TIEImageProc;
class TBitmap;
class TPicture;
class TTimer;
class TMemoryStream;

// A polygon point of the selection outline, in bitmap pixels.
using TIEPolyPoint = TPoint;

// The selection outline: sub-polygons separated by (PolygonSeparator, PolygonSeparator). Points
// grows in blocks of 64 entries; Count entries are used.
struct TIESelOutline {
  std::vector<TIEPolyPoint> Points;
  Integer Count = 0;
  TColor Color1 = 0, Color2 = 0xFFFFFF;
  bool Animated = true;
  Integer Phase = 0;
  Integer DashCounter = 0;
  TCanvas* Canvas = nullptr;
  Integer X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  bool Visible = true;
  bool Sizeable = true;
};

class TIEImageView : public TIEView, public TIEImageViewServices {
  DECLARE_METACLASS(TIEImageView, TIEView)
  DECLARE_MESSAGE_TABLE
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TIEImageView(TComponent* AOwner);
  ~TIEImageView() override;

  // ---- image replacement
  void Blank();
  void Clear();
  void Assign(TPersistent* Source) override;
  void SetBackground(TColor Value) override;
  TBitmap* GetBitmap() override;
  TIEBitmap* GetIEBitmap() override;
  TIEBitmap* GetAlphaChannel() override;
  bool GetHasAlphaChannel() override;
  void RemoveAlphaChannel(bool Merge) override;
  void LockUpdate() override;
  Integer UnlockUpdate() override;
  Integer UnlockUpdateEx() override;
  void ImageChange() override;
  void SetIEBitmap(TIEBitmap* Bitmap);
  bool GetLegacyBitmap() const { return FLegacyBitmap; }
  void LockPaint();
  Integer UnlockPaint();
  Integer UpdateLockCount() const { return FUpdateCount; }
  Integer PaintLockCount() const { return FPaintLock; }

  // ---- virtual slots added here, in order
  virtual void SetScrollBars(TScrollStyle Value);
  virtual void SetMouseInteract(TIEMouseInteract Value);
  virtual void ViewChange(Integer Change);
  virtual Integer GetViewClientWidth();
  virtual Integer GetViewClientHeight();
  virtual bool HasParentWindow();
  virtual void SetOnProgress(TIEProgressEvent Value);
  virtual void SetOnFinishWork(TNotifyEvent Value);
  virtual TIEProgressEvent GetOnProgress();
  virtual TNotifyEvent GetOnFinishWork();
  virtual bool IsEmpty();
  virtual void SetLayersCurrent(Integer Index);
  virtual void SetLegacyBitmap(bool Value);
  virtual void UpdateZoomTables();
  virtual void CalcVisibleRects();
  virtual void CalcExtents();
  virtual void LayerNotify(Integer Layer, TIELayerEvent Event);
  // RowCache: a std::vector<Byte*> of Dest's row addresses kept between calls, or nil.
  virtual void DrawLayersTo(TIEBitmap* Dest, void* RowCache, const TRect* ClipRect, bool DrawBackground,
                            bool DrawBoxes);
  virtual void SetZoomCore(double Value);
  virtual void SetZoomX(double Value);
  virtual void SetZoomY(double Value);
  // Whether something outside the view holds on to its back buffer (an open editor drawing its
  // background from it), which then may not pass to another view while this one is hidden.
  virtual bool KeepsBackBuffer() { return false; }

  // ---- framework overrides
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  void Update() override;

  // ---- components of the view
  TIEImageIO* GetIO();
  // The own I/O component when one was created, else null.
  TIEImageIO* OwnIO() const { return FImageIO; }
  TIEImageProc* GetProc();
  void SetOnSaveUndo(TIESaveUndoEvent Value);
  TIESaveUndoEvent& OnSaveUndo() { return FOnSaveUndo; }
  TNotifyEvent OnImageChange;
  TViewChangeEvent OnViewChange;
  TNotifyEvent OnPaint;
  TIEMouseInResizingGripEvent OnMouseInResizingGrip;
  TIEZoomEvent OnZoomIn;
  TIEZoomEvent OnZoomOut;
  TNotifyEvent OnDrawBackBuffer;
  TIELayerNotify OnLayerNotify;
  TIESpecialKeyEvent OnSpecialKey;
  TIEOnDrawPolygon OnDrawPolygon;
  TNotifyEvent OnDShowNewFrame;
  TNotifyEvent OnDShowEvent;
  TIEOnDrawBackground OnDrawBackground;
  TIEOnDrawCanvas OnDrawCanvas;
  TIEDrawLayerBoxEvent OnDrawLayerBox;
  TIEDrawLayerGrip OnDrawLayerGrip;
  TNotifyEvent OnSelectionChanging;
  TNotifyEvent OnSelectionChange;
  TNotifyEvent OnBeforeSelectionChange;
  TNotifyEvent OnMouseInSel;

  // ---- settings
  bool GetCenter() const { return FCenter; }
  void SetCenter(bool Value);
  TResampleFilter GetZoomFilter() const { return FZoomFilter; }
  void SetZoomFilter(TResampleFilter Value);
  bool GetDelayZoomFilter() const { return FDelayZoomFilter; }
  void SetDelayZoomFilter(bool Value) { FDelayZoomFilter = Value; }
  TIEBackgroundStyle GetBackgroundStyle() const { return FBackgroundStyle; }
  void SetBackgroundStyle(TIEBackgroundStyle Value);
  bool GetDrawVersion() const { return FDrawVersion; }
  void SetDrawVersion(bool Value);
  bool GetEnableAlphaChannel() const { return FEnableAlphaChannel; }
  void SetEnableAlphaChannel(bool Value);
  TPicture* GetWallPaper() const { return FWallPaper.get(); }
  void SetWallPaper(TPicture* Value);
  TIEWallPaperStyle GetWallPaperStyle() const { return FWallPaperStyle; }
  void SetWallPaperStyle(TIEWallPaperStyle Value);
  void SetChessboardStyle(Integer Size, TBrushStyle BrushStyle);
  Integer ChessboardSize() const { return FChessboardSize; }
  TBrushStyle ChessboardBrushStyle() const { return FChessboardBrushStyle; }
  TColor GetGradientEndColor() const { return FGradientEndColor; }
  void SetGradientEndColor(TColor Value) { FGradientEndColor = Value; }
  void SetSelColor1(TColor Value);
  void SetSelColor2(TColor Value);
  TIEMouseInteract GetMouseInteract() const { return FMouseInteract; }
  TScrollStyle GetScrollBars() const { return FScrollBars; }
  bool GetFlatScrollBars() const { return FFlatScrollBars; }
  void SetFlatScrollBars(bool Value);
  bool GetDoubleBuffer() const { return FDoubleBuffer; }
  void SetDoubleBuffer(bool Value) { FDoubleBuffer = Value; }
  bool GetAutoFit() const { return FAutoFit; }
  void SetAutoFit(bool Value);
  bool GetAutoStretch() const { return FAutoStretch; }
  void SetAutoStretch(bool Value);
  bool GetAutoShrink() const { return FAutoShrink; }
  void SetAutoShrink(bool Value);
  TIESelectionBase GetSelectionBase() const { return FSelectionBase; }
  void SetSelectionBase(TIESelectionBase Value) { FSelectionBase = Value; }
  TIESelectionOptions GetSelectionOptions() const { return FSelectionOptions; }
  void SetSelectionOptions(TIESelectionOptions Value);
  void SetSelectionAspectRatio(double Ratio);
  double GetSelectionAspectRatio() const { return FSelectionAspectRatio; }
  bool GetPixelGrid() const { return FPixelGrid; }
  void SetPixelGrid(bool Value);
  TCursor GetCursor() const { return FCursor; }
  void SetCursor(TCursor Value);
  void SetTempCursor(TCursor Value);
  void RestoreCursor();
  bool GetAutoCursors() const { return FAutoCursors; }
  void SetAutoCursors(bool Value) { FAutoCursors = Value; }
  AnsiString GetIEImageVersion() const { return "2.3.0"; }
  void SetIEImageVersion(AnsiString) {}
  TIETransitionStepEvent GetOnTransitionStep() const { return FTransition->OnTransitionStep; }
  void SetOnTransitionStep(TIETransitionStepEvent Value) { FTransition->OnTransitionStep = std::move(Value); }
  TNotifyEvent GetOnTransitionStop() const { return FTransition->OnTransitionStop; }
  void SetOnTransitionStop(TNotifyEvent Value) { FTransition->OnTransitionStop = std::move(Value); }
  TIETransitionEffects* Transition() const { return FTransition.get(); }
  // A transition in two steps: PrepareTransition takes the picture the view shows now; after the
  // caller's change RunTransition paints the new picture at the client size and plays transition
  // Transition (1..163) from the one to the other. False, with nothing started, without a prepared
  // picture or for another number.
  void PrepareTransition();
  bool RunTransition(Integer Transition, Cardinal Duration = 1000, Byte Timing = 0, bool FinalRefresh = true);
  // Pans and zooms over Image from the rectangle From to the rectangle To (Image's pixels).
  bool RunPanZoom(TIEBitmap* Image, const TRect& From, const TRect& To, Cardinal Duration = 1000, Byte Timing = 0,
                  bool FinalRefresh = false);
  TIEScrollBarParams* HScrollBarParams() const { return FHScrollBarParams.get(); }
  TIEScrollBarParams* VScrollBarParams() const { return FVScrollBarParams.get(); }
  TIEMouseWheelParams* MouseWheelParams() const { return FMouseWheelParams.get(); }
  TIEMask* SelectionMask() const { return FSelectionMask.get(); }
  TIEMask* SelectionMask() override { return FSelectionMask.get(); }
  bool Selected() const { return FSelected; }
  bool Selected() override { return FSelected; }
  TIEPolyPoint* GetPolySelPoints() override;
  Integer GetPolySelCount() override;
  bool GetShiftAddsSelection() const { return FShiftAddsSelection; }

  // ---- zoom, scrolling and layout
  double GetZoom() const { return FZoomX; }
  void SetZoom(double Value);
  double GetZoomX() const { return FZoomX; }
  double GetZoomY() const { return FZoomY; }
  void ApplyZoomX(double Value);
  void ApplyZoomY(double Value);
  Integer GetViewX() const { return FViewX; }
  Integer GetViewY() const { return FViewY; }
  void SetViewX(Integer Value);
  void SetViewY(Integer Value);
  void SetViewXY(Integer X, Integer Y);
  void GetMaxViewXY(Integer& MaxX, Integer& MaxY);
  bool HasScrollRange();
  void Fit();
  double GetFitZoom();
  double GetOptimalZoom(Integer Width, Integer Height, Integer AvailW, Integer AvailH, bool CanStretch,
                        bool CanShrink);
  void ZoomAt(Integer X, Integer Y, double Zoom, bool Center);
  Integer XScr2Bmp(Integer X);
  Integer YScr2Bmp(Integer Y);
  Integer XBmp2Scr(Integer X);
  Integer YBmp2Scr(Integer Y);
  Integer OffsetX() const { return FOffsetX; }
  Integer OffsetY() const { return FOffsetY; }
  Integer ExtentX() const { return FExtentX; }
  Integer ExtentY() const { return FExtentY; }
  Integer VisibleW() const { return FVisibleW; }
  Integer VisibleH() const { return FVisibleH; }
  Integer FirstBmpX() const { return FFirstBmpX; }
  Integer FirstBmpY() const { return FFirstBmpY; }
  Integer BmpVisW() const { return FBmpVisW; }
  Integer BmpVisH() const { return FBmpVisH; }
  Integer DispW() const { return FDispW; }
  Integer DispH() const { return FDispH; }
  Integer ImageWidth() const { return FIEBitmapWidth; }
  Integer ImageHeight() const { return FIEBitmapHeight; }
  double ScrollFactorX() const { return FScrollFactorX; }
  double ScrollFactorY() const { return FScrollFactorY; }
  bool HScrollBarShown() const { return FHScrollBarShown; }
  bool VScrollBarShown() const { return FVScrollBarShown; }
  Integer FilterDelayCountdown() const { return FFilterDelayCount; }
  // The four lookup tables from the current scroll position: screen offset (from OffsetX) to
  // bitmap column, bitmap column (from FirstBmpX) to screen offset; counts as the layout gives them.
  const Integer* ScrToBmpXBase() const { return FScrToBmpXBase; }
  const Integer* ScrToBmpYBase() const { return FScrToBmpYBase; }
  const Integer* BmpToScrXBase() const { return FBmpToScrXBase; }
  const Integer* BmpToScrYBase() const { return FBmpToScrYBase; }
  Integer CountScrX() const { return FCountScrX; }
  Integer CountScrY() const { return FCountScrY; }
  Integer CountBmpX() const { return FCountBmpX; }
  Integer CountBmpY() const { return FCountBmpY; }

  // ---- painting
  void PaintBackBuffer(const TRect& Rect);
  // Gives the back buffer room for the client, taking a hidden view's buffer when one fits.
  void SizeBackBuffer(Integer Width, Integer Height);
  bool LendsBackBuffer(Integer Width, Integer Height);
  // The part of Dest drawn: of the back buffer, what the client shows.
  Integer DrawnWidth(TIEBitmap* Dest);
  Integer DrawnHeight(TIEBitmap* Dest);
  void LayersDrawTo(TIEBitmap* Dest) override;
  void InvalidateRectBuffer(const TRect& Rect);
  void DrawVersionText();
  // The own I/O component's media holder while it renders video into this view, else nullptr.
  TIEDirectShow* ShowingVideo();
  // Places the video on the current layer's last drawn rectangles.
  void PlaceVideo(TIEDirectShow& Video);
  Integer LayerGripAt(Integer X, Integer Y);
  void GetLayerGrips(Integer Layer, TRect (&Rects)[8]);
  void DrawBackgroundTo(TCanvas* ACanvas);
  TBitmap* GetBackBufferBitmap();
  TIEBitmap* BackBuffer() const { return FBackBuffer.get(); }
  bool BackBufferDirty() const { return FBackBufferDirty; }
  Integer MinLayerSize() const { return FMinLayerSize; }

  // ---- layers
  Integer GetLayersCount() const { return static_cast<Integer>(FLayers.size()); }
  Integer GetLayersCount() override { return static_cast<Integer>(FLayers.size()); }
  TIEBitmap* GetLayerBitmap(Integer Index) override { return GetLayer(Index)->Bitmap; }
  TIELayer* GetLayer(Integer Index) const { return FLayers[static_cast<std::size_t>(Index)].get(); }
  TIELayer* GetCurrentLayer() const;
  // Makes Index current even when it is not selectable, without carrying the selection: the
  // layers file reads and writes each layer's own image through the view's I/O component.
  void SetLayersCurrentForIO(Integer Index);
  Integer LayersCurrent() const { return FLayersCurrent; }
  Integer LayersCurrent() override { return FLayersCurrent; }
  Integer LayersAdd() override;
  void LayersRemove(Integer Index);
  void LayersClear() override;
  TIELayerProps GetLayerProps(Integer Index) override { return GetLayer(Index)->GetProps(); }
  void SetLayerProps(Integer Index, const TIELayerProps& Props) override { GetLayer(Index)->SetProps(Props); }
  // The layers block ("IEIMAGELAYERS"); Format as IELayersSaveToStream takes it.
  void LayersSaveToStream(TStream& Stream, Integer Format);
  bool LayersLoadFromStream(TStream& Stream) override;
  bool LayersLoadFromFile(const AnsiString& FileName) override;
  Integer FindLayerAt(Integer X, Integer Y);
  void LayersSync();
  bool GetLayersSync() const { return FLayersSync; }
  void SetLayersSync(bool Value);

  // ---- selection (outline in bitmap pixels of the current layer; callers' coordinates read
  // according to SelectionBase)
  void Deselect();
  void EndSelect();
  virtual void SelectRect(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer Op);
  virtual void AddSelPoint(Integer X, Integer Y);
  virtual void PolygonToMask();
  virtual void ShiftSelection(Integer DX, Integer DY);
  void AppendSelPoint(Integer X, Integer Y);
  void MoveSelection(Integer DX, Integer DY);
  Integer MoveSelectionBy(Integer State, Integer DX, Integer DY, bool CutBorders);
  void BuildRectSelection(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer Op, bool Square, bool KeepInside);
  static bool IsRectanglePolygon(const TIEPolyPoint* Points, Integer Count);
  Integer SelX1();
  Integer SelY1();
  Integer SelX2();
  Integer SelY2();
  TIESelOutline* OwnOutline() const { return FOwnOutline.get(); }
  void ClearSelOutline(TIESelOutline* R);
  void AddSelOutlinePoint(TIESelOutline* R, Integer X, Integer Y);
  void AddSelOutlinePointPaint(TIESelOutline* R, Integer X, Integer Y);
  void AddSelSeparator(TIESelOutline* R);
  void StartNewSelPolygon();
  void RemoveLastSelPolygon(TIESelOutline* R);
  void TrimSelOutline(TIESelOutline* R);
  void ShowSelOutline(bool Redraw);
  void HideSelOutline(bool Repaint);
  // Grips, dashed polygons or the mask border of every visible outline; the selection timer as
  // Sender advances the dashes.
  void DrawSelOutlines(TObject* Sender, bool CheckLock);
  TTimer* SelectionTimer() const { return FSelectionTimer.get(); }
  // The millisecond clock the outline drawing times itself with (GetTickCount unless set).
  void SetTickClock(std::function<DWORD()> Clock) { FTickClock = std::move(Clock); }
  Integer MaskBorderPhase() const { return FOutlinePhase; }
  Integer GetGripSize() const { return FGripSize; }
  void SetGripSize(Integer Value) { FGripSize = Value; }
  bool GetMidSideGrips() const { return FMidSideGrips; }
  void SetMidSideGrips(bool Value) { FMidSideGrips = Value; }

  void BuildCircleSelection(Integer X, Integer Y, TShiftState Shift);
  void DragRectSelection(Integer X, Integer Y, TShiftState Shift);
  Integer DragSelectionGrip(Integer Grip, Integer X, Integer Y, bool Constrain);
  Integer SelGripAt(Integer X, Integer Y);
  Integer SelGripAtUnlessShift(Integer X, Integer Y, TShiftState Shift);
  Integer SelMoveHitTest(Integer X, Integer Y, TShiftState Shift);
  void SelectMagicWand(Integer X, Integer Y, Integer Op);
  void ZoomSelection(bool Uniform);
  // A view that shows the whole image with a frame (its selection) over this view's visible part;
  // dragging the frame scrolls this view.
  void SetNavigator(TIEImageView* View);
  TIEImageView* GetNavigator() const { return FNavigator; }
  bool GetForceSquare() const { return FForceSquare; }
  void SetForceSquare(bool Value) { FForceSquare = Value; }
  void SetFixedSelectionSize(Integer W, Integer H) {
    FFixedSelectionWidth = W;
    FFixedSelectionHeight = H;
  }
  void SetMagicWand(bool Dilate, Integer Tolerance, Integer Mode) {
    FMagicWandMaxFilter = Dilate;
    FMagicWandTolerance = Tolerance;
    FMagicWandMode = Mode;
  }

  // ---- mouse interaction
  bool AutoScrollToCursor();
  void ResizeLayerByGrip(Integer X, Integer Y, bool Constrain);
  double GetDragScrollFactor() const { return FDragScrollFactor; }
  void SetDragScrollFactor(double Value) { FDragScrollFactor = Value; }
  bool GetSelectZoomUniform() const { return FSelectZoomUniform; }
  void SetSelectZoomUniform(bool Value) { FSelectZoomUniform = Value; }
  bool PolygonInProgress() const { return FPolygonInProgress; }
  Integer MoveState() const { return FMoveState; }
  TPoint StartPoint() const { return FStartPt; }
  TPoint CurrentPoint() const { return FCurPt; }
  TPoint LastPoint() const { return FLastPt; }
  TPoint RawLastPoint() const { return FRawLastPt; }

  // ---- selection stream
  void SaveSelectionToStream(TStream& Stream) override;
  bool LoadSelectionFromStream(TStream& Stream, Integer Mode) override;
  void PushSelection();
  bool PopSelection(bool Remove, Integer Mode);
  Integer SavedSelectionCount() const { return static_cast<Integer>(FSavedSelections.size()); }

  // ---- event callers
  void DoZoomIn(double& NewZoom);
  void DoZoomOut(double& NewZoom);
  void DoMouseInResizingGrip(TIEGrip Grip);
  void DoSelectionChanging();
  void DoSelectionChange();
  void DoBeforeSelectionChange();
  void DoMouseInSel();

 protected:
  void Paint() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // The video-drawing library realises its palette on the main form; the view repaints when that
  // changed something (or without a main form to ask).
  bool PaletteChanged(bool Foreground) override;

  // While a drawing of the current layer runs in DrawLayersTo.
  TIEBitmap* CurrentImage() const { return FIEBitmap; }
  // The gesture's press point in the image area and its current point (client), which the vector
  // view snaps and moves.
  TPoint& PressPointRef() { return FPressImgPt; }
  TPoint& CurrentPointRef() { return FCurPt; }

 private:
  void ForwardWorkEvents(TIEProgressEvent& Progress, TNotifyEvent& FinishWork);
  // ---- messages
  void WMSize(TMessage& M);
  void WMSetFocus(TMessage& M);
  void WMKillFocus(TMessage& M);
  void WMPaint(TMessage& M);
  void WMEraseBkgnd(TMessage& M);
  void WMNCPaint(TMessage& M);
  void WMHScroll(TMessage& M);
  void WMVScroll(TMessage& M);
  void WMLButtonDblClk(TMessage& M);
  void WMMouseWheel(TMessage& M);
  void CMWantSpecialKey(TMessage& M);
  void IEMDShowNewFrame(TMessage& M);
  void IEMDShowEvent(TMessage& M);

  // ---- helpers
  void DoEventSwapped(const TNotifyEvent& Event);
  void ReloadDelayCountdowns(bool ZoomDiffers);
  void SelTimerTick(TObject* Sender);
  void AutoScrollTick();
  // Repaints unless the update lock is held.
  void RepaintSel();
  void FullRepaintSel();
  // The own outline's polygon drawn dash by dash, and the grips of a sizeable rectangle.
  void DrawSelPolygon(TIESelOutline* R, Integer Index);
  void DrawSelGrips(TIESelOutline* R);
  void DrawSelLine(TIESelOutline* R, Integer X1, Integer Y1, Integer X2, Integer Y2);
  void DrawMaskBorder(TIESelOutline* R);
  // Caller coordinates to bitmap pixels of the current layer, by SelectionBase.
  Integer SelBaseX(Integer X);
  Integer SelBaseY(Integer Y);
  // Client point clamped to the current layer's client rectangle.
  TPoint ClampToLayer(Integer X, Integer Y);
  void SnapToLastSelPoint(TShiftState Shift, TPoint& P);
  void DrawPolygonRubberLine();
  // Closes a click-by-click polygon: last point trimmed, mask refilled.
  void ClosePolygonSelection(bool KeepMask);
  void RefreshNavigatorFrame();
  void NavigatorSelectionChanging(TObject* Sender);
  void RefillMask(TShiftState Shift);
  void TranslateSelOutline(TIESelOutline* R, Integer DX, bool CutBorders, Integer Height, Integer Width, Integer DY);
  // Runs a zoom core and brings layout, tables and window up to date.
  void ZoomAndShow(void (TIEImageView::*Core)(double), double Value);
  void ScrollMessage(TMessage& M, bool Horizontal);
  void LayoutScrollBars();
  void DoUpdate(bool Repeating);
  void FreeZoomTables();
  Integer SnapX(Integer V) const;
  Integer SnapY(Integer V) const;
  void RecomputeZoomRatios();
  void StoreCurrentIntoLayer();
  void PaintLayerBackground(TIEBitmap* Dest, const TRect* ClipRect, bool FirstLayerPhase, TIELayer* Layer);
  void DrawLayerBoxAndGrips(TIEBitmap* Dest, Integer Index);
  void DrawPixelGrid(TIEBitmap* Dest);
  void MagnifyLayer(TIEBitmap* Dest, TIELayer* Layer, TResampleFilter Filter);
  // Renders Source's rectangle into Dest through the renderer of the image model.
  void RenderLayer(TIEBitmap& Source, TIEBitmap& Dest, const TIELayerRect& DestRect, const TIELayerRect& SrcRect,
                   TIELayer* Layer, TResampleFilter Filter, bool UseTables, bool ReuseRows, const TRect* ClipRect,
                   void* RowCache);

  // ---- fields, in the order of the control's description
  bool FLegacyBitmap = true;
  bool FUseDrawDib = false;
  TCursor FChosenCursor = crDefault;
  TCursor FCursor = crDefault;
  bool FCenter = true;
  TResampleFilter FZoomFilter = rfNone;
  TResampleFilter FSavedZoomFilter = rfNone;
  bool FDelayZoomFilter = false;
  TIEBackgroundStyle FBackgroundStyle = iebsSolid;
  bool FMagicWandMaxFilter = false;
  Integer FMagicWandTolerance = 15;
  Integer FMagicWandMode = 0;
  double FScrollFactorX = 1.0, FScrollFactorY = 1.0;
  bool FPixelGrid = false;
  bool FVScrollBarShown = false, FHScrollBarShown = false;
  Integer FOutlinePhase = 0;
  bool FOutlinePaused = true;
  // OnProgress and OnFinishWork are TIEView's fields (the worker's messages fire them there).
  bool FFullRepaint = true;
  // Points of the gesture in progress (client coordinates).
  TPoint FStartPt{}, FPressImgPt{}, FCurPt{}, FLastPt{}, FRawLastPt{};
  Integer FPressViewX = 0, FPressViewY = 0, FPressSelCount = 0;
  TRect FGripStartBox{}, FLayerPressRect{};
  double FDragScrollFactor = 1.0;
  bool FSelectZoomUniform = true;
  TResampleFilter FPressZoomFilter = rfNone;
  bool FRectangleOutline = false;  // a moved rectangle: the mask is rebuilt from the outline at release
  bool FDrawVersion = false;
  double FSelectionAspectRatio = -1.0;
  Integer FFixedSelectionWidth = 100, FFixedSelectionHeight = 100;
  TIEImageView* FNavigator = nullptr;
  bool FNavigatorGuard = false;
  bool FLayoutGuard = false;
  bool FLayoutRunning = false;
  Integer FOutlineTimingShare = -20;
  // Keys of the last zoom-table build.
  double FZoomTableKeyX = -1.0, FZoomTableKeyY = -1.0;
  Integer FZoomTableKeyDispW = -1, FZoomTableKeyDispH = -1, FZoomTableKeyImageW = -1, FZoomTableKeyImageH = -1;
  Integer FFirstBmpX = 0, FFirstBmpY = 0, FBmpVisW = 0, FBmpVisH = 0, FDispW = 0, FDispH = 0;
  Integer FLastImageWidth = 0, FLastImageHeight = 0;
  std::unique_ptr<TIETransitionEffects> FTransition;
  std::unique_ptr<TBitmap> FTransitionFrom;  // the picture PrepareTransition took
  Integer FMinLayerSize = 2;
  bool FFlatScrollBars = false;
  HWND FLastPaintWnd = nullptr;
  bool FOutlineDrawingEnabled = true;
  std::unique_ptr<TPicture> FWallPaper;
  TIEWallPaperStyle FWallPaperStyle = iewoNormal;
  Integer FFilterDelayTicks = 4;
  Integer FOutlinePauseTicks = 2;
  Integer FFilterDelayCount = 0, FOutlinePauseCount = 0;
  bool FBackBufferDirty = true;
  std::unique_ptr<TIEBitmap> FBackBuffer;
  Integer FViewX = 0, FViewY = 0;
  double FZoomX = 100.0, FZoomY = 100.0;
  double FZoomD100X = 1.0, FZoomD100Y = 1.0, F100DZoomX = 1.0, F100DZoomY = 1.0;
  void* FDrawDibHandle = nullptr;
  TScrollStyle FScrollBars = ssBoth;
  Integer FUpdateCount = 0;
  Integer FOffsetX = 0, FOffsetY = 0, FVisibleW = 0, FVisibleH = 0, FExtentX = 0, FExtentY = 0;
  // The platform bitmap layer 0's first image wraps; the legacy bitmap is asked of the current image.
  std::unique_ptr<TBitmap> FLegacyTBitmap;
  BITMAPINFOHEADER FDibHeader{};
  RGBQUAD FDibPalette[2]{};
  bool FDoubleBuffer = true;
  bool FAutoFit = false;
  bool FInvalidateAfterLayout = true;
  bool FAutoStretch = false, FAutoShrink = false;
  // Selection state; the selection behaviour itself is built elsewhere.
  bool FSelected = false;
  bool FPolygonInProgress = false, FLassoInProgress = false, FRubberBand = false, FCircleSelecting = false;
  Integer FSelectionGrip = 0;
  Integer FMoveState = -1;
  std::unique_ptr<TIESelOutline> FOwnOutline;
  TIESelectionBase FSelectionBase = iesbClientArea;
  TIESelectionBase FSavedSelectionBase = iesbClientArea;
  TIESelectionOptions FSelectionOptions{iesoAnimated, iesoSizeable, iesoMoveable, iesoCanScroll};
  std::unique_ptr<TIEMask> FSelectionMask;
  Integer FMaskBitsPerPixel = 1;
  Integer FPolygonFillValue = 1;
  TColor FSelColor1 = 0, FSelColor2 = 0xFFFFFF;
  TColor FGripPenColor = 0, FGripBrushColor = 0xFFFFFF;
  TBrushStyle FGripBrushStyle = bsSolid;
  Integer FGripSize = 5;
  bool FMidSideGrips = true;
  Integer FChessboardSize = 16;
  TBrushStyle FChessboardBrushStyle = bsSolid;
  bool FForceSquare = false, FAutoScroll = false;
  std::vector<std::unique_ptr<TMemoryStream>> FSavedSelections;
  bool FShiftAddsSelection = true;
  TColor FGradientEndColor = 0xFF0000;
  Integer FPaintLock = 0;
  std::vector<TIESelOutline*> FOutlines;  // all outline records; the own one among them
  std::unique_ptr<TTimer> FSelectionTimer;
  std::unique_ptr<TTimer> FAutoScrollTimer;  // repeats a held drag's move while it scrolls
  TIEMouseInteract FMouseInteract;
  std::unique_ptr<TIEScrollBarParams> FVScrollBarParams, FHScrollBarParams;
  std::unique_ptr<TIEMouseWheelParams> FMouseWheelParams;
  bool FEnableAlphaChannel = false;
  TIEBitmap* FIEBitmap = nullptr;  // the current image
  TIEImageIO* FImageIO = nullptr;  // own components, owned by the view as their owner
  TIEImageProc* FImageProc = nullptr;
  std::vector<std::unique_ptr<TIELayer>> FLayers;
  Integer FLayersCurrent = 0;
  Integer FIEBitmapWidth = 0, FIEBitmapHeight = 0;
  bool FLayersSync = false;
  Integer FMovingLayer = -1;
  Integer FLayerGrip = 0;
  // Zoom tables with their bases at the current scroll position.
  std::vector<Integer> FScrToBmpX, FScrToBmpY, FBmpToScrX, FBmpToScrY;
  Integer* FScrToBmpXBase = nullptr;
  Integer* FScrToBmpYBase = nullptr;
  Integer* FBmpToScrXBase = nullptr;
  Integer* FBmpToScrYBase = nullptr;
  Integer FCountScrX = 0, FCountScrY = 0, FCountBmpX = 0, FCountBmpY = 0;
  // The visible part of the screen-to-bitmap tables, as the renderer's column and row maps.
  std::vector<Integer> FColumnMap, FRowMap;
  std::vector<Byte*> FBackBufferRows;  // the back buffer's row addresses
  bool FAutoCursors = false;
  std::function<DWORD()> FTickClock;
  TIESaveUndoEvent FOnSaveUndo;
  // Client size seen by the last layout.
  Integer FLayoutClientW = -1, FLayoutClientH = -1;
};

// Every image view that keeps a back buffer, for a view that comes up to take a hidden one's.
std::vector<TIEImageView*>& ImageViewsWithBackBuffers();
