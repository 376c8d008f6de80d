// Zoom, scroll position, layout, scroll bars and the screen <-> bitmap coordinate maps of the view.
#include <algorithm>
#include <cmath>

#include "image/model/bitmap/IEBitmap.h"
#include "image/view/IEViewRound.h"
#include "image/model/viewsupport/IEWindowRoutines.h"
#include "image/model/mask/TIEMask.h"
#include "image/view/ImageViewUnit.h"
#include "image/view/TIEImageView.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/rtl/Numbers.h"
#include "platform/ui/VirtualKeys.h"

namespace {
// Half to even in double precision: the same result as the runtime's Round for a double, without
// its extended-precision call (the coordinate conversions run per drawn point).
Integer NearEven(double V) { return static_cast<Integer>(std::llrint(V)); }
}  // namespace

// Must follow each change of FZoomX or FZoomY, because scroll limits, extents and coordinate maps
// use these cached factors. At 150 percent they are 1.5 and about 0.667. The zoom must not be
// zero.
void TIEImageView::RecomputeZoomRatios() {
  FZoomD100X = FZoomX / 100;
  F100DZoomX = 100 / FZoomX;
  FZoomD100Y = FZoomY / 100;
  F100DZoomY = 100 / FZoomY;
}

// The calls here pass 0 after a change of scroll position and 1 after a change of zoom. The
// navigator's frame is refreshed after the handler has run.
void TIEImageView::ViewChange(Integer Change) {
  if (OnViewChange) OnViewChange(this, Change);
  if (FNavigator != nullptr) RefreshNavigatorFrame();
}

// ---- navigator ----

void TIEImageView::SetNavigator(TIEImageView* View) {
  // The former navigator's handler captured this view, so it is removed before another one takes
  // its place.
  if (FNavigator != nullptr) {
    FNavigator->OnSelectionChanging = nullptr;
    FNavigator->SetIEBitmap(nullptr);
  }
  FNavigator = View;
  if (View == nullptr) return;
  // The navigator fits the whole image and takes its selection in bitmap pixels, the unit in which
  // RefreshNavigatorFrame and NavigatorSelectionChanging exchange the frame.
  View->SetAutoFit(true);
  View->SetMouseInteract(TIEMouseInteract{miSelect});
  View->SetSelectionBase(iesbBitmap);
  View->SetSelectionOptions(TIESelectionOptions{iesoMoveable, iesoCanScroll});
  View->SetIEBitmap(FIEBitmap);
  View->OnSelectionChanging = [this](TObject* Sender) { NavigatorSelectionChanging(Sender); };
  // Asks for a notice when the navigator is destroyed, since FNavigator is a plain pointer to it.
  View->FreeNotification(this);
  RefreshNavigatorFrame();
}

void TIEImageView::RefreshNavigatorFrame() {
  // The guard is shared with NavigatorSelectionChanging. Dragging the frame scrolls this view,
  // which calls ViewChange and comes back here; without the guard the frame would be rebuilt in
  // the middle of the drag.
  if (FNavigatorGuard || FNavigator == nullptr) return;
  FNavigatorGuard = true;
  try {
    Paint();
    // The two corners of the visible picture, converted to bitmap pixels, become the navigator's
    // selection.
    const Integer a = XScr2Bmp(FOffsetX), b = YScr2Bmp(FOffsetY);
    const Integer c = XScr2Bmp(FOffsetX + FVisibleW), e = YScr2Bmp(FOffsetY + FVisibleH);
    FNavigator->SetFixedSelectionSize(c - a, e - b);
    // A ratio of 0 keeps BuildRectSelection from altering the height, so the frame has the shape
    // of the visible part.
    FNavigator->SetSelectionAspectRatio(0);
    FNavigator->SelectRect(a, b, c, e, 0);
  } catch (...) {
    // Released on failure as well; a guard left set would block both directions from then on.
    FNavigatorGuard = false;
    throw;
  }
  FNavigatorGuard = false;
}

// Turns the frame's corner from bitmap pixels into a scroll position: column 40 at a zoom of 250
// gives 100. SetViewXY keeps the result within the scroll range.
void TIEImageView::NavigatorSelectionChanging(TObject*) {
  if (FNavigatorGuard || FNavigator == nullptr) return;
  FNavigatorGuard = true;
  try {
    // ZoomX serves both directions.
    SetViewXY(NearEven(FNavigator->SelX1() * FZoomX / 100), NearEven(FNavigator->SelY1() * FZoomX / 100));
  } catch (...) {
    FNavigatorGuard = false;
    throw;
  }
  FNavigatorGuard = false;
}

// Restarts the counters that DrawSelOutlines counts down. The filter delay is loaded if delaying
// is on, a filter is set and the caller reports a zoom other than 100; the outline pause is loaded
// regardless.
void TIEImageView::ReloadDelayCountdowns(bool ZoomDiffers) {
  if (FDelayZoomFilter && FZoomFilter != rfNone && ZoomDiffers) FFilterDelayCount = FFilterDelayTicks;
  FOutlinePauseCount = FOutlinePauseTicks;
}


// ---- zoom ----

void TIEImageView::ZoomAndShow(void (TIEImageView::*Core)(double), double Value) {
  // Core changes zoom and scroll position while updates are locked, so the steps in between are
  // not shown.
  LockUpdate();
  (this->*Core)(Value);
  Update();
  Update();
  // The order matters: the layout computes the extents, CalcVisibleRects derives the visible part
  // from them, and UpdateZoomTables builds on that part.
  CalcVisibleRects();
  UpdateZoomTables();
  UnlockUpdateEx();
  Paint();
  ViewChange(1);
}

