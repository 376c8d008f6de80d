#pragma once
// What the combo box's list and lookup data ask of the combo box editor that owns them: its item
// height and the owner drawing and measuring of items, the flag that keeps the next mouse move over
// the list from selecting, whether its popup is shown, closing it, and the popup's look-and-feel.
// The combo box implements it; the list finds it on the editor it shows the texts of.
#include "controls/editors/properties/EditProperties.h"
#include "controls/editors/text/TextEditLookupData.h"
#include "controls/framework/canvas/Canvas.h"
#include "controls/framework/lookandfeel/LookAndFeel.h"
#include "platform/forms/OwnerDraw.h"

class IuiComboBoxListHost {
 public:
  virtual ~IuiComboBoxListHost() = default;

  // The lookup data whose texts the list shows.
  virtual IuiTextEditLookupData* ComboLookupData() = 0;
  // The properties' ItemHeight; 0 lets the list's font decide.
  virtual Integer ComboItemHeight() = 0;
  // OnDrawItem and OnMeasureItem of the own or the repository item's properties.
  virtual bool IsOnDrawItemAssigned() = 0;
  virtual bool IsOnMeasureItemAssigned() = 0;
  virtual void DoDrawItem(TuiCanvas* ACanvas, Integer AIndex, TOwnerDrawState AState, const TRect& R) = 0;
  virtual void DoMeasureItem(Integer AIndex, TuiCanvas* ACanvas, Integer& AHeight) = 0;

  // The next mouse move over the list must not change its selection.
  virtual bool GetIgnoreListMouseMove() = 0;
  virtual void SetIgnoreListMouseMove(bool Value) = 0;

  virtual bool HasOpenPopup() = 0;
  virtual void CloseUp(TuiPopupCloseReason AReason) = 0;
  // The look-and-feel the popup follows; the list takes it as its master.
  virtual TuiLookAndFeel* ListMasterLookAndFeel() = 0;
};
