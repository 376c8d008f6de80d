#pragma once
// The resampling filters and the kernels of the separable ones, which the image model's filtered
// scaling reads and the processing component shares.
#include "image/model/core/IETypes.h"
#include "platform/rtl/EnumInfo.h"

enum TResampleFilter : Byte {
  rfNone = 0,
  rfTriangle = 1,
  rfHermite = 2,
  rfBell = 3,
  rfBSpline = 4,
  rfLanczos3 = 5,
  rfMitchell = 6,
  rfNearest = 7,
  rfLinear = 8,
  rfFastLinear = 9,
  rfBilinear = 10,
  rfBicubic = 11,
  rfProjectBW = 12,
  rfProjectWB = 13,
};
DECLARE_ENUM_NAMES(TResampleFilter, "rfNone", "rfTriangle", "rfHermite", "rfBell", "rfBSpline", "rfLanczos3",
                   "rfMitchell", "rfNearest", "rfLinear", "rfFastLinear", "rfBilinear", "rfBicubic", "rfProjectBW",
                   "rfProjectWB")

// A kernel of the distance and its support (its reach in source pixels when enlarging).
struct TIEResampleFilterEntry {
  double (*Kernel)(double X);
  double Support;
};

// Indexed by filter code; only rfTriangle .. rfLinear (1..8) have entries (the others are empty).
extern const TIEResampleFilterEntry IEResampleFilters[14];

inline bool IEIsSeparableFilter(TResampleFilter Filter) { return Filter >= rfTriangle && Filter <= rfLinear; }
