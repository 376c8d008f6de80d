#pragma once
// The radio-button pictures of the non-themed painters: 128 prepared images (state, checked, look,
// highlight and highlight-if-enabled), coloured from a pattern of codes that is sampled once from
// the platform's own radio-button drawing, so the circle and dot have the platform's geometry.
#include <memory>

#include "controls/framework/painters/CustomPainter.h"

class TImageList;

// (state - 1) + 4 checked + 8 kind + 32 E + 64 H; bpsDefault has no image.
Integer uiRadioCombinationIndex(TuiButtonPaintState AState, bool AChecked, TuiLookAndFeelKind AKind,
                                bool AHighlightIfEnabled, bool AHighlight);

// The sampled geometry: the platform's check-box cell, the circle's box in it and the dot's box.
struct TuiRadioGeometry {
  TSize Cell{};
  TRect Circle{};
  TRect Dot{};
};

class TuiRadioButtonImageList {
 public:
  TuiRadioButtonImageList();
  ~TuiRadioButtonImageList();
  TuiRadioButtonImageList(const TuiRadioButtonImageList&) = delete;
  TuiRadioButtonImageList& operator=(const TuiRadioButtonImageList&) = delete;

  void FillImages();
  void Rebuild();
  // clDefault draws only the circle; another colour also fills the corners around it.
  void PaintImage(TuiCanvas* ACanvas, Integer X, Integer Y, TColor ABackgroundColor, TuiLookAndFeelKind AKind,
                  TuiButtonPaintState AState, bool AChecked, bool AHighlight, bool AHighlightIfEnabled) const;
  TSize ImageSize() const;
  Integer ImageIndexOf(Integer ACombinationIndex) const;
  Integer CombinationIndex(TuiButtonPaintState AState, bool AChecked, TuiLookAndFeelKind AKind,
                           bool AHighlightIfEnabled, bool AHighlight) const {
    return uiRadioCombinationIndex(AState, AChecked, AKind, AHighlightIfEnabled, AHighlight);
  }
  TImageList* Images() const { return FImages.get(); }

 private:
  std::unique_ptr<TImageList> FImages;
  std::unique_ptr<TBitmap> FMask;
};

// The shared list, made and filled on first use.
TuiRadioButtonImageList* SharedRadioImages();
// The list when it exists (null before the first use and after the unit ends).
TuiRadioButtonImageList* SharedRadioImagesIfMade();
const TuiRadioGeometry& uiRadioGeometry();
// Codes per pixel of the circle's box ([row][column]): 0 outside, 1 and 2 outline (top-left,
// bottom-right half), 3 and 4 inner ring, 5 body, 6 dot.
const std::vector<std::vector<Integer>>& uiRadioPattern();
// Frees the list and forgets the index map and the pattern (the painter unit's end).
void FreeSharedRadioImages();
