#pragma once
// The real program started on a private X server of its own, as a user starts it there, with its
// main window shown: the start the tests of the program on a desktop share.
#include <memory>
#include <string>

#include "StartedProgram.h"
#include "support/Tools.h"
#include "support/Xvfb.h"

class TProgramOnDesktop {
 public:
  // AddressSpace as TStartedProgram takes it. No X server: the test ends skipped (failed under CI,
  // SkipOrFailUnderCI); no main window within a minute: it ends failed, with the program's errors.
  explicit TProgramOnDesktop(unsigned long long AddressSpace = 0, TCallSite Where = TCallSite::current());

  const std::string& Display() const { return FDisplay; }
  TStartedProgram& Program() { return *FProgram; }
  // The main window's id.
  const std::string& Main() const { return FMain; }

 private:
  TXvfb FServer;
  std::string FDisplay;
  std::unique_ptr<TStartedProgram> FProgram;
  std::string FMain;
};
