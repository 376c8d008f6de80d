#include "platform/net/Internet.h"

#include "platform/net/LookupsLeftBehind.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <locale.h>
#include <strings.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

struct TInternetHandle {
  enum TKind { Session, Connection, Request } Kind;
  explicit TInternetHandle(TKind K) : Kind(K) {}
  virtual ~TInternetHandle() = default;
};

namespace {

using TNetClock = std::chrono::steady_clock;

thread_local AnsiString LastError;
thread_local TInternetFailure LastFailure = TInternetFailure::None;

// The tests' seams: certificates to trust, and names found without the name server.
std::mutex SeamLock;
AnsiString CAFile;
std::map<std::pair<AnsiString, Integer>, AnsiString> NameAddresses;

std::atomic<DWORD> ConnectTimeout{INTERNET_DEFAULT_CONNECT_TIMEOUT};
std::atomic<DWORD> ReceiveTimeout{INTERNET_DEFAULT_RECEIVE_TIMEOUT};

// More header bytes than this in one answer are refused (libcurl's own limit lies above).
constexpr std::size_t MaxHeaderBytes = 256 * 1024;
// The longest a wait for the server sleeps before it looks at the cancel check again.
constexpr long PollMs = 100;
// A followed redirect's body is dropped; more of it than this ends the transfer.
constexpr curl_off_t MaxRedirectBody = 1 << 20;

bool Fail(const AnsiString& Reason, TInternetFailure Failure = TInternetFailure::CannotConnect) {
  LastError = Reason;
  LastFailure = Failure;
  return false;
}

void Succeed() {
  LastError.clear();
  LastFailure = TInternetFailure::None;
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
    const TCurlHandles handles{Multi, Easy, Headers, Resolve};
    // While it holds a place the name may still be looked up: freeing the handles would wait for
    // the lookup, which another thread does instead.
    if (!Looking) {
      FreeCurlHandles(handles);
    } else {
      Forget(Easy);
      LeaveLookupBehind(handles);
    }
  }
  // Nothing of this request is reached from the easy handle any more.
  static void Forget(CURL* E);
  CURLM* Multi = nullptr;
  CURL* Easy = nullptr;
  curl_slist* Headers = nullptr;
  curl_slist* Resolve = nullptr;
  // What the first lookup is of: the address asked for, or the proxy's.
  AnsiString Url, ProxyUrl;
  bool Sent = false;
  // A place among the lookups out is held (LookupsLeftBehind.h): from before a lookup starts until
  // it is known to have ended.
  bool Looking = false;
  bool HeadersDone = false;
  bool SawLocation = false;
  // A transfer coding of the answer's that nothing here decodes (Transfer-Encoding), while its
  // headers come.
  AnsiString OtherCoding;
  bool Done = false;
  bool Paused = false;
  CURLcode Result = CURLE_OK;
  // Set when this side ended the transfer (quiet too long, cancelled, headers too large).
  TInternetFailure Stopped = TInternetFailure::None;
  AnsiString StopText;
  std::function<bool()> Cancelled;
  std::function<void()> Arrived;
  // Bytes of the answer (headers and body) that came in, for the arrival event.
  std::size_t Received = 0;
  std::chrono::milliseconds Receive{INTERNET_DEFAULT_RECEIVE_TIMEOUT};
  // The connection is open and the request on its way: from then on the server must not go quiet.
  // Before, the connection must open within the connect timeout from ConnectFrom (the request
  // sent, or a redirect's new name looked up).
  bool Connected = false;
  TNetClock::time_point ConnectFrom;
  std::chrono::milliseconds Connect{INTERNET_DEFAULT_CONNECT_TIMEOUT};
  TNetClock::time_point LastActivity;
  // Header bytes of the answers since the request went out, interim ones included; a followed
  // redirect is a new request.
  std::size_t HeaderBytes = 0;
  bool Redirected = false;
  // Body bytes that arrived and were not read yet; the transfer pauses once Want of them are here.
  std::string Pending;
  std::size_t Want = 0;
  char ErrorText[CURL_ERROR_SIZE] = {};
};

std::size_t Discard(char*, std::size_t Size, std::size_t Count, void*) { return Size * Count; }

