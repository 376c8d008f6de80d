#pragma once
// Integer and character text routines and unique component names of the chart library.
#include "platform/rtl/Component.h"
#include "platform/rtl/Types.h"

AnsiString IntText(Integer Value);
// Every Search becomes Replacement; a Replacement of character 0 deletes every Search instead.
AnsiString SubstituteChar(const AnsiString& Text, char Search, char Replacement);
// Prefix followed by the smallest number from 1 on that no component of Owner is named.
AnsiString UniqueComponentName(const TComponent* Owner, const AnsiString& Prefix);
