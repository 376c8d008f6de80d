// Loading an image from a web address: the body is read into memory through the platform's
// internet calls and the contents choose the format.
#include <vector>

#include "image/io/TIEIOThread.h"
#include "image/io/TIEImageIO.h"
#include "image/model/core/IEDebugLog.h"
#include "platform/net/Internet.h"
#include "platform/net/WebAddress.h"
#include "platform/rtl/MemoryStream.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/Numbers.h"

namespace {

constexpr char Agent[] = "Mozilla/4.*";
constexpr DWORD RequestFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_KEEP_CONNECTION;
constexpr DWORD ReadSize = 65536;
// A body larger than this is refused, an announced one before it is read: nothing the program
// loads comes near it. The body is held whole while its image is decoded beside it.
constexpr Int64 MaxBody = Int64(1) << 30;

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

// The reason of a transfer that failed, by its cause.
TIEAbortKind WebAbortKind(TInternetFailure Failure) {
  switch (Failure) {
    case TInternetFailure::TimedOut:
      return TIEAbortKind::TimedOut;
    case TInternetFailure::CutShort:
      return TIEAbortKind::CutShort;
    case TInternetFailure::TooLarge:
      return TIEAbortKind::TooLarge;
    case TInternetFailure::Untrusted:
      return TIEAbortKind::Untrusted;
    case TInternetFailure::Unsupported:
      return TIEAbortKind::Unsupported;
    default:
      return TIEAbortKind::CannotConnect;
  }
}

}  // namespace

bool IsWebAddress(const AnsiString& FileName) {
  TWebAddress address;
  return ParseWebAddress(FileName, address);
}

void TIEImageIO::LoadFromURL(const AnsiString& URL) {
  if (HandsOver()) return TIEIOThread::Create9(this, URL, &TIEImageIO::LoadFromURL);
  TLoadScope scope(*this);
  // A load that starts while the component goes is stopped before it asks anything.
  if (FClosing) {
    Aborting = true;
    return;
  }
  TWebAddress address;
  if (!ParseWebAddress(URL, address)) return Fail(true);

  // A failure: its reason, one line in the debug log (without the address's password) and the
  // completion report.
  const auto fail = [&](TIEAbortKind Kind, const AnsiString& Why, Int64 At = -1) {
    WriteDebugLog("LoadFromURL: " + MaskedWebAddress(URL) + " : " + Why);
    AbortWith(Kind, At);
    DoFinishWork();
  };
  // Without a path the address names no file.
  if (address.Path.empty()) return fail(TIEAbortKind::CannotConnect, "the address has no path");
  if (address.Port < 0) return fail(TIEAbortKind::CannotConnect, "the address's port is not a number");
  // Only a proxy is told a user and password (WebProxyUser, WebProxyPassword).
  if (!address.User.empty() || !address.Password.empty())
    WriteDebugLog("LoadFromURL: " + MaskedWebAddress(URL) + " : the address's user and password are not sent");
  const AnsiString& host = address.Host;
  const AnsiString& path = address.Path;
  const Integer port = address.Port;
  const bool secure = address.Secure;

  // A call of the transfer that failed after Received bytes of the body; a cancel loads nothing and
  // reports no completion.
  const auto transferFailed = [&](Int64 Received) {
    if (InternetLastFailure() == TInternetFailure::Cancelled) {
      Aborting = true;
      return;
    }
    const TIEAbortKind kind = WebAbortKind(InternetLastFailure());
    fail(kind, InternetLastError(), kind == TIEAbortKind::CutShort ? Received : -1);
  };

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
  if (h.Request == nullptr) return transferFailed(0);
  // Esc from the progress event, WaitWorkers from another thread or the component's end, while the
  // server is silent or sends a little now and then.
  const auto stopped = [this] { return Aborting || FClosing; };
  InternetSetCancelCheck(h.Request, stopped);
  // Headers that come a line at a time give the progress event its turns, where Esc can act.
  InternetSetArrivalEvent(h.Request, [this] {
    if (ProgressMethod) ProgressMethod(this, 0);
  });
  if (!HttpSendRequestA(h.Request, nullptr, 0, nullptr, 0)) return transferFailed(0);

  std::vector<Byte> buffer(ReadSize);
  DWORD textLength = ReadSize;
  const Int64 length = HttpQueryInfoA(h.Request, HTTP_QUERY_CONTENT_LENGTH, buffer.data(), &textLength, nullptr)
                           ? StrToInt64Def(reinterpret_cast<const char*>(buffer.data()), 0)
                           : 0;
  if (length > MaxBody) return fail(TIEAbortKind::TooLarge, "the answer announces " + IntToStr(length) + " bytes");
  TMemoryStream stream;
  // Each read brings what has arrived, so that the progress event comes while a slow body flows.
  while (length == 0 || stream.Size() < length) {
    INTERNET_BUFFERSA record;
    record.lpvBuffer = buffer.data();
    record.dwBufferLength = ReadSize;
    if (!InternetReadFileExA(h.Request, &record, IRF_NO_WAIT, 0)) return transferFailed(stream.Size());
    if (record.dwBufferLength == 0) break;
    if (stream.Size() + record.dwBufferLength > MaxBody)
      return fail(TIEAbortKind::TooLarge, "the answer is larger than " + IntToStr(MaxBody) + " bytes");
    stream.Write(buffer.data(), record.dwBufferLength);
    // Without a length there is no share to tell; the event still lets its handler stop the load.
    if (ProgressMethod) ProgressMethod(this, length > 0 ? Trunc(stream.Size() * (100.0 / length)) : 0);
    if (stopped()) {
      Aborting = true;  // stopped: nothing loaded, no completion
      return;
    }
  }
  if (stream.Size() == 0) return fail(TIEAbortKind::Empty, "the answer has no body");
  h.Close();
  stream.SetPosition(0);
  LoadFromStream(stream);
}
