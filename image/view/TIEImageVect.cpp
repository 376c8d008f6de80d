#include "image/view/TIEImageVect.h"

#include "image/view/IEVObjectGeometry.h"
#include "platform/rtl/PropInfo.h"

DEFINE_METACLASS(TIEImageVect)

namespace {
// An event the view holds through its object store.
template <class T>
TPropInfo StoreEvent(const char* Name, T TIEVObjectStore::*Field) {
  TPropInfo p;
  p.Name = Name;
  p.Kind = TTypeKind::tkMethod;
  p.EventType = &typeid(T);
  p.GetEvent = [Field](TObject* o) -> const void* { return &(static_cast<TIEImageVect*>(o)->*Field); };
  p.SetEvent = [Field, Name](TObject* o, const TMethodInfo* m, TObject* root) {
    T event;
    if (m != nullptr) {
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
  Prop("ObjAutoUndo", &Self::GetObjAutoUndo, &Self::SetObjAutoUndo).Default(false),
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
END_PUBLISHED_TABLE

TIEImageVect::TIEImageVect(TComponent* AOwner) : TIEImageView(AOwner) { UpdateUnitFactors(); }

TIEImageVect::~TIEImageVect() = default;

void TIEImageVect::ObjectsRepaint() {
  // Invalidate only: the back buffer is rendered once, at the next paint.
  InvalidateRectBuffer(TRect{0, 0, ClientWidth(), ClientHeight()});
}

TRect TIEImageVect::ObjectsScreenArea() const {
  return TRect{OffsetX(), OffsetY(), OffsetX() + ExtentX() - 1, OffsetY() + ExtentY() - 1};
}

TRect TIEImageVect::ObjectsVisibleArea() const {
  return TRect{FirstBmpX(), FirstBmpY(), FirstBmpX() + BmpVisW() - 1, FirstBmpY() + BmpVisH() - 1};
}

void TIEImageVect::Assign(TPersistent* Source) {
  TIEImageView::Assign(Source);
  if (!Source) {
    CancelInteraction();
    RemoveAllObjects();
  } else if (auto* other = dynamic_cast<TIEImageVect*>(Source)) {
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
  UpdateUnitFactors();
  ObjectsRepaint();
}

void TIEImageVect::SetDpiY(Integer Value) {
  TIEImageView::SetDpiY(Value);
  UpdateUnitFactors();
  ObjectsRepaint();
}

void TIEImageVect::SetZoomObjectsWidth(bool Value) {
  ZoomObjectsWidth = Value;
  ObjectsRepaint();
}

void TIEImageVect::SetMouseInteract(TIEMouseInteract Value) {
  TIEImageView::SetMouseInteract(Value);
  if (!Value.Empty()) FMouseInteractVt &= (vmMeasureArea | vmMeasureLength | vmDragOnly);
  CancelInteraction();
}

void TIEImageVect::CancelInteraction() {
  // Creating by the mouse and the in-place editors come with the mouse and text code.
}

void TIEImageVect::SetMouseInteractVt(TIEVMouseModes Value) {
  CancelInteraction();
  if (Value == FMouseInteractVt) return;
  static constexpr Cardinal order[] = {vmMeasureArea, vmMeasureLength, vmPutLine,      vmPutLabelLine, vmPutBox,
                                       vmPutEllipse,  vmPutBitmap,     vmPutText,      vmPutMemo,      vmSelectObject,
                                       vmDragLength,  vmPutRuler,      vmPutPolyline,  vmPutAngle,     vmPutAttached,
                                       vmEditPolyline};
  const TIEVMouseModes old = FMouseInteractVt;
  Cardinal chosen = 0;
  for (Cardinal bit : order) {
    if ((Value & bit) && !(old & bit)) {
      chosen = bit;
      break;
    }
  }
  if (chosen != 0) {
    if (chosen != vmMeasureArea && chosen != vmMeasureLength) TIEImageView::SetMouseInteract(TIEMouseInteract{});
    FMouseInteractVt = chosen | (Value & vmDragOnly);
  } else {
    FMouseInteractVt = Value;
  }
  FLastMeasure = 0;
  FMeasureHint = (FMouseInteractVt & (vmMeasureArea | vmMeasureLength)) != 0;
  if ((old & vmEditPolyline) || chosen == vmEditPolyline) ObjectsRepaint();
}

void TIEImageVect::DrawLayersTo(TIEBitmap* Dest, void* RowCache, const TRect* ClipRect, bool DrawBackground,
                                bool DrawBoxes) {
  TIEImageView::DrawLayersTo(Dest, RowCache, ClipRect, DrawBackground, DrawBoxes);
  if (Dest && !ObjectsDrawingOff) DrawObjectsOverlay(*Dest);
}

hobj TIEImageVect::FindObjectAtScreen(Integer X, Integer Y, double& Distance) {
  return FindObjectAt(XScr2Bmp(X), YScr2Bmp(Y), false, Distance);
}

TIEVPolygonSelection TIEImageVect::MeasuredSelection() { return TIEVPolygonSelection{}; }

double TIEImageVect::SelectionLength() {
  return ::SelectionLength(MeasuredSelection(), FactorX(), FactorY());
}

double TIEImageVect::SelectionArea() { return ::SelectionArea(MeasuredSelection(), FactorX(), FactorY()); }

namespace {
void InitImageVectUnit() {
  RegisterClass(TIEImageVect::StaticClass());
  IEVClearAttachedClasses();
}
void DoneImageVectUnit() {
  UnRegisterClass(TIEImageVect::StaticClass());
  IEVClearAttachedClasses();
}
}  // namespace

const TUnitStep ImageVectUnit{"image/view/vect", &InitImageVectUnit, &DoneImageVectUnit};
