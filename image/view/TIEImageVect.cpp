/*
 * Joins the image view to the object store: the view supplies zoom, offsets and resolution, the
 * store holds the objects, and DrawLayersTo lays them over the finished layers. Settings that
 * alter the look of objects end in ObjectsRepaint, which only invalidates; a change of resolution
 * first renews the unit factors and measured values. Image mouse modes and object mouse modes are
 * kept apart by two setters, each of which cancels the gesture in progress. Selection measurements
 * are taken from a snapshot of the polygon and mask, and the start-up step at the end registers
 * the classes and fills the memo shortcuts.
 */
#include "image/view/TIEImageVect.h"

#include "image/model/mask/TIEMask.h"
#include "image/view/IEVObjectGeometry.h"
#include "image/view/TIEEdit.h"
#include "image/view/TIETextControl.h"
#include "platform/forms/Bitmap.h"
#include "platform/forms/Canvas.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/rtl/MemoryStream.h"
#include "platform/rtl/PropInfo.h"
#include "platform/ui/Clipboard.h"

DEFINE_METACLASS(TIEImageVect)

namespace {
// An event the view holds through its object store.
template <class T>
TPropInfo StoreEvent(const char* Name, T TIEVObjectStore::*Field) {
  TPropInfo p;
  p.Name = Name;
  p.Kind = TTypeKind::tkMethod;
  p.EventType = &typeid(T);
  // Returns the address of the field inside the view itself, so it is valid only as long as the
  // view lives.
  p.GetEvent = [Field](TObject* o) -> const void* { return &(static_cast<TIEImageVect*>(o)->*Field); };
  p.SetEvent = [Field, Name](TObject* o, const TMethodInfo* m, TObject* root) {
    // Stays empty when no method is given, so a null method clears the handler.
    T event;
    if (m != nullptr) {
      // The type is checked before Bind, which gets only the address of the local event. On a
      // mismatch the exception leaves the view's present handler untouched.
      if (*m->EventType != typeid(T)) throw EReadError(AnsiString("Method ") + m->Name + " does not fit event " + Name);
      m->Bind(root, &event);
    }
    static_cast<TIEImageVect*>(o)->*Field = std::move(event);
  };
  return p;
}
}  // namespace

BEGIN_PUBLISHED_TABLE(TIEImageVect)
  Prop("MUnit", &Self::GetMUnitProp, &Self::SetMUnitProp).Default(ieuPIXELS),
  Prop("FloatDigits", &Self::GetFloatDigits, &Self::SetFloatDigits).Default(2),
  Prop("FloatPrecision", &Self::GetFloatPrecision, &Self::SetFloatPrecision).Default(15),
  Prop("ShareBitmaps", &Self::GetShareBitmaps, &Self::SetShareBitmaps).Default(true),
  Prop("ZoomObjectsWidth", &Self::GetZoomObjectsWidth, &Self::SetZoomObjectsWidth).Default(true),
  Prop("BitmapResampleFilter", &Self::GetBitmapResampleFilter, &Self::SetBitmapResampleFilter).Default(rfNone),
  Prop("ObjAutoUndo", &Self::GetObjAutoUndo, &Self::SetObjAutoUndo).Default(false),
  Prop("ObjUndoLimit", &Self::GetObjUndoLimit, &Self::SetObjUndoLimit).Default(1),
  Prop("ObjUndoMode", &Self::GetObjUndoMode, &Self::SetObjUndoMode).Default(ieumSeparated),
  Prop("ObjAntialias", &Self::GetObjAntialias, &Self::SetObjAntialias).Default(false),
  Prop("SelectOnMouseDown", &Self::GetSelectOnMouseDown, &Self::SetSelectOnMouseDown).Default(true),
  Prop("GripImage", &Self::GetGripImageProp, &Self::SetGripImageProp),
  StoreEvent("OnSelectObject", &TIEVObjectStore::OnSelectObject),
  StoreEvent("OnVectorialChanged", &TIEVObjectStore::OnVectorialChanged),
  StoreEvent("OnBeforeVectorialChanged", &TIEVObjectStore::OnBeforeVectorialChanged),
  StoreEvent("OnNewObject", &TIEVObjectStore::OnNewObject),
  StoreEvent("OnObjectClick", &TIEVObjectStore::OnObjectClick),
  StoreEvent("OnObjectDblClick", &TIEVObjectStore::OnObjectDblClick),
  StoreEvent("OnObjectOver", &TIEVObjectStore::OnObjectOver),
  StoreEvent("OnUserSelectObject", &TIEVObjectStore::OnUserSelectObject),
  StoreEvent("OnUserDeselectObject", &TIEVObjectStore::OnUserDeselectObject),
  StoreEvent("OnObjectMoveResize", &TIEVObjectStore::OnObjectMoveResize),
  StoreEvent("OnMeasureHint", &TIEVObjectStore::OnMeasureHint),
  StoreEvent("OnDragLenEnd", &TIEVObjectStore::OnDragLenEnd),
  StoreEvent("OnBeforeDrawObject", &TIEVObjectStore::OnBeforeDrawObject),
  StoreEvent("OnAfterDrawObject", &TIEVObjectStore::OnAfterDrawObject),
  Prop("OnTextKeyDown", &Self::OnTextKeyDown),
  Prop("OnActivateTextEdit", &Self::OnActivateTextEdit),
  Prop("OnDeactivateTextEdit", &Self::OnDeactivateTextEdit),
