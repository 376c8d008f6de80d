// An image list inside a stored form: its images and their mask as two bitmap blocks.
#include "platform/forms/ImgList.h"
#include "platform/rtl/Filer.h"

namespace {
// The bitmap property's block reader and writer, for the two strips.
struct TBlockBitmap : TBitmap {
  using TBitmap::ReadData;
  using TBitmap::WriteData;
};
}  // namespace

void TImageList::DefineProperties(TFiler* Filer) {
  TComponent::DefineProperties(Filer);
  Filer->DefineBinaryProperty(
      "Bitmap", [this](TStream* S) { ReadImages(S); }, [this](TStream* S) { WriteImages(S); }, Count() > 0);
}

void TImageList::ReadImages(TStream* Stream) {
  TBlockBitmap images, mask;
  images.ReadData(Stream);
  mask.ReadData(Stream);
  if (images.Height() != FHeight || images.Width() == 0 || images.Width() % FWidth != 0 ||
      mask.Width() != images.Width() || mask.Height() != images.Height())
    throw EInvalidGraphic("Image list data is not valid");
  Clear();
  Add(&images, &mask);
}

void TImageList::WriteImages(TStream* Stream) {
  TBlockBitmap images, mask;
  images.SetPixelFormat(pf24bit);
  images.SetSize(FWidth * Count(), FHeight);
  mask.SetMonochrome(true);
  mask.SetSize(FWidth * Count(), FHeight);
  for (Integer i = 0; i < Count(); ++i) {
    const TEntry& e = FImages[static_cast<std::size_t>(i)];
    BitBlt(images.Canvas()->Handle(), i * FWidth, 0, FWidth, FHeight, e.Image->Canvas()->Handle(), 0, 0, SRCCOPY);
    BitBlt(mask.Canvas()->Handle(), i * FWidth, 0, FWidth, FHeight, e.Mask->Canvas()->Handle(), 0, 0, SRCCOPY);
  }
  images.WriteData(Stream);
  mask.WriteData(Stream);
}
