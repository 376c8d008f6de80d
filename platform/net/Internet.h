#pragma once
// The platform's internet calls: a session, a connection to a server, an HTTP request on it, its
// answer's headers and body read piece by piece, and closing each handle. http and https go
// through libcurl; a read drives the transfer only until the bytes asked for have arrived, so a
// caller that stops reading stops the download.
//
// Failures answer nullptr or false; InternetLastError tells the reason on the calling thread.
#include <cstdint>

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

constexpr DWORD IRF_NO_WAIT = 8;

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
// Port 0 is the scheme's default; a port outside 0..65535 is refused. Through a proxy, UserName and
// Password authenticate with the proxy.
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
// As InternetReadFile into BuffersOut's buffer; its dwBufferLength becomes the count read.
bool InternetReadFileExA(HINTERNET File, INTERNET_BUFFERSA* BuffersOut, DWORD Flags, std::uintptr_t Context);
bool InternetCloseHandle(HINTERNET Internet);

// Why the last call on this thread failed; empty after a success.
AnsiString InternetLastError();
// Certificates of this file are trusted instead of the system's store; empty returns to the store.
// For tests that serve https with a certificate of their own.
void InternetSetCAFile(const AnsiString& Path);
