#pragma once
// The aborting flag of an operation, which another thread may set while a codec reads it (a cancel
// from the caller's thread while a worker loads). Codecs keep a pointer to it in their progress
// record. It holds no plain bool: every read and write, through the flag or a pointer to it, is
// atomic.
#include <atomic>

// Reads and assigns as a bool. A flag made under another (a decoder run inside a load) reads as
// set when either is, and sets only itself: the load's cancel reaches the inner decoder, while the
// inner decoder's failure stays its own for the load to judge.
class TIEAbortFlag {
 public:
  TIEAbortFlag() = default;
  explicit TIEAbortFlag(const TIEAbortFlag* Parent) : FParent(Parent) {}
  TIEAbortFlag(const TIEAbortFlag&) = delete;
  TIEAbortFlag& operator=(const TIEAbortFlag&) = delete;
  TIEAbortFlag& operator=(bool Value) {
    FValue.store(Value, std::memory_order_release);
    return *this;
  }
  operator bool() const { return FValue.load(std::memory_order_acquire) || (FParent != nullptr && *FParent); }
  // Set by itself, not through the flag it was made under.
  bool SetHere() const { return FValue.load(std::memory_order_acquire); }

 private:
  std::atomic<bool> FValue{false};
  const TIEAbortFlag* FParent = nullptr;
};

// Whether the flag behind Flag is set, and setting it; nil reads as not set and takes nothing.
inline bool IEAbortFlagIsSet(const TIEAbortFlag* Flag) { return Flag && *Flag; }
inline void IESetAbortFlag(TIEAbortFlag* Flag, bool Value = true) {
  if (Flag) *Flag = Value;
}
