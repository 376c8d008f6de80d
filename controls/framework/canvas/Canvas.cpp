/*
 * Adds to a TCanvas the fills, frames, text output and clipping that the painters use, and holds
 * the shared screen canvas and brushes. Clip regions are handled in logical coordinates and
 * shifted by the device origin just before they go to or come from the DC. Saved DCs, regions and
 * drawing tools sit on stacks, so saves and restores must be nested. Other routines paint a
 * control's parent and lower siblings into a foreign canvas, or mix light colours from the system
 * ones. InitCanvasUnit must run before the shared brushes are asked for, and DoneCanvasUnit
 * releases them together with the screen canvas.
 */
#include "controls/framework/canvas/Canvas.h"

#include <algorithm>

#include "controls/framework/base/Theme.h"
#include "platform/forms/Forms.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/Rects.h"
#include "platform/rtl/Numbers.h"
#include "platform/ui/WinUser.h"

DEFINE_METACLASS(TuiRegion)
DEFINE_METACLASS(TuiCanvas)
DEFINE_METACLASS(TuiScreenCanvas)

namespace {
int RegionMode(TuiRegionOperation op) {
  switch (op) {
    case roSet: return RGN_COPY;
    case roAdd: return RGN_OR;
    case roSubtract: return RGN_DIFF;
    // Operations not named above intersect.
    default: return RGN_AND;
  }
}
}  // namespace

// Translates the flags to those of the GDI DrawText call. Left and top alignment need no line
// here, as GDI's values for them are zero.
UINT ConvertTextFlags(TuiTextFlags AFlags) {
  // Ampersands are plain text unless tfShowPrefix takes this flag away again below.
  UINT r = DT_NOPREFIX;
  if (AFlags & tfAlignRight) r |= DT_RIGHT;
  if (AFlags & tfAlignHCenter) r |= DT_CENTER;
  if (AFlags & tfAlignBottom) r |= DT_BOTTOM;
  if (AFlags & tfAlignVCenter) r |= DT_VCENTER;
  if (AFlags & tfSingleLine) r |= DT_SINGLELINE;
  if (AFlags & tfNoClip) r |= DT_NOCLIP;
  if (AFlags & tfExpandTabs) r |= DT_EXPANDTABS;
  if (AFlags & tfShowPrefix) r &= ~static_cast<UINT>(DT_NOPREFIX);
  // DT_EDITCONTROL lets a word wider than the box break between characters; tfNoCharBreak leaves
  // it out, so only whole words wrap.
  if (AFlags & tfWordBreak) r |= (AFlags & tfNoCharBreak) ? DT_WORDBREAK : (DT_WORDBREAK | DT_EDITCONTROL);
  if (AFlags & tfEndEllipsis) r |= DT_END_ELLIPSIS;
  if (AFlags & tfCalcOnly) r |= DT_CALCRECT;
  if (AFlags & tfPathEllipsis) r |= DT_PATH_ELLIPSIS;
  return r;
}

// ---- TuiRegion ----

TuiRegion::TuiRegion() : FHandle(CreateRectRgn(0, 0, 0, 0)) {}
// Takes over the handle: the destructor deletes it, so the caller must not.
TuiRegion::TuiRegion(HRGN AHandle) : FHandle(AHandle) {}
TuiRegion::TuiRegion(const TRect& R) : FHandle(CreateRectRgnIndirect(&R)) {}
TuiRegion::TuiRegion(Integer ALeft, Integer ATop, Integer ARight, Integer ABottom)
    : FHandle(CreateRectRgn(ALeft, ATop, ARight, ABottom)) {}
TuiRegion::~TuiRegion() {
  if (FHandle != nullptr) DeleteObject(FHandle);
}

// Changes this region and leaves the contents of ARegion alone. With ADestroyRegion the object
// itself is deleted, so it must come from new and must not be used afterwards.
void TuiRegion::CombineWith(TuiRegion* ARegion, TuiRegionOperation AOperation, bool ADestroyRegion) {
  if (AOperation == roSet) CombineRgn(FHandle, ARegion->FHandle, nullptr, RGN_COPY);
  else CombineRgn(FHandle, FHandle, ARegion->FHandle, RegionMode(AOperation));
  if (ADestroyRegion) delete ARegion;
}

