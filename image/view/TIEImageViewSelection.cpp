// The view's selection: the outline record and its operations, rectangle building, moving, the mask,
// and the outline drawing with its timer (dashes, grips, the animated mask border).
#include <algorithm>

#include "image/model/bitmap/IEBitmap.h"
#include "image/view/IEViewRound.h"
#include "image/model/mask/TIEMask.h"
#include "image/view/TIEImageView.h"
#include "platform/forms/Canvas.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/Numbers.h"
#include "platform/ui/SystemMetrics.h"

namespace {
// Marks the break between two polygons in one flat point list. It equals the mask's own separator,
// so PolygonToMask can pass the list to FillPolygons with the breaks in place.
constexpr Integer ImageViewSelectionSep = TIEMask::PolygonSeparator;
constexpr Integer PointBlock = 64;
bool ImageViewSelectionIsSep(const TIEPolyPoint& P) { return P.x == ImageViewSelectionSep && P.y == ImageViewSelectionSep; }

// The mask fill reads X and Y members.
struct TFillPoint {
  Integer X, Y;
};

// LineDDA hands its callback a single LPARAM, so the outline and the device context travel
// together through a pointer to this record.
struct TDashLine {
  TIESelOutline* Outline;
  HDC DC;
};

// Called by LineDDA for a pixel of the line. Counter values 0 to 3 give Color1 and 4 to 7 give
// Color2, so the pattern repeats after eight pixels. The counter lives in the outline, which lets
// a dash run on across a corner into the next line.
void SelOutlineDashProc(int X, int Y, LPARAM Data) {
  auto* d = reinterpret_cast<TDashLine*>(Data);
  TIESelOutline* r = d->Outline;
  COLORREF c;
  if (r->DashCounter > 3) {
    c = ColorToRGB(r->Color2);
    // Minus one, because the increment below then brings the counter to 0 for the next pixel.
    if (r->DashCounter > 6) r->DashCounter = -1;
  } else {
    c = ColorToRGB(r->Color1);
  }
  ++r->DashCounter;
  SetPixel(d->DC, X, Y, c);
}
}  // namespace

// ---- coordinates ----

Integer TIEImageView::SelBaseX(Integer X) {
  // Selection coordinates are kept in bitmap pixels. Input is converted when the base is the
  // client area; with a bitmap base, or without a current layer, it passes through unchanged.
  TIELayer* l = GetCurrentLayer();
  return FSelectionBase == iesbClientArea && l != nullptr ? l->ConvXScr2Bmp(X) : X;
}
Integer TIEImageView::SelBaseY(Integer Y) {
  TIELayer* l = GetCurrentLayer();
  return FSelectionBase == iesbClientArea && l != nullptr ? l->ConvYScr2Bmp(Y) : Y;
}

// True for four corners whose sides alternate between horizontal and vertical, starting with
// either. (0,0) (10,0) (10,5) (0,5) passes; a side of zero length fails. Two rectangles in one
// outline make nine entries with the separator, so they count as a general polygon.
bool TIEImageView::IsRectanglePolygon(const TIEPolyPoint* Points, Integer Count) {
  if (Count != 4 || Points == nullptr) return false;
  auto horizontal = [&](int a, int b) { return Points[a].y == Points[b].y && Points[a].x != Points[b].x; };
  auto vertical = [&](int a, int b) { return Points[a].x == Points[b].x && Points[a].y != Points[b].y; };
  return (horizontal(0, 1) && vertical(1, 2) && horizontal(2, 3) && vertical(3, 0)) ||
         (vertical(0, 1) && horizontal(1, 2) && vertical(2, 3) && horizontal(3, 0));
}

