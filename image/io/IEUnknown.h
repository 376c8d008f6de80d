#pragma once
// The root of the acquisition services' interfaces: counted references, as the platform's
// component objects keep them. Whoever holds a reference gives it back with Release.
#include "platform/rtl/Types.h"

class IEUnknown {
 public:
  virtual void AddRef() = 0;
  virtual void Release() = 0;

 protected:
  virtual ~IEUnknown() = default;
};

// An object behind interface I that goes with its last reference; it starts with its creator's.
template <class I>
class TIECounted : public I {
 public:
  void AddRef() override { ++FRefCount; }
  void Release() override {
    if (--FRefCount == 0) delete this;
  }

 private:
  Integer FRefCount = 1;
};
