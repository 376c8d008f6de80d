#include "TextEditKinds.h"

DEFINE_METACLASS(TKindTextEditProperties)
