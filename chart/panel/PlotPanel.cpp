// The chart panel: draw cycle, buffered paint, frame and bevels, margins, listeners, and the
// bitmap and metafile exports with their clipboard copies.
#include "chart/panel/PlotPanel.h"

#include <algorithm>

#include "platform/forms/Clipbrd.h"
#include "platform/rtl/Reader.h"

DEFINE_METACLASS(TCustomPanelNoCaption)
DEFINE_METACLASS(TCustomPlotPanel)
DEFINE_METACLASS(TZoomPanning)

BEGIN_MESSAGE_TABLE(TCustomPlotPanel)
  MESSAGE_HANDLER(CM_MOUSELEAVE, &TCustomPlotPanel::CMMouseLeave)
  MESSAGE_HANDLER(CM_SYSCOLORCHANGE, &TCustomPlotPanel::CMSysColorChange)
  MESSAGE_HANDLER(WM_GETDLGCODE, &TCustomPlotPanel::WMGetDlgCode)
  MESSAGE_HANDLER(WM_ERASEBKGND, &TCustomPlotPanel::WMEraseBkgnd)
  MESSAGE_HANDLER(WM_SETFOCUS, &TCustomPlotPanel::WMFocus)
  MESSAGE_HANDLER(WM_KILLFOCUS, &TCustomPlotPanel::WMFocus)
END_MESSAGE_TABLE

bool ClipWhenPrinting = true;
bool ClipWhenMetafiling = true;
// Shared by all panels: when true, WMEraseBkgnd passes WM_ERASEBKGND on to the default handler. A
// panel constructed with csDesigning in its state switches it off for the whole program.
bool EraseBackground = false;
// When false, a print leaves out the bevels, the border-width band and the plain panel colour. The
// border pen and a visible gradient are still drawn.
bool PanelDecorWhenPrinting = false;

TCustomPanelNoCaption::TCustomPanelNoCaption(TComponent* AOwner) : TCustomPanel(AOwner) {
  ControlStyle.Exclude(csSetCaption);
}

TCustomPlotPanel::TCustomPlotPanel(TComponent* AOwner) : TCustomPanelNoCaption(AOwner) {
  SetBounds(GetLeft(), GetTop(), 400, 250);
  SetTabStop(true);
  ControlCanvas = Canvas();
  FView3DOptions = std::make_unique<TView3DOptions>(this);
  FCanvas3D = std::make_unique<TPlotCanvas3D>();
  FCanvas3D->SetReferenceCanvas(ControlCanvas);
  SavedCursor = GetCursor();
  FPanning = std::make_unique<TZoomPanning>();
  // Shadow and border report their changes through the virtual HandleCanvasChange, which here ends
  // in Invalidate. Invalidate uses FCanvas3D, so the canvas has to be created before the objects
  // that hold this callback.
  auto changed = [this](TObject* Sender) { HandleCanvasChange(Sender); };
  FShadow = std::make_unique<TPlotShadow>(changed);
  FBorder = std::make_unique<TChartHiddenPen>(changed);
  FBorder->DefaultEndStyle = esFlat;
  FBorder->SetEndStyle(esFlat);
  if (EraseBackground && ComponentState().Contains(TComponentStateFlag::csDesigning)) EraseBackground = false;
}

TCustomPlotPanel::~TCustomPlotPanel() {
  // Makes Invalidate return at once, so a change reported while the members are being torn down
  // does not reach the canvas freed on the next line.
  RepaintOnChange = false;
  FCanvas3D.reset();
}

void TCustomPlotPanel::SetBorder(TChartHiddenPen* Value) { FBorder->Assign(Value); }
void TCustomPlotPanel::SetShadow(TPlotShadow* Value) { FShadow->Assign(Value); }
void TCustomPlotPanel::SetView3DOptions(TView3DOptions* Value) { FView3DOptions->Assign(Value); }
// Side must be 0 to 3, for left, top, right and bottom, since it indexes FMargins directly.
void TCustomPlotPanel::SetMargin(int Side, int Value) { SetIntegerValue(FMargins[size_t(Side)], Value); }

