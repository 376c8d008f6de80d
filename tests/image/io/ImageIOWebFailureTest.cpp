// Every way a web load fails, on the calling thread and on a worker: the cause's own abort reason,
// the completion report, one line in the debug log, and an end within the limits when the server
// stalls (here a connect timeout of 1 s and a receive timeout of 2 s).
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "WebLoadTest.h"

namespace {

class ImageIOWebFailureTest : public TWebLoadTest {};

// A loopback port that nobody listens on (it was free a moment ago).
int ClosedLoopbackPort() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  const bool ok = bind(s, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
                  getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) == 0;
  close(s);
  return ok ? ntohs(address.sin_port) : 0;
}

size_t Occurrences(const std::string& Text, const std::string& Part) {
  size_t n = 0;
  for (size_t at = Text.find(Part); at != std::string::npos; at = Text.find(Part, at + 1)) ++n;
  return n;
}

TEST_F(ImageIOWebFailureTest, EachCauseHasItsReasonOnBothThreads) {
  const TWebTimeouts limits(1000, 2000);
  const TUnacceptingPort unaccepting;
  const int closed = ClosedLoopbackPort();
  ASSERT_NE(unaccepting.Port(), 0);
  ASSERT_NE(closed, 0);
  const auto local = [](int Port, const char* Path) { return "http://127.0.0.1:" + std::to_string(Port) + Path; };
  // The server sends the first half of the file (Python's len // 2).
  const Int64 half = static_cast<Int64>(Corpus->ReadFile("a.tif").size()) / 2;
  struct TCase {
    std::string URL;
    TIEAbortKind Kind;
    Int64 At = -1;
    bool Logged = true;  // a failure of the transfer itself
  };
  const TCase cases[] = {
      {local(closed, "/len/a.png"), TIEAbortKind::CannotConnect},  // nobody listens
      {local(70000, "/len/a.png"), TIEAbortKind::CannotConnect},   // no such port
      {Server->Address("/loop/a.png"), TIEAbortKind::CannotConnect},  // redirected to itself
      {Server->Address("/ftp/a.png"), TIEAbortKind::CannotConnect},   // redirected to ftp
      {local(unaccepting.Port(), "/len/a.png"), TIEAbortKind::TimedOut},  // never connects
      {Server->Address("/silent/a.png"), TIEAbortKind::TimedOut},
      {Server->Address("/halfhead/a.png"), TIEAbortKind::TimedOut},  // stops inside its headers
      {Server->Address("/headers/a.png"), TIEAbortKind::TimedOut},   // headers, then nothing
      {Server->Address("/midbody/a.tif"), TIEAbortKind::TimedOut},   // stops inside a chunk
      {Server->Address("/longer/a.tif"), TIEAbortKind::TimedOut},    // its whole body, 100 bytes short of its length
      {Server->Address("/halfclose/a.png"), TIEAbortKind::CutShort, 0},  // closes inside its headers
      {Server->Address("/cut/a.tif"), TIEAbortKind::CutShort, half},     // closes inside the body
      // 1 TiB announced, then silence: refused from the header, or the wait for the body times out.
      {Server->Address("/huge/a.png"), TIEAbortKind::TooLarge},
      {Server->Address("/bighead/a.png"), TIEAbortKind::TooLarge},  // 400 KB of headers
      {Server->Address("/continues/a.png"), TIEAbortKind::TooLarge},  // "100 Continue" without end
      {Server->Address("/heavyredirect/a.png"), TIEAbortKind::TooLarge},  // a redirect with a body of 4 GiB
      {Server->Address("/tegzip/a.png"), TIEAbortKind::Unsupported},  // gzip as a transfer coding
      {Server->Address("/empty/a.png"), TIEAbortKind::Empty},
      {local(Server->Port(), ""), TIEAbortKind::CannotConnect},  // no path: the address names no file
      // The answer is loaded whatever its status, and an error page is no image.
      {Server->Address("/missing/a.png"), TIEAbortKind::NoCodec, -1, false},
      {"ftp://127.0.0.1/a.png", TIEAbortKind::NoCodec, -1, false},  // not a web address
  };
  for (const bool onWorker : {false, true}) {
    for (const TCase& c : cases) {
      SCOPED_TRACE(std::string(onWorker ? "worker " : "caller ") + c.URL);
      std::ofstream(Log / "debug.log", std::ios::trunc);
      TIEBitmap external;
      TIEImageIO io(nullptr);
      if (onWorker) {
        io.SetAttachedIEBitmap(&external);
        io.RunInWorker = true;
      }
      Count(io);
      Finishes = 0;
      const auto start = std::chrono::steady_clock::now();
      io.LoadFromURL(c.URL);
      io.WaitWorkers(false);
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
      EXPECT_TRUE(io.Aborting);
      EXPECT_EQ(static_cast<int>(io.AbortReason.Kind), static_cast<int>(c.Kind));
      EXPECT_EQ(io.AbortReason.At, c.At);
      EXPECT_EQ(Finishes, 1);
      EXPECT_EQ(Occurrences(DebugLog(), "LoadFromURL: " + c.URL + " : "), c.Logged ? 1u : 0u) << DebugLog();
    }
  }
}

// An address's user and password are not sent (the server refuses a request that brings them),
// and a line says so; whatever may be the password never reaches the log, a password holding '/'
// (which ends the host part) included, and the rest of the address does.
TEST_F(ImageIOWebFailureTest, AnAddresssUserAndPasswordAreNotSentNorLogged) {
  const std::string server = std::to_string(Server->Port()), closed = std::to_string(ClosedLoopbackPort());
  ASSERT_NE(closed, "0");
  const std::string notSent = "the address's user and password are not sent";
  const struct {
    std::string URL;
    TIEAbortKind Kind;
    std::string Shown;  // the address in the log
    std::size_t Lines;  // the log's lines of the load
    std::string Says;  // what one of them says
  } cases[] = {
      {"http://grain:s3cret@127.0.0.1:" + server + "/noauth/a.png", TIEAbortKind::None,
       "http://grain:***@127.0.0.1:" + server + "/noauth/a.png", 1, notSent},
      {"http://grain:s3cr%3At@127.0.0.1:" + closed + "/len/a.png", TIEAbortKind::CannotConnect,
       "http://grain:***@127.0.0.1:" + closed + "/len/a.png", 2, notSent},
      {"http://grain:s3/cr@127.0.0.1:" + server + "/len/a.png", TIEAbortKind::CannotConnect,
       "http://grain:***@127.0.0.1:" + server + "/len/a.png", 1, "the address's port is not a number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.URL);
    std::ofstream(Log / "debug.log", std::ios::trunc);
    TIEImageIO io(nullptr);
    io.LoadFromURL(c.URL);
    EXPECT_EQ(io.Aborting, c.Kind != TIEAbortKind::None);
    EXPECT_EQ(static_cast<int>(io.AbortReason.Kind), static_cast<int>(c.Kind));
    if (c.Kind == TIEAbortKind::None) {
      EXPECT_EQ(ImageRGB(*io.TargetImage()), FromDisk("a.png"));
    }
    const std::string log = DebugLog();
    EXPECT_EQ(log.find("s3"), std::string::npos) << log;
    EXPECT_EQ(Occurrences(log, "LoadFromURL: "), c.Lines) << log;
    EXPECT_EQ(Occurrences(log, "LoadFromURL: " + c.Shown + " : "), c.Lines) << log;
    EXPECT_EQ(Occurrences(log, "LoadFromURL: " + c.Shown + " : " + c.Says + "\n"), 1u) << log;
  }
}

}  // namespace
