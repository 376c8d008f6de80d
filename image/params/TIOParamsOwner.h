#pragma once
// What a parameter set asks of the I/O component that owns it. The component implements this; a
// parameter set without owner asks nothing.
#include "platform/rtl/Types.h"

class TIOParamsOwner {
 public:
  // True, with the size, when the component works on a platform bitmap.
  virtual bool GetPlatformBitmapSize(Integer& Width, Integer& Height) = 0;
  // The attached view's resolution follows the parameter set's; nothing when no view is attached.
  virtual void AttachedViewSetDpiX(Integer Value) = 0;
  virtual void AttachedViewSetDpiY(Integer Value) = 0;

 protected:
  ~TIOParamsOwner() = default;
};
