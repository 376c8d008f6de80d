#pragma once
// A frame with a caption holding other controls (BUTTON's group box style).
#include "platform/forms/Controls.h"

class TGroupBox : public TWinControl {
  DECLARE_CLASS(TGroupBox, TWinControl)
  BEGIN_PUBLISHED(TGroupBox)
    Prop("Caption", &Self::Caption, &Self::SetCaption),
  END_PUBLISHED
 public:
  explicit TGroupBox(TComponent* AOwner);

 protected:
  void CreateParams(TCreateParams& Params) override;
  // The caption's line at the top and the frame around are not for the children.
  void AdjustClientRect(TRect& Rect) override;
};