void TuiRegion::MoveBy(Integer DX, Integer DY) { OffsetRgn(FHandle, DX, DY); }

bool TuiRegion::IsEmpty() const {
  RECT r;
  // If GetRgnBox fails it returns 0, which is not NULLREGION, so a failure counts as not empty.
  return GetRgnBox(FHandle, &r) == NULLREGION;
}

// ---- TuiCanvas ----

TuiCanvas::~TuiCanvas() = default;  // the saved regions are owned and freed with their list

void TuiCanvas::SetBrushColor(TColor AColor) {
  if (Brush()->GetColor() != AColor) Brush()->SetColor(AColor);
}

TPoint TuiCanvas::WindowOrigin() const {
  POINT p{};
  GetWindowOrgEx(Handle(), &p);
  return p;
}

void TuiCanvas::SetWindowOrigin(const TPoint& P) { SetWindowOrgEx(Handle(), P.x, P.y, nullptr); }

TPoint TuiCanvas::ViewportOrigin() const {
  POINT p{};
  GetViewportOrgEx(Handle(), &p);
  return p;
}

// Tells where logical (0, 0) lands on the device when units are pixels: viewport origin (30, 5)
// and window origin (10, 0) give (20, 5).
TPoint TuiCanvas::GetDeviceOrigin() const {
  TPoint v = ViewportOrigin(), w = WindowOrigin();
  return TPoint{v.x - w.x, v.y - w.y};
}

void TuiCanvas::FillRect(const TRect& R, TColor AColor) {
  // clNone paints nothing, while clDefault paints with whatever brush is current.
  if (AColor == clNone) return;
  if (AColor != clDefault) SetBrushColor(AColor);
  FCanvas->FillRect(R);
}

// Fills R with copies of the bitmap, or with the current brush when there is no bitmap or it is
// empty. Tiles are laid out from logical (0, 0) and not from R's corner, so the patterns of
// neighbouring rectangles join without a seam.
void TuiCanvas::FillRectTiled(const TRect& R, TBitmap* ABitmap, bool AExcludeRect) {
  if (IsRectEmpty(&R)) return;
  if (ABitmap != nullptr && !ABitmap->Empty()) {
    const Integer w = ABitmap->Width(), h = ABitmap->Height();
    // The right edge is exclusive. With 32-pixel tiles, R from 40 to 64 needs column 1 only: 64 /
    // 32 is 2, and the exact division takes one off.
    const Integer col0 = R.left / w, col1 = R.right / w - (R.right % w == 0 ? 1 : 0);
    const Integer row0 = R.top / h, row1 = R.bottom / h - (R.bottom % h == 0 ? 1 : 0);
    for (Integer row = row0; row <= row1; ++row)
      for (Integer col = col0; col <= col1; ++col) {
        TRect tile{col * w, row * h, col * w + w, row * h + h}, piece;
        if (!IntersectRect(&piece, &tile, &R)) continue;
        // The visible piece is expressed relative to its tile, so that a partly covered tile
        // copies the matching part of the bitmap.
        TRect source{piece.left - tile.left, piece.top - tile.top, piece.right - tile.left, piece.bottom - tile.top};
        FCanvas->CopyRect(piece, ABitmap->Canvas(), source);
      }
  } else {
    FCanvas->FillRect(R);
  }
  // Taking R out of the clip region keeps later, larger fills from painting over it. The new
  // region is handed over and freed by the call.
  if (AExcludeRect) SetClipRegion(new TuiRegion(R), roSubtract, true, true);
}

void TuiCanvas::FrameRect(const TRect& R, TColor AColor, Integer ALineWidth, TuiBorders ABorders, bool AExcludeFrame) {
  if (IsRectEmpty(&R)) return;
  if (AColor != clDefault) SetBrushColor(AColor);
  const Integer w = ALineWidth;
  // Each band is held inside R: a 5-pixel line in a rectangle 3 pixels wide fills just those 3.
  // The null bitmap makes FillRectTiled use the plain brush.
  if (ABorders.Contains(bLeft))
    FillRectTiled(TRect{R.left, R.top, std::min(R.left + w, R.right), R.bottom}, nullptr, AExcludeFrame);
  if (ABorders.Contains(bRight))
    FillRectTiled(TRect{std::max(R.right - w, R.left), R.top, R.right, R.bottom}, nullptr, AExcludeFrame);
  if (ABorders.Contains(bTop))
    FillRectTiled(TRect{R.left, R.top, R.right, std::min(R.top + w, R.bottom)}, nullptr, AExcludeFrame);
  if (ABorders.Contains(bBottom))
    FillRectTiled(TRect{R.left, std::max(R.bottom - w, R.top), R.right, R.bottom}, nullptr, AExcludeFrame);
}