// The stored numbers are kept and only their meaning changes: a top margin of 4 on a panel 250
// high is 10 pixels as a percentage and 4 pixels after the switch to muPixels.
void TCustomPlotPanel::SetMarginUnits(TPlotUnits Value) {
  if (FMarginUnits == Value) return;
  FMarginUnits = Value;
  Invalidate();
}

void TCustomPlotPanel::SetView3D(bool Value) {
  if (FView3D == Value) return;
  FView3D = Value;
  Invalidate();
  // The event lives on the stack, so a listener must not keep the pointer after ReceiveEvent
  // returns.
  TPlotView3DEvent e;
  BroadcastEvent(&e);
}

void TCustomPlotPanel::SetBorderRound(int Value) {
  if (FBorderRound == Value) return;
  FBorderRound = Value;
  // While the form is loading the window region is left alone; Loaded applies it once the stored
  // properties are in.
  if (!ComponentState().Contains(TComponentStateFlag::csLoading)) ApplyRoundRegion();
}

bool TCustomPlotPanel::GetBufferedDrawing() const { return FCanvas3D->GetBufferedDisplay(); }
void TCustomPlotPanel::SetBufferedDrawing(bool Value) { FCanvas3D->SetBufferedDisplay(Value); }
bool TCustomPlotPanel::GetMonochrome() const { return FCanvas3D->GetMonochrome(); }
void TCustomPlotPanel::SetMonochrome(bool Value) { FCanvas3D->SetMonochrome(Value); }

// The order of the tests decides: full rotation rules clipping out whatever the flags say, and a
// print that is recorded into a metafile obeys ClipWhenPrinting, not ClipWhenMetafiling.
bool TCustomPlotPanel::ClipAllowed() {
  if (FCanvas3D->FullRotation()) return false;
  if (IsPrinting) return ClipWhenPrinting;
  if (FCanvas3D->Metafiling) return ClipWhenMetafiling;
  return true;
}

void TCustomPlotPanel::HandleCanvasChange(TObject*) { Invalidate(); }

TColor TCustomPlotPanel::PanelBackColor() { return GetColor(); }

// Both calls are needed. The canvas has to give up its buffered picture, or Paint would copy the
// old one again, and the inherited call makes the window ask for a paint. With RepaintOnChange
// false neither happens.
void TCustomPlotPanel::Invalidate() {
  if (!RepaintOnChange) return;
  FCanvas3D->Invalidate();
  TCustomPanelNoCaption::Invalidate();
}

// ---- draw cycle ----

void TCustomPlotPanel::GetPanelRect(TRect& Rect) {
  // Without a parent there is no window whose client area could be asked for, so the control's own
  // size stands in. This lets a chart that was never shown be exported.
  Rect = Parent() ? GetClientRect() : TRect{0, 0, GetWidth(), GetHeight()};
}

// The one path for window, bitmap and metafile drawing. The steps depend on each other: BeginDraw
// gives the bounds to work in, CalcPlotRect derives PlotRect from them, UpdatePlotSize repairs it
// and derives the sizes and centres, and only then can DrawContents, empty here and meant for
// descendants, rely on those fields.
void TCustomPlotPanel::DrawToCanvas(TCanvas* ACanvas, const TRect& Rect) {
  PanelBounds = FCanvas3D->BeginDraw(ACanvas, FView3DOptions.get(), GetColor(), FView3D, Rect);
  CalcPlotRect();
  UpdatePlotSize();
  DrawContents(PanelBounds);
  FCanvas3D->EndDraw(ACanvas, ControlCanvas, Rect);
}

void TCustomPlotPanel::Draw() { DrawToCanvas(ControlCanvas, GetClientRect()); }

