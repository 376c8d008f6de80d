#pragma once
// The image library's debug log: one appended line per call while a file name is set.
#include "platform/rtl/Types.h"

// Empty after start-up; nothing in the program sets it.
extern AnsiString IEDebugLogFileName;

// Appends "<short date> <time> : Msg" to the log file and flushes; nothing without a file name.
void WriteDebugLog(const AnsiString& Msg);
