#pragma once
// Finding a root component (a form, a data module) by name, for references of the form
// "Form2.Button1" between roots. Whoever keeps the roots (the screen's list of forms) registers a
// lookup.
#include "platform/rtl/Types.h"

class TComponent;

using TFindGlobalComponent = TComponent* (*)(const AnsiString& Name);

void RegisterFindGlobalComponentProc(TFindGlobalComponent Proc);
void UnregisterFindGlobalComponentProc(TFindGlobalComponent Proc);
// Asks the registered lookups, latest first; null when none knows the name.
TComponent* FindGlobalComponent(const AnsiString& Name);