void TRequest::Forget(CURL* E) {
  curl_easy_setopt(E, CURLOPT_NOPROGRESS, 1L);
  curl_easy_setopt(E, CURLOPT_PREREQFUNCTION, nullptr);
  curl_easy_setopt(E, CURLOPT_RESOLVER_START_FUNCTION, nullptr);
  curl_easy_setopt(E, CURLOPT_SOCKOPTFUNCTION, nullptr);
  curl_easy_setopt(E, CURLOPT_HEADERFUNCTION, Discard);
  curl_easy_setopt(E, CURLOPT_WRITEFUNCTION, Discard);
  curl_easy_setopt(E, CURLOPT_ERRORBUFFER, nullptr);
}

template <class T>
T* As(HINTERNET Handle, TInternetHandle::TKind Kind) {
  return Handle != nullptr && Handle->Kind == Kind ? static_cast<T*>(Handle) : nullptr;
}

void StopTransfer(TRequest& R, TInternetFailure Failure, const AnsiString& Text) {
  R.Done = true;
  R.Stopped = Failure;
  R.StopText = Text;
}

// Whether reaching Url has libcurl look a name up on a thread of its own: not for an IP address,
// localhost and the names under it (which libcurl answers itself), nor a name the tests' seam maps.
// The host is taken as libcurl takes it (127.1 is 127.0.0.1).
bool NeedsLookup(const AnsiString& Url) {
  CURLU* u = curl_url();
  char* host = nullptr;
  char* port = nullptr;
  bool needs = true;
  if (u != nullptr && curl_url_set(u, CURLUPART_URL, Url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK &&
      curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
      curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
    AnsiString name = host;
    if (name.size() > 1 && name.front() == '[') name = name.substr(1, name.size() - 2);
    in6_addr address{};
    const bool literal = inet_pton(AF_INET, name.c_str(), &address) == 1 || inet_pton(AF_INET6, name.c_str(), &address) == 1;
    const std::size_t dot = name.size() > 10 ? name.size() - 10 : 0;
    const bool local = strcasecmp(name.c_str(), "localhost") == 0 || strcasecmp(name.c_str() + dot, ".localhost") == 0;
    needs = !literal && !local;
    const std::lock_guard<std::mutex> guard(SeamLock);
    for (const auto& entry : NameAddresses)
      if (needs && strcasecmp(entry.first.first.c_str(), name.c_str()) == 0 && std::to_string(entry.first.second) == port)
        needs = false;
  }
  curl_free(host);
  curl_free(port);
  curl_url_cleanup(u);
  return needs;
}

// A lookup starts, of the address asked for, a redirect's or the proxy's: the connection's time
// starts again, and a name that needs a lookup takes a place, which the first one took when sent.
// None free: the transfer fails, as a name that cannot be found.
int OnLookupStart(void*, void*, void* User) {
  auto& r = *static_cast<TRequest*>(User);
  r.Connected = false;
  r.ConnectFrom = TNetClock::now();
  if (r.Looking) return 0;
  char* url = nullptr;
  curl_easy_getinfo(r.Easy, CURLINFO_EFFECTIVE_URL, &url);
  if (!NeedsLookup(r.ProxyUrl.empty() ? AnsiString(url != nullptr ? url : "") : r.ProxyUrl)) return 0;
  if (TakeLookup()) {
    r.Looking = true;
    return 0;
  }
  StopTransfer(r, TInternetFailure::CannotConnect,
               std::to_string(MaxLookupsOut) + " name lookups are out: a redirect's name cannot be looked up");
  return 1;
}

// A socket is made once the name's addresses are known: the lookup has ended.
int OnSocket(void* User, curl_socket_t, curlsocktype) {
  auto& r = *static_cast<TRequest*>(User);
  if (r.Looking) {
    r.Looking = false;
    GiveLookupBack();
  }
  return CURL_SOCKOPT_OK;
}

int OnConnected(void* User, char*, char*, int, int) {
  auto& r = *static_cast<TRequest*>(User);
  r.Connected = true;
  r.LastActivity = TNetClock::now();
  return CURL_PREREQFUNC_OK;
}

// The first coding of a Transfer-Encoding value that is not chunked, nor identity (no coding at
// all), empty when there is none. libcurl would decode gzip or deflate whatever the request asked,
// and a small answer can hold a body thousands of times larger.
AnsiString OtherTransferCoding(const std::string& Value) {
  std::size_t at = 0;
  while (at < Value.size()) {
    std::size_t end = Value.find(',', at);
    if (end == std::string::npos) end = Value.size();
    std::string coding = Value.substr(at, end - at);
    while (!coding.empty() && std::isspace(static_cast<unsigned char>(coding.back()))) coding.pop_back();
    std::size_t first = 0;
    while (first < coding.size() && std::isspace(static_cast<unsigned char>(coding[first]))) ++first;
    coding.erase(0, first);
    if (!coding.empty() && strcasecmp(coding.c_str(), "chunked") != 0 && strcasecmp(coding.c_str(), "identity") != 0)
      return coding;
    at = end + 1;
  }
  return AnsiString();
}

std::size_t OnHeader(char* Data, std::size_t Size, std::size_t Count, void* User) {
  auto& r = *static_cast<TRequest*>(User);
  const std::size_t n = Size * Count;
  r.LastActivity = TNetClock::now();
  r.Received += n;
  const std::string line(Data, n);
  const bool statusLine = line.rfind("HTTP/", 0) == 0;
  if (statusLine) {
    r.SawLocation = false;
    r.OtherCoding.clear();
    // Interim answers ("100 Continue") count with the answer they precede: endless ones are too large.
    if (r.Redirected) r.HeaderBytes = 0;
    r.Redirected = false;
  }
  r.HeaderBytes += n;
  if (r.HeaderBytes > MaxHeaderBytes) {
    StopTransfer(r, TInternetFailure::TooLarge,
                 "the answer's headers are larger than " + std::to_string(MaxHeaderBytes) + " bytes");
    return 0;  // ends the transfer
  }
  if (!statusLine && line.size() > 9 && strncasecmp(line.c_str(), "location:", 9) == 0) {
    r.SawLocation = true;
  } else if (!statusLine && line.size() > 18 && strncasecmp(line.c_str(), "transfer-encoding:", 18) == 0) {
    const AnsiString other = OtherTransferCoding(line.substr(18));
    if (r.OtherCoding.empty()) r.OtherCoding = other;
  } else if (line == "\r\n" || line == "\n") {
    long code = 0;
    curl_easy_getinfo(r.Easy, CURLINFO_RESPONSE_CODE, &code);
    // An interim answer or a redirect that is followed is not the answer yet. A followed redirect's
    // body is dropped undecoded, whatever its coding.
    const bool followed = code >= 300 && code < 400 && r.SawLocation;
    if (code >= 200 && !followed && !r.OtherCoding.empty()) {
      StopTransfer(r, TInternetFailure::Unsupported,
                   "the answer comes in the transfer coding \"" + r.OtherCoding + "\"");
      return 0;  // before a byte of its body
    }
    if (code >= 200 && !followed) r.HeadersDone = true;
    r.Redirected = followed;
  }
  return n;
}

std::size_t OnBody(char* Data, std::size_t Size, std::size_t Count, void* User) {
  auto& r = *static_cast<TRequest*>(User);
  r.LastActivity = TNetClock::now();
  if (r.Pending.size() >= r.Want) {
    r.Paused = true;
    return CURL_WRITEFUNC_PAUSE;  // libcurl keeps these bytes until the next read
  }
  r.HeadersDone = true;
  r.Pending.append(Data, Size * Count);
  r.Received += Size * Count;
  return Size * Count;
}

// A followed redirect's body is read and dropped by libcurl, outside the reader's limits: bounded here.
int OnProgress(void* User, curl_off_t, curl_off_t Now, curl_off_t, curl_off_t) {
  auto& r = *static_cast<TRequest*>(User);
  if (!r.Redirected || Now <= MaxRedirectBody) return 0;
  StopTransfer(r, TInternetFailure::TooLarge,
               "a redirect's body is larger than " + std::to_string(MaxRedirectBody) + " bytes");
  return 1;  // ends the transfer
}

// libcurl turns a name with other letters than ASCII into its ASCII form through the character type
// of the thread's locale, which a program that never sets it has as plain ASCII: while libcurl
// works, this thread's character type is UTF-8, and nothing else of the locale changes.
class TUtf8Names {
 public:
  TUtf8Names() {
    static const locale_t utf8 = [] {
      const locale_t global = duplocale(LC_GLOBAL_LOCALE);
      if (global == static_cast<locale_t>(nullptr)) return global;
      const locale_t mixed = newlocale(LC_CTYPE_MASK, "C.UTF-8", global);
      if (mixed == static_cast<locale_t>(nullptr)) freelocale(global);
      return mixed;
    }();
    if (utf8 != static_cast<locale_t>(nullptr)) FEarlier = uselocale(utf8);
  }
  ~TUtf8Names() {
    if (FEarlier != static_cast<locale_t>(nullptr)) uselocale(FEarlier);
  }
  TUtf8Names(const TUtf8Names&) = delete;
  TUtf8Names& operator=(const TUtf8Names&) = delete;

 private:
  locale_t FEarlier = static_cast<locale_t>(nullptr);
};

// Drives the transfer until Ready() or the transfer's end, sleeping while nothing comes; false
// when libcurl itself failed. A cancel or a server quiet for the receive timeout ends the transfer;
// bytes that came without making it ready are told to the arrival event.
template <class F>
bool Drive(TRequest& R, F Ready) {
  // Time spent before this call (a caller that did not read) is not the server's silence.
  R.LastActivity = TNetClock::now();
  std::size_t told = R.Received;
  while (!Ready() && !R.Done) {
    if (R.Cancelled && R.Cancelled()) {
      StopTransfer(R, TInternetFailure::Cancelled, "the transfer was cancelled");
      break;
    }
    int running = 0;
    CURLMcode performed = CURLM_OK;
    {
      const TUtf8Names names;
      performed = curl_multi_perform(R.Multi, &running);
    }
    if (performed != CURLM_OK) return Fail("the transfer could not go on");
    int queued = 0;
    while (CURLMsg* m = curl_multi_info_read(R.Multi, &queued)) {
      if (m->msg == CURLMSG_DONE) {
        R.Done = true;
        R.Result = m->data.result;
        // libcurl ends a transfer only once its lookup has (it waits for one it stops).
        if (R.Looking) {
          R.Looking = false;
          GiveLookupBack();
        }
      }
    }
    if (Ready() || R.Done) break;
    if (R.Received != told) {
      told = R.Received;
      if (R.Arrived) R.Arrived();
      continue;  // the event may have asked to cancel
    }
    // Until the connection opens the connect timeout runs from ConnectFrom, then the receive timeout
    // from the last byte.
    const auto limit = R.Connected ? R.Receive : R.Connect;
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
        TNetClock::now() - (R.Connected ? R.LastActivity : R.ConnectFrom));
    if (spent >= limit) {
      const AnsiString ms = std::to_string(limit.count()) + " ms";
      StopTransfer(R, TInternetFailure::TimedOut,
                   R.Connected ? "no data from the server for " + ms : "no connection within " + ms);
      break;
    }
    const long wait = std::min<long>(PollMs, static_cast<long>((limit - spent).count()));
    if (curl_multi_poll(R.Multi, nullptr, 0, static_cast<int>(wait), nullptr) != CURLM_OK)
      return Fail("the transfer could not wait");
  }
  return true;
}