void TCustomPlotPanel::Paint() {
  // A window paint during a print would go through DrawToCanvas and overwrite PanelBounds and
  // PlotRect, which the print is using.
  if (IsPrinting) return;
  if (!FCanvas3D->RepaintFromBuffer()) Draw();
  // The keyboard's place: the desktop's dotted frame just inside the panel's own frame, on the
  // window only, so that no copy of the chart carries it.
  if (Focused()) {
    TRect r = GetClientRect();
    const int frame = FrameWidth();
    InflateRect(&r, -frame, -frame);
    ControlCanvas->DrawFocusRect(r);
  }
}

// Both bevels share one width. With a border width of 2, two bevels of width 1 and the border pen
// hidden, the frame is 2 + 1 + 1 = 4 pixels on each side.
int TCustomPlotPanel::FrameWidth() {
  int frame = GetBorderWidth();
  if (GetBevelInner() != bvNone) frame += GetBevelWidth();
  if (GetBevelOuter() != bvNone) frame += GetBevelWidth();
  if (FBorder->GetVisible()) frame += FBorder->GetWidth();
  return frame;
}

void TCustomPlotPanel::CalcPlotRect() {
  const int frame = FrameWidth();
  // A caller that sets CustomPlotRect owns PlotRect; it is then neither computed here nor
  // corrected in UpdatePlotSize.
  if (CustomPlotRect) return;
  const int w = PanelBounds.right - PanelBounds.left, h = PanelBounds.bottom - PanelBounds.top;
  // Percentages are taken of the whole panel, not of the part inside the frame, and round down.
  // For a 400 x 250 panel with a frame of 1 and the default margins 3, 4, 3, 4, the left edge is 1
  // + 12 = 13, the top 1 + 10 = 11, the right 400 - 13 = 387 and the bottom 250 - 11 = 239.
  auto pixels = [&](int Margin, int Range) { return FMarginUnits == muPixels ? Margin : Margin * Range / 100; };
  PlotRect = TRect{PanelBounds.left + frame + pixels(FMargins[0], w), PanelBounds.top + frame + pixels(FMargins[1], h),
                   PanelBounds.right - frame - pixels(FMargins[2], w),
                   PanelBounds.bottom - frame - pixels(FMargins[3], h)};
  // The panel's body gives up the same 2 * size on these sides when DrawPanelBackground paints the
  // shadow, so for positive sizes the two must change together.
  if (FShadow->GetVisible()) {
    PlotRect.right -= 2 * FShadow->GetHorizSize();
    PlotRect.bottom -= 2 * FShadow->GetVertSize();
  }
}

void TCustomPlotPanel::UpdatePlotSize() {
  if (!CustomPlotRect) {
    PlotRect.left = std::max(PlotRect.left, PanelBounds.left);
    PlotRect.top = std::max(PlotRect.top, PanelBounds.top);
    // Keeps the width above zero when margins eat up the panel. Crossed edges become one pixel
    // wide (left 50, right 30 gives right 51), while equal edges take the full width of the
    // control. The height below follows the same rule.
    if (PlotRect.right < PlotRect.left) PlotRect.right = PlotRect.left + 1;
    else if (PlotRect.right == PlotRect.left) PlotRect.right = PlotRect.left + GetWidth();
    if (PlotRect.bottom < PlotRect.top) PlotRect.bottom = PlotRect.top + 1;
    else if (PlotRect.bottom == PlotRect.top) PlotRect.bottom = PlotRect.top + GetHeight();
  }
  // Runs for a custom PlotRect as well, so the sizes and centres follow whatever rectangle the
  // caller set.
  PlotWidth = PlotRect.right - PlotRect.left;
  PlotHeight = PlotRect.bottom - PlotRect.top;
  PlotXCenter = (PlotRect.left + PlotRect.right) / 2;
  PlotYCenter = (PlotRect.top + PlotRect.bottom) / 2;
}

// ---- frame ----

