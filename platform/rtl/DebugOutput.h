#pragma once
// The debugger's output channel: on this platform standard error, one line per call.
#include "platform/rtl/Types.h"

void OutputDebugStringA(const AnsiString& Text);
