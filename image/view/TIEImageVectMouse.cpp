// The vector view's mouse: objects created by dragging or clicking, selected, moved and resized
// through their grips, polyline points edited, angles placed in three clicks, and clicks and
// double clicks on objects reported.
#include <algorithm>
#include <cmath>

#include "image/model/viewsupport/IEGeometry.h"
#include "image/view/IEViewRound.h"
#include "platform/rtl/Numbers.h"
#include "image/view/IEVObjectGeometry.h"
#include "image/view/TIEImageVect.h"
#include "platform/forms/Canvas.h"
#include "platform/ui/WinUser.h"

namespace {
// An inverted box running from kFar to -kFar stands for a shape that has no extent yet, and -kFar
// also marks the angle points still to be placed. PressAngle recognises the second click by
// comparing with IEV_UNPLACED, so -kFar and that constant have to stay equal.
constexpr Integer kFar = 1000000;

// Lines, rulers and labelled lines keep their two ends as given; they have no side grips.
bool IsLineKind(TIEVObjectKind K) { return K == iekLINE || K == iekRULER || K == iekLINELABEL; }
}  // namespace

TPoint TIEImageVect::ClampToImage(Integer X, Integer Y) const {
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp
  // requires. With an offset of 10 and a visible width of 200, X = 300 becomes 209; with a visible
  // width of 0 the bounds are 10 and 10 instead of 10 and 9.
  return TPoint{std::clamp(X, OffsetX(), std::max(OffsetX(), OffsetX() + VisibleW() - 1)),
                std::clamp(Y, OffsetY(), std::max(OffsetY(), OffsetY() + VisibleH() - 1))};
}

// The grips are part of the overlay: a change of the selection repaints it.
void TIEImageVect::DrawGripsOnControl() { ObjectsRepaint(); }

// Reports the deselection of the selected objects other than Except; -1 excludes none. The callers
// here follow it with UnselectAllObjs, which empties the list itself.
void TIEImageVect::DeselectAllByUser(hobj Except) {
  // A copy, because the calls in the loop may change the selection while it is being walked.
  const std::vector<hobj> sel = SelectedObjects();
  for (hobj h : sel)
    if (h != Except) DoUserDeselectObject(h);
}

// The total move of the gesture in bitmap pixels, and the step since the last move.
TPoint TIEImageVect::StepFromPress(Integer X, Integer Y) {
  // The step is the difference of two truncated totals, so fractions are not lost from move to
  // move. At 300% zoom, a mouse 2 pixels from the press gives a total of 0, and at 4 pixels a
  // total of 1, hence a step of 1. Truncating single moves of one pixel would give 0 for ever.
  const TPoint& press = PressPointRef();
  const TPoint t{static_cast<LONG>(Trunc((X - press.x) * 100.0 / GetZoomX())),
                 static_cast<LONG>(Trunc((Y - press.y) * 100.0 / GetZoomY()))};
  const TPoint d{t.x - FMoveAcc.x, t.y - FMoveAcc.y};
  // The total is stored here, so a second call for the same mouse position returns a zero step.
  // Call it once per move; MouseDown sets the total back to zero.
  FMoveAcc = t;
  return d;
}

TIEVAttachedObject* TIEImageVect::AttachedAt(Integer X, Integer Y, hobj& Handle) {
  double d = 0;
  Handle = FindObjectAtScreen(X, Y, d);
  // Only a hit at distance 0 counts. Handle then names the object of whatever kind, even when the
  // result is null because nothing is attached, and MouseMove relies on that for its hover
  // tracking.
  if (Handle < 0 || d != 0) {
    Handle = -1;
    return nullptr;
  }
  TIEVObjRecord& r = ObjRecord(Handle);
  return r.Kind == iekEXTENDED ? r.Attached.get() : nullptr;
}

// ---- press ----

void TIEImageVect::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TIEImageView::MouseDown(Button, Shift, X, Y);
  FDoubleFlag = Shift.Contains(ssDouble);
  const TPoint c = ClampToImage(X, Y);
  if (Button != TMouseButton::Left) return;
  if (FEditing >= 0) {
    // The editor is closed before the undo snapshot below, so the snapshot already holds the typed
    // text. FEditing is cleared afterwards because CloseTextEditor finds its record through it.
    CloseTextEditor();
    FEditing = -1;
    Update();
  }
  FPolySegHit = -1;
  FGestureChanged = false;
  // SaveObjUndo may store nothing, for example with automatic undo off or a limit of 0. Comparing
  // the newest entry before and after tells whether this press really made a snapshot;
  // ReleaseCreating hands it on to the editor of a new text, whose undo step may have to go with
  // it.
  const void* newest = NewestObjUndo();
  SaveObjUndo();
  FPressSnapshot = NewestObjUndo() != newest ? NewestObjUndo() : nullptr;
  if (ObjAutoUndo) FPressObjects = ObjectsState();
  const TIEVMouseModes vt = FMouseInteractVt;
  static constexpr std::pair<Cardinal, TIEVObjectKind> putModes[] = {
      {vmPutLine, iekLINE},   {vmPutLabelLine, iekLINELABEL}, {vmPutRuler, iekRULER}, {vmPutBox, iekBOX},
      {vmPutEllipse, iekELLIPSE}, {vmPutBitmap, iekBITMAP},   {vmPutText, iekTEXT},   {vmPutMemo, iekMEMO},
      {vmDragLength, iekLINE},    {vmPutAttached, iekEXTENDED}};
  TIEVObjectKind kind = iekNONE;
  // The first matching bit in table order wins when several modes are set. vmDragLength borrows
  // the line kind, so a length is dragged with the line's rubber band, and ReleaseCreating later
  // stops before adding an object.
  for (const auto& [bit, k] : putModes)
    if (vt & bit) {
      kind = k;
      break;
    }
  if (kind != iekNONE) {
    FCreating = kind;
  } else if ((vt & vmPutAngle) && !FDoubleFlag) {
    PressAngle(Shift, X, Y);
  } else if (vt & vmPutPolyline) {
    if (!NoClampToImage) X = c.x, Y = c.y;
    PressPolyline(Shift, X, Y);
    // PressPolyline works on its own copies of X and Y and may snap them under Ctrl. Taking the
    // point back from FLastPolyPt makes the current point the vertex really placed.
    X = FLastPolyPt.x;
    Y = FLastPolyPt.y;
  } else if (vt & vmEditPolyline) {
    if (!NoClampToImage) X = c.x, Y = c.y;
    // A point takes precedence over the segments that meet in it: a held point is dragged or
    // removed, while a segment hit is remembered so that the release can insert a new point there.
    FPolyPointHeld = PolylinePointAt(X, Y);
    FPolySegHit = FPolyPointHeld == -1 ? PolylineSegmentAt(X, Y) : -1;
  } else if (vt & vmSelectObject) {
    PressSelectMode(Shift, X, Y);
    hobj h = -1;
    if (TIEVAttachedObject* a = AttachedAt(X, Y, h)) a->MouseDown(Button, Shift, X, Y);
  }
  // The measuring modes leave the point to the view's own polygon.
  if (vt & ~(vmMeasureArea | vmMeasureLength | vmDragOnly)) CurrentPointRef() = TPoint{X, Y};
  FMoveAcc = TPoint{0, 0};
}

