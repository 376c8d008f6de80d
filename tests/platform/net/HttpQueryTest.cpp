// What an answer's headers tell, against the local test server: the status code after redirects,
// a missing page's status, the length only where the answer has one, and the buffer rules.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/net/Internet.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"
#include "support/WebServer.h"

namespace {

class HttpQueryTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RequireTools({"python3"});
    Dir = new TScratchDir();
    std::ofstream(*Dir / "body.bin", std::ios::binary) << std::string(3000, 'g');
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
  void TearDown() override {
    if (Request != nullptr) InternetCloseHandle(Request);
    if (Connection != nullptr) InternetCloseHandle(Connection);
    if (Internet != nullptr) InternetCloseHandle(Internet);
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
  // The header's text, or "-" when the query fails.
  std::string Query(DWORD Info) {
    char text[32];
    DWORD length = sizeof text;
    return HttpQueryInfoA(Request, Info, text, &length, nullptr) ? std::string(text, length) : "-";
  }

  static TScratchDir* Dir;
  static TWebServer* Server;
  HINTERNET Internet = nullptr, Connection = nullptr, Request = nullptr;
};
TScratchDir* HttpQueryTest::Dir = nullptr;
TWebServer* HttpQueryTest::Server = nullptr;

TEST_F(HttpQueryTest, StatusAndLengthOfEachKindOfAnswer) {
  struct TCase {
    const char* Path;
    const char* Status;
    const char* Length;
  };
  const TCase cases[] = {
      {"/len/body.bin", "200", "3000"},
      {"/redirect/body.bin", "200", "3000"},  // the answer after the redirect
      {"/chunked/body.bin", "200", "-"},      // no length in a chunked answer
      {"/len/missing.bin", "404", "35"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Path);
    Open(c.Path);
    EXPECT_EQ(Query(HTTP_QUERY_STATUS_CODE), c.Status);
    EXPECT_EQ(Query(HTTP_QUERY_CONTENT_LENGTH), c.Length);
    TearDown();
    Request = Connection = Internet = nullptr;
  }
}

TEST_F(HttpQueryTest, NoAnswerYetATooSmallBufferAndAnUnofferedHeaderFail) {
  Open("/len/body.bin", false);
  EXPECT_EQ(Query(HTTP_QUERY_STATUS_CODE), "-");
  ASSERT_TRUE(HttpSendRequestA(Request, nullptr, 0, nullptr, 0));
  char text[3];
  DWORD length = sizeof text;
  EXPECT_FALSE(HttpQueryInfoA(Request, HTTP_QUERY_STATUS_CODE, text, &length, nullptr));
  EXPECT_EQ(length, 4u);  // "200" and its zero
  EXPECT_FALSE(InternetLastError().empty());
  length = 4;
  char fits[4];
  ASSERT_TRUE(HttpQueryInfoA(Request, HTTP_QUERY_STATUS_CODE, fits, &length, nullptr));
  EXPECT_EQ(std::string(fits), "200");
  EXPECT_EQ(length, 3u);
  EXPECT_EQ(Query(1), "-");
}

}  // namespace
