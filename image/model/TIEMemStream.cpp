/*
 * Supplies the metaclass definition of the memory stream class.
 */
#include "image/model/TIEMemStream.h"

DEFINE_METACLASS(TIEMemStream)
