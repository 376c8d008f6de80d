/*
 * Stacks copies of the view's image and copies the newest back without removing it, so older ones
 * are never restored.
 */
#include "app/measure/MeasureUndo.h"

void TSnapshotUndo::SaveUndo(const AnsiString& Caption) {
  TIEBitmap& image = FView.Image();
  if (image.GetWidth() < 2 || image.GetHeight() < 2) return;
  auto copy = std::make_unique<TIEBitmap>();
  copy->Assign(image);
  FSnapshots.push_back({Caption, std::move(copy)});
}

void TSnapshotUndo::Undo() {
  if (!FSnapshots.empty()) FView.Image().Assign(*FSnapshots.back().Image);
}
