/*
 * Assigning an image also gives the mask a new allocation of the image's size. The selection
 * travels through a stream as eight Integers followed by the mask's rows, so saving and loading
 * must agree on that order.
 */
#include "app/measure/ResultView.h"

void TBitmapResultView::Clear() {
  FImage.FreeImage(true);
  FMask.FreeBits();
}

void TBitmapResultView::Assign(TIEBitmap& Source) {
  FImage.Assign(Source);
  FMask.AllocateBits(FImage.GetWidth(), FImage.GetHeight(), 1);
}

void TBitmapResultView::SaveSelectionToStream(TStream& Stream) {
  const Integer head[8] = {FMask.Width(), FMask.Height(), FMask.BitsPerPixel(), FMask.X1,
                           FMask.Y1,      FMask.X2,       FMask.Y2,            FMask.Full ? 1 : 0};
  Stream.WriteBuffer(head, sizeof head);
  for (Integer y = 0; y < FMask.Height(); ++y) Stream.WriteBuffer(FMask.GetScanline(y), FMask.RowLen());
}

void TBitmapResultView::LoadSelectionFromStream(TStream& Stream) {
  Integer head[8];
  Stream.ReadBuffer(head, sizeof head);
  // Height and RowLen come from the mask itself, so it must take its size before the rows are
  // read.
  FMask.AllocateBits(head[0], head[1], head[2]);
  for (Integer y = 0; y < FMask.Height(); ++y) Stream.ReadBuffer(FMask.GetScanline(y), FMask.RowLen());
  FMask.X1 = head[3];
  FMask.Y1 = head[4];
  FMask.X2 = head[5];
  FMask.Y2 = head[6];
  FMask.Full = head[7] != 0;
}