void TIEImageVect::PressSelectMode(TShiftState Shift, Integer X, Integer Y) {
  if (!FDoubleFlag) {
    FDeferredSel = false;
    // The grips of the present selection are tried first, so a resize grip wins over another
    // object lying under the mouse. On a miss or a hit on the body, the object there is selected
    // and the grip looked up again, which lets one press both select and drag.
    ObjectGripAt(X, Y, FGrip);
    if ((FGrip == 0 || FGrip == 3) && SelectOnMouseDown) {
      SelectObjectAt(Shift, X, Y, true);
      ObjectGripAt(X, Y, FGrip);
    }
    if (FGrip != 0)
      for (hobj h : SelectedObjects()) {
        TIEVObjRecord& r = ObjRecord(h);
        // The box at the press, as left, top, right, bottom. DragGrip measures the whole move from
        // it, and ResizeObjectBy takes the proportions to keep from it.
        r.MoveStart = {r.X1, r.Y1, r.X2, r.Y2};
      }
    return;
  }
  double d = 0;
  const hobj h = FindObjectAt(XScr2Bmp(X), YScr2Bmp(Y), true, d);
  if (h < 0) return;
  DoObjectDblClick(h);
  const TIEVObjectKind k = ObjRecord(h).Kind;
  if ((k != iekTEXT && k != iekMEMO) || d != 0) return;
  // Read before the selection is rebuilt, so that an object already selected is not reported as
  // newly selected by the user.
  const bool wasSelected = IsSelectedObj(h);
  DeselectAllByUser(h);
  UnselectAllObjs();
  SelectObj(h);
  if (!wasSelected) DoUserSelectObject(h);
  DrawGripsOnControl();
  // OpenTextEditor takes the object from FEditing and sets it back to -1 when the object's text
  // may not be edited.
  FEditing = h;
  OpenTextEditor();
  Update();
}

// Builds an angle over three presses. The first adds the object with one real point, the second
// places the vertex, and the third completes it, computes its box and reports it. FAngleNew holds
// the handle in between, and while it is set MouseUp leaves FCreating alone.
void TIEImageVect::PressAngle(TShiftState Shift, Integer X, Integer Y) {
  TIEVObjRecord& t = Template();
  if (FAngleNew < 0) {
    FCreating = iekANGLE;
    t.Kind = iekANGLE;
    t.AnglePoints = {TPoint{XScr2Bmp(X), YScr2Bmp(Y)}, TPoint{-kFar, -kFar}, TPoint{-kFar, -kFar}};
    t.X1 = t.Y1 = kFar;
    t.X2 = t.Y2 = -kFar;
    FAngleNew = AddObjectFromRecord(t);
    UnselectAllObjs();
    Update();
    return;
  }
  TIEVObjRecord& r = ObjRecord(FAngleNew);
  Integer bx = XScr2Bmp(X), by = YScr2Bmp(Y);
  const bool ctrl = Shift.Contains(ssCtrl);
  if (r.AnglePoints[1].x == IEV_UNPLACED) {
    if (ctrl) {
      IESnapLineAngle(r.AnglePoints[0].x, r.AnglePoints[0].y, bx, by);
      // The hover line snaps from the press point, so that point has to follow the snapped vertex;
      // otherwise the preview would turn about a place where no vertex lies.
      PressPointRef() = TPoint{XBmp2Scr(bx), YBmp2Scr(by)};
    }
    r.AnglePoints[1] = TPoint{bx, by};
  } else {
    if (ctrl) IESnapLineAngle(r.AnglePoints[1].x, r.AnglePoints[1].y, bx, by);
    r.AnglePoints[2] = TPoint{bx, by};
    // The box can be known only now that all three points are placed. The template gets it as
    // well, since a later single click creates an object at the template's size.
    TRect box{};
    AngleBox(r.AnglePoints, box);
    r.X1 = t.X1 = box.left;
    r.Y1 = t.Y1 = box.top;
    r.X2 = t.X2 = box.right;
    r.Y2 = t.Y2 = box.bottom;
    SelectObj(IEV_LAST_OBJECT);
    DoVectorialChanged();
    DoNewObject(ObjectsCount() - 1);
    FCreating = iekNONE;
    FAngleNew = -1;
  }
  Update();
}

