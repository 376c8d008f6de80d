// Painting: the layers rendered into the back buffer, which is copied to the window.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "image/io/TIEDirectShow.h"
#include "image/view/IEViewRound.h"
#include "image/io/TIEImageIO.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/dib/IEDrawDib.h"
#include "image/model/mask/TIEMask.h"
#include "image/view/IEBackground.h"
#include "image/view/ImageViewUnit.h"
#include "image/view/TIEImageView.h"
#include "image/view/transitions/TIETransitionEffects.h"
#include "platform/forms/Bitmap.h"
#include "platform/forms/Forms.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/Numbers.h"

namespace {
bool Designing(const TComponent* C) { return C->ComponentState().Contains(TComponentStateFlag::csDesigning); }
}  // namespace

// ---- window ----

void TIEImageView::Paint() {
  try {
    if (!HasParentWindow() || ClientWidth() <= 0 || ClientHeight() <= 0) return;
    if (Designing(this)) {
      DrawBackgroundTo(Canvas());
      return;
    }
    // With an update lock held, the back buffer is neither rendered nor copied; outlines, OnPaint
    // and the video placement below still run.
    if (FUpdateCount == 0) {
      TRect r{0, 0, ClientWidth(), ClientHeight()};
      if (!FFullRepaint) {
        r = Canvas()->ClipRect();
        // A clip rectangle without right or bottom edge is taken as no clip at all and is widened
        // to the client's edges.
        if (r.right == 0 || r.bottom == 0) {
          r.right = ClientWidth();
          r.bottom = ClientHeight();
        }
      }
      PaintBackBuffer(r);
      if (OnDrawCanvas) OnDrawCanvas(this, Canvas(), TRect{0, 0, ClientWidth(), ClientHeight()});
    }
    FFullRepaint = false;
    // Outlines go straight onto the window after the copy, so they are not part of the back
    // buffer.
    if (!FRectangleOutline) DrawSelOutlines(this, false);
    if (OnPaint) OnPaint(this);
  } catch (const Exception&) {
    // A failing render never stops the window's painting.
  }
  // This and the video placement stand outside the try block, so a failed render does not skip
  // them; the early returns above do.
  if (FDrawVersion) DrawVersionText();
  if (TIEDirectShow* video = ShowingVideo()) PlaceVideo(*video);
}

// Gives the video only if it renders into the view and its graph state is not 0; null tells the
// callers to paint without regard to a video.
TIEDirectShow* TIEImageView::ShowingVideo() {
  if (FImageIO == nullptr) return nullptr;
  TIEDirectShow* ds = FImageIO->GetDShowParams();
  return ds->RenderToView && ds->GetGraphState() != 0 ? ds : nullptr;
}

// Works from the rectangles DrawLayersTo last stored in the current layer, so it has to run after
// the layers are drawn. They count in layer bitmap pixels and are converted to the video's own:
// with a 320 wide bitmap and a 640 wide video, sx is 0.5 and a source x of 100 becomes 200.
void TIEImageView::PlaceVideo(TIEDirectShow& Video) {
  Integer w = 0, h = 0;
  Video.GetNativeVideoSize(w, h);
  TIELayer* layer = GetCurrentLayer();
  if (w < 1 || h < 1 || layer == nullptr || layer->Bitmap == nullptr) return;
  const double sx = static_cast<double>(layer->Bitmap->GetWidth()) / w;
  const double sy = static_cast<double>(layer->Bitmap->GetHeight()) / h;
  const TIELayerRect s = layer->LastSrcRect, d = layer->LastDestRect;
  const Integer x = static_cast<Integer>(Trunc(s.x / sx)), y = static_cast<Integer>(Trunc(s.y / sy));
  const TRect source{x, y, x + static_cast<Integer>(Trunc(s.width / sx)), y + static_cast<Integer>(Trunc(s.height / sy))};
  const TRect dest{d.x, d.y, d.x + d.width, d.y + d.height};
  Video.SetVideoPosition(source, dest);
}

// The image views with back buffers. Views on pages of one window are shown one at a time and are
// of about one size: the view that comes up takes the buffer of one that went, instead of each
// keeping a buffer of the window's size and the first paint of each allocating and filling one.
std::vector<TIEImageView*>& ImageViewsWithBackBuffers() {
  // The list holds plain pointers, and SizeBackBuffer follows them, so a view has to be out of the
  // list before it is destroyed.
  static std::vector<TIEImageView*> views;
  return views;
}

namespace {
// A back buffer at least as large as the client and not much larger: a view on a page with a
// border is a little smaller than one on a page without, so a new buffer has room for that
// (BackBufferRoom pixels more each way). What lies beyond the client is never drawn nor shown.
constexpr Integer BackBufferRoom = 32;
// The upper limit keeps a small client from holding on to a huge buffer, the slack avoids
// reallocating at each small resize. A client 800 wide accepts 800 to 964 (800 + 100 + 64); a
// buffer allocated for it is 832 wide and serves clients from 683 to 832.
bool BackBufferFits(TIEBitmap& Buffer, Integer Width, Integer Height) {
  const Integer w = Buffer.GetWidth(), h = Buffer.GetHeight();
  return Buffer.GetPixelFormat() == ie24RGB && w >= Width && h >= Height && w <= Width + Width / 8 + 2 * BackBufferRoom &&
         h <= Height + Height / 8 + 2 * BackBufferRoom;
}
}  // namespace

