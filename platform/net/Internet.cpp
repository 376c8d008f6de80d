#include "platform/net/Internet.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

struct TInternetHandle {
  enum TKind { Session, Connection, Request } Kind;
  explicit TInternetHandle(TKind K) : Kind(K) {}
  virtual ~TInternetHandle() = default;
};

namespace {

thread_local AnsiString LastError;

std::mutex CAFileLock;
AnsiString CAFile;

bool Fail(const AnsiString& Reason) {
  LastError = Reason;
  return false;
}

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct TSession : TInternetHandle {
  TSession() : TInternetHandle(Session) {}
  AnsiString Agent;
  bool UseProxy = false;
  AnsiString Proxy;
};

struct TConnection : TInternetHandle {
  TConnection() : TInternetHandle(Connection) {}
  TSession Settings;  // a copy: the session may be closed first
  AnsiString Host;
  Integer Port = 0;
  AnsiString User, Password;
};

struct TRequest : TInternetHandle {
  TRequest() : TInternetHandle(Request) {}
  ~TRequest() override {
    if (Multi != nullptr && Easy != nullptr) curl_multi_remove_handle(Multi, Easy);
    if (Easy != nullptr) curl_easy_cleanup(Easy);
    if (Multi != nullptr) curl_multi_cleanup(Multi);
  }
  CURLM* Multi = nullptr;
  CURL* Easy = nullptr;
  bool Sent = false;
  bool HeadersDone = false;
  bool SawLocation = false;
  bool Done = false;
  bool Paused = false;
  CURLcode Result = CURLE_OK;
  // Body bytes that arrived and were not read yet; the transfer pauses once Want of them are here.
  std::string Pending;
  std::size_t Want = 0;
  char ErrorText[CURL_ERROR_SIZE] = {};
};

template <class T>
T* As(HINTERNET Handle, TInternetHandle::TKind Kind) {
  return Handle != nullptr && Handle->Kind == Kind ? static_cast<T*>(Handle) : nullptr;
}

std::size_t OnHeader(char* Data, std::size_t Size, std::size_t Count, void* User) {
  auto& r = *static_cast<TRequest*>(User);
  const std::size_t n = Size * Count;
  const std::string line(Data, n);
  if (line.rfind("HTTP/", 0) == 0) {
    r.SawLocation = false;
  } else if (line.size() > 9 && strncasecmp(line.c_str(), "location:", 9) == 0) {
    r.SawLocation = true;
  } else if (line == "\r\n" || line == "\n") {
    long code = 0;
    curl_easy_getinfo(r.Easy, CURLINFO_RESPONSE_CODE, &code);
    // An interim answer or a redirect that is followed is not the answer yet.
    const bool followed = code >= 300 && code < 400 && r.SawLocation;
    if (code >= 200 && !followed) r.HeadersDone = true;
  }
  return n;
}

std::size_t OnBody(char* Data, std::size_t Size, std::size_t Count, void* User) {
  auto& r = *static_cast<TRequest*>(User);
  if (r.Pending.size() >= r.Want) {
    r.Paused = true;
    return CURL_WRITEFUNC_PAUSE;  // libcurl keeps these bytes until the next read
  }
  r.HeadersDone = true;
  r.Pending.append(Data, Size * Count);
  return Size * Count;
}

// Drives the transfer until Ready() or the transfer's end; false when libcurl itself failed.
template <class F>
bool Drive(TRequest& R, F Ready) {
  while (!Ready() && !R.Done) {
    int running = 0;
    if (curl_multi_perform(R.Multi, &running) != CURLM_OK) return Fail("the transfer could not go on");
    int queued = 0;
    while (CURLMsg* m = curl_multi_info_read(R.Multi, &queued)) {
      if (m->msg == CURLMSG_DONE) {
        R.Done = true;
        R.Result = m->data.result;
      }
    }
    if (Ready() || R.Done) break;
    if (curl_multi_poll(R.Multi, nullptr, 0, 100, nullptr) != CURLM_OK) return Fail("the transfer could not wait");
  }
  return true;
}

AnsiString TransferError(const TRequest& R) {
  return R.ErrorText[0] != '\0' ? AnsiString(R.ErrorText) : AnsiString(curl_easy_strerror(R.Result));
}

}  // namespace

