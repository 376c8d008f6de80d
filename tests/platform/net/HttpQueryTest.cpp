// What an answer's headers tell, against the local test server: the status code after redirects,
// a missing page's status, the length only where the answer has one, and the buffer rules.
#include <string>

#include "RequestTest.h"

namespace {

class HttpQueryTest : public TRequestTest {
 protected:
  // The header's text, or "-" when the query fails.
  std::string Query(DWORD Info) {
    char text[32];
    DWORD length = sizeof text;
    return HttpQueryInfoA(Request, Info, text, &length, nullptr) ? std::string(text, length) : "-";
  }
};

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
    Close();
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
