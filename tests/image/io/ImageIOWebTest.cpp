// Loading images from web addresses, against Python's http.server on 127.0.0.1: answers with and
// without a length, chunked, redirected, missing, cut short, aborted, through a proxy and over
// https with a certificate the test makes.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "DetectionCorpus.h"
#include "support/WebServer.h"
#include "image/io/IEFormatRegistry.h"
#include "image/io/TIEImageIO.h"
#include "image/model/core/IEDebugLog.h"
#include "platform/net/Internet.h"
#include "support/ImagePixels.h"

namespace {

std::string WebReadText(const std::string& Path) {
  std::ifstream f(Path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

class ImageIOWebTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RequireTools({"python3", "convert"});
    Corpus = new TDetectionCorpus();
    // Big enough for several 64 KB reads; uncompressed, so its size is known in advance.
    Corpus->Run("convert -size 300x200 gradient:red-blue -depth 8 -compress none a.tif && "
                "convert -size 37x23 gradient:lime-navy a.png");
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
    IO.OnFinishWork = [this](TObject*) { ++Finishes; };
    IO.OnProgress = [this](TObject*, Integer Percent) { Percents.push_back(Percent); };
  }
  void TearDown() override { IEDebugLogFileName.clear(); }

  // The same file loaded from disk, as RGB bytes.
  static TBytes FromDisk(const std::string& Name) {
    TIEImageIO disk(nullptr);
    disk.LoadFromFile(Corpus->Path(Name));
    EXPECT_FALSE(disk.Aborting);
    return ImageRGB(*disk.TargetImage());
  }
  std::string DebugLog() const { return WebReadText(Log / "debug.log"); }
  static std::string Requests() { return WebReadText(Corpus->Path("requests.log")); }

  static TDetectionCorpus* Corpus;
  static TWebServer* Server;
  TScratchDir Log;
  TIEImageIO IO{nullptr};
  int Finishes = 0;
  std::vector<Integer> Percents;
};

TDetectionCorpus* ImageIOWebTest::Corpus = nullptr;
TWebServer* ImageIOWebTest::Server = nullptr;

TEST_F(ImageIOWebTest, AnswersOfEveryShapeLoadTheSameImageAsTheFile) {
  struct TCase {
    const char* Path;
    const char* File;
  };
  const TCase cases[] = {
      {"/len/a.png", "a.png"},     {"/len/a.tif", "a.tif"},     {"/close/a.png", "a.png"},
      {"/chunked/a.tif", "a.tif"}, {"/redirect/a.png", "a.png"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Path);
    TIEImageIO io(nullptr);
    io.LoadFromFile(Server->Address(c.Path));
    ASSERT_FALSE(io.Aborting) << DebugLog();
    EXPECT_TRUE(SameRGB(FromDisk(c.File), ImageRGB(*io.TargetImage()), io.TargetImage()->GetWidth()));
  }
  // The scheme in capitals; the agent the server saw.
  const std::string upper = "HTTP://" + Server->Address("/len/a.png").substr(7);
  IO.LoadFromFile(upper);
  EXPECT_FALSE(IO.Aborting);
  EXPECT_EQ(IO.TargetImage()->GetWidth(), 37);
  EXPECT_NE(Requests().find("/len/a.png Mozilla/4.*\n"), std::string::npos);
}

TEST_F(ImageIOWebTest, ProgressFollowsTheBytesWhenTheLengthIsKnown) {
  const Int64 length = static_cast<Int64>(Corpus->ReadFile("a.tif").size());
  ASSERT_GT(length, 2 * 65536);
  IO.LoadFromURL(Server->Address("/len/a.tif"));
  ASSERT_FALSE(IO.Aborting);
  // Every read but the last brings a whole 64 KB; the reader's own reports follow.
  std::vector<Integer> expected;
  for (Int64 got = 65536;; got += 65536) {
    if (got >= length) {
      expected.push_back(100);
      break;
    }
    expected.push_back(static_cast<Integer>(got * (100.0 / length)));
  }
  ASSERT_GE(Percents.size(), expected.size());
  EXPECT_EQ(std::vector<Integer>(Percents.begin(), Percents.begin() + expected.size()), expected);
  EXPECT_EQ(Finishes, 1);
}

TEST_F(ImageIOWebTest, FailuresSetAbortingAndReportCompletion) {
  const std::string cases[] = {
      Server->Address("/missing/a.png"),                     // an error page is no image
      Server->Address("/cut/a.tif"),                         // the body ends before its length
      Server->Address(""),                                   // no path: nothing to ask for
      "http://127.0.0.1:70000/len/a.png",                    // no such port
      "ftp://127.0.0.1/a.png",                               // not a web address
  };
  for (const std::string& url : cases) {
    SCOPED_TRACE(url);
    Finishes = 0;
    IO.LoadFromURL(url);
    EXPECT_TRUE(IO.Aborting);
    EXPECT_EQ(Finishes, 1);
  }
  const std::string log = DebugLog();
  EXPECT_NE(log.find("LoadFromURL: " + Server->Address("/cut/a.tif") + " : "), std::string::npos) << log;
  EXPECT_NE(log.find("port 70000 is out of range"), std::string::npos) << log;
}

TEST_F(ImageIOWebTest, AbortFromTheProgressEventStopsALargeDownload) {
  int reports = 0;
  IO.OnProgress = [&](TObject*, Integer) {
    ++reports;
    IO.Aborting = true;  // as Esc does
  };
  IO.LoadFromURL(Server->Address("/big/a.png"));
  EXPECT_TRUE(IO.Aborting);
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(Finishes, 0);
  EXPECT_TRUE(IO.TargetImage()->IsEmpty());
}

TEST_F(ImageIOWebTest, AProxyIsAskedForTheWholeAddressWithItsCredentials) {
  IO.WebProxy = "127.0.0.1:" + std::to_string(Server->Port());
  IO.WebProxyUser = "grain";
  IO.WebProxyPassword = "secret";
  // The host is never looked up here: the proxy is asked for it.
  IO.LoadFromFile("http://grain.test/len/a.png");
  ASSERT_FALSE(IO.Aborting) << DebugLog();
  EXPECT_EQ(IO.TargetImage()->GetWidth(), 37);
  EXPECT_NE(Requests().find("http://grain.test/len/a.png Mozilla/4.*\n"), std::string::npos);
  IO.WebProxyPassword = "wrong";
  IO.LoadFromFile("http://grain.test/len/a.png");
  EXPECT_TRUE(IO.Aborting);
}

TEST_F(ImageIOWebTest, AWorkerLoadsFromTheWebIntoTheCallersImage) {
  TIEBitmap external;
  TIEImageIO io(nullptr);
  io.SetAttachedIEBitmap(&external);
  io.RunInWorker = true;
  io.LoadFromFile(Server->Address("/len/a.png"));
  io.WaitWorkers(false);
  EXPECT_FALSE(io.Aborting);
  EXPECT_EQ(external.GetWidth(), 37);
}

TEST_F(ImageIOWebTest, HttpsChecksTheCertificate) {
  RequireTools({"openssl"});
  TScratchDir keys;
  ASSERT_TRUE(Sh("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 "
                 "-addext subjectAltName=IP:127.0.0.1 -keyout " + keys / "key.pem" + " -out " + keys / "cert.pem"));
  TWebServer secure(Corpus->Dir(), keys / "cert.pem", keys / "key.pem");
  ASSERT_NE(secure.Port(), 0);
  // Not in the system's store: refused, with the reason in the debug log.
  IO.LoadFromFile(secure.Address("/len/a.png"));
  EXPECT_TRUE(IO.Aborting);
  EXPECT_EQ(Finishes, 1);
  EXPECT_NE(DebugLog().find("certificate"), std::string::npos) << DebugLog();
  InternetSetCAFile(keys / "cert.pem");
  IO.LoadFromFile(secure.Address("/len/a.png"));
  InternetSetCAFile("");
  EXPECT_FALSE(IO.Aborting) << DebugLog();
  EXPECT_TRUE(SameRGB(FromDisk("a.png"), ImageRGB(*IO.TargetImage()), 37));
}

}  // namespace