void TIEImageView::SetZoom(double Value) {
  // Zero and negative values are refused because the maps divide by the zoom.
  if (Value <= 0 || (Value == FZoomX && Value == FZoomY)) return;
  ReloadDelayCountdowns(FZoomX != 100 || FZoomY != 100);
  ZoomAndShow(&TIEImageView::SetZoomCore, Value);
}

void TIEImageView::ApplyZoomX(double Value) {
  if (Value <= 0 || Value == FZoomX) return;
  ReloadDelayCountdowns(FZoomX != 100);
  ZoomAndShow(&TIEImageView::SetZoomX, Value);
}

void TIEImageView::ApplyZoomY(double Value) {
  if (Value <= 0 || Value == FZoomY) return;
  ReloadDelayCountdowns(FZoomY != 100);
  ZoomAndShow(&TIEImageView::SetZoomY, Value);
}

// Keeps the client centre over the same image point.
void TIEImageView::SetZoomCore(double Value) {
  const double z = Value / 100;
  const Integer halfW = static_cast<Integer>(static_cast<Cardinal>(ClientWidth()) / 2);
  const Integer halfH = static_cast<Integer>(static_cast<Cardinal>(ClientHeight()) / 2);
  // The image point now at the client's centre, found with the old zoom. It has to be taken before
  // FZoomX and FZoomY change.
  const Integer cx = NearEven((halfW + FViewX - FOffsetX) * (100 / FZoomX));
  const Integer cy = NearEven((halfH + FViewY - FOffsetY) * (100 / FZoomY));
  // The scroll position that puts this point back at the centre. With a client 400 wide, scrolled
  // to 100 at zoom 100, cx is 300; for zoom 200 that gives 600 - 200 = 400, before the limits are
  // applied.
  Integer vx = IECut(cx * z - halfW);
  Integer vy = IECut(cy * z - halfH);
  Integer maxX = 0, maxY = 0;
  GetMaxViewXY(maxX, maxY);
  FViewX = std::max(std::min(vx, maxX), 0);
  FViewY = std::max(std::min(vy, maxY), 0);
  FZoomX = Value;
  FZoomY = Value;
  RecomputeZoomRatios();
}

// Works like SetZoomCore on one axis. The two zooms may then differ, and GetMaxViewXY treats the
// axes separately in that case.
void TIEImageView::SetZoomX(double Value) {
  const double z = Value / 100;
  const Integer halfW = static_cast<Integer>(static_cast<Cardinal>(ClientWidth()) / 2);
  const Integer cx = NearEven((halfW + FViewX - FOffsetX) * (100 / FZoomX));
  Integer maxX = 0, maxY = 0;
  GetMaxViewXY(maxX, maxY);
  FViewX = std::max(std::min(IECut(cx * z - halfW), maxX), 0);
  FZoomX = Value;
  RecomputeZoomRatios();
}

void TIEImageView::SetZoomY(double Value) {
  const double z = Value / 100;
  const Integer halfH = static_cast<Integer>(static_cast<Cardinal>(ClientHeight()) / 2);
  const Integer cy = NearEven((halfH + FViewY - FOffsetY) * (100 / FZoomY));
  Integer maxX = 0, maxY = 0;
  GetMaxViewXY(maxX, maxY);
  FViewY = std::max(std::min(IECut(cy * z - halfH), maxY), 0);
  FZoomY = Value;
  RecomputeZoomRatios();
}

// Gives the largest scroll position for each axis, with 0 meaning that the axis does not scroll.
// Scroll bars, clamping and the wheel all take their limits from here.
void TIEImageView::GetMaxViewXY(Integer& MaxX, Integer& MaxY) {
  const Integer cw = ClientWidth(), ch = ClientHeight();
  Integer w = IECut(FIEBitmapWidth * FZoomD100X);
  Integer h = IECut(FIEBitmapHeight * FZoomD100Y);
  // The scaled size with one more image pixel. It is used once the picture exceeds the client by
  // more than 10 pixels: an image 100 wide at zoom 800 in a client of 400 gets a range of 408
  // instead of 400.
  const Integer wx = IECut((FIEBitmapWidth + 1) * FZoomD100X);
  const Integer hx = IECut((FIEBitmapHeight + 1) * FZoomD100Y);
  if (FZoomX != FZoomY) {
    if (w > cw + 10) w = wx;
    if (h > ch + 10) h = hx;
  } else if ((w > cw + 10 || h > ch + 10) && FScrollBars != ssNone) {
    w = wx;
    h = hx;
  }
  if (w < 1 || h < 1) {
    MaxX = MaxY = 0;
    return;
  }
  MaxX = w - cw;
  MaxY = h - ch;
  // A range whose far end still maps to the first image pixel is treated as no range.
  if (MaxX < 0 || XScr2Bmp(MaxX) == 0) MaxX = 0;
  if (MaxY < 0 || YScr2Bmp(MaxY) == 0) MaxY = 0;
  // Compares with the full control size, which scroll bars do not reduce. In a control 300 wide
  // whose client is 283, a picture 290 wide has a range of 7; it is dropped if the picture fits
  // the control. With equal zooms both axes must fit.
  if (FZoomX != FZoomY) {
    if (w <= GetWidth()) MaxX = 0;
    if (h <= GetHeight()) MaxY = 0;
  } else if (w <= GetWidth() && h <= GetHeight()) {
    MaxX = MaxY = 0;
  }
}

bool TIEImageView::HasScrollRange() {
  Integer mx = 0, my = 0;
  GetMaxViewXY(mx, my);
  return mx > 0 || my > 0;
}

