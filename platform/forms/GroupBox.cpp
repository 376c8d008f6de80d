/*
 * Wraps the BUTTON class's group box as a container and keeps its children clear of the caption
 * and frame.
 */
#include "platform/forms/GroupBox.h"

#include "platform/rtl/PropInfo.h"

DEFINE_METACLASS(TGroupBox)

BEGIN_PUBLISHED_TABLE(TGroupBox)
  Prop("Caption", &Self::Caption, &Self::SetCaption).Stored(&Self::IsCaptionStored),
END_PUBLISHED_TABLE

TGroupBox::TGroupBox(TComponent* AOwner) : TWinControl(AOwner) {
  ControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  SetBounds(0, 0, 185, 105);
}

void TGroupBox::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, WC_BUTTON);
  Params.Style |= BS_GROUPBOX | WS_CLIPCHILDREN;
}

void TGroupBox::AdjustClientRect(TRect& Rect) {
  TWinControl::AdjustClientRect(Rect);
  // Font heights may be negative, so the magnitude is used. A height of -11 moves the top down by
  // 13, and the inset makes it 15.
  const int textHeight = Font()->GetHeight() < 0 ? -Font()->GetHeight() : Font()->GetHeight();
  Rect.top += textHeight + 2;
  InflateRect(&Rect, -2, -2);
}
