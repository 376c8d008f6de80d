#pragma once
// The fixture of the web load tests: pictures made by ImageMagick, served by the loopback test
// server (tests/support/web_server.py, its misbehaving answers included), a component whose
// completion reports and progress are counted, and the debug log the loads write to.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DetectionCorpus.h"
#include "image/io/IEFormatRegistry.h"
#include "image/io/TIEImageIO.h"
#include "image/model/core/IEDebugLog.h"
#include "platform/net/Internet.h"
#include "support/ImagePixels.h"
#include "support/WebServer.h"

inline std::string WebReadText(const std::string& Path) {
  std::ifstream f(Path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Longer than a stop from a cancel or the component's end ever takes, and a third of what a load
// that did not stop would wait (the server's stall, the receive timeout, an unanswered lookup: half a
// minute each), so that the verdict is the same on a fast or a loaded machine.
inline constexpr std::chrono::seconds WebStopBound{10};

// The process-wide connect and receive timeouts for one scope, in milliseconds.
class TWebTimeouts {
 public:
  TWebTimeouts(DWORD Connect, DWORD Receive) {
    Set(INTERNET_OPTION_CONNECT_TIMEOUT, Connect);
    Set(INTERNET_OPTION_RECEIVE_TIMEOUT, Receive);
  }
  ~TWebTimeouts() {
    Set(INTERNET_OPTION_CONNECT_TIMEOUT, 0);  // the defaults
    Set(INTERNET_OPTION_RECEIVE_TIMEOUT, 0);
  }
  TWebTimeouts(const TWebTimeouts&) = delete;
  TWebTimeouts& operator=(const TWebTimeouts&) = delete;

 private:
  static void Set(DWORD Option, DWORD Ms) { EXPECT_TRUE(InternetSetOptionA(nullptr, Option, &Ms, sizeof Ms)); }
};

class TWebLoadTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RequireTools({"python3", "convert"});
    Corpus = new TDetectionCorpus();
    // Big enough for several 64 KB reads; uncompressed, so its size is known in advance.
    Corpus->Run("convert -size 300x200 gradient:red-blue -depth 8 -compress none a.tif && "
                "convert -size 37x23 gradient:lime-navy a.png");
    Corpus->WriteFile("four.bin", Bytes("abcd"));
    Server = new TWebServer(Corpus->Dir());
  }
  static void TearDownTestSuite() {
    delete Server;
    delete Corpus;
    Server = nullptr;
    Corpus = nullptr;
  }
  void SetUp() override {
    if (Corpus == nullptr || Server == nullptr || Server->Port() == 0) SkipOrFailUnderCI("the test server did not start");
    BuildFormatRegistry();
    IEDebugLogFileName = Log / "debug.log";
    Count(IO);
  }
  void TearDown() override { IEDebugLogFileName.clear(); }

  // Counts IO's completion reports in Finishes and keeps its progress in Percents.
  void Count(TIEImageIO& IO) {
    IO.OnFinishWork = [this](TObject*) { ++Finishes; };
    IO.OnProgress = [this](TObject*, Integer Percent) { Percents.push_back(Percent); };
  }
  // The same file loaded from disk, as RGB bytes.
  static TBytes FromDisk(const std::string& Name) {
    TIEImageIO disk(nullptr);
    disk.LoadFromFile(Corpus->Path(Name));
    EXPECT_FALSE(disk.Aborting);
    return ImageRGB(*disk.TargetImage());
  }
  std::string DebugLog() const { return WebReadText(Log / "debug.log"); }
  static std::string Requests() { return WebReadText(Corpus->Path("requests.log")); }

  inline static TDetectionCorpus* Corpus = nullptr;
  inline static TWebServer* Server = nullptr;
  TScratchDir Log;
  TIEImageIO IO{nullptr};
  int Finishes = 0;
  std::vector<Integer> Percents;
};