// ---- scroll position ----

void TIEImageView::SetViewX(Integer Value) { SetViewXY(Value, FViewY); }
void TIEImageView::SetViewY(Integer Value) { SetViewXY(FViewX, Value); }

void TIEImageView::SetViewXY(Integer X, Integer Y) {
  if (X == FViewX && Y == FViewY) return;
  Integer maxX = 0, maxY = 0;
  GetMaxViewXY(maxX, maxY);
  // Applying the lower limit last means that a position never falls below 0.
  X = std::max(std::min(X, maxX), 0);
  Y = std::max(std::min(Y, maxY), 0);
  // Tested again after limiting: a request beyond the end, made at the end, repaints nothing and
  // raises no event.
  if (X == FViewX && Y == FViewY) return;
  const bool changedX = X != FViewX, changedY = Y != FViewY;
  ReloadDelayCountdowns(FZoomX != 100 || FZoomY != 100);
  FViewX = X;
  FViewY = Y;
  FBackBufferDirty = true;
  FFullRepaint = true;
  // Painted before the notification, so a handler finds the new position already on screen.
  Paint();
  ViewChange(0);
  // Passing the timer makes this count as a tick, so the dashes may advance during scrolling.
  if (FSelected) DrawSelOutlines(FSelectionTimer.get(), true);
  if (!HandleAllocated()) return;
  // FScrollFactorX converts image position into the bar's fixed scale, as LayoutScrollBars set it.
  if (changedX && (FScrollBars == ssHorizontal || FScrollBars == ssBoth))
    IESetScrollPos(WindowHandle(), SB_HORZ, IECut(FViewX / FScrollFactorX), true, FFlatScrollBars);
  if (changedY && (FScrollBars == ssVertical || FScrollBars == ssBoth))
    IESetScrollPos(WindowHandle(), SB_VERT, IECut(FViewY / FScrollFactorY), true, FFlatScrollBars);
}

// ---- layout ----

void TIEImageView::Update() { DoUpdate(false); }

// Brings zoom, mask, scroll position, scroll bars and extents in line with the present image and
// client size, then asks for a repaint. Repeating is true for the one nested run that a changed
// client size can cause.
void TIEImageView::DoUpdate(bool Repeating) {
  if (FPaintLock > 0) return;
  TComponentState state = ComponentState();
  // Design mode and a pending free notification do not hinder a layout. Any other component state,
  // such as loading or destruction, stops it.
  state.Exclude(TComponentStateFlag::csDesigning);
  state.Exclude(TComponentStateFlag::csFreeNotification);
  if (!state.Empty()) return;
  const bool designing = ComponentState().Contains(TComponentStateFlag::csDesigning);
  if (designing && !HasParentWindow()) return;

  FLayoutRunning = true;
  LayersSync();

  if ((FAutoFit || FAutoStretch || FAutoShrink) && FIEBitmapWidth != 0 && FIEBitmapHeight != 0) {
    const TImageViewUnitValues& u = ImageViewUnitValues();
    Integer bx, by;
    // GetFitZoom uses the same margins for the three named styles, so a change to one switch
    // belongs in the other too. By default the margin is half of what the control is larger than
    // its client.
    switch (FBackgroundStyle) {
      case iebsCropped:
        bx = u.CxEdge;
        by = u.CyEdge;
        break;
      case iebsCropShadow:
        bx = by = 5;
        break;
      case iebsSoftShadow:
        bx = by = 9;
        break;
      default:
        bx = (GetWidth() - ClientWidth()) / 2;
        by = (GetHeight() - ClientHeight()) / 2;
    }
    // An image of at most one pixel each way is shown at 100 instead of being blown up to the
    // window.
    if (FIEBitmapWidth < 2 && FIEBitmapHeight < 2) {
      FZoomX = FZoomY = 100;
    } else {
      FZoomX = GetOptimalZoom(FIEBitmapWidth, FIEBitmapHeight, ClientWidth() - 2 * bx, ClientHeight() - 2 * by,
                              FAutoStretch || FAutoFit, FAutoShrink || FAutoFit);
      FZoomY = FZoomX;
    }
    // Very large images would fit at a zoom below 1; the automatic zoom stops there.
    if (FZoomX < 1) FZoomX = FZoomY = 1;
    RecomputeZoomRatios();
    CalcVisibleRects();
    UpdateZoomTables();
    ViewChange(1);
    // Clears delays left from earlier zooming or scrolling, so neither holds back the picture at
    // the fitted zoom.
    FFilterDelayCount = 0;
    FOutlinePauseCount = 0;
  }

  const Integer iw = FIEBitmap->GetWidth(), ih = FIEBitmap->GetHeight();
  // The image size is compared with that of the last layout, so mask and alpha channel are
  // examined when it has changed.
  if (iw != FLastImageWidth || ih != FLastImageHeight) {
    FLastImageWidth = iw;
    FLastImageHeight = ih;
    if (FSelectionMask->Width() != iw || FSelectionMask->Height() != ih) {
      // A selection that no longer fits goes.
      if (iw > FSelectionMask->Width() || ih > FSelectionMask->Height()) Deselect();
      // The mask must match the image's dimensions, since selection coordinates are bitmap pixels.
      FSelectionMask->AllocateBits(iw, ih, FMaskBitsPerPixel);
    }
    if (FIEBitmap->HasAlphaChannel()) {
      TIEBitmap* alpha = FIEBitmap->GetAlphaChannel();
      if (alpha->GetWidth() != iw || alpha->GetHeight() != ih) {
        alpha->Allocate(iw, ih, ie8g);
        // 255 is opaque, so a newly sized alpha channel hides nothing.
        alpha->Fill(255);
      }
    }
  }

  if (!designing) {
    const Integer cw = ClientWidth(), ch = ClientHeight();
    FLayoutClientW = cw;
    FLayoutClientH = ch;
    Integer maxX = 0, maxY = 0;
    GetMaxViewXY(maxX, maxY);
    bool lowered = false;
    // A smaller picture or larger client can leave the scroll position past its new limit. It is
    // pulled back here, and listeners are told.
    if (FViewX > maxX) {
      FViewX = maxX;
      lowered = true;
    }
    if (FViewY > maxY) {
      FViewY = maxY;
      lowered = true;
    }
    if (lowered) ViewChange(0);
    if (HasParentWindow() && HandleAllocated()) {
      try {
        LayoutScrollBars();
      } catch (const Exception&) {
        // the scroll-bar calls never stop a layout
      }
      // Showing or hiding a bar changes the client size, on which the limits above depend, so the
      // layout runs once more. Repeating prevents bars that alternate between shown and hidden
      // from causing an endless recursion.
      if ((ClientWidth() != cw || ClientHeight() != ch) && !Repeating) {
        DoUpdate(true);
        // The nested run has finished the remaining steps, including the reset of FLayoutRunning.
        return;
      }
    }
  }

  CalcExtents();
  FBackBufferDirty = true;
  FFullRepaint = true;
  if (HasParentWindow()) Invalidate();
  if (FNavigator != nullptr) {
    FNavigator->Update();
    RefreshNavigatorFrame();
  }
  FLayoutRunning = false;
}

