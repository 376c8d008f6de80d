/*
 * Turns a failed read or write into a CP1251 phrase with no closing full stop, ready for a
 * caller's sentence. FileErrorText chooses by the exception's type and passes a stream error's
 * number to SystemErrorText, which words it through SystemReason.
 */
#include "app/FileErrorText.h"

#include <cerrno>
#include <string>

#include "image/view/IEVObjectsFileError.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/NumberText.h"

namespace {
// The reasons an operator can meet when saving beside an image or loading from there.
const char* SystemReason(int Code) {
  // These literals are plain UTF-8, unlike the _cp1251 ones below, so SystemErrorText converts
  // them; null means no wording.
  switch (Code) {
    case EACCES: case EPERM: return "нет прав доступа к файлу или папке";
    case EISDIR: return "под этим именем находится папка";
    case ENOENT: return "папка или файл не найдены";
    case ENOTDIR: return "часть пути не является папкой";
    case ENOSPC: case EDQUOT: return "на диске недостаточно места";
    case EROFS: return "диск доступен только для чтения";
    case ENAMETOOLONG: return "слишком длинное имя файла";
    case EMFILE: case ENFILE: return "открыто слишком много файлов";
    case EIO: return "ошибка ввода-вывода на диске";
    default: return nullptr;
  }
}
}  // namespace

AnsiString SystemErrorText(int Code) {
  if (const char* reason = SystemReason(Code)) return Utf8ToAnsi(reason);
  // An unlisted code keeps its number: EBUSY, 16 on Linux, gives "системная ошибка 16".
  return "системная ошибка "_cp1251 + IntToStr(Code);
}

AnsiString FileErrorText(const Exception& E) {
  if (const auto* objects = dynamic_cast<const EIEVObjectsFileError*>(&E)) {
    if (objects->Reason().Kind == TIEAbortKind::CutShort)
      return "файл обрывается на байте "_cp1251 + std::to_string(objects->Reason().At);
    return "данные файла повреждены"_cp1251;
  }
  // Tested before the write and read kinds, since the system's number tells more than they do;
  // code 0 falls through to them.
  if (const auto* stream = dynamic_cast<const EStreamError*>(&E); stream != nullptr && stream->ErrorCode() != 0)
    return SystemErrorText(stream->ErrorCode());
  if (dynamic_cast<const EWriteError*>(&E) != nullptr) return "данные не удалось записать на диск"_cp1251;
  if (dynamic_cast<const EReadError*>(&E) != nullptr) return "данные файла не удалось прочитать"_cp1251;
  if (dynamic_cast<const EOutOfMemory*>(&E) != nullptr) return "недостаточно памяти"_cp1251;
  return AnsiString();
}