void TIEImageVect::PressPolyline(TShiftState Shift, Integer X, Integer Y) {
  TIEVObjRecord& t = Template();
  // A polyline stays open across presses while FPolylineNew holds its handle. Each further press
  // adds one point, and a double press also finishes the line unless NoDblClickFinish is set,
  // after its own point has been added. FLastPolyPt is in screen pixels, the stored points are
  // converted to bitmap pixels.
  if (FCreating == iekPOLYLINE && FPolylineNew >= 0) {
    if (Shift.Contains(ssCtrl)) {
      IESnapLineAngle(FLastPolyPt.x, FLastPolyPt.y, X, Y);
      PressPointRef() = TPoint{X, Y};
    }
    FLastPolyPt = TPoint{X, Y};
    AddPolylinePoint(FPolylineNew, XScr2Bmp(X), YScr2Bmp(Y));
    if (FDoubleFlag && !NoDblClickFinish) {
      const TIEVObjRecord& r = ObjRecord(FPolylineNew);
      t.X1 = r.X1, t.Y1 = r.Y1, t.X2 = r.X2, t.Y2 = r.Y2;
      SelectObj(IEV_LAST_OBJECT);
      DoVectorialChanged();
      // The first click's snapshot covers the new object; this one goes at release.
      FGestureChanged = false;
      DoNewObject(ObjectsCount() - 1);
      FCreating = iekNONE;
      FPolylineNew = -1;
    }
    Update();
    return;
  }
  FCreating = iekPOLYLINE;
  t.Kind = iekPOLYLINE;
  t.X1 = t.Y1 = kFar;
  t.X2 = t.Y2 = -kFar;
  // The first press already adds the object, so the gesture counts as a change and its snapshot is
  // kept at release.
  FGestureChanged = true;
  FPolylineNew = AddObjectFromRecord(t);
  FLastPolyPt = TPoint{X, Y};
  AddPolylinePoint(FPolylineNew, XScr2Bmp(X), YScr2Bmp(Y));
  UnselectAllObjs();
  Update();
}

// ---- move ----

void TIEImageVect::MouseMove(TShiftState Shift, int X, int Y) {
  // The first move after a double click only clears the flag, so it neither drags nor updates a
  // rubber band.
  if (FDoubleFlag) {
    FDoubleFlag = false;
    return;
  }
  // The saved background goes back before anything new is drawn. Done later, it would paste old
  // pixels over the fresh picture.
  HideMeasureHint();
  const TPoint previous = CurrentPointRef();
  TIEImageView::MouseMove(Shift, X, Y);
  FRawMouse = TPoint{X, Y};
  const TPoint c = ClampToImage(X, Y);
  // This condition has to match the chain of drag calls below. A gesture missing here would keep
  // the current point set by the base handler, and its first XOR drawing would then leave a stray
  // line instead of erasing the old one.
  const bool vectorGesture = FCreating != iekNONE || FGrip != 0 ||
                             ((FMouseInteractVt & vmEditPolyline) && FPolyPointHeld >= 0) ||
                             ((FMouseInteractVt & vmSelectObject) && SelectByRubberBand);
  if (GetCaptureControl() == this) {
    // The base handler moved the current point; the rubber bands erase from where they were.
    if (vectorGesture) CurrentPointRef() = previous;
    if (FCreating != iekNONE)
      DragCreating(Shift, c.x, c.y);
    else if (FGrip != 0)
      DragGrip(Shift, c.x, c.y);
    else if ((FMouseInteractVt & vmEditPolyline) && FPolyPointHeld >= 0)
      DragPolylinePoint(c.x, c.y);
    else if ((FMouseInteractVt & vmSelectObject) && SelectByRubberBand)
      DragRubberBand(Shift, c.x, c.y);
  } else {
    if (FCreating == iekPOLYLINE || FCreating == iekANGLE) CurrentPointRef() = previous;
    HoverWithoutCapture(Shift, c.x, c.y);
  }
  MoveMeasureHint(FRawMouse.x, FRawMouse.y);

  // Tells attached objects when the mouse enters, leaves or moves over them. The old object gets
  // its leave call before the new one gets its enter call, and the old handle is looked up again
  // with a null check rather than kept as a pointer.
  hobj h = -1;
  AttachedAt(c.x, c.y, h);
  auto attachedOf = [this](hobj o) -> TIEVAttachedObject* {
    TIEVObjRecord* r = o >= 0 ? GetObjRecord(o) : nullptr;
    return r != nullptr && r->Kind == iekEXTENDED ? r->Attached.get() : nullptr;
  };
  if (FHovered != h) {
    if (TIEVAttachedObject* a = attachedOf(FHovered)) a->MouseLeave();
    if (TIEVAttachedObject* a = attachedOf(h)) a->MouseEnter();
  }
  FHovered = h;
  if (TIEVAttachedObject* a = attachedOf(h)) a->MouseMove(Shift, c.x, c.y);
}

