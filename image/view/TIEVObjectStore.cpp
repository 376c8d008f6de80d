/*
 * Keeps the vector objects of a view in one array, where an object's handle is its index. New
 * objects are copied field by field from the template or another record and then entered in the
 * drawing order. The selection holds the same handles, so a removal has to renumber both lists.
 * Setters reach their record through ObjRecord, which raises for a handle without one, then change
 * it and ask for a repaint. Bitmaps sit in shared slots that records name by index, so a record
 * gives up its reference before it is destroyed.
 */
#include "image/view/TIEVObjectStore.h"

#include <algorithm>
#include <cstring>

#include "platform/forms/ExtCtrls.h"
#include "platform/forms/Graphics.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/Numbers.h"
#include "platform/ui/SystemIcons.h"

namespace {
// Room is made at counts 0, 512, 1024 and so on: an empty store reserves 522 records, and at 512
// objects it reserves 1034, ten records before the first block is full.
constexpr Integer kGrowAt = 512;
constexpr Integer kGrowBy = 522;
}  // namespace

LOGFONTA IEVDefaultObjectFont() {
  TFont font;
  font.SetName("Arial");
  LOGFONTA lf{};
  GetObjectA(font.Handle(), sizeof(lf), &lf);
  return lf;
}

LOGFONTA IEVObjectFont(const TIEVObjRecord& o) { return o.Font ? *o.Font : IEVDefaultObjectFont(); }

// The sign of lfHeight is kept, since a negative value means character height and a positive one
// cell height: -12 at zoom 2 gives -24.
Integer IEVTextHeight(const LOGFONTA& Font, double ZoomY, Integer BoxHeight) {
  return Font.lfHeight != 0 ? static_cast<Integer>(Round(Font.lfHeight * ZoomY)) : BoxHeight;
}

TIEVObjectStore::TIEVObjectStore() : FGripImage(std::make_unique<TPicture>()) {
  FTemplate.X1 = 0;
  FTemplate.Y1 = 0;
  // Corners are inclusive, so 0 to 63 is a box of 64 pixels, the size of the icon below.
  FTemplate.X2 = 63;
  FTemplate.Y2 = 63;
  FTemplate.Font = IEVDefaultObjectFont();
  FTemplate.MeasureUnit = FMUnit;
  auto icon = IEVSystemIconBitmap(IDI_HAND, 64, 64);
  SetObjBitmap(IEV_TEMPLATE, icon.get());
  // Virtual calls in a constructor do not reach the derived class, so the resolution used here is
  // the store's own 0. A view has to call UpdateUnitFactors again once it knows its resolution.
  UpdateUnitFactors();
}

// Defined here because the header only declares TPicture, and unique_ptr needs the complete type
// to delete it.
TIEVObjectStore::~TIEVObjectStore() = default;

// In an empty store the last object resolves to -1, which the range check in GetObjRecord turns
// into null.
hobj TIEVObjectStore::Resolve(hobj h) const { return h == IEV_LAST_OBJECT ? ObjectsCount() - 1 : h; }

TIEVObjRecord* TIEVObjectStore::GetObjRecord(hobj h) {
  if (h == IEV_TEMPLATE) return &FTemplate;
  h = Resolve(h);
  if (h < 0 || h >= ObjectsCount()) return nullptr;
  return &FObjects[h];
}

const TIEVObjRecord* TIEVObjectStore::GetObjRecord(hobj h) const {
  return const_cast<TIEVObjectStore*>(this)->GetObjRecord(h);
}

// The reference points into FObjects or at the template. One into FObjects must not be kept across
// a removal or an addition, as either can move the records.
TIEVObjRecord& TIEVObjectStore::ObjRecord(hobj h) {
  TIEVObjRecord* rec = GetObjRecord(h);
  if (!rec) throw EIEVObjectsError("No vector object has the handle " + std::to_string(h));
  return *rec;
}

// ---------------------------------------------------------------- store

hobj TIEVObjectStore::AddNewObject() {
  const hobj h = AddObjectFromRecord(FTemplate);
  ObjectsRepaint();
  return h;
}

