// In the sanitizer build the tests' own code is instrumented as well: a routine defined in a header
// (as the product's inline routines are) is compiled into the test that calls it, and the linker may
// keep that copy; a heap overflow in it must be reported, not read past in silence.
#include <gtest/gtest.h>

#include <memory>

// Defined by AddressSanitizer's runtime, which the sanitizer build links into every program.
extern "C" void __asan_init() __attribute__((weak));

namespace {

inline int SumOf(const int* Values, int Count) {
  int sum = 0;
  for (int i = 0; i < Count; ++i) sum += Values[i];
  return sum;
}

}  // namespace

TEST(SanitizedTestCode, HeapOverflowInAnInlineRoutineIsReported) {
  if (__asan_init == nullptr) GTEST_SKIP() << "not the sanitizer build";
  EXPECT_DEATH(
      {
        auto values = std::make_unique<int[]>(4);
        volatile int count = 5;  // one past the block, unknown to the compiler
        SumOf(values.get(), count);
      },
      "heap-buffer-overflow");
}
