// How the body is waited for, against the local test server's slow and silent answers: a read with the
// no-wait flag returns what has arrived, a plain read what it asked for, and the cancel check ends a
// wait that no byte would end.
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "RequestTest.h"

namespace {

class HttpTransferTest : public TRequestTest {};

TEST_F(HttpTransferTest, ANoWaitReadReturnsWhatHasArrivedAPlainReadWhatItAskedFor) {
  // "abcd", a byte a second.
  Open("/drip/four.bin");
  char buffer[65536];
  std::string got;
  for (int i = 0; i < 2; ++i) {
    INTERNET_BUFFERSA record;
    record.lpvBuffer = buffer;
    record.dwBufferLength = sizeof buffer;
    ASSERT_TRUE(InternetReadFileExA(Request, &record, IRF_NO_WAIT, 0)) << InternetLastError();
    EXPECT_EQ(record.dwBufferLength, 1u);
    got.append(buffer, record.dwBufferLength);
  }
  DWORD read = 0;
  ASSERT_TRUE(InternetReadFile(Request, buffer, 2, &read)) << InternetLastError();
  got.append(buffer, read);
  EXPECT_EQ(got, "abcd");
  ASSERT_TRUE(InternetReadFile(Request, buffer, sizeof buffer, &read)) << InternetLastError();
  EXPECT_EQ(read, 0u);
}

TEST_F(HttpTransferTest, TheCancelCheckEndsAWaitForASilentServer) {
  // The receive timeout stays at its half minute: only the check can end the wait this soon.
  Open("/silent/four.bin", false);
  std::atomic<bool> stop{false};
  const std::thread::id caller = std::this_thread::get_id();
  bool elsewhere = false;
  ASSERT_TRUE(InternetSetCancelCheck(Request, [&] {
    elsewhere |= std::this_thread::get_id() != caller;
    return stop.load();
  }));
  std::chrono::steady_clock::time_point stoppedAt;
  std::thread canceller([&] {
    Server->WaitForRequest("/silent/four.bin");
    stoppedAt = std::chrono::steady_clock::now();
    stop = true;
  });
  EXPECT_FALSE(HttpSendRequestA(Request, nullptr, 0, nullptr, 0));
  const auto returnedAt = std::chrono::steady_clock::now();
  canceller.join();
  EXPECT_EQ(InternetLastFailure(), TInternetFailure::Cancelled) << InternetLastError();
  EXPECT_LT(returnedAt - stoppedAt, std::chrono::seconds(2));
  EXPECT_FALSE(elsewhere);
  // The transfer stays ended.
  char buffer[16];
  DWORD read = 0;
  EXPECT_FALSE(InternetReadFile(Request, buffer, sizeof buffer, &read));
  EXPECT_EQ(InternetLastFailure(), TInternetFailure::Cancelled);
}

}  // namespace