hobj TIEVObjectStore::AddObjectFromRecord(const TIEVObjRecord& Src) {
  const Integer count = ObjectsCount();
  // The capacity test matters after removals: a store that falls back to 512 objects and grows
  // again already has its 1034 and reserves nothing.
  if (count % kGrowAt == 0 && count + kGrowBy > FCapacity) {
    FObjects.reserve(count + kGrowBy);
    FDrawOrder.reserve(count + kGrowBy);
    FCapacity = count + kGrowBy;
  }
  // The copy is made by hand, so a field added to the record must be added here too, or new
  // objects will hold its default.
  TIEVObjRecord rec;
  // Plain values first; what the source owns is copied per kind below.
  rec.X1 = Src.X1, rec.Y1 = Src.Y1, rec.X2 = Src.X2, rec.Y2 = Src.Y2;
  rec.Kind = Src.Kind;
  rec.Opacity = Src.Opacity;
  rec.KeepAspect = Src.KeepAspect;
  rec.BeginShape = Src.BeginShape, rec.EndShape = Src.EndShape;
  rec.ShapeWidth = Src.ShapeWidth, rec.ShapeHeight = Src.ShapeHeight;
  rec.LabelBrushColor = Src.LabelBrushColor, rec.LabelBrushStyle = Src.LabelBrushStyle;
  rec.LabelPosition = Src.LabelPosition;
  rec.PenColor = Src.PenColor, rec.PenStyle = Src.PenStyle, rec.PenWidth = Src.PenWidth;
  rec.BrushColor = Src.BrushColor, rec.BrushStyle = Src.BrushStyle;
  rec.Highlight = Src.Highlight;
  rec.ArcStart = Src.ArcStart, rec.ArcEnd = Src.ArcEnd;
  rec.BitmapFrame = Src.BitmapFrame;
  rec.TextAlign = Src.TextAlign, rec.TextAutoSize = Src.TextAutoSize;
  rec.MemoFixedFormat = Src.MemoFixedFormat;
  rec.CurveCharAngle = Src.CurveCharAngle;
  rec.TextEditable = Src.TextEditable;
  rec.MemoLineSpacing = Src.MemoLineSpacing;
  rec.MemoBorderColor = Src.MemoBorderColor, rec.MemoBorderStyle = Src.MemoBorderStyle;
  rec.MemoFixedCharHeight = Src.MemoFixedCharHeight;
  rec.MemoHasBitmap = Src.MemoHasBitmap;
  rec.MemoMargins = Src.MemoMargins;
  rec.MemoBackStyle = Src.MemoBackStyle;
  rec.Tag = Src.Tag;
  rec.Style = Src.Style;
  rec.MeasureUnit = Src.MeasureUnit;
  rec.RulerType = Src.RulerType;
  rec.PolyClosed = Src.PolyClosed;
  rec.MoveStart = Src.MoveStart;
  rec.DrawnBox = Src.DrawnBox;
  rec.DrawnPenWidth = Src.DrawnPenWidth;
  rec.SoftShadow = Src.SoftShadow;
  switch (rec.Kind) {
    case iekTEXT:
    case iekLINELABEL:
    case iekEXTENDED:
      // These kinds get at least an empty text, while a memo below may keep having none.
      rec.Text = Src.Text ? *Src.Text : AnsiString();
      rec.Font = Src.Font;
      rec.CurvePoints = Src.CurvePoints;
      break;
    case iekMEMO:
      rec.Text = Src.Text;
      rec.Font = Src.Font;
      if (Src.MemoCharFormats) {
        // One format index per character of the text.
        const size_t n = Src.Text ? Src.Text->size() : 0;
        // The list is fitted to the text: five characters with three stored formats end with two
        // of format 0, and formats beyond the text are dropped.
        std::vector<Integer> formats(n, 0);
        std::copy_n(Src.MemoCharFormats->begin(), std::min(n, Src.MemoCharFormats->size()), formats.begin());
        rec.MemoCharFormats = std::move(formats);
        rec.MemoFormats = Src.MemoFormats ? *Src.MemoFormats : std::vector<TIEMemoFormat>();
      }
      break;
    case iekRULER:
    case iekANGLE: rec.Font = Src.Font; break;
    default: break;
  }
  rec.Name = Src.Name;
  // For these four kinds the order of the two ends is kept, so a line from (50,10) to (20,40)
  // stays as it is. Other kinds are sorted, and the same corners become (20,10) and (50,40).
  if (rec.Kind != iekLINE && rec.Kind != iekRULER && rec.Kind != iekPOLYLINE && rec.Kind != iekLINELABEL) {
    if (rec.X1 > rec.X2) std::swap(rec.X1, rec.X2);
    if (rec.Y1 > rec.Y2) std::swap(rec.Y1, rec.Y2);
  }
  if (rec.Kind == iekPOLYLINE) {
    rec.PolyPoints = Src.PolyPoints;
    rec.PolyBox = Src.PolyBox;
  } else {
    rec.AnglePoints = Src.AnglePoints;
  }
  const hobj h = count;
  FObjects.push_back(std::move(rec));
  // The end of the list is the top: it is drawn last, and FindObjectAt starts from there.
  FDrawOrder.push_back(h);
  TIEVObjRecord& added = FObjects.back();
  // The clone is attached only after push_back, because its Record pointer must name the element
  // in the array and not the local rec.
  if (added.Kind == iekEXTENDED && Src.Attached) {
    added.Attached = Src.Attached->Clone();
    if (added.Attached) {
      added.Attached->Record = &added;
      added.Attached->SetIndex(h);
    }
  }
  // The index is not among the fields copied above. It is set through the handle, which is valid
  // only now that the record is in the store.
  if (added.Kind == iekBITMAP || (added.Kind == iekMEMO && added.MemoHasBitmap)) SetObjBitmapIndex(h, Src.BitmapIndex);
  return h;
}

