#pragma once
// A quicksort over an index range that never touches the data: the caller compares and swaps.
#include <functional>

using TIndexCompare = std::function<int(int A, int B)>;
using TIndexExchange = std::function<void(int A, int B)>;

// Not stable; an empty or one-item range does nothing.
void IndexSort(int First, int Last, const TIndexCompare& Compare, const TIndexExchange& Exchange);
