#pragma once
// The vector objects of an image view: the records, the handles that address them, the drawing
// order, the selection, the shared bitmaps and the template from which new objects are made. The
// view derives from this store and supplies its resolution and its repaint through the hooks.
// Every change asks for a repaint (ObjectsChanged); the view renders once at its next paint.
#include <functional>
#include <memory>
#include <vector>

#include "image/model/bitmap/IEBitmap.h"
#include "image/view/IEVObjectRecord.h"
#include "platform/rtl/NotifyEvent.h"

class TPicture;

class TFont;

using TIEUserSelectObject = std::function<void(TObject* Sender, hobj hobj)>;
using TIEVNewObject = std::function<void(TObject* Sender, hobj hobj)>;
using TIEVObjectClickEvent = std::function<void(TObject* Sender, hobj hobj)>;
using TIEVObjectMoveResizeEvent =
    std::function<void(TObject* Sender, hobj hobj, Integer Grip, Integer& OffsetX, Integer& OffsetY)>;
using TIEVMeasureHintEvent = std::function<void(TObject* Sender, AnsiString& Text, double Value)>;
using TIEVDragLenEndEvent = std::function<void(TObject* Sender, double Value)>;
using TIEDrawObjectEvent = std::function<void(TObject* Sender, hobj hobj, TBitmap* Destination,
                                              const TRect& DestRect, bool DrawingAlpha, bool& Handled)>;
class TCanvas;
class TBitmap;

class TIEVObjectStore {
 public:
  struct TSharedBitmap {
    std::unique_ptr<TIEBitmap> Bitmap;  // nil: a free slot
    Integer RefCount = 0;
  };

  TIEVObjectStore();
  virtual ~TIEVObjectStore();
  TIEVObjectStore(const TIEVObjectStore&) = delete;
  TIEVObjectStore& operator=(const TIEVObjectStore&) = delete;

  // ---- the store
  hobj AddNewObject();
  hobj AddObjectFromRecord(const TIEVObjRecord& Record);
  void RemoveAllObjects();
  // Takes one object out: its record, its place in the drawing order and in the selection. Handles
  // are indexes: those of the objects after it go down by one, as in a list.
  void RemoveObject(hobj hobj);
  // Nil for handles that name no record (-3, -4, out of range).
  TIEVObjRecord* GetObjRecord(hobj hobj);
  const TIEVObjRecord* GetObjRecord(hobj hobj) const;
  TIEVObjRecord& ObjRecord(hobj hobj);  // raises EIEVObjectsError for a handle without a record
  Integer ObjectsCount() const { return static_cast<Integer>(FObjects.size()); }
  // Records the array holds room for (it grows by 522 at every multiple of 512).
  Integer ObjectsCapacity() const { return FCapacity; }
  const std::vector<hobj>& DrawingOrder() const { return FDrawOrder; }
  void GetObjectsExtent(TRect& Rect) const;
  void CopyObjectsTo(TIEVObjectStore& Dest);
  void CopyObjectTo(hobj hobj, TIEVObjectStore& Dest);
  TIEVObjRecord& Template() { return FTemplate; }

  // ---- accessors (each repaints unless hobj is the template)
  void SetObjKind(hobj hobj, TIEVObjectKind Kind);
  TIEVObjectKind GetObjKind(hobj hobj) { return ObjRecord(hobj).Kind; }
  void SetObjPenColor(hobj hobj, TColor Value);
  void SetObjUserData(hobj hobj, void* Value);
  void SetObjUserDataSize(hobj hobj, Integer Value);
  void SetObjStyle(hobj hobj, Byte Value);
  Byte GetObjStyle(hobj hobj) { return ObjRecord(hobj).Style; }
  void SetObjPolylineClosed(hobj hobj, bool Value);
  void SetObjPolylinePoints(hobj hobj, const TPoint* Points, Integer High);
  void SetObjPolylinePoints(hobj hobj, const std::vector<TPoint>& Points);
  void AddPolylinePoint(hobj hobj, Integer X, Integer Y);
  void SetObjTag(hobj hobj, Integer Value);
  Integer GetObjTag(hobj hobj) { return ObjRecord(hobj).Tag; }
  void SetObjName(hobj hobj, const AnsiString& Value);
  AnsiString GetObjName(hobj hobj) { return ObjRecord(hobj).Name; }
  void SetObjFont(hobj hobj, TFont& Font);
  void SetObjBitmap(hobj hobj, TIEBitmap* Bitmap);
  void SetObjBitmapIndex(hobj hobj, Integer Index);
  TIEBitmap* GetObjBitmap(hobj hobj);
  // A standard system icon by name ("IDI_HAND", "IDI_QUESTION" ...) drawn at Width x Height; an
  // unknown name or an empty size changes nothing.
  void SetObjIcon(hobj hobj, const AnsiString& IconName, Integer Height, Integer Width);

