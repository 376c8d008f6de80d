// Requests sent together whose name's lookup never answers (tests/support's TSilentNames), stopped in
// each way a lookup is left: cancelled, out of their connect time, cancelled in a redirect's lookup.
// However many start at once, no more lookups than there are places are ever out (the name server's
// names and the process's threads count them), every close returns at once, the rest wait for a
// place or are refused, requests that need no lookup load meanwhile, and the lookups end once the
// name server answers.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "RequestTest.h"
#include "platform/net/LookupsLeftBehind.h"
#include "support/SilentNames.h"
#include "support/WaitUntil.h"

namespace {

using LookupsLeftBehindTest = TRequestTest;
using TLookupClock = std::chrono::steady_clock;

void SetConnectTimeout(DWORD Ms) {
  EXPECT_TRUE(InternetSetOptionA(nullptr, INTERNET_OPTION_CONNECT_TIMEOUT, &Ms, sizeof Ms));
}

// The body of Path from Host on Port, empty when the load failed.
std::string BodyFrom(const std::string& Host, int Port, const std::string& Path) {
  HINTERNET internet = InternetOpenA("test", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  HINTERNET connection = InternetConnectA(internet, Host.c_str(), Port, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
  HINTERNET request = HttpOpenRequestA(connection, "GET", Path.c_str(), "HTTP/1.1", nullptr, nullptr, 0, 0);
  std::string body(16, '\0');
  DWORD read = 0;
  if (!HttpSendRequestA(request, nullptr, 0, nullptr, 0) || !InternetReadFile(request, body.data(), 16, &read)) {
    ADD_FAILURE() << Host << ": " << InternetLastError();
    read = 0;
  }
  body.resize(read);
  InternetCloseHandle(request);
  InternetCloseHandle(connection);
  InternetCloseHandle(internet);
  return body;
}

TEST_F(LookupsLeftBehindTest, RequestsSentTogetherLeaveNoMoreLookupsThanThePlaces) {
  enum TWay { Cancelled, OutOfTime, RedirectCancelled };
  const struct {
    const char* Name;
    TWay Way;
  } ways[] = {{"cancelled", Cancelled}, {"out of connect time", OutOfTime}, {"a redirect's lookup cancelled", RedirectCancelled}};
  constexpr int kRequests = 100;
  const int port = Server->Port();
  for (const auto& way : ways) {
    SCOPED_TRACE(way.Name);
    auto names = std::make_unique<TSilentNames>();
    if (!names->Trouble().empty()) SkipOrFailUnderCI("no silent name server: " + names->Trouble());
    SetConnectTimeout(way.Way == OutOfTime ? 500 : 0);
    std::atomic<bool> stop{false};
    std::atomic<int> ended{0};
    std::vector<TInternetFailure> failures(kRequests, TInternetFailure::None);
    std::vector<double> closes(kRequests, 0);
    int threadsAtStart = 0, leftThreads = -1, leftBehind = -1, queriesMeanwhile = -1;
    std::vector<std::string> meanwhile;
    const bool silenced = names->Run([&] {
      (void)LookupsOut();  // the places' own thread runs before the threads are counted
      threadsAtStart = ProcessThreads();
      std::latch ready(kRequests);
      std::vector<std::thread> senders;
      for (int k = 0; k < kRequests; ++k)
        senders.emplace_back([&, k] {
          const std::string name = "grain-" + std::to_string(k) + ".invalid";
          const bool redirected = way.Way == RedirectCancelled;
          HINTERNET internet = InternetOpenA("test", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
          HINTERNET connection = InternetConnectA(internet, redirected ? "127.0.0.1" : name.c_str(), port, nullptr,
                                                  nullptr, INTERNET_SERVICE_HTTP, 0, 0);
          const std::string path = redirected ? "/to/" + name : "/len/four.bin";
          HINTERNET request = HttpOpenRequestA(connection, "GET", path.c_str(), "HTTP/1.1", nullptr, nullptr, 0, 0);
          InternetSetCancelCheck(request, [&] { return stop.load(); });
          ready.arrive_and_wait();
          EXPECT_FALSE(HttpSendRequestA(request, nullptr, 0, nullptr, 0));
          failures[k] = InternetLastFailure();
          const auto start = TLookupClock::now();
          InternetCloseHandle(request);
          closes[k] = std::chrono::duration<double>(TLookupClock::now() - start).count();
          InternetCloseHandle(connection);
          InternetCloseHandle(internet);
          ++ended;
        });
      EXPECT_TRUE(names->WaitForNames(MaxLookupsOut, 20)) << names->Names().size() << " names asked for";
      // Those refused a place for a redirect's name end on their own; the rest wait to be stopped.
      if (way.Way == RedirectCancelled) {
        EXPECT_TRUE(WaitUntil([&] { return ended == kRequests - MaxLookupsOut; }, 20)) << ended << " ended";
      }
      if (way.Way != OutOfTime) stop = true;
      for (std::thread& sender : senders) sender.join();
      leftThreads = ProcessThreadsSettled(threadsAtStart + MaxLookupsOut, 20) - threadsAtStart;
      leftBehind = LookupsLeftBehind();
      const int queries = names->Queries();
      for (const char* host : {"127.0.0.1", "localhost"}) meanwhile.push_back(BodyFrom(host, port, "/len/four.bin"));
      queriesMeanwhile = names->Queries() - queries;
    });
    SetConnectTimeout(0);
    if (!silenced) SkipOrFailUnderCI("no silent name server: " + names->Trouble());
    // The places' lookups, and no other, reached the name server, and each still holds its thread
    // (a thread of an earlier test may end meanwhile).
    EXPECT_EQ(names->Names().size(), std::size_t(MaxLookupsOut));
    EXPECT_LE(leftThreads, MaxLookupsOut);
    EXPECT_EQ(leftBehind, MaxLookupsOut);
    const auto failed = [&](TInternetFailure F) { return int(std::count(failures.begin(), failures.end(), F)); };
    if (way.Way == Cancelled) {
      EXPECT_EQ(failed(TInternetFailure::Cancelled), kRequests);
    } else if (way.Way == OutOfTime) {
      EXPECT_EQ(failed(TInternetFailure::TimedOut), kRequests);
    } else {
      // A redirect's name finds no place free: refused at once.
      EXPECT_EQ(failed(TInternetFailure::Cancelled), MaxLookupsOut);
      EXPECT_EQ(failed(TInternetFailure::CannotConnect), kRequests - MaxLookupsOut);
    }
    // Requests that need no lookup load meanwhile and ask the name server nothing.
    EXPECT_EQ(meanwhile, (std::vector<std::string>{"abcd", "abcd"}));
    EXPECT_EQ(queriesMeanwhile, 0);
    // A close that waited for its lookup would take the lookup's half minute.
    EXPECT_LT(*std::max_element(closes.begin(), closes.end()), std::chrono::duration<double>(RequestStopBound).count());
    // The name server refuses what waits: the lookups end, their threads with them.
    const int threadsBefore = ProcessThreads() - leftThreads;
    names.reset();
    EXPECT_TRUE(WaitUntil([] { return LookupsOut() == 0; }, 20)) << LookupsOut() << " lookups out";
    EXPECT_LE(ProcessThreadsSettled(threadsBefore, 20), threadsBefore);
  }
}

}  // namespace
