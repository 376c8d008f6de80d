#pragma once
// A private Xvfb server for tests that show real windows, and the screen read back from it by
// ImageMagick's import.
#include <string>
#include <vector>

#include <sys/types.h>

class TXvfb {
 public:
  // Whether the server resets when its last client goes, as a bare X server does by default.
  enum class TReset { Never, WhenIdle };
  // Starts Xvfb (1280 x 1024 x 24) on a free display number; Display() is empty when it could not.
  // The server is stopped with the object, and also when the thread that made it ends.
  explicit TXvfb(TReset Reset = TReset::Never);
  // The same with the screens given, in order, as Xvfb's -screen takes them ("1280x1024x8").
  explicit TXvfb(const std::vector<std::string>& Screens);
  ~TXvfb();
  TXvfb(const TXvfb&) = delete;
  TXvfb& operator=(const TXvfb&) = delete;
  const std::string& Display() const { return FDisplay; }
  // The server's process (0 when it could not be started): for a test that stops it for a while.
  pid_t Pid() const { return FPid; }

 private:
  TXvfb(TReset Reset, const std::vector<std::string>& Screens);
  pid_t FPid = 0;
  std::string FDisplay;
};

// Red, green, blue bytes of the W x H screen area at (X, Y), rows top-down, as the X server has it;
// empty when import fails.
std::vector<unsigned char> XScreenRGB(const std::string& Display, int X, int Y, int W, int H);

// The whole screen, or the W x H area at (X, Y), written by import to the image file Path (its
// extension picks the format), from the server Display names (DISPLAY's when Display is empty),
// within the input tools' time limit; true when the file was written.
bool XScreenToFile(const std::string& Display, const std::string& Path);
bool XScreenToFile(const std::string& Display, const std::string& Path, int X, int Y, int W, int H);