// Gives up the buffer only if it fits the asking view and this view's window is not on screen.
// IsWindowVisible is also false when a parent is hidden, which is what makes a view on a covered
// page a lender. A running transition or KeepsBackBuffer holds the buffer back.
bool TIEImageView::LendsBackBuffer(Integer Width, Integer Height) {
  if (!FBackBuffer || !BackBufferFits(*FBackBuffer, Width, Height)) return false;
  if (HandleAllocated() && IsWindowVisible(WindowHandle())) return false;
  return !FTransition->Running() && !KeepsBackBuffer();
}

// Expects FBackBuffer to exist, which PaintBackBuffer checks first. A buffer that fits is left
// alone with its contents; otherwise one is swapped in from a hidden view, and only if none fits
// is memory allocated.
void TIEImageView::SizeBackBuffer(Integer Width, Integer Height) {
  if (BackBufferFits(*FBackBuffer, Width, Height)) return;
  // The cached row pointers point into the buffer about to go, and the new one holds no picture of
  // this view yet.
  FBackBufferRows.clear();
  FBackBufferDirty = true;
  for (TIEImageView* other : ImageViewsWithBackBuffers())
    if (other != this && other->LendsBackBuffer(Width, Height)) {
      // The hidden view keeps this one's buffer and draws itself anew when it shows again.
      std::swap(FBackBuffer, other->FBackBuffer);
      // The lender now owns a different bitmap, so its row pointers are as stale as this view's
      // were.
      other->FBackBufferRows.clear();
      other->FBackBufferDirty = true;
      return;
    }
  FBackBuffer->Allocate(Width + BackBufferRoom, Height + BackBufferRoom, ie24RGB);
}

// The back buffer may be larger than the client, so only its client part counts; another bitmap is
// drawn over its full width.
Integer TIEImageView::DrawnWidth(TIEBitmap* Dest) {
  return Dest == FBackBuffer.get() ? std::min(Dest->GetWidth(), ClientWidth()) : Dest->GetWidth();
}
Integer TIEImageView::DrawnHeight(TIEBitmap* Dest) {
  return Dest == FBackBuffer.get() ? std::min(Dest->GetHeight(), ClientHeight()) : Dest->GetHeight();
}

// Renders only when the buffer is dirty; uncovering a part of the window costs no more than the
// copy at the end. Sizing comes first because it can replace the buffer and mark it dirty.
void TIEImageView::PaintBackBuffer(const TRect& Rect) {
  if (!HasParentWindow() || !FBackBuffer) return;
  const Integer cw = ClientWidth(), ch = ClientHeight();
  SizeBackBuffer(cw, ch);
  if (FBackBufferDirty) {
    const TRect clip = Rect;
    DrawLayersTo(FBackBuffer.get(), &FBackBufferRows, &clip, true, true);
    // Called only after a fresh render, so what the handler draws stays in the buffer for later
    // copies, whereas Paint calls OnDrawCanvas after each copy.
    if (OnDrawBackBuffer) OnDrawBackBuffer(this);
    FBackBufferDirty = false;
  }
  FDibHeader = BITMAPINFOHEADER{};
  FDibHeader.biSize = 40;
  FDibHeader.biWidth = cw;
  FDibHeader.biHeight = ch;
  FDibHeader.biPlanes = 1;
  FDibHeader.biBitCount = FBackBuffer->GetPixelFormat() == ie1g ? 1 : 24;
  if (FBackBuffer->GetPixelFormat() == ie1g) FDibPalette[1] = RGBQUAD{255, 255, 255, 0};
  FDibHeader.biCompression = BI_RGB;
  // The video draws itself into the image's place: the back buffer must not cover it.
  if (ShowingVideo() != nullptr) {
    // LastDestRect is current here because a dirty buffer has just been rendered. The exclusion is
    // set on the canvas's device context, so it must come before the BitBlt.
    if (const TIELayer* layer = GetCurrentLayer()) {
      const TIELayerRect d = layer->LastDestRect;
      ExcludeClipRect(Canvas()->Handle(), d.x, d.y, d.x + d.width, d.y + d.height);
    }
  }
  // Every screen here is true colour: one block transfer.
  const Integer w = std::min<Integer>(Rect.right - Rect.left, cw);
  const Integer h = std::min<Integer>(Rect.bottom - Rect.top, ch);
  // Buffer and client share the origin (0, 0), so source and target use the same coordinates and
  // nothing is scaled.
  BitBlt(Canvas()->Handle(), Rect.left, Rect.top, w, h, FBackBuffer->GetCanvas()->Handle(), Rect.left, Rect.top,
         SRCCOPY);
  const HWND wnd = WindowHandle();
  // The first paint only records the handle. A later change means that the window was created
  // anew, and the video's notifications have to follow it.
  if (wnd != FLastPaintWnd && FLastPaintWnd != nullptr) GetIO()->UpdateDShowNotifyWindow();
  FLastPaintWnd = wnd;
}

