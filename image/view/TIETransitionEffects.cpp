/*
 * Supplies the metaclass definition that the header's DECLARE_METACLASS declares.
 */
#include "image/view/TIETransitionEffects.h"

DEFINE_METACLASS(TIETransitionEffects)
