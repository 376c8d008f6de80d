// Requests closed during a name's lookup that never answers (tests/support's TSilentNames), cancelled
// or out of their connect time: each close returns at once, at most 16 such lookups are left behind
// before a request fails at once, and requests go again once the lookups have ended.
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "RequestTest.h"
#include "platform/net/LookupsLeftBehind.h"
#include "support/SilentNames.h"

namespace {

using LookupsLeftBehindTest = TRequestTest;

TEST_F(LookupsLeftBehindTest, ClosedLookupsAreCappedUntilTheyEnd) {
  auto names = std::make_unique<TSilentNames>();
  if (!names->Trouble().empty()) SkipOrFailUnderCI("no silent name server: " + names->Trouble());
  int leftBehind = 0, refused = 0, queriesAtRefusal = -1;
  DWORD connectMs = 500;
  ASSERT_TRUE(InternetSetOptionA(nullptr, INTERNET_OPTION_CONNECT_TIMEOUT, &connectMs, sizeof connectMs));
  double longestClose = 0;
  const bool silenced = names->Run([&] {
    for (int i = 0; i < MaxLookupsLeftBehind + 4; ++i) {
      HINTERNET internet = InternetOpenA("test", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
      HINTERNET connection = InternetConnectA(internet, "grain.invalid", Server->Port(), nullptr, nullptr,
                                              INTERNET_SERVICE_HTTP, 0, 0);
      HINTERNET request = HttpOpenRequestA(connection, "GET", "/len/four.bin", "HTTP/1.1", nullptr, nullptr, 0, 0);
      ASSERT_NE(request, nullptr);
      // Every other one is stopped once the name server has the lookup; the rest run out of time.
      const int asked = names->Queries();
      if (i % 2 == 0) InternetSetCancelCheck(request, [&] { return names->Queries() > asked; });
      EXPECT_FALSE(HttpSendRequestA(request, nullptr, 0, nullptr, 0));
      const TInternetFailure failure = InternetLastFailure();
      if (failure == TInternetFailure::Cancelled || failure == TInternetFailure::TimedOut) ++leftBehind;
      if (failure == TInternetFailure::CannotConnect) {
        if (refused++ == 0) queriesAtRefusal = names->Queries();
        EXPECT_NE(InternetLastError().find("lookups"), std::string::npos) << InternetLastError();
      }
      const auto start = std::chrono::steady_clock::now();
      InternetCloseHandle(request);
      longestClose = std::max(longestClose, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      InternetCloseHandle(connection);
      InternetCloseHandle(internet);
    }
  });
  connectMs = 0;  // the default
  InternetSetOptionA(nullptr, INTERNET_OPTION_CONNECT_TIMEOUT, &connectMs, sizeof connectMs);
  if (!silenced) SkipOrFailUnderCI("no silent name server: " + names->Trouble());
  EXPECT_EQ(leftBehind, MaxLookupsLeftBehind);
  EXPECT_EQ(refused, 4);
  // A refused request asks the name server nothing.
  EXPECT_EQ(names->Queries(), queriesAtRefusal);
  // A second is asked for; the rest is room for a loaded machine. The lookup itself lasts 30 s.
  EXPECT_LT(longestClose, 1.0);
  // The name server refuses what waits: the lookups end, and requests go again.
  names.reset();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (LookupsLeftBehind() > 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(LookupsLeftBehind(), 0);
  Open("/len/four.bin");
}

}  // namespace