TInternetFailure FailureOf(CURLcode Code) {
  switch (Code) {
    case CURLE_OPERATION_TIMEDOUT:
      return TInternetFailure::TimedOut;
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
      return TInternetFailure::CutShort;
    case CURLE_OUT_OF_MEMORY:  // also a header line longer than libcurl takes
      return TInternetFailure::TooLarge;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
      return TInternetFailure::Untrusted;
    default:
      return TInternetFailure::CannotConnect;
  }
}

bool TransferFailed(const TRequest& R) {
  return R.Stopped != TInternetFailure::None || (R.Done && R.Result != CURLE_OK);
}

// Fails with what ended the transfer.
bool FailTransfer(const TRequest& R) {
  if (R.Stopped != TInternetFailure::None) return Fail(R.StopText, R.Stopped);
  const AnsiString text = R.ErrorText[0] != '\0' ? AnsiString(R.ErrorText) : AnsiString(curl_easy_strerror(R.Result));
  return Fail(text, FailureOf(R.Result));
}

// A process-wide timeout in milliseconds, 0 for its default.
bool SetTimeout(std::atomic<DWORD>& Timeout, DWORD Default, const void* Buffer, DWORD BufferLength) {
  if (Buffer == nullptr || BufferLength != sizeof(DWORD)) return Fail("the option takes a DWORD");
  DWORD ms = 0;
  std::memcpy(&ms, Buffer, sizeof ms);
  Timeout = ms != 0 ? ms : Default;
  Succeed();
  return true;
}

}  // namespace