void TIEImageVect::DragCreating(TShiftState Shift, Integer X, Integer Y) {
  FSomethingDrawn = true;
  TCanvas& C = *Canvas();
  TPoint& press = PressPointRef();
  TPoint& cur = CurrentPointRef();
  TIEVObjRecord& t = Template();
  const bool ctrl = Shift.Contains(ssCtrl);
  const TIEVObjectKind k = FCreating;
  // Press and current point move along together here, so ReleaseCreating sees a plain click and
  // places the object at the template's own size where the mouse was last.
  if (k != iekPOLYLINE && k != iekANGLE && !(t.Style & ievsSizeable)) {
    // A template that cannot be sized is placed by a click only.
    press = cur = TPoint{X, Y};
    return;
  }
  switch (k) {
    case iekLINE:
    case iekLINELABEL:
      // A measured length may run outside the image, so the unclamped mouse position is used. The
      // hint is switched on here and off again in ReleaseCreating.
      if (FMouseInteractVt & vmDragLength) {
        X = FRawMouse.x;
        Y = FRawMouse.y;
        FMeasureHint = true;
      }
      // Drawing the same XOR line twice removes it. The old line has to go before the scroll,
      // while its end points still match the pixels on the screen.
      DrawXorLine(C, press.x, press.y, cur.x, cur.y);
      AutoScrollToCursor();
      if (ctrl) IESnapLineAngle(press.x, press.y, X, Y);
      cur = TPoint{X, Y};
      DrawXorLine(C, press.x, press.y, cur.x, cur.y);
      break;
    case iekBOX:
    case iekEXTENDED:
    case iekELLIPSE: {
      auto band = [&] {
        if (k == iekELLIPSE) DrawXorEllipse(C, press.x, press.y, cur.x, cur.y);
        else DrawXorBox(C, press.x, press.y, cur.x, cur.y);
      };
      band();
      AutoScrollToCursor();
      if (ctrl) {
        // The longer side sets both. From a press at (100, 100) with the mouse at (130, 120), a is
        // 30 and the corner becomes (130, 130).
        const Integer a = std::abs(Y - press.y) < std::abs(X - press.x) ? X - press.x : Y - press.y;
        cur = TPoint{press.x + a, press.y + a};
      } else {
        cur = TPoint{X, Y};
      }
      band();
      break;
    }
    case iekBITMAP: {
      DrawXorBox(C, press.x, press.y, cur.x, cur.y);
      AutoScrollToCursor();
      cur = TPoint{X, Y};
      TIEBitmap* b = t.BitmapIndex >= 0 ? GetObjBitmap(IEV_TEMPLATE) : nullptr;
      // The height follows from the width and the bitmap's proportions. For a bitmap of 200 by
      // 100, a press at (10, 10) and cur.x = 110, cur.y becomes 0.5 * 100 + 10 = 60. The width
      // check avoids a division by zero.
      if ((Shift.Contains(ssAlt) || GetForceSquare() || t.KeepAspect) && b != nullptr && b->GetWidth() > 0)
        cur.y = static_cast<LONG>(Trunc(double(b->GetHeight()) / b->GetWidth() * (cur.x - press.x) + press.y));
      DrawXorBox(C, press.x, press.y, cur.x, cur.y);
      break;
    }
    case iekTEXT:
    case iekMEMO:
      DrawXorBox(C, press.x, press.y, cur.x, cur.y);
      AutoScrollToCursor();
      cur = TPoint{X, Y};
      DrawXorBox(C, press.x, press.y, cur.x, cur.y);
      break;
    case iekRULER:
      AutoScrollToCursor();
      if (ctrl) IESnapLineAngle(press.x, press.y, X, Y);
      cur = TPoint{X, Y};
      // The ruler is not drawn in XOR mode as a pair: repainting the view removes the previous
      // one, so Paint has to come before the new drawing.
      Paint();
      DrawRulerRubberBand(C, press.x, press.y, cur.x, cur.y);
      break;
    case iekPOLYLINE:
      // The button held while placing a polyline draws it freehand.
      if (!NoClampToImage) FRawMouse = TPoint{X, Y};
      if (FPolylineNew >= 0) AddPolylinePoint(FPolylineNew, XScr2Bmp(FRawMouse.x), YScr2Bmp(FRawMouse.y));
      FLastPolyPt = FRawMouse;
      Update();
      break;
    case iekANGLE:
      AutoScrollToCursor();
      cur = TPoint{X, Y};
      Paint();
      if (FAngleNew >= 0)
        DrawAngleRubberBand(C, ObjRecord(FAngleNew).AnglePoints, TPoint{XScr2Bmp(X), YScr2Bmp(Y)});
      break;
    default:
      break;
  }
}

void TIEImageVect::DragGrip(TShiftState Shift, Integer X, Integer Y) {
  DoVectorialChangedOnce();
  FSomethingDrawn = true;
  AutoScrollToCursor();
  const std::vector<hobj> sel = SelectedObjects();
  if (sel.empty()) return;
  TIEVObjRecord& first = ObjRecord(sel[0]);
  if (IsLineKind(first.Kind) && Shift.Contains(ssCtrl)) {
    // The end opposite the dragged one is the pivot. The object's own end is snapped in bitmap
    // pixels and the mouse in screen pixels, so the pivot is converted for the second call.
    if (FGrip == 1) {
      IESnapLineAngle(first.X2, first.Y2, first.X1, first.Y1);
      IESnapLineAngle(XBmp2Scr(first.X2), YBmp2Scr(first.Y2), X, Y);
    } else if (FGrip == 2) {
      IESnapLineAngle(first.X1, first.Y1, first.X2, first.Y2);
      IESnapLineAngle(XBmp2Scr(first.X1), YBmp2Scr(first.Y1), X, Y);
    }
  }
  // Taken once for the whole selection: inside the loop, every object after the first would get a
  // zero step.
  const TPoint d = StepFromPress(X, Y);
  const TPoint t = FMoveAcc;
  const bool alt = Shift.Contains(ssAlt) || GetForceSquare();
  for (hobj h : sel) {
    TIEVObjRecord& r = ObjRecord(h);
    const bool keep = alt || r.KeepAspect;
    // Fresh copies for each object, so a change made to dx or dy for one cannot reach the next.
    Integer dx = d.x, dy = d.y;
    DoObjectMoveResize(h, FGrip, dx, dy);
    if ((r.Style & ievsSizeable) && r.Kind != iekANGLE) {
      // Grips 1 and 2 move the corners (X1, Y1) and (X2, Y2), 4 and 5 the other two corners, 6 and
      // 7 the sides X1 and X2, 8 and 9 the sides Y1 and Y2. Grip 3 moves the whole object and is
      // handled below.
      switch (FGrip) {
        case 1: ResizeObjectBy(h, dx, dy, 0, 0, keep, FGrip); break;
        case 2: ResizeObjectBy(h, 0, 0, dx, dy, keep, FGrip); break;
        case 4: ResizeObjectBy(h, 0, dy, dx, 0, keep, FGrip); break;
        case 5: ResizeObjectBy(h, dx, 0, 0, dy, keep, FGrip); break;
        case 6: ResizeObjectBy(h, dx, 0, 0, 0, keep, FGrip); break;
        case 7: ResizeObjectBy(h, 0, 0, dx, 0, keep, FGrip); break;
        case 8: ResizeObjectBy(h, 0, dy, 0, 0, keep, FGrip); break;
        case 9: ResizeObjectBy(h, 0, 0, 0, dy, keep, FGrip); break;
        default: break;
      }
    }
    if ((r.Style & ievsMoveable) && FGrip == 3) {
      const auto& ms = r.MoveStart;
      const bool inside = 0 <= ms[0] + t.x && ms[2] + t.x < ImageWidth() && 0 <= ms[1] + t.y &&
                          ms[3] + t.y < ImageHeight();
      if (inside || ObjectsMayLeaveImage) MoveObjectBy(h, dx, dy);
    }
  }
  Update();
}

