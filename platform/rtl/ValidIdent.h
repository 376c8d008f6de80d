#pragma once
#include "platform/rtl/Types.h"

// A letter or '_' followed by letters, digits and '_' (ASCII only), as names in form
// descriptions and component names must be.
bool IsValidIdent(const AnsiString& Ident);
