// Paths: figures recorded between BeginPath and EndPath, then stroked, filled, turned into a
// region or into the clip region. Figures are kept in device units.
#include "platform/gdi/Paths.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/MetaRecorder.h"
#include "platform/gdi/Lines.h"
#include "platform/gdi/Raster.h"
#include "platform/gdi/Shapes.h"

namespace gdi {

void PathLineTo(DC& dc, POINT to) {
  if (!dc.figureOpen || dc.path.empty()) {
    dc.path.push_back(Figure{{POINT{dc.DX(dc.s.current.x), dc.DY(dc.s.current.y)}}, false});
    dc.figureOpen = true;
  }
  dc.path.back().points.push_back(to);
}

void PathAddFigure(DC& dc, std::vector<POINT> pts, bool closed) {
  dc.path.push_back(Figure{std::move(pts), closed});
  dc.figureOpen = false;
}

}  // namespace gdi

using namespace gdi;

namespace {

// The finished path of a DC, or null when there is none.
DC* Finished(HDC h) {
  DC* dc = DCOf(h);
  return dc && dc->pathDone ? dc : nullptr;
}

void Discard(DC& dc) {
  dc.path.clear();
  dc.pathDone = dc.pathOpen = dc.figureOpen = false;
}

std::vector<POINT> SurfacePoints(DC& dc, const Figure& f) {
  std::vector<POINT> out(f.points);
  for (auto& p : out) p = {p.x + dc.origin.x, p.y + dc.origin.y};
  return out;
}

// Every figure's interior by the DC's fill mode, figures closed, in device units. Drawing passes the
// clip box (surface units) so that rows nobody sees are not scanned.
Region PathRegion(DC& dc, const RECT* limit = nullptr) {
  std::vector<POINT> all;
  std::vector<int> counts;
  for (auto& f : dc.path) {
    all.insert(all.end(), f.points.begin(), f.points.end());
    counts.push_back(int(f.points.size()));
  }
  if (counts.empty()) return Region();
  if (limit)
    return ScanPolygons(all.data(), counts.data(), int(counts.size()), dc.s.fillMode == WINDING,
                        limit->top - dc.origin.y, limit->bottom - dc.origin.y);
  return ScanPolygons(all.data(), counts.data(), int(counts.size()), dc.s.fillMode == WINDING);
}

Region PenCoverage(DC& dc) {
  Region out;
  Pen* pen = dc.s.pen;
  if (!pen || pen->Dash() == PS_NULL) return out;
  const RECT box = dc.Clip().Box();
  for (auto& f : dc.path) {
    auto pts = SurfacePoints(dc, f);
    out = out | (pen->Wide() ? WideOutline(*pen, pts, f.closed, &box) : LinePixels(pts, f.closed, &box));
  }
  return out;
}

void Stroke(DC& dc) {
  Pen* pen = dc.s.pen;
  if (pen && pen->Wide()) {
    PaintRegion(dc, PenCoverage(dc), PenInk(dc));
    return;
  }
  for (auto& f : dc.path) StrokePoints(dc, SurfacePoints(dc, f), f.closed);
}

}  // namespace

BOOL BeginPath(HDC h) {
  DC* dc = DCOf(h);
  if (!dc) return FALSE;
  if (dc->recorder) MetaBare(*dc, EMR_BEGINPATH);
  Discard(*dc);
  dc->pathOpen = true;
  return TRUE;
}

BOOL EndPath(HDC h) {
  DC* dc = DCOf(h);
  if (!dc || !dc->pathOpen) return FALSE;
  if (dc->recorder) MetaBare(*dc, EMR_ENDPATH);
  dc->pathOpen = false;
  dc->figureOpen = false;
  dc->pathDone = true;
  return TRUE;
}

BOOL AbortPath(HDC h) {
  DC* dc = DCOf(h);
  if (!dc) return FALSE;
  if (dc->recorder) MetaBare(*dc, EMR_ABORTPATH);
  Discard(*dc);
  return TRUE;
}