// During a gesture, or while a moved rectangle waits for its mask, the mask does not yet hold the
// current shape, so the bounds come from the outline. The other three getters make the same
// choice.
Integer TIEImageView::SelX1() {
  if (FPolygonInProgress || FRubberBand || FCircleSelecting || FSelectionGrip != 0 || FRectangleOutline)
    return FOwnOutline->X1;
  return FSelectionMask->X1;
}
Integer TIEImageView::SelY1() {
  if (FPolygonInProgress || FRubberBand || FCircleSelecting || FSelectionGrip != 0 || FRectangleOutline)
    return FOwnOutline->Y1;
  return FSelectionMask->Y1;
}
// The outline's right edge lies one past the last selected pixel, hence the minus one: an outline
// from 10 to 20 reports 19. The mask's value is returned as it is.
Integer TIEImageView::SelX2() {
  if (FPolygonInProgress || FRubberBand || FCircleSelecting || FSelectionGrip != 0 || FRectangleOutline)
    return FOwnOutline->X2 - 1;
  return FSelectionMask->X2;
}
Integer TIEImageView::SelY2() {
  if (FPolygonInProgress || FRubberBand || FCircleSelecting || FSelectionGrip != 0 || FRectangleOutline)
    return FOwnOutline->Y2 - 1;
  return FSelectionMask->Y2;
}

// ---- outline records ----

void TIEImageView::RepaintSel() {
  if (FUpdateCount == 0) Paint();
}

// Unlike RepaintSel, this marks the back buffer for rebuilding and calls Paint even while
// FUpdateCount is above zero.
void TIEImageView::FullRepaintSel() {
  FBackBufferDirty = true;
  FFullRepaint = true;
  Paint();
}

// Drops the storage along with the count, so pointers from GetPolySelPoints become invalid. The
// bounds keep their old values until a second point sets them again.
void TIEImageView::ClearSelOutline(TIESelOutline* R) {
  R->Points = {};
  R->Count = 0;
  RepaintSel();
}

namespace {
// Count, not the vector's size, tells how many entries are in use. A new buffer is made whenever
// Count is a multiple of 64: entry 65 moves the list into room for 128. After entries were removed
// this may reallocate although room was left, which loses nothing because the used part is copied.
void AppendEntry(TIESelOutline* R, Integer X, Integer Y) {
  if (R->Count % PointBlock == 0) {
    std::vector<TIEPolyPoint> block(std::size_t(R->Count + PointBlock));
    std::copy(R->Points.begin(), R->Points.begin() + R->Count, block.begin());
    R->Points.swap(block);
  }
  R->Points[std::size_t(R->Count++)] = TIEPolyPoint{X, Y};
}
}  // namespace

// One point alone sets no bounds. The second takes them from both points, and later ones widen
// them. Separators go through AppendEntry instead, so their marker value never enters the bounds.
void TIEImageView::AddSelOutlinePoint(TIESelOutline* R, Integer X, Integer Y) {
  AppendEntry(R, X, Y);
  if (R->Count == 2) {
    const TIEPolyPoint& a = R->Points[0];
    R->X1 = std::min(a.x, X);
    R->Y1 = std::min(a.y, Y);
    R->X2 = std::max(a.x, X);
    R->Y2 = std::max(a.y, Y);
  } else if (R->Count >= 3) {
    R->X1 = std::min(R->X1, X);
    R->Y1 = std::min(R->Y1, Y);
    R->X2 = std::max(R->X2, X);
    R->Y2 = std::max(R->Y2, Y);
  }
  FSelected = true;
}

void TIEImageView::AddSelOutlinePointPaint(TIESelOutline* R, Integer X, Integer Y) {
  AddSelOutlinePoint(R, X, Y);
  RepaintSel();
}

// A separator directly after another is dropped, so no empty polygon arises between them. The
// callers check that the outline has entries, which keeps a separator from coming first.
void TIEImageView::AddSelSeparator(TIESelOutline* R) {
  if (R->Count > 0 && ImageViewSelectionIsSep(R->Points[std::size_t(R->Count - 1)])) return;
  AppendEntry(R, ImageViewSelectionSep, ImageViewSelectionSep);
}

void TIEImageView::StartNewSelPolygon() {
  if (FOwnOutline->Count > 0) AddSelSeparator(FOwnOutline.get());
}

