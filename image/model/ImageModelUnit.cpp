#include "image/model/ImageModelUnit.h"

#include "image/model/IEPlatformBitmaps.h"
#include "image/model/IESettings.h"
#include "image/model/IEWordTable.h"
#include "image/model/TIEICC.h"

namespace {
void InitializeImageModel() {
  IEInitializeSettings();
  IEBuildOneBitExpansion();
  IEInitMsgTable();
  IEInitColorManagement();
}
void FinalizeImageModel() {
  IEFreeColorManagement();
  IEFreeMsgTable();
}
}  // namespace

const TUnitStep ImageModelUnit{"image/model", &InitializeImageModel, &FinalizeImageModel};