// The whole buffer is marked dirty although only Rect is invalidated. Without a window the mark
// alone remains and takes effect at the first paint.
void TIEImageView::InvalidateRectBuffer(const TRect& Rect) {
  FBackBufferDirty = true;
  if (HandleAllocated()) InvalidateRect(WindowHandle(), &Rect, FALSE);
}

// The bitmap still belongs to the back buffer, which SizeBackBuffer may reallocate or swap with
// another view, so callers should fetch it anew rather than keep it.
TBitmap* TIEImageView::GetBackBufferBitmap() { return FBackBuffer ? FBackBuffer->GetTBitmap() : nullptr; }

// Passes no target bitmap and an empty image rectangle, so the background is drawn as if no image
// lay on it. Paint uses it at design time in place of the layers.
void TIEImageView::DrawBackgroundTo(TCanvas* ACanvas) {
  IEDrawBackground(Designing(this), ACanvas, nullptr, FBackgroundStyle, GetBackground(), 0, 0, GetWidth(),
                   GetHeight(), 0, 0, 0, 0, FChessboardSize, FChessboardBrushStyle, FGradientEndColor,
                   FWallPaper.get(), FWallPaperStyle);
}

void TIEImageView::DrawVersionText() {
  TCanvas* c = Canvas();
  c->Font()->SetName("Arial");
  c->Font()->SetHeight(13);
  c->Font()->SetColor(clBlack);
  c->Brush()->SetColor(clWhite);
  c->Brush()->SetStyle(bsSolid);
  const AnsiString text = "IEImage Version 2.3.0 - 12/4/2007";
  // Measured after the font is set, since the text is placed by its size to end in the bottom
  // right corner.
  const TSize s = c->TextExtent(text);
  c->TextOut(ClientWidth() - s.cx, ClientHeight() - s.cy, text);
}

// ---- layers into a bitmap ----

void TIEImageView::RenderLayer(TIEBitmap& Source, TIEBitmap& Dest, const TIELayerRect& DestRect,
                               const TIELayerRect& SrcRect, TIELayer* Layer, TResampleFilter Filter, bool UseTables,
                               bool ReuseRows, const TRect* ClipRect, void* RowCache) {
  // RowCache must point to a vector of Byte pointers that belongs to Dest; the cast cannot check
  // that. With null, a local vector serves for this one call.
  std::vector<Byte*> ownRows;
  std::vector<Byte*>& rows = RowCache != nullptr ? *static_cast<std::vector<Byte*>*>(RowCache) : ownRows;
  // Empty maps are passed for layers with a geometry of their own, as FColumnMap and FRowMap go
  // with the view's own rectangles.
  std::vector<Integer> noColumns, noRows;
  Source.RenderToTIEBitmap(Dest, rows, UseTables ? FColumnMap : noColumns, UseTables ? FRowMap : noRows, ClipRect,
                           DestRect.x, DestRect.y, DestRect.width, DestRect.height, SrcRect.x, SrcRect.y,
                           SrcRect.width, SrcRect.height, FEnableAlphaChannel, ReuseRows, Layer->Transparency, Filter,
                           true, Layer->BlendMode);
}

void TIEImageView::PaintLayerBackground(TIEBitmap* Dest, const TRect* ClipRect, bool FirstLayerPhase,
                                        TIELayer* Layer) {
  const Integer dw = DrawnWidth(Dest), dh = DrawnHeight(Dest);
  // The background can be skipped when the first layer covers the drawn area and lets nothing
  // through. One pixel of offset, an alpha channel not marked Full or a Transparency below 255 is
  // enough to need it.
  if (FirstLayerPhase && FOffsetX < 1 && FOffsetY < 1 && FDispW >= dw && FDispH >= dh) {
    TIEBitmap* b = Layer->Bitmap;
    const bool opaque = !FEnableAlphaChannel || !b->HasAlphaChannel() || b->GetAlphaChannel()->Full;
    if (opaque && Layer->Transparency > 254) return;
  }
  TCanvas* canvas = Dest->GetCanvas();
  HDC dc = canvas->Handle();
  // GDI leaves out the right and bottom edge of a clip rectangle, hence the 1 added to include
  // them.
  if (ClipRect != nullptr)
    IntersectClipRect(dc, ClipRect->left, ClipRect->top, ClipRect->right + 1, ClipRect->bottom + 1);
  bool handled = false;
  if (OnDrawBackground) OnDrawBackground(this, canvas, TRect{0, 0, dw, dh}, handled);
  if (!handled)
    IEDrawBackground(Designing(this), canvas, Dest->GetTBitmap(), FBackgroundStyle, GetBackground(), 0, 0, dw, dh,
                     FOffsetX, FOffsetY, FOffsetX + FDispW, FOffsetY + FDispH, FChessboardSize,
                     FChessboardBrushStyle, FGradientEndColor, FWallPaper.get(), FWallPaperStyle);
  // Removes the clip region altogether, so the layers drawn next are not limited by it and a
  // region set by the caller is gone too.
  SelectClipRgn(dc, nullptr);
}