void TIEImageVect::DragPolylinePoint(Integer X, Integer Y) {
  AutoScrollToCursor();
  const TPoint d = StepFromPress(X, Y);
  if (SelectedObjects().size() != 1) return;
  TIEVObjRecord& r = ObjRecord(SelectedObjects()[0]);
  // The held index came from the press, so it is checked again against the present number of
  // points.
  if (r.Kind != iekPOLYLINE || FPolyPointHeld >= r.PolyCount()) return;
  auto clientBox = [&] {
    return TRect{XBmp2Scr(std::min(r.X1, r.X2)), YBmp2Scr(std::min(r.Y1, r.Y2)), XBmp2Scr(std::max(r.X1, r.X2)),
                 YBmp2Scr(std::max(r.Y1, r.Y2))};
  };
  // The boxes before and after the change are joined into one area to repaint, with 8 pixels to
  // spare for what is drawn past the box. Repainting just the new box would leave remains of the
  // old shape when it shrinks.
  const TRect before = clientBox();
  r.PolyPoints[static_cast<std::size_t>(FPolyPointHeld)].x += d.x;
  r.PolyPoints[static_cast<std::size_t>(FPolyPointHeld)].y += d.y;
  NormalizePolyline(r);
  const TRect after = clientBox();
  InvalidateRectBuffer(TRect{std::min(before.left, after.left) - 8, std::min(before.top, after.top) - 8,
                             std::max(before.right, after.right) + 8, std::max(before.bottom, after.bottom) + 8});
}

void TIEImageVect::DragRubberBand(TShiftState Shift, Integer X, Integer Y) {
  TCanvas& C = *Canvas();
  TPoint& press = PressPointRef();
  TPoint& cur = CurrentPointRef();
  const std::vector<hobj> before = SelectedObjects();
  DrawXorBox(C, press.x, press.y, cur.x, cur.y);
  AutoScrollToCursor();
  cur = TPoint{X, Y};
  // Without Shift the selection is rebuilt at every move, so objects the band no longer encloses
  // drop out. With Shift, SelectObjectsInBox merely adds to what is there.
  if (!Shift.Contains(ssShift)) ClearSelectedObjs();
  SelectObjectsInBox(IEV_ALL_OBJECTS, XScr2Bmp(std::min(press.x, cur.x)), YScr2Bmp(std::min(press.y, cur.y)),
                     XScr2Bmp(std::max(press.x, cur.x)), YScr2Bmp(std::max(press.y, cur.y)));
  if (OnSelectObject) OnSelectObject(this);
  if (SelectedObjects() != before) {
    // New grips: the overlay is rendered now, so the band is drawn on the new picture.
    DrawGripsOnControl();
    // The paint is forced now. Left pending, it would wipe the band drawn below, and the next
    // erasing XOR would draw a band instead.
    if (HandleAllocated()) UpdateWindow(Handle());
  }
  DrawXorBox(C, press.x, press.y, cur.x, cur.y);
}

void TIEImageVect::HoverWithoutCapture(TShiftState Shift, Integer X, Integer Y) {
  TCanvas& C = *Canvas();
  TPoint& press = PressPointRef();
  TPoint& cur = CurrentPointRef();
  if (FCreating == iekPOLYLINE && FPolylineNew >= 0) {
    // Erases the line with the end points of the last move; press and cur are then set to the new
    // ends, which the next call needs for the same purpose.
    DrawXorLine(C, press.x, press.y, cur.x, cur.y);
    AutoScrollToCursor();
    TPoint m = FRawMouse;
    if (Shift.Contains(ssCtrl)) IESnapLineAngle(FLastPolyPt.x, FLastPolyPt.y, m.x, m.y);
    cur = m;
    press = FLastPolyPt;
    DrawXorLine(C, press.x, press.y, cur.x, cur.y);
  } else if (FCreating == iekANGLE && FAngleNew >= 0) {
    AutoScrollToCursor();
    if (Shift.Contains(ssCtrl)) IESnapLineAngle(press.x, press.y, X, Y);
    cur = TPoint{X, Y};
    Paint();
    DrawAngleRubberBand(C, ObjRecord(FAngleNew).AnglePoints, TPoint{XScr2Bmp(X), YScr2Bmp(Y)});
  } else {
    double d = 0;
    const hobj h = FindObjectAt(XScr2Bmp(X), YScr2Bmp(Y), false, d);
    if (h >= 0) DoObjectOver(h);
  }
  if (FMouseInteractVt & vmEditPolyline) {
    // Ctrl shows another cursor over a point because releasing with Ctrl removes that point.
    if (PolylinePointAt(X, Y) >= 0)
      SetTempCursor(Shift.Contains(ssCtrl) ? 1792 : 1790);
    else if (PolylineSegmentAt(X, Y) >= 0)
      SetTempCursor(1791);
    else
      RestoreCursor();
  }
  if (FMouseInteractVt & vmSelectObject) {
    Integer g = 0;
    if (ObjectGripAt(X, Y, g) < 0) {
      RestoreCursor();
    } else {
      // Indexed by grip number. Entry 0 is a filler: a result of 0 or more from ObjectGripAt comes
      // with a grip from 1 to 9.
      static constexpr TCursor cursors[10] = {0, 1786, 1786, 1790, 1788, 1788, 1789, 1789, 1787, 1787};
      SetTempCursor(cursors[g]);
    }
  }
}

