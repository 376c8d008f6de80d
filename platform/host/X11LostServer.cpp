#include "platform/host/X11LostServer.h"

#include <X11/Xlib.h>
#include <errno.h>
#include <unistd.h>

#include <cstring>

namespace {

void Say(const char* AText) {
  // write(), not stdio: the loss may come in the middle of a print on this thread.
  for (std::size_t left = std::strlen(AText); left > 0;) {
    const ssize_t n = write(2, AText, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    AText += n;
    left -= static_cast<std::size_t>(n);
  }
}

int LostServer(Display* ADisplay) {
  Say(program_invocation_short_name);
  Say(": the connection to the X server \"");
  Say(ADisplay != nullptr ? DisplayString(ADisplay) : "");
  Say("\" was lost; the program ends\n");
  _exit(1);
}

}  // namespace

void EndProgramOnLostXServer() { XSetIOErrorHandler(LostServer); }
