/*
 * Holds only the metaclass definition, since the class's methods are defined inline in its header.
 */
#include "image/model/streams/TIEMemStream.h"

DEFINE_METACLASS(TIEMemStream)