// Bars have a fixed range of 0 to 65535, because scroll messages carry the thumb position in 16
// bits. A factor per axis converts between that scale and picture pixels.
void TIEImageView::LayoutScrollBars() {
  Integer maxX = 0, maxY = 0;
  GetMaxViewXY(maxX, maxY);
  const HWND wnd = WindowHandle();
  const Integer cw = ClientWidth(), ch = ClientHeight();
  if (FScrollBars == ssHorizontal || FScrollBars == ssBoth) {
    if (maxX < 1) {
      // The flag remembers whether this code showed the bar, so a bar already hidden is not hidden
      // again.
      if (FHScrollBarShown) IEShowScrollBar(wnd, SB_HORZ, false, FFlatScrollBars);
      FHScrollBarShown = false;
    } else {
      FHScrollBarShown = true;
      // Picture pixels for one step of the bar. A client of 768 with a range of 32000 gives 0.5:
      // the page is 1536 and a view position of 100 puts the thumb at 200. ScrollMessage
      // multiplies by the same factor to get back to 100.
      FScrollFactorX = (cw + maxX) / 65536.0;
      IESetScrollRange(wnd, SB_HORZ, 0, 65535, false, FFlatScrollBars);
      IESetScrollPage(wnd, SB_HORZ, IECut(cw / FScrollFactorX), true, FFlatScrollBars);
      IESetScrollPos(wnd, SB_HORZ, IECut(FViewX / FScrollFactorX), false, FFlatScrollBars);
      IEEnableScrollBar(wnd, SB_HORZ, ESB_ENABLE_BOTH, FFlatScrollBars);
      IEShowScrollBar(wnd, SB_HORZ, true, FFlatScrollBars);
    }
  }
  if (FScrollBars == ssVertical || FScrollBars == ssBoth) {
    if (maxY < 1) {
      if (FVScrollBarShown) IEShowScrollBar(wnd, SB_VERT, false, FFlatScrollBars);
      FVScrollBarShown = false;
    } else {
      FVScrollBarShown = true;
      FScrollFactorY = (ch + maxY) / 65536.0;
      IESetScrollRange(wnd, SB_VERT, 0, 65535, false, FFlatScrollBars);
      IESetScrollPage(wnd, SB_VERT, IECut(ch / FScrollFactorY), true, FFlatScrollBars);
      IESetScrollPos(wnd, SB_VERT, IECut(FViewY / FScrollFactorY), false, FFlatScrollBars);
      IEEnableScrollBar(wnd, SB_VERT, ESB_ENABLE_BOTH, FFlatScrollBars);
      IEShowScrollBar(wnd, SB_VERT, true, FFlatScrollBars);
    }
  }
}

void TIEImageView::SetScrollBars(TScrollStyle Value) {
  FScrollBars = Value;
  if (HandleAllocated()) {
    // LayoutScrollBars leaves alone a bar that the style excludes, so a bar dropped from the style
    // must be hidden here.
    if (Value != ssVertical && Value != ssBoth) {
      IEShowScrollBar(WindowHandle(), SB_VERT, false, FFlatScrollBars);
      FVScrollBarShown = false;
    }
    if (Value != ssHorizontal && Value != ssBoth) {
      IEShowScrollBar(WindowHandle(), SB_HORZ, false, FFlatScrollBars);
      FHScrollBarShown = false;
    }
  }
  Update();
}

void TIEImageView::SetFlatScrollBars(bool Value) {
  if (Value == FFlatScrollBars) return;
  FFlatScrollBars = Value;
  if (Value && HandleAllocated()) {
    // The window layer has no separate flat bars: the range is set and both bars start hidden.
    IESetScrollRange(WindowHandle(), SB_HORZ, 0, 65535, false, true);
    IESetScrollRange(WindowHandle(), SB_VERT, 0, 65535, false, true);
    IEShowScrollBar(WindowHandle(), SB_HORZ, false, true);
    IEShowScrollBar(WindowHandle(), SB_VERT, false, true);
    FHScrollBarShown = FVScrollBarShown = false;
  }
}

