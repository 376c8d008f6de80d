/*
 * Brings up an X server, then the program on its display, and polls for the main window, throwing
 * if none shows.
 */
#include "ProgramOnDesktop.h"

#include <gtest/gtest.h>

#include "ProgramWindows.h"

TProgramOnDesktop::TProgramOnDesktop(unsigned long long AddressSpace, TCallSite Where)
    : FDisplay(FServer.Display()) {
  if (FDisplay.empty()) SkipOrFailUnderCI("Xvfb could not be started", Where);
  FProgram = std::make_unique<TStartedProgram>(std::map<std::string, std::string>{{"DISPLAY", FDisplay}}, false,
                                               AddressSpace);
  // Each poll stores its result in FMain, so success leaves the window's id there.
  if (FProgram->Started() &&
      ProgramAwait(60, [&] { return !(FMain = ProgramWindow(FDisplay, "ВЕЛТ: Вирельность")).empty(); }))
    return;
  const std::string message = "the program's main window did not show; standard error: " + FProgram->Errors();
  const auto fatal = ::testing::TestPartResult::kFatalFailure;
  GTEST_MESSAGE_AT_(Where.file_name(), static_cast<int>(Where.line()), "", fatal) << message;
  // Returning would let the test go on without a window; gtest takes this exception as a failure
  // already recorded above.
  throw ::testing::AssertionException(
      ::testing::TestPartResult(fatal, Where.file_name(), static_cast<int>(Where.line()), message.c_str()));
}
