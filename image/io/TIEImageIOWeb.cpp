// Loading an image from a web address: the body is read into memory through the platform's
// internet calls and the contents choose the format.
#include <vector>

#include "image/io/TIEIOThread.h"
#include "image/io/TIEImageIO.h"
#include "image/model/core/IEDebugLog.h"
#include "platform/net/Internet.h"
#include "platform/rtl/MemoryStream.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/StrUtils.h"

namespace {

constexpr char Agent[] = "Mozilla/4.*";
constexpr DWORD RequestFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_KEEP_CONNECTION;
constexpr DWORD ReadSize = 65536;
constexpr DWORD SmallReadSize = 1024;
// A body larger than this is refused: nothing the program loads comes near it.
constexpr Int64 MaxBody = Int64(1) << 30;

// The scheme's length when the address is http or https (any case), else 0.
size_t SchemeLength(const AnsiString& URL, bool& Secure) {
  const AnsiString lower = LowerCase(URL.substr(0, 8));
  Secure = lower == "https://";
  if (Secure) return 8;
  return lower.substr(0, 7) == "http://" ? 7 : 0;
}

// The handles of one load, closed request first.
struct TWebHandles {
  HINTERNET Internet = nullptr, Connection = nullptr, Request = nullptr;
  ~TWebHandles() { Close(); }
  void Close() {
    if (Request != nullptr) InternetCloseHandle(Request);
    if (Connection != nullptr) InternetCloseHandle(Connection);
    if (Internet != nullptr) InternetCloseHandle(Internet);
    Request = Connection = Internet = nullptr;
  }
};

}  // namespace

bool IsWebAddress(const AnsiString& FileName) {
  bool secure = false;
  return SchemeLength(FileName, secure) != 0;
}

void TIEImageIO::LoadFromURL(const AnsiString& URL) {
  if (HandsOver()) return TIEIOThread::Create9(this, URL, &TIEImageIO::LoadFromURL);
  ResetAbort();
  bool secure = false;
  const size_t scheme = SchemeLength(URL, secure);
  if (scheme == 0) return Fail(true);
  const AnsiString rest = URL.substr(scheme);
  const size_t slash = rest.find('/');
  // Without a path there is nothing to load.
  if (slash == AnsiString::npos) return Fail(true);
  AnsiString host = rest.substr(0, slash);
  const AnsiString path = rest.substr(slash);
  Integer port = INTERNET_DEFAULT_PORT;
  const size_t colon = host.find(':');
  if (colon != AnsiString::npos) {
    port = StrToIntDef(host.substr(colon + 1), INTERNET_DEFAULT_PORT);
    host = host.substr(0, colon);
  }

  TWebHandles h;
  if (WebProxy.empty()) {
    h.Internet = InternetOpenA(Agent, INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    h.Connection = InternetConnectA(h.Internet, host.c_str(), port, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
  } else {
    h.Internet = InternetOpenA(Agent, INTERNET_OPEN_TYPE_PROXY, WebProxy.c_str(), nullptr, 0);
    h.Connection = InternetConnectA(h.Internet, host.c_str(), port, WebProxyUser.c_str(), WebProxyPassword.c_str(),
                                    INTERNET_SERVICE_HTTP, 0, 0);
  }
  if (h.Connection != nullptr)
    h.Request = HttpOpenRequestA(h.Connection, "GET", path.c_str(), "HTTP/1.1", nullptr, nullptr,
                                 RequestFlags | (secure ? INTERNET_FLAG_SECURE : 0), 0);
  if (h.Request == nullptr) {
    WriteDebugLog("LoadFromURL: " + URL + " : " + InternetLastError());
    return Fail(true);
  }

  std::vector<Byte> buffer(ReadSize);
  TMemoryStream stream;
  if (!HttpSendRequestA(h.Request, nullptr, 0, nullptr, 0))
    WriteDebugLog("LoadFromURL: " + URL + " : " + InternetLastError());
  DWORD textLength = ReadSize;
  const Int64 length = HttpQueryInfoA(h.Request, HTTP_QUERY_CONTENT_LENGTH, buffer.data(), &textLength, nullptr)
                           ? StrToInt64Def(reinterpret_cast<const char*>(buffer.data()), 0)
                           : 0;
  bool failed = false;
  if (length > 0) {
    do {
      INTERNET_BUFFERSA record;
      record.lpvBuffer = buffer.data();
      record.dwBufferLength = ReadSize;
      if (!InternetReadFileExA(h.Request, &record, IRF_NO_WAIT, 0)) {
        failed = true;
        break;
      }
      if (record.dwBufferLength == 0) break;
      stream.Write(buffer.data(), record.dwBufferLength);
      if (ProgressMethod) ProgressMethod(this, Trunc(stream.Size() * (100.0 / length)));
    } while (stream.Size() < length && stream.Size() < MaxBody && !Aborting);
  } else {
    DWORD read = 0;
    do {
      if (!InternetReadFile(h.Request, buffer.data(), SmallReadSize, &read)) {
        failed = true;
        break;
      }
      stream.Write(buffer.data(), read);
    } while (read > 0 && stream.Size() < MaxBody && !Aborting);
  }
  if (failed) {
    // A transfer that broke off (or a certificate refused) is a failed load, not a shorter image.
    WriteDebugLog("LoadFromURL: " + URL + " : " + InternetLastError());
    return Fail(true);
  }
  if (stream.Size() >= MaxBody && !Aborting) {
    WriteDebugLog("LoadFromURL: " + URL + " : the answer is too large");
    return Fail(true);
  }
  if (Aborting) return;  // stopped by the user: nothing loaded, no completion
  h.Close();
  stream.SetPosition(0);
  LoadFromStream(stream);
}
