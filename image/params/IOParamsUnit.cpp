/*
 * Makes IOInitializeSettings the function of this start-up step.
 */
#include "image/params/IOParamsUnit.h"

#include "image/params/IOSettings.h"

const TUnitStep IOParamsUnit{"image/params", &IOInitializeSettings, nullptr};
