/*
 * Registers nested decoders in a mutex-guarded list as they are constructed, and ties each run's
 * abort flag and progress to the surrounding load.
 */
#include "image/model/core/IENestedDecoder.h"

#include <mutex>

namespace {

// Function-local statics exist from first use, so decoders constructed during static
// initialisation can register in any order.
std::mutex& NestedListLock() {
  static std::mutex lock;
  return lock;
}

std::vector<const TIENestedDecoder*>& NestedList() {
  static std::vector<const TIENestedDecoder*> list;
  return list;
}

}  // namespace

TIENestedDecoder::TIENestedDecoder(const char* Name) : FName(Name) {
  std::lock_guard<std::mutex> guard(NestedListLock());
  NestedList().push_back(this);
}

std::vector<const TIENestedDecoder*> IENestedDecoders() {
  std::lock_guard<std::mutex> guard(NestedListLock());
  return NestedList();
}

TIENestedRun::TIENestedRun(TIENestedDecoder& Decoder, const TIEIOProgressRec& Load, Integer From, Integer To)
    : FLoad(Load), FFlag(Load.Aborting) {
  Decoder.FRuns.fetch_add(1, std::memory_order_relaxed);
  FProgress.Aborting = &FFlag;
  if (!Load.ProgressMethod) return;
  const TIEIOProgressRec* load = &Load;
  FProgress.ProgressMethod = [load, From, To](TObject*, Integer Percent) {
    // With From 20 and To 60, an inner 50 percent reports 40.
    load->Report(From + (To - From) * Percent / 100);
  };
}
