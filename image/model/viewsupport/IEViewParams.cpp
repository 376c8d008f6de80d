/*
 * Supplies the metaclass definitions for the two settings classes.
 */
#include "image/model/viewsupport/IEViewParams.h"

DEFINE_METACLASS(TIEScrollBarParams)
DEFINE_METACLASS(TIEMouseWheelParams)
