#include "image/model/ImageModelUnit.h"

#include "image/model/IEPlatformBitmaps.h"
#include "image/model/IESettings.h"

namespace {
void InitializeImageModel() {
  IEInitializeSettings();
  IEBuildOneBitExpansion();
}
}  // namespace

const TUnitStep ImageModelUnit{"image/model", &InitializeImageModel, nullptr};