namespace {
// The alpha of Layer limited by the grey of the mask layer above it, while Layer is drawn.
class TMaskScope {
 public:
  // Replaces the layer's alpha by a limited copy, which the destructor undoes. The mask's own
  // bitmap is not restored: it loses its alpha channel and stays ie8g, so that its rows can be
  // read as one grey byte per pixel.
  TMaskScope(TIELayer* Layer, TIELayer* Mask) : FLayer(Layer) {
    TIEBitmap* m = Mask->Bitmap;
    if (m->HasAlphaChannel()) m->RemoveAlphaChannel(true, clWhite);
    m->SetPixelFormat(ie8g);
    TIEBitmap* b = Layer->Bitmap;
    // Noted before the channel is replaced below; afterwards the bitmap has one in either case,
    // and the destructor needs to know which way to go back.
    FHadAlpha = b->HasAlphaChannel();
    const Integer bw = b->GetWidth(), bh = b->GetHeight();
    auto copy = std::make_unique<TIEBitmap>(bw, bh, ie8g);
    TIEBitmap* src = b->GetAlphaChannel();
    const Integer mw = m->GetWidth(), mh = m->GetHeight(), mdw = Mask->GetWidth(), mdh = Mask->GetHeight();
    // Layer units per bitmap pixel, needed because layer and mask may each be scaled and placed
    // differently. With a layer at 10, 100 pixels shown 200 wide, lsx is 2 and pixel 20 lies at
    // 50; a mask at 0, 50 pixels shown 100 wide, is then read at 50 * 50 / 100 = 25.
    const double lsx = bw ? static_cast<double>(Layer->GetWidth()) / bw : 0;
    const double lsy = bh ? static_cast<double>(Layer->GetHeight()) / bh : 0;
    for (Integer y = 0; y < bh; ++y) {
      const Byte* a = src->MapRow(y);
      Byte* o = copy->MapRow(y);
      const Integer my = mdh ? IENear((Layer->PosY + y * lsy - Mask->PosY) * mh / mdh) : -1;
      const Byte* mrow = my >= 0 && my < mh ? m->MapRow(my) : nullptr;
      for (Integer x = 0; x < bw; ++x) {
        // Stays 0 outside the mask, so the parts of the layer that the mask does not reach become
        // transparent.
        Byte g = 0;
        if (mrow != nullptr) {
          const Integer mx = mdw ? IENear((Layer->PosX + x * lsx - Mask->PosX) * mw / mdw) : -1;
          if (mx >= 0 && mx < mw) g = mrow[mx];
        }
        // The smaller value wins, so a mask can only hide: alpha 200 under grey 120 gives 120,
        // alpha 50 under grey 120 stays 50.
        o[x] = std::min(a[x], g);
      }
      if (mrow != nullptr) m->UnmapRow(my);
      copy->UnmapRow(y);
      src->UnmapRow(y);
    }
    // The former channel is handed over to FSaved and kept alive until the destructor puts it
    // back.
    FSaved = b->SetAlphaChannelRef(std::move(copy));
  }
  ~TMaskScope() {
    TIEBitmap* b = FLayer->Bitmap;
    if (FHadAlpha)
      b->SetAlphaChannelRef(std::move(FSaved));
    else
      b->RemoveAlphaChannel(false);
  }
  TMaskScope(const TMaskScope&) = delete;
  TMaskScope& operator=(const TMaskScope&) = delete;

 private:
  TIELayer* FLayer;
  bool FHadAlpha = false;
  std::unique_ptr<TIEBitmap> FSaved;
};
}  // namespace