void TuiCanvas::FrameAndFillRect(const TRect& R, const TuiFillParams& AParams, TuiBorders ABorders, TColor AFrameColor,
                                 Integer ALineWidth, bool AExclude) {
  FrameRect(R, AFrameColor, ALineWidth, ABorders, AExclude);
  // The interior loses a strip only on the sides that have a border. If nothing is left,
  // FillRectTiled returns at its empty test.
  TRect inner = R;
  if (ABorders.Contains(bLeft)) inner.left += ALineWidth;
  if (ABorders.Contains(bTop)) inner.top += ALineWidth;
  if (ABorders.Contains(bRight)) inner.right -= ALineWidth;
  if (ABorders.Contains(bBottom)) inner.bottom -= ALineWidth;
  // Has to come after FrameRect, which may have left the frame colour in the brush.
  SetBrushColor(AParams.Color);
  FillRectTiled(inner, AParams.Bitmap, AExclude);
}

void TuiCanvas::PaintTwoColorFrame(const TRect& R, TColor ALeftTopColor, TColor ARightBottomColor, TuiBorders ABorders,
                                   Integer ALineWidth) {
  const Integer w = ALineWidth;
  if (ABorders.Contains(bLeft)) FillRect(TRect{R.left, R.top, R.left + w, R.bottom}, ALeftTopColor);
  if (ABorders.Contains(bTop)) FillRect(TRect{R.left, R.top, R.right, R.top + w}, ALeftTopColor);
  // Right and bottom are painted last, so where they meet the top or left side the corner takes
  // the right-bottom colour.
  if (ABorders.Contains(bRight)) FillRect(TRect{R.right - w, R.top, R.right, R.bottom}, ARightBottomColor);
  if (ABorders.Contains(bBottom)) FillRect(TRect{R.left, R.bottom - w, R.right, R.bottom}, ARightBottomColor);
}

// Paints one ring, one pixel wide. A full two-pixel edge takes two calls, the outer one on R and
// the inner one on R shrunk by a pixel.
void TuiCanvas::DrawEdge(const TRect& R, bool ASunken, bool AOuter, TuiBorders ABorders) {
  TColor lt, rb;
  if (AOuter) {
    lt = ASunken ? clBtnShadow : cl3DLight;
    rb = ASunken ? clBtnHighlight : cl3DDkShadow;
  } else {
    lt = ASunken ? cl3DDkShadow : clBtnHighlight;
    rb = ASunken ? cl3DLight : clBtnShadow;
  }
  PaintTwoColorFrame(R, lt, rb, ABorders, 1);
}

void TuiCanvas::DrawFocusRect(const TRect& R) {
  // The focus rectangle is drawn by inverting, so its look depends on the colours in the DC; both
  // are fixed first. Neither is put back afterwards.
  SetBrushColor(TColor(0xFFFFFF));
  Font()->SetColor(clBlack);
  FCanvas->Handle();  // the font goes into the DC with the focus rectangle's drawing
  FCanvas->DrawFocusRect(R);
}

void TuiCanvas::InvertRect(const TRect& R) {
  // DSTINVERT uses the destination alone, so the canvas can serve as its own source. The mode ends
  // as SRCCOPY, whatever it was before.
  FCanvas->CopyMode = DSTINVERT;
  FCanvas->CopyRect(R, FCanvas, R);
  FCanvas->CopyMode = SRCCOPY;
}

