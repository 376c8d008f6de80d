#pragma once
// A write to a pipe or socket whose reader has gone (an X server that dropped the connection, a tool
// that ended before reading what it was given) raises SIGPIPE, which by default ends the process at
// once, without a word. While the object lives the signal is caught by a handler that does nothing, so
// the write fails with EPIPE and its caller tells the loss as it tells any failed write (Xlib calls its
// I/O error handler, which ends the program with its message). Caught, not ignored: a caught signal
// goes back to its default in every program started by exec, so the tools a program runs behave as
// they do from a shell. Held by the program entry and by the test programs' main, before anything
// opens a connection; the handling found before is put back after.
#include <csignal>

class TBrokenPipes {
 public:
  TBrokenPipes();
  ~TBrokenPipes();
  TBrokenPipes(const TBrokenPipes&) = delete;
  TBrokenPipes& operator=(const TBrokenPipes&) = delete;

 private:
  struct sigaction FPrevious {};
};
