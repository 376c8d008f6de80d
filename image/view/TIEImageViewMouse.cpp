// The view's mouse handlers: zoom clicks, drag-scrolling, the selection gestures, moving and resizing
// layers, auto-scrolling past the edge, and the polygon closed by a double click.
#include <algorithm>
#include <cmath>

#include "image/model/bitmap/IEBitmap.h"
#include "image/view/IEViewRound.h"
#include "image/model/viewsupport/IEGeometry.h"
#include "image/model/mask/TIEMask.h"
#include "image/proc/IEMagicWand.h"
#include "image/view/TIEImageView.h"
#include "platform/forms/Canvas.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/Forms.h"
#include "platform/rtl/Numbers.h"
#include "platform/ui/WinUser.h"

namespace {
constexpr TCursor crHand = 1782, crMoveSel = 1790, crWait = -11;
constexpr Integer Sep = TIEMask::PolygonSeparator;
// A point with both coordinates at the separator value marks a break between two polygons of one
// outline. It is no vertex, so lines must not be drawn or snapped to it.
bool IsSep(const TPoint& P) { return P.x == Sep && P.y == Sep; }
// Grips 1 to 4 are the corners clockwise from top left, 5 and 6 the left and right sides, 7 and 8
// the top and bottom. Opposite grips share a cursor, and the default serves 7 and 8.
TCursor GripCursor(Integer Grip) {
  switch (Grip) {
    case 1: case 3: return 1786;
    case 2: case 4: return 1788;
    case 5: case 6: return 1789;
    default: return 1787;
  }
}
// Must stay in ascending order: MouseUp takes the first step above the current zoom to go in and
// the last one below it to go out, so 40 goes to 50 or to 33.
const double ZoomSteps[] = {2, 5, 10, 25, 33, 50, 75, 100};

// The handlers work in client coordinates and give the caller's SelectionBase back at the end; the
// event callers swap it in while an event runs.
class TClientBase {
 public:
  // FOld is copied in the initializer list, before the body overwrites Base. The destructor then
  // restores it on the early returns and on exceptions too.
  TClientBase(TIESelectionBase& Base, TIESelectionBase& Saved) : FBase(Base), FSaved(Saved), FOld(Base) {
    FSaved = Base;
    FBase = iesbClientArea;
  }
  ~TClientBase() { FBase = FOld; }

 private:
  TIESelectionBase& FBase;
  TIESelectionBase& FSaved;
  TIESelectionBase FOld;
};
}  // namespace

// ---- helpers ----

TPoint TIEImageView::ClampToLayer(Integer X, Integer Y) {
  TIELayer* l = GetCurrentLayer();
  if (l == nullptr) return TPoint{X, Y};
  // One pixel past the right and bottom is allowed, so that a drag can reach the outer edge of the
  // last column and row. The inner max keeps the upper bound from falling below the lower one on
  // an empty rectangle, which std::clamp doesn't permit.
  const TRect r = l->DrawnRect();
  return TPoint{std::clamp(X, r.left, std::max(r.left, r.right + 1)), std::clamp(Y, r.top, std::max(r.top, r.bottom + 1))};
}

void TIEImageView::SnapToLastSelPoint(TShiftState Shift, TPoint& P) {
  TIESelOutline* r = FOwnOutline.get();
  if (!(Shift.Contains(ssAlt) || FForceSquare) || r->Count == 0) return;
  const TPoint& last = r->Points[std::size_t(r->Count - 1)];
  if (IsSep(last)) return;
  IESnapLineAngle(last.x + FOffsetX - FViewX, last.y + FOffsetY - FViewY, P.x, P.y);
}

// The inverting rubber line from the current point to the last outline point (drawn twice it is gone).
void TIEImageView::DrawPolygonRubberLine() {
  TIESelOutline* r = FOwnOutline.get();
  TIELayer* l = GetCurrentLayer();
  if (r->Count == 0 || l == nullptr || !HasParentWindow()) return;
  const TPoint& last = r->Points[std::size_t(r->Count - 1)];
  if (IsSep(last)) return;
  TCanvas* c = Canvas();
  // pmNot inverts the pixels already there, which is why MouseMove can erase the old line by
  // drawing it again before it changes FCurPt. Copy mode is put back at the end so that later
  // drawing isn't inverted.
  c->Pen()->SetMode(pmNot);
  c->Pen()->SetWidth(1);
  c->Pen()->SetStyle(psSolid);
  c->MoveTo(FCurPt.x, FCurPt.y);
  c->LineTo(l->ConvXBmp2Scr(last.x), l->ConvYBmp2Scr(last.y));
  c->Pen()->SetMode(pmCopy);
}

// Brings the mask in line with the finished outline. The old fill is dropped first unless Shift is
// adding to the selection.
void TIEImageView::RefillMask(TShiftState Shift) {
  if (!(Shift.Contains(ssShift) && FShiftAddsSelection)) FSelectionMask->Empty();
  PolygonToMask();
}

// FPolygonInProgress is cleared before DoSelectionChange, so that a handler of that event finds
// the polygon already closed.
void TIEImageView::ClosePolygonSelection(bool KeepMask) {
  TrimSelOutline(FOwnOutline.get());
  if (!KeepMask) FSelectionMask->Empty();
  PolygonToMask();
  Update();
  FPolygonInProgress = false;
  DoSelectionChange();
}

