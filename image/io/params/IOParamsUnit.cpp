/*
 * Defines a unit step pairing the path image/io/params with IOInitializeSettings.
 */
#include "image/io/params/IOParamsUnit.h"

#include "image/io/params/IOSettings.h"

const TUnitStep IOParamsUnit{"image/io/params", &IOInitializeSettings, nullptr};