// References are released while the records still hold their slot index. Capacity returns to 0
// along with the freed memory, so the next addition reserves again. The template is left alone and
// no selection event is raised.
void TIEVObjectStore::FreeAllObjectData() {
  for (auto& rec : FObjects) ReleaseBitmapRef(rec);
  FObjects.clear();
  FObjects.shrink_to_fit();
  FDrawOrder.clear();
  FDrawOrder.shrink_to_fit();
  FCapacity = 0;
  FSelected.clear();
}

// Handle is taken as a plain index without Resolve, and one out of range is ignored.
void TIEVObjectStore::RemoveObject(hobj Handle) {
  if (Handle < 0 || Handle >= ObjectsCount()) return;
  ReleaseBitmapRef(FObjects[static_cast<std::size_t>(Handle)]);
  FObjects.erase(FObjects.begin() + Handle);
  // The removed handle goes and higher ones drop by one: taking 2 out of the order 0, 3, 2, 1
  // leaves 0, 2, 1.
  const auto renumber = [Handle](std::vector<hobj>& List) {
    std::erase(List, Handle);
    for (hobj& h : List)
      if (h > Handle) --h;
  };
  renumber(FDrawOrder);
  renumber(FSelected);
  // The erase moved each later record down one place, so the attached objects from here on need
  // their back pointer and index set anew.
  for (std::size_t i = static_cast<std::size_t>(Handle); i < FObjects.size(); ++i)
    if (FObjects[i].Attached) {
      FObjects[i].Attached->Record = &FObjects[i];
      FObjects[i].Attached->SetIndex(static_cast<hobj>(i));
    }
  ObjectsRepaint();
}

void TIEVObjectStore::RemoveAllObjects() {
  // Creation and in-place editing end before their records disappear, and the undo snapshot has to
  // be taken while the objects still exist.
  CancelInteraction();
  SaveObjUndo();
  FreeAllObjectData();
  // The template's bitmap survives in a new slot 0; every other slot goes.
  std::unique_ptr<TIEBitmap> kept;
  const Integer index = FTemplate.BitmapIndex;
  if (index >= 0 && index < static_cast<Integer>(FBitmaps.size())) kept = std::move(FBitmaps[index].Bitmap);
  // The old index would name a slot that the next line destroys.
  FTemplate.BitmapIndex = -1;
  FBitmaps.clear();
  if (kept) SetObjBitmap(IEV_TEMPLATE, kept.get());
  DoVectorialChanged();
  ObjectsRepaint();
}