// Only a polygon drawn by clicks is closed here; a lasso ends when the button is released. The
// Shift state comes from the message itself, as it was at the double click.
void TIEImageView::WMLButtonDblClk(TMessage& M) {
  Inherited(TIEImageView::StaticClass(), M);
  if (!FPolygonInProgress || FLassoInProgress) return;
  const TShiftState shift = KeysToShiftState(static_cast<Word>(M.WParam));
  ClosePolygonSelection(shift.Contains(ssShift) && FShiftAddsSelection);
}

// Moves no outline or mask, only the remembered pointer positions. After a scroll by DX the same
// image point lies DX further left in the client area, and the next drag step measures its
// distance from these points.
void TIEImageView::ShiftSelection(Integer DX, Integer DY) {
  FCurPt.x -= DX;
  FCurPt.y -= DY;
  FLastPt.x -= DX;
  FLastPt.y -= DY;
  FRawLastPt.x -= DX;
  FRawLastPt.y -= DY;
}

// One step toward a cursor that lies past the image area. While the button is held the
// auto-scroll timer repeats the drag's move, so the view goes on scrolling as long as the cursor
// stays outside, input comes in between the steps and a release stops it.
bool TIEImageView::AutoScrollToCursor() {
  POINT sp{};
  GetCursorPos(&sp);
  const TPoint p = ScreenToClient(TPoint{sp.x, sp.y});
  // The step is the overshoot itself, so a pointer farther out scrolls faster: with FOffsetX 0 and
  // FVisibleW 200 the last column is 199, and a pointer at 215 gives dx = 16.
  Integer dx = 0, dy = 0;
  if (p.x < FOffsetX) dx = p.x - FOffsetX;
  else if (p.x > FOffsetX + FVisibleW - 1) dx = p.x - (FOffsetX + FVisibleW - 1);
  if (p.y < FOffsetY) dy = p.y - FOffsetY;
  else if (p.y > FOffsetY + FVisibleH - 1) dy = p.y - (FOffsetY + FVisibleH - 1);
  const Integer oldX = FViewX, oldY = FViewY;
  if (dx != 0 || dy != 0) {
    // The flag is raised for the duration of SetViewXY only. It is lowered on an exception as
    // well, or it would stay set after a failed scroll.
    FAutoScroll = true;
    try {
      SetViewXY(FViewX + dx, FViewY + dy);
    } catch (...) {
      FAutoScroll = false;
      throw;
    }
    FAutoScroll = false;
  }
  const bool moved = oldX != FViewX || oldY != FViewY;
  // The timer runs on only while the view really moved and the mouse is still captured. Once the
  // view stops moving it is switched off, and a later mouse move can start it again.
  FAutoScrollTimer->SetEnabled(moved && GetCaptureControl() == this);
  if (!moved) return false;
  // The press points follow the image: a view going from 100 to 120 moves FStartPt.x by -20, so a
  // box begun there keeps its corner on the same image point.
  FStartPt.x += oldX - FViewX;
  FStartPt.y += oldY - FViewY;
  FPressImgPt.x += oldX - FViewX;
  FPressImgPt.y += oldY - FViewY;
  ShiftSelection(dx, dy);
  return true;
}

void TIEImageView::AutoScrollTick() {
  // Capture can be lost without a button release reaching MouseUp, so the tick checks it and stops
  // the timer itself.
  if (GetCaptureControl() != this) {
    FAutoScrollTimer->SetEnabled(false);
    return;
  }
  POINT sp{};
  GetCursorPos(&sp);
  const TPoint p = ScreenToClient(TPoint{sp.x, sp.y});
  // A held capture stands for the left button. Shift and Ctrl are read afresh, because they may
  // have changed since the last real mouse message.
  WPARAM keys = MK_LBUTTON;
  if (GetKeyState(VK_SHIFT) < 0) keys |= MK_SHIFT;
  if (GetKeyState(VK_CONTROL) < 0) keys |= MK_CONTROL;
  MouseMove(KeysToShiftState(keys), p.x, p.y);
}

// ---- selection gestures ----

void TIEImageView::DragRectSelection(Integer X, Integer Y, TShiftState Shift) {
  // Has to come before FStartPt is copied, since a scroll step shifts FStartPt.
  AutoScrollToCursor();
  TPoint s = FStartPt, e{X, Y};
  if (FSelectionAspectRatio == 0.0) {
    // The end is the box's outer edge (the rectangle's fill stops before it): the box spans the
    // fixed size itself, centred on the pointer.
    const Integer w = IENear(FFixedSelectionWidth * FZoomX / 100), h = IENear(FFixedSelectionHeight * FZoomY / 100);
    // A fixed size of 100 x 50 at zoom 200 is 200 x 100 on screen; with the pointer at (300, 200)
    // the box runs from (200, 150) to (400, 250).
    s = TPoint{X - w / 2, Y - h / 2};
    e = TPoint{s.x + w, s.y + h};
  }
  const bool square = Shift.Contains(ssAlt) || FForceSquare;
  const bool keepInside = !FSelectionOptions.Contains(iesoSizeable);
  if (Shift.Contains(ssShift) && FShiftAddsSelection) {
    // Each move rebuilds the box, so the polygon added by the previous move is taken off first.
    // While the count still equals the one stored at the press, this gesture has added nothing,
    // and the last polygon is an older one that must stay.
    if (FOwnOutline->Count != FPressSelCount) RemoveLastSelPolygon(FOwnOutline.get());
    BuildRectSelection(s.x, s.y, e.x, e.y, 1, square, keepInside);
  } else {
    BuildRectSelection(s.x, s.y, e.x, e.y, 0, square, keepInside);
  }
  DoSelectionChanging();
}