// Computes the scaled picture size, the part that fits the client and the centring offsets. A
// picture 300 wide in a client of 400 has an offset of 50; one that fills the client has 0.
void TIEImageView::CalcExtents() {
  const bool designing = ComponentState().Contains(TComponentStateFlag::csDesigning);
  // At design time the full control size stands in for the client size.
  const Integer cw = designing ? GetWidth() : ClientWidth();
  const Integer ch = designing ? GetHeight() : ClientHeight();
  FExtentX = NearEven(FIEBitmapWidth * FZoomD100X);
  FExtentY = NearEven(FIEBitmapHeight * FZoomD100Y);
  FOffsetX = FOffsetY = 0;
  FVisibleW = std::min(FExtentX, cw);
  FVisibleH = std::min(FExtentY, ch);
  if (FCenter) {
    if (cw > FVisibleW) FOffsetX = (cw - FVisibleW) / 2;
    if (ch > FVisibleH) FOffsetY = (ch - FVisibleH) / 2;
  }
}

// Moves a scroll position back to where its image pixel begins on screen. At zoom 400, position 10
// lies in image column 2, which starts at 8. Without tables, or beyond the extent, the value is
// returned as it is, with negatives raised to 0.
Integer TIEImageView::SnapX(Integer V) const {
  if (V < 0) V = 0;
  if (V < FExtentX && FCountScrX > 0 && static_cast<std::size_t>(V) < FScrToBmpX.size()) {
    const Integer b = FScrToBmpX[static_cast<std::size_t>(V)];
    if (b >= 0 && static_cast<std::size_t>(b) < FBmpToScrX.size()) return FBmpToScrX[static_cast<std::size_t>(b)];
  }
  return V;
}

Integer TIEImageView::SnapY(Integer V) const {
  if (V < 0) V = 0;
  if (V < FExtentY && FCountScrY > 0 && static_cast<std::size_t>(V) < FScrToBmpY.size()) {
    const Integer b = FScrToBmpY[static_cast<std::size_t>(V)];
    if (b >= 0 && static_cast<std::size_t>(b) < FBmpToScrY.size()) return FBmpToScrY[static_cast<std::size_t>(b)];
  }
  return V;
}

// Works out which image pixels are visible and how many screen pixels they cover. It needs the
// results of CalcExtents and supplies UpdateZoomTables.
void TIEImageView::CalcVisibleRects() {
  // An empty extent leaves these zeros standing, and UpdateZoomTables then builds no tables.
  FFirstBmpX = FFirstBmpY = FBmpVisW = FBmpVisH = FDispW = FDispH = 0;
  if (FExtentX != 0) {
    const double r = static_cast<double>(FIEBitmapWidth) / FExtentX;
    FFirstBmpX = NearEven(SnapX(FViewX) * r);
    FBmpVisW = NearEven(FVisibleW * r);
    // Start and count are rounded separately, so together they can pass the image's edge by one.
    if (FFirstBmpX + FBmpVisW > FIEBitmapWidth) --FBmpVisW;
  }
  if (FExtentY != 0) {
    const double r = static_cast<double>(FIEBitmapHeight) / FExtentY;
    FFirstBmpY = NearEven(SnapY(FViewY) * r);
    FBmpVisH = NearEven(FVisibleH * r);
    if (FFirstBmpY + FBmpVisH > FIEBitmapHeight) --FBmpVisH;
  }
  if (FZoomX > 100) {
    FDispW = IECut(FBmpVisW * FZoomD100X);
    // Adds the partly visible last column. With 400 visible pixels at zoom 300, 133 columns cover
    // 399; one more makes 134 columns and 402 pixels, so the drawn strip may be wider than the
    // visible part.
    if (FDispW < FVisibleW && FFirstBmpX + FBmpVisW + 1 <= FIEBitmapWidth) {
      ++FBmpVisW;
      FDispW = IECut(FBmpVisW * FZoomD100X);
    }
  } else {
    FDispW = FVisibleW;
  }
  if (FZoomY > 100) {
    FDispH = IECut(FBmpVisH * FZoomD100Y);
    if (FDispH < FVisibleH && FFirstBmpY + FBmpVisH + 1 <= FIEBitmapHeight) {
      ++FBmpVisH;
      FDispH = IECut(FBmpVisH * FZoomD100Y);
    }
  } else {
    FDispH = FVisibleH;
  }
}

void TIEImageView::FreeZoomTables() {
  FScrToBmpX.clear();
  FScrToBmpY.clear();
  FBmpToScrX.clear();
  FBmpToScrY.clear();
  // The bases are raw pointers into the vectors, so they must be reset with them. InTable treats a
  // null base as having no table, and the maps then calculate instead.
  FScrToBmpXBase = FScrToBmpYBase = FBmpToScrXBase = FBmpToScrYBase = nullptr;
  FCountScrX = FCountScrY = FCountBmpX = FCountBmpY = 0;
  FColumnMap.clear();
  FRowMap.clear();
}