void DrawPanelBevel(TCanvas3D* C, TBevelCut Bevel, TRect& R, int BevelWidth, int BorderRound) {
  if (Bevel == bvNone) return;
  const TColor highlight = clBtnHighlight, shadow = clBtnShadow;
  if (BorderRound <= 0) {
    // The two colours make the relief: highlight then shadow for a raised bevel, shadow then
    // highlight for a lowered one, and highlight twice for any other cut, such as bvSpace.
    C->BevelFrame(R, Bevel == bvLowered ? shadow : highlight, Bevel == bvRaised ? shadow : highlight, BevelWidth);
    return;
  }
  // A rounded bevel is a single outline in one colour, drawn with the width and style the pen
  // already has. R then loses BevelWidth + 1 on each side: 3 pixels for a width of 2.
  C->Pen->SetColor(Bevel == bvLowered ? shadow : highlight);
  InflateRect(&R, -1, -1);
  C->RoundRect(R.left, R.top, R.right, R.bottom, BorderRound, BorderRound);
  InflateRect(&R, -BevelWidth, -BevelWidth);
}

void TCustomPlotPanel::DrawPanelFrame(const TRect& Rect) {
  TRect r = Rect;
  TCanvas3D* c = FCanvas3D.get();
  c->DisableRotation();
  c->Brush->SetStyle(bsClear);
  if (FBorder->GetVisible()) {
    int inset = 1;
    if (!FBorder->GetSmallDots()) {
      inset = FBorder->GetWidth() - 1;
      // A wide pen is centred on its line, so the outline moves in by half the pen to keep the
      // stroke inside the panel; an odd remainder goes to the left and top. For width 5, inset is
      // 4, each edge moves by 2 and inset becomes 2. The square branch raises it to 3, so r ends 2
      // + 3 = 5 pixels in, just past the stroke.
      if (inset > 0) {
        r.left += inset / 2 + inset % 2;
        r.top += inset / 2 + inset % 2;
        r.right -= inset / 2;
        r.bottom -= inset / 2;
        inset /= 2;
      }
    }
    c->ApplyPenColor(FBorder.get(), FBorder->GetColor());
    if (FBorderRound >= 1) {
      --r.right;
      --r.bottom;
      c->RoundRect(r.left, r.top, r.right, r.bottom, FBorderRound, FBorderRound);
    } else {
      c->Rectangle(r.left, r.top, r.right, r.bottom);
      if (!FBorder->GetSmallDots()) ++inset;
    }
    InflateRect(&r, -inset, -inset);
  }
  if (!IsPrinting || PanelDecorWhenPrinting) {
    // The border has left its own style and width in the shared pen; without this reset a rounded
    // bevel would be drawn dotted or thick like the border.
    c->Pen->SetStyle(psSolid);
    c->Pen->SetWidth(1);
    c->Pen->SetMode(pmCopy);
    DrawPanelBevel(c, GetBevelOuter(), r, GetBevelWidth(), FBorderRound);
    // The band between the bevels, in the panel's colour. Each step works on the r left by the one
    // before, so the order from the outside inwards has to stay.
    if (GetBorderWidth() > 0) c->BevelFrame(r, GetColor(), GetColor(), GetBorderWidth());
    DrawPanelBevel(c, GetBevelInner(), r, GetBevelWidth(), FBorderRound);
  }
  c->EnableRotation();
}

void TCustomPlotPanel::ApplyRoundRegion() {
  // Handle() may create the window and SetWindowRgn sends position messages, either of which can
  // lead back here through Resize; FRounding stops that loop. Without a parent there can be no
  // window handle yet.
  if (FRounding || !Parent()) return;
  FRounding = true;
  try {
    // A null region makes the window rectangular again. Once SetWindowRgn has succeeded the system
    // owns the region, so it is not deleted here.
    HRGN region = FBorderRound <= 0 ? nullptr
                                    : CreateRoundRectRgn(0, 0, GetWidth(), GetHeight(), FBorderRound, FBorderRound);
    SetWindowRgn(Handle(), region, TRUE);
  } catch (...) {
    FRounding = false;
    throw;
  }
  FRounding = false;
}