// ---- release ----

void TIEImageVect::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TIEImageView::MouseUp(Button, Shift, X, Y);
  FDoubleFlag = Shift.Contains(ssDouble);
  const bool left = Button == TMouseButton::Left;
  const TPoint press = PressPointRef();
  const bool click = X == press.x && Y == press.y;
  const TIEVMouseModes vt = FMouseInteractVt;
  // Polylines and angles go on over several clicks, so a release in the middle must not clear
  // FCreating or finish anything.
  const bool placing = FPolylineNew >= 0 || FAngleNew >= 0;
  if (left && !placing &&
      ((click && !(vt & vmDragOnly)) || !click || (vt & (vmSelectObject | vmMeasureLength | vmMeasureArea)))) {
    // A left press closes an open editor, so one open at this point was normally opened by the
    // press itself, as by a double click on a text. It is left open.
    if (FEditing >= 0) return;
    if (FCreating != iekNONE) {
      ReleaseCreating();
    } else {
      const TPoint cur = CurrentPointRef();
      const bool moved = press.x != cur.x || press.y != cur.y;
      if ((FGrip != 0 && (moved || FGrip != 3)) || !(vt & (vmSelectObject | vmEditPolyline)) || moved) {
        if (FGrip != 0)
          for (hobj h : SelectedObjects()) {
            TIEVObjRecord& r = ObjRecord(h);
            if (IsLineKind(r.Kind) || r.Kind == iekPOLYLINE) continue;
            // Dragging a corner across the opposite one leaves the box inverted: X1 = 50, X2 = 30
            // becomes 30 and 50. Lines keep their order because it tells their ends apart, and
            // polylines are left out too.
            if (r.X2 < r.X1) std::swap(r.X1, r.X2);
            if (r.Y2 < r.Y1) std::swap(r.Y1, r.Y2);
          }
        DoVectorialChanged();
      } else if (!SelectOnMouseDown || FDeferredSel) {
        SelectObjectAt(Shift, X, Y, false);
      }
      if (vt & vmEditPolyline) ReleaseEditPolyline(Shift, X, Y);
    }
    Update();
    FCreating = iekNONE;
    FGrip = 0;
    if (FSomethingDrawn) {
      FSomethingDrawn = false;
      Invalidate();
    }
    if (vt & vmSelectObject) {
      double d = 0;
      const hobj h = FindObjectAtScreen(X, Y, d);
      if (h >= 0) DoObjectClick(h);
    }
  } else if (left && !placing) {
    // A click that creates nothing (vmDragOnly) still ends the gesture.
    FCreating = iekNONE;
    FGrip = 0;
  }
  // A selection, a rubber band or a drag that ends where it began flags a change but changes nothing.
  if (left && ObjAutoUndo && (!FGestureChanged || ObjectsState() == FPressObjects)) DropNewestObjUndo();
  hobj h = -1;
  if (TIEVAttachedObject* a = AttachedAt(X, Y, h)) a->MouseUp(Button, Shift, X, Y);
  ShowMeasureHint(X, Y);
}

void TIEImageVect::ReleaseCreating() {
  TIEVObjRecord& t = Template();
  const TPoint press = PressPointRef();
  const TPoint cur = CurrentPointRef();
  // A click without a drag reuses the template's size. For a template of 100 by 40 clicked at
  // bitmap point (200, 200) with CenterNewObjects, the box becomes (150, 180) to (250, 220);
  // without it, (200, 200) to (300, 240).
  if (press.x == cur.x && press.y == cur.y) {
    const Integer w = t.X2 - t.X1, h = t.Y2 - t.Y1;
    t.X1 = XScr2Bmp(press.x);
    t.Y1 = YScr2Bmp(press.y);
    if (CenterNewObjects) {
      t.X1 -= w / 2;
      t.Y1 -= h / 2;
    }
    t.X2 = t.X1 + w;
    t.Y2 = t.Y1 + h;
  } else {
    t.X1 = XScr2Bmp(press.x);
    t.Y1 = YScr2Bmp(press.y);
    t.X2 = XScr2Bmp(cur.x);
    t.Y2 = YScr2Bmp(cur.y);
  }
  t.Kind = FCreating;
  if (FMouseInteractVt & vmDragLength) {
    // The hint has to be hidden while FMeasureHint is still true, since HideMeasureHint does
    // nothing once the flag is off and the box would stay on the screen.
    HideMeasureHint();
    FMeasureHint = false;
    if (OnDragLenEnd) OnDragLenEnd(this, FLastMeasure);
    return;
  }
  const bool edit = (t.Kind == iekTEXT || t.Kind == iekMEMO) && EditNewText;
  // A text without letters shows nothing: none is made unless its editor opens for typing them.
  if (t.Kind == iekTEXT && !(edit && t.TextEditable) && (!t.Text || t.Text->empty())) return;
  DoVectorialChangedOnce();
  AddObjectFromRecord(t);
  const hobj last = ObjectsCount() - 1;
  UnselectAllObjs();
  DoNewObject(last);
  SelectObj(IEV_LAST_OBJECT);
  FGestureChanged = true;
  if (edit) {
    FEditing = last;
    OpenTextEditor();
    // Opening may be refused, which resets FEditing, so the text is marked as new only if its
    // editor is really open. CloseTextEditor uses the mark and the snapshot to take back both the
    // object and its undo step when nothing was typed.
    if (FEditing == last && t.Kind == iekTEXT) {
      FNewText = last;
      FNewTextSnapshot = FPressSnapshot;
    }
  } else {
    DoVectorialChanged();
  }
}