// Draws the layers from index 0 upwards, each over the ones before, and stores in each drawn layer
// where it landed. PlaceVideo, the grips, the selection and the pixel grid rely on those stored
// rectangles.
void TIEImageView::DrawLayersTo(TIEBitmap* Dest, void* RowCache, const TRect* ClipRect, bool DrawBackground,
                                bool DrawBoxes) {
  // The offsets, visible sizes and zoom tables used below have to match the present view before a
  // layer is drawn.
  LayersSync();
  CalcVisibleRects();
  UpdateZoomTables();
  if (Designing(this)) return;
  // An image whose alpha channel has another size is treated like a missing one, and then the
  // layers above it are not drawn either.
  if (FIEBitmap->GetWidth() == 0 || FIEBitmap->GetHeight() == 0 ||
      (FIEBitmap->HasAlphaChannel() && (FIEBitmap->GetAlphaChannel()->GetWidth() != FIEBitmap->GetWidth() ||
                                        FIEBitmap->GetAlphaChannel()->GetHeight() != FIEBitmap->GetHeight()))) {
    // Without an image the background alone is shown, not what the buffer held before.
    if (DrawBackground) PaintLayerBackground(Dest, ClipRect, false, GetLayer(0));
    return;
  }
  // Stays true while layers are skipped, so the background goes under the lowest layer that is
  // really drawn, not under index 0.
  bool first = true;
  for (Integer i = 0; i < GetLayersCount(); ++i) {
    TIELayer* l = GetLayer(i);
    TIEBitmap* bmp = l->Bitmap;
    if (!l->Visible || FDispW == 0 || FDispH == 0) continue;
    // Both sides must be below the limit, so a long, thin layer is still drawn.
    if (bmp->GetWidth() < FMinLayerSize && bmp->GetHeight() < FMinLayerSize) continue;
    std::unique_ptr<TMaskScope> mask;
    // Only the layer directly above can act as mask, whether it is Visible or not. The scope is
    // set up before the background, so that the opacity test there sees the limited alpha.
    if (i + 1 < GetLayersCount() && GetLayer(i + 1)->IsMask && !l->IsMask)
      mask = std::make_unique<TMaskScope>(l, GetLayer(i + 1));
    if (first && DrawBackground) PaintLayerBackground(Dest, ClipRect, true, l);
    TResampleFilter filter = rfNone;
    // No filter is used while the delay count runs, nor for a layer without a size of its own at
    // 100 percent, where there is nothing to scale.
    if (FFilterDelayCount <= 0 && (l->Width != 0 || l->Height != 0 || FZoomX != 100 || FZoomY != 100))
      filter = l->UseResampleFilter ? l->ResampleFilter : FZoomFilter;

    // Layers in step with the view, or a base layer without own size and position, take the view's
    // rectangles, so the zoom tables and the row cache apply to them. The others are placed by
    // their own position and size.
    if (FLayersSync || (i == 0 && l->Width == 0 && l->Height == 0 && l->PosX == 0 && l->PosY == 0)) {
      const TIELayerRect dst{FOffsetX, FOffsetY, FDispW, FDispH};
      const TIELayerRect src{FFirstBmpX, FFirstBmpY, FBmpVisW, FBmpVisH};
      RenderLayer(*bmp, *Dest, dst, src, l, filter, true, FBackgroundStyle == iebsSolid && first, ClipRect,
                  RowCache);
      l->SetDrawnRect(FOffsetX, FOffsetY, FOffsetX + FDispW, FOffsetY + FDispH);
      l->LastDestRect = dst;
      l->LastSrcRect = src;
    } else {
      // Has to come before the bitmap's size is read, because MagnifyLayer may resize it. Layer 0
      // is left out, being the picture that others magnify.
      if (i > 0 && l->Magnify.Enabled && l->Magnify.Rate >= 1) MagnifyLayer(Dest, l, filter);
      const Integer bw = bmp->GetWidth(), bh = bmp->GetHeight();
      Integer x = XBmp2Scr(l->PosX), y = YBmp2Scr(l->PosY);
      const Integer lw = l->GetWidth(), lh = l->GetHeight();
      // Taken as the difference of two converted edges instead of a scaled width, so layers that
      // touch in image coordinates also touch on screen.
      Integer w = XBmp2Scr(l->PosX + lw) - x, h = YBmp2Scr(l->PosY + lh) - y;
      TIELayerRect src{0, 0, bw, bh};
      // Stored before cropping, so box and grips surround the whole layer even where part of it is
      // cut off.
      l->SetDrawnRect(x, y, x + w, y + h);
      if (l->Cropped) {
        const Integer drawnW = w, drawnH = h;
        const Integer w0 = GetLayer(0)->Bitmap->GetWidth(), h0 = GetLayer(0)->Bitmap->GetHeight();
        // Cuts what lies left of the base image. A 200 pixel bitmap shown 100 wide at -20 starts
        // at source column 40 with 160 left, and is drawn from image column 0.
        if (XScr2Bmp(x) < 0 && lw != 0) {
          src.x = -IECut(static_cast<double>(bw) / lw * l->PosX);
          src.width = bw - src.x;
          x = XBmp2Scr(0);
          w = XBmp2Scr(l->PosX + lw) - x;
        }
        // Uses the width before cropping, so the scale stays that of the whole layer: 200 pixels
        // over drawnW 100 and a remaining w of 60 give 120 source pixels.
        if (w0 < XScr2Bmp(x + w) && drawnW != 0) {
          w = XBmp2Scr(w0) - x;
          src.width = IECut(static_cast<double>(bw) / drawnW * w);
        }
        if (YScr2Bmp(y) < 0 && lh != 0) {
          src.y = -IECut(static_cast<double>(bh) / lh * l->PosY);
          src.height = bh - src.y;
          y = YBmp2Scr(0);
          h = YBmp2Scr(l->PosY + lh) - y;
        }
        if (h0 < YScr2Bmp(y + h) && drawnH != 0) {
          h = YBmp2Scr(h0) - y;
          src.height = IECut(static_cast<double>(bh) / drawnH * h);
        }
      }
      const TIELayerRect dst{x, y, w, h};
      RenderLayer(*bmp, *Dest, dst, src, l, filter, false, false, ClipRect, nullptr);
      l->LastDestRect = dst;
      l->LastSrcRect = src;
    }
    if (DrawBoxes) DrawLayerBoxAndGrips(Dest, i);
    mask.reset();
    first = false;
  }
  // No layer was drawn, so false is passed: the test for a covering image must not suppress the
  // background.
  if (first && DrawBackground) PaintLayerBackground(Dest, ClipRect, false, GetLayer(0));
  if (DrawBoxes) {
    // Drawn after the last layer so that no layer covers the marking; the mask is mapped through
    // the current layer's rectangles.
    if (FOutlineDrawingEnabled && FOwnOutline->Visible && !FSelectionMask->IsEmpty()) {
      TIELayer* cur = GetCurrentLayer();
      const TIELayerRect d = cur ? cur->LastDestRect : TIELayerRect{};
      const TIELayerRect s = cur ? cur->LastSrcRect : TIELayerRect{};
      if (FSelectionOptions.Contains(iesoFilled))
        FSelectionMask->DrawInverted(Dest->GetCanvas(), d.x, d.y, d.width, d.height, s.x, s.y, s.width, s.height);
      if (FSelectionOptions.Contains(iesoMarkOuter))
        FSelectionMask->DrawOutside(Dest->GetTBitmap(), d.x, d.y, d.width, d.height, s.x, s.y, s.width, s.height);
    }
    DrawPixelGrid(Dest);
  }
}