// ---- exports ----

void TCustomPlotPanel::DrawUnbuffered(TCanvas* ACanvas, const TRect& Rect) {
  const bool buffered = GetBufferedDrawing();
  auto* gdi = dynamic_cast<TPlotCanvas3D*>(FCanvas3D.get());
  // Set before buffering is switched off and cleared only after it has been switched back, so that
  // it holds through both switches.
  if (gdi) gdi->KeepBitmap = true;
  auto restore = [&] {
    SetBufferedDrawing(buffered);
    if (gdi) {
      gdi->KeepBitmap = false;
      // DrawToCanvas has left PanelBounds and PlotRect computed for the export's Rect. Drawing the
      // window again brings them back to the window's size.
      Invalidate();
    }
  };
  SetBufferedDrawing(false);
  try {
    DrawToCanvas(ACanvas, Rect);
  } catch (...) {
    restore();
    throw;
  }
  restore();
}

void TCustomPlotPanel::DrawToMetafileCanvas(TCanvas* ACanvas, const TRect& Rect) {
  FCanvas3D->Metafiling = true;
  try {
    DrawUnbuffered(ACanvas, Rect);
  } catch (...) {
    // Left set after a failure, the flag would make ClipAllowed answer for a metafile when the
    // window is next drawn.
    FCanvas3D->Metafiling = false;
    throw;
  }
  FCanvas3D->Metafiling = false;
}

std::unique_ptr<TBitmap> TCustomPlotPanel::RenderBitmap(TColor BackColour, const TRect& Rect,
                                                        TPixelFormat PixelFormat) {
  // Drawn in 24 bits, where shadows blur and blends mix as on the screen, then given the format
  // asked for.
  auto b = std::make_unique<TBitmap>();
  b->SetPixelFormat(pf24bit);
  b->SetSize(Rect.right - Rect.left, Rect.bottom - Rect.top);
  // White is taken as the colour a new bitmap starts with, so no fill is made for it.
  if (BackColour != clWhite) {
    b->Canvas()->Brush()->SetColor(BackColour);
    b->Canvas()->FillRect(Rect);
  }
  auto* gdi = dynamic_cast<TPlotCanvas3D*>(FCanvas3D.get());
  if (gdi) gdi->TargetBitmap = b.get();
  try {
    DrawUnbuffered(b->Canvas(), Rect);
  } catch (...) {
    // The canvas only borrows the bitmap, which is destroyed as the exception leaves; the pointer
    // must not outlive it. On success it is cleared too, because the bitmap then belongs to the
    // caller.
    if (gdi) gdi->TargetBitmap = nullptr;
    throw;
  }
  if (gdi) gdi->TargetBitmap = nullptr;
  // A fully rotated picture stays in 24 bits, whatever PixelFormat asks for.
  b->SetPixelFormat(FCanvas3D->FullRotation() ? pf24bit : PixelFormat);
  return b;
}

std::unique_ptr<TBitmap> TCustomPlotPanel::CreateBitmapImage() {
  TRect r;
  GetPanelRect(r);
  return RenderBitmap(GetColor(), r, pfDevice);
}

std::unique_ptr<TMetafile> TCustomPlotPanel::RenderMetafile(bool Enhanced, const TRect& Rect) {
  // Every metafile of the platform is enhanced; Enhanced False gives the same picture.
  (void)Enhanced;
  auto m = std::make_unique<TMetafile>();
  // An empty Rect still gives a metafile of 1 x 1.
  m->SetWidth(std::max(1, int(Rect.right - Rect.left)));
  m->SetHeight(std::max(1, int(Rect.bottom - Rect.top)));
  // The recorder works on m without owning it. Being declared after m, it is also destroyed first
  // if drawing throws.
  TMetafileCanvas recorder(m.get(), nullptr);
  DrawToMetafileCanvas(&recorder, Rect);
  // Closed here, not by the recorder's end, so that memory running out closing it is told.
  recorder.Close();
  return m;
}

