/*
 * Wraps GDI drawing so that the pen, brush and font are selected into the device context just
 * before they are needed. FState records what is current: a tool's change notice clears its bit
 * through ToolChanged, and RequiredState selects again whatever a call asks for and finds missing.
 * The objects first found in the DC are kept in the FOld fields, and DeselectHandles puts them
 * back before the DC is replaced. Methods that paint directly announce themselves with Changing
 * before and Changed after.
 */
#include "platform/forms/Canvas.h"

#include "platform/forms/Bitmap.h"

DEFINE_METACLASS(TCanvas)

TCanvas::TCanvas()
    : FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>()), FFont(std::make_unique<TFont>()) {
  // One handler serves the three tools; ToolChanged tells them apart by Sender.
  auto changed = [this](TObject* Sender) { ToolChanged(Sender); };
  FPen->OnChange = changed;
  FBrush->OnChange = changed;
  FFont->OnChange = changed;
}

// This body runs before the members are destroyed, so the canvas's pen, brush and font are out of
// the DC before they go away.
TCanvas::~TCanvas() { SetHandle(nullptr); }

void TCanvas::ToolChanged(TObject* Sender) {
  // Dropping the bit is all that happens now; the DC keeps the old object until the next
  // RequiredState that asks for this tool.
  if (Sender == FPen.get()) FState.Exclude(csPenValid);
  else if (Sender == FBrush.get()) FState.Exclude(csBrushValid);
  else FState.Exclude(csFontValid);
}

// Code that draws on the handle itself expects the canvas's font, pen and brush on it.
HDC TCanvas::Handle() {
  // A tool changed after this call is not yet in the DC, so callers should ask for the handle
  // again rather than keep it across changes.
  RequiredState({csHandleValid, csFontValid, csPenValid, csBrushValid});
  return FHandle;
}

void TCanvas::DeselectHandles() {
  if (FHandle == nullptr) return;
  if (FOldPen) SelectObject(FHandle, FOldPen);
  if (FOldBrush) SelectObject(FHandle, FOldBrush);
  if (FOldFont) SelectObject(FHandle, FOldFont);
  FOldPen = FOldBrush = FOldFont = nullptr;
  // The tools have left the DC, so their bits must go too, or the next drawing call would use the
  // restored objects. The handle bit stays.
  FState -= {csPenValid, csBrushValid, csFontValid};
}

void TCanvas::SetHandle(HDC Value) {
  if (FHandle == Value) return;
  // Must come before FHandle changes, since the old objects belong in the old DC.
  DeselectHandles();
  FHandle = Value;
  if (Value != nullptr) FState.Include(csHandleValid);
  else FState.Exclude(csHandleValid);
}

void TCanvas::RequiredState(TCanvasState ReqState) {
  TCanvasState needed = ReqState - FState;
  if (needed.Empty()) return;
  if (needed.Contains(csHandleValid)) {
    CreateHandle();
    // CreateHandle does nothing in this class. An override should deliver its DC through
    // SetHandle, which sets both FHandle and csHandleValid.
    if (FHandle == nullptr) throw EInvalidOperation("Canvas does not allow drawing");
  }
  if (needed.Contains(csFontValid)) {
    HGDIOBJ old = SelectObject(FHandle, FFont->Handle());
    // Just the first object is remembered. If pen A replaces the DC's own S, S is kept; when B
    // later replaces A, SelectObject returns A, which must not overwrite S.
    if (FOldFont == nullptr) FOldFont = old;
    SetTextColor(FHandle, ColorToRGB(FFont->GetColor()));
    FState.Include(csFontValid);
  }
  if (needed.Contains(csPenValid)) {
    HGDIOBJ old = SelectObject(FHandle, FPen->Handle());
    if (FOldPen == nullptr) FOldPen = old;
    // The drawing mode counts as part of the pen's validity, as the text colour does for the font
    // and the background settings for the brush.
    SetROP2(FHandle, PenModeToRop2(FPen->GetMode()));
    FState.Include(csPenValid);
  }
  if (needed.Contains(csBrushValid)) {
    HGDIOBJ old = SelectObject(FHandle, FBrush->Handle());
    if (FOldBrush == nullptr) FOldBrush = old;
    SetBkColor(FHandle, ColorToRGB(FBrush->GetColor()));
    // Any style but solid leaves the background showing between hatch lines and behind text.
    SetBkMode(FHandle, FBrush->GetStyle() == bsSolid ? OPAQUE : TRANSPARENT);
    FState.Include(csBrushValid);
  }
}