HINTERNET InternetOpenA(const char* Agent, DWORD AccessType, const char* Proxy, const char*, DWORD) {
  InitCurlOnce();
  auto s = std::make_unique<TSession>();
  s->Agent = Agent != nullptr ? Agent : "";
  s->UseProxy = AccessType == INTERNET_OPEN_TYPE_PROXY && Proxy != nullptr && *Proxy != '\0';
  if (s->UseProxy) s->Proxy = Proxy;
  Succeed();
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
  // An IPv6 address goes into the request's address in brackets.
  if (c->Host.find(':') != AnsiString::npos && c->Host.front() != '[') c->Host = "[" + c->Host + "]";
  c->Port = Port;
  if (UserName != nullptr) c->User = UserName;
  if (Password != nullptr) c->Password = Password;
  Succeed();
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
  r->Url = url;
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
  // An empty proxy keeps libcurl from taking one from the environment, an empty list of exceptions
  // from taking no_proxy's.
  curl_easy_setopt(e, CURLOPT_PROXY, c->Settings.UseProxy ? c->Settings.Proxy.c_str() : "");
  if (c->Settings.UseProxy)
    r->ProxyUrl = c->Settings.Proxy.find("://") == AnsiString::npos ? "http://" + c->Settings.Proxy : c->Settings.Proxy;
  curl_easy_setopt(e, CURLOPT_NOPROXY, "");
  if (c->Settings.UseProxy && !c->User.empty()) {
    curl_easy_setopt(e, CURLOPT_PROXYUSERNAME, c->User.c_str());
    curl_easy_setopt(e, CURLOPT_PROXYPASSWORD, c->Password.c_str());
  }
  {
    std::lock_guard<std::mutex> guard(SeamLock);
    if (!CAFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, CAFile.c_str());
    for (const auto& [name, address] : NameAddresses) {
      const AnsiString entry = name.first + ":" + std::to_string(name.second) + ":" + address;
      r->Resolve = curl_slist_append(r->Resolve, entry.c_str());
    }
    if (r->Resolve != nullptr) curl_easy_setopt(e, CURLOPT_RESOLVE, r->Resolve);
  }
  // The connect timeout is kept here: libcurl's own, met during a lookup, would leave the lookup to
  // itself, out of the count of those out (and with it a thread for half a minute).
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, 24L * 3600 * 1000);
  r->Connect = std::chrono::milliseconds(ConnectTimeout.load());
  r->Receive = std::chrono::milliseconds(ReceiveTimeout.load());
  curl_easy_setopt(e, CURLOPT_RESOLVER_START_FUNCTION, OnLookupStart);
  curl_easy_setopt(e, CURLOPT_RESOLVER_START_DATA, r.get());
  curl_easy_setopt(e, CURLOPT_SOCKOPTFUNCTION, OnSocket);
  curl_easy_setopt(e, CURLOPT_SOCKOPTDATA, r.get());
  curl_easy_setopt(e, CURLOPT_PREREQFUNCTION, OnConnected);
  curl_easy_setopt(e, CURLOPT_PREREQDATA, r.get());
  // Without it a server may compress the body, which nobody here decodes.
  r->Headers = curl_slist_append(nullptr, "Accept-Encoding: identity");
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, r->Headers);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, r->ErrorText);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, r.get());
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, r.get());
  curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(e, CURLOPT_XFERINFODATA, r.get());
  Succeed();
  return r.release();
}