// Approximates an ellipse around the press point by a polygon, rebuilt on each move; the distance
// from the press point to the pointer gives the radii.
void TIEImageView::BuildCircleSelection(Integer X, Integer Y, TShiftState Shift) {
  AutoScrollToCursor();
  TPoint start = FStartPt;
  // With a fixed size the pointer becomes the centre, and X and Y are pushed out by half the size
  // so that the radius code below finds the wanted distances.
  if (FSelectionAspectRatio == 0.0) {
    const Integer hx = IENear(FFixedSelectionWidth * FZoomX / 100) / 2, hy = IENear(FFixedSelectionHeight * FZoomY / 100) / 2;
    start = TPoint{X, Y};
    X += hx;
    Y += hy;
  }
  TIESelOutline* r = FOwnOutline.get();
  if (Shift.Contains(ssShift) && FShiftAddsSelection) {
    if (r->Count != FPressSelCount) RemoveLastSelPolygon(r);
    StartNewSelPolygon();
  } else {
    ClearSelOutline(r);
  }
  // From distances 30 and 10 the square case gives radii 30 and 30, a ratio of 0.5 gives 30 and
  // 15, and the free case keeps 30 and 10. The square keys count only while the ratio is exactly
  // -1.
  Integer rx, ry;
  const Integer dx = std::abs(start.x - X), dy = std::abs(start.y - Y);
  if ((Shift.Contains(ssAlt) || FForceSquare) && FSelectionAspectRatio == -1.0) {
    rx = ry = std::max(dx, dy);
  } else if (FSelectionAspectRatio > 0) {
    rx = std::max(dx, dy);
    ry = IENear(rx * FSelectionAspectRatio);
  } else {
    rx = dx;
    ry = dy;
  }
  const Integer ex = IECut(rx * 100 / FZoomX), ey = IECut(ry * 100 / FZoomY);
  // About one point per bitmap pixel along a circle of the smaller radius, but no fewer than 50:
  // radii of 20 give about 125 points, radii of 5 give 50.
  const Integer n = std::max<Integer>(50, IECut(std::min(ex, ey) * 2 * M_PI));
  TIELayer* l = GetCurrentLayer();
  const Integer cx = l != nullptr ? l->ConvXScr2Bmp(start.x) : start.x;
  const Integer cy = l != nullptr ? l->ConvYScr2Bmp(start.y) : start.y;
  const Integer w = FIEBitmap->GetWidth(), h = FIEBitmap->GetHeight();
  for (Integer i = 0; i < n; ++i) {
    const double a = 2 * M_PI / n * i;
    // The upper bounds are w and h themselves, not w - 1 and h - 1, because outline points lie on
    // outer edges. A circle reaching past the image is flattened along its border.
    AddSelOutlinePoint(r, std::clamp(IENear(std::cos(a) * ex + cx), 0, w), std::clamp(IENear(std::sin(a) * ey + cy), 0, h));
  }
  DrawSelOutlines(this, true);
  DoSelectionChanging();
}

// Returns 0 when no grip is hit. The corners are tried before the sides, so a corner wins where
// the two zones overlap, and the corner number is simply the point's place in the outline plus
// one.
Integer TIEImageView::SelGripAt(Integer X, Integer Y) {
  TIESelOutline* r = FOwnOutline.get();
  TIELayer* l = GetCurrentLayer();
  // An outline that isn't a single rectangle has no grips, and during a rubber band they are off
  // as well.
  if (!r->Visible || !r->Sizeable || FRubberBand || l == nullptr || !IsRectanglePolygon(r->Points.data(), r->Count))
    return 0;
  const Integer s = FGripSize;
  for (Integer i = 0; i < r->Count; ++i) {
    const TPoint& p = r->Points[std::size_t(i)];
    const Integer px = l->ConvXBmp2Scr(p.x), py = l->ConvYBmp2Scr(p.y);
    if (X >= px - s && X <= px + s && Y >= py - s && Y <= py + s) return i + 1;
  }
  const Integer x1 = l->ConvXBmp2Scr(r->X1), y1 = l->ConvYBmp2Scr(r->Y1);
  const Integer x2 = l->ConvXBmp2Scr(r->X2), y2 = l->ConvYBmp2Scr(r->Y2);
  if (IEDistPointSegment(X, Y, x1, y1, x1, y2) < 3) return 5;
  if (IEDistPointSegment(X, Y, x2, y1, x2, y2) < 3) return 6;
  if (IEDistPointSegment(X, Y, x1, y1, x2, y1) < 3) return 7;
  if (IEDistPointSegment(X, Y, x1, y2, x2, y2) < 3) return 8;
  return 0;
}

// Shift is kept for adding to the selection, so a press with Shift on a grip must start a new
// shape and not a resize.
Integer TIEImageView::SelGripAtUnlessShift(Integer X, Integer Y, TShiftState Shift) {
  return Shift.Contains(ssShift) ? 0 : SelGripAt(X, Y);
}

// Gives 0, the starting value of FMoveState for a move, or -1 for none. The mask decides and not
// the outline's box, so a point inside the box but outside the filled area doesn't start a move.
Integer TIEImageView::SelMoveHitTest(Integer X, Integer Y, TShiftState Shift) {
  if (Shift.Contains(ssShift) || FSelectionMask->IsEmpty() || FRubberBand || FPolygonInProgress || FCircleSelecting)
    return -1;
  if (!FSelectionMask->IsPointInside(SelBaseX(X), SelBaseY(Y))) return -1;
  return FSelectionOptions.Contains(iesoMoveable) ? 0 : -1;
}

