#pragma once
// Class groups: a class and its descendants can be put in the group of another class, so that
// classes meant to be used together (a library's component classes beside the controls) are known
// as one set. A class belongs to the group given for its nearest grouped ancestor.
#include "platform/rtl/Object.h"

// AClass and its descendants join AGroupClass's group; a class in no group starts its own.
void GroupDescendentsWith(TClass AClass, TClass AGroupClass);
// The group's class, or null for a class in no group.
TClass ClassGroupOf(TClass AClass);