HINTERNET InternetOpenA(const char* Agent, DWORD AccessType, const char* Proxy, const char*, DWORD) {
  InitCurlOnce();
  auto s = std::make_unique<TSession>();
  s->Agent = Agent != nullptr ? Agent : "";
  s->UseProxy = AccessType == INTERNET_OPEN_TYPE_PROXY && Proxy != nullptr && *Proxy != '\0';
  if (s->UseProxy) s->Proxy = Proxy;
  LastError.clear();
  return s.release();
}

HINTERNET InternetConnectA(HINTERNET Internet, const char* ServerName, Integer Port, const char* UserName,
                           const char* Password, DWORD Service, DWORD, std::uintptr_t) {
  auto* s = As<TSession>(Internet, TInternetHandle::Session);
  if (s == nullptr) return Fail("not an internet session"), nullptr;
  if (Service != INTERNET_SERVICE_HTTP) return Fail("only the HTTP service is offered"), nullptr;
  if (ServerName == nullptr || *ServerName == '\0') return Fail("no server name"), nullptr;
  if (Port < 0 || Port > 65535) return Fail("port " + std::to_string(Port) + " is out of range"), nullptr;
  auto c = std::make_unique<TConnection>();
  c->Settings = *s;
  c->Host = ServerName;
  c->Port = Port;
  if (UserName != nullptr) c->User = UserName;
  if (Password != nullptr) c->Password = Password;
  LastError.clear();
  return c.release();
}

HINTERNET HttpOpenRequestA(HINTERNET Connect, const char* Verb, const char* ObjectName, const char* Version,
                           const char*, const char* const*, DWORD Flags, std::uintptr_t) {
  auto* c = As<TConnection>(Connect, TInternetHandle::Connection);
  if (c == nullptr) return Fail("not a connection"), nullptr;
  if (Verb != nullptr && std::strcmp(Verb, "GET") != 0) return Fail("only GET is offered"), nullptr;
  auto r = std::make_unique<TRequest>();
  r->Multi = curl_multi_init();
  r->Easy = curl_easy_init();
  if (r->Multi == nullptr || r->Easy == nullptr) return Fail("libcurl could not start"), nullptr;
  const bool secure = (Flags & INTERNET_FLAG_SECURE) != 0;
  AnsiString url = secure ? "https://" : "http://";
  url += c->Host;
  if (c->Port != INTERNET_DEFAULT_PORT) url += ":" + std::to_string(c->Port);
  const AnsiString path = ObjectName != nullptr && *ObjectName != '\0' ? ObjectName : "/";
  url += path[0] == '/' ? path : "/" + path;
  CURL* e = r->Easy;
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_USERAGENT, c->Settings.Agent.c_str());
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  if (Version == nullptr || std::strcmp(Version, "HTTP/1.1") == 0)
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  else if (std::strcmp(Version, "HTTP/1.0") == 0)
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
  // An empty proxy keeps libcurl from taking one from the environment.
  curl_easy_setopt(e, CURLOPT_PROXY, c->Settings.UseProxy ? c->Settings.Proxy.c_str() : "");
  if (c->Settings.UseProxy && !c->User.empty()) {
    curl_easy_setopt(e, CURLOPT_PROXYUSERNAME, c->User.c_str());
    curl_easy_setopt(e, CURLOPT_PROXYPASSWORD, c->Password.c_str());
  }
  {
    std::lock_guard<std::mutex> guard(CAFileLock);
    if (!CAFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, CAFile.c_str());
  }
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, r->ErrorText);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, r.get());
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, r.get());
  LastError.clear();
  return r.release();
}

