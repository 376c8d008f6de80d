#pragma once
// An X client that takes the CLIPBOARD selection on a display and then fails whoever asks for its
// text: a silent one reads no request; a stalling one answers each with the start of a piecewise
// (INCR) transfer of 4 MB and then sends nothing. It holds the selection until it is destroyed. For
// test programs that link test_support_x11.
#include <memory>
#include <string>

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

 private:
  struct TState;
  std::unique_ptr<TState> FState;
};
