#pragma once
// A window manager (openbox) on a private X server, for tests of what a desktop with one does to
// focus, stacking and clicks. It runs while the object lives. Starting it needs xprop, xmessage
// and xdotool besides openbox.
#include <string>

#include <sys/types.h>

class TWindowManager {
 public:
  // Starts openbox on ADisplay and waits until it shows the windows mapped on the screen; Running()
  // tells whether it does.
  explicit TWindowManager(const std::string& ADisplay);
  ~TWindowManager();
  TWindowManager(const TWindowManager&) = delete;
  TWindowManager& operator=(const TWindowManager&) = delete;
  bool Running() const { return FRunning; }

 private:
  pid_t FPid = 0;
  bool FRunning = false;
};
