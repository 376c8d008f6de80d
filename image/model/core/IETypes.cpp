/*
 * Looks up a pixel format's name in a table kept in enum order; codes beyond it give an empty
 * string.
 */
#include "image/model/core/IETypes.h"

const char* IEPixelFormatName(TIEPixelFormat f) {
  static const char* const names[IEPixelFormatCount] = {"ieNull", "ie1g",  "ie8p",   "ie8g",    "ie16g",
                                                        "ie24RGB", "ie32f", "ieCMYK", "ieRGB48", "ieCIELab"};
  return static_cast<int>(f) < IEPixelFormatCount ? names[f] : "";
}
