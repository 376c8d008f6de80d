/*
 * Loads the date words from the resources and adds them to a date pattern as an alternative. Each
 * ExtendWithDateWords call reloads the shared array, so DateWords shows the words of the latest
 * call until ReleaseDateWords blanks them.
 */
#include "controls/editors/formats/DateWords.h"

#include "controls/editors/EditorResources.h"
#include "controls/editors/formats/FormatMasks.h"
#include "controls/framework/base/RegisteredClasses.h"

namespace {
std::array<AnsiString, DateWordCount>& Words() {
  static std::array<AnsiString, DateWordCount> words;
  return words;
}

void LoadWords() {
  EnsureEditorsResources();
  for (int i = 0; i < DateWordCount; ++i) Words()[static_cast<std::size_t>(i)] = uiResourceText(sDateWordFirst + i);
}
}  // namespace

const std::array<AnsiString, DateWordCount>& DateWords() { return Words(); }

void ExtendWithDateWords(AnsiString& AExpr, bool AWithNow) {
  LoadWords();
  AnsiString words;
  // "now" is the last word, so stopping one short is enough to leave it out.
  const int count = AWithNow ? DateWordCount : DateWordCount - 1;
  for (int i = 0; i < count; ++i) words += (i > 0 ? "|" : "") + QuoteRegExprText(Words()[static_cast<std::size_t>(i)]);
  // An empty group would not compile: a format that gives no expression leaves only the words.
  const AnsiString head = AExpr.empty() ? AnsiString() : "(" + AExpr + ")|";
  AExpr = head + "(" + words + ")((\\+|-)\\d(\\d(\\d\\d?)?)?)?";
}

void ReleaseDateWords() {
  for (auto& word : Words()) word.clear();
}
