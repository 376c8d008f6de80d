#pragma once
// Forms from their embedded descriptions. A form's description is kept in the repository as a
// text file and embedded at build time as an RCDATA resource named after the form's class:
//
//   vlet_resources(app TYPE RCDATA NAME TMainForm FILE forms/MainForm.txt ...)
//
// and the form reads itself in its constructor: ReadComponentRes(ClassName(), this).
#include "platform/rtl/Types.h"

class TComponent;

// Reads the RCDATA resource ResName (text form or "TPF0" binary) into Instance, or into a new
// component of the described class when Instance is null. Raises EResNotFound when there is no
// such resource, EParserError for a text that does not parse and EReadError for a damaged stream.
TComponent* ReadComponentRes(const AnsiString& ResName, TComponent* Instance);
