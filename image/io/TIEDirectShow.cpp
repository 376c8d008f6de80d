#include "image/io/TIEDirectShow.h"

DEFINE_METACLASS(TIEDirectShow)
