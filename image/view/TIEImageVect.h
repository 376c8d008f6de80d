#pragma once
// The image view with vector objects drawn over its image: lines, boxes, ellipses, bitmaps, texts,
// rulers, polylines, angles ... held by the object store it derives from. The measuring program
// puts one closed polyline per kernel on its result view and saves them with the image.
#include <string>

#include "image/view/IEVObjectGeometry.h"
#include "image/view/IEVObjectsFileError.h"
#include "image/view/TIEImageView.h"
#include "image/view/TIEVObjectStore.h"
#include "image/viewbase/IEViewServices.h"
#include "platform/rtl/Startup.h"

class TFont;
class TBrush;
class TMemoryStream;
class TIEEdit;
class TIETextControl;

// TIEVMouseModes bits.
enum : Cardinal {
  vmMeasureArea = 0x1, vmMeasureLength = 0x2, vmPutLine = 0x4, vmPutBox = 0x8, vmPutEllipse = 0x10,
  vmPutBitmap = 0x20, vmPutText = 0x40, vmSelectObject = 0x80, vmDragLength = 0x100, vmPutRuler = 0x200,
  vmPutPolyline = 0x400, vmPutAngle = 0x800, vmPutMemo = 0x1000, vmPutLabelLine = 0x2000,
  vmEditPolyline = 0x4000, vmDragOnly = 0x8000, vmPutAttached = 0x10000
};
using TIEVMouseModes = Cardinal;

enum TIEVUndoMode : Byte { ieumSeparated = 0, ieumShared = 1 };
DECLARE_ENUM_NAMES(TIEVUndoMode, "ieumSeparated", "ieumShared")