  // ---- geometry
  // The nearest visible object (selectable ones only with OnlySelectable), IEV_NONE when none.
  hobj FindObjectAt(Integer X, Integer Y, bool OnlySelectable, double& Distance);
  // Reduces a polyline to at most MaxPoints points; other kinds only repaint.
  void SimplifyPolyline(hobj hobj, Integer MaxPoints);
  // A box counts as filled in hit tests whatever its brush.
  bool BoxInside = false;

  // ---- drawing
  // Every object in drawing order onto Target (a platform-backed image), then the grips and, while
  // polylines are edited, their point dots.
  void DrawObjectsOverlay(TIEBitmap& Target);
  // One object; True when it was drawn. Factor: supersampling (1 or 2); AlphaTarget: the buffered
  // path's intermediate image, whose alpha channel carries the opacity; ToScreen maps through the
  // view; Clip skips objects outside the visible area.
  bool DrawObject(TIEVObjRecord& Rec, hobj hobj, bool DrawingAlpha, Integer Factor, TIEBitmap* AlphaTarget,
                  bool ToScreen, bool Clip, TIEBitmap& Target);
  Integer MapX(Integer X, bool ToScreen, Integer Factor);
  Integer MapY(Integer Y, bool ToScreen, Integer Factor);
  Integer ZoomedPenWidth(const TIEVObjRecord& Rec, double ZoomX, double ZoomY) const;
  void DrawSelectionGrips(TCanvas& Canvas);
  void DrawObjectGrips(TCanvas& Canvas, TIEVObjRecord& Rec);
  void DrawGrip(TCanvas& Canvas, Integer X, Integer Shape, Integer Y);
  bool IsPointOnGrip(Integer PX, Integer PY, Integer X, Integer Y) const;
  void DrawPolylinePointDots(TCanvas& Canvas);
  // Rubber bands while an object is created, in control coordinates: drawn with an inverting pen
  // (a second drawing erases), the ruler and angle with the template's settings.
  void DrawXorLine(TCanvas& Canvas, Integer X1, Integer Y1, Integer X2, Integer Y2);
  void DrawXorBox(TCanvas& Canvas, Integer X1, Integer Y1, Integer X2, Integer Y2);
  void DrawXorEllipse(TCanvas& Canvas, Integer X1, Integer Y1, Integer X2, Integer Y2);
  void DrawRulerRubberBand(TCanvas& Canvas, Integer X1, Integer Y1, Integer X2, Integer Y2);
  // Points: the angle being created (bitmap pixels); its first unplaced point follows the mouse.
  void DrawAngleRubberBand(TCanvas& Canvas, const std::array<TPoint, 3>& Points, TPoint MouseBitmap);
  // Objects drawn in the last pass.
  Integer DrawnObjectCount() const { return FDrawnCount; }
  TIEDrawObjectEvent OnBeforeDrawObject, OnAfterDrawObject;
  Integer GripSize = 4;
  // A picture drawn centred on each grip in place of the square; GripSize follows its size.
  TPicture* GetGripImage() const { return FGripImage.get(); }
  void SetGripImage(TPicture* Value);
  TColor GripPenColor = clBlack;
  TColor GripBrushColor = clBlack;
  bool CenterGrip = false;
  bool ObjectsDrawingOff = false;
  // The buffered path: each object drawn into an intermediate image (twice the size with
  // ObjAntialias) and blended onto the target with its opacity and soft shadow.
  virtual void SetBufferedObjectDrawing(bool Value) { FBuffered = Value; }
  bool BufferedObjectDrawing() const { return FBuffered; }
  bool ObjAntialias = false;

  // ---- selection
  void SelectObj(hobj hobj);
  void AddSelectedObj(hobj hobj);
  bool IsSelectedObj(hobj hobj) const;
  void UnselectObj(hobj hobj);
  void ClearSelectedObjs();
  void UnselectAllObjs();
  const std::vector<hobj>& SelectedObjects() const { return FSelected; }

