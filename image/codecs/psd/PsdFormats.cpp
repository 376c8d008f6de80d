// Which pixel format stands for which colour mode and depth.
#include "image/codecs/psd/PsdCodec.h"

// Maps pixel formats to PSD colour modes, and mode and depth back to formats. The two are not
// exact inverses: mode 8 also reads as grey, and modes 4 and 9 give one format for both 8 and 16
// bits.
Integer PsdColorMode(TIEPixelFormat Format) {
  switch (Format) {
    case ie1g: return 0;
    case ie8p: return 2;
    case ie8g:
    case ie16g: return 1;
    case ie24RGB:
    case ieRGB48: return 3;
    case ieCMYK: return 4;
    case ieCIELab: return 9;
    default: return PsdNoMode;
  }
}

TIEPixelFormat PsdPixelFormat(Integer Mode, Integer Depth) {
  if (Depth == 1) return Mode == 0 ? ie1g : ieNull;
  if (Depth != 8 && Depth != 16) return ieNull;
  const bool wide = Depth == 16;
  switch (Mode) {
    case 1:
    case 8: return wide ? ie16g : ie8g;
    case 2: return wide ? ieNull : ie8p;
    case 3: return wide ? ieRGB48 : ie24RGB;
    case 4: return ieCMYK;
    case 9: return ieCIELab;
    default: return ieNull;
  }
}
