#include "chart/base/PlotIndexSort.h"

#include <cstdint>

void IndexSort(int First, int Last, const TIndexCompare& Compare, const TIndexExchange& Exchange) {
  int I = First, J = Last;
  // Unsigned halving: no overflow for large indices.
  int M = int((uint32_t(First) + uint32_t(Last)) >> 1);
  while (I < J) {
    while (Compare(I, M) < 0) ++I;
    while (Compare(M, J) < 0) --J;
    if (I < J) {
      Exchange(I, J);
      // The pivot index follows its item.
      if (I == M)
        M = J;
      else if (J == M)
        M = I;
    }
    if (I <= J) {
      ++I;
      --J;
    }
  }
  if (First < J) IndexSort(First, J, Compare, Exchange);
  if (I < Last) IndexSort(I, Last, Compare, Exchange);
}
