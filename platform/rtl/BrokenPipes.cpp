#include "platform/rtl/BrokenPipes.h"

namespace {
extern "C" void IgnoreBrokenPipe(int) {}
}  // namespace

TBrokenPipes::TBrokenPipes() {
  struct sigaction action {};
  action.sa_handler = IgnoreBrokenPipe;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGPIPE, &action, &FPrevious);
}

TBrokenPipes::~TBrokenPipes() { sigaction(SIGPIPE, &FPrevious, nullptr); }
