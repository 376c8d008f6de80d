#pragma once
// A table of numbered resource strings written in the source (UTF-8) and made findable as STRING
// resources "#<number>" in code page 1251 on first use.
#include <initializer_list>
#include <utility>

#include "platform/rtl/Types.h"

class TuiEditorStringTable {
 public:
  TuiEditorStringTable(std::initializer_list<std::pair<Integer, const char*>> AStrings);
  TuiEditorStringTable(const TuiEditorStringTable&) = delete;
  TuiEditorStringTable& operator=(const TuiEditorStringTable&) = delete;
  ~TuiEditorStringTable();

 private:
  struct TData;
  TData* FData;
};