namespace {
// One direction's pair of tables; walking downward leaves the smallest partner in each slot.
void BuildZoomTables(double Zoom, Integer Extent, Integer Disp, Integer ImageSize, std::vector<Integer>& ScrToBmp,
                     std::vector<Integer>& BmpToScr) {
  // Covers the whole picture plus one displayed width, so a window scrolled to the end can still
  // be looked up.
  const Integer nScr = Extent + Disp + 1;
  const Integer nBmp = IECut(nScr * (100 / Zoom)) + 1;
  ScrToBmp.assign(static_cast<std::size_t>(nScr) + 1, 0);
  BmpToScr.assign(static_cast<std::size_t>(nBmp) + 1, 0);
  // Slots beyond the picture repeat its last pixel, so a lookup there still gives a valid image
  // index.
  const Integer last = std::max(ImageSize - 1, 0);
  // When enlarging, several screen pixels share an image pixel, so the loop runs over the screen.
  // At zoom 250, screen pixels 7, 6 and 5 map to column 2; 5 is written last and stays as its
  // start.
  if (Zoom > 100) {
    for (Integer s = nScr - 1; s >= 0; --s) {
      const Integer b = IECut(s * (100 / Zoom));
      BmpToScr[static_cast<std::size_t>(b)] = s;
      ScrToBmp[static_cast<std::size_t>(s)] = std::min(b, last);
    }
  } else {
    // When reducing, several image pixels share a screen pixel, so the loop runs over the image.
    // At zoom 50, columns 21 and 20 both fall on screen pixel 10, which keeps 20.
    for (Integer b = nBmp - 1; b >= 0; --b) {
      const Integer s = IECut(b * (Zoom / 100));
      BmpToScr[static_cast<std::size_t>(b)] = s;
      ScrToBmp[static_cast<std::size_t>(s)] = std::min(b, last);
    }
  }
}
}  // namespace

void TIEImageView::UpdateZoomTables() {
  const Integer iw = FIEBitmap->GetWidth(), ih = FIEBitmap->GetHeight();
  // The tables depend on zoom, displayed size and image size, not on the scroll position.
  // Scrolling therefore keeps them and just moves the bases below.
  if (FZoomX != FZoomTableKeyX || FZoomY != FZoomTableKeyY || FDispW != FZoomTableKeyDispW ||
      FDispH != FZoomTableKeyDispH || FIEBitmapWidth != FZoomTableKeyImageW ||
      FIEBitmapHeight != FZoomTableKeyImageH) {
    FreeZoomTables();
    if (FDispW == 0 || FDispH == 0 || iw == 0 || ih == 0) return;
    FCountScrX = FDispW;
    FCountScrY = FDispH;
    FCountBmpX = IECut(FDispW * (100 / FZoomX));
    FCountBmpY = IECut(FDispH * (100 / FZoomY));
    BuildZoomTables(FZoomX, FExtentX, FDispW, FIEBitmapWidth, FScrToBmpX, FBmpToScrX);
    BuildZoomTables(FZoomY, FExtentY, FDispH, FIEBitmapHeight, FScrToBmpY, FBmpToScrY);
    FZoomTableKeyX = FZoomX;
    FZoomTableKeyY = FZoomY;
    FZoomTableKeyDispW = FDispW;
    FZoomTableKeyDispH = FDispH;
    FZoomTableKeyImageW = FIEBitmapWidth;
    FZoomTableKeyImageH = FIEBitmapHeight;
  }
  if (FCountScrX > 0) {
    // A base never points past its table (a client narrower than the extra scroll column).
    const auto clampIndex = [](Integer i, const std::vector<Integer>& t) {
      return std::min<std::size_t>(static_cast<std::size_t>(std::max(i, 0)), t.size() - 1);
    };
    // Index of the first visible screen pixel. With the base set there, a lookup needs no more
    // than the distance from the picture's left edge.
    const std::size_t vx = clampIndex(SnapX(FViewX), FScrToBmpX);
    const std::size_t vy = clampIndex(SnapY(FViewY), FScrToBmpY);
    FScrToBmpXBase = FScrToBmpX.data() + vx;
    FScrToBmpYBase = FScrToBmpY.data() + vy;
    // Lookups subtract FFirstBmpX. If the column at the scroll position equals it, the base is the
    // table's start and results count from the picture's visible edge; the difference makes up for
    // rounding between the two.
    FBmpToScrXBase = FBmpToScrX.data() + clampIndex(FScrToBmpX[vx] - FFirstBmpX, FBmpToScrX);
    FBmpToScrYBase = FBmpToScrY.data() + clampIndex(FScrToBmpY[vy] - FFirstBmpY, FBmpToScrY);
    const auto visible = [](const Integer* Base, Integer Count, const std::vector<Integer>& Table) {
      // Cuts the copy at the table's end, since a limited base may leave fewer entries than Count.
      const auto n = std::min<std::size_t>(static_cast<std::size_t>(Count), Table.data() + Table.size() - Base);
      return std::vector<Integer>(Base, Base + n);
    };
    FColumnMap = visible(FScrToBmpXBase, FCountScrX, FScrToBmpX);
    FRowMap = visible(FScrToBmpYBase, FCountScrY, FScrToBmpY);
  }
}

// ---- coordinate maps ----

namespace {
// Both limits are tested: Count marks the displayed part, while the table itself may end earlier
// after its base was limited.
bool InTable(const Integer* Base, Integer D, Integer Count, const std::vector<Integer>& Table) {
  return Base != nullptr && D >= 0 && D < Count && Base + D < Table.data() + Table.size();
}
}  // namespace

// Takes the table for the displayed part and calculates for the rest, so points outside the
// picture also get a result, possibly negative or beyond the image. With an offset of 50 at zoom
// 200, unscrolled, X = 70 gives column 10 either way.
Integer TIEImageView::XScr2Bmp(Integer X) {
  const Integer d = X - FOffsetX;
  if (InTable(FScrToBmpXBase, d, FCountScrX, FScrToBmpX)) return FScrToBmpXBase[d];
  return IECut(d * (100 / FZoomX) + FFirstBmpX);
}