void TIEImageVect::ReleaseEditPolyline(TShiftState Shift, Integer X, Integer Y) {
  if (SelectedObjects().size() != 1) return;
  TIEVObjRecord& r = ObjRecord(SelectedObjects()[0]);
  if (r.Kind != iekPOLYLINE) return;
  // At least two points have to remain, so a point is removed only from a line with three or more.
  if (FPolyPointHeld >= 0 && Shift.Contains(ssCtrl) && FPolyPointHeld < r.PolyCount() && r.PolyCount() > 2) {
    r.PolyPoints.erase(r.PolyPoints.begin() + FPolyPointHeld);
    NormalizePolyline(r);
  }
  if (FPolySegHit >= 0 && FPolySegHit < r.PolyCount()) {
    double sx = 1, sy = 1;
    PolylineScale(r, sx, sy);
    if (sx == 0) sx = 1;
    if (sy == 0) sy = 1;
    // Turns the mouse position into the polyline's own coordinates, undoing its scale. With
    // PolyBox.left = 10, sx = 2, X1 = 100 and a bitmap X of 140, the result is (140 + 20 - 100) /
    // 2 = 30. A scale of 0 was replaced by 1 above to keep the division defined.
    const TPoint p{IENear((XScr2Bmp(X) + r.PolyBox.left * sx - r.X1) / sx),
                   IENear((YScr2Bmp(Y) + r.PolyBox.top * sy - r.Y1) / sy)};
    // The new point goes between the two ends of the segment. For the closing segment, whose index
    // is that of the last point, this appends it.
    r.PolyPoints.insert(r.PolyPoints.begin() + FPolySegHit + 1, p);
    FPolySegHit = -1;
  }
}

// ---- hit tests and edits ----

void TIEImageVect::SelectObjectAt(TShiftState Shift, Integer X, Integer Y, bool AtMouseDown) {
  double d = 0;
  const hobj h = FindObjectAt(XScr2Bmp(X), YScr2Bmp(Y), true, d);
  const bool shift = Shift.Contains(ssShift);
  if (h < 0) {
    if (!shift) {
      DeselectAllByUser(-1);
      UnselectAllObjs();
    }
    return;
  }
  // Pressing an object that is already selected changes nothing yet, so several selected objects
  // can be dragged together. If the mouse is released without moving, MouseUp calls again with
  // AtMouseDown false and the click takes effect.
  FDeferredSel = IsSelectedObj(h) && SelectOnMouseDown && AtMouseDown;
  if (FDeferredSel) return;
  if (!IsSelectedObj(h)) {
    if (!shift) {
      DeselectAllByUser(-1);
      UnselectAllObjs();
    }
    SelectObj(h);
    DoUserSelectObject(h);
  } else if (shift) {
    DoUserDeselectObject(h);
    UnselectObj(h);
  } else {
    // The clicked object stays selected, so it is not reported as deselected, although the list is
    // emptied and filled again.
    DeselectAllByUser(h);
    UnselectAllObjs();
    SelectObj(h);
  }
  DrawGripsOnControl();
}

// Returns the index within the selection, not a handle, and the grip number in Grip; on a miss it
// returns -4 with Grip 0. The first selected object that is hit wins.
Integer TIEImageVect::ObjectGripAt(Integer X, Integer Y, Integer& Grip) {
  Grip = 0;
  const TRect area = ObjectsScreenArea();
  const std::vector<hobj>& sel = SelectedObjects();
  for (std::size_t i = 0; i < sel.size(); ++i) {
    const TIEVObjRecord& r = ObjRecord(sel[i]);
    const TPoint s1{XBmp2Scr(r.X1), YBmp2Scr(r.Y1)};
    TPoint s2{XBmp2Scr(r.X2), YBmp2Scr(r.Y2)};
    // At other zooms the last bitmap pixel may cover several screen pixels, and the grip belongs
    // at its far edge. With four screen pixels to one, counted from 0, X2 = 9 gives 40 - 1 = 39
    // rather than 36.
    if (r.Kind == iekBITMAP && GetZoomX() != 100) s2.x = XBmp2Scr(r.X2 + 1) - 1;
    if (r.Kind == iekBITMAP && GetZoomY() != 100) s2.y = YBmp2Scr(r.Y2 + 1) - 1;
    if (!IEBoxesIntersect(s1.x, s1.y, s2.x, s2.y, area.left, area.top, area.right, area.bottom)) continue;
    const Integer mx = (s1.x + s2.x) / 2, my = (s1.y + s2.y) / 2;
    Integer g = 0;
    if (IsPointOnGrip(X, Y, s1.x, s1.y)) {
      g = 1;
    } else if (IsPointOnGrip(X, Y, s2.x, s2.y)) {
      g = 2;
    } else {
      const double d = DistanceToObject(r, XScr2Bmp(X), YScr2Bmp(Y), BoxInside);
      if (IsPointOnGrip(X, Y, mx, my) || (!CenterGripOnly && d < 1)) g = 3;
    }
    // These tests run even after an earlier hit, and the last match wins. On a sizeable box so
    // small that all its grips overlap under the mouse, the result is 9.
    if (!IsLineKind(r.Kind)) {
      if (IsPointOnGrip(X, Y, s2.x, s1.y)) g = 4;
      if (IsPointOnGrip(X, Y, s1.x, s2.y)) g = 5;
      if (IsPointOnGrip(X, Y, s1.x, my)) g = 6;
      if (IsPointOnGrip(X, Y, s2.x, my)) g = 7;
      if (IsPointOnGrip(X, Y, mx, s1.y)) g = 8;
      if (IsPointOnGrip(X, Y, mx, s2.y)) g = 9;
    }
    // Angles and objects that cannot be sized can still be moved: whichever grip was hit counts as
    // the body.
    if (g != 0 && (r.Kind == iekANGLE || !(r.Style & ievsSizeable))) g = 3;
    if (g != 0) {
      Grip = g;
      return static_cast<Integer>(i);
    }
  }
  return -4;
}