// Unit-wide values of the vector view set at start-up.
struct TIEVectUnitValues {
  UINT ClipboardFormat = 0;  // "ZUZARAD AVUV": registered, never used for data
  // The memo editor's shortcuts: align left, centre, right, justify, copy, cut, paste, font
  // dialog, bold, italic, underline, colour dialog (Ctrl with the letter).
  TShortCut MemoShortCuts[12]{};
};
const TIEVectUnitValues& IEVectUnitValues();
enum TIEMemoShortCut { iesLeft, iesCenter, iesRight, iesJustify, iesCopy, iesCut, iesPaste, iesFont, iesBold,
                       iesItalic, iesUnderline, iesBackColor };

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
  bool KeepsBackBuffer() override { return IsEditingText(); }

  TIEVMouseModes GetMouseInteractVt() const { return FMouseInteractVt; }
  void SetMouseInteractVt(TIEVMouseModes Value);
  void CancelInteraction() override;
  bool MeasureHintShown() const { return FMeasureHint; }
  void Update() override;
  void ViewChange(Integer Change) override;

  // ---- mouse interaction
  void SelectObjectAt(TShiftState Shift, Integer X, Integer Y, bool AtMouseDown);
  // Index in the selection of the first selected object with a grip or its body under the client
  // point, Grip its part (1..9); -4 when none.
  Integer ObjectGripAt(Integer X, Integer Y, Integer& Grip);
  void SelectObjectsInBox(hobj hobj, Integer X1, Integer Y1, Integer X2, Integer Y2);
  Integer PolylinePointAt(Integer X, Integer Y);
  Integer PolylineSegmentAt(Integer X, Integer Y);
  void ResizeObjectBy(hobj hobj, Integer DX1, Integer DY1, Integer DX2, Integer DY2, bool Keep, Integer Grip);
  void MoveObjectBy(hobj hobj, Integer DX, Integer DY);
  void ShowMeasureHint(Integer X, Integer Y);
  void HideMeasureHint();
  void MoveMeasureHint(Integer X, Integer Y);
  // The kind being created (0 none) and the grip held by the gesture.
  TIEVObjectKind CreatingKind() const { return FCreating; }
  Integer GripHeld() const { return FGrip; }
  TPoint MeasureHintPos() const { return FHintPos; }
  double LastMeasure() const { return FLastMeasure; }
  bool CenterNewObjects = false;
  bool EditNewText = true;
  bool SelectByRubberBand = true;
  bool ObjectsMayLeaveImage = true;
  bool NoClampToImage = false;
  bool NoDblClickFinish = false;
  // Only the grip at the centre of a selected object grabs its body.
  bool CenterGripOnly = false;
  TFont* HintFont() const { return FHintFont.get(); }
  TBrush* HintBrush() const { return FHintBrush.get(); }

  // Each also marks the gesture as one that changed the objects (its undo snapshot stays).
  void DoVectorialChanged() override;
  void DoVectorialChangedOnce() override;

  // ---- in-place editing of texts and memos
  void OpenTextEditor();
  void CloseTextEditor();
  virtual void UpdateTextEditor();
  bool IsEditingText() const { return FEditing >= 0; }
  hobj EditedObject() const { return FEditing; }
  TIEEdit* TextEditor() const { return FTextEdit; }
  TIETextControl* MemoEditor() const { return FMemoEdit; }
  TNotifyEvent GetOnTextEditCursorMoved() const;
  void SetOnTextEditCursorMoved(TNotifyEvent Value);
  TKeyEvent OnTextKeyDown;
  TNotifyEvent OnActivateTextEdit, OnDeactivateTextEdit;

  // ---- object undo
  void SaveObjUndo() override;
  void SaveObjUndoSeparated();
  void PushObjUndo(std::unique_ptr<TMemoryStream> Stream);
  void DropLastObjUndo();
  // The objects as a snapshot holds them, bitmaps aside (no gesture changes those).
  std::string ObjectsState();
  void ClearObjUndo();
  Integer ObjUndoCount() const { return static_cast<Integer>(FObjUndo.size()); }
  TMemoryStream* ObjUndo(Integer Index) const { return FObjUndo[static_cast<std::size_t>(Index)].get(); }
  TIEVUndoMode GetObjUndoMode() const { return FObjUndoMode; }
  void SetObjUndoMode(TIEVUndoMode Value) { FObjUndoMode = Value; }
  Integer GetObjUndoLimit() const { return ObjUndoLimit; }
  void SetObjUndoLimit(Integer Value) { ObjUndoLimit = Value; }

  hobj FindObjectAtScreen(Integer X, Integer Y, double& Distance);
  // Length and area of the view's polygon selection in the current unit.
  double SelectionLength();
  double SelectionArea();

  // ---- files
  void SaveObjectsToStream(TStream& Stream) override { TIEVObjectStore::SaveObjectsToStream(Stream); }
  bool LoadObjectsFromStream(TStream& Stream) override { return TIEVObjectStore::LoadObjectsFromStream(Stream); }
  bool LoadObjectsFromFile(const AnsiString& FileName) override {
    return TIEVObjectStore::LoadObjectsFromFile(FileName);
  }
  void FitImageToObjects() override;
  // The layers-and-objects stream: an offset, the layers block, the objects block. Format is the
  // layers' image format (8: PNG).
  void SaveAllToStream(TStream& Stream, Integer Format);
  bool IsAllStream(TStream& Stream);
  // False when the stream holds no layers block after its offset (nothing changed). A stream that
  // ends before its objects block does, or whose layers or objects cannot be read whole, raises
  // EIEVObjectsFileError and leaves the layers and objects as they were: both are read aside and
  // put in place together. The stream starts at position 0.
  bool LoadAllFromStream(TStream& Stream) override;
  // Written to a new file beside the target, renamed over it only when complete.
  void SaveAllToFile(const AnsiString& FileName, Integer Format);
  bool LoadAllFromFile(const AnsiString& FileName) override;

  // Published settings.
  TIEUnits GetMUnitProp() const { return GetMUnit(); }
  void SetMUnitProp(TIEUnits Value) { SetMUnit(Value); }
  Integer GetFloatDigits() const { return FloatDigits; }
  void SetFloatDigits(Integer Value) {
    FloatDigits = Value;
    MeasureSettingsChanged();
  }
  Integer GetFloatPrecision() const { return FloatPrecision; }
  void SetFloatPrecision(Integer Value) {
    FloatPrecision = Value;
    MeasureSettingsChanged();
  }
  bool GetShareBitmaps() const { return ShareBitmaps; }
  void SetShareBitmaps(bool Value) { ShareBitmaps = Value; }
  bool GetZoomObjectsWidth() const { return ZoomObjectsWidth; }
  void SetZoomObjectsWidth(bool Value);
  bool GetObjAutoUndo() const { return ObjAutoUndo; }
  void SetObjAutoUndo(bool Value) { ObjAutoUndo = Value; }
  TResampleFilter GetBitmapResampleFilter() const { return BitmapResampleFilter; }
  void SetBitmapResampleFilter(TResampleFilter Value);
  TPicture* GetGripImageProp() const { return GetGripImage(); }
  void SetGripImageProp(TPicture* Value) {
    SetGripImage(Value);
    ObjectsRepaint();
  }
  bool GetObjAntialias() const { return ObjAntialias; }
  void SetObjAntialias(bool Value);
  bool GetSelectOnMouseDown() const { return SelectOnMouseDown; }
  void SetSelectOnMouseDown(bool Value) { SelectOnMouseDown = Value; }
  bool SelectOnMouseDown = true;
  Integer ObjUndoLimit = 1;
  TResampleFilter BitmapResampleFilter = rfNone;

 protected:
  hobj ObjectsEditedObject() const override { return FEditing; }
  void LendEditorData(bool Lend) override;
  void MeasureSettingsChanged() override;
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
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
  DECLARE_MESSAGE_TABLE
  void WMSize(TMessage& M);
  void WMSetFocus(TMessage& M);
  void WMKillFocus(TMessage& M);
  void WMKeyDown(TMessage& M);
  void WMGetDlgCode(TMessage& M);
  // Mouse helpers.
  TPoint ClampToImage(Integer X, Integer Y) const;
  void DrawGripsOnControl();
  void DeselectAllByUser(hobj Except);
  void PressSelectMode(TShiftState Shift, Integer X, Integer Y);
  void PressAngle(TShiftState Shift, Integer X, Integer Y);
  void PressPolyline(TShiftState Shift, Integer X, Integer Y);
  void DragCreating(TShiftState Shift, Integer X, Integer Y);
  void DragGrip(TShiftState Shift, Integer X, Integer Y);
  void DragPolylinePoint(Integer X, Integer Y);
  void DragRubberBand(TShiftState Shift, Integer X, Integer Y);
  void HoverWithoutCapture(TShiftState Shift, Integer X, Integer Y);
  void ReleaseCreating();
  void ReleaseEditPolyline(TShiftState Shift, Integer X, Integer Y);
  TIEVAttachedObject* AttachedAt(Integer X, Integer Y, hobj& Handle);
  void DrawMeasureHintBox(Integer& X, Integer& Y, const AnsiString& Text);
  TPoint StepFromPress(Integer X, Integer Y);
  void TextEditKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void TextEditChange(TObject* Sender);
  // The font, height and colour an object's text is drawn in at the current zoom.
  void SetFontAsDrawn(TFont& F, const TIEVObjRecord& R);
  Integer DrawnTextWidth(const TIEVObjRecord& R, const AnsiString& Text);
  double ZoomFactorX() const { return GetZoomX() / 100.0; }
  double ZoomFactorY() const { return GetZoomY() / 100.0; }
  void MemoEditKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  // The newest entry of the object undo in use (nil when none, or with ObjAutoUndo off), and the
  // newest entry taken off.
  const void* NewestObjUndo();
  void DropNewestObjUndo();
  // The hidden in-place editors, owned by the view as components.
  TIEEdit* FTextEdit = nullptr;
  TIETextControl* FMemoEdit = nullptr;

  TIEVMouseModes FMouseInteractVt = 0;
  bool FMeasureHint = false;
  double FLastMeasure = 0;
  TPoint FHintPos{};
  std::unique_ptr<TBitmap> FHintSave;
  std::unique_ptr<TFont> FHintFont;
  std::unique_ptr<TBrush> FHintBrush;
  TColor FHintColor1 = 0x808080, FHintColor2 = 0xFFFFFF;
  TIEVObjectKind FCreating = iekNONE;
  hobj FPolylineNew = -1, FAngleNew = -1;
  TPoint FLastPolyPt{};
  Integer FGrip = 0;
  Integer FPolyPointHeld = -1, FPolySegHit = -1;
  bool FGestureChanged = false;
  // The objects at the press: a gesture that leaves them so leaves no undo step.
  std::string FPressObjects;
  bool FDeferredSel = false;
  bool FDoubleFlag = false;
  hobj FEditing = -1;
  // The snapshot the press took (nil when it took none).
  const void* FPressSnapshot = nullptr;
  // A text the mouse has just made, its editor open: it is given up, with its undo snapshot, when
  // the editor closes without a letter typed.
  hobj FNewText = -1;
  const void* FNewTextSnapshot = nullptr;
  // The record's own text while the line editor's text is lent to it for a save.
  std::optional<AnsiString> FLentTextBack;
  TPoint FRawMouse{};
  TPoint FMoveAcc{};
  bool FSomethingDrawn = false;
  hobj FHovered = -1;
  std::vector<std::unique_ptr<TMemoryStream>> FObjUndo, FObjUndoEvicted;
  TIEVUndoMode FObjUndoMode = ieumSeparated;
};

// Registers the view's class for form descriptions and keeps the registry of attachable classes.
extern const TUnitStep ImageVectUnit;