// Draws plain single lines with ExtTextOut after working out their position here, and leaves
// wrapping, prefixes and ellipses to the GDI DrawText. Disabled text is drawn twice, a highlight
// copy one pixel lower and to the right, then the shadow copy over it. Brush style and font colour
// are restored at the end.
void TuiCanvas::DrawText(const AnsiString& Text, TRect R, TuiTextFlags AFlags, bool AEnabled) {
  if (Text.empty()) return;
  const bool useDrawText =
      !(AFlags & tfSingleLine) || (AFlags & (tfShowPrefix | tfEndEllipsis | tfPathEllipsis)) != 0;
  const TSize size = TextSize(Text);
  // Text that fits needs no clipping.
  if (R.right - R.left >= size.cx && R.bottom - R.top >= size.cy) AFlags |= tfNoClip;
  // Keeps one pixel free for the highlight copy when text is set against the right or bottom edge.
  const Integer disabledShift = AEnabled ? 0 : 1;
  UINT dtFlags = 0;
  UINT etoOptions = 0;
  if (useDrawText) {
    // GDI honours bottom and centre alignment for single lines only, so the block is measured
    // first and R.top is moved. A block 40 high in a box from 0 to 100 starts at 30 when centred
    // and at 60 when at the bottom.
    if (!(AFlags & tfSingleLine) && (AFlags & (tfAlignBottom | tfAlignVCenter))) {
      TRect block{R.left, R.top, R.right - disabledShift, R.top};
      TextExtent(Text, block,
                 static_cast<TuiTextFlags>(tfAlignLeft | tfAlignTop | (AFlags & (tfWordBreak | tfShowPrefix | tfNoCharBreak))));
      const Integer h = block.bottom - block.top;
      if (AFlags & tfAlignBottom) R.top = R.bottom - h - disabledShift;
      else R.top = (R.top + R.bottom - h) / 2;
    }
    dtFlags = ConvertTextFlags(AFlags);
  } else {
    // Text wider than the box is not aligned, so it starts at the left edge and its beginning
    // stays visible.
    if (size.cx < R.right - R.left) {
      if (AFlags & tfAlignRight) R.left = R.right - size.cx - disabledShift;
      else if (AFlags & tfAlignHCenter) R.left = (R.left + R.right - size.cx) / 2;
    }
    if (size.cy < R.bottom - R.top) {
      const TuiTextFlags vertical = AFlags & (tfAlignTop | tfAlignBottom | tfAlignVCenter);
      if (vertical == tfAlignBottom) R.top = R.bottom - size.cy - disabledShift;
      else if (vertical == tfAlignVCenter) R.top = (R.top + R.bottom - size.cy) / 2;
    }
    etoOptions = (AFlags & tfNoClip) ? 0u : UINT(ETO_CLIPPED);
  }
  // Takes the box by value, because DrawText may change the rectangle it is given and R is needed
  // again for the second copy.
  auto output = [&](TRect box) {
    HDC dc = FCanvas->Handle();
    FCanvas->Font()->Handle();
    if (useDrawText) {
      ::DrawText(dc, Text.c_str(), static_cast<int>(Text.size()), &box, dtFlags);
    } else {
      ::ExtTextOut(dc, box.left, box.top, etoOptions, &box, Text.c_str(), static_cast<UINT>(Text.size()), nullptr);
    }
  };
  const TBrushStyle oldStyle = Brush()->GetStyle();
  const TColor oldColor = Font()->GetColor();
  if (!AEnabled) {
    R.left += 1;
    R.top += 1;
    // A clear background keeps the second copy from wiping out the highlight of the first.
    Brush()->SetStyle(bsClear);
    Font()->SetColor(clBtnHighlight);
    FCanvas->TextExtent("");  // makes the font and brush current in the DC
    output(R);
    // The left and top edges return to where they were, while right and bottom end one pixel
    // further in.
    R = TRect{R.left - 1, R.top - 1, R.right - 1, R.bottom - 1};
    Font()->SetColor(clBtnShadow);
  }
  FCanvas->TextExtent("");
  // A clear brush also makes the text background transparent; with other styles the character
  // cells are filled.
  SetBkMode(FCanvas->Handle(), Brush()->GetStyle() == bsClear ? TRANSPARENT : OPAQUE);
  output(R);
  if (Brush()->GetStyle() != oldStyle) Brush()->SetStyle(oldStyle);
  Font()->SetColor(oldColor);
}

