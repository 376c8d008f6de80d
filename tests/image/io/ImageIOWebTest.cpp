// Loading images from web addresses, against Python's http.server on 127.0.0.1: answers with and
// without a length, chunked, redirected, compressed unless asked otherwise, their progress (while the
// body arrives, and while headers do), aborted from the progress event, through a proxy and over
// https with a certificate the test makes; typed IPv6 addresses and names of other letters than ASCII.
#include <locale.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "WebLoadTest.h"
#include "platform/rtl/MemoryStream.h"

namespace {

class ImageIOWebTest : public TWebLoadTest {};

// An environment variable set for one scope.
class TEnvironmentValue {
 public:
  TEnvironmentValue(const char* Name, const char* Value) : FName(Name) {
    if (const char* earlier = std::getenv(Name)) FEarlier = earlier;
    setenv(Name, Value, 1);
  }
  ~TEnvironmentValue() {
    if (FEarlier)
      setenv(FName.c_str(), FEarlier->c_str(), 1);
    else
      unsetenv(FName.c_str());
  }
  TEnvironmentValue(const TEnvironmentValue&) = delete;
  TEnvironmentValue& operator=(const TEnvironmentValue&) = delete;

 private:
  std::string FName;
  std::optional<std::string> FEarlier;
};

// Whether this machine has an IPv6 loopback address.
bool HasIPv6Loopback() {
  const int s = socket(AF_INET6, SOCK_STREAM, 0);
  if (s < 0) return false;
  sockaddr_in6 address{};
  address.sin6_family = AF_INET6;
  address.sin6_addr = in6addr_loopback;
  const bool ok = bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(s);
  return ok;
}

TEST_F(ImageIOWebTest, AnswersOfEveryShapeLoadTheSameImageAsTheFile) {
  struct TCase {
    const char* Path;
    const char* File;
  };
  const TCase cases[] = {
      {"/len/a.png", "a.png"},     {"/len/a.tif", "a.tif"},     {"/close/a.png", "a.png"},
      {"/chunked/a.tif", "a.tif"}, {"/redirect/a.png", "a.png"},
      {"/gzip/a.png", "a.png"},  // compressed when the request names no encoding
      {"/teidentity/a.png", "a.png"},  // in the transfer coding that is none
      // Redirects whose own body, dropped, is compressed.
      {"/tegzipredirect/a.png", "a.png"}, {"/cegzipredirect/a.png", "a.png"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Path);
    TIEImageIO io(nullptr);
    io.LoadFromFile(Server->Address(c.Path));
    EXPECT_FALSE(io.Aborting) << DebugLog();
    if (io.Aborting) continue;
    EXPECT_TRUE(SameRGB(FromDisk(c.File), ImageRGB(*io.TargetImage()), io.TargetImage()->GetWidth()));
  }
  // The scheme in capitals; the agent the server saw.
  const std::string upper = "HTTP://" + Server->Address("/len/a.png").substr(7);
  IO.LoadFromFile(upper);
  EXPECT_FALSE(IO.Aborting);
  EXPECT_EQ(IO.TargetImage()->GetWidth(), 37);
  EXPECT_NE(Requests().find("/len/a.png Mozilla/4.*\n"), std::string::npos);
}

TEST_F(ImageIOWebTest, ATypedIPv6AddressLoads) {
  if (!HasIPv6Loopback()) SkipOrFailUnderCI("no IPv6 loopback address");
  IO.LoadFromFile("http://[::1]:" + std::to_string(Server->Port()) + "/len/a.png");
  ASSERT_FALSE(IO.Aborting) << DebugLog();
  EXPECT_TRUE(SameRGB(FromDisk("a.png"), ImageRGB(*IO.TargetImage()), 37));
}

// A name of other letters than ASCII, typed or named by a redirect, is asked for in its ASCII form
// (Python's idna codec gives these), whatever the program's locale, which stays as it was.
TEST_F(ImageIOWebTest, NamesOfOtherLettersThanAsciiAreAskedForInTheirAsciiForm) {
  const int port = Server->Port();
  const char* const ascii[] = {"xn--bcher-kva.test", "xn--e1afmkfd.xn--p1ai"};
  for (const char* name : ascii) InternetSetNameAddress(name, port, "127.0.0.1");
  const std::string localeBefore = setlocale(LC_ALL, nullptr);
  const std::string at = ":" + std::to_string(port);
  for (const std::string& url : {"http://bücher.test" + at + "/len/a.png", "http://пример.рф" + at + "/len/a.png",
                                 "http://ПРИМЕР.РФ" + at + "/len/a.png", Server->Address("/idn/a.png")}) {
    SCOPED_TRACE(url);
    TIEImageIO io(nullptr);
    io.LoadFromFile(url);
    EXPECT_FALSE(io.Aborting) << DebugLog();
    EXPECT_TRUE(SameRGB(FromDisk("a.png"), ImageRGB(*io.TargetImage()), 37));
  }
  for (const char* name : ascii) InternetSetNameAddress(name, port, "");
  EXPECT_EQ(setlocale(LC_ALL, nullptr), localeBefore);
  EXPECT_EQ(uselocale(static_cast<locale_t>(nullptr)), LC_GLOBAL_LOCALE);
}

// The transfer reports while the body arrives (the share of its length, or 0 without one), and then
// the reader reports as it does for the same bytes from memory.
TEST_F(ImageIOWebTest, ProgressComesWhileTheBodyArrives) {
  TIEImageIO local(nullptr);
  std::vector<Integer> reader;
  local.OnProgress = [&](TObject*, Integer Percent) { reader.push_back(Percent); };
  TMemoryStream stream;
  FillStream(stream, Corpus->ReadFile("a.tif"));
  local.LoadFromStream(stream);
  ASSERT_FALSE(local.Aborting);
  for (const bool known : {true, false}) {
    SCOPED_TRACE(known ? "with a length" : "chunked");
    Percents.clear();
    Finishes = 0;
    IO.LoadFromURL(Server->Address(known ? "/len/a.tif" : "/chunked/a.tif"));
    ASSERT_FALSE(IO.Aborting) << DebugLog();
    ASSERT_GT(Percents.size(), reader.size());
    const std::vector<Integer> transfer(Percents.begin(), Percents.end() - static_cast<ptrdiff_t>(reader.size()));
    EXPECT_EQ(std::vector<Integer>(Percents.begin() + static_cast<ptrdiff_t>(transfer.size()), Percents.end()), reader);
    if (known) {
      EXPECT_TRUE(std::is_sorted(transfer.begin(), transfer.end()));
      EXPECT_EQ(transfer.back(), 100);
    } else {
      EXPECT_EQ(transfer, std::vector<Integer>(transfer.size(), 0));
    }
    EXPECT_EQ(Finishes, 1);
  }
}

// "abcd" at a byte a second: each read brings the byte that came, so the event can stop the load.
TEST_F(ImageIOWebTest, TheProgressEventStopsADrippingBody) {
  IO.OnProgress = [&](TObject*, Integer Percent) {
    Percents.push_back(Percent);
    if (Percents.size() == 2) IO.Aborting = true;  // as Esc does
  };
  IO.LoadFromURL(Server->Address("/drip/four.bin"));
  EXPECT_TRUE(IO.Aborting);
  EXPECT_EQ(Percents, (std::vector<Integer>{25, 50}));
  EXPECT_EQ(Finishes, 0);
}

// Headers a line a second, without end: each line gives the event its turn (no share of a body to
// tell yet), so Esc stops the load long before the server would.
TEST_F(ImageIOWebTest, TheProgressEventComesWhileHeadersDripAndStopsTheLoad) {
  IO.OnProgress = [&](TObject*, Integer Percent) {
    Percents.push_back(Percent);
    IO.Aborting = true;  // as Esc does
  };
  const auto start = std::chrono::steady_clock::now();
  IO.LoadFromURL(Server->Address("/headdrip/a.png"));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_TRUE(IO.Aborting);
  EXPECT_EQ(static_cast<int>(IO.AbortReason.Kind), static_cast<int>(TIEAbortKind::None));
  EXPECT_EQ(Percents, std::vector<Integer>{0});
  EXPECT_EQ(Finishes, 0);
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

// The environment's proxy variables change nothing: the component's proxy alone decides.
TEST_F(ImageIOWebTest, AProxyIsAskedForTheWholeAddressWithItsCredentials) {
  const TEnvironmentValue noProxy("no_proxy", "*");
  const TEnvironmentValue httpProxy("http_proxy", "http://127.0.0.1:1");
  IO.LoadFromFile(Server->Address("/len/a.png"));
  ASSERT_FALSE(IO.Aborting) << DebugLog();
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
  EXPECT_EQ(static_cast<int>(IO.AbortReason.Kind), static_cast<int>(TIEAbortKind::Untrusted));
  EXPECT_EQ(Finishes, 1);
  EXPECT_NE(DebugLog().find("certificate"), std::string::npos) << DebugLog();
  InternetSetCAFile(keys / "cert.pem");
  // Trusted, but made out to another name.
  InternetSetNameAddress("grain.test", secure.Port(), "127.0.0.1");
  TIEImageIO other(nullptr);
  other.LoadFromFile("https://grain.test:" + std::to_string(secure.Port()) + "/len/a.png");
  InternetSetNameAddress("grain.test", secure.Port(), "");
  EXPECT_TRUE(other.Aborting);
  EXPECT_EQ(static_cast<int>(other.AbortReason.Kind), static_cast<int>(TIEAbortKind::Untrusted));
  IO.LoadFromFile(secure.Address("/len/a.png"));
  InternetSetCAFile("");
  EXPECT_FALSE(IO.Aborting) << DebugLog();
  EXPECT_TRUE(SameRGB(FromDisk("a.png"), ImageRGB(*IO.TargetImage()), 37));
}

}  // namespace
