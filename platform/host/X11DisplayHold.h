#pragma once
// A connection of the program's own to the X server, held while SDL opens its connections. An X
// server that resets when its last client leaves (a bare Xvfb, a kiosk's server) drops a connection
// that is being opened at that moment, so XOpenDisplay fails though the server is there; SDL tries
// once, and found no X display. This connection is tried again for a while, and once it is open the
// server has a client and does not reset under SDL's.
#include <string>

struct _XDisplay;

class TX11DisplayHold {
 public:
  // Connects to `Display`, trying again until `Seconds` have passed.
  TX11DisplayHold(const std::string& Display, double Seconds);
  ~TX11DisplayHold();
  TX11DisplayHold(const TX11DisplayHold&) = delete;
  TX11DisplayHold& operator=(const TX11DisplayHold&) = delete;
  bool Held() const { return FDisplay != nullptr; }
  _XDisplay* Display() const { return FDisplay; }

 private:
  _XDisplay* FDisplay = nullptr;
};