// The order is fixed: corners clockwise from the top left, then the middles of left, right, top
// and bottom. For a layer from 100 to 200 and 50 to 90, index 4 is centred on (100, 70) and spans
// 96 to 104 by 66 to 74.
void TIEImageView::GetLayerGrips(Integer Layer, TRect (&Rects)[8]) {
  const TRect r = GetLayer(Layer)->DrawnRect();
  const TPoint p[8] = {{r.left, r.top},
                       {r.right, r.top},
                       {r.right, r.bottom},
                       {r.left, r.bottom},
                       {r.left, (r.top + r.bottom) / 2},
                       {r.right, (r.top + r.bottom) / 2},
                       {(r.left + r.right) / 2, r.top},
                       {(r.left + r.right) / 2, r.bottom}};
  for (int i = 0; i < 8; ++i) Rects[i] = TRect{p[i].x - 4, p[i].y - 4, p[i].x + 4, p[i].y + 4};
}

// Returns the index in GetLayerGrips plus 1, as 0 stands for no grip. On a small layer the squares
// overlap, and the first match lets corners win over sides.
Integer TIEImageView::LayerGripAt(Integer X, Integer Y) {
  if (GetCurrentLayer() == nullptr) return 0;
  TRect grips[8];
  GetLayerGrips(FLayersCurrent, grips);
  for (int i = 0; i < 8; ++i)
    if (X >= grips[i].left && X <= grips[i].right && Y >= grips[i].top && Y <= grips[i].bottom) return i + 1;
  return 0;
}

void TIEImageView::DrawLayerBoxAndGrips(TIEBitmap* Dest, Integer Index) {
  TIELayer* l = GetLayer(Index);
  if (Index != FLayersCurrent) return;
  const TRect r = l->DrawnRect();
  if (l->VisibleBox) {
    TBitmap* tb = Dest->GetTBitmap();
    TCanvas* c = Dest->GetCanvas();
    if (FMouseInteract.Contains(miMoveLayers) || FMouseInteract.Contains(miResizeLayers)) {
      if (OnDrawLayerBox) {
        OnDrawLayerBox(this, tb, Index);
      } else {
        // Inverting what lies below keeps the box visible on both dark and light images.
        c->Pen()->SetStyle(psDot);
        c->Pen()->SetMode(pmNot);
        c->Pen()->SetWidth(1);
        c->Brush()->SetStyle(bsClear);
        c->Rectangle(r);
      }
    }
    if (FMouseInteract.Contains(miResizeLayers) && !l->Locked) {
      TRect grips[8];
      GetLayerGrips(Index, grips);
      for (int i = 0; i < 8; ++i) {
        if (OnDrawLayerGrip) {
          // The handler receives the index from 0 to 7, one less than the number LayerGripAt
          // returns.
          OnDrawLayerGrip(this, tb, Index, i, grips[i]);
          continue;
        }
        // The box may have left the shared canvas with a dotted, inverting pen and a clear brush,
        // so pen and brush are set again.
        c->Pen()->SetStyle(psSolid);
        c->Pen()->SetMode(pmCopy);
        c->Pen()->SetColor(clBlack);
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(clWhite);
        // Rectangle leaves out the right and bottom edge; the added 1 makes the drawn square match
        // the one LayerGripAt tests.
        c->Rectangle(grips[i].left, grips[i].top, grips[i].right + 1, grips[i].bottom + 1);
      }
    }
  }
  // Rows are written as three byte pixels, so other pixel formats have to be kept out.
  if (l->DrawOuter && Dest->GetPixelFormat() == ie24RGB) {
    // A checker of grey outside the layer.
    const TIERGBTriple grey{97, 97, 97};
    for (Integer y = 0; y < Dest->GetHeight(); ++y) {
      auto* row = reinterpret_cast<TIERGBTriple*>(Dest->GetScanline(y));
      const bool inRows = y >= r.top && y < r.bottom;
      // Starting at y & 1 shifts odd rows by one: row 0 colours columns 0, 2, 4, row 1 columns 1,
      // 3, 5.
      for (Integer x = y & 1; x < Dest->GetWidth(); x += 2)
        if (!inRows || x < r.left || x >= r.right) row[x] = grey;
    }
  }
}