Integer TIEImageView::YScr2Bmp(Integer Y) {
  const Integer d = Y - FOffsetY;
  if (InTable(FScrToBmpYBase, d, FCountScrY, FScrToBmpY)) return FScrToBmpYBase[d];
  return IECut(d * (100 / FZoomY) + FFirstBmpY);
}

// The reverse map, with the same choice between table and calculation.
Integer TIEImageView::XBmp2Scr(Integer X) {
  const Integer d = X - FFirstBmpX;
  if (InTable(FBmpToScrXBase, d, FCountBmpX, FBmpToScrX)) return FBmpToScrXBase[d] + FOffsetX;
  // The scroll position is first rounded to whole image pixels. At zoom 200, scrolled to 100 with
  // no offset, column 80 gives (80 - 50) * 2 = 60.
  return NearEven((X + NearEven(-SnapX(FViewX) * (100 / FZoomX))) * FZoomD100X + FOffsetX);
}

Integer TIEImageView::YBmp2Scr(Integer Y) {
  const Integer d = Y - FFirstBmpY;
  if (InTable(FBmpToScrYBase, d, FCountBmpY, FBmpToScrY)) return FBmpToScrYBase[d] + FOffsetY;
  return NearEven((Y + NearEven(-SnapY(FViewY) * (100 / FZoomY))) * FZoomD100Y + FOffsetY);
}

// ---- fitting ----

double TIEImageView::GetFitZoom() {
  // Measures the control's full size less its borders, not the client, so scroll bars now showing
  // do not reduce the result. The image must not be empty; both callers check that first.
  const TImageViewUnitValues& u = ImageViewUnitValues();
  Integer bx = 0, by = 0;
  switch (FBackgroundStyle) {
    case iebsCropped:
      bx = u.CxEdge;
      by = u.CyEdge;
      break;
    case iebsCropShadow:
      bx = by = 5;
      break;
    case iebsSoftShadow:
      bx = by = 9;
      break;
    default:
      if (GetBorderStyle() != bsNone) {
        bx = GetCtl3D() ? u.CxEdge : u.CxBorder;
        by = GetCtl3D() ? u.CyEdge : u.CyBorder;
      }
  }
  // A control 404 wide with a border of 2 and an image 800 wide gives 400 / 8 = 50. The smaller of
  // the two zooms is returned so that both directions fit.
  const double zx = (GetWidth() - 2 * bx) / (FIEBitmapWidth / 100.0);
  const double zy = (GetHeight() - 2 * by) / (FIEBitmapHeight / 100.0);
  return std::min(zx, zy);
}

// The four sizes decide whether the image must shrink or could grow. The zoom itself comes from
// GetFitZoom, which uses the view's own image and control size.
double TIEImageView::GetOptimalZoom(Integer Width, Integer Height, Integer AvailW, Integer AvailH, bool CanStretch,
                                    bool CanShrink) {
  if (Width == 0 || Height == 0 || AvailW == 0 || AvailH == 0) return 100;
  bool tooLarge;
  // The tighter direction decides: an image of 800 by 300 in a space of 400 by 300 is too large by
  // its width. An exact fit counts as not too large.
  if (static_cast<double>(Width) / AvailW > static_cast<double>(Height) / AvailH)
    tooLarge = AvailW < Width;
  else
    tooLarge = AvailH < Height;
  if (!(tooLarge ? CanShrink : CanStretch)) return 100;
  // Division by an empty image gives no zoom: 100 as for any arithmetic error.
  if (FIEBitmapWidth == 0 || FIEBitmapHeight == 0) return 100;
  return GetFitZoom();
}

void TIEImageView::Fit() {
  if (FIEBitmapWidth == 0 || FIEBitmapHeight == 0) return;
  if (HandleAllocated()) {
    // Hiding a bar grows the client, and a layout at the old zoom would show the bar again while
    // it counts as hidden, where no later layout would take it away: the layout waits meanwhile.
    ++FPaintLock;
    if (FHScrollBarShown) IEShowScrollBar(WindowHandle(), SB_HORZ, false, FFlatScrollBars);
    if (FVScrollBarShown) IEShowScrollBar(WindowHandle(), SB_VERT, false, FFlatScrollBars);
    // Both bars now count as hidden; the layout that follows shows one again if its axis has a
    // range.
    FHScrollBarShown = FVScrollBarShown = false;
    --FPaintLock;
  }
  const double zoom = GetFitZoom();
  // At the zoom it has, the view still lays itself out in the grown client.
  if (zoom == FZoomX && zoom == FZoomY)
    Update();
  else
    SetZoom(zoom);
}

void TIEImageView::ZoomAt(Integer X, Integer Y, double Zoom, bool Center) {
  LockUpdate();
  // Taken before the zoom changes, since these maps depend on it.
  const Integer bx = XScr2Bmp(X), by = YScr2Bmp(Y);
  SetZoom(Zoom);
  // Read back from the view because SetZoom may have refused the value. Center puts the image
  // point in the middle of the client; otherwise it stays near X, Y. For column 50 under X = 100
  // at zoom 400 the position is 200 - 100 + 4 = 104, before limits.
  const double z = FZoomX / 100;
  if (Center)
    SetViewXY(IECut(bx * z - ClientWidth() / 2), IECut(by * z - ClientHeight() / 2));
  else
    SetViewXY(IECut(bx * z - X + z), IECut(by * z - Y + z));
  UnlockUpdate();
  // SetZoom built the tables for its own scroll position, which SetViewXY has changed since, so
  // the visible part and the bases are computed again.
  CalcVisibleRects();
  UpdateZoomTables();
  ViewChange(1);
}