// Walks back to the last separator and cuts there, removing the separator too: A B C sep D E
// becomes A B C. With no separator left, i ends at -1 and the whole outline is cleared.
void TIEImageView::RemoveLastSelPolygon(TIESelOutline* R) {
  if (R->Count == 0) return;
  Integer i = R->Count - 1;
  while (i >= 0 && !ImageViewSelectionIsSep(R->Points[std::size_t(i)])) --i;
  R->Count = std::max<Integer>(i, 0);
  if (R->Count == 0)
    ClearSelOutline(R);
  else
    RepaintSel();
}

// Removes the last point, then separators left at the end: A B sep C becomes A B. Neither the
// storage nor the bounds change, and nothing is repainted.
void TIEImageView::TrimSelOutline(TIESelOutline* R) {
  if (R->Count > 0) --R->Count;
  while (R->Count >= 1 && ImageViewSelectionIsSep(R->Points[std::size_t(R->Count - 1)])) --R->Count;
}

void TIEImageView::ShowSelOutline(bool Redraw) {
  FOwnOutline->Visible = true;
  if (Redraw) DrawSelOutlines(this, true);
}

void TIEImageView::HideSelOutline(bool Repaint) {
  FOwnOutline->Visible = false;
  if (Repaint) RepaintSel();
}

// Points into the outline's own storage, separators included. Adding an entry may move that
// storage and clearing frees it, so the pointer should not be kept across such calls.
TIEPolyPoint* TIEImageView::GetPolySelPoints() {
  return FOwnOutline->Count == 0 ? nullptr : FOwnOutline->Points.data();
}
Integer TIEImageView::GetPolySelCount() { return FOwnOutline->Count; }

void TIEImageView::SetSelectionOptions(TIESelectionOptions Value) {
  FSelectionOptions = Value;
  // The drawing reads these two flags from the outline record, so they are copied there.
  // MoveSelection reads iesoCutBorders from FSelectionOptions itself.
  FOwnOutline->Animated = Value.Contains(iesoAnimated);
  FOwnOutline->Sizeable = Value.Contains(iesoSizeable);
  Update();
}

// ---- selection operations ----

void TIEImageView::Deselect() {
  if (FSelected) {
    FSelected = false;
    HideSelOutline(true);
  }
  ClearSelOutline(FOwnOutline.get());
  FSelectionMask->Empty();
  // These flags, with the grip and move state below, decide whether the bounds come from the
  // outline or the mask and whether dashes may advance. A flag left set would make the view act as
  // if a gesture were still running.
  FSelected = FPolygonInProgress = FLassoInProgress = FRubberBand = FCircleSelecting = false;
  FSelectionGrip = 0;
  FMoveState = -1;
  RestoreCursor();
  Update();
}

void TIEImageView::EndSelect() {
  // The mask decides whether anything is selected, so it has to be filled before this call.
  FSelected = !FSelectionMask->IsEmpty();
  ShowSelOutline(true);
  FullRepaintSel();
}

// Copies the outline, separators included, into the mask's point layout and fills it. If no pixel
// ends up selected, the outline is dropped as well, so that outline, mask and FSelected agree.
void TIEImageView::PolygonToMask() {
  TIESelOutline* r = FOwnOutline.get();
  std::vector<TFillPoint> pts(std::size_t(r->Count));
  for (Integer i = 0; i < r->Count; ++i) pts[std::size_t(i)] = {r->Points[std::size_t(i)].x, r->Points[std::size_t(i)].y};
  FSelectionMask->FillPolygons(FPolygonFillValue, pts.data(), r->Count);
  if (FSelectionMask->IsEmpty()) {
    FSelected = false;
    ClearSelOutline(r);
  }
}

void TIEImageView::SelectRect(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer Op) {
  BuildRectSelection(X1, Y1, X2, Y2, Op, false, false);
  if (Op == 0) FSelectionMask->Empty();
  PolygonToMask();
  FullRepaintSel();
}

