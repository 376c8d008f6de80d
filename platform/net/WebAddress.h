#pragma once
// A web address taken apart for the internet calls, and shown without its password.
#include "platform/rtl/Types.h"

struct TWebAddress {
  bool Secure = false;  // https
  AnsiString User, Password;
  AnsiString Host;  // an IPv6 address without its brackets
  Integer Port = 0;  // 0: the scheme's; -1: not a number
  AnsiString Path;  // from its '/' on; empty when the address has none
};

// False when Text is not an http or https address (the scheme in any case).
bool ParseWebAddress(const AnsiString& Text, TWebAddress& Address);
// Text with the password of its credentials (http://user:password@host/) as "***", for logs: from
// the host part's first ':' to the address's last '@', since a password holding '/' ends the host
// part early (http://user:pa/ss@host/); a port followed by an '@' in the path is hidden with it.
AnsiString MaskedWebAddress(const AnsiString& Text);