void TCanvas::Changing() {
  if (OnChanging) OnChanging(this);
}
void TCanvas::Changed() {
  if (OnChange) OnChange(this);
}

TColor TCanvas::Pixels(int X, int Y) {
  RequiredState({csHandleValid});
  // GetPixel returns CLR_INVALID for a point outside the clipping region.
  return static_cast<TColor>(GetPixel(FHandle, X, Y));
}
void TCanvas::SetPixel(int X, int Y, TColor Value) {
  Changing();
  RequiredState({csHandleValid, csPenValid});
  SetPixelV(FHandle, X, Y, ColorToRGB(Value));
  Changed();
}
TRect TCanvas::ClipRect() {
  RequiredState({csHandleValid});
  TRect r;
  GetClipBox(FHandle, &r);
  return r;
}
TPoint TCanvas::PenPos() {
  RequiredState({csHandleValid});
  TPoint p;
  GetCurrentPositionEx(FHandle, &p);
  return p;
}

void TCanvas::MoveTo(int X, int Y) {
  RequiredState({csHandleValid});
  // Moving the position alters no pixels, so no change is announced.
  MoveToEx(FHandle, X, Y, nullptr);
}

// Changing runs before RequiredState, so tools altered by an OnChanging handler still take effect
// in this call. The macro expands to several statements and needs braces under an if; the states
// are wrapped in parentheses because their commas would otherwise split the arguments.
#define DRAW(state, call) \
  Changing();             \
  RequiredState(state);   \
  call;                   \
  Changed();

// The brush matters for lines too: its background colour and mode decide how the gaps of a dashed
// pen look.
void TCanvas::LineTo(int X, int Y) { DRAW((TCanvasState{csHandleValid, csPenValid, csBrushValid}), ::LineTo(FHandle, X, Y)) }
void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  DRAW((TCanvasState{csHandleValid, csPenValid, csBrushValid}), ::Rectangle(FHandle, X1, Y1, X2, Y2))
}
void TCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3) {
  DRAW((TCanvasState{csHandleValid, csPenValid, csBrushValid}), ::RoundRect(FHandle, X1, Y1, X2, Y2, X3, Y3))
}
void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
  DRAW((TCanvasState{csHandleValid, csPenValid, csBrushValid}), ::Ellipse(FHandle, X1, Y1, X2, Y2))
}
void TCanvas::Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  DRAW((TCanvasState{csHandleValid, csPenValid, csBrushValid}), ::Arc(FHandle, X1, Y1, X2, Y2, X3, Y3, X4, Y4))
}
void TCanvas::Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  DRAW((TCanvasState{csHandleValid, csPenValid, csBrushValid}), ::Pie(FHandle, X1, Y1, X2, Y2, X3, Y3, X4, Y4))
}
void TCanvas::Chord(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  DRAW((TCanvasState{csHandleValid, csPenValid, csBrushValid}), ::Chord(FHandle, X1, Y1, X2, Y2, X3, Y3, X4, Y4))
}
void TCanvas::Polygon(const std::vector<TPoint>& Points) {
  DRAW((TCanvasState{csHandleValid, csPenValid, csBrushValid}),
       ::Polygon(FHandle, Points.data(), static_cast<int>(Points.size())))
}
void TCanvas::Polyline(const std::vector<TPoint>& Points) {
  DRAW((TCanvasState{csHandleValid, csPenValid, csBrushValid}),
       ::Polyline(FHandle, Points.data(), static_cast<int>(Points.size())))
}
void TCanvas::FillRect(const TRect& Rect) {
  // The right and bottom edges are left out: {0, 0, 10, 10} fills 10 by 10 pixels.
  DRAW((TCanvasState{csHandleValid, csBrushValid}), ::FillRect(FHandle, &Rect, FBrush->Handle()))
}
void TCanvas::FrameRect(const TRect& Rect) {
  DRAW((TCanvasState{csHandleValid, csBrushValid}), ::FrameRect(FHandle, &Rect, FBrush->Handle()))
}
void TCanvas::DrawFocusRect(const TRect& Rect) {
  // GDI draws this rectangle by XOR, so a second call with the same rectangle removes it.
  DRAW((TCanvasState{csHandleValid, csBrushValid}), ::DrawFocusRect(FHandle, &Rect))
}
void TCanvas::TextOut(int X, int Y, const AnsiString& Text) {
  DRAW((TCanvasState{csHandleValid, csFontValid, csBrushValid}),
       ::ExtTextOutA(FHandle, X, Y, 0, nullptr, Text.data(), static_cast<UINT>(Text.size()), nullptr))
}
void TCanvas::TextRect(const TRect& Rect, int X, int Y, const AnsiString& Text) {
  UINT options = ETO_CLIPPED;
  // ETO_OPAQUE fills the whole rectangle with the brush's plain colour, even if the brush has a
  // pattern; a clear brush leaves what is there.
  if (FBrush->GetStyle() != bsClear) options |= ETO_OPAQUE;
  DRAW((TCanvasState{csHandleValid, csFontValid, csBrushValid}),
       ::ExtTextOutA(FHandle, X, Y, options, &Rect, Text.data(), static_cast<UINT>(Text.size()), nullptr))
}
TSize TCanvas::TextExtent(const AnsiString& Text) {
  // The measured size depends on the selected font, so the font must be current although nothing
  // is drawn.
  RequiredState({csHandleValid, csFontValid});
  TSize s;
  GetTextExtentPoint32A(FHandle, Text.data(), static_cast<int>(Text.size()), &s);
  return s;
}

