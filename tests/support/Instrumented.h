#pragma once
// How much slower code runs in the instrumented (AddressSanitizer) tree than in the plain -O2 one:
// bounds of CPU time or of a wait that catch a cost in the plain tree are widened by it there. The
// costs they guard against grow with the input by orders of magnitude, so the wider bound still
// catches them.

// g++ says AddressSanitizer by a macro, clang by a feature test.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VLET_INSTRUMENTED_TREE 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VLET_INSTRUMENTED_TREE 1
#endif

#if defined(VLET_INSTRUMENTED_TREE)
inline constexpr double InstrumentedSlowdown = 10;
#else
inline constexpr double InstrumentedSlowdown = 1;
#endif