  // ---- shared bitmaps
  const std::vector<TSharedBitmap>& SharedBitmaps() const { return FBitmaps; }
  // Drops empty slots and renumbers every reference (before the objects are written).
  void PackBitmaps();
  // For the objects reader: empty slots to fill, and a bitmap put in one.
  void ResetBitmapSlots(Integer Count);
  void PutSlotBitmap(Integer Index, std::unique_ptr<TIEBitmap> Bitmap);
  // Takes the template's bitmap out of its slot (nil when it has none); the slot keeps the count.
  std::unique_ptr<TIEBitmap> CopyTemplateBitmap();

  // ---- the objects block ("IEV" and a version, the slots' images, the objects deflated)
  void SaveObjectsToStream(TStream& Stream);
  // False for a wrong magic or version; a damaged block raises EIEVObjectsError (or the
  // inflater's error). Either way the objects stay as they were: the block's are read beside them
  // and replace them only once read whole, the deflated data to their end and check value.
  bool LoadObjectsFromStream(TStream& Stream);
  bool LoadObjectsFromFile(const AnsiString& FileName);
  // IEV_ALL_OBJECTS writes every object in drawing order; the template and -2 write nothing.
  void SaveObjectToStream(TStream& Stream, hobj hobj);
  // One object as the version writes it; the new handle, or IEV_CONTAINER for a container.
  hobj LoadObjectFromStream(TStream& Stream, char Version, bool KeepBitmapIndex);
  // Containers nested deeper than this fail the load.
  static constexpr Integer MaxContainerDepth = 16;

  // ---- units and settings
  TIEUnits GetMUnit() const { return FMUnit; }
  void SetMUnit(TIEUnits Value);
  double GetScale() const { return FScale; }
  void SetScale(double Value);
  // Stores without recomputing the unit factors (the objects reader does so).
  void StoreScale(double Value) { FScale = Value; }
  double FactorX() const { return FFactorX; }
  double FactorY() const { return FFactorY; }
  void ComputeUnitFactors(double& FX, double& FY, TIEUnits Unit) const;
  void UpdateUnitFactors();
  Integer FloatDigits = 2;
  Integer FloatPrecision = 15;
  bool ShareBitmaps = true;
  bool ZoomObjectsWidth = true;
  bool ObjAutoUndo = false;
  Integer MaxSelectionDistance = -1;

  // ---- events
  TNotifyEvent OnSelectObject;
  TIEUserSelectObject OnUserSelectObject, OnUserDeselectObject;
  TIEVNewObject OnNewObject;
  TIEVObjectMoveResizeEvent OnObjectMoveResize;
  TIEVObjectClickEvent OnObjectClick, OnObjectDblClick, OnObjectOver;
  TIEVMeasureHintEvent OnMeasureHint;
  TIEVDragLenEndEvent OnDragLenEnd;
  TNotifyEvent OnVectorialChanged, OnBeforeVectorialChanged;
  virtual void DoVectorialChanged();
  virtual void DoVectorialChangedOnce();
  virtual void DoObjectDblClick(hobj hobj);
  virtual void DoObjectClick(hobj hobj);
  virtual void DoObjectOver(hobj hobj);
  virtual void DoNewObject(hobj hobj);
  virtual void DoUserSelectObject(hobj hobj);
  virtual void DoUserDeselectObject(hobj hobj);
  virtual void DoObjectMoveResize(hobj hobj, Integer Grip, Integer& OffsetX, Integer& OffsetY);
  bool ObjectsChangedFlag() const { return FVectorialChanged; }

  // Object undo snapshots come with the view's undo list; with ObjAutoUndo off it does nothing.
  virtual void SaveObjUndo() {}
  // Stops creating and closes the in-place editor (the view's mouse and text code).
  virtual void CancelInteraction() {}

 protected:
  // A repaint is asked for: the view invalidates and renders once at its next paint.
  virtual void ObjectsRepaint() { ++FRepaintRequests; }
  // The part of the image the view shows, in bitmap pixels, and bitmap pixels per screen pixel.
  virtual TRect ObjectsVisibleArea() const { return TRect{-2147483647, -2147483647, 2147483647, 2147483647}; }
  virtual double ObjectsBitmapPerScreen() const { return 1; }
  // Screen pixels per bitmap pixel, the bitmap-to-screen conversion and the view's image area on
  // the control; the plain store draws at 1:1 on the whole target.
  virtual double ObjectsZoomX() const { return 1; }
  virtual double ObjectsZoomY() const { return 1; }
  virtual Integer ObjectsBmp2ScrX(Integer X) { return X; }
  virtual Integer ObjectsBmp2ScrY(Integer Y) { return Y; }
  virtual TRect ObjectsScreenArea() const { return TRect{-2147483647, -2147483647, 2147483647, 2147483647}; }
  virtual bool ObjectsEditingPolyline() const { return false; }
  // The unit, scale or number format of measured values changed (the view redraws its hint).
  virtual void MeasureSettingsChanged() {}
  // The object being edited in place (-1 none), drawn as a frame only.
  virtual hobj ObjectsEditedObject() const { return -1; }
  // While an in-place editor is open its text lives in the editor: the writer lends it to the
  // record for the time of a save (true) and takes it back afterwards (false).
  virtual void LendEditorData(bool /*Lend*/) {}
  virtual Integer ObjectsDpiX() const { return 0; }
  virtual Integer ObjectsDpiY() const { return 0; }
  // The sender of the events.
  virtual TObject* ObjectsSender() { return nullptr; }
  void RepaintUnlessTemplate(hobj hobj) {
    if (hobj != IEV_TEMPLATE) ObjectsRepaint();
  }