// Uses the width of R as the wrapping limit and returns in R the measured rectangle, placed within
// the old one as the alignment flags ask.
void TuiCanvas::TextExtent(const AnsiString& Text, TRect& R, TuiTextFlags AFlags) {
  // Kept because the measuring call overwrites R, and the alignment below needs the original size.
  const Integer oldWidth = R.right - R.left, oldHeight = R.bottom - R.top;
  const UINT flags = ConvertTextFlags(AFlags);
  // Gives the measuring call a positive width; the alignment still uses the old one.
  if (R.right - R.left <= 0 && !Text.empty()) R.right = R.left + 1;
  FCanvas->TextExtent("");
  if (::DrawText(FCanvas->Handle(), Text.c_str(), static_cast<int>(Text.size()), &R,
                 (flags & ~static_cast<UINT>(DT_VCENTER)) | DT_CALCRECT) == 0) {
    // On failure the result has no size.
    R.right = R.left;
    R.bottom = R.top;
  }
  Integer dx = 0, dy = 0;
  // A text 40 wide in a box 100 wide moves by 30 when centred and by 60 when right aligned. The
  // shift turns negative if the text is larger than the box.
  if (flags & DT_CENTER) dx = (oldWidth - (R.right - R.left)) / 2;
  else if (flags & DT_RIGHT) dx = oldWidth - (R.right - R.left);
  if (flags & DT_VCENTER) dy = (oldHeight - (R.bottom - R.top)) / 2;
  else if (flags & DT_BOTTOM) dy = oldHeight - (R.bottom - R.top);
  OffsetRect(&R, dx, dy);
}

TSize TuiCanvas::TextSize(const AnsiString& Text) {
  FCanvas->TextExtent("");  // handle and font made valid
  SIZE s{};
  if (!GetTextExtentPoint32(FCanvas->Handle(), Text.c_str(), static_cast<int>(Text.size()), &s)) return TSize{0, 0};
  return s;
}

Integer TuiCanvas::FontHeight(TFont* AFont) {
  // The font is not put back, so AFont stays on the canvas after the measurement.
  SetFont(AFont);
  return TextHeight("Qq");
}

// Keeps the index that GDI returns. Restoring by index also drops saves made directly on the DC
// since then.
void TuiCanvas::SaveDC() { FSavedDCs.push_back(::SaveDC(Handle())); }

void TuiCanvas::RestoreDC() {
  if (FSavedDCs.empty()) return;
  int index = FSavedDCs.back();
  FSavedDCs.pop_back();
  ::RestoreDC(Handle(), index);
}

// Saved in logical coordinates, so a change of origin before PopClipRegion moves the region along
// with the drawing.
void TuiCanvas::PushClipRegion() { FSavedRegions.emplace_back(GetClipRegion(true)); }

void TuiCanvas::PopClipRegion() {
  if (FSavedRegions.empty()) return;
  // Ownership leaves the list here, because SetClipRegion deletes the region.
  TuiRegion* region = FSavedRegions.back().release();
  FSavedRegions.pop_back();
  SetClipRegion(region, roSet, true, true);
}

// Saves the DC and also copies font, brush and pen, since those objects keep their settings
// outside the DC. It shares the stack of SaveDC, so loose SaveDC calls must be undone before
// RecallDrawState.
void TuiCanvas::StoreDrawState() {
  SaveDC();
  TuiCanvasStateEntry e{std::make_unique<TFont>(), std::make_unique<TBrush>(), std::make_unique<TPen>()};
  e.Font->Assign(Font());
  e.Brush->Assign(Brush());
  e.Pen->Assign(Pen());
  FSavedStates.push_back(std::move(e));
}

void TuiCanvas::RecallDrawState() {
  if (FSavedStates.empty()) return;
  // A reference into the list: the three copies must be assigned before the entry is popped.
  TuiCanvasStateEntry& e = FSavedStates.back();
  Font()->Assign(e.Font.get());
  Brush()->Assign(e.Brush.get());
  Pen()->Assign(e.Pen.get());
  FSavedStates.pop_back();
  RestoreDC();
}

void TuiCanvas::ExcludeClipRect(const TRect& R) { ::ExcludeClipRect(Handle(), R.left, R.top, R.right, R.bottom); }
void TuiCanvas::IntersectClipRect(const TRect& R) { ::IntersectClipRect(Handle(), R.left, R.top, R.right, R.bottom); }

