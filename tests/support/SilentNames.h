#pragma once
// Name lookups that never answer, for the tests of what waits on one: a name server on the loopback
// network that takes every query and answers none, and a thread that sees it as its only one (a
// resolv.conf of its own bound over /etc/resolv.conf in a mount namespace of that thread, which the
// threads it starts inherit). The rest of the process keeps the system's view. Needs root (binding
// port 53 and making a mount namespace); elsewhere Trouble says why.
#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/ScratchDir.h"

class TSilentNames {
 public:
  TSilentNames();
  // Refuses the queries still waiting, so that the lookups end now rather than at their timeout.
  ~TSilentNames();
  TSilentNames(const TSilentNames&) = delete;
  TSilentNames& operator=(const TSilentNames&) = delete;

  // Empty when lookups can be made silent here.
  const std::string& Trouble() const { return FTrouble; }
  // Runs Body on a thread whose lookups, and those of the threads it starts, go to the silent server;
  // returns when Body has. False, with Trouble set, when the thread could not get that view.
  bool Run(const std::function<void()>& Body);
  // The queries that have come since the server started.
  int Queries();
  // The names they asked for, each once (a lookup asks for a name's IPv4 and IPv6 addresses).
  std::set<std::string> Names();
  // True once Count names have been asked for; false after Seconds without that.
  bool WaitForNames(std::size_t Count, double Seconds);
  // True once Count queries have come since the server started; false after Seconds without that.
  bool WaitForQueries(int Count, double Seconds);

 private:
  void Drain();
  bool WaitFor(const std::function<bool()>& Come, double Seconds);
  TScratchDir FDir;
  std::string FTrouble;
  int FSocket = -1;
  int FQueries = 0;
  // The queries taken: the sender's address and the query, each as bytes.
  std::vector<std::pair<std::string, std::string>> FTaken;
};

// The threads this process runs, as the system counts them (/proc/self/task): a lookup under way or
// left behind is one of them until it ends.
int ProcessThreads();
// ProcessThreads once it is Most or fewer, or after Seconds: a thread that has ended may still be
// counted for a moment after it was joined.
int ProcessThreadsSettled(int Most, double Seconds);
