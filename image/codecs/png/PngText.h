#pragma once
// The text chunks of a PNG (tEXt, zTXt, iTXt) as the reader keeps them, in file order. libpng would
// inflate every compressed text up to its per-chunk limit and then drop the one that passes it, so
// a file of many such chunks costs far more than it holds; here all the texts of a file share one
// budget of inflated bytes, and inflating stops where it runs out (that text is dropped).
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/Types.h"

class TPngText {
 public:
  explicit TPngText(Int64 Budget) : FBudget(Budget) {}
  // One chunk's data (Type "tEXt", "zTXt" or "iTXt"); a malformed or over-budget text is dropped.
  void Add(const char* Type, const Byte* Data, size_t Size);
  const std::vector<std::pair<std::string, std::string>>& Texts() const { return FTexts; }

 private:
  bool Inflate(const Byte* Data, size_t Size, std::string& Out);
  Int64 FBudget;
  Int64 FInflated = 0;
  std::vector<std::pair<std::string, std::string>> FTexts;
};