END_PUBLISHED_TABLE

TIEImageVect::TIEImageVect(TComponent* AOwner) : TIEImageView(AOwner) {
  // The hidden in-place editor, owned by the view (C++ builds the base first).
  FTextEdit = new TIEEdit(this);
  FTextEdit->SetVisible(false);
  FMemoEdit = new TIETextControl(this);
  FMemoEdit->SetVisible(false);
  UpdateUnitFactors();
  FHintFont = std::make_unique<TFont>();
  FHintFont->SetColor(clBlack);
  FHintFont->SetStyle(TFontStyles{fsBold});
  FHintBrush = std::make_unique<TBrush>();
  FHintBrush->SetColor(0x60FFFF);
  FHintBrush->SetStyle(bsSolid);
  FHintSave = std::make_unique<TBitmap>();
}

TIEImageVect::~TIEImageVect() {
  // The editor is closed while this class's members still exist; the edit controls themselves are
  // components of the view and go later, with the base class.
  CloseTextEditor();
  FEditing = -1;
  ClearObjUndo();
}

void TIEImageVect::ObjectsRepaint() {
  // Invalidate only: the back buffer is rendered once, at the next paint.
  InvalidateRectBuffer(TRect{0, 0, ClientWidth(), ClientHeight()});
}

TRect TIEImageVect::ObjectsScreenArea() const {
  // The right and bottom edges are inclusive, hence the - 1: an offset of 10 and an extent of 200
  // give 10 to 209.
  return TRect{OffsetX(), OffsetY(), OffsetX() + ExtentX() - 1, OffsetY() + ExtentY() - 1};
}

TRect TIEImageVect::ObjectsVisibleArea() const {
  return TRect{FirstBmpX(), FirstBmpY(), FirstBmpX() + BmpVisW() - 1, FirstBmpY() + BmpVisH() - 1};
}

void TIEImageVect::Assign(TPersistent* Source) {
  // The base copies the image side first. A null source then empties the objects, another vector
  // view replaces them, and a source of any other type leaves them as they are.
  TIEImageView::Assign(Source);
  if (!Source) {
    CancelInteraction();
    RemoveAllObjects();
  } else if (auto* other = dynamic_cast<TIEImageVect*>(Source)) {
    // The gesture is ended before the objects go, because gesture and editor state refer to
    // objects by handle.
    CancelInteraction();
    RemoveAllObjects();
    other->CopyObjectsTo(*this);
    StoreScale(other->GetScale());
    UpdateUnitFactors();
    DoVectorialChanged();
    ObjectsRepaint();
  }
}