namespace {
// Pulls a box back inside W x H keeping its ratio (C = height per width); only the first case that applies.
void IEKeepRatioInside(Integer& X1, Integer& Y1, Integer& X2, Integer& Y2, double C, Integer W, Integer H) {
  // With C = 0.5, H = 100 and a box from (0, 60) to (100, 110), X2 becomes (100 - 60 - 1) / 0.5 =
  // 78. Y2 itself stays at 110; the caller's clamp brings it to 100.
  if (Y2 >= H) X2 = IENear((C * X1 + H - Y1 - 1) / C);
  else if (Y1 < 0) X1 = IENear((C * X2 - Y2) / C);
  else if (X2 >= W) Y2 = IENear(C * (W - X1 - 1) + Y1);
  else if (X1 < 0) Y1 = IENear(Y2 - C * X2);
}
}  // namespace

// Resizes the rectangle to the pointer and returns the grip to go on with, which differs from the
// one passed in when a side turns into a corner or the box is turned over. MouseMove has to store
// the result for its next call.
Integer TIEImageView::DragSelectionGrip(Integer Grip, Integer X, Integer Y, bool Constrain) {
  TIESelOutline* r = FOwnOutline.get();
  if (!IsRectanglePolygon(r->Points.data(), r->Count)) return Grip;
  X = SelBaseX(X);
  Y = SelBaseY(Y);
  const Integer bx1 = FGripStartBox.left, by1 = FGripStartBox.top, bx2 = FGripStartBox.right, by2 = FGripStartBox.bottom;
  const Integer w = FIEBitmap->GetWidth(), h = FIEBitmap->GetHeight();
  Integer ny = Y;
  double s = 1;
  if (Constrain) {
    if (by2 - by1 + 1 == 0) return Grip;
    // s is width per height, while FSelectionAspectRatio is height per width, hence the inversion:
    // a ratio of 0.5 gives s = 2. Without a set ratio the proportions of the box at the press are
    // kept, not those of the last step.
    s = FSelectionAspectRatio > 0 ? 1 / FSelectionAspectRatio : double(bx2 - bx1 + 1) / (by2 - by1 + 1);
    switch (Grip) {
      case 1: case 5:
        // With s = 2 and the fixed corner at (200, 100), X = 51 gives ny = (2 + 200 + 51 - 200 -
        // 1) / 2 = 26, a box of 150 x 75 counting both ends. The loop steps only its own copy x
        // until ny is no longer negative; X is left alone.
        for (Integer x = X;; ++x) {
          ny = IENear((s + by2 * s + x - bx2 - 1) / s);
          if (ny >= 0) break;
        }
        Grip = 1;
        break;
      case 2:
        for (Integer x = X;; --x) {
          ny = IENear((by2 * s + bx1 - x - 1) / s);
          if (ny >= 0) break;
        }
        break;
      case 3: case 6:
        ny = IENear((by1 * s + X - bx1 + 1 - s) / s);
        // Under a fixed ratio a side can't move alone, so the side grips turn into corners: 5 and
        // 7 into 1, 6 and 8 into 3.
        Grip = 3;
        break;
      case 4:
        for (Integer x = X;; ++x) {
          ny = IENear((s + by1 * s + bx2 - x + 1) / s);
          if (ny <= h) break;
        }
        break;
      case 7:
        ny = Y;
        while ((X = IENear(-s * by2 + s * ny - s + bx2 + 1)) < 0) ++ny;
        --ny;
        Grip = 1;
        break;
      case 8:
        ny = Y;
        while ((X = IENear(s + ny * s - s * by1 + bx1 - 1)) > w) --ny;
        ++ny;
        Grip = 3;
        break;
      default:
        break;
    }
  }
  // Right and bottom are outer edges, so they go one past the pointer's pixel to include it.
  if (Grip == 2 || Grip == 3 || Grip == 6) ++X;
  if (Grip == 3 || Grip == 4 || Grip == 8) ++ny;
  Integer x1 = r->X1, y1 = r->Y1, x2 = r->X2, y2 = r->Y2;
  // Only the sides belonging to the grip move. A side that would land on the opposite one is set
  // one pixel off, so x1 = 40 with X = 40 gives x2 = 41.
  if (Grip == 2 || Grip == 3 || Grip == 6) x2 = X == x1 ? x1 + 1 : X;
  if (Grip == 1 || Grip == 4 || Grip == 5) x1 = X == x2 ? x2 - 1 : X;
  if (Grip == 1 || Grip == 2 || Grip == 7) y1 = ny == y2 ? y2 - 1 : ny;
  if (Grip == 3 || Grip == 4 || Grip == 8) y2 = ny == y1 ? y1 + 1 : ny;
  // The pointer has crossed the opposite side, so the grip is mirrored: dragging the right side
  // (6) past the left one goes on as 5. This must be tested before the swaps below, which hide the
  // crossing.
  if (x2 < x1) {
    static const Integer mirror[9] = {0, 2, 1, 4, 3, 6, 5, 7, 8};
    Grip = mirror[Grip];
  }
  if (y2 < y1) {
    static const Integer mirror[9] = {0, 4, 3, 2, 1, 5, 6, 8, 7};
    Grip = mirror[Grip];
  }
  ClearSelOutline(r);
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (Constrain) IEKeepRatioInside(x1, y1, x2, y2, 1 / s, w, h);
  x1 = std::clamp(x1, 0, w);
  x2 = std::clamp(x2, 0, w);
  y1 = std::clamp(y1, 0, h);
  y2 = std::clamp(y2, 0, h);
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // The order, clockwise from top left, matters: SelGripAt takes its corner numbers from it.
  AddSelOutlinePoint(r, x1, y1);
  AddSelOutlinePoint(r, x2, y1);
  AddSelOutlinePoint(r, x2, y2);
  AddSelOutlinePoint(r, x1, y2);
  ShowSelOutline(true);
  return Grip;
}

