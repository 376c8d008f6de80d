#include "image/io/ImageIOUnit.h"

#include "image/io/IEFormatRegistry.h"

const TUnitStep ImageIOUnit{"image/io", &BuildFormatRegistry, &FreeFormatRegistry};
