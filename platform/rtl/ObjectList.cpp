/*
 * Defines the metaclass constant of TObjectList, whose methods are inline.
 */
#include "platform/rtl/ObjectList.h"

DEFINE_METACLASS(TObjectList)
