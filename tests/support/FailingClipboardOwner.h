#pragma once
// An X client that takes the CLIPBOARD selection on a display and then fails whoever asks it for
// anything: a silent one never answers; a stalling one answers each request with the start of a
// piecewise (INCR) transfer of 4 MB and then sends nothing. Both note what they are asked for, and
// whether they lost the selection. It holds the selection until it is destroyed or another client
// takes it. For test programs that link test_support_x11.
#include <memory>
#include <string>
#include <vector>

class TFailingClipboardOwner {
 public:
  enum class TKind { Silent, StopsAfterAnnouncingPieces };
  TFailingClipboardOwner(const std::string& ADisplay, TKind AKind);
  ~TFailingClipboardOwner();
  TFailingClipboardOwner(const TFailingClipboardOwner&) = delete;
  TFailingClipboardOwner& operator=(const TFailingClipboardOwner&) = delete;

  // The display was opened and the selection taken.
  bool Holds() const;
  // Requests answered with the start of a transfer (the stalling kind).
  int Answered() const;
  // The targets asked for (TARGETS, UTF8_STRING ...), in the order the requests came.
  std::vector<std::string> Asked() const;
  // Another client took the selection: every request made before came before this.
  bool Lost() const;

 private:
  struct TState;
  std::unique_ptr<TState> FState;
};
