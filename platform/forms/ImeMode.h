#pragma once
// The input-method modes a text control keeps. The hosts deliver single-byte characters, so the
// mode is stored and handed on but changes nothing.
#include "platform/rtl/EnumInfo.h"

enum TImeMode { imDisable, imClose, imOpen, imDontCare, imSAlpha, imAlpha, imHira, imSKata, imKata, imChinese,
                imSHanguel, imHanguel };
DECLARE_ENUM_NAMES(TImeMode, "imDisable", "imClose", "imOpen", "imDontCare", "imSAlpha", "imAlpha", "imHira",
                   "imSKata", "imKata", "imChinese", "imSHanguel", "imHanguel")
