#pragma once
// The fixture of the internet calls' tests: a folder served by the local test server, and one request
// on it, closed after each test.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>

#include "platform/net/Internet.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"
#include "support/WebServer.h"

// Longer than a stop from a cancel check ever takes, and a third of what a wait that did not stop
// would last (the server's stall, the receive timeout, an unanswered lookup: half a minute each),
// so that the verdict is the same on a fast or a loaded machine.
inline constexpr std::chrono::seconds RequestStopBound{10};

class TRequestTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RequireTools({"python3"});
    Dir = new TScratchDir();
    std::ofstream(*Dir / "body.bin", std::ios::binary) << std::string(3000, 'g');
    std::ofstream(*Dir / "four.bin", std::ios::binary) << "abcd";
    Server = new TWebServer(Dir->Path());
  }
  static void TearDownTestSuite() {
    delete Server;
    delete Dir;
    Server = nullptr;
    Dir = nullptr;
  }
  void SetUp() override {
    if (Server == nullptr || Server->Port() == 0) SkipOrFailUnderCI("the test server did not start");
  }
  void TearDown() override { Close(); }
  void Close() {
    if (Request != nullptr) InternetCloseHandle(Request);
    if (Connection != nullptr) InternetCloseHandle(Connection);
    if (Internet != nullptr) InternetCloseHandle(Internet);
    Request = Connection = Internet = nullptr;
  }
  // Opens a request for Path on the server; Send sends it too.
  void Open(const std::string& Path, bool Send = true) {
    Internet = InternetOpenA("test", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    Connection = InternetConnectA(Internet, "127.0.0.1", Server->Port(), nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
    Request = HttpOpenRequestA(Connection, "GET", Path.c_str(), "HTTP/1.1", nullptr, nullptr, INTERNET_FLAG_RELOAD, 0);
    ASSERT_NE(Request, nullptr) << InternetLastError();
    if (Send) {
      ASSERT_TRUE(HttpSendRequestA(Request, nullptr, 0, nullptr, 0)) << InternetLastError();
    }
  }

  inline static TScratchDir* Dir = nullptr;
  inline static TWebServer* Server = nullptr;
  HINTERNET Internet = nullptr, Connection = nullptr, Request = nullptr;
};
