#pragma once
// The signals that ask a program to end (SIGTERM from `kill`, a logout or a service manager, SIGHUP
// when its terminal goes, SIGINT from Ctrl+C) made quit requests (QuitRequest.h), so the program
// closes as its user would close it, from whatever loop it is in. The handler only notes the signal
// and wakes a watcher thread, which posts the request to the message queue: nothing else is safe
// inside a handler. Caught while the object lives; the handlers found before are put back after.
// Both ends of the handler's pipe are non-blocking: a handler never waits, whatever the watcher
// does.
#include <csignal>
#include <thread>

class TTerminationSignals {
 public:
  TTerminationSignals();
  ~TTerminationSignals();
  TTerminationSignals(const TTerminationSignals&) = delete;
  TTerminationSignals& operator=(const TTerminationSignals&) = delete;

 private:
  static constexpr int kCount = 3;
  struct sigaction FPrevious[kCount];
  int FReadFd = -1;
  std::thread FWatcher;
};
