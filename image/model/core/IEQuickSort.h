#pragma once
// Sorts Count elements reached only by index through two callbacks: Compare(I, J) gives a negative,
// zero or positive result, Swap(I, J) exchanges the elements. Not stable.
#include <functional>

#include "platform/rtl/Types.h"

using TIECompareFunction = std::function<Integer(Integer I, Integer J)>;
using TIESwapFunction = std::function<void(Integer I, Integer J)>;

void IEQuickSort(Integer Count, const TIESwapFunction& Swap, const TIECompareFunction& Compare);
