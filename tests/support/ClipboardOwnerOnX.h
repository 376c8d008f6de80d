#pragma once
// An X client that takes the CLIPBOARD selection on a display and answers whoever asks it in one of
// three ways: a silent one never answers; a stalling one answers each request with the start of a
// piecewise (INCR) transfer of 4 MB and then sends nothing; a text one offers UTF8_STRING (TARGETS
// names it) and sends its text, which fits one request, whole. Each notes what it is asked for, and
// whether it lost the selection. It holds the selection until it is destroyed or another client
// takes it. For test programs that link test_support_x11.
#include <memory>
#include <string>
#include <vector>

class TClipboardOwnerOnX {
 public:
  enum class TKind { Silent, StopsAfterAnnouncingPieces, OffersText };
  // AUtf8: the text the text kind sends.
  TClipboardOwnerOnX(const std::string& ADisplay, TKind AKind, const std::string& AUtf8 = std::string());
  ~TClipboardOwnerOnX();
  TClipboardOwnerOnX(const TClipboardOwnerOnX&) = delete;
  TClipboardOwnerOnX& operator=(const TClipboardOwnerOnX&) = delete;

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