void TIEImageView::AppendSelPoint(Integer X, Integer Y) {
  if (FSelectionBase == iesbClientArea) {
    // The upper limit is the width itself, not width minus one, because an outline's right and
    // bottom edges lie one past the last pixel.
    X = std::clamp(SelBaseX(X), 0, FIEBitmap->GetWidth());
    Y = std::clamp(SelBaseY(Y), 0, FIEBitmap->GetHeight());
  }
  AddSelOutlinePointPaint(FOwnOutline.get(), X, Y);
  ShowSelOutline(true);
}

void TIEImageView::AddSelPoint(Integer X, Integer Y) {
  AppendSelPoint(X, Y);
  FullRepaintSel();
}

// Op 0 replaces outline and mask, and Op 1 adds the rectangle to an existing outline. The corners
// may come in any order. Points are written to the outline; filling the mask is left to the
// caller, as SelectRect does.
void TIEImageView::BuildRectSelection(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer Op, bool Square,
                                      bool KeepInside) {
  // Returns before anything is cleared, so a rectangle without area leaves the present outline in
  // place.
  if (X1 == X2 || Y1 == Y2) return;
  X1 = SelBaseX(X1);
  Y1 = SelBaseY(Y1);
  X2 = SelBaseX(X2);
  Y2 = SelBaseY(Y2);
  TIESelOutline* r = FOwnOutline.get();
  FSelected = true;
  if (Op == 1 && r->Count > 0)
    AddSelSeparator(r);
  else
    ClearSelOutline(r);
  if (Op == 0) FSelectionMask->Empty();
  const Integer w = FIEBitmap->GetWidth(), h = FIEBitmap->GetHeight();
  const double ratio = FSelectionAspectRatio;
  // The height takes the signed width: X from 10 to 30 with Y1 at 5 gives Y2 = 25.
  if (Square && ratio == -1.0) {
    Y2 = X2 - X1 + Y1;
  } else if (ratio > 0) {
    // The ratio is height over width: at 0.5, X from 0 to 100 with Y1 at 10 gives Y2 = 60. If that
    // passes the top or bottom of the image, X2 is solved back from the height that is available.
    Y2 = IENear((X2 - X1) * ratio) + Y1;
    if (Y2 >= h)
      X2 = IENear((h - 1 - Y1 + X1 * ratio) / ratio);
    else if (Y2 < 0)
      X2 = IENear((X1 * ratio - Y1) / ratio);
  }
  // Shifts the rectangle instead of cutting it: X from -5 to 20 becomes 0 to 25. At the right,
  // with a width of 100, an X2 of 105 moves both ends back by 6. One larger than the image is cut
  // by the clamps below.
  if (KeepInside) {
    if (X1 < 0) {
      X2 -= X1;
      X1 = 0;
    }
    if (Y1 < 0) {
      Y2 -= Y1;
      Y1 = 0;
    }
    if (X2 >= w) {
      X1 -= X2 - (w - 1);
      X2 = w - 1;
    }
    if (Y2 >= h) {
      Y1 -= Y2 - (h - 1);
      Y2 = h - 1;
    }
  }
  // Sorting waits until here because the ratio step needs the direction in which the corners were
  // given.
  if (X1 > X2) std::swap(X1, X2);
  if (Y1 > Y2) std::swap(Y1, Y2);
  // The first corner must lie on a pixel, while the second may equal the width or height. The
  // inner max keeps the clamp range valid for an empty image.
  X1 = std::clamp(X1, 0, std::max(w - 1, 0));
  Y1 = std::clamp(Y1, 0, std::max(h - 1, 0));
  X2 = std::clamp(X2, 0, w);
  Y2 = std::clamp(Y2, 0, h);
  // Goes round from the top left, so points 0 and 2 are opposite corners. DrawSelPolygon depends
  // on this order.
  AddSelOutlinePoint(r, X1, Y1);
  AddSelOutlinePoint(r, X2, Y1);
  AddSelOutlinePoint(r, X2, Y2);
  AddSelOutlinePoint(r, X1, Y2);
  ShowSelOutline(true);
}

void TIEImageView::MoveSelection(Integer DX, Integer DY) {
  MoveSelectionBy(0, DX, DY, FSelectionOptions.Contains(iesoCutBorders));
  PolygonToMask();
  // The mask is whole again: nothing waits for a rebuild.
  FRectangleOutline = false;
}

