/*
 * Builds the messages for an image that could not be opened. LoadFailureText words a file that
 * cannot be opened, or is empty, on its own; for other kinds it starts from a general sentence and
 * adds the detail ReasonText finds. ImageTooLargeText is separate: it words the refusal of an
 * image by its size and leaves the size test to ViewsCanHold.
 */
#include "app/LoadFailureText.h"

#include <string>

#include "app/FileErrorText.h"
#include "platform/gdi/BitmapLimits.h"
#include "platform/rtl/CodePage.h"

namespace {

AnsiString ReasonText(const TIEAbortReason& Reason) {
  switch (Reason.Kind) {
    case TIEAbortKind::CutShort:
      // Byte 0 is a valid position; a negative one means the place is not known, and the text then
      // gives no number.
      if (Reason.At >= 0) return "файл обрывается на байте "_cp1251 + std::to_string(Reason.At);
      return "файл обрывается раньше, чем кончается изображение"_cp1251;
    case TIEAbortKind::TooLarge:
      return "изображение больше, чем позволяет память"_cp1251;
    case TIEAbortKind::SizeBeyondData:
      return "размер изображения в заголовке больше, чем могут описать данные файла"_cp1251;
    case TIEAbortKind::BadHeader:
      return "заголовок файла не соответствует его формату"_cp1251;
    case TIEAbortKind::BadData:
      return "данные изображения повреждены"_cp1251;
    case TIEAbortKind::Unsupported:
      return "такое устройство файла не поддерживается"_cp1251;
    case TIEAbortKind::NoImage:
      return "в файле нет запрошенного изображения"_cp1251;
    case TIEAbortKind::DecoderFailed:
      return "декодер не смог разобрать данные изображения"_cp1251;
    case TIEAbortKind::NoCodec:
      return "формат файла не поддерживается"_cp1251;
    case TIEAbortKind::LargeArithmetic:
      return "изображения JPEG с арифметическим кодированием от 268 435 456 точек не читаются"_cp1251;
    // These kinds add no detail. CannotOpen and Empty are answered by LoadFailureText before it
    // calls here. Listing them instead of using a default lets a compiler warn about a kind added
    // later.
    case TIEAbortKind::None:
    case TIEAbortKind::Empty:
    case TIEAbortKind::CannotOpen:
    case TIEAbortKind::CannotConnect:  // web addresses: the program opens files only
    case TIEAbortKind::TimedOut:
    case TIEAbortKind::Untrusted:
      break;
  }
  return AnsiString();
}

}  // namespace

AnsiString LoadFailureText(const TIEAbortReason& Reason) {
  // A file that cannot be opened or holds nothing is neither damaged nor large.
  if (Reason.Kind == TIEAbortKind::CannotOpen) {
    // With ENOENT the message becomes "Не удалось открыть файл. Причина: папка или файл не
    // найдены."; with 0 it ends after the first sentence.
    const AnsiString why = Reason.SystemError != 0 ? SystemErrorText(Reason.SystemError) : AnsiString();
    return "Не удалось открыть файл."_cp1251 + (why.empty() ? AnsiString() : " Причина: "_cp1251 + why + ".");
  }
  if (Reason.Kind == TIEAbortKind::Empty) return "Не удалось прочитать изображение из файла: файл пуст."_cp1251;
  AnsiString text = "Не удалось прочитать изображение из файла: файл повреждён или слишком велик."_cp1251;
  const AnsiString reason = ReasonText(Reason);
  // The full stop is added here, so the reason texts must not end with their own.
  if (!reason.empty()) text += " Причина: "_cp1251 + reason + ".";
  return text;
}

AnsiString ImageTooLargeText(Integer Width, Integer Height) {
  // The shift turns bytes into whole units of 2^30 and drops the remainder: 2147483648 gives 2.
  return "Изображение "_cp1251 + std::to_string(Width) + " x " + std::to_string(Height) +
         " точек слишком велико: программа принимает изображения, которые в цвете занимают не более "_cp1251 +
         std::to_string(MaxBitmapBytes >> 30) + " Гбайт."_cp1251;
}
