#pragma once
// Decoders that run inside another format's reader (JPEG strips of a TIFF, an RLE video's frames, a
// thumbnail inside a file). Each is declared once at namespace scope, which lists it
// (IENestedDecoders), and runs through TIENestedRun, which gives it the load's cancel and progress:
// a cancel of the load stops the inner decoder as it stops the outer one, and the cost tests walk
// the list so that none of them goes without a costly file.
#include <atomic>
#include <vector>

#include "image/model/core/TIEIOProgressRec.h"

class TIENestedDecoder {
 public:
  // Name: what it decodes inside what ("JPEG in TIFF").
  explicit TIENestedDecoder(const char* Name);
  TIENestedDecoder(const TIENestedDecoder&) = delete;
  TIENestedDecoder& operator=(const TIENestedDecoder&) = delete;
  const char* Name() const { return FName; }
  // How many runs it has had in this process.
  long Runs() const { return FRuns.load(std::memory_order_relaxed); }

 private:
  friend class TIENestedRun;
  const char* FName;
  std::atomic<long> FRuns{0};
};

// Every nested decoder of the program, in no particular order.
std::vector<const TIENestedDecoder*> IENestedDecoders();

// One run of a nested decoder inside a load: its progress record reads the load's aborting flag
// (through a flag of its own, which its failures set) and reports its percent as a share of the
// load's, From to To, so a caller's progress event keeps being called while it runs.
class TIENestedRun {
 public:
  TIENestedRun(TIENestedDecoder& Decoder, const TIEIOProgressRec& Load, Integer From = 0, Integer To = 0);
  TIENestedRun(const TIENestedRun&) = delete;
  TIENestedRun& operator=(const TIENestedRun&) = delete;
  TIEIOProgressRec& Progress() { return FProgress; }
  // The load was cancelled (or failed) while the decoder ran.
  bool LoadStopped() const { return FLoad.IsAborting(); }
  // The decoder failed by itself, or the load stopped.
  bool Failed() const { return bool(FFlag); }
  // Marks the decoder's own failure (an exception out of it).
  void Fail() { FFlag = true; }

 private:
  const TIEIOProgressRec& FLoad;
  TIEAbortFlag FFlag;
  TIEIOProgressRec FProgress;
};