bool HttpSendRequestA(HINTERNET Request, const char*, DWORD, void*, DWORD) {
  auto* r = As<TRequest>(Request, TInternetHandle::Request);
  if (r == nullptr) return Fail("not a request");
  if (r->Sent) return Fail("the request was sent already");
  r->ConnectFrom = TNetClock::now();
  // A name to look up waits for a place among the lookups out, within the connect timeout.
  if (NeedsLookup(r->ProxyUrl.empty() ? r->Url : r->ProxyUrl)) {
    const TLookupTurn turn = WaitForLookup(r->ConnectFrom + r->Connect, r->Cancelled);
    if (turn == TLookupTurn::Stopped) return Fail("the transfer was cancelled", TInternetFailure::Cancelled);
    if (turn == TLookupTurn::TimedOut)
      return Fail("no name lookup could start within " + std::to_string(r->Connect.count()) + " ms: " +
                      std::to_string(MaxLookupsOut) + " are out, under way or left by closed requests",
                  TInternetFailure::TimedOut);
    r->Looking = true;
  }
  if (curl_multi_add_handle(r->Multi, r->Easy) != CURLM_OK) return Fail("the request could not start");
  r->Sent = true;
  if (!Drive(*r, [r] { return r->HeadersDone; })) return false;
  if (!r->HeadersDone && TransferFailed(*r)) return FailTransfer(*r);
  if (!r->HeadersDone) return Fail("the answer ended inside its headers", TInternetFailure::CutShort);
  Succeed();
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
  Succeed();
  return true;
}

