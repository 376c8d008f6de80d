/*
 * Turns numbered UTF-8 texts into STRING resources that stay registered for the lifetime of the
 * table object.
 */
#include "controls/editors/EditorStringTable.h"

#include <deque>
#include <vector>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/Resources.h"

struct TuiEditorStringTable::TData {
  std::deque<AnsiString> Names;  // stable addresses for the entries
  std::deque<AnsiString> Texts;
  std::vector<TResourceEntry> Entries;
};

TuiEditorStringTable::TuiEditorStringTable(std::initializer_list<std::pair<Integer, const char*>> AStrings)
    : FData(new TData) {
  for (const auto& [ident, utf8] : AStrings) {
    // The number 65160 gets the name "#65160".
    const AnsiString& name = FData->Names.emplace_back("#" + IntToStr(ident));
    const AnsiString& text = FData->Texts.emplace_back(Cp1251(utf8));
    // The entry borrows the characters of both strings, so neither may change while it is
    // registered.
    FData->Entries.push_back(
        TResourceEntry{RT_STRING, name.c_str(), reinterpret_cast<const Byte*>(text.data()), text.size()});
  }
  // Registered after the loop, because Entries may move in memory while it grows.
  RegisterResources(FData->Entries.data(), FData->Entries.size());
}

TuiEditorStringTable::~TuiEditorStringTable() {
  // The entries point into FData, so they are withdrawn before it is deleted.
  UnregisterResources(FData->Entries.data(), FData->Entries.size());
  delete FData;
}