bool HttpSendRequestA(HINTERNET Request, const char*, DWORD, void*, DWORD) {
  auto* r = As<TRequest>(Request, TInternetHandle::Request);
  if (r == nullptr) return Fail("not a request");
  if (r->Sent) return Fail("the request was sent already");
  if (curl_multi_add_handle(r->Multi, r->Easy) != CURLM_OK) return Fail("the request could not start");
  r->Sent = true;
  if (!Drive(*r, [r] { return r->HeadersDone; })) return false;
  if (!r->HeadersDone && r->Done && r->Result != CURLE_OK) return Fail(TransferError(*r));
  LastError.clear();
  return true;
}

bool HttpQueryInfoA(HINTERNET Request, DWORD InfoLevel, void* Buffer, DWORD* BufferLength, DWORD*) {
  auto* r = As<TRequest>(Request, TInternetHandle::Request);
  if (r == nullptr || !r->HeadersDone) return Fail("no answer");
  AnsiString value;
  if (InfoLevel == HTTP_QUERY_CONTENT_LENGTH) {
    curl_off_t length = -1;
    curl_easy_getinfo(r->Easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (length < 0) return Fail("the answer has no length");
    value = std::to_string(length);
  } else if (InfoLevel == HTTP_QUERY_STATUS_CODE) {
    long code = 0;
    curl_easy_getinfo(r->Easy, CURLINFO_RESPONSE_CODE, &code);
    value = std::to_string(code);
  } else {
    return Fail("that header is not offered");
  }
  if (BufferLength == nullptr) return Fail("no buffer length");
  const DWORD needed = static_cast<DWORD>(value.size() + 1);
  if (Buffer == nullptr || *BufferLength < needed) {
    *BufferLength = needed;
    return Fail("the buffer is too small");
  }
  std::memcpy(Buffer, value.c_str(), needed);
  *BufferLength = needed - 1;
  LastError.clear();
  return true;
}

bool InternetReadFile(HINTERNET File, void* Buffer, DWORD NumberOfBytesToRead, DWORD* NumberOfBytesRead) {
  if (NumberOfBytesRead != nullptr) *NumberOfBytesRead = 0;
  auto* r = As<TRequest>(File, TInternetHandle::Request);
  if (r == nullptr || !r->Sent) return Fail("not a sent request");
  if (NumberOfBytesRead == nullptr || (Buffer == nullptr && NumberOfBytesToRead > 0)) return Fail("no buffer");
  r->Want = NumberOfBytesToRead;
  if (r->Paused && r->Pending.size() < r->Want) {
    r->Paused = false;
    curl_easy_pause(r->Easy, CURLPAUSE_CONT);  // may hand over the held bytes at once
  }
  if (!Drive(*r, [r] { return r->Pending.size() >= r->Want || r->Paused; })) return false;
  const std::size_t n = std::min<std::size_t>(NumberOfBytesToRead, r->Pending.size());
  if (n == 0 && r->Done && r->Result != CURLE_OK) return Fail(TransferError(*r));
  std::memcpy(Buffer, r->Pending.data(), n);
  r->Pending.erase(0, n);
  *NumberOfBytesRead = static_cast<DWORD>(n);
  LastError.clear();
  return true;
}

bool InternetReadFileExA(HINTERNET File, INTERNET_BUFFERSA* BuffersOut, DWORD, std::uintptr_t) {
  if (BuffersOut == nullptr || BuffersOut->dwStructSize != sizeof(INTERNET_BUFFERSA)) return Fail("no buffers record");
  DWORD read = 0;
  const bool ok = InternetReadFile(File, BuffersOut->lpvBuffer, BuffersOut->dwBufferLength, &read);
  BuffersOut->dwBufferLength = read;
  return ok;
}

bool InternetCloseHandle(HINTERNET Internet) {
  if (Internet == nullptr) return Fail("no handle");
  delete Internet;
  LastError.clear();
  return true;
}

AnsiString InternetLastError() { return LastError; }

void InternetSetCAFile(const AnsiString& Path) {
  std::lock_guard<std::mutex> guard(CAFileLock);
  CAFile = Path;
}