void TIEImageVect::SetDpiX(Integer Value) {
  TIEImageView::SetDpiX(Value);
  // Has to follow the base call, which stores the new resolution that ObjectsDpiX reports.
  UpdateUnitFactors();
  MeasureSettingsChanged();
  ObjectsRepaint();
}

void TIEImageVect::SetDpiY(Integer Value) {
  TIEImageView::SetDpiY(Value);
  UpdateUnitFactors();
  MeasureSettingsChanged();
  ObjectsRepaint();
}

void TIEImageVect::SetZoomObjectsWidth(bool Value) {
  ZoomObjectsWidth = Value;
  ObjectsRepaint();
}

void TIEImageVect::SetBitmapResampleFilter(TResampleFilter Value) {
  BitmapResampleFilter = Value;
  ObjectsRepaint();
}

void TIEImageVect::SetObjAntialias(bool Value) {
  ObjAntialias = Value;
  ObjectsRepaint();
}

void TIEImageVect::SetMouseInteract(TIEMouseInteract Value) {
  TIEImageView::SetMouseInteract(Value);
  // A non-empty image mode switches off the object modes except the two measuring ones and
  // vmDragOnly: vmPutLine with vmDragOnly, 0x8004, becomes 0x8000. An empty set leaves the object
  // modes alone.
  if (!Value.Empty()) FMouseInteractVt &= (vmMeasureArea | vmMeasureLength | vmDragOnly);
  CancelInteraction();
}

void TIEImageVect::SetMouseInteractVt(TIEVMouseModes Value) {
  // Runs before the comparison, so setting the same modes again still ends a gesture in progress.
  CancelInteraction();
  if (Value == FMouseInteractVt) return;
  // The order of precedence when several modes are newly requested at once. vmDragOnly is not
  // listed because it is no mode of its own here; it is carried along beside the chosen one.
  static constexpr Cardinal order[] = {vmMeasureArea, vmMeasureLength, vmPutLine,      vmPutLabelLine, vmPutBox,
                                       vmPutEllipse,  vmPutBitmap,     vmPutText,      vmPutMemo,      vmSelectObject,
                                       vmDragLength,  vmPutRuler,      vmPutPolyline,  vmPutAngle,     vmPutAttached,
                                       vmEditPolyline};
  const TIEVMouseModes old = FMouseInteractVt;
  Cardinal chosen = 0;
  for (Cardinal bit : order) {
    // Only bits that were not on before count, so the newest request wins: with vmPutLine (0x4)
    // on, a Value of 0xC chooses vmPutBox (0x8) and drops the line mode.
    if ((Value & bit) && !(old & bit)) {
      chosen = bit;
      break;
    }
  }
  if (chosen != 0) {
    // The qualified call goes straight to the base class, so the override above neither masks the
    // object modes nor cancels a second time. The measuring modes may stay on beside image modes.
    if (chosen != vmMeasureArea && chosen != vmMeasureLength) TIEImageView::SetMouseInteract(TIEMouseInteract{});
    FMouseInteractVt = chosen | (Value & vmDragOnly);
  } else {
    // No mode was added, so Value merely takes modes away or changes vmDragOnly, and is stored
    // whole.
    FMouseInteractVt = Value;
  }
  // A measurement from the former mode must not show up in the new one; the hint is hidden, then
  // shown afresh in the middle of the client area if a measuring mode is on.
  FLastMeasure = 0;
  HideMeasureHint();
  if (FMouseInteractVt & (vmMeasureArea | vmMeasureLength)) {
    FMeasureHint = true;
    ShowMeasureHint(ClientWidth() / 2, ClientHeight() / 2);
  } else {
    FMeasureHint = false;
  }
  // The store asks ObjectsEditingPolyline while it works, so entering or leaving that mode calls
  // for a new drawing.
  if ((old & vmEditPolyline) || chosen == vmEditPolyline) ObjectsRepaint();
}

