// The image I/O component reads and writes through the format registry, which the program builds
// at start-up; the tests build it once before any test.
#include <gtest/gtest.h>

#include "image/io/IEFormatRegistry.h"

namespace {
class TFormatsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { BuildFormatRegistry(); }
};
const auto* const kFormats = ::testing::AddGlobalTestEnvironment(new TFormatsEnvironment);
}  // namespace
