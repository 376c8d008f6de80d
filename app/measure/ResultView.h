#pragma once
// The result view as the measurement uses it: the image it works on, the selection mask that the
// mask passes write, and the view's calls around them. The main window hands in its result view;
// TBitmapResultView stands for a view when the measurement runs without a window.
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/mask/TIEMask.h"
#include "platform/rtl/Stream.h"

class TResultView {
 public:
  virtual ~TResultView() = default;
  virtual TIEBitmap& Image() = 0;
  // The selection mask, as large as the image.
  virtual TIEMask& SelectionMask() = 0;
  // The view is blanked and its objects removed.
  virtual void Clear() = 0;
  // The view takes a copy of Source.
  virtual void Assign(TIEBitmap& Source) = 0;
  // The mask, as the mask passes left it, becomes the selection.
  virtual void EndSelect() = 0;
  // The selection is removed and the mask emptied.
  virtual void Deselect() = 0;
  // The selection is written at the stream's position, and read back from there to become the
  // selection again (the image keeping its size in between).
  virtual void SaveSelectionToStream(TStream& Stream) = 0;
  virtual void LoadSelectionFromStream(TStream& Stream) = 0;
  // Painting is held while the filters work on the image, and the view repainted.
  virtual void LockUpdate() = 0;
  virtual void UnlockUpdate() = 0;
  virtual void Update() = 0;
};

// An image and a 1-bit mask of its size, with nothing to paint. Its selection streams hold the
// mask alone: size, depth, box, Full flag and rows.
class TBitmapResultView : public TResultView {
 public:
  TIEBitmap& Image() override { return FImage; }
  TIEMask& SelectionMask() override { return FMask; }
  void Clear() override;
  void Assign(TIEBitmap& Source) override;
  void EndSelect() override {}
  void Deselect() override { FMask.Empty(); }
  void SaveSelectionToStream(TStream& Stream) override;
  void LoadSelectionFromStream(TStream& Stream) override;
  void LockUpdate() override {}
  void UnlockUpdate() override {}
  void Update() override {}

 private:
  TIEBitmap FImage;
  TIEMask FMask;
};