// Left and top stay 0 wherever the objects lie. Right and bottom are exclusive: an object ending
// at X 63 gives 64. An empty store gives an empty rectangle.
void TIEVObjectStore::GetObjectsExtent(TRect& Rect) const {
  Rect = TRect{0, 0, 0, 0};
  for (const auto& rec : FObjects) {
    Rect.right = std::max<LONG>(Rect.right, std::max(rec.X1, rec.X2) + 1);
    Rect.bottom = std::max<LONG>(Rect.bottom, std::max(rec.Y1, rec.Y2) + 1);
  }
}

void TIEVObjectStore::CopyObjectTo(hobj h, TIEVObjectStore& Dest) {
  TIEVObjRecord& src = ObjRecord(h);
  // A bitmap travels as a copy in a new slot of the destination.
  const bool hasBitmap = src.Kind == iekBITMAP || (src.Kind == iekMEMO && src.MemoHasBitmap);
  const Integer saved = src.BitmapIndex;
  // A slot number of this store means nothing in Dest, so the source is lent out without one. It
  // gets its index back on success and on an exception alike.
  src.BitmapIndex = -1;
  hobj added;
  try {
    added = Dest.AddObjectFromRecord(src);
  } catch (...) {
    src.BitmapIndex = saved;
    throw;
  }
  src.BitmapIndex = saved;
  if (hasBitmap && saved >= 0 && saved < static_cast<Integer>(FBitmaps.size()) && FBitmaps[saved].Bitmap) {
    TIEVObjRecord& d = Dest.FObjects[added];
    // The new slot starts with one reference, held by the object just added.
    Dest.FBitmaps.push_back({std::make_unique<TIEBitmap>(), 1});
    Dest.FBitmaps.back().Bitmap->Assign(*FBitmaps[saved].Bitmap);
    d.BitmapIndex = static_cast<Integer>(Dest.FBitmaps.size()) - 1;
  }
}

void TIEVObjectStore::CopyObjectsTo(TIEVObjectStore& Dest) {
  // Copying in drawing order keeps the stacking: the order 2, 0, 1 arrives in an empty store as
  // handles 0, 1, 2.
  for (hobj h : FDrawOrder) CopyObjectTo(h, Dest);
  Dest.ObjectsRepaint();
}

// ---------------------------------------------------------------- accessors

void TIEVObjectStore::SetObjKind(hobj h, TIEVObjectKind Kind) {
  // Only missing data is filled in, from the template or as an empty text; a font or text the
  // record already has survives the change of kind.
  TIEVObjRecord& rec = ObjRecord(h);
  rec.Kind = Kind;
  switch (Kind) {
    case iekTEXT:
    case iekLINELABEL:
    case iekEXTENDED:
      if (!rec.Font) rec.Font = FTemplate.Font;
      if (!rec.Text) rec.Text = AnsiString();
      break;
    case iekRULER:
    case iekANGLE:
    case iekMEMO:
      if (!rec.Font) rec.Font = FTemplate.Font;
      break;
    default: break;
  }
  RepaintUnlessTemplate(h);
}

#define IEV_SETTER(Name, Type, Field)              \
  void TIEVObjectStore::Name(hobj h, Type Value) { \
    ObjRecord(h).Field = Value;                    \
    RepaintUnlessTemplate(h);                      \
  }
IEV_SETTER(SetObjPenColor, TColor, PenColor)
IEV_SETTER(SetObjPolylineClosed, bool, PolyClosed)
IEV_SETTER(SetObjTag, Integer, Tag)
#undef IEV_SETTER

void TIEVObjectStore::SetObjUserData(hobj h, void* Value) {
  ObjRecord(h).SetUserDataPointer(Value);
  RepaintUnlessTemplate(h);
}

void TIEVObjectStore::SetObjUserDataSize(hobj h, Integer Value) {
  ObjRecord(h).SetUserDataSize(Value);
  RepaintUnlessTemplate(h);
}

void TIEVObjectStore::SetObjStyle(hobj h, Byte Value) {
  TIEVObjRecord& rec = ObjRecord(h);
  // Only selectable objects may be selected, so the object leaves the selection first. A handler
  // of OnSelectObject called from here still reads the old style.
  if (!(Value & ievsSelectable)) UnselectObj(h);
  rec.Style = Value;
  RepaintUnlessTemplate(h);
}

