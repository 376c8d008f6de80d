#include "image/dialogs/TIOPreviewsWorkers.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace {
struct TPreviewsFormatLine {
  // A worker holds the line from its start until it counts itself out, in one step with freeing the
  // line: a job submitted while the worker ends waits for it, never starts a second worker beside it.
  bool Held = false;
  // Alive while listed here: its worker drops it only after it is taken off, under the lock.
  TIOPreviewsWork* Running = nullptr;
  std::deque<std::shared_ptr<TIOPreviewsWork>> Waiting;
};

struct TPreviewsWorkerTable {
  std::mutex Lock;
  std::condition_variable Ended;
  int Count = 0;
  std::map<int, TPreviewsFormatLine> Lines;
  TIOPreviewsWorkers::TStarter Starter;
};

// Never destroyed: a worker left to end on its own after the program's end still counts itself out.
TPreviewsWorkerTable& PreviewsWorkerTable() {
  static TPreviewsWorkerTable* const table = new TPreviewsWorkerTable;
  return *table;
}

// One worker as counted, from the moment its thread is asked for until the last thing the thread
// does, or until the start fails. While it holds its format's line no other job of the format runs.
class TPreviewsWorkerTicket {
 public:
  TPreviewsWorkerTicket(int Format, std::shared_ptr<TIOPreviewsWork> First) : FFormat(Format), FFirst(std::move(First)) {}
  TPreviewsWorkerTicket(const TPreviewsWorkerTicket&) = delete;
  TPreviewsWorkerTicket& operator=(const TPreviewsWorkerTicket&) = delete;
  // Under the table's lock.
  void Count(TPreviewsWorkerTable& T) {
    TPreviewsFormatLine& line = T.Lines[FFormat];
    line.Held = true;
    line.Running = FFirst.get();
    ++T.Count;
    FCounted = true;
  }
  // A thread that never started frees its line; what waited behind it is dropped.
  ~TPreviewsWorkerTicket() {
    if (!FCounted) return;
    TPreviewsWorkerTable& t = PreviewsWorkerTable();
    std::lock_guard<std::mutex> guard(t.Lock);
    TPreviewsFormatLine& line = t.Lines[FFormat];
    for (const auto& w : line.Waiting) w->Stop();
    line.Waiting.clear();
    CountOut(t, line);
  }
  std::shared_ptr<TIOPreviewsWork> TakeFirst() { return std::move(FFirst); }
  // The job Done ran is off the line (nothing can stop it any more), the line still held.
  void Done() {
    TPreviewsWorkerTable& t = PreviewsWorkerTable();
    std::lock_guard<std::mutex> guard(t.Lock);
    t.Lines[FFormat].Running = nullptr;
  }
  // The job that waits longest for the format, or null with the line freed and the worker counted out.
  std::shared_ptr<TIOPreviewsWork> Next() {
    TPreviewsWorkerTable& t = PreviewsWorkerTable();
    std::lock_guard<std::mutex> guard(t.Lock);
    TPreviewsFormatLine& line = t.Lines[FFormat];
    std::shared_ptr<TIOPreviewsWork> next;
    while (!next && !line.Waiting.empty()) {
      next = std::move(line.Waiting.front());
      line.Waiting.pop_front();
      if (next->Stopped()) next.reset();
    }
    line.Running = next.get();
    if (!next) CountOut(t, line);
    return next;
  }

 private:
  void CountOut(TPreviewsWorkerTable& T, TPreviewsFormatLine& Line) {
    Line.Held = false;
    Line.Running = nullptr;
    --T.Count;
    FCounted = false;
    T.Ended.notify_all();
  }

  int FFormat;
  std::shared_ptr<TIOPreviewsWork> FFirst;
  bool FCounted = false;
};

void RunPreviewsWorker(std::shared_ptr<TPreviewsWorkerTicket> Ticket) {
  std::shared_ptr<TIOPreviewsWork> work = Ticket->TakeFirst();
  while (work) {
    work->Run();
    // The job's memory goes here, outside the lock, once it is off the line.
    Ticket->Done();
    work.reset();
    work = Ticket->Next();
  }
}
}  // namespace

void TIOPreviewsWorkers::Submit(int Format, std::shared_ptr<TIOPreviewsWork> Work) {
  TPreviewsWorkerTable& t = PreviewsWorkerTable();
  std::shared_ptr<TPreviewsWorkerTicket> ticket;
  TStarter starter;
  {
    std::lock_guard<std::mutex> guard(t.Lock);
    TPreviewsFormatLine& line = t.Lines[Format];
    if (line.Held) {
      line.Waiting.push_back(std::move(Work));
      return;
    }
    ticket = std::make_shared<TPreviewsWorkerTicket>(Format, std::move(Work));
    ticket->Count(t);
    starter = t.Starter;
  }
  std::function<void()> body = [ticket = std::move(ticket)]() mutable { RunPreviewsWorker(std::move(ticket)); };
  // A start that fails frees the body, and with it the ticket: the count falls.
  if (starter) starter(std::move(body));
  else std::thread(std::move(body)).detach();
}

void TIOPreviewsWorkers::Withdraw(const std::shared_ptr<TIOPreviewsWork>& Work) {
  TPreviewsWorkerTable& t = PreviewsWorkerTable();
  std::lock_guard<std::mutex> guard(t.Lock);
  Work->Stop();
  for (auto& [format, line] : t.Lines) {
    auto& waiting = line.Waiting;
    waiting.erase(std::remove(waiting.begin(), waiting.end(), Work), waiting.end());
  }
}

int TIOPreviewsWorkers::Running() {
  TPreviewsWorkerTable& t = PreviewsWorkerTable();
  std::lock_guard<std::mutex> guard(t.Lock);
  return t.Count;
}

void TIOPreviewsWorkers::WaitForAll() {
  TPreviewsWorkerTable& t = PreviewsWorkerTable();
  std::unique_lock<std::mutex> guard(t.Lock);
  t.Ended.wait(guard, [&] { return t.Count == 0; });
}

int TIOPreviewsWorkers::Abandon(std::chrono::milliseconds Grace) {
  TPreviewsWorkerTable& t = PreviewsWorkerTable();
  std::unique_lock<std::mutex> guard(t.Lock);
  for (auto& [format, line] : t.Lines) {
    for (const auto& w : line.Waiting) w->Stop();
    line.Waiting.clear();
    if (line.Running != nullptr) line.Running->Stop();
  }
  t.Ended.wait_for(guard, Grace, [&] { return t.Count == 0; });
  return t.Count;
}

void TIOPreviewsWorkers::SetStarter(TStarter Starter) {
  TPreviewsWorkerTable& t = PreviewsWorkerTable();
  std::lock_guard<std::mutex> guard(t.Lock);
  t.Starter = std::move(Starter);
}