void TIEImageView::DrawPixelGrid(TIEBitmap* Dest) {
  TIELayer* l = GetCurrentLayer();
  if (!FPixelGrid || l == nullptr || !l->Visible) return;
  const double threshold = ImageViewUnitValues().PixelGridZoomThreshold;
  // It is enough that one of the two zooms reaches the threshold.
  if (FZoomX < threshold && FZoomY < threshold) return;
  if (FIEBitmap->GetWidth() <= 1 && FIEBitmap->GetHeight() < 2) return;
  const TIELayerRect d = l->LastDestRect, s = l->LastSrcRect;
  if (s.width <= 0 || s.height <= 0) return;
  TCanvas* c = Dest->GetCanvas();
  if (ImageViewUnitValues().XorPen != nullptr) c->SetPen(ImageViewUnitValues().XorPen);
  // Each line is worked out from its index, so rounding errors do not add up. Ten source pixels
  // drawn 80 wide from 5 give eleven lines, at 5, 13 and so on up to 85.
  for (Integer g = 0; g <= s.width; ++g) {
    const Integer x = IENear(d.x + static_cast<double>(g) * d.width / s.width);
    c->MoveTo(x, d.y);
    c->LineTo(x, d.y + d.height);
  }
  for (Integer g = 0; g <= s.height; ++g) {
    const Integer y = IENear(d.y + static_cast<double>(g) * d.height / s.height);
    c->MoveTo(d.x, y);
    c->LineTo(d.x + d.width, y);
  }
}

// Fills the layer's own bitmap with the enlarged picture and shapes its alpha; DrawLayersTo then
// draws it like an ordinary layer. The former contents of the bitmap are overwritten.
void TIEImageView::MagnifyLayer(TIEBitmap* Dest, TIELayer* Layer, TResampleFilter Filter) {
  TIEBitmap* b = Layer->Bitmap;
  if (FLayerGrip == 0 && Layer->Width > 0 && Layer->Height > 0 &&
      (b->GetWidth() != Layer->Width || b->GetHeight() != Layer->Height))
    b->Resize(Layer->Width, Layer->Height, GetBackground(), 255, 0, 0);
  const Integer w = b->GetWidth(), h = b->GetHeight();
  if (w == 0 || h == 0) return;
  // The area to show, in screen pixels around the layer's centre. With 200 pixels, Rate 2 and a
  // zoom factor of 1 it is 100 wide; a layer at screen x 50 has its centre at 150, so the area
  // starts at 100.
  const Integer aw = IECut(w / (Layer->Magnify.Rate / FZoomD100X));
  const Integer ah = IECut(h / (Layer->Magnify.Rate / FZoomD100Y));
  const Integer cx = XBmp2Scr(Layer->PosX) + IECut(w * FZoomD100X / 2);
  const Integer cy = YBmp2Scr(Layer->PosY) + IECut(h * FZoomD100Y / 2);
  const Integer ax = cx - aw / 2, ay = cy - ah / 2;
  if (Layer->Magnify.Source == 0) {
    b->SetPixelFormat(ie24RGB);
    const Integer bx = XScr2Bmp(ax), by = YScr2Bmp(ay);
    const Integer bw = XScr2Bmp(ax + aw) - bx + 1, bh = YScr2Bmp(ay + ah) - by + 1;
    TIEBitmap* base = GetLayer(0)->Bitmap;
    // If the area reaches beyond the base image, nothing is copied and the layer keeps its last
    // picture.
    if (bx >= 0 && by >= 0 && bx + bw <= base->GetWidth() && by + bh <= base->GetHeight()) {
      b->Fill(0);
      base->DrawToTIEBitmap(*b, 0, 0, w, h, bx, by, bw, bh, 255, Filter);
    }
  } else {
    // Reads from Dest, so it shows the background and the layers drawn so far, not those above.
    // The bitmap needs a canvas for BitBlt, and the sync afterwards takes the result over.
    b->SetLocation(ieTBitmap);
    b->SetPixelFormat(ie24RGB);
    BitBlt(b->GetCanvas()->Handle(), 0, 0, w, h, Dest->GetCanvas()->Handle(), ax, ay, SRCCOPY);
    b->SyncFromTBitmap();
  }
  TIEBitmap* alpha = b->GetAlphaChannel();
  if (Layer->Magnify.Style == 0) {
    alpha->Fill(255);
  } else {
    alpha->Fill(0);
    for (Integer y = 0; y < h; ++y) {
      // The ellipse inscribed in (0, 0, w - 1, h - 1), filled opaque.
      const double ry = (h - 1) / 2.0, rx = (w - 1) / 2.0;
      // With h 101 and w 201, row 10 has dy -0.8, so half is 0.6 * 100 = 60 and columns 40 to 160
      // become opaque.
      const double dy = ry > 0 ? (y - ry) / ry : 0;
      if (dy * dy > 1) continue;
      const double half = rx * std::sqrt(1 - dy * dy);
      const Integer x0 = std::max(0, IENear(rx - half)), x1 = std::min(w - 1, IENear(rx + half));
      Byte* row = alpha->GetScanline(y);
      for (Integer x = x0; x <= x1; ++x) row[x] = 255;
    }
  }
  // PaintLayerBackground takes a Full channel as opaque without looking at its values, which would
  // be wrong for the ellipse.
  alpha->Full = false;
}