// Returns a new region that the caller has to delete or hand on.
TuiRegion* TuiCanvas::GetClipRegion(bool AConsiderOrigin) {
  auto* region = new TuiRegion;
  // Only 1 means that the DC has a clip region. For none, or on an error, a large square stands
  // in, so there is always something to combine with.
  if (GetClipRgn(Handle(), region->Handle()) != 1) {
    delete region;
    region = new TuiRegion(0, 0, 30000, 30000);
  }
  if (AConsiderOrigin) {
    TPoint o = GetDeviceOrigin();
    // GDI keeps the clip region in device units; subtracting the origin makes it logical.
    region->MoveBy(-o.x, -o.y);
  }
  return region;
}

void TuiCanvas::SetClipRegion(TuiRegion* ARegion, TuiRegionOperation AOperation, bool AConsiderOrigin,
                              bool ADestroyRegion) {
  // GDI is only ever given a complete region here: the current clip is fetched, combined with
  // ARegion and set through a second call with roSet. That call deletes the fetched copy, while
  // CombineWith deals with ARegion.
  if (AOperation != roSet) {
    TuiRegion* clip = GetClipRegion(AConsiderOrigin);
    clip->CombineWith(ARegion, AOperation, ADestroyRegion);
    SetClipRegion(clip, roSet, AConsiderOrigin, true);
    return;
  }
  TPoint o{0, 0};
  if (AConsiderOrigin) {
    o = GetDeviceOrigin();
    ARegion->MoveBy(o.x, o.y);
  }
  // SelectClipRgn works with a copy, so the region may be deleted or moved right after. A region
  // that the caller keeps is shifted back to its logical place.
  SelectClipRgn(Handle(), ARegion->Handle());
  if (ADestroyRegion) delete ARegion;
  else if (AConsiderOrigin) ARegion->MoveBy(-o.x, -o.y);
}

// ---- the screen canvas ----

namespace {
// A canvas on the desktop window's device context.
class TDesktopCanvas : public TCanvas {
 public:
  // Releases the DC while the object is still a TDesktopCanvas.
  ~TDesktopCanvas() override { FreeHandle(); }
  void FreeHandle() {
    if (!HandleAllocated()) return;
    // The handle is noted before the canvas lets go of it, since ReleaseDC still needs it.
    HDC dc = Handle();
    SetHandle(nullptr);
    ReleaseDC(GetDesktopWindow(), dc);
  }

 protected:
  // The lock flag allows drawing on the desktop even while LockWindowUpdate holds back other
  // output.
  void CreateHandle() override { SetHandle(GetDCEx(GetDesktopWindow(), nullptr, DCX_CACHE | 0x400 /* DCX_LOCKWINDOWUPDATE */)); }
};

std::unique_ptr<TuiScreenCanvas>& SharedScreenCanvas() {
  static std::unique_ptr<TuiScreenCanvas> canvas;
  return canvas;
}
}  // namespace

TuiScreenCanvas::TuiScreenCanvas() : TuiCanvas(new TDesktopCanvas), FScreenCanvas(Canvas()) {}
TuiScreenCanvas::~TuiScreenCanvas() = default;

// Created on first use and owned here, so callers must not delete it. The pointer is valid until
// DoneCanvasUnit.
TuiScreenCanvas* uiSharedScreenCanvas() {
  auto& c = SharedScreenCanvas();
  if (!c) c = std::make_unique<TuiScreenCanvas>();
  return c.get();
}

// ---- unit routines ----

void ShrinkRectByWidths(TRect& R, const TRect& AExtent) {
  // AExtent carries four side widths, not a position: {1, 2, 3, 4} turns 0, 0, 100, 50 into 1, 2,
  // 97, 46. Nothing stops the result from turning inside out.
  R.left += AExtent.left;
  R.top += AExtent.top;
  R.right -= AExtent.right;
  R.bottom -= AExtent.bottom;
}

