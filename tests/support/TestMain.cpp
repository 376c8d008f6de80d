// The main of every test program: text is drawn with the fonts of tests/support/fonts.conf only,
// so that face lists and pixels do not depend on what else the machine has installed, whether the
// program runs under CTest or by hand.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  // Before anything starts fontconfig.
  ::setenv("FONTCONFIG_FILE", VLET_TEST_FONTCONFIG, 1);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
