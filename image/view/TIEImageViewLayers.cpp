// The view's layer list: current layer, adding, removing, hit testing and the layer sync.
#include <algorithm>

#include "image/model/bitmap/IEBitmap.h"
#include "image/view/TIEImageView.h"
#include "platform/forms/Bitmap.h"

// Gives null while FLayersCurrent is -1, the value LayersRemove and LayersClear set for a moment.
TIELayer* TIEImageView::GetCurrentLayer() const {
  if (FLayersCurrent < 0 || FLayersCurrent >= GetLayersCount()) return nullptr;
  return FLayers[static_cast<std::size_t>(FLayersCurrent)].get();
}

// Must run before FLayersCurrent or FIEBitmap changes, or the old image pointer would land in the
// wrong layer. With no current layer it does nothing.
void TIEImageView::StoreCurrentIntoLayer() {
  if (TIELayer* layer = GetCurrentLayer()) layer->Bitmap = FIEBitmap;
}

void TIEImageView::SetLayersCurrent(Integer Index) {
  if (Index < 0 || Index >= GetLayersCount() || Index == FLayersCurrent) return;
  StoreCurrentIntoLayer();
  // The selection goes with the change: saved, then re-based on the new layer's position and size.
  const bool carry = FSelected;
  if (carry) PushSelection();
  // Steps down past unselectable layers: asked for 3 when 3 and 2 are unselectable, it settles on
  // 1. Layer 0 is accepted even if unselectable, so the loop ends.
  FLayersCurrent = Index;
  while (!FLayers[static_cast<std::size_t>(FLayersCurrent)]->Selectable && FLayersCurrent > 0) --FLayersCurrent;
  FIEBitmap = FLayers[static_cast<std::size_t>(FLayersCurrent)]->Bitmap;
  if (carry) PopSelection(true, 2);
  CallBitmapChangeEvents();
  Update();
}

// Unlike SetLayersCurrent, it takes the exact index, selectable or not, and neither carries the
// selection over nor calls Update.
void TIEImageView::SetLayersCurrentForIO(Integer Index) {
  if (Index < 0 || Index >= GetLayersCount() || Index == FLayersCurrent) return;
  StoreCurrentIntoLayer();
  FLayersCurrent = Index;
  FIEBitmap = FLayers[static_cast<std::size_t>(Index)]->Bitmap;
  CallBitmapChangeEvents();
}

Integer TIEImageView::LayersAdd() {
  StoreCurrentIntoLayer();
  FLayers.push_back(std::make_unique<TIELayer>(this, false, FIEBitmap));
  const Integer index = GetLayersCount() - 1;
  SetLayersCurrent(index);
  Clear();
  return index;
}

void TIEImageView::LayersRemove(Integer Index) {
  const Integer count = GetLayersCount();
  if (count < 2 || Index < 0 || Index >= count) return;
  const bool maskAbove = Index + 1 < count && FLayers[static_cast<std::size_t>(Index + 1)]->IsMask;
  // A mask above the only other layer would leave no layer: the list is kept as it is.
  if (maskAbove && count == 2) return;
  StoreCurrentIntoLayer();
  // Follows the current layer while the list shrinks: with current 3, removing layer 1 and its
  // mask at 2 brings it down to 1.
  Integer current = FLayersCurrent;
  bool currentRemoved = false;
  auto erase = [&](Integer i) {
    if (i == current)
      currentRemoved = true;
    else if (i < current)
      --current;
    FLayers.erase(FLayers.begin() + i);
  };
  // The higher index goes first, so that Index still names the right layer for the second erase.
  if (maskAbove) erase(Index + 1);
  erase(Index);
  const Integer left = GetLayersCount();
  if (currentRemoved) {
    // The -1 does two jobs: SetLayersCurrent can't return early on an equal index, and
    // StoreCurrentIntoLayer can't write the removed layer's image into a remaining one.
    FLayersCurrent = -1;
    SetLayersCurrent(std::min(Index, left - 1));
  } else if (current != FLayersCurrent) {
    FLayersCurrent = -1;
    SetLayersCurrent(current);
  }
}

void TIEImageView::LayersClear() {
  for (Integer i = GetLayersCount() - 1; i >= 1; --i) {
    if (FLayersCurrent == i) FLayersCurrent = -1;
    FLayers.erase(FLayers.begin() + i);
    SetLayersCurrent(0);
    FLayers[0]->Reset();
  }
  Clear();
}

// Searches from the top layer down and returns -1 when none is hit. A fully transparent pixel lets
// the search go on to the layer below, unless iesoSelectTranspLayers is set.
Integer TIEImageView::FindLayerAt(Integer X, Integer Y) {
  for (Integer i = GetLayersCount() - 1; i >= 0; --i) {
    TIELayer* l = FLayers[static_cast<std::size_t>(i)].get();
    if (!l->Selectable || !l->Visible) continue;
    const TRect r = l->DrawnRect();
    if (X < r.left || X > r.right || Y < r.top || Y > r.bottom) continue;
    if (l->Bitmap->HasAlphaChannel() && !FSelectionOptions.Contains(iesoSelectTranspLayers)) {
      const Integer w = l->Bitmap->GetWidth(), h = l->Bitmap->GetHeight();
      if (w == 0 || h == 0) continue;
      const Integer bx = std::clamp(l->ConvXScr2Bmp(X), 0, w - 1);
      const Integer by = std::clamp(l->ConvYScr2Bmp(Y), 0, h - 1);
      if (l->Bitmap->GetAlpha(bx, by) == 0) continue;
    }
    return i;
  }
  return -1;
}

void TIEImageView::SetLayersSync(bool Value) {
  FLayersSync = Value;
  Update();
}

void TIEImageView::LayersSync() {
  // A platform bitmap that changed size behind the current image is picked up by its getters.
  StoreCurrentIntoLayer();
  // Layer 0 gives the size unless syncing applies; then the largest width and height are taken
  // separately, so 100 x 50 and 80 x 90 bring both layers to 100 x 90.
  FIEBitmapWidth = FLayers[0]->Bitmap->GetWidth();
  FIEBitmapHeight = FLayers[0]->Bitmap->GetHeight();
  if (!FLayersSync || GetLayersCount() < 2) return;
  for (auto& l : FLayers) {
    FIEBitmapWidth = std::max(FIEBitmapWidth, l->Bitmap->GetWidth());
    FIEBitmapHeight = std::max(FIEBitmapHeight, l->Bitmap->GetHeight());
  }
  for (auto& l : FLayers) {
    TIEBitmap* b = l->Bitmap;
    if (b->GetWidth() != FIEBitmapWidth || b->GetHeight() != FIEBitmapHeight)
      b->Resize(FIEBitmapWidth, FIEBitmapHeight, GetBackground(), 0, 0, 0);
    if (b->HasAlphaChannel()) {
      TIEBitmap* a = b->GetAlphaChannel();
      if (a->GetWidth() != FIEBitmapWidth || a->GetHeight() != FIEBitmapHeight)
        a->Resize(FIEBitmapWidth, FIEBitmapHeight, 0, 0, 0, 0);
    }
  }
}
