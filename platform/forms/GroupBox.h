#pragma once
// A frame with a caption holding other controls (BUTTON's group box style).
#include "platform/forms/Controls.h"

class TGroupBox : public TWinControl {
  DECLARE_METACLASS(TGroupBox, TWinControl)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TGroupBox(TComponent* AOwner);

 protected:
  void CreateParams(TCreateParams& Params) override;
  // The caption's line at the top and the frame around are not for the children.
  void AdjustClientRect(TRect& Rect) override;
};
