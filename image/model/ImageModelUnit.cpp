#include "image/model/ImageModelUnit.h"

#include "image/model/IESettings.h"

const TUnitStep ImageModelUnit{"image/model", &IEInitializeSettings, nullptr};
