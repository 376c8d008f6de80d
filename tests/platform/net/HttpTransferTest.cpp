// How the body is waited for, against the local test server's slow and silent answers: a read with the
// no-wait flag returns what has arrived, a plain read what it asked for, the cancel check ends a wait
// that no byte would end, and the arrival event tells of headers that come a line at a time.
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
  EXPECT_LT(returnedAt - stoppedAt, RequestStopBound);
  EXPECT_FALSE(elsewhere);
  // The transfer stays ended.
  char buffer[16];
  DWORD read = 0;
  EXPECT_FALSE(InternetReadFile(Request, buffer, sizeof buffer, &read));
  EXPECT_EQ(InternetLastFailure(), TInternetFailure::Cancelled);
}

TEST_F(HttpTransferTest, TheArrivalEventTellsOfHeadersThatTrickle) {
  // A header line a second, without end: nothing but the caller can end the wait this soon.
  Open("/headdrip/four.bin", false);
  const std::thread::id caller = std::this_thread::get_id();
  int arrivals = 0;
  bool elsewhere = false;
  ASSERT_TRUE(InternetSetCancelCheck(Request, [&] { return arrivals >= 2; }));
  ASSERT_TRUE(InternetSetArrivalEvent(Request, [&] {
    elsewhere |= std::this_thread::get_id() != caller;
    ++arrivals;
  }));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(HttpSendRequestA(Request, nullptr, 0, nullptr, 0));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_EQ(InternetLastFailure(), TInternetFailure::Cancelled) << InternetLastError();
  EXPECT_EQ(arrivals, 2);
  EXPECT_FALSE(elsewhere);
  // An answer whose headers come whole ends the wait without the event.
  Close();
  Open("/len/four.bin", false);
  ASSERT_TRUE(InternetSetArrivalEvent(Request, [&] { ++arrivals; }));
  EXPECT_TRUE(HttpSendRequestA(Request, nullptr, 0, nullptr, 0)) << InternetLastError();
  EXPECT_EQ(arrivals, 2);
}

}  // namespace