void TCanvas::Draw(int X, int Y, TGraphic* Graphic) {
  if (Graphic == nullptr || Graphic->Empty()) return;
  RequiredState({csHandleValid});
  // The target has the graphic's own size, so nothing is scaled; StretchDraw passes the caller's
  // rectangle instead.
  Graphic->Draw(this, Bounds(X, Y, Graphic->Width(), Graphic->Height()));
}
void TCanvas::StretchDraw(const TRect& Rect, TGraphic* Graphic) {
  if (Graphic == nullptr || Graphic->Empty()) return;
  RequiredState({csHandleValid});
  Graphic->Draw(this, Rect);
}
void TCanvas::CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source) {
  Changing();
  // The brush is needed because some raster operations in CopyMode, such as PATCOPY, combine it
  // with the pixels.
  RequiredState({csHandleValid, csBrushValid});
  // The source's FHandle is read directly below, so its DC must be made to exist first. Canvas
  // must not be null.
  Canvas->RequiredState({csHandleValid, csBrushValid});
  ::StretchBlt(FHandle, Dest.left, Dest.top, Dest.right - Dest.left, Dest.bottom - Dest.top, Canvas->FHandle,
               Source.left, Source.top, Source.right - Source.left, Source.bottom - Source.top, CopyMode);
  Changed();
}
void TCanvas::BrushCopy(const TRect& Dest, TBitmap* Bitmap, const TRect& Source, TColor Color) {
  if (Bitmap == nullptr || Bitmap->Empty()) return;
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  // The fill goes down first; the copy then skips the pixels of Color, and the brush shows through
  // there.
  if (FBrush->GetStyle() != bsClear) ::FillRect(FHandle, &Dest, FBrush->Handle());
  TCanvas* source = Bitmap->Canvas();
  ::TransparentBlt(FHandle, Dest.left, Dest.top, Dest.right - Dest.left, Dest.bottom - Dest.top, source->Handle(),
                   Source.left, Source.top, Source.right - Source.left, Source.bottom - Source.top,
                   ColorToRGB(Color));
  Changed();
}
void TCanvas::Lock() {
  FLock.lock();
  // The count changes while the mutex is held: after locking here, before unlocking in Unlock. A
  // thread may lock again but owes one Unlock for each Lock.
  ++FLockCount;
}
void TCanvas::Unlock() {
  --FLockCount;
  FLock.unlock();
}
bool TCanvas::TryLock() {
  // A failed attempt leaves the count alone and must not be paired with Unlock.
  if (!FLock.try_lock()) return false;
  ++FLockCount;
  return true;
}
