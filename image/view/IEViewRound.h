#pragma once
// Whole pixels of the views' coordinates: IENear rounds as Round does, IECut cuts toward zero.
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Types.h"

inline Integer IENear(double V) { return static_cast<Integer>(Round(V)); }
inline Integer IECut(double V) { return static_cast<Integer>(Trunc(V)); }
