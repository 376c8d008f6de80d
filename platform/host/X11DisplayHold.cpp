#include "platform/host/X11DisplayHold.h"

#include <X11/Xlib.h>

#include <chrono>
#include <thread>

TX11DisplayHold::TX11DisplayHold(const std::string& Display, double Seconds) {
  // The pause grows: a reset under load takes a good part of a second, and a server that refuses this
  // user says so on standard error at each try.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(Seconds);
  auto pause = std::chrono::milliseconds(25);
  while (!(FDisplay = XOpenDisplay(Display.c_str())) && std::chrono::steady_clock::now() + pause < deadline) {
    std::this_thread::sleep_for(pause);
    pause = pause * 3 / 2;
  }
}

TX11DisplayHold::~TX11DisplayHold() {
  if (FDisplay) XCloseDisplay(FDisplay);
}
