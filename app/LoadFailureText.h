#pragma once
// The open-failure message: why a file could not be read, in the program's words (code page 1251).
#include "image/model/core/TIEAbortReason.h"
#include "platform/rtl/Types.h"

// "Не удалось прочитать изображение из файла: файл повреждён или слишком велик.", followed by the
// reason when the reader gave one; a file that cannot be opened and an empty one are said as such.
AnsiString LoadFailureText(const TIEAbortReason& Reason);

// The refusal of an image larger than the program's views can hold (ViewsCanHold), naming its size.
AnsiString ImageTooLargeText(Integer Width, Integer Height);
