#pragma once
// The editor base's resource strings and the descriptions the editor units register their
// Properties classes with ("Name|Description").
#include "controls/framework/base/RegisteredClasses.h"

enum : Integer {
  sEditInvalidValue = 65160,  // "Введено недопустимое значение. Используйте клавишу ESC, ..."
  sEditTextEditDescription = 65161,
  sEditMaskEditDescription = 65162,
  sEditComboBoxDescription = 65163,
  sEditPopupEditDescription = 65164,
  sEditCheckBoxDescription = 65165,
  sEditRepositoryItemUnavailable = 65166,  // "Пункт репозитория не доступен"
};

inline AnsiString uiEditorText(Integer AIdent) { return uiResourceText(AIdent); }
