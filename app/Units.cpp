#include "app/Units.h"

#include "image/codecs/gif/GifCodecUnit.h"
#include "image/io/ImageIOUnit.h"
#include "image/io/params/IOParamsUnit.h"
#include "image/model/ImageModelUnit.h"

TStartupList ProgramUnits() {
  // Lowest layers first; the libraries' steps join here as they are built.
  return TStartupList{ImageModelUnit, IOParamsUnit, GifCodecUnit, ImageIOUnit};
}
