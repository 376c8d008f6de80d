#pragma once
// The image view unit's step in the program's start-up list: screen values, system metrics, the
// shared XOR pen of rubber bands and the pixel grid, and the views' cursor drawings.
#include "platform/rtl/Startup.h"
#include "platform/rtl/Types.h"

class TPen;

struct TImageViewUnitValues {
  Integer ScreenBitsPerPixel = 32;
  bool RemoteSession = false;
  bool MMX = false;
  Integer ScreenDpiX = 96, ScreenDpiY = 96;
  Integer CxEdge = 2, CyEdge = 2, CxBorder = 1, CyBorder = 1, CyHScroll = 17, CxVScroll = 17;
  double PixelGridZoomThreshold = 400.0;
  TPen* XorPen = nullptr;  // pmNot, psSolid, width 1
};
// The values read at start-up; the defaults above before it ran.
const TImageViewUnitValues& ImageViewUnitValues();

extern const TUnitStep ImageViewUnit;
