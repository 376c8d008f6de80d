#include "platform/forms/ItemStrings.h"

#include <utility>

DEFINE_METACLASS(TItemStrings)

void TItemStrings::InsertItem(Integer Index, const AnsiString& S, TObject* AObject) {
  // Kept for the announcement inside; what was told before (a handler adding an item while an
  // insertion is announced) comes back after, and an exception leaves nothing told.
  struct TTold {
    std::optional<Integer>& Field;
    std::optional<Integer> Before;
    ~TTold() { Field = Before; }
  } told{FInserted, std::exchange(FInserted, Index)};
  TStringList::InsertItem(Index, S, AObject);
}
