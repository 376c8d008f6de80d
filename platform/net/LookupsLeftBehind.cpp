/*
 * Counts the places for name lookups process-wide and frees abandoned transfers on one detached
 * thread. TakeLookup and WaitForLookup raise Out; GiveLookupBack lowers it at once, while
 * LeaveLookupBehind queues the handles and keeps Out raised until Reap has freed them. A taken
 * place goes back by one of these two ways, not both. One mutex guards the counts and the queue.
 */
#include "platform/net/LookupsLeftBehind.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

// The longest a wait for a place goes without asking its stop.
constexpr std::chrono::milliseconds TurnPoll{100};

// Never destroyed: its thread may still wait for a lookup while the program ends.
struct TLookupPlaces {
  std::mutex Lock;
  std::condition_variable Freed;  // a place was given back
  std::condition_variable Wake;  // handles were left behind
  std::deque<TCurlHandles> Queue;
  int Out = 0;
  // Handles queued plus those Reap is freeing; their places are still counted in Out.
  int Behind = 0;

  TLookupPlaces() { std::thread([this] { Reap(); }).detach(); }
  void Reap() {
    for (;;) {
      TCurlHandles handles;
      {
        std::unique_lock<std::mutex> lock(Lock);
        Wake.wait(lock, [this] { return !Queue.empty(); });
        handles = Queue.front();
        Queue.pop_front();
      }
      // Outside the lock, as this can block until the lookup ends and would hold up every caller
      // that needs a place.
      FreeCurlHandles(handles);
      {
        const std::lock_guard<std::mutex> lock(Lock);
        --Behind;
        --Out;
      }
      Freed.notify_all();
    }
  }
};

TLookupPlaces& Places() {
  static TLookupPlaces* places = new TLookupPlaces;
  return *places;
}

}  // namespace

bool TakeLookup() {
  TLookupPlaces& places = Places();
  const std::lock_guard<std::mutex> lock(places.Lock);
  if (places.Out >= MaxLookupsOut) return false;
  ++places.Out;
  return true;
}

TLookupTurn WaitForLookup(std::chrono::steady_clock::time_point Until, const std::function<bool()>& Stop) {
  TLookupPlaces& places = Places();
  for (;;) {
    // Tried first, so a free place is taken even when Until has passed.
    if (TakeLookup()) return TLookupTurn::Taken;
    // Asked outside the lock: the stop is the caller's and may take locks of its own.
    if (Stop && Stop()) return TLookupTurn::Stopped;
    const auto now = std::chrono::steady_clock::now();
    if (now >= Until) return TLookupTurn::TimedOut;
    std::unique_lock<std::mutex> lock(places.Lock);
    // Waking reserves nothing: another thread may take the place first, so the loop tries again.
    // With 250 ms left the waits last at most 100, 100 and 50 ms.
    places.Freed.wait_until(lock, std::min(Until, now + TurnPoll), [&] { return places.Out < MaxLookupsOut; });
  }
}

void GiveLookupBack() {
  TLookupPlaces& places = Places();
  {
    const std::lock_guard<std::mutex> lock(places.Lock);
    --places.Out;
  }
  places.Freed.notify_all();
}

void FreeCurlHandles(const TCurlHandles& Handles) {
  // The easy handle leaves the multi before either is cleaned up, and the lists it points to go
  // last.
  if (Handles.Multi != nullptr && Handles.Easy != nullptr) curl_multi_remove_handle(Handles.Multi, Handles.Easy);
  if (Handles.Easy != nullptr) curl_easy_cleanup(Handles.Easy);
  if (Handles.Multi != nullptr) curl_multi_cleanup(Handles.Multi);
  curl_slist_free_all(Handles.Headers);
  curl_slist_free_all(Handles.Resolve);
}

void LeaveLookupBehind(const TCurlHandles& Handles) {
  TLookupPlaces& places = Places();
  {
    const std::lock_guard<std::mutex> lock(places.Lock);
    // Out stays as it is: the caller's place passes to Reap.
    ++places.Behind;
    places.Queue.push_back(Handles);
  }
  places.Wake.notify_one();
}

int LookupsLeftBehind() {
  TLookupPlaces& places = Places();
  const std::lock_guard<std::mutex> lock(places.Lock);
  return places.Behind;
}

int LookupsOut() {
  TLookupPlaces& places = Places();
  const std::lock_guard<std::mutex> lock(places.Lock);
  return places.Out;
}