void TCustomPlotPanel::CopyRectAsBitmap(const TRect& Rect) {
  // Copies start from white, whereas CreateBitmapImage starts from the panel's colour.
  auto b = RenderBitmap(clWhite, Rect, pfDevice);
  Clipboard()->Assign(b.get());
}

void TCustomPlotPanel::CopyAsBitmap() {
  TRect r;
  GetPanelRect(r);
  CopyRectAsBitmap(r);
}

void TCustomPlotPanel::CopyRectAsMetafile(bool Enhanced, const TRect& Rect) {
  std::unique_ptr<TMetafile> m;
  {
    m = RenderMetafile(Enhanced, Rect);
  }
  Clipboard()->Assign(m.get());
}

void TCustomPlotPanel::CopyAsMetafile(bool Enhanced) {
  TRect r;
  GetPanelRect(r);
  CopyRectAsMetafile(Enhanced, r);
}

void TCustomPlotPanel::AssignTo(TPersistent* Dest) {
  if (dynamic_cast<TGraphic*>(Dest) || dynamic_cast<TPicture*>(Dest)) {
    auto b = CreateBitmapImage();
    Dest->Assign(b.get());
    return;
  }
  TCustomPanelNoCaption::AssignTo(Dest);
}

void TCustomPlotPanel::Assign(TPersistent* Source) {
  auto* p = dynamic_cast<TCustomPlotPanel*>(Source);
  if (!p) {
    // Reached only for a source that is not a chart panel. Between chart panels just the
    // properties below are copied; listeners, OnBeforePrint and PlotRect stay the target's own.
    TCustomPanelNoCaption::Assign(Source);
    return;
  }
  SetBorder(p->FBorder.get());
  SetBorderRound(p->FBorderRound);
  // The frame the panel draws around the chart is part of its look.
  SetBevelInner(p->GetBevelInner());
  SetBevelOuter(p->GetBevelOuter());
  SetBevelWidth(p->GetBevelWidth());
  SetBorderWidth(p->GetBorderWidth());
  SetBufferedDrawing(p->GetBufferedDrawing());
  PrintMargins = p->PrintMargins;
  PrintProportional = p->PrintProportional;
  PrintDetail = p->PrintDetail;
  FMargins = p->FMargins;
  FMarginUnits = p->FMarginUnits;
  SetMonochrome(p->GetMonochrome());
  SetShadow(p->FShadow.get());
  // Written straight to the field, so unlike SetView3D this sends no TPlotView3DEvent to the
  // listeners.
  FView3D = p->FView3D;
  SetView3DOptions(p->FView3DOptions.get());
  SetColor(p->GetColor());
}

// ---- listeners and mouse ----

void TCustomPlotPanel::BroadcastMouse(TPlotMouseAction Kind, TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (FListeners.empty()) return;
  TPlotMouseEvent e;
  e.Event = Kind;
  e.Button = Button;
  e.Shift = Shift;
  e.X = X;
  e.Y = Y;
  BroadcastEvent(&e);
}

void TCustomPlotPanel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // The keyboard, and with it the wheel, goes to the chart the user points at.
  if (!Focused() && CanFocus()) SetFocus();
  // Cleared before the inherited call, so that what a handler sets during this click is not
  // confused with an earlier one.
  MouseCancelled = false;
  TCustomPanelNoCaption::MouseDown(Button, Shift, X, Y);
  BroadcastMouse(tmaDown, Button, Shift, X, Y);
}

void TCustomPlotPanel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomPanelNoCaption::MouseUp(Button, Shift, X, Y);
  BroadcastMouse(tmaUp, Button, Shift, X, Y);
}

