#pragma once
// The aborting flag of an operation, which another thread may set while a codec reads it (a cancel
// from the caller's thread while a worker loads). Codecs keep a plain pointer to it in their
// progress record; every access, through the flag or the pointer, is atomic.
#include <atomic>

// Whether the flag behind Flag is set, and setting it; nil reads as not set and takes nothing.
inline bool IEAbortFlagIsSet(const bool* Flag) {
  return Flag && std::atomic_ref<bool>(*const_cast<bool*>(Flag)).load(std::memory_order_acquire);
}
inline void IESetAbortFlag(bool* Flag, bool Value = true) {
  if (Flag) std::atomic_ref<bool>(*Flag).store(Value, std::memory_order_release);
}

// Reads and assigns as a bool.
class TIEAbortFlag {
 public:
  TIEAbortFlag() = default;
  TIEAbortFlag(const TIEAbortFlag&) = delete;
  TIEAbortFlag& operator=(const TIEAbortFlag&) = delete;
  TIEAbortFlag& operator=(bool Value) {
    IESetAbortFlag(&FValue, Value);
    return *this;
  }
  operator bool() const { return IEAbortFlagIsSet(&FValue); }
  // For a progress record.
  bool* Flag() { return &FValue; }

 private:
  alignas(std::atomic_ref<bool>::required_alignment) bool FValue = false;
};
