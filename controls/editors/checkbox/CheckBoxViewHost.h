#pragma once
// What the check box's view asks of its editor beyond any editor's view host: the caption, whether
// the space key holds the box down, and the size request auto-sizing measures the caption in. The
// check-box editor implements it.
#include "platform/rtl/Types.h"

class IuiCheckBoxViewHost {
 public:
  virtual ~IuiCheckBoxViewHost() = default;
  virtual bool SpaceHeld() = 0;
  virtual AnsiString CaptionText() = 0;
  virtual void GetSizeRequest(TSize& ASize, Integer& AHeightLimit, Integer& ALineCount) = 0;
};