namespace {
// Lets C paint itself into a foreign DC so that its point (0, 0) appears at (DX, DY) of the
// canvas. Origin and clip changes are undone by restoring the DC, also when painting throws.
void PaintControlInto(TWinControl* C, TControl* AControl, TuiCanvas* ACanvas, Integer DX, Integer DY, const TRect& R) {
  HDC dc = ACanvas->Handle();
  int saved = ::SaveDC(dc);
  try {
    POINT org;
    GetWindowOrgEx(dc, &org);
    // Lowering the window origin by DX moves the drawing right by DX: with origin 0 and DX 20, C's
    // column 0 lands at 20.
    SetWindowOrgEx(dc, org.x - DX, org.y - DY, nullptr);
    if (RectVisible(dc, &R)) {
      C->ControlState.Include(csPaintCopy);
      // The paint messages cover only the client area, so a sibling's border has to be drawn by
      // hand. The parent is left out, as its border lies outside the area being copied.
      if (C != AControl->Parent() && C->HandleAllocated()) {
        const LONG ex = GetWindowLong(C->Handle(), GWL_EXSTYLE), style = GetWindowLong(C->Handle(), GWL_STYLE);
        RECT frame{0, 0, C->GetWidth(), C->GetHeight()};
        bool drawn = false;
        if (ex & WS_EX_CLIENTEDGE) drawn = ::DrawEdge(dc, &frame, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        else if (style & WS_BORDER)
          drawn = ::DrawEdge(dc, &frame, BDR_RAISEDOUTER | BDR_SUNKENOUTER, BF_RECT | BF_ADJUST | BF_MONO);
        if (drawn) {
          ::IntersectClipRect(dc, frame.left, frame.top, frame.right, frame.bottom);
          // BF_ADJUST has shrunk frame to the inside of the border; the client's (0, 0) is moved
          // to that corner.
          GetWindowOrgEx(dc, &org);
          SetWindowOrgEx(dc, org.x - frame.left, org.y - frame.top, nullptr);
        }
      }
      ACanvas->Canvas()->Lock();
      C->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(dc));
      C->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
      ACanvas->Canvas()->Unlock();
      C->ControlState.Exclude(csPaintCopy);
    }
  } catch (...) {
    ::RestoreDC(dc, saved);
    throw;
  }
  ::RestoreDC(dc, saved);
}
}  // namespace

// Paints what lies beneath AControl: first the parent and then, if asked, the visible windowed
// siblings that come before it. R is in AControl's own coordinates.
void uiPaintParentUnderControl(TControl* AControl, TuiCanvas* ACanvas, const TRect& R, bool APaintChildren) {
  TWinControl* parent = AControl->Parent();
  if (parent == nullptr) return;
  TRect inParent = R;
  // For a control at left 20, R from 0 to 50 becomes 20 to 70 in the parent, and dx is -20, which
  // brings parent column 20 back to canvas column 0.
  OffsetRect(&inParent, AControl->GetLeft(), AControl->GetTop());
  const Integer dx = R.left - inParent.left, dy = R.top - inParent.top;
  PaintControlInto(parent, AControl, ACanvas, dx, dy, inParent);
  if (!APaintChildren) return;
  for (Integer i = 0; i < parent->ControlCount(); ++i) {
    TControl* child = parent->Controls(i);
    // Controls are listed from back to front, so from AControl on nothing lies beneath it.
    if (child == AControl) break;
    auto* win = dynamic_cast<TWinControl*>(child);
    if (win == nullptr || !win->GetVisible()) continue;
    PaintControlInto(win, AControl, ACanvas, dx + win->GetLeft(), dy + win->GetTop(),
                     TRect{0, 0, win->GetWidth(), win->GetHeight()});
  }
}

void uiPaintParentThemeBackground(TControl* AControl, TuiCanvas* ACanvas, const TRect& R) {
  auto* win = dynamic_cast<TWinControl*>(AControl);
  // The theme asks the parent's window to paint itself, which a double-buffered parent does only
  // into its own buffer.
  const bool parentBuffered = AControl->Parent() != nullptr && AControl->Parent()->GetDoubleBuffered();
  // The fallback paints the parent alone, without siblings. The theme call needs a window handle,
  // so controls without a window use the fallback too.
  if (!ThemeLibraryLoaded() || win == nullptr || parentBuffered) uiPaintParentUnderControl(AControl, ACanvas, R, false);
  else DrawThemeParentBackground(win->Handle(), ACanvas->Handle(), &R);
}