void TIEVObjectStore::SetObjName(hobj h, const AnsiString& Value) {
  ObjRecord(h).Name = Value;
  RepaintUnlessTemplate(h);
}

void TIEVObjectStore::SetObjFont(hobj h, TFont& Font) {
  TIEVObjRecord& rec = ObjRecord(h);
  LOGFONTA lf{};
  GetObjectA(Font.Handle(), sizeof(lf), &lf);
  rec.Font = lf;
  // LOGFONTA carries no colour, so the font's colour is kept as the pen colour.
  rec.PenColor = Font.GetColor();
  RepaintUnlessTemplate(h);
}

void TIEVObjectStore::AddPolylinePoint(hobj h, Integer X, Integer Y) {
  TIEVObjRecord& rec = ObjRecord(h);
  // A point equal to the last one is dropped, without a repaint.
  if (!rec.PolyPoints.empty() && rec.PolyPoints.back().x == X && rec.PolyPoints.back().y == Y) return;
  rec.PolyPoints.push_back(TPoint{X, Y});
  // The box only widens from what it was: (0,0)-(63,63) with the point (100,20) becomes
  // (0,0)-(100,63). SetObjPolylinePoints computes it afresh instead.
  rec.X1 = std::min(rec.X1, X);
  rec.Y1 = std::min(rec.Y1, Y);
  rec.X2 = std::max(rec.X2, X);
  rec.Y2 = std::max(rec.Y2, Y);
  rec.PolyBox = TRect{rec.X1, rec.Y1, rec.X2, rec.Y2};
  RepaintUnlessTemplate(h);
}

// High is the index of the last point, not a count, and -1 means no points. Points must not lie in
// the record's own list, which is cleared before they are read.
void TIEVObjectStore::SetObjPolylinePoints(hobj h, const TPoint* Points, Integer High) {
  TIEVObjRecord& rec = ObjRecord(h);
  rec.PolyPoints.clear();
  rec.PolyPoints.reserve(High + 1 > 0 ? High + 1 : 0);
  rec.PolyBox = TRect{};
  // Reversed limits let the first point set all four sides. This holds for coordinates within
  // 1000000 either way.
  rec.X1 = rec.Y1 = 1000000;
  rec.X2 = rec.Y2 = -1000000;
  for (Integer i = 0; i <= High; ++i) {
    const TPoint& p = Points[i];
    // Only neighbours are compared: A, A, B, A is stored as A, B, A, so a path may return to an
    // earlier point.
    if (!rec.PolyPoints.empty() && rec.PolyPoints.back().x == p.x && rec.PolyPoints.back().y == p.y) continue;
    rec.PolyPoints.push_back(p);
    rec.X1 = std::min<Integer>(rec.X1, p.x);
    rec.Y1 = std::min<Integer>(rec.Y1, p.y);
    rec.X2 = std::max<Integer>(rec.X2, p.x);
    rec.Y2 = std::max<Integer>(rec.Y2, p.y);
  }
  if (!rec.PolyPoints.empty()) rec.PolyBox = TRect{rec.X1, rec.Y1, rec.X2, rec.Y2};
  ObjectsRepaint();
}

void TIEVObjectStore::SetObjPolylinePoints(hobj h, const std::vector<TPoint>& Points) {
  SetObjPolylinePoints(h, Points.data(), static_cast<Integer>(Points.size()) - 1);
}

// ---------------------------------------------------------------- selection

void TIEVObjectStore::AddSelectedObj(hobj h) {
  h = Resolve(h);
  const TIEVObjRecord* rec = GetObjRecord(h);
  if (rec && (rec->Style & ievsSelectable)) FSelected.push_back(h);
}

// The event is raised even when AddSelectedObj turned the handle down; code that selects several
// objects can call AddSelectedObj to stay silent.
void TIEVObjectStore::SelectObj(hobj h) {
  AddSelectedObj(h);
  if (OnSelectObject) OnSelectObject(ObjectsSender());
}