// ---- scroll bars and wheel ----

void TIEImageView::WMHScroll(TMessage& M) {
  Inherited(TIEImageView::StaticClass(), M);
  ScrollMessage(M, true);
}

void TIEImageView::WMVScroll(TMessage& M) {
  Inherited(TIEImageView::StaticClass(), M);
  ScrollMessage(M, false);
}

void TIEImageView::ScrollMessage(TMessage& M, bool Horizontal) {
  const TIEScrollBarParams& p = Horizontal ? *FHScrollBarParams : *FVScrollBarParams;
  // One image pixel at the present zoom, but at least one screen pixel: 2 at zoom 250 and 1 at
  // zoom 50.
  const Integer unit = std::max(IECut(Horizontal ? FZoomD100X : FZoomD100Y), 1);
  // A step of -1 selects the default: one unit for a line, the client's size for a page. Other
  // values count in units.
  const Integer step = p.LineStep == -1 ? unit : unit * p.LineStep;
  const Integer page = p.PageStep == -1 ? (Horizontal ? ClientWidth() : ClientHeight()) : unit * p.PageStep;
  const Integer offset = Horizontal ? FViewX : FViewY;
  const double factor = Horizontal ? FScrollFactorX : FScrollFactorY;
  const Word code = LOWORD(static_cast<DWORD>(M.WParam));
  const Word pos = HIWORD(static_cast<DWORD>(M.WParam));
  Integer v = offset;
  // The horizontal codes have the same values as these vertical ones, so one switch serves both
  // bars.
  switch (code) {
    case SB_LINEUP:
      v = offset - step;
      break;
    case SB_LINEDOWN:
      v = offset + step;
      break;
    case SB_PAGEUP:
      v = offset - page;
      break;
    case SB_PAGEDOWN:
      v = offset + page;
      break;
    case SB_THUMBTRACK:
      // Without tracking, v keeps the present position and the view moves when the thumb is
      // released.
      if (!p.Tracking) break;
      [[fallthrough]];
    case SB_THUMBPOSITION:
      // The thumb position is in the bar's fixed scale; the factor turns it into picture pixels.
      v = IECut(pos * factor);
      break;
    case SB_TOP:
      v = 0;
      break;
    case SB_BOTTOM: {
      Integer mx = 0, my = 0;
      GetMaxViewXY(mx, my);
      v = Horizontal ? mx : my;
      break;
    }
    default:
      break;
  }
  // The setters limit v, so steps past either end need no check here.
  if (Horizontal)
    SetViewX(v);
  else
    SetViewY(v);
}

void TIEImageView::WMMouseWheel(TMessage& M) {
  Inherited(TIEImageView::StaticClass(), M);
  // Wheel messages carry screen coordinates, while ZoomAt expects client coordinates.
  const TPoint mouse = ScreenToClient(TPoint{GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam)});
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  const Integer delta = GET_WHEEL_DELTA_WPARAM(M.WParam);
  const TIEMouseWheelParams& w = *FMouseWheelParams;
  // With auto fit on, the next layout would replace any zoom set here.
  if (w.Action == TIEMouseWheelParams::iemwNone || FAutoFit) return;
  // Just the sign of the rotation counts, so a message makes one step whatever its delta. Turning
  // forward scrolls up or, in zoom mode, lowers the zoom unless the direction is inverted.
  Integer d = delta > 0 ? -1 : 1;
  if (w.InvertDirection) d = -d;
  if (w.Action == TIEMouseWheelParams::iemwScroll) {
    Integer mx = 0, my = 0;
    GetMaxViewXY(mx, my);
    // The wheel scrolls sideways with Ctrl held, or if there is nothing to scroll vertically.
    const bool horizontal = ctrl || (mx > 0 && my == 0);
    const double ratio = horizontal ? FZoomD100X : FZoomD100Y;
    const Integer offset = horizontal ? FViewX : FViewY;
    const Integer client = horizontal ? ClientWidth() : ClientHeight();
    Integer v;
    // Absolute steps count image pixels at the present zoom. Percentage steps are a share of the
    // client: 10 in a client of 400 moves by 40. The minimum of 1 keeps a small share from having
    // no effect.
    if (w.Variation == TIEMouseWheelParams::iemwAbsolute)
      v = offset + d * w.Value * std::max(IECut(ratio), 1);
    else if (w.Variation == TIEMouseWheelParams::iemwPercentage)
      v = offset + d * std::max(NearEven(client * w.Value / 100.0), 1);
    else
      return;
    if (horizontal)
      SetViewX(v);
    else
      SetViewY(v);
  } else if (w.Action == TIEMouseWheelParams::iemwZoom) {
    double z = FZoomX;
    // An absolute step adds percentage points, while a percentage step is relative to the present
    // zoom: 10 at zoom 200 changes it by 20. The minimum of 1 keeps low zooms from getting stuck.
    if (w.Variation == TIEMouseWheelParams::iemwAbsolute)
      z = z + w.Value * d;
    else if (w.Variation == TIEMouseWheelParams::iemwPercentage)
      z = z + d * std::max(NearEven(w.Value * FZoomX / 100), 1);
    if (z > FZoomX)
      DoZoomIn(z);
    else if (z < FZoomX)
      DoZoomOut(z);
    // Either keeps the client's centre in place or zooms around the point under the mouse.
    // SetZoom, which both ways use, ignores a value that is not above zero.
    if (w.ZoomPosition == TIEMouseWheelParams::iemwCenter)
      SetZoom(z);
    else
      ZoomAt(mouse.x, mouse.y, z, false);
  }
}
