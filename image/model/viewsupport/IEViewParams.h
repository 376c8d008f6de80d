#pragma once
// The image view's settings for each scroll bar and for the mouse wheel.
#include "platform/rtl/Object.h"

class TIEScrollBarParams : public TObject {
  DECLARE_METACLASS(TIEScrollBarParams, TObject)
 public:
  Integer LineStep = -1;  // -1: one image pixel
  Integer PageStep = -1;  // -1: one client page
  bool Tracking = true;   // follow the thumb while it is dragged
};

class TIEMouseWheelParams : public TObject {
  DECLARE_METACLASS(TIEMouseWheelParams, TObject)
 public:
  static constexpr Byte iemwNone = 0, iemwScroll = 1, iemwZoom = 2;  // Action
  static constexpr Byte iemwAbsolute = 0, iemwPercentage = 1;         // Variation
  static constexpr Byte iemwCenter = 0, iemwMouse = 1;               // ZoomPosition

  bool InvertDirection = false;
  Byte Action = iemwZoom;
  Byte Variation = iemwPercentage;
  Integer Value = 8;
  Byte ZoomPosition = iemwCenter;
};
