#pragma once
// What the editor popup window asks of the drop-down editor that owns it: where the editor is, how
// large its content wants to be, the user's stored popup size, its popup look, and closing up. The
// drop-down editor implements it; the popup finds it on its owner control.
#include "controls/editors/properties/EditProperties.h"
#include "controls/framework/lookandfeel/LookAndFeel.h"
#include "platform/forms/Controls.h"

class IuiDropDownEditHost {
 public:
  virtual ~IuiDropDownEditHost() = default;

  // The editor's bounds the popup opens against, in the coordinates of the editor's parent.
  virtual void GetPopupOwnerBounds(TRect& R) = 0;
  // The size the popup's content asks for.
  virtual void GetPopupContentSize(TSize& ASize) = 0;
  // The content goes where the popup's frame leaves room (popup client coordinates).
  virtual void PositionPopupContent(const TRect& R) = 0;

  // The popup has a size the user set; the user resized the open popup.
  virtual bool PopupSizeStored() = 0;
  virtual void SetPopupSizeStored(bool Value) = 0;
  virtual void SetPopupResized(bool Value) = 0;

  // The properties keep the popup inside the work area of the screen.
  virtual bool PopupLimitedToWorkArea() = 0;
  // The editor draws natively (for the class drop shadow under desktop composition).
  virtual bool DrawsNatively() = 0;
  virtual TuiLookAndFeelKind PopupLookAndFeelKind() = 0;
  // The skin painter of the popup's look-and-feel; null without a skin.
  virtual TuiLookAndFeelPainterClass PopupSkinPainter() = 0;

  // Visual lookup data (the combo box's list) may refuse or round a new content size; AContentSize
  // comes back as the size it takes. Without such data every size is taken as it is.
  virtual bool UsesVisualLookupData() = 0;
  virtual bool CanResizeVisualArea(TSize& AContentSize, Integer AMaxHeight, Integer AMaxWidth) = 0;

  virtual void CloseUp(TuiPopupCloseReason AReason) = 0;
  virtual void ReleasePopup() = 0;
  // A key pressed in a popup that holds the keyboard: the editor's keys that close its popup act
  // as they do in the editor itself. Key is 0 when one acted.
  virtual void ProcessPopupKey(Word& Key, TShiftState Shift) = 0;
};

// The drop-down interface of AEdit; raises EuiEditError when AEdit is no drop-down editor.
IuiDropDownEditHost* RequireDropDownEditHost(TComponent* AEdit);