// Op 1 adds to the selection and 0 replaces it. Mode 0 yields an outline that is then filled into
// the mask; the other modes write to the mask directly and add no outline points.
void TIEImageView::SelectMagicWand(Integer X, Integer Y, Integer Op) {
  X = SelBaseX(X);
  Y = SelBaseY(Y);
  const Integer w = FIEBitmap->GetWidth(), h = FIEBitmap->GetHeight();
  if (X < 0 || X > w || Y < 0 || Y > h) return;
  TIESelOutline* r = FOwnOutline.get();
  if (FMagicWandMode == 0) {
    const std::vector<TPoint> pts = IEMagicWandPolygon(*FIEBitmap, X, Y, FMagicWandTolerance, FMagicWandMaxFilter);
    // An empty result leaves the previous selection untouched.
    if (!pts.empty()) {
      FSelected = true;
      if (Op == 1 && r->Count > 0)
        AddSelSeparator(r);
      else
        ClearSelOutline(r);
      for (const TPoint& p : pts) AddSelOutlinePoint(r, std::clamp<Integer>(p.x, 0, w), std::clamp<Integer>(p.y, 0, h));
      if (Op == 0) FSelectionMask->Empty();
      PolygonToMask();
      ShowSelOutline(true);
    }
  } else {
    if (Op == 0) ClearSelOutline(r);
    if (FMagicWandMode == 1)
      IEMagicWandFlood(*FIEBitmap, X, Y, FMagicWandTolerance, FMagicWandMaxFilter, *FSelectionMask, FPolygonFillValue);
    else
      IEMagicWandColor(*FIEBitmap, X, Y, FMagicWandTolerance, *FSelectionMask, FPolygonFillValue);
    // No polygon was made in these modes, so the mask alone tells whether something is selected.
    FSelected = !FSelectionMask->IsEmpty();
    ShowSelOutline(true);
  }
  FullRepaintSel();
}

void TIEImageView::ZoomSelection(bool Uniform) {
  if (!FSelected) return;
  // The box is read before Deselect, because the rest of the method works from these copies.
  const Integer x1 = SelX1(), y1 = SelY1(), x2 = SelX2(), y2 = SelY2();
  if (x1 < 0 || y1 < 0 || x2 - x1 < 1 || y2 - y1 < 1) return;
  Deselect();
  const Integer w = x2 - x1 + 1, h = y2 - y1 + 1;
  // The smaller factor lets the whole box fit: 200 x 100 in an 800 x 600 view allows 400 across
  // and 600 down, so the zoom becomes 400.
  if (Uniform) {
    SetZoom(std::min(GetHeight() / (h / 100.0), GetWidth() / (w / 100.0)));
  } else {
    ApplyZoomX(GetWidth() / (w / 100.0));
    ApplyZoomY(GetHeight() / (h / 100.0));
  }
  // Centres the box by taking half the leftover space off its scaled origin: at zoom 400 a 100
  // high box with y1 = 30 in a 600 high client area gives 120 - (600 - 400) / 2 = 20.
  SetViewXY(IECut(x1 * FZoomX / 100) - (ClientWidth() - IECut(w * FZoomX / 100)) / 2,
            IECut(y1 * FZoomY / 100) - (ClientHeight() - IECut(h * FZoomY / 100)) / 2);
}

// ---- layers ----

void TIEImageView::ResizeLayerByGrip(Integer X, Integer Y, bool Constrain) {
  TIELayer* l = GetCurrentLayer();
  if (l == nullptr) return;
  const Integer W = l->GetWidth(), H = l->GetHeight();
  // These are references, so assigning to px or py moves the layer at once. The sizes below are
  // therefore worked out before the position is changed.
  Integer& px = l->PosX;
  Integer& py = l->PosY;
  Integer fx = XScr2Bmp(X), fy = YScr2Bmp(Y);
  const Integer lx = XScr2Bmp(FRawLastPt.x), ly = YScr2Bmp(FRawLastPt.y);
  const Integer L = FLayerPressRect.left, T = FLayerPressRect.top, R = FLayerPressRect.right, B = FLayerPressRect.bottom;
  const double bw = l->Bitmap->GetWidth();
  const double r = bw > 0 ? l->Bitmap->GetHeight() / bw : 1;
  Integer grip = FLayerGrip;
  // The ratio is the bitmap's, not the layer's current one. The missing coordinate is derived from
  // the press rectangle: for grip 3 with r = 0.5, L = 100 and T = 50, X = 300 gives a client y of
  // 150. FLayerGrip keeps its value, as only the local copy becomes a corner.
  if (Constrain && r > 0) {
    switch (grip) {
      case 2: fy = YScr2Bmp(IECut(r * (R - X)) + T); break;
      case 4: case 5: fy = YScr2Bmp(IECut(r * (L - X)) + B); grip = 4; break;
      case 1: case 3: case 6: fy = YScr2Bmp(IECut(r * (X - L)) + T); if (grip == 6) grip = 3; break;
      case 7: case 8: fx = XScr2Bmp(IECut((Y - T) / r) + L); grip = grip == 7 ? 1 : 3; break;
      default: break;
    }
  }
  // A size never drops below 1, and the position moves only while the size is larger, so the
  // opposite side stays put: px = 10, W = 50 and fx = 20 give width 40 at 20, still ending at 60.
  auto size = [](Integer V) { return std::max<Integer>(1, V); };
  Integer nw = W, nh = H;
  switch (grip) {
    case 1: nw = size(px + W - fx); nh = size(py + H - fy); if (nw > 1) px = fx; if (nh > 1) py = fy; break;
    case 2: nw = size(fx - px); nh = size(py + H - fy); if (nh > 1) py = fy; break;
    case 3: nw = size(fx - XScr2Bmp(L)); nh = size(fy - YScr2Bmp(T)); break;
    case 4: nw = size(px + W - fx); nh = size(fy - YScr2Bmp(T)); if (nw > 1) px = fx; break;
    // Grips 5 and 8 add the distance from the last pointer position, while the others measure to
    // the pointer itself. They therefore rely on MouseMove updating FRawLastPt after each step.
    case 5: nw = size(W + lx - fx); if (nw > 1) px = px + fx - lx; break;
    case 6: nw = size(fx - XScr2Bmp(L)); break;
    case 7: nh = size(py + H - fy); if (nh > 1) py = fy; break;
    case 8: nh = size(H + fy - ly); break;
    default: break;
  }
  l->Width = nw;
  l->Height = nh;
}

