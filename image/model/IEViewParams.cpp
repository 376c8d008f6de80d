/*
 * Supplies the metaclass definitions of the scroll bar and mouse wheel parameters.
 */
#include "image/model/IEViewParams.h"

DEFINE_METACLASS(TIEScrollBarParams)
DEFINE_METACLASS(TIEMouseWheelParams)
