#pragma once
// For each pixel format, the formats the processing component tries, in order, when an operation
// does not take the image's own format.
#include <span>

#include "image/model/core/IETypes.h"

std::span<const TIEPixelFormat> IEPixelFormatPreferences(TIEPixelFormat Format);
