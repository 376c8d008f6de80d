#pragma once
// The mask editor's kinds of mask, its error family and its texts.
#include "controls/editors/EditErrors.h"
#include "platform/rtl/EnumInfo.h"

enum TuiEditMaskKind { emkStandard, emkRegExpr, emkRegExprEx };
DECLARE_ENUM_NAMES(TuiEditMaskKind, "emkStandard", "emkRegExpr", "emkRegExprEx")

// A regular-expression mask that does not compile.
DECLARE_EXCEPTION(EuiMaskEditError, EuiEditError)

enum : Integer {
  sMaskEditRegExprError = 65180,  // "Ошибка регулярного выражения:"
  sMaskEditInvalidValue = 65181,  // "Редактируемое значение неправильное"
};

// Empty, or only the bytes 0, 9, 10, 12, 13 and 32: no mask at all.
bool IsBlankEditMask(const AnsiString& AMask);
