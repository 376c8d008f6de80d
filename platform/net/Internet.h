#pragma once
// The platform's internet calls: a session, a connection to a server, an HTTP request on it, its
// answer's headers and body read piece by piece, and closing each handle. http and https go
// through libcurl; a read drives the transfer only until the bytes asked for have arrived, so a
// caller that stops reading stops the download.
//
// No call waits for ever: a connection must open within the connect timeout (the name's lookup
// included, and a redirect's to another name), and a call that waits for the server fails once no
// byte has arrived for the receive timeout (both process-wide, InternetSetOptionA). Closing a
// request returns at once, also during a lookup that does not answer (the lookup then ends on its
// own, holding nothing of the caller's). Such a lookup left behind still holds a thread (its stack's
// address space, some 8 MB) and two descriptors until the system's resolver gives up (resolv.conf's
// timeout times its attempts, 10 s to 30 s). So at most 16 lookups are out at once, those under way
// and those left behind together, however many requests are sent at once: a request whose name must
// be looked up waits for its turn within its connect timeout (TimedOut after it; its cancel check
// ends the wait), and a redirect to a name finds none free fails (CannotConnect). A request that
// needs no lookup (an IP address, localhost) never waits for one.
// The request asks for the body as it is stored (the identity encoding), and an answer sent in a
// transfer coding other than chunked or identity (gzip, deflate ...) is refused once its headers
// have come, before a byte of its body: nothing here decodes another, so a small answer cannot grow
// into a large body. A followed redirect's own body is read and dropped undecoded, in any coding, up
// to 1 MiB; a longer one ends the transfer (TooLarge).
//
// A server name with letters outside ASCII (bücher.example, пример.рф) is UTF-8 and goes to the
// name server in its ASCII form (xn--...), also when a redirect names it; the program's locale is
// not changed for that. The environment's proxy variables (http_proxy, https_proxy, no_proxy ...)
// are ignored: the session's access type and proxy alone decide.
//
// Failures answer nullptr or false; InternetLastError tells the reason on the calling thread and
// InternetLastFailure its cause.
#include <cstdint>
#include <functional>

#include "platform/rtl/Types.h"

struct TInternetHandle;
using HINTERNET = TInternetHandle*;

constexpr DWORD INTERNET_OPEN_TYPE_DIRECT = 1;
constexpr DWORD INTERNET_OPEN_TYPE_PROXY = 3;
constexpr DWORD INTERNET_SERVICE_HTTP = 3;
// The port of the request's scheme (80, or 443 for a secure request).
constexpr Integer INTERNET_DEFAULT_PORT = 0;

constexpr DWORD INTERNET_FLAG_RELOAD = 0x80000000;
constexpr DWORD INTERNET_FLAG_NO_CACHE_WRITE = 0x04000000;
constexpr DWORD INTERNET_FLAG_KEEP_CONNECTION = 0x00400000;
constexpr DWORD INTERNET_FLAG_SECURE = 0x00800000;

constexpr DWORD HTTP_QUERY_CONTENT_LENGTH = 5;
constexpr DWORD HTTP_QUERY_STATUS_CODE = 19;

// A read with this flag returns as soon as some of the body has arrived, with what has arrived.
constexpr DWORD IRF_NO_WAIT = 8;

// Options of InternetSetOptionA, in milliseconds; 0 restores the default.
constexpr DWORD INTERNET_OPTION_CONNECT_TIMEOUT = 2;
constexpr DWORD INTERNET_OPTION_RECEIVE_TIMEOUT = 6;
constexpr DWORD INTERNET_DEFAULT_CONNECT_TIMEOUT = 30000;
constexpr DWORD INTERNET_DEFAULT_RECEIVE_TIMEOUT = 30000;

// Why a call failed.
enum class TInternetFailure : Byte {
  None,
  // The server cannot be reached (refused, unknown host), or its answer cannot be followed (a
  // redirect loop, a redirect to another scheme), or the call was wrong.
  CannotConnect,
  Untrusted,  // the server's certificate is not trusted (unknown issuer, expired, another name)
  TimedOut,  // the connection did not open within the connect timeout, or the server went quiet
  CutShort,  // the connection ended before the answer did
  // The answer's headers (its interim answers included) are larger than any server sends, or a
  // followed redirect's body is.
  TooLarge,
  Unsupported,  // the answer comes in a transfer coding other than chunked or identity
  Cancelled,  // the request's cancel check said stop
};

