#pragma once
// The record writer behind an enhanced-metafile DC. The drawing calls of this folder hand each call
// a recording DC receives to one of these, with the arguments as called (logical coordinates);
// the DC still runs the call so that its state (objects, positions, paths) stays current.
#include <string_view>
#include <vector>

#include "platform/gdi/GdiObjects.h"

namespace gdi {

// Record types of the EMF format.
enum : DWORD {
  EMR_HEADER = 1, EMR_POLYBEZIER = 2, EMR_POLYGON = 3, EMR_POLYLINE = 4, EMR_POLYBEZIERTO = 5,
  EMR_POLYLINETO = 6, EMR_POLYPOLYLINE = 7, EMR_POLYPOLYGON = 8, EMR_SETWINDOWORGEX = 10,
  EMR_SETVIEWPORTORGEX = 12, EMR_SETBRUSHORGEX = 13, EMR_EOF = 14, EMR_SETPIXELV = 15, EMR_SETBKMODE = 18,
  EMR_SETPOLYFILLMODE = 19, EMR_SETROP2 = 20, EMR_SETSTRETCHBLTMODE = 21, EMR_SETTEXTALIGN = 22,
  EMR_SETTEXTCOLOR = 24, EMR_SETBKCOLOR = 25, EMR_OFFSETCLIPRGN = 26, EMR_MOVETOEX = 27,
  EMR_EXCLUDECLIPRECT = 29, EMR_INTERSECTCLIPRECT = 30, EMR_SAVEDC = 33, EMR_RESTOREDC = 34,
  EMR_SELECTOBJECT = 37, EMR_CREATEPEN = 38, EMR_CREATEBRUSHINDIRECT = 39, EMR_DELETEOBJECT = 40,
  EMR_ELLIPSE = 42, EMR_RECTANGLE = 43, EMR_ROUNDRECT = 44, EMR_ARC = 45, EMR_CHORD = 46, EMR_PIE = 47,
  EMR_LINETO = 54, EMR_ARCTO = 55, EMR_SETARCDIRECTION = 57, EMR_BEGINPATH = 59, EMR_ENDPATH = 60,
  EMR_CLOSEFIGURE = 61, EMR_FILLPATH = 62, EMR_STROKEANDFILLPATH = 63, EMR_STROKEPATH = 64,
  EMR_WIDENPATH = 66, EMR_SELECTCLIPPATH = 67, EMR_ABORTPATH = 68, EMR_FILLRGN = 71, EMR_EXTSELECTCLIPRGN = 75,
  EMR_STRETCHDIBITS = 81, EMR_EXTCREATEFONTINDIRECTW = 82, EMR_EXTTEXTOUTA = 83,
  EMR_EXTTEXTOUTW = 84, EMR_POLYBEZIER16 = 85, EMR_POLYGON16 = 86, EMR_POLYLINE16 = 87, EMR_POLYBEZIERTO16 = 88,
  EMR_POLYLINETO16 = 89, EMR_POLYPOLYLINE16 = 90, EMR_POLYPOLYGON16 = 91, EMR_EXTCREATEPEN = 95
};
constexpr DWORD kEmfSignature = 0x464D4520;  // " EMF"
constexpr DWORD kStockFlag = 0x80000000;     // object index of a stock object

struct MetaRecorder;

void MetaValue(DC& dc, DWORD type, DWORD value);
void MetaPoint(DC& dc, DWORD type, int x, int y);
void MetaRect(DC& dc, DWORD type, int l, int t, int r, int b);
void MetaRoundRect(DC& dc, int l, int t, int r, int b, int w, int h);
void MetaArc(DC& dc, DWORD type, int l, int t, int r, int b, int xs, int ys, int xe, int ye);
void MetaPoly(DC& dc, DWORD type, const POINT* p, int n);
void MetaPolyPoly(DC& dc, DWORD type, const POINT* p, const std::vector<int>& counts);
void MetaBare(DC& dc, DWORD type);  // records without parameters (paths, SaveDC)
void MetaSelect(DC& dc, Object* o);
// SetDCBrushColor on a recording DC: the DC brush is written as a solid brush of its colour.
void MetaDCBrushColor(DC& dc);
void MetaDeleted(Object* o);        // any object going away
void MetaClip(DC& dc, const Region* deviceRgn, int mode);
void MetaFillRect(DC& dc, const RECT& r, Brush* brush);
void MetaFrameRect(DC& dc, const RECT& r, Brush* brush);
void MetaPatBlt(DC& dc, int x, int y, int w, int h, DWORD rop);  // fills only: PATCOPY, BLACKNESS, WHITENESS
void MetaPixel(DC& dc, int x, int y, COLORREF c);
// The source pixels go into the file as a 32-bit DIB.
void MetaBlit(DC& dc, int x, int y, int w, int h, DC& src, int xs, int ys, int ws, int hs, DWORD rop);
void MetaDib(DC& dc, int x, int y, int w, int h, int xs, int ys, int ws, int hs, const void* bits,
             const BITMAPINFO* bmi, UINT usage, DWORD rop);
void MetaDiscard(DC& dc);  // drops the recording of a metafile DC
// Whole DIBs only (the usual single call); bands of scan lines are not recorded.
void MetaDibToDevice(DC& dc, int x, int y, int w, int h, int xs, int ys, UINT startScan, UINT lines,
                     const void* bits, const BITMAPINFO* bmi, UINT usage);
// Rectangle gradients go into the file as the bitmaps they paint.
void MetaGradientRects(DC& dc, const TRIVERTEX* v, ULONG nv, const void* mesh, ULONG nMesh, ULONG mode);
void MetaText(DC& dc, int x, int y, UINT options, const RECT* rect, std::u16string_view s, const INT* dx);

}  // namespace gdi

namespace gdi {
// For calls that reach the DC through a handle only.
inline void MetaValueOf(HDC h, DWORD type, DWORD value) {
  if (DC* dc = LookupAs<DC>(h, Kind::DC); dc && dc->recorder) MetaValue(*dc, type, value);
}
}  // namespace gdi
