/*
 * Defines the metaclasses of both Properties classes once for all tests.
 */
#include "TextEditKinds.h"

DEFINE_METACLASS(TKindTextEditProperties)
DEFINE_METACLASS(TNumberTextEditProperties)
