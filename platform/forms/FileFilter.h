#pragma once
// The file-type filter of the open and save dialogs: "description|patterns|description|patterns",
// patterns separated by ';', matched against file names without regard to case.
#include <vector>

#include "platform/rtl/Types.h"

struct TFileFilterItem {
  AnsiString Description;
  std::vector<AnsiString> Patterns;  // empty patterns dropped; none at all means every file
};

// The pairs of Filter in order; a last description without patterns is dropped.
std::vector<TFileFilterItem> ParseFileFilter(const AnsiString& Filter);

// Case-blind (CP1251 letters included) match of Name against Mask, '*' for any run of
// characters and '?' for one. "*.*" matches every name, with or without an extension.
bool MatchesFileMask(const AnsiString& Name, const AnsiString& Mask);
// True when Name matches one of Patterns, or Patterns is empty.
bool MatchesAnyFileMask(const AnsiString& Name, const std::vector<AnsiString>& Patterns);
// Whether Text holds a wildcard, so that the dialog takes it as a mask rather than a name.
bool HasFileMaskChars(const AnsiString& Text);