 public:
  Integer RepaintRequests() const { return FRepaintRequests; }

 private:
  std::unique_ptr<TPicture> FGripImage;
  hobj Resolve(hobj hobj) const;
  hobj LoadObjectAt(TStream& Stream, char Version, bool KeepBitmapIndex, Integer Depth);
  // Reads an objects block after its magic and version into the store, which holds no object.
  void ReadObjectsBlock(TStream& Stream, char Version);
  // What a load replaces, kept aside while the new objects are read.
  struct TObjectsAside {
    std::vector<TIEVObjRecord> Objects;
    std::vector<hobj> DrawOrder, Selected;
    std::vector<TSharedBitmap> Bitmaps;
    Integer Capacity = 0;
    double Scale = 1.0;
    Integer TemplateBitmap = -1;
  };
  TObjectsAside SetObjectsAside();
  void PutObjectsBack(TObjectsAside&& Aside);
  void ReleaseBitmapRef(TIEVObjRecord& Rec);
  void FreeAllObjectData();
  std::vector<TIEVObjRecord> FObjects;
  Integer FCapacity = 0;
  std::vector<hobj> FDrawOrder;
  std::vector<hobj> FSelected;
  std::vector<TSharedBitmap> FBitmaps;
  TIEVObjRecord FTemplate;
  TIEUnits FMUnit = ieuPIXELS;
  double FScale = 1.0;
  double FFactorX = 1.0, FFactorY = 1.0;
  bool FVectorialChanged = false;
  bool FChangedOnce = false;
  Integer FRepaintRequests = 0;
  Integer FDrawnCount = 0;
  void DrawText(TIEVObjRecord& Rec, hobj hobj, TCanvas& C, Integer x1, Integer y1, Integer x2, Integer y2, double ZoomY);
  void DrawLabel(TIEVObjRecord& Rec, TCanvas& C, Integer x1, Integer y1, Integer x2, Integer y2, double ZoomY);
  void DrawRuler(TIEVObjRecord& Rec, TCanvas& C, Integer x1, Integer y1, Integer x2, Integer y2, double Zoom);
  void DrawAngle(TIEVObjRecord& Rec, TCanvas& C, bool ToScreen, Integer Factor, double Zoom);
  void DrawObjectBitmap(TIEVObjRecord& Rec, TIEBitmap& Target, TIEBitmap* AlphaTarget, TCanvas& C, Integer x1,
                        Integer y1, Integer x2, Integer y2, Integer w);
  bool HasPicture(const TIEVObjRecord& Rec) const;
  void DrawObjectsBuffered(TIEBitmap& Target);
  bool FBuffered = false;
  std::unique_ptr<TIEBitmap> FInterBitmap;
  // The target of the overlay pass running, with its platform bitmap and canvas.
  TIEBitmap* FPassTarget = nullptr;
  TBitmap* FPassBitmap = nullptr;
  TCanvas* FPassCanvas = nullptr;
};

// The default canvas font with face "Arial": the template's font at construction.
LOGFONTA IEVDefaultObjectFont();
// The font an object's text is drawn in, and its height at a vertical zoom (0 fills the box).
LOGFONTA IEVObjectFont(const TIEVObjRecord& o);
Integer IEVTextHeight(const LOGFONTA& Font, double ZoomY, Integer BoxHeight);
// Two bitmaps are equal for sharing: same size, same alpha presence, equal rows (alpha included).
bool IEVBitmapsEqual(TIEBitmap& A, TIEBitmap& B);
// Standard system icon Id drawn into a new 24-bit bitmap of Width x Height; null for an unknown icon.
std::unique_ptr<TIEBitmap> IEVSystemIconBitmap(Integer Id, Integer Width, Integer Height);