// A rectangle moves as an outline alone: its mask is emptied and FRectangleOutline makes the
// getters and the drawing use the outline. The caller must then refill the mask and clear the
// flag, as MoveSelection does. Other shapes have their mask translated directly. State is returned
// unchanged.
Integer TIEImageView::MoveSelectionBy(Integer State, Integer DX, Integer DY, bool CutBorders) {
  TIESelOutline* r = FOwnOutline.get();
  if (IsRectanglePolygon(r->Points.data(), r->Count)) {
    FRectangleOutline = true;
    FSelectionMask->Empty();
  } else {
    FSelectionMask->Translate(DX, DY, CutBorders);
  }
  if (DX == 0 && DY == 0) return State;
  // The argument order is unusual: Height comes before Width, and DY is last.
  TranslateSelOutline(r, DX, CutBorders, FIEBitmap->GetHeight(), FIEBitmap->GetWidth(), DY);
  DrawSelOutlines(this, true);
  return State;
}

void TIEImageView::TranslateSelOutline(TIESelOutline* R, Integer DX, bool CutBorders, Integer Height, Integer Width,
                                       Integer DY) {
  RepaintSel();
  const bool leavesX = R->X1 + DX >= Width || R->X2 + DX <= 0;
  const bool leavesY = R->Y1 + DY >= Height || R->Y2 + DY <= 0;
  // With CutBorders a shape may hang over the edge and be cut. Without it, or if the shape would
  // leave the image altogether, the shift is shortened. In a width of 100, an outline from 10 to
  // 30 moved by 90 gets 70 instead and ends at 80 to 100.
  if (!CutBorders || leavesX) {
    if (R->X1 + DX < 0) DX = -R->X1;
    if (R->X2 + DX >= Width) DX = Width - R->X2;
  }
  if (!CutBorders || leavesY) {
    if (R->Y1 + DY < 0) DY = -R->Y1;
    if (R->Y2 + DY >= Height) DY = Height - R->Y2;
  }
  if (R->X1 + DX >= Width || R->Y1 + DY >= Height || R->X2 + DX <= 0 || R->Y2 + DY <= 0) return;
  R->X1 = std::clamp(R->X1 + DX, 0, Width);
  R->Y1 = std::clamp(R->Y1 + DY, 0, Height);
  R->X2 = std::clamp(R->X2 + DX, 0, Width);
  R->Y2 = std::clamp(R->Y2 + DY, 0, Height);
  for (Integer i = 0; i < R->Count; ++i) {
    TIEPolyPoint& p = R->Points[std::size_t(i)];
    // A shifted separator would no longer be recognised and would join two polygons.
    if (ImageViewSelectionIsSep(p)) continue;
    p.x = std::clamp(p.x + DX, 0, Width);
    p.y = std::clamp(p.y + DY, 0, Height);
  }
}

// ---- outline drawing ----

