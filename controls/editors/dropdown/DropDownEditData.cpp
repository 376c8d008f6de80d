/*
 * Defines the metaclass of the edit data holding a popup size.
 */
#include "controls/editors/dropdown/DropDownEditData.h"

DEFINE_METACLASS(TuiCustomDropDownEditData)