bool TIEVObjectStore::IsSelectedObj(hobj h) const {
  h = Resolve(h);
  return std::find(FSelected.begin(), FSelected.end(), h) != FSelected.end();
}

void TIEVObjectStore::UnselectObj(hobj h) {
  h = Resolve(h);
  auto it = std::find(FSelected.begin(), FSelected.end(), h);
  // An object that is not selected raises no event, which lets SetObjStyle call this without
  // asking first.
  if (it == FSelected.end()) return;
  FSelected.erase(it);
  FSelected.shrink_to_fit();
  if (OnSelectObject) OnSelectObject(ObjectsSender());
}

void TIEVObjectStore::ClearSelectedObjs() {
  FSelected.clear();
  FSelected.shrink_to_fit();
  if (OnSelectObject) OnSelectObject(ObjectsSender());
}

void TIEVObjectStore::UnselectAllObjs() {
  ClearSelectedObjs();
  ObjectsRepaint();
}

// ---------------------------------------------------------------- units

void TIEVObjectStore::ComputeUnitFactors(double& FX, double& FY, TIEUnits Unit) const {
  // A factor is the size of one pixel in the unit times the scale: 0.5 at scale 10 gives 5. The
  // axes are separate because their resolutions may differ.
  FX = IEUnitPixelSize(Unit, ObjectsDpiX()) * FScale;
  FY = IEUnitPixelSize(Unit, ObjectsDpiY()) * FScale;
}

void TIEVObjectStore::UpdateUnitFactors() { ComputeUnitFactors(FFactorX, FFactorY, FMUnit); }

void TIEVObjectStore::SetMUnit(TIEUnits Value) {
  FMUnit = Value;
  // New objects take the unit from the template; existing ones keep the MeasureUnit in their own
  // record.
  FTemplate.MeasureUnit = Value;
  UpdateUnitFactors();
  MeasureSettingsChanged();
}

void TIEVObjectStore::SetScale(double Value) {
  FScale = Value;
  UpdateUnitFactors();
  MeasureSettingsChanged();
  ObjectsRepaint();
}

// ---------------------------------------------------------------- events

void TIEVObjectStore::DoVectorialChanged() {
  FVectorialChanged = true;
  // Rearms DoVectorialChangedOnce, so its next call raises the event again.
  FChangedOnce = false;
  if (OnVectorialChanged) OnVectorialChanged(ObjectsSender());
}

// Raises one event for a whole run of calls, until DoVectorialChanged starts a new run. It leaves
// the changed flag alone.
void TIEVObjectStore::DoVectorialChangedOnce() {
  if (FChangedOnce) return;
  if (OnVectorialChanged) OnVectorialChanged(ObjectsSender());
  FChangedOnce = true;
}

// Here and in the hooks below the handler is tested first, since calling an empty std::function
// throws.
void TIEVObjectStore::DoObjectDblClick(hobj h) {
  if (OnObjectDblClick) OnObjectDblClick(ObjectsSender(), h);
}
void TIEVObjectStore::DoObjectClick(hobj h) {
  if (OnObjectClick) OnObjectClick(ObjectsSender(), h);
}
void TIEVObjectStore::DoObjectOver(hobj h) {
  if (OnObjectOver) OnObjectOver(ObjectsSender(), h);
}
void TIEVObjectStore::DoNewObject(hobj h) {
  if (OnNewObject) OnNewObject(ObjectsSender(), h);
}
void TIEVObjectStore::DoUserSelectObject(hobj h) {
  if (OnUserSelectObject) OnUserSelectObject(ObjectsSender(), h);
}
void TIEVObjectStore::DoUserDeselectObject(hobj h) {
  if (OnUserDeselectObject) OnUserDeselectObject(ObjectsSender(), h);
}
void TIEVObjectStore::DoObjectMoveResize(hobj h, Integer Grip, Integer& OffsetX, Integer& OffsetY) {
  // The handler sees only the low seven bits of the grip, so 130 arrives as 2. The offsets are
  // passed by reference, and what it writes there goes back to the caller.
  if (OnObjectMoveResize) OnObjectMoveResize(ObjectsSender(), h, Grip & 127, OffsetX, OffsetY);
}
