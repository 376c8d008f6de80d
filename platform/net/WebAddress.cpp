#include "platform/net/WebAddress.h"

#include <algorithm>
#include <cctype>
#include <cstddef>

namespace {

// The length of the scheme and its "//" when Text is http or https, else 0.
std::size_t SchemeLength(const AnsiString& Text, bool& Secure) {
  AnsiString lower = Text.substr(0, 8);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  Secure = lower == "https://";
  if (Secure) return 8;
  return lower.substr(0, 7) == "http://" ? 7 : 0;
}

// Digits only, as a port: -1 for anything else, a value past 65535 for a long number.
Integer PortOf(const AnsiString& Text) {
  if (Text.empty()) return 0;
  Integer port = 0;
  for (const char c : Text) {
    if (c < '0' || c > '9') return -1;
    if (port <= 65535) port = port * 10 + (c - '0');
  }
  return port;
}

}  // namespace

bool ParseWebAddress(const AnsiString& Text, TWebAddress& Address) {
  Address = TWebAddress();
  const std::size_t scheme = SchemeLength(Text, Address.Secure);
  if (scheme == 0) return false;
  const std::size_t slash = Text.find('/', scheme);
  AnsiString authority = Text.substr(scheme, slash == AnsiString::npos ? AnsiString::npos : slash - scheme);
  if (slash != AnsiString::npos) Address.Path = Text.substr(slash);
  const std::size_t at = authority.rfind('@');
  if (at != AnsiString::npos) {
    const AnsiString credentials = authority.substr(0, at);
    const std::size_t colon = credentials.find(':');
    Address.User = credentials.substr(0, colon);
    if (colon != AnsiString::npos) Address.Password = credentials.substr(colon + 1);
    authority.erase(0, at + 1);
  }
  std::size_t hostEnd = 0;
  if (!authority.empty() && authority[0] == '[') {
    const std::size_t close = authority.find(']');
    hostEnd = close == AnsiString::npos ? authority.size() : close + 1;
    Address.Host = authority.substr(1, (close == AnsiString::npos ? authority.size() : close) - 1);
  } else {
    hostEnd = std::min(authority.find(':'), authority.size());
    Address.Host = authority.substr(0, hostEnd);
  }
  if (hostEnd < authority.size()) Address.Port = authority[hostEnd] == ':' ? PortOf(authority.substr(hostEnd + 1)) : -1;
  return true;
}

AnsiString MaskedWebAddress(const AnsiString& Text) {
  bool secure = false;
  const std::size_t start = SchemeLength(Text, secure);
  if (start == 0) return Text;
  // A password may hold '/', '?', '#' or '@', and the first three end the host part for every
  // reader of the address: what lies from the host part's first ':' (past an IPv6 address's
  // brackets) to the address's last '@' may all be the password.
  const std::size_t end = std::min(Text.find_first_of("/?#", start), Text.size());
  const std::size_t from = Text.compare(start, 1, "[") == 0 ? std::min(Text.find(']', start), end) : start;
  const std::size_t colon = Text.find(':', from);
  const std::size_t at = Text.rfind('@');
  if (colon >= end || at == AnsiString::npos || at < colon) return Text;
  return Text.substr(0, colon + 1) + "***" + Text.substr(at);
}
