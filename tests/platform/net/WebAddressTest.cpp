// Web addresses taken apart by hand-worked cases (credentials, bracketed IPv6 hosts, ports that are
// no numbers), and shown without their password.
#include <gtest/gtest.h>

#include <string>

#include "platform/net/WebAddress.h"

namespace {

TEST(WebAddressTest, PartsOfEachShapeOfAddress) {
  const struct {
    const char* Text;
    bool Secure;
    const char* User;
    const char* Password;
    const char* Host;
    Integer Port;
    const char* Path;
  } cases[] = {
      {"http://grain.test/a.png", false, "", "", "grain.test", 0, "/a.png"},
      {"HTTPS://grain.test:8443/a/b.png?x=1", true, "", "", "grain.test", 8443, "/a/b.png?x=1"},
      {"http://127.0.0.1:80/", false, "", "", "127.0.0.1", 80, "/"},
      {"http://[::1]:8080/a.png", false, "", "", "::1", 8080, "/a.png"},
      {"http://[fe80::1%25lo]/a.png", false, "", "", "fe80::1%25lo", 0, "/a.png"},
      {"http://grain:s:e@cret@[::1]:81/a@b.png", false, "grain", "s:e@cret", "::1", 81, "/a@b.png"},
      {"http://grain@grain.test/a.png", false, "grain", "", "grain.test", 0, "/a.png"},
      // A '/' ends the host part, in a password too.
      {"http://grain:pa/ss@grain.test/a.png", false, "", "", "grain", -1, "/ss@grain.test/a.png"},
      {"http://grain.test:http/a.png", false, "", "", "grain.test", -1, "/a.png"},
      {"http://grain.test:99999999999/a.png", false, "", "", "grain.test", 99999, "/a.png"},
      {"http://[::1]x/a.png", false, "", "", "::1", -1, "/a.png"},
      {"http://grain.test", false, "", "", "grain.test", 0, ""},
      {"http://bücher.test:81/a.png", false, "", "", "bücher.test", 81, "/a.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    TWebAddress a;
    ASSERT_TRUE(ParseWebAddress(c.Text, a));
    EXPECT_EQ(a.Secure, c.Secure);
    EXPECT_EQ(a.User, c.User);
    EXPECT_EQ(a.Password, c.Password);
    EXPECT_EQ(a.Host, c.Host);
    EXPECT_EQ(a.Port, c.Port);
    EXPECT_EQ(a.Path, c.Path);
  }
  TWebAddress a;
  for (const char* other : {"ftp://grain.test/a.png", "/tmp/a.png", "http:/grain.test/a.png", ""})
    EXPECT_FALSE(ParseWebAddress(other, a)) << other;
}

// Whatever may be the password is hidden: the password may hold '/', '?' or '#', which end the host
// part, and '@'; an '@' in the path of an address with a port hides the port too.
TEST(WebAddressTest, TheMaskHidesWhateverMayBeThePassword) {
  const struct {
    const char* Text;
    const char* Masked;
  } cases[] = {
      {"http://grain:secret@grain.test/a.png", "http://grain:***@grain.test/a.png"},
      {"http://grain:secret@grain.test", "http://grain:***@grain.test"},
      {"http://grain:pa/ss@grain.test/a.png", "http://grain:***@grain.test/a.png"},
      {"http://grain:pa?ss@grain.test/a.png", "http://grain:***@grain.test/a.png"},
      {"http://grain:pa#ss@grain.test/a.png", "http://grain:***@grain.test/a.png"},
      {"https://grain:s:e@c/r@et@[::1]:81/a.png", "https://grain:***@[::1]:81/a.png"},
      {"https://grain:s:e@cret@[::1]:81/a@b.png", "https://grain:***@b.png"},
      {"http://grain.test:81/a:b@c.png", "http://grain.test:***@c.png"},
      {"http://[::1]:81/a@b.png", "http://[::1]:***@b.png"},
      {"http://grain@grain.test/a:b@c.png", "http://grain@grain.test/a:b@c.png"},
      {"http://grain.test/a:b@c.png", "http://grain.test/a:b@c.png"},
      {"http://[::1]/a@b.png", "http://[::1]/a@b.png"},
      {"/home/grain:secret@x/a.png", "/home/grain:secret@x/a.png"},
  };
  for (const auto& c : cases) EXPECT_EQ(MaskedWebAddress(c.Text), c.Masked) << c.Text;
}

}  // namespace
