// The panel's second layer: background (shadow, fill or gradient, back image, frame), the back
// picture placements, the XOR zoom rectangle and the stored legacy zoom settings.
#include "chart/panel/PlotPanelExtended.h"

#include "platform/rtl/Reader.h"
#include "platform/rtl/Writer.h"

DEFINE_METACLASS(TCustomPlotPanelExtended)

TCustomPlotPanelExtended::TCustomPlotPanelExtended(TComponent* AOwner) : TCustomPlotPanel(AOwner) {
  FAllowPanning = pmBoth;
  FZoom = std::make_unique<TPlotZoom>();
}

TCustomPlotPanelExtended::~TCustomPlotPanelExtended() {
  FZoom.reset();
  FGradient.reset();
  FBackImage.reset();
}

// Created on first use, even through a const panel, so calling this just to look has a side
// effect. Code that only needs to know whether a gradient exists tests FGradient, as
// FillPanelBackground does.
TPlotGradient* TCustomPlotPanelExtended::Gradient() const {
  auto* self = const_cast<TCustomPlotPanelExtended*>(this);
  if (!FGradient) FGradient = std::make_unique<TPlotGradient>([self](TObject* S) { self->HandleCanvasChange(S); });
  return FGradient.get();
}

void TCustomPlotPanelExtended::SetGradient(TPlotGradient* Value) {
  if (!Value) FGradient.reset();
  else Gradient()->Assign(Value);
}

TBackImage* TCustomPlotPanelExtended::BackImage() const {
  if (!FBackImage) {
    auto* self = const_cast<TCustomPlotPanelExtended*>(this);
    FBackImage = std::make_unique<TBackImage>();
    FBackImage->OnChange = [self](TObject* S) { self->HandleCanvasChange(S); };
  }
  return FBackImage.get();
}

void TCustomPlotPanelExtended::SetBackImage(TBackImage* Value) {
  if (!Value) {
    FBackImage.reset();
    // Removing the image leaves no object to report the change, so the repaint is asked for here;
    // the other branch leaves that to OnChange.
    Invalidate();
  } else {
    BackImage()->Assign(Value);
  }
}

bool TCustomPlotPanelExtended::HasBackImage() const { return FBackImage && FBackImage->Graphic(); }
bool TCustomPlotPanelExtended::GetBackImageInside() const { return HasBackImage() && FBackImage->GetInside(); }
// Creates the back image if there is none, so the setting is kept for a picture loaded later.
// SetBackImageTransp acts on the graphic itself and is ignored without one.
void TCustomPlotPanelExtended::SetBackImageInside(bool Value) { BackImage()->SetInside(Value); }

bool TCustomPlotPanelExtended::GetBackImageTransp() const {
  return HasBackImage() && FBackImage->Graphic()->Transparent();
}
void TCustomPlotPanelExtended::SetBackImageTransp(bool Value) {
  if (HasBackImage()) FBackImage->Graphic()->SetTransparent(Value);
}

void TCustomPlotPanelExtended::SetZoom(TPlotZoom* Value) { FZoom->Assign(Value); }

void TCustomPlotPanelExtended::Assign(TPersistent* Source) {
  if (auto* p = dynamic_cast<TCustomPlotPanelExtended*>(Source)) {
    // Passes the raw pointers, which may be null: a source without an image or gradient then
    // clears the target's, and none is created in the source as BackImage() or Gradient() would
    // do.
    SetBackImage(p->FBackImage.get());
    SetGradient(p->FGradient.get());
    FAllowPanning = p->FAllowPanning;
    SetZoom(p->FZoom.get());
  }
  TCustomPlotPanel::Assign(Source);
}

void TCustomPlotPanelExtended::UndoZoom() {
  // The handler runs while ZoomApplied is still true, so it can tell whether there was a zoom to
  // undo.
  if (OnUndoZoom) OnUndoZoom(this);
  Invalidate();
  ZoomApplied = false;
}

// ---- background ----

