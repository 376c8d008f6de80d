#pragma once
// Why a file could not be written or read, in the operator's words (CP1251), from the exception
// the platform or the outlines reader raised: the system's reason when it gives its number, a file
// cut short or damaged, else what failed; empty for a failure of another kind.
#include "platform/rtl/Exceptions.h"

AnsiString FileErrorText(const Exception& E);
// The system's reason for its error number Code (errno), or "системная ошибка N".
AnsiString SystemErrorText(int Code);
