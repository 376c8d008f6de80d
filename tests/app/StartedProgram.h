#pragma once
// The built program (vlet) started from outside as a user starts it, and what it says and how it
// ends; the tests of its start and of the roads run on the real program.
#include <sys/types.h>

#include <map>
#include <string>

#include "support/ScratchDir.h"

// The program, started with this test's environment less every word on a desktop, plus `Desktop`;
// its standard error goes to a file, or with `ErrorsUnread` to a pipe whose reader is gone; with
// `AddressSpace` its address space held to that many bytes (as `prlimit --as` holds it). Killed
// with the object when it still runs.
class TStartedProgram {
 public:
  explicit TStartedProgram(const std::map<std::string, std::string>& Desktop, bool ErrorsUnread = false,
                           unsigned long long AddressSpace = 0);
  ~TStartedProgram();
  TStartedProgram(const TStartedProgram&) = delete;
  TStartedProgram& operator=(const TStartedProgram&) = delete;

  bool Started() const { return FPid > 0; }
  pid_t Pid() const { return FPid; }
  // Waits at most `Seconds` for the program to end; true when it has.
  bool Ended(double Seconds);
  int ExitCode() const;
  // The signal that ended the program; 0 when it exited or still runs.
  int Signal() const;
  std::string Errors() const;
  // Waits at most `Seconds` for the program to use no processor time for `Still` seconds (a
  // routine it ran has ended and it waits for input); true when it did.
  bool Idle(double Still, double Seconds);

 private:
  TScratchDir FScratch;
  std::string FErrors;
  pid_t FPid = -1;
  bool FEnded = false;
  int FStatus = 0;
};
