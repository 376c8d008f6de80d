#pragma once
// The text editor's resource strings.
#include "controls/editors/base/EditorTexts.h"

enum : Integer {
  sEditValueOutOfBounds = 65170,    // "Значение выходит за границы"
  sEditNumberConvertError = 65171,  // "Преобразование в числовое значение невозможно"
};