BOOL CloseFigure(HDC h) {
  DC* dc = DCOf(h);
  if (!dc || !dc->pathOpen || dc->path.empty()) return FALSE;
  if (dc->recorder) MetaBare(*dc, EMR_CLOSEFIGURE);
  dc->path.back().closed = true;
  dc->figureOpen = false;
  return TRUE;
}

BOOL StrokePath(HDC h) {
  DC* dc = Finished(h);
  if (!dc) return FALSE;
  if (dc->recorder) MetaBare(*dc, EMR_STROKEPATH);
  Stroke(*dc);
  Discard(*dc);
  return TRUE;
}

BOOL FillPath(HDC h) {
  DC* dc = Finished(h);
  if (!dc) return FALSE;
  if (dc->recorder) MetaBare(*dc, EMR_FILLPATH);
  const RECT box = dc->Clip().Box();
  Region r = PathRegion(*dc, &box);
  r.Offset(dc->origin.x, dc->origin.y);
  PaintRegion(*dc, r, BrushInk(*dc, dc->s.brush));
  Discard(*dc);
  return TRUE;
}

BOOL StrokeAndFillPath(HDC h) {
  DC* dc = Finished(h);
  if (!dc) return FALSE;
  if (dc->recorder) MetaBare(*dc, EMR_STROKEANDFILLPATH);
  for (auto& f : dc->path) f.closed = true;
  const RECT box = dc->Clip().Box();
  Region r = PathRegion(*dc, &box);
  r.Offset(dc->origin.x, dc->origin.y);
  PaintRegion(*dc, r - PenCoverage(*dc), BrushInk(*dc, dc->s.brush));
  Stroke(*dc);
  Discard(*dc);
  return TRUE;
}

// The pen's coverage becomes the path: one closed rectangle per span, which no fill rule can merge
// wrongly because the spans of a region never overlap.
BOOL WidenPath(HDC h) {
  DC* dc = Finished(h);
  if (!dc) return FALSE;
  if (dc->recorder) MetaBare(*dc, EMR_WIDENPATH);
  Pen* pen = dc->s.pen;
  if (!pen || pen->Dash() == PS_NULL) return FALSE;
  // The widened path is the pen's pixels; only those on the surface can ever be painted, and a
  // line across a metafile's whole coordinate range would otherwise be billions of them.
  const Bitmap* target = dc->Target();
  const RECT surface{0, 0, target ? target->width : 0, target ? target->height : 0};
  Region cover;
  for (auto& f : dc->path) {
    auto pts = SurfacePoints(*dc, f);
    cover = cover | (pen->Wide() ? WideOutline(*pen, pts, f.closed, &surface) : LinePixels(pts, f.closed, &surface));
  }
  cover.Offset(-dc->origin.x, -dc->origin.y);
  std::vector<Figure> widened;
  for (const auto& band : cover.Bands())
    for (size_t i = 0; i < band.Xs.size(); i += 2)
      widened.push_back(Figure{{{band.Xs[i], band.Top}, {band.Xs[i + 1], band.Top}, {band.Xs[i + 1], band.Bottom},
                                {band.Xs[i], band.Bottom}},
                               true});
  dc->path = std::move(widened);
  return TRUE;
}

BOOL SelectClipPath(HDC h, int mode) {
  DC* dc = Finished(h);
  if (!dc || mode < RGN_AND || mode > RGN_COPY) return FALSE;
  HRGN rgn = PathToRegion(h);
  int result = ExtSelectClipRgn(h, rgn, mode);
  DeleteObject(rgn);
  return result != ERROR;
}

HRGN PathToRegion(HDC h) {
  DC* dc = Finished(h);
  if (!dc) return nullptr;
  Region r = PathRegion(*dc);
  Discard(*dc);
  auto o = std::make_unique<RegionObj>();
  o->rgn = std::move(r);
  return static_cast<HRGN>(Register(std::move(o)));
}
