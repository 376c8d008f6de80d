#pragma once
// The popup edit's resource strings.
#include "controls/editors/base/EditorTexts.h"

enum : Integer {
  sEditCircularReference = 65167,  // "Кольцевые ссылки запрещены"
};