void TIEImageView::DrawSelOutlines(TObject* Sender, bool CheckLock) {
  if (!HasParentWindow() || !FOutlineDrawingEnabled) return;
  // A call with the timer as sender advances the dashes; other calls redraw them at their present
  // phase. SetViewXY passes the timer on purpose-like terms, so scrolling advances them too.
  const bool fromTimer = Sender != nullptr && Sender == FSelectionTimer.get();
  const bool gesture = FRubberBand || FPolygonInProgress || FCircleSelecting || FSelectionGrip != 0;
  bool animates = false;
  for (std::size_t i = 0; i < FOutlines.size(); ++i) {
    TIESelOutline* r = FOutlines[i];
    if (!r->Visible) continue;
    if (r->Animated) {
      // Noted before the drawing checks below, so the timer keeps running for an outline that
      // cannot be drawn at this moment.
      animates = true;
      if (fromTimer && !gesture && FMoveState < 0) {
        if (++r->Phase == 10) r->Phase = 0;
        ++FOutlinePhase;
      }
    }
    TCanvas* c = r->Canvas;
    if (c == nullptr) continue;
    const TRect clip = c->ClipRect();
    if (clip.right <= clip.left || clip.bottom <= clip.top) continue;
    // Skips the drawing but not the loop's aftermath: the timer state and the countdowns below are
    // still handled.
    if (FUpdateCount > 0 || (CheckLock && c->LockCount() > 0) || FAutoScroll) continue;
    if (r->Sizeable && !FRubberBand && FMoveState == -1 && IsRectanglePolygon(r->Points.data(), r->Count))
      DrawSelGrips(r);
    // The mask border is drawn when the mask is current. During a gesture or a pending rectangle
    // move the outline polygon is drawn in its place.
    if (r == FOwnOutline.get() && !FSelectionMask->IsEmpty() && !gesture && !FRectangleOutline)
      DrawMaskBorder(r);
    else
      DrawSelPolygon(r, static_cast<Integer>(i));
  }
  if (!ComponentState().Contains(TComponentStateFlag::csDesigning)) {
    const bool run = FFilterDelayCount > 0 || FOutlinePauseCount > 0 || animates;
    if (run != FSelectionTimer->GetEnabled()) FSelectionTimer->SetEnabled(run);
  }
  // ReloadDelayCountdowns fills both counters, and each call that gets this far takes one off.
  // When the filter delay reaches zero, a fresh layout redraws the picture.
  if (FFilterDelayCount > 0 && --FFilterDelayCount == 0) Update();
  if (FOutlinePauseCount > 0) --FOutlinePauseCount;
}

void TIEImageView::DrawMaskBorder(TIESelOutline* R) {
  if (FOutlinePaused && FOutlinePauseCount > 0) return;
  const DWORD start = FTickClock ? FTickClock() : GetTickCount();
  TIELayer* cur = GetCurrentLayer();
  const TIELayerRect d = cur != nullptr ? cur->LastDestRect : TIELayerRect{};
  const TIELayerRect s = cur != nullptr ? cur->LastSrcRect : TIELayerRect{};
  IEDrawMaskBorder(FSelectionMask.get(), R->Canvas, d.x, d.y, d.width, d.height, s.x, s.y, s.width, s.height,
                   FOutlinePhase, FSelColor1, FSelColor2);
  const DWORD elapsed = (FTickClock ? FTickClock() : GetTickCount()) - start;
  // A negative share is the percentage of time that drawing may take. At -10, a border that took
  // 30 ms sets the interval to 300 ms; one that took 5 ms would give 50, so the floor of 210
  // applies.
  if (FOutlineTimingShare < 0) {
    const Int64 interval = Int64(elapsed) * 100 / -FOutlineTimingShare;
    FSelectionTimer->SetInterval(static_cast<Cardinal>(std::max<Int64>(210, interval)));
  }
}

void TIEImageView::DrawSelGrips(TIESelOutline* R) {
  TCanvas* c = R->Canvas;
  TIELayer* cur = GetCurrentLayer();
  if (cur == nullptr) return;
  c->Brush()->SetStyle(FGripBrushStyle);
  c->Brush()->SetColor(FGripBrushColor);
  c->Pen()->SetColor(FGripPenColor);
  c->Pen()->SetStyle(psSolid);
  c->Pen()->SetMode(pmCopy);
  const Integer s = FGripSize;
  Integer minx = INT_MAX, miny = INT_MAX, maxx = INT_MIN, maxy = INT_MIN;
  for (Integer i = 0; i < R->Count; ++i) {
    const TIEPolyPoint& p = R->Points[std::size_t(i)];
    if (ImageViewSelectionIsSep(p)) continue;
    const Integer px = cur->ConvXBmp2Scr(p.x), py = cur->ConvYBmp2Scr(p.y);
    c->Rectangle(px - s, py - s, px + s, py + s);
    minx = std::min(minx, px);
    miny = std::min(miny, py);
    maxx = std::max(maxx, px);
    maxy = std::max(maxy, py);
  }
  // The midpoints come from the extremes of the drawn corners in screen coordinates. An untouched
  // minx means that no corner was drawn.
  if (!FMidSideGrips || minx == INT_MAX) return;
  const Integer mx = (minx + maxx) / 2, my = (miny + maxy) / 2;
  const TPoint mids[4] = {{mx, miny}, {minx, my}, {maxx, my}, {mx, maxy}};
  for (const TPoint& m : mids) c->Rectangle(m.x - s, m.y - s, m.x + s, m.y + s);
}