// ---- the handlers ----

void TIEImageView::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TIEView::MouseDown(Button, Shift, X, Y);
  TClientBase base(FSelectionBase, FSavedSelectionBase);
  TCustomForm* form = GetParentForm(this);
  if (form != nullptr && form->GetVisible() && CanFocus()) SetFocus();
  // Taken before the early returns below, since MouseUp writes FPressZoomFilter back whichever
  // button is released.
  FPressZoomFilter = FZoomFilter;
  if (Button == TMouseButton::Right && Shift.Contains(ssLeft)) return;
  if (Button != TMouseButton::Left && !FMouseInteract.Contains(miZoom)) return;
  if (!FMouseInteract.Contains(miScroll) && FDelayZoomFilter) FZoomFilter = rfNone;

  FPressImgPt = TPoint{std::clamp(X, FOffsetX, FOffsetX + FVisibleW), std::clamp(Y, FOffsetY, FOffsetY + FVisibleH)};
  TPoint p = ClampToLayer(X, Y);
  // The unclamped position is kept apart from p, because layer moves and resizes must follow a
  // pointer that leaves the layer.
  FRawLastPt = TPoint{X, Y};
  FLastPt = FStartPt = FCurPt = p;
  FPressViewX = FViewX;
  FPressViewY = FViewY;
  FPressSelCount = FOwnOutline->Count;

  if (Button == TMouseButton::Left) {
    const TIEMouseInteract& mi = FMouseInteract;
    // The first matching mode wins, so the order of this chain decides when several are set.
    // MouseMove and MouseUp test the modes in their own order.
    if (mi.Contains(miSelectPolygon) || mi.Contains(miSelectLasso)) {
      DoBeforeSelectionChange();
      FMoveState = SelMoveHitTest(p.x, p.y, Shift);
      if (FMoveState == -1) {
        SnapToLastSelPoint(Shift, p);
        // Only the first click clears the old selection or opens a further polygon; later clicks
        // just append a point to the open one.
        if (!FPolygonInProgress) {
          if (Shift.Contains(ssShift) && FShiftAddsSelection)
            StartNewSelPolygon();
          else
            Deselect();
        }
        AppendSelPoint(p.x, p.y);
        FPolygonInProgress = true;
        FLassoInProgress = mi.Contains(miSelectLasso);
        DoSelectionChanging();
      }
    } else if (mi.Contains(miSelect)) {
      DoBeforeSelectionChange();
      FSelectionGrip = SelGripAtUnlessShift(X, Y, Shift);
      if (FSelectionGrip == 0) FMoveState = SelMoveHitTest(X, Y, Shift);
      if (FSelectionGrip == 0 && FMoveState == -1) {
        FRubberBand = true;
        if (FSelectionAspectRatio == 0.0) DragRectSelection(p.x, p.y, Shift);
        DoSelectionChanging();
      } else if (FSelectionGrip != 0) {
        // Kept for the whole drag, so that a constrained resize measures from the original box and
        // rounding doesn't build up from move to move.
        FGripStartBox = TRect{FOwnOutline->X1, FOwnOutline->Y1, FOwnOutline->X2, FOwnOutline->Y2};
      }
    } else if (mi.Contains(miSelectZoom)) {
      FRubberBand = true;
      DoSelectionChanging();
      // The user's selection is put aside while the zoom box is drawn; MouseUp brings it back
      // after ZoomSelection.
      PushSelection();
    } else if (mi.Contains(miSelectCircle)) {
      DoBeforeSelectionChange();
      FMoveState = SelMoveHitTest(p.x, p.y, Shift);
      if (FMoveState == -1) {
        FCircleSelecting = true;
        ShowSelOutline(false);
        if (FSelectionAspectRatio == 0.0) BuildCircleSelection(p.x, p.y, Shift);
        DoSelectionChanging();
      }
    } else if (mi.Contains(miSelectMagicWand)) {
      DoBeforeSelectionChange();
      FMoveState = SelMoveHitTest(p.x, p.y, Shift);
    } else if (mi.Contains(miMoveLayers) || mi.Contains(miResizeLayers)) {
      FLayerGrip = mi.Contains(miResizeLayers) ? LayerGripAt(X, Y) : 0;
      if (FLayerGrip != 0) {
        FLayerPressRect = GetCurrentLayer()->DrawnRect();
      } else if (mi.Contains(miMoveLayers)) {
        FMovingLayer = FindLayerAt(X, Y);
        if (FMovingLayer >= 0) {
          // FindLayerAt skips unselectable layers, so SetLayersCurrent stays on this very index.
          SetLayersCurrent(FMovingLayer);
          LayerNotify(FMovingLayer, ielSelected);
          if (!GetLayer(FMovingLayer)->Locked) SetTempCursor(crMoveSel);
        }
      }
    }
    if (mi.Contains(miScroll) && HasScrollRange()) SetTempCursor(crHand);
  }
}

