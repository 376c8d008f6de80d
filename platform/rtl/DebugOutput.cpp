#include "platform/rtl/DebugOutput.h"

#include <cstdio>

void OutputDebugStringA(const AnsiString& Text) {
  // One write per line, so that lines from several threads do not interleave.
  const AnsiString line = Text + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}
