#pragma once
// The image view with vector objects drawn over its image: lines, boxes, ellipses, bitmaps, texts,
// rulers, polylines, angles ... held by the object store it derives from. The measuring program
// puts one closed polyline per kernel on its result view and saves them with the image.
#include "image/view/IEVObjectGeometry.h"
#include "image/view/TIEImageView.h"
#include "image/view/TIEVObjectStore.h"
#include "image/view/base/IEViewServices.h"
#include "platform/rtl/Startup.h"

// TIEVMouseModes bits.
enum : Cardinal {
  vmMeasureArea = 0x1, vmMeasureLength = 0x2, vmPutLine = 0x4, vmPutBox = 0x8, vmPutEllipse = 0x10,
  vmPutBitmap = 0x20, vmPutText = 0x40, vmSelectObject = 0x80, vmDragLength = 0x100, vmPutRuler = 0x200,
  vmPutPolyline = 0x400, vmPutAngle = 0x800, vmPutMemo = 0x1000, vmPutLabelLine = 0x2000,
  vmEditPolyline = 0x4000, vmDragOnly = 0x8000, vmPutAttached = 0x10000
};
using TIEVMouseModes = Cardinal;

class TIEImageVect : public TIEImageView, public TIEVObjectStore, public TIEVectServices {
  DECLARE_METACLASS(TIEImageVect, TIEImageView)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TIEImageVect(TComponent* AOwner);
  ~TIEImageVect() override;

  void Assign(TPersistent* Source) override;
  void SetDpiX(Integer Value) override;
  void SetDpiY(Integer Value) override;
  void SetMouseInteract(TIEMouseInteract Value) override;
  void DrawLayersTo(TIEBitmap* Dest, void* RowCache, const TRect* ClipRect, bool DrawBackground,
                    bool DrawBoxes) override;

  TIEVMouseModes GetMouseInteractVt() const { return FMouseInteractVt; }
  void SetMouseInteractVt(TIEVMouseModes Value);
  void CancelInteraction() override;
  // Measure hint state the vector modes switch (its drawing comes with the mouse code).
  bool MeasureHintShown() const { return FMeasureHint; }

  hobj FindObjectAtScreen(Integer X, Integer Y, double& Distance);
  // Length and area of the view's polygon selection in the current unit.
  double SelectionLength();
  double SelectionArea();

  // ---- files
  void SaveObjectsToStream(TStream& Stream) override { TIEVObjectStore::SaveObjectsToStream(Stream); }
  bool LoadObjectsFromStream(TStream& Stream) override { return TIEVObjectStore::LoadObjectsFromStream(Stream); }
  // The layers-and-objects stream: an offset, the layers block, the objects block. Format is the
  // layers' image format (8: PNG).
  void SaveAllToStream(TStream& Stream, Integer Format);
  bool IsAllStream(TStream& Stream);
  // False when the layers block is refused or a layer image cannot be read (no objects are read
  // then); a damaged stream raises.
  bool LoadAllFromStream(TStream& Stream);
  // Written to a new file beside the target, renamed over it only when complete.
  void SaveAllToFile(const AnsiString& FileName, Integer Format);
  bool LoadAllFromFile(const AnsiString& FileName);
  void LayersSaveToStream(TStream& Stream, Integer Format);
  bool LayersLoadFromStream(TStream& Stream);
  bool LayersLoadFromFile(const AnsiString& FileName);

  // Published settings.
  TIEUnits GetMUnitProp() const { return GetMUnit(); }
  void SetMUnitProp(TIEUnits Value) { SetMUnit(Value); }
  Integer GetFloatDigits() const { return FloatDigits; }
  void SetFloatDigits(Integer Value) { FloatDigits = Value; }
  Integer GetFloatPrecision() const { return FloatPrecision; }
  void SetFloatPrecision(Integer Value) { FloatPrecision = Value; }
  bool GetShareBitmaps() const { return ShareBitmaps; }
  void SetShareBitmaps(bool Value) { ShareBitmaps = Value; }
  bool GetZoomObjectsWidth() const { return ZoomObjectsWidth; }
  void SetZoomObjectsWidth(bool Value);
  bool GetObjAutoUndo() const { return ObjAutoUndo; }
  void SetObjAutoUndo(bool Value) { ObjAutoUndo = Value; }
  bool SelectOnMouseDown = true;
  Integer ObjUndoLimit = 1;
  TResampleFilter BitmapResampleFilter = rfNone;

 protected:
  void ObjectsRepaint() override;
  double ObjectsZoomX() const override { return GetZoomX() / 100.0; }
  double ObjectsZoomY() const override { return GetZoomY() / 100.0; }
  Integer ObjectsBmp2ScrX(Integer X) override { return XBmp2Scr(X); }
  Integer ObjectsBmp2ScrY(Integer Y) override { return YBmp2Scr(Y); }
  TRect ObjectsScreenArea() const override;
  TRect ObjectsVisibleArea() const override;
  double ObjectsBitmapPerScreen() const override { return 100.0 / GetZoomX(); }
  bool ObjectsEditingPolyline() const override { return (FMouseInteractVt & vmEditPolyline) != 0; }
  Integer ObjectsDpiX() const override { return DpiX(); }
  Integer ObjectsDpiY() const override { return DpiY(); }
  TObject* ObjectsSender() override { return this; }
  // The polygon selection the measuring values read. The view's selection comes with its own
  // code; until then the view has no polygon.
  virtual TIEVPolygonSelection MeasuredSelection();

 private:
  TIEVMouseModes FMouseInteractVt = 0;
  bool FMeasureHint = false;
  double FLastMeasure = 0;
};

// Registers the view's class for form descriptions and keeps the registry of attachable classes.
extern const TUnitStep ImageVectUnit;
