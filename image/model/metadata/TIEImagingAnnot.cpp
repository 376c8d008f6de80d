/*
 * Copies annotation marks deeply: the list builds a new object for each mark, in order, and each
 * object duplicates its own image.
 */
#include "image/model/metadata/TIEImagingAnnot.h"

#include "image/model/bitmap/IEBitmap.h"

DEFINE_METACLASS(TIEImagingObject)
DEFINE_METACLASS(TIEImagingAnnot)

TIEImagingObject::TIEImagingObject() = default;
// Defined here because destroying Image needs the complete TIEBitmap type, which the header only
// declares.
TIEImagingObject::~TIEImagingObject() = default;

void TIEImagingObject::Assign(const TIEImagingObject& Source) {
  if (&Source == this) return;
  Attributes = Source.Attributes;
  Points = Source.Points;
  Text = Source.Text;
  HasText = Source.HasText;
  if (Source.Image) {
    if (!Image) Image = std::make_unique<TIEBitmap>();
    Image->Assign(*Source.Image);
  } else {
    Image.reset();
  }
}

TIEImagingAnnot::~TIEImagingAnnot() = default;

void TIEImagingAnnot::Assign(const TIEImagingAnnot* Source) {
  if (Source == this) return;
  Clear();
  // A null source leaves the list empty.
  if (!Source) return;
  for (const auto& object : Source->Objects) {
    auto copy = std::make_unique<TIEImagingObject>();
    copy->Assign(*object);
    Objects.push_back(std::move(copy));
  }
}
