#include "controls/editors/formats/DateWords.h"

#include "controls/editors/EditorStringTable.h"
#include "controls/editors/formats/FormatMasks.h"
#include "controls/framework/base/RegisteredClasses.h"

namespace {
std::array<AnsiString, DateWordCount>& Words() {
  static std::array<AnsiString, DateWordCount> words;
  return words;
}

void LoadWords() {
  static const TuiEditorStringTable table{
      {sDateWordFirst + 0, "today"},   {sDateWordFirst + 1, "yesterday"}, {sDateWordFirst + 2, "tomorrow"},
      {sDateWordFirst + 3, "Sunday"},  {sDateWordFirst + 4, "Monday"},    {sDateWordFirst + 5, "Tuesday"},
      {sDateWordFirst + 6, "Wednesday"}, {sDateWordFirst + 7, "Thursday"}, {sDateWordFirst + 8, "Friday"},
      {sDateWordFirst + 9, "Saturday"}, {sDateWordFirst + 10, "first"},   {sDateWordFirst + 11, "second"},
      {sDateWordFirst + 12, "third"},  {sDateWordFirst + 13, "fourth"},   {sDateWordFirst + 14, "fifth"},
      {sDateWordFirst + 15, "sixth"},  {sDateWordFirst + 16, "seventh"},  {sDateWordFirst + 17, "bom"},
      {sDateWordFirst + 18, "eom"},    {sDateWordFirst + 19, "now"},
  };
  for (int i = 0; i < DateWordCount; ++i) Words()[static_cast<std::size_t>(i)] = uiResourceText(sDateWordFirst + i);
}
}  // namespace

const std::array<AnsiString, DateWordCount>& DateWords() { return Words(); }

void ExtendWithDateWords(AnsiString& AExpr, bool AWithNow) {
  LoadWords();
  AnsiString words;
  const int count = AWithNow ? DateWordCount : DateWordCount - 1;
  for (int i = 0; i < count; ++i) words += (i > 0 ? "|" : "") + QuoteRegExprText(Words()[static_cast<std::size_t>(i)]);
  // An empty group would not compile: a format that gives no expression leaves only the words.
  const AnsiString head = AExpr.empty() ? AnsiString() : "(" + AExpr + ")|";
  AExpr = head + "(" + words + ")((\\+|-)\\d(\\d(\\d\\d?)?)?)?";
}

void ReleaseDateWords() {
  for (auto& word : Words()) word.clear();
}