TColor GetNearestScreenColor(TColor AColor) {
  HDC dc = GetDC(nullptr);
  // On a palette display this picks a colour the screen can show; with full colour it changes
  // nothing.
  COLORREF c = GetNearestColor(dc, ColorToRGB(AColor));
  ReleaseDC(nullptr, dc);
  return static_cast<TColor>(c);
}

TColor CalcLightColor(Integer AFacePercent, Integer AHighlightPercent, Integer AWindowPercent) {
  const COLORREF face = ColorToRGB(clBtnFace), high = ColorToRGB(clHighlight), window = ColorToRGB(clWindow);
  // With a pure black or white button face no mixture is made, and the highlight colour is
  // returned as it is.
  if (face == 0 || face == 0xFFFFFF) return static_cast<TColor>(high);
  auto channel = [&](int shift) {
    auto c = [&](COLORREF v) { return static_cast<int>((v >> shift) & 0xFF); };
    // Weights are percentages and may be negative. With 14, 44 and 40, channel values 240, 51 and
    // 255 give 34 + 22 + 102 = 158. The clamp catches mixtures below 0 or above 255.
    int v = MulDiv(c(face), AFacePercent, 100) + MulDiv(c(high), AHighlightPercent, 100) +
            MulDiv(c(window), AWindowPercent, 100);
    return static_cast<COLORREF>(std::clamp(v, 0, 255)) << shift;
  };
  return static_cast<TColor>(channel(0) | channel(8) | channel(16));
}

TColor GetLightDownColor() { return GetNearestScreenColor(CalcLightColor(14, 44, 40)); }
TColor GetLightHotColor() { return GetNearestScreenColor(CalcLightColor(-2, 30, 72)); }

// True for three charsets only, and then if the text is empty or its first byte is 0x80 or higher;
// later bytes are not examined. DEFAULT_CHARSET is replaced by one that is not among the three, so
// it gives false.
bool IsSpecialCharsetText(Byte ACharset, const AnsiString& AText) {
  Byte charset = ACharset == DEFAULT_CHARSET ? Byte(RUSSIAN_CHARSET) : ACharset;  // the system fonts' set
  if (charset != 134 && charset != 136 && charset != 178) return false;
  return AText.empty() || static_cast<Byte>(AText[0]) >= 0x80;
}

namespace {
struct TCanvasUnitBrushes {
  HBRUSH Checker = nullptr;
  std::vector<std::unique_ptr<TBrush>> System;
};
TCanvasUnitBrushes& UnitBrushes() {
  static TCanvasUnitBrushes b;
  return b;
}
}  // namespace

// Null before InitCanvasUnit and after DoneCanvasUnit. The unit keeps ownership, so callers must
// not delete the brush.
HBRUSH uiCheckerPatternBrush() { return UnitBrushes().Checker; }

TBrush* uiSystemColorBrush(Integer AIndex) {
  // An index out of range, or a call before the unit is set up, gives null.
  auto& system = UnitBrushes().System;
  return AIndex >= 0 && AIndex < static_cast<Integer>(system.size()) ? system[static_cast<std::size_t>(AIndex)].get()
                                                                     : nullptr;
}

void InitCanvasUnit() {
  auto& b = UnitBrushes();
  // Rows 0xAA and 0x55 alternating, each padded to 16 bits.
  const Word rows[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
  HBITMAP pattern = CreateBitmap(8, 8, 1, 1, rows);
  b.Checker = CreatePatternBrush(pattern);
  // The brush keeps its own copy of the pattern, so the bitmap can go at once.
  DeleteObject(pattern);
  // The position in the list is the system colour index, which uiSystemColorBrush relies on. The
  // colours are read once here.
  for (int i = 0; i <= 30; ++i) {
    b.System.push_back(std::make_unique<TBrush>());
    b.System.back()->SetColor(SysColor(i));
  }
}

void DoneCanvasUnit() {
  auto& b = UnitBrushes();
  if (b.Checker != nullptr) DeleteObject(b.Checker);
  // Cleared so that a second call does not delete the handle again.
  b.Checker = nullptr;
  b.System.clear();
  SharedScreenCanvas().reset();
}
