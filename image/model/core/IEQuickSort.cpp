#include "image/model/core/IEQuickSort.h"

namespace {

void SortRange(Integer L, Integer R, const TIESwapFunction& Swap, const TIECompareFunction& Compare) {
  Integer I;
  do {
    I = L;
    Integer J = R;
    Integer P = L + (R - L) / 2;
    do {
      while (Compare(I, P) < 0) ++I;
      while (Compare(J, P) > 0) --J;
      if (I <= J) {
        // The pivot is addressed by index, so it follows its element through the swap.
        if (I == P) P = J;
        else if (J == P) P = I;
        Swap(I, J);
        ++I;
        --J;
      }
    } while (I <= J);
    if (L < J) SortRange(L, J, Swap, Compare);
    L = I;
  } while (I < R);
}

}  // namespace

void IEQuickSort(Integer Count, const TIESwapFunction& Swap, const TIECompareFunction& Compare) {
  if (Count <= 0) return;
  SortRange(0, Count - 1, Swap, Compare);
}
