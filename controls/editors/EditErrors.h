#pragma once
// The editors' exception families: misuse of an editor, and a value an editor rejects.
#include "platform/rtl/Exceptions.h"

DECLARE_EXCEPTION(EuiEditError, Exception)
DECLARE_EXCEPTION(EuiEditValidationError, EuiEditError)