void TCustomPlotPanelExtended::DrawPanelBackground(const TRect& Rect) {
  TRect r = Rect;
  TCanvas3D* c = Canvas3D();
  c->DisableRotation();
  if (FShadow->GetVisible() && FShadow->GetSize() != 0) {
    const TColor parent = ColorToRGB(Parent() ? Parent()->GetColor() : GetColor());
    // The shadow leaves the panel's body smaller than Rect, so the strip around it is first
    // painted in the parent's colour to look like the surface behind.
    FillPanelColor(r, parent, 0);
    const int h = FShadow->GetHorizSize(), v = FShadow->GetVertSize();
    // Makes room on the side the shadow falls to. With h = 5 the right edge moves in 11 for the
    // shadow and back out 1 afterwards, 10 in all; with h = -5 the left edge moves in 6 instead.
    if (h > 0) r.right -= 2 * h + 1;
    else r.left += 1 - h;
    if (v > 0) r.bottom -= 2 * v + 1;
    else r.top += 1 - v;
    FShadow->WholeShapeShadow = FBorderRound != 0;
    FShadow->Draw(c, r, 0, FBorderRound);
    if (h > 0) ++r.right;
    if (v > 0) ++r.bottom;
  }
  FillPanelBackground(r);
  if (HasBackImage() && !FBackImage->GetInside()) DrawBackImage(r, 0);
  DrawPanelFrame(r);
  c->EnableRotation();
}

void TCustomPlotPanelExtended::FillPanelBackground(const TRect& Rect) {
  Canvas3D()->DisableRotation();
  if (FGradient && FGradient->GetVisible()) FGradient->Draw(Canvas3D(), Rect, FBorderRound);
  else FillPanelColor(Rect, GetColor(), FBorderRound);
  Canvas3D()->EnableRotation();
}

void TCustomPlotPanelExtended::FillPanelColor(const TRect& Rect, TColor Colour, int Corner) {
  if (IsPrinting && !PanelDecorWhenPrinting) return;
  // With clNone nothing is painted, and what the target canvas already holds shows through.
  if (Colour == clNone) return;
  TCanvas3D* c = Canvas3D();
  c->Brush->SetColor(Colour);
  c->Brush->SetStyle(bsSolid);
  c->Pen->SetStyle(psClear);
  if (Corner != 0) c->RoundRectRect(Rect, Corner, Corner);
  else c->EraseBackground(Rect);
}

void TCustomPlotPanelExtended::DrawBackImage(const TRect& Rect, int Z) {
  if (HasBackImage()) DrawBackPicture(FBackImage.get(), this, Rect, Z);
}

// Z chooses how the picture is placed. At zero or less it is drawn flat in Rect; deeper in an
// orthogonal view Rect is projected first and the drawing stays flat; deeper in any other view
// each piece goes through stretch3D.
void DrawBackPicture(TBackImage* Picture, TCustomPlotPanel* Panel, const TRect& Rect, int Z) {
  TGraphic* g = Picture->Filtered();
  if (!g) return;
  TCanvas3D* c = Panel->Canvas3D();
  auto* gdi = dynamic_cast<TPlotCanvas3D*>(c);
  const bool orthogonal = Panel->View3DOptions()->GetOrthogonal();
  TRect r = Rect;
  auto stretch3D = [&](const TRect& R) {
    if (gdi) gdi->StretchDraw3D(R, g, 2, Z);
    else c->StretchDraw(c->ProjectRect(R, Z), g);
  };
  if (Picture->GetMode() == pbmStretch) {
    if (Z <= 0) {
      c->StretchDraw(r, g);
    } else if (!orthogonal) {
      stretch3D(r);
    } else {
      r = c->ProjectRect(r, Z);
      if (!Panel->GetView3D()) ++r.top;
      c->StretchDraw(r, g);
    }
    // Leaves before any clip is set: a stretched picture fills its rectangle exactly and has
    // nothing to cut off.
    return;
  }
  const bool clip = Panel->ClipAllowed();
  // The clip is set from the rectangle before projection, because ClipBox is given the depth
  // separately. The answer is kept in clip so that RemoveClip at the end matches it.
  if (clip) {
    if (Z != 0) c->ClipBox(r, 0, Panel->ChartDepth);
    else c->ClipRectangle(r);
  }
  if (Z > 0 && orthogonal) {
    r = c->ProjectRect(r, Z);
    if (!Panel->GetView3D()) ++r.top;
  }
  const int w = r.right - r.left, h = r.bottom - r.top;
  const bool flat = Z <= 0 || orthogonal;
  const int pw = Picture->Width(), ph = Picture->Height();
  if (Picture->GetMode() == pbmTile) {
    // A picture with no width or height would never advance the loops. The last tiles may reach
    // past the edge: with w = 100 and pw = 40 the third runs to 120, and the clip, where allowed,
    // cuts it at 100.
    if (pw > 0 && ph > 0)
      for (int y = 0; y < h; y += ph)
        for (int x = 0; x < w; x += pw) {
          if (flat) c->Draw(r.left + x, r.top + y, g);
          else stretch3D(TRect{r.left + x, r.top + y, r.left + x + pw, r.top + y + ph});
        }
  } else {
    // A centred or custom placed picture may leave part of the rectangle bare, so the panel's
    // background is painted under it first; tiles cover it all.
    if (auto* ext = dynamic_cast<TCustomPlotPanelExtended*>(Panel)) ext->FillPanelBackground(r);
    if (Picture->GetMode() == pbmCustom) {
      r.left += Picture->GetLeft();
      r.top += Picture->GetTop();
      r.right = r.left + pw;
      r.bottom = r.top + ph;
    } else {
      // Centres by shrinking or growing both sides: w = 100 and pw = 60 gives -20, so 20 pixels
      // are left free on each side, and a wider picture sticks out evenly. An odd difference
      // leaves the rectangle a pixel off, which only shows in stretch3D, as the flat drawing uses
      // just the corner.
      InflateRect(&r, (pw - w) / 2, (ph - h) / 2);
    }
    if (flat) c->Draw(r.left, r.top, g);
    else stretch3D(r);
  }
  if (clip) c->RemoveClip();
}

