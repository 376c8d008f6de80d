/*
 * Joins the image model's set-up and tear-down into one start-up step. Tear-down releases colour
 * management before the message table, the reverse of their set-up order.
 */
#include "image/model/ImageModelUnit.h"

#include "image/model/bitmap/IEPlatformBitmaps.h"
#include "image/model/core/IESettings.h"
#include "image/model/core/IEWordTable.h"
#include "image/model/metadata/TIEICC.h"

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
