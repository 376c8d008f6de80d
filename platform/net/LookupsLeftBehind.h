#pragma once
// The name lookups out: those under way and those of transfers closed during their lookup. libcurl's
// lookup thread, with its stack and two descriptors, lives until the system's resolver answers or
// gives up (10 s to 30 s). A transfer whose name must be looked up takes a place before its lookup
// starts and gives it back once the lookup has ended; closed before that, it hands its handles to a
// thread of ours, which waits for the lookup, frees them and gives the place back. So however many
// transfers start at once, no more lookups than there are places are ever out, and a caller that
// keeps starting and closing them waits for a place instead of running out of threads.
#include <chrono>
#include <functional>

#include <curl/curl.h>

// A transfer's handles and the lists its easy handle points to.
struct TCurlHandles {
  CURLM* Multi = nullptr;
  CURL* Easy = nullptr;
  curl_slist* Headers = nullptr;
  curl_slist* Resolve = nullptr;
};

// The places: lookups under way and left behind together.
constexpr int MaxLookupsOut = 16;

enum class TLookupTurn { Taken, Stopped, TimedOut };

// Takes a place if one is free.
bool TakeLookup();
// Takes a place, waiting for one until Until; Stop is asked at least every tenth of a second and
// true ends the wait.
TLookupTurn WaitForLookup(std::chrono::steady_clock::time_point Until, const std::function<bool()>& Stop);
// Gives back the place of a lookup that has ended.
void GiveLookupBack();

// Frees the handles, waiting for a lookup under way.
void FreeCurlHandles(const TCurlHandles& Handles);
// Hands the handles of a transfer that holds a place, and may be looking its name up, to the waiting
// thread, which gives the place back once they are freed; returns at once. The easy handle's
// callbacks must no longer reach anything of the caller's.
void LeaveLookupBehind(const TCurlHandles& Handles);
// The lookups left behind that have not ended yet.
int LookupsLeftBehind();
// The places taken.
int LookupsOut();
