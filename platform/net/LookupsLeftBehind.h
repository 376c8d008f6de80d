#pragma once
// Transfers closed during their name's lookup. libcurl's lookup thread, with its stack and two
// descriptors, lives until the system's resolver gives up (10 s to 30 s); a thread of ours waits
// for each such transfer and then frees its handles, so that the lookups still out are counted
// and a caller that keeps starting and closing them meets a limit instead of running out of threads.
#include <curl/curl.h>

// A transfer's handles and the lists its easy handle points to.
struct TCurlHandles {
  CURLM* Multi = nullptr;
  CURL* Easy = nullptr;
  curl_slist* Headers = nullptr;
  curl_slist* Resolve = nullptr;
};

// More lookups left behind than this and a new request fails at once.
constexpr int MaxLookupsLeftBehind = 16;

// Frees the handles, waiting for a lookup under way.
void FreeCurlHandles(const TCurlHandles& Handles);
// Hands the handles of a transfer that may be looking its name up to the waiting thread; returns at
// once. The easy handle's callbacks must no longer reach anything of the caller's.
void LeaveLookupBehind(const TCurlHandles& Handles);
// The lookups left behind that have not ended yet.
int LookupsLeftBehind();