struct INTERNET_BUFFERSA {
  DWORD dwStructSize = sizeof(INTERNET_BUFFERSA);
  INTERNET_BUFFERSA* Next = nullptr;
  const char* lpcszHeader = nullptr;
  DWORD dwHeadersLength = 0;
  DWORD dwHeadersTotal = 0;
  void* lpvBuffer = nullptr;
  DWORD dwBufferLength = 0;
  DWORD dwBufferTotal = 0;
  DWORD dwOffsetLow = 0;
  DWORD dwOffsetHigh = 0;
};

// Proxy is used with INTERNET_OPEN_TYPE_PROXY ("host:port"); direct access ignores any proxy the
// environment names.
HINTERNET InternetOpenA(const char* Agent, DWORD AccessType, const char* Proxy, const char* ProxyBypass, DWORD Flags);
// Port 0 is the scheme's default; a port outside 0..65535 is refused. ServerName is a name (UTF-8),
// an IPv4 address or an IPv6 one, bracketed or not. Through a proxy, UserName and Password
// authenticate with the proxy.
HINTERNET InternetConnectA(HINTERNET Internet, const char* ServerName, Integer Port, const char* UserName,
                           const char* Password, DWORD Service, DWORD Flags, std::uintptr_t Context);
// Only GET. INTERNET_FLAG_SECURE makes the request https (certificates checked against the
// system's store). Redirects are followed up to 5 times.
HINTERNET HttpOpenRequestA(HINTERNET Connect, const char* Verb, const char* ObjectName, const char* Version,
                           const char* Referrer, const char* const* AcceptTypes, DWORD Flags, std::uintptr_t Context);
// Sends the request and waits for the answer's headers (after redirects).
bool HttpSendRequestA(HINTERNET Request, const char* Headers, DWORD HeadersLength, void* Optional,
                      DWORD OptionalLength);
// The header's value as decimal text with its terminating zero; false when the answer has none or
// the buffer is too small (BufferLength then says what is needed).
bool HttpQueryInfoA(HINTERNET Request, DWORD InfoLevel, void* Buffer, DWORD* BufferLength, DWORD* Index);
// Reads up to NumberOfBytesToRead bytes of the body, waiting until that many have arrived or the
// body ended; 0 bytes read with true is the end. False when the transfer failed.
bool InternetReadFile(HINTERNET File, void* Buffer, DWORD NumberOfBytesToRead, DWORD* NumberOfBytesRead);
// As InternetReadFile into BuffersOut's buffer; its dwBufferLength becomes the count read. With
// IRF_NO_WAIT it returns once at least one byte is there.
bool InternetReadFileExA(HINTERNET File, INTERNET_BUFFERSA* BuffersOut, DWORD Flags, std::uintptr_t Context);
bool InternetCloseHandle(HINTERNET Internet);

// Only the process-wide timeouts (Internet nullptr, Buffer a DWORD); they hold for the requests
// opened afterwards.
bool InternetSetOptionA(HINTERNET Internet, DWORD Option, void* Buffer, DWORD BufferLength);
// While a call on Request waits for the server, Check is asked on the calling thread at least every
// tenth of a second; true ends the transfer, and the call fails (Cancelled). Another thread stops a
// transfer through what Check reads.
bool InternetSetCancelCheck(HINTERNET Request, std::function<bool()> Check);

// While a call on Request waits for the server, Arrived is called on the calling thread after bytes
// of the answer came that did not end the wait (headers a line at a time, interim answers): the
// caller can show that the transfer lives and stop it through the cancel check.
bool InternetSetArrivalEvent(HINTERNET Request, std::function<void()> Arrived);

// Why the last call on this thread failed; empty after a success.
AnsiString InternetLastError();
// Its cause; None after a success.
TInternetFailure InternetLastFailure();
// Certificates of this file are trusted instead of the system's store; empty returns to the store.
// For tests that serve https with a certificate of their own.
void InternetSetCAFile(const AnsiString& Path);
// Name (in the ASCII form the name server is asked for) at Port is found at Address without asking
// the name server; an empty Address forgets the name. For tests of names no name server knows.
void InternetSetNameAddress(const AnsiString& Name, Integer Port, const AnsiString& Address);
