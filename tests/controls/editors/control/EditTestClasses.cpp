/*
 * Defines metaclasses for the test classes, once for the whole program.
 */
#include "EditControlFixture.h"

DEFINE_METACLASS(TSwitchEditProperties)
DEFINE_METACLASS(TFailingBinding)
DEFINE_METACLASS(TTestEdit)
