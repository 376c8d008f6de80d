#include "image/model/ImageModelUnit.h"

#include "image/model/IEPlatformBitmaps.h"
#include "image/model/IESettings.h"
#include "image/model/IEWordTable.h"

namespace {
void InitializeImageModel() {
  IEInitializeSettings();
  IEBuildOneBitExpansion();
  IEInitMsgTable();
}
void FinalizeImageModel() { IEFreeMsgTable(); }
}  // namespace

const TUnitStep ImageModelUnit{"image/model", &InitializeImageModel, &FinalizeImageModel};
