#include "image/codecs/tiff/TiffPackBits.h"

namespace {
constexpr Integer MinRun = 4;  // shorter runs cost no less as literals and keep groups whole
constexpr Integer MaxGroup = 128;
}  // namespace

void TIFFPackBitsRow(const Byte* Row, Integer Length, std::vector<Byte>& Out) {
  Integer literal = 0;  // start of the pending literal group
  Integer i = 0;
  auto flush = [&](Integer End) {
    while (literal < End) {
      const Integer n = End - literal < MaxGroup ? End - literal : MaxGroup;
      Out.push_back(Byte(n - 1));
      Out.insert(Out.end(), Row + literal, Row + literal + n);
      literal += n;
    }
  };
  while (i < Length) {
    Integer run = 1;
    while (i + run < Length && run < MaxGroup && Row[i + run] == Row[i]) ++run;
    if (run >= MinRun) {
      flush(i);
      Out.push_back(Byte(1 - run));
      Out.push_back(Row[i]);
      i += run;
      literal = i;
    } else {
      i += run;
    }
  }
  flush(Length);
}
