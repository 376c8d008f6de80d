#include "platform/net/LookupsLeftBehind.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

// Never destroyed: its thread may still wait for a lookup while the program ends.
struct TLookupReaper {
  std::mutex Lock;
  std::condition_variable Wake;
  std::deque<TCurlHandles> Queue;
  std::atomic<int> Count{0};

  TLookupReaper() { std::thread([this] { Run(); }).detach(); }
  void Run() {
    for (;;) {
      TCurlHandles handles;
      {
        std::unique_lock<std::mutex> lock(Lock);
        Wake.wait(lock, [this] { return !Queue.empty(); });
        handles = Queue.front();
        Queue.pop_front();
      }
      FreeCurlHandles(handles);
      --Count;
    }
  }
};

TLookupReaper& Reaper() {
  static TLookupReaper* reaper = new TLookupReaper;
  return *reaper;
}

}  // namespace

void FreeCurlHandles(const TCurlHandles& Handles) {
  if (Handles.Multi != nullptr && Handles.Easy != nullptr) curl_multi_remove_handle(Handles.Multi, Handles.Easy);
  if (Handles.Easy != nullptr) curl_easy_cleanup(Handles.Easy);
  if (Handles.Multi != nullptr) curl_multi_cleanup(Handles.Multi);
  curl_slist_free_all(Handles.Headers);
  curl_slist_free_all(Handles.Resolve);
}

void LeaveLookupBehind(const TCurlHandles& Handles) {
  TLookupReaper& reaper = Reaper();
  ++reaper.Count;
  {
    std::lock_guard<std::mutex> lock(reaper.Lock);
    reaper.Queue.push_back(Handles);
  }
  reaper.Wake.notify_one();
}

int LookupsLeftBehind() { return Reaper().Count; }
