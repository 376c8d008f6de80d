#pragma once
// The check box's style: the editor draws no frame of its own (the border style shapes the box).
#include "controls/editors/styles/EditStyle.h"

class TuiCheckBoxStyle : public TuiEditStyle {
  DECLARE_METACLASS(TuiCheckBoxStyle, TuiEditStyle)
 public:
  using TuiEditStyle::TuiEditStyle;
  static TuiContainerStyleFactory Factory();
  bool CanHaveBorder() override { return false; }
};
