#pragma once
// Shared pieces of the codec tests: a scratch folder, running the Debian image tools as oracles,
// file bytes, our readers over memory, and images as plain red-green-blue bytes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "image/io/params/TIEIOProgressRec.h"
#include "image/io/params/TIOParamsVals.h"
#include "image/model/IEBitmap.h"

using TBytes = std::vector<Byte>;

// A folder under /tmp removed with everything in it at the end of the test.
class TScratchDir {
 public:
  TScratchDir();
  ~TScratchDir();
  std::string operator/(const std::string& Name) const { return FPath + "/" + Name; }
  const std::string& Path() const { return FPath; }

 private:
  std::string FPath;
};

// Runs a shell command; fails the test (and answers False) when it exits non-zero.
bool Sh(const std::string& Command);
TBytes ReadFile(const std::string& Path);
void WriteFile(const std::string& Path, const TBytes& Data);

// The tool's decoding of a file as 8-bit red, green, blue bytes, rows top-down.
TBytes MagickRGB(const std::string& Path);
// Width and height as the tool reads them.
std::pair<int, int> MagickSize(const std::string& Path);

// Our image as red, green, blue bytes (GetPixelRGB of every pixel), rows top-down.
TBytes ImageRGB(TIEBitmap& Bitmap);

// Runs a reader over Data with a fresh progress record; answers whether it set the aborting flag.
struct TReadResult {
  bool Aborted = false;
  std::vector<Integer> Reports;
};
using TReaderCall = std::function<void(TStream&, TIEIOProgressRec&)>;
TReadResult RunReader(const TBytes& Data, const TReaderCall& Call);

// Runs a writer into memory; answers the bytes and whether it set the aborting flag.
struct TWriteResult {
  bool Aborted = false;
  TBytes Data;
};
using TWriterCall = std::function<void(TStream&, TIEIOProgressRec&)>;
TWriteResult RunWriter(const TWriterCall& Call);

// Pixel-for-pixel comparison that names the first difference.
::testing::AssertionResult SameRGB(const TBytes& Expected, const TBytes& Actual, int Width);