// ---- zoom rectangle ----

void TCustomPlotPanelExtended::DrawZoomRectangle() {
  TCanvas3D* c = Canvas3D();
  // The subtraction below is a bitwise complement only for a plain RGB value, so system colours
  // are resolved first.
  const TColor back = ColorToRGB(PanelBackColor());
  TPlotZoomBrush* brush = FZoom->BrushIfAny();
  if (brush) SetCanvasBrush(TColor(brush->GetColor() ^ (0xFFFFFF - back)), brush, back);
  else c->Brush->SetStyle(bsClear);
  TPlotZoomPen* pen = FZoom->Pen();
  pen->SetMode(pmNotXor);
  // Mixed this way the line shows in the pen's own colour over the panel's background. With back
  // 0xC0C0C0 and pen 0x0000FF the pen is set to 0x3F3FC0; pmNotXor over the background gives
  // NOT(0xFFFF00) = 0x0000FF.
  c->ApplyPenColor(pen, TColor(pen->GetColor() ^ (0xFFFFFF - back)));
  if (!brush || brush->GetStyle() == bsClear) c->SelectBackMode(TRANSPARENT);
  c->Rectangle(FZoom->AnchorX, FZoom->AnchorY, FZoom->CornerX, FZoom->CornerY);
}

// ---- stored legacy settings ----

void TCustomPlotPanelExtended::DefineProperties(TFiler* Filer) {
  TCustomPlotPanel::DefineProperties(Filer);
  // The old zoom properties are read into FZoom and, with no writer, never stored again under
  // these names.
  Filer->DefineProperty("AllowZoom", [this](TReader* R) { FZoom->Allow = R->ReadBoolean(); }, nullptr, false);
  Filer->DefineProperty("AnimatedZoom", [this](TReader* R) { FZoom->Animated = R->ReadBoolean(); }, nullptr, false);
  Filer->DefineProperty("AnimatedZoomSteps", [this](TReader* R) { FZoom->AnimatedSteps = R->ReadInteger(); },
                        nullptr, false);
  // Stored only when a side differs from 15, the default in the class declaration. The two must
  // change together, or forms saved without the property would load with other margins.
  const bool margins = PrintMargins.left != 15 || PrintMargins.top != 15 || PrintMargins.right != 15 ||
                       PrintMargins.bottom != 15;
  Filer->DefineProperty(
      "PrintMargins",
      [this](TReader* R) {
        R->ReadListBegin();
        PrintMargins.left = R->ReadInteger();
        PrintMargins.top = R->ReadInteger();
        PrintMargins.right = R->ReadInteger();
        PrintMargins.bottom = R->ReadInteger();
        R->ReadListEnd();
      },
      [this](TWriter* W) {
        // The four numbers carry no names, so they must be written in the order the reader takes
        // them: left, top, right, bottom.
        W->WriteListBegin();
        W->WriteInteger(PrintMargins.left);
        W->WriteInteger(PrintMargins.top);
        W->WriteInteger(PrintMargins.right);
        W->WriteInteger(PrintMargins.bottom);
        W->WriteListEnd();
      },
      margins);
}