void TIEImageView::DrawSelLine(TIESelOutline* R, Integer X1, Integer Y1, Integer X2, Integer Y2) {
  // LineDDA makes its callbacks before it returns, so the record can live on the stack.
  TDashLine d{R, R->Canvas->Handle()};
  LineDDA(X1, Y1, X2, Y2, &SelOutlineDashProc, reinterpret_cast<LPARAM>(&d));
}

void TIEImageView::DrawSelPolygon(TIESelOutline* R, Integer Index) {
  if (R->Count < 1) return;
  TIELayer* cur = GetCurrentLayer();
  if (cur == nullptr) return;
  R->Canvas->Pen()->SetMode(pmCopy);
  // Starting from the phase, which timer ticks advance, is what makes the dashes travel.
  R->DashCounter = R->Phase;
  auto fire = [&](Integer Point, Integer X, Integer Y) {
    if (OnDrawPolygon) OnDrawPolygon(this, Index, Point, R->Canvas, X, Y);
  };
  const TIEPolyPoint* p = R->Points.data();
  if (IsRectanglePolygon(p, R->Count)) {
    const Integer x1 = cur->ConvXBmp2Scr(p[0].x), y1 = cur->ConvYBmp2Scr(p[0].y);
    // The outline's far edges lie one past the selection, so minus one puts the line on the last
    // selected pixel.
    const Integer x2 = cur->ConvXBmp2Scr(p[2].x - 1), y2 = cur->ConvYBmp2Scr(p[2].y - 1);
    const TPoint edges[4][2] = {{{x1, y1}, {x2, y1}}, {{x2, y1}, {x2, y2}}, {{x2, y2}, {x1, y2}}, {{x1, y1}, {x1, y2}}};
    const TPoint ends[4] = {{x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}};
    for (int e = 0; e < 4; ++e) {
      if (Index == 0) R->DashCounter = 0;
      DrawSelLine(R, edges[e][0].x, edges[e][0].y, edges[e][1].x, edges[e][1].y);
      fire((e + 1) % 4, ends[e].x, ends[e].y);
    }
    return;
  }
  auto client = [&](const TIEPolyPoint& q) { return TPoint{cur->ConvXBmp2Scr(q.x), cur->ConvYBmp2Scr(q.y)}; };
  Integer first = 0;
  for (Integer k = 1; k < R->Count; ++k) {
    // The first point after a separator has no predecessor to draw from; the entry before it is
    // the separator.
    if (k == first) continue;
    const TPoint a = client(p[k - 1]);
    // Closes the finished polygon. For A B C sep D E the loop draws AB, BC, then CA here, and
    // skips D as a start before drawing DE.
    if (ImageViewSelectionIsSep(p[k])) {
      const TPoint b = client(p[first]);
      DrawSelLine(R, a.x, a.y, b.x, b.y);
      fire(k - 1, a.x, a.y);
      first = k + 1;
      continue;
    }
    const TPoint b = client(p[k]);
    DrawSelLine(R, a.x, a.y, b.x, b.y);
    fire(k - 1, a.x, a.y);
  }
  // The last polygon stays open while it is still being drawn. The second test covers a list that
  // ends in a separator, where no further polygon has begun.
  if (!FPolygonInProgress && first < R->Count) {
    const TPoint a = client(p[R->Count - 1]);
    const TPoint b = client(p[first]);
    DrawSelLine(R, a.x, a.y, b.x, b.y);
    fire(R->Count - 1, a.x, a.y);
  }
}

void TIEImageView::SelTimerTick(TObject* Sender) { DrawSelOutlines(Sender, true); }
