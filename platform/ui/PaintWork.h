#pragma once
// How many windows painting has looked at, finding the next to paint and what clips each, for tests
// that count work where its growth matters.
#include <cstdint>

std::uint64_t UiPaintWork();