// ---- layers at 100 percent ----

void TIEImageView::LayersDrawTo(TIEBitmap* Dest) {
  TIELayer* l0 = GetLayer(0);
  // The bitmap grows to the right and bottom for uncropped layers: a base 400 wide and a layer 100
  // wide at 350 need 450. Cropped layers end at the base image and add nothing.
  Integer right = l0->PosX + l0->GetWidth(), bottom = l0->PosY + l0->GetHeight();
  for (auto& l : FLayers)
    if (!l->Cropped) {
      right = std::max(right, l->PosX + l->GetWidth());
      bottom = std::max(bottom, l->PosY + l->GetHeight());
    }
  Dest->Allocate(right, bottom, ie24RGB);
  Dest->Fill(GetBackground());
  // The view's own fields are borrowed to draw at 100 percent from the top left. Offsets, visible
  // size and extent are not saved; Update comes last, once zoom and position are back.
  const Integer saveW = FIEBitmapWidth, saveH = FIEBitmapHeight, saveVX = FViewX, saveVY = FViewY;
  const double saveZX = FZoomX, saveZY = FZoomY;
  FZoomX = FZoomY = 100;
  // The ratios are derived from the zoom, so they are computed again after each change of it, here
  // and on the way back.
  RecomputeZoomRatios();
  FViewX = FViewY = 0;
  FOffsetX = FOffsetY = 0;
  const Integer w0 = l0->Bitmap->GetWidth(), h0 = l0->Bitmap->GetHeight();
  FVisibleW = FExtentX = FIEBitmapWidth = w0;
  FVisibleH = FExtentY = FIEBitmapHeight = h0;
  // No row cache is passed, because FBackBufferRows belongs to the back buffer and not to Dest.
  DrawLayersTo(Dest, nullptr, nullptr, false, false);
  FIEBitmapWidth = saveW;
  FIEBitmapHeight = saveH;
  FViewX = saveVX;
  FViewY = saveVY;
  FZoomX = saveZX;
  FZoomY = saveZY;
  RecomputeZoomRatios();
  Update();
}

// ---- messages ----

void TIEImageView::WMPaint(TMessage& M) {
  if (FImageIO != nullptr) {
    TIEDirectShow* ds = FImageIO->GetDShowParams();
    if (ds->RenderToView && ds->GetGraphState() != 0) ds->RepaintVideo(WindowHandle(), Canvas()->Handle());
  }
  Inherited(TIEImageView::StaticClass(), M);
}

void TIEImageView::WMSize(TMessage& M) {
  Inherited(TIEImageView::StaticClass(), M);
  // During a layout the new size is accepted, but the transition is not stopped and no update is
  // made.
  if (FLayoutRunning) return;
  FTransition->Stop();
  Update();
}

void TIEImageView::WMSetFocus(TMessage& M) {
  Inherited(TIEImageView::StaticClass(), M);
  Invalidate();
}

void TIEImageView::WMKillFocus(TMessage& M) {
  Inherited(TIEImageView::StaticClass(), M);
  Invalidate();
}

// Windows is not asked to fill the background, which would flicker before the back buffer is
// copied over it.
void TIEImageView::WMEraseBkgnd(TMessage& M) { M.Result = 0; }

void TIEImageView::WMNCPaint(TMessage& M) { Inherited(TIEImageView::StaticClass(), M); }


bool TIEImageView::PaletteChanged(bool Foreground) {
  TCustomForm* main = Application != nullptr ? Application->MainForm() : nullptr;
  // DrawDibRealize returns how many palette entries changed; with 0 the picture is still right and
  // no repaint is needed. Its last argument asks for a background palette, hence the reversed
  // flag.
  if (main != nullptr && main->Canvas() != nullptr &&
      DrawDibRealize(FDrawDibHandle, main->Canvas()->Handle(), Foreground ? FALSE : TRUE) == 0)
    return true;
  Invalidate();
  return true;
}

void TIEImageView::IEMDShowNewFrame(TMessage& M) {
  // The message carries the sender's address, so the object must still exist when the message
  // arrives.
  auto* ds = reinterpret_cast<TIEDirectShow*>(M.LParam);
  if (ds != nullptr && ds->Connected() && OnDShowNewFrame) OnDShowNewFrame(this);
}

void TIEImageView::IEMDShowEvent(TMessage& M) {
  auto* ds = reinterpret_cast<TIEDirectShow*>(M.LParam);
  if (ds != nullptr && ds->Connected() && OnDShowEvent) OnDShowEvent(this);
}