void TIEImageVect::DrawLayersTo(TIEBitmap* Dest, void* RowCache, const TRect* ClipRect, bool DrawBackground,
                                bool DrawBoxes) {
  TIEImageView::DrawLayersTo(Dest, RowCache, ClipRect, DrawBackground, DrawBoxes);
  // The objects come last so that they lie over the layers. With no destination or with
  // ObjectsDrawingOff set, only the base drawing takes place.
  if (Dest && !ObjectsDrawingOff) DrawObjectsOverlay(*Dest);
}

hobj TIEImageVect::FindObjectAtScreen(Integer X, Integer Y, double& Distance) {
  return FindObjectAt(XScr2Bmp(X), YScr2Bmp(Y), false, Distance);
}

TIEVPolygonSelection TIEImageVect::MeasuredSelection() {
  TIEVPolygonSelection s;
  s.Points = GetPolySelPoints();
  s.Count = GetPolySelCount();
  s.Drawing = PolygonInProgress();
  // The mouse point is converted to bitmap pixels, while FactorX and FactorY are applied later by
  // the measuring functions.
  s.Mouse = TPoint{XScr2Bmp(CurrentPoint().x), YScr2Bmp(CurrentPoint().y)};
  const TIEMask* m = SelectionMask();
  // Only a one-bit mask that is not empty is counted; otherwise MaskPixels keeps its initial
  // value.
  if (m != nullptr && m->BitsPerPixel() == 1 && !m->IsEmpty()) {
    // X2 and Y2 are inclusive. The bounds are cut to the mask's size so that no row or byte
    // outside it is read.
    const Integer x2 = std::min(m->X2, m->Width() - 1), y2 = std::min(m->Y2, m->Height() - 1);
    for (Integer y = std::max(m->Y1, 0); y <= y2; ++y) {
      const Byte* row = m->GetScanline(y);
      // The leftmost pixel is the highest bit of its byte: x = 10 reads byte 1, shifted right by 7
      // - 2 = 5.
      for (Integer x = std::max(m->X1, 0); x <= x2; ++x) s.MaskPixels += (row[x >> 3] >> (7 - (x & 7))) & 1;
    }
  }
  return s;
}

double TIEImageVect::SelectionLength() {
  // The leading :: is needed because this member hides the free function of the same name.
  return ::SelectionLength(MeasuredSelection(), FactorX(), FactorY());
}

double TIEImageVect::SelectionArea() { return ::SelectionArea(MeasuredSelection(), FactorX(), FactorY()); }

namespace {
TIEVectUnitValues& UnitValues() {
  static TIEVectUnitValues v;
  return v;
}
void InitImageVectUnit() {
  TIEVectUnitValues& v = UnitValues();
  v.ClipboardFormat = RegisterClipboardFormat("ZUZARAD AVUV");
  // The letters follow the order of TIEMemoShortCut, which serves as the index: iesCopy, 4, gets
  // Ctrl+C. A change to one list needs the same change in the other.
  static constexpr char letters[12] = {'L', 'E', 'R', 'J', 'C', 'X', 'V', 'F', 'B', 'I', 'U', 'G'};
  for (int i = 0; i < 12; ++i) v.MemoShortCuts[i] = ShortCut(static_cast<Word>(letters[i]), TShiftState{ssCtrl});
  RegisterClass(TIEImageVect::StaticClass());
  RegisterClass(TIEEdit::StaticClass());
  // The registry of attachable classes is emptied here and again at shutdown, so classes have to
  // be added after this step has run.
  IEVClearAttachedClasses();
}
void DoneImageVectUnit() {
  UnRegisterClass(TIEImageVect::StaticClass());
  IEVClearAttachedClasses();
}
}  // namespace

const TIEVectUnitValues& IEVectUnitValues() { return UnitValues(); }

const TUnitStep ImageVectUnit{"image/view/vect", &InitImageVectUnit, &DoneImageVectUnit};