namespace {

// Reads up to Count bytes: once that many are there, or with NoWait once any are.
bool ReadBody(HINTERNET File, void* Buffer, DWORD Count, DWORD* Read, bool NoWait) {
  if (Read != nullptr) *Read = 0;
  auto* r = As<TRequest>(File, TInternetHandle::Request);
  if (r == nullptr || !r->Sent) return Fail("not a sent request");
  if (Read == nullptr || (Buffer == nullptr && Count > 0)) return Fail("no buffer");
  r->Want = Count;
  if (r->Paused && r->Pending.size() < r->Want) {
    r->Paused = false;
    curl_easy_pause(r->Easy, CURLPAUSE_CONT);  // may hand over the held bytes at once
  }
  const auto ready = [r, NoWait] {
    return r->Pending.size() >= r->Want || r->Paused || (NoWait && !r->Pending.empty());
  };
  if (!Drive(*r, ready)) return false;
  const std::size_t n = std::min<std::size_t>(Count, r->Pending.size());
  if (n == 0 && TransferFailed(*r)) return FailTransfer(*r);
  std::memcpy(Buffer, r->Pending.data(), n);
  r->Pending.erase(0, n);
  *Read = static_cast<DWORD>(n);
  Succeed();
  return true;
}

}  // namespace

bool InternetReadFile(HINTERNET File, void* Buffer, DWORD NumberOfBytesToRead, DWORD* NumberOfBytesRead) {
  return ReadBody(File, Buffer, NumberOfBytesToRead, NumberOfBytesRead, false);
}

bool InternetReadFileExA(HINTERNET File, INTERNET_BUFFERSA* BuffersOut, DWORD Flags, std::uintptr_t) {
  if (BuffersOut == nullptr || BuffersOut->dwStructSize != sizeof(INTERNET_BUFFERSA)) return Fail("no buffers record");
  DWORD read = 0;
  const bool ok = ReadBody(File, BuffersOut->lpvBuffer, BuffersOut->dwBufferLength, &read, (Flags & IRF_NO_WAIT) != 0);
  BuffersOut->dwBufferLength = read;
  return ok;
}

bool InternetCloseHandle(HINTERNET Internet) {
  if (Internet == nullptr) return Fail("no handle");
  delete Internet;
  Succeed();
  return true;
}

bool InternetSetOptionA(HINTERNET Internet, DWORD Option, void* Buffer, DWORD BufferLength) {
  if (Internet != nullptr) return Fail("only the process-wide options are offered");
  if (Option == INTERNET_OPTION_CONNECT_TIMEOUT)
    return SetTimeout(ConnectTimeout, INTERNET_DEFAULT_CONNECT_TIMEOUT, Buffer, BufferLength);
  if (Option == INTERNET_OPTION_RECEIVE_TIMEOUT)
    return SetTimeout(ReceiveTimeout, INTERNET_DEFAULT_RECEIVE_TIMEOUT, Buffer, BufferLength);
  return Fail("that option is not offered");
}

bool InternetSetCancelCheck(HINTERNET Request, std::function<bool()> Check) {
  auto* r = As<TRequest>(Request, TInternetHandle::Request);
  if (r == nullptr) return Fail("not a request");
  r->Cancelled = std::move(Check);
  Succeed();
  return true;
}

bool InternetSetArrivalEvent(HINTERNET Request, std::function<void()> Arrived) {
  auto* r = As<TRequest>(Request, TInternetHandle::Request);
  if (r == nullptr) return Fail("not a request");
  r->Arrived = std::move(Arrived);
  Succeed();
  return true;
}

AnsiString InternetLastError() { return LastError; }

TInternetFailure InternetLastFailure() { return LastFailure; }

void InternetSetCAFile(const AnsiString& Path) {
  std::lock_guard<std::mutex> guard(SeamLock);
  CAFile = Path;
}

void InternetSetNameAddress(const AnsiString& Name, Integer Port, const AnsiString& Address) {
  std::lock_guard<std::mutex> guard(SeamLock);
  if (Address.empty())
    NameAddresses.erase({Name, Port});
  else
    NameAddresses[{Name, Port}] = Address;
}
