#pragma once
// The row of the image library's word table that a component's dialogs and messages use.
#include "platform/rtl/EnumInfo.h"
#include "platform/rtl/Types.h"

enum TMsgLanguage : Byte { msSystem = 0, msEnglish, msGerman, msRussian, msUser };
DECLARE_ENUM_NAMES(TMsgLanguage, "msSystem", "msEnglish", "msGerman", "msRussian", "msUser")