void TIEImageVect::SelectObjectsInBox(hobj Handle, Integer X1, Integer Y1, Integer X2, Integer Y2) {
  // Corners may come in any order, both here and in the records. An object is added only if its
  // whole box lies inside, edges included; one that merely touches or crosses the band is not.
  const Integer bx1 = std::min(X1, X2), by1 = std::min(Y1, Y2), bx2 = std::max(X1, X2), by2 = std::max(Y1, Y2);
  auto one = [&](hobj h) {
    const TIEVObjRecord& r = ObjRecord(h);
    const Integer x1 = std::min(r.X1, r.X2), y1 = std::min(r.Y1, r.Y2);
    const Integer x2 = std::max(r.X1, r.X2), y2 = std::max(r.Y1, r.Y2);
    if (bx1 <= x1 && x2 <= bx2 && by1 <= y1 && y2 <= by2 && !IsSelectedObj(h)) AddSelectedObj(h);
  };
  if (Handle == IEV_ALL_OBJECTS) {
    const std::vector<hobj> order = DrawingOrder();
    for (hobj h : order) one(h);
  } else {
    one(Handle);
  }
}

Integer TIEImageVect::PolylinePointAt(Integer X, Integer Y) {
  if (SelectedObjects().size() != 1) return -1;
  const TIEVObjRecord& r = ObjRecord(SelectedObjects()[0]);
  if (r.Kind != iekPOLYLINE) return -1;
  // The tolerance is in screen pixels, 3 to each side, so it does not depend on the zoom. The
  // index is later used on PolyPoints, so both lists have to run in the same order.
  for (std::size_t i = 0; i < r.ScreenPoints.size(); ++i)
    if (std::abs(r.ScreenPoints[i].x - X) <= 3 && std::abs(r.ScreenPoints[i].y - Y) <= 3)
      return static_cast<Integer>(i);
  return -1;
}

Integer TIEImageVect::PolylineSegmentAt(Integer X, Integer Y) {
  if (SelectedObjects().size() != 1) return -1;
  const TIEVObjRecord& r = ObjRecord(SelectedObjects()[0]);
  if (r.Kind != iekPOLYLINE) return -1;
  const auto& p = r.ScreenPoints;
  const Integer n = static_cast<Integer>(p.size());
  for (Integer i = 0; i + 1 < n; ++i)
    if (IEDistPointSegment(X, Y, p[i].x, p[i].y, p[i + 1].x, p[i + 1].y) < 1.5) return i;
  // A closed line has one more segment, from the last point back to the first, numbered n - 1. The
  // test for n > 1 keeps a single point from counting as a segment.
  if (r.PolyClosed && n > 1 && IEDistPointSegment(X, Y, p[n - 1].x, p[n - 1].y, p[0].x, p[0].y) < 1.5)
    return n - 1;
  return -1;
}

void TIEImageVect::ResizeObjectBy(hobj Handle, Integer DX1, Integer DY1, Integer DX2, Integer DY2, bool Keep,
                                  Integer Grip) {
  TIEVObjRecord& r = ObjRecord(Handle);
  r.X1 += DX1;
  r.Y1 += DY1;
  r.X2 += DX2;
  r.Y2 += DY2;
  if (!Keep) return;
  // The new height is the new width times the old height over the old width, taken from MoveStart.
  // A box of 100 by 50 widened to 200 gives 200 * 50 / 100 = 100. Grips 1 and 4 then move Y1,
  // grips 2 and 5 move Y2; the side grips 6 to 9 stretch freely. A zero size leaves no ratio to
  // keep.
  const double m = double(r.X2 - r.X1) * (r.MoveStart[3] - r.MoveStart[1]);
  const double n = r.MoveStart[2] - r.MoveStart[0];
  if (m == 0 || n == 0) return;
  if (Grip == 1 || Grip == 4) r.Y1 = IENear(r.Y2 - m / n);
  if (Grip == 2 || Grip == 5) r.Y2 = IENear(r.Y1 + m / n);
}

void TIEImageVect::MoveObjectBy(hobj Handle, Integer DX, Integer DY) {
  TIEVObjRecord& r = ObjRecord(Handle);
  r.X1 += DX;
  r.Y1 += DY;
  r.X2 += DX;
  r.Y2 += DY;
  // An angle stores its points in bitmap coordinates, so they have to move with the box. Points
  // not placed yet keep their marker, which PressAngle tests for.
  if (r.Kind != iekANGLE) return;
  for (TPoint& p : r.AnglePoints)
    if (p.x != IEV_UNPLACED) {
      p.x += DX;
      p.y += DY;
    }
}