void TCustomPlotPanel::MouseMove(TShiftState Shift, int X, int Y) {
  MouseCancelled = false;
  TCustomPanelNoCaption::MouseMove(Shift, X, Y);
  // A move has no button of its own: mbLeft only fills the field, and the buttons held down are in
  // Shift. In the designer listeners get no moves, though presses and releases still reach them.
  if (!ComponentState().Contains(TComponentStateFlag::csDesigning)) BroadcastMouse(tmaMove, mbLeft, Shift, X, Y);
}

void TCustomPlotPanel::DblClick() {
  MouseCancelled = false;
  TCustomPanelNoCaption::DblClick();
  // The flag was cleared above, so it is true only if something set it during the inherited call.
  // EAbort is the platform's silent exception: it ends the handling of the message without an
  // error box.
  if (MouseCancelled) throw EAbort("");
}

void TCustomPlotPanel::CMMouseLeave(TMessage& M) {
  SetCursor(SavedCursor);
  // Ends a drag when the pointer leaves; otherwise it would still count as running when the
  // pointer came back with the button released.
  FPanning->Dragging = false;
  DefaultHandler(&M);
}

void TCustomPlotPanel::CMSysColorChange(TMessage& M) {
  DefaultHandler(&M);
  Invalidate();
}

void TCustomPlotPanel::WMGetDlgCode(TMessage& M) {
  DefaultHandler(&M);
  // Added to the default answer, not put in its place. Without it a dialog would use the arrow
  // keys to move the focus to another control.
  M.Result |= DLGC_WANTARROWS;
}

// The picture stays as it is: the window repaints from its buffer with or without the focus frame.
void TCustomPlotPanel::WMFocus(TMessage& M) {
  Inherited(TCustomPlotPanel::StaticClass(), M);
  // The qualified call passes over this class's own Invalidate, which would discard the buffer.
  TCustomPanelNoCaption::Invalidate();
}

void TCustomPlotPanel::WMEraseBkgnd(TMessage& M) {
  if (EraseBackground) DefaultHandler(&M);
  // Tells Windows that the background is done, so the window is not wiped before Paint and does
  // not flicker.
  M.Result = 1;
}

void TCustomPlotPanel::CreateParams(TCreateParams& Params) {
  TCustomPanelNoCaption::CreateParams(Params);
  // A panel without a colour lets what lies beneath show; with this style Windows paints the
  // sibling windows under it first.
  if (GetColor() == clNone) Params.ExStyle |= WS_EX_TRANSPARENT;
  // The next DrawToCanvas hands the options to the canvas again through BeginDraw.
  FCanvas3D->View3DOptions = nullptr;
}

void TCustomPlotPanel::Loaded() {
  TCustomPanelNoCaption::Loaded();
  // The constructor could save only the default cursor; by now the stored one has been read, and
  // CMMouseLeave must go back to that.
  SavedCursor = GetCursor();
  if (FBorderRound > 0) ApplyRoundRegion();
}

void TCustomPlotPanel::Resize() {
  // The region has a fixed size, so it has to be built again for each new size of the window.
  if (!ComponentState().Contains(TComponentStateFlag::csLoading) && FBorderRound > 0) ApplyRoundRegion();
  // The buffered picture was drawn for the old size: copied again it would leave the chart cut
  // off (or a strip unpainted) until something else changed. (The constructor sizes the panel
  // before the canvas exists.)
  if (FCanvas3D != nullptr) Invalidate();
  TCustomPanelNoCaption::Resize();
}

void TCustomPlotPanel::DefineProperties(TFiler* Filer) {
  TCustomPanelNoCaption::DefineProperties(Filer);
  // Older stored forms carry the panel's border style: bsSingle shows the border pen.
  Filer->DefineProperty(
      "BorderStyle", [this](TReader* Reader) { FBorder->SetVisible(Reader->ReadIdent() == "bsSingle"); }, nullptr,
      false);
}