void TIEImageView::MouseMove(TShiftState Shift, int X, int Y) {
  TIEView::MouseMove(Shift, X, Y);
  TClientBase base(FSelectionBase, FSavedSelectionBase);
  TPoint p = ClampToLayer(X, Y);
  const TIEMouseInteract& mi = FMouseInteract;
  const bool alt = Shift.Contains(ssAlt) || FForceSquare;
  // Holding the capture means a drag is under way; without it the move only tracks an open polygon
  // or sets the cursor.
  if (GetCaptureControl() == this) {
    if (mi.Contains(miScroll)) {
      // Always counted from the view position at the press, so truncation doesn't add up over many
      // moves. With a factor of 2, dragging 30 pixels left moves the view 60 to the right.
      SetViewXY(FPressViewX - IECut((X - FStartPt.x) * FDragScrollFactor),
                FPressViewY - IECut((Y - FStartPt.y) * FDragScrollFactor));
    } else if (FSelectionGrip != 0) {
      AutoScrollToCursor();
      FSelectionGrip = DragSelectionGrip(FSelectionGrip, p.x, p.y, alt || FSelectionAspectRatio > 0);
      DoSelectionChanging();
    } else if (FMoveState >= 0) {
      if (FSelectionOptions.Contains(iesoCanScroll)) AutoScrollToCursor();
      // Both positions are converted before subtracting, so that small steps at a high zoom still
      // add up to the full distance instead of each being rounded away.
      const Integer dx = SelBaseX(p.x) - SelBaseX(FLastPt.x), dy = SelBaseY(p.y) - SelBaseY(FLastPt.y);
      FMoveState = MoveSelectionBy(FMoveState, dx, dy, FSelectionOptions.Contains(iesoCutBorders));
      DoSelectionChanging();
    } else if (FRubberBand) {
      DragRectSelection(p.x, p.y, Shift);
    } else if (FPolygonInProgress) {
      AutoScrollToCursor();
      Paint();
      DrawPolygonRubberLine();
      AddSelOutlinePoint(FOwnOutline.get(), SelBaseX(p.x), SelBaseY(p.y));
      DrawSelOutlines(this, true);
      DoSelectionChanging();
    } else if (FCircleSelecting) {
      BuildCircleSelection(p.x, p.y, Shift);
    } else if (FMovingLayer >= 0 && !GetLayer(FMovingLayer)->Locked) {
      // A scroll step shifts FRawLastPt back by the same distance, so the difference below
      // includes it and the layer keeps up with the pointer while the view scrolls.
      AutoScrollToCursor();
      TIELayer* l = GetLayer(FMovingLayer);
      l->PosX += XScr2Bmp(X) - XScr2Bmp(FRawLastPt.x);
      l->PosY += YScr2Bmp(Y) - YScr2Bmp(FRawLastPt.y);
      Update();
      LayerNotify(FLayersCurrent, ielMoving);
    } else if (FLayerGrip != 0 && GetCurrentLayer() != nullptr && !GetCurrentLayer()->Locked) {
      AutoScrollToCursor();
      ResizeLayerByGrip(X, Y, alt);
      Update();
      LayerNotify(FLayersCurrent, ielResizing);
    }
  } else if (FPolygonInProgress && !FLassoInProgress) {
    // The first call erases the line at the old FCurPt and the second draws it at the new one, so
    // FCurPt may change only between them.
    DrawPolygonRubberLine();
    SnapToLastSelPoint(Shift, p);
    FCurPt = p;
    DrawPolygonRubberLine();
    DoSelectionChanging();
  } else if (mi.Contains(miSelect) || mi.Contains(miSelectPolygon) || mi.Contains(miSelectCircle) ||
             mi.Contains(miSelectMagicWand) || mi.Contains(miSelectLasso)) {
    const Integer grip = SelGripAtUnlessShift(X, Y, Shift);
    DoMouseInResizingGrip(static_cast<TIEGrip>(grip));
    if (grip != 0)
      SetTempCursor(GripCursor(grip));
    else if (SelMoveHitTest(X, Y, Shift) == 0)
      SetTempCursor(crMoveSel);
    else
      RestoreCursor();
  } else if (mi.Contains(miMoveLayers) || mi.Contains(miResizeLayers)) {
    TIELayer* cur = GetCurrentLayer();
    const Integer grip = mi.Contains(miResizeLayers) && cur != nullptr && !cur->Locked ? LayerGripAt(X, Y) : 0;
    if (grip != 0) {
      SetTempCursor(GripCursor(grip));
    } else {
      const Integer under = FindLayerAt(X, Y);
      if (under >= 0 && !GetLayer(under)->Locked && mi.Contains(miMoveLayers))
        SetTempCursor(crMoveSel);
      else
        RestoreCursor();
    }
  }
  if (FSelectionMask->IsPointInside(SelBaseX(p.x), SelBaseY(p.y))) DoMouseInSel();
  // Updated last, because the branches above compare the new position with the previous one.
  FCurPt = FLastPt = p;
  FRawLastPt = TPoint{X, Y};
}

