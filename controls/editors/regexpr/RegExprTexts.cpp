#include "controls/editors/regexpr/RegExprTexts.h"

#include "controls/editors/EditorStringTable.h"
#include "controls/framework/base/RegisteredClasses.h"
#include "platform/rtl/Format.h"

namespace {
void EnsureTexts() {
  static const TuiEditorStringTable table{
      {sRegExprLine, "Линия"},
      {sRegExprColumn, "Символ"},
      {sRegExprStreamNotAssigned, "Исходный поток не присвоен"},
      {sRegExprStreamEmpty, "Исходный поток пуст"},
      {sRegExprNotCompiled, "Регулярное выражение не компилируется"},
      {sRegExprIncorrectInteger, "Неверное целое значение"},
      {sRegExprTooBigReference, "Слишком большое число ссылки"},
      {sRegExprEmptyEnumeration, "Невозможно создать пустое перечисление"},
      {sRegExprSubrangeOrder, "Начальный символ поддиапазона должен быть меньше конечного"},
      {sRegExprHexExpected, "Ожидается шестнадцатеричное число"},
      {sRegExprHexExpectedInstead, "Ожидается шестнадцатеричное число вместо '%s'"},
      {sRegExprMissing, "Пропущен '%s'"},
      {sRegExprUnnecessary, "Излишний '%s'"},
      {sRegExprSpaceAfterBackslash, "Неверный пробел после '\\'"},
      {sRegExprIncorrectParameter, "Неверный параметр квалификатора"},
      {sRegExprCannotApplyQuantifier, "Данный квалификатор нельзя применять здесь"},
      {sRegExprPlusNotHere, "Квалификатор '+' нельзя использовать здесь"},
      {sRegExprStarNotHere, "Квалификатор '*' нельзя использовать здесь"},
      {sRegExprEmptyAlternative, "Альтернатива не должна быть пуста"},
      {sRegExprEmptyBlock, "Блок не должен быть пуст"},
      {sRegExprIncorrect, "Неверное '%s'"},
      {sRegExprIncorrectQuantifier, "Неверный квантификатор '%s'"},
  };
}
}  // namespace

AnsiString RegExprText(Integer AIdent) {
  EnsureTexts();
  return uiResourceText(AIdent);
}

AnsiString RegExprText(Integer AIdent, const AnsiString& AValue) {
  return Format(RegExprText(AIdent), {AValue});
}
