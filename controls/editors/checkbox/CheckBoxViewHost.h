#pragma once
// What the check box's view asks of its editor beyond any editor's view host: the caption and
// whether the space key holds the box down. The check-box editor implements it.
#include "platform/rtl/Types.h"

class IuiCheckBoxViewHost {
 public:
  virtual ~IuiCheckBoxViewHost() = default;
  virtual bool SpaceHeld() = 0;
  virtual AnsiString CaptionText() = 0;
};