void TIEImageView::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TIEView::MouseUp(Button, Shift, X, Y);
  FAutoScrollTimer->SetEnabled(false);
  TClientBase base(FSelectionBase, FSavedSelectionBase);
  const TPoint p = ClampToLayer(X, Y);
  const TIEMouseInteract& mi = FMouseInteract;
  const bool left = Button == TMouseButton::Left;
  const bool click = p.x == FStartPt.x && p.y == FStartPt.y;
  bool changed = false;
  // A press and release on one spot zooms, while a real drag falls through to the scroll branch,
  // so both modes can be on together.
  if (mi.Contains(miZoom) && X == FStartPt.x && Y == FStartPt.y && !IsEmpty()) {
    double z = FZoomX;
    if (left) {
      if (mi.Contains(miScroll)) RestoreCursor();
      // From 100 up the zoom goes in steps of 100; below that the table gives the next step, so 75
      // goes to 100 and 100 to 200.
      if (FZoomX >= 100) {
        z = FZoomX + 100;
      } else {
        for (double s : ZoomSteps)
          if (s > FZoomX) {
            z = s;
            break;
          }
      }
      DoZoomIn(z);
    } else {
      if (FZoomX >= 200) {
        z = FZoomX - 100;
      } else {
        // The table ascends, so the last assignment is the largest step below the current zoom:
        // 150 goes to 100. At 2 or less the result stays 2.
        z = 2;
        for (double s : ZoomSteps)
          if (s < FZoomX) z = s;
      }
      DoZoomOut(z);
    }
    if (z != FZoomX || z != FZoomY) ZoomAt(X, Y, z, false);
    FPolygonInProgress = false;
  } else if (left && mi.Contains(miScroll) && HasScrollRange()) {
    SetViewXY(FPressViewX - IECut((X - FStartPt.x) * FDragScrollFactor),
              FPressViewY - IECut((Y - FStartPt.y) * FDragScrollFactor));
    RestoreCursor();
  } else if (left && mi.Contains(miSelectZoom)) {
    // ZoomSelection reads the rubber band box, so it must run before PopSelection replaces that
    // box with the earlier selection.
    ZoomSelection(FSelectZoomUniform);
    FRubberBand = false;
    PopSelection(true, 1);
  } else if (left && mi.Contains(miSelect)) {
    if (click && FSelectionGrip == 0 && FMoveState < 0) {
      Deselect();
    } else {
      // The outline was changed by a new box or a grip, so the mask must be filled again. A plain
      // move skips this.
      if (FRubberBand || FSelectionGrip != 0) RefillMask(Shift);
      FRubberBand = false;
      FSelectionGrip = 0;
      FMoveState = -1;
      Update();
    }
    changed = true;
  } else if (left && mi.Contains(miSelectCircle)) {
    // With a fixed size a single click already places the ellipse, so it counts as a selection and
    // not as a request to deselect.
    if (click && FMoveState == -1 && FSelectionAspectRatio != 0.0) {
      Deselect();
    } else {
      if (FCircleSelecting) RefillMask(Shift);
      FCircleSelecting = false;
      FMoveState = -1;
      changed = true;
      Update();
    }
  } else if (left && mi.Contains(miSelectLasso)) {
    if (click && FMoveState == -1) {
      Deselect();
    } else {
      if (FLassoInProgress) RefillMask(Shift);
      FLassoInProgress = FPolygonInProgress = false;
      FMoveState = -1;
      changed = true;
      Update();
    }
  } else if (left && mi.Contains(miSelectPolygon)) {
    // A release ends only a move; the polygon itself stays open for more clicks until a double
    // click closes it.
    if (FMoveState >= 0) {
      FMoveState = -1;
      changed = true;
    }
    Update();
  } else if (left && mi.Contains(miSelectMagicWand)) {
    // The wand acts on release, and only when the press didn't land in a movable selection.
    if (FMoveState >= 0) {
      FMoveState = -1;
    } else {
      SetTempCursor(crWait);
      SelectMagicWand(X, Y, Shift.Contains(ssShift) && FShiftAddsSelection ? 1 : 0);
      RestoreCursor();
    }
    changed = true;
    Update();
  }
  if (left) {
    if (FRectangleOutline) {
      FSelectionMask->Empty();
      PolygonToMask();
      FRectangleOutline = false;
    }
    if (FMovingLayer >= 0) {
      FMovingLayer = -1;
      RestoreCursor();
      LayerNotify(FLayersCurrent, ielMoved);
    }
    if (FLayerGrip != 0) {
      FLayerGrip = 0;
      LayerNotify(FLayersCurrent, ielResized);
      Update();
    }
    // Resets the gesture state whichever branch ran, including those that only called Deselect.
    // DoSelectionChange comes afterwards, so its handlers don't see a finished drag as still
    // active. FPolygonInProgress is left out, since a polygon stays open between clicks.
    FMoveState = -1;
    FSelectionGrip = 0;
    FRubberBand = FCircleSelecting = FLassoInProgress = false;
    if (changed) DoSelectionChange();
  }
  FZoomFilter = FPressZoomFilter;
}
