#pragma once
// The root of the acquisition services' interfaces: counted references, as the platform's
// component objects keep them. Whoever holds a reference gives it back with Release.
class IEUnknown {
 public:
  virtual void AddRef() = 0;
  virtual void Release() = 0;

 protected:
  virtual ~IEUnknown() = default;
};
