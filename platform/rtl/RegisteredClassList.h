#pragma once
// The classes of the registry that virtual construction by name uses (RegisterClass), for a check
// that walks them all.
#include <vector>

#include "platform/rtl/Object.h"

// Every class registered now, by name.
std::vector<TClass> AllRegisteredClasses();
