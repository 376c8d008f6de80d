#pragma once
// The popup edit's settings: the control of the application that its popup shows, and popup
// defaults for hosting a panel or a form (sizeable, 250 by 200, at least 100 by 100).
#include "controls/editors/dropdown/DropDownEditProperties.h"

class TuiCustomPopupEditProperties : public TuiCustomDropDownEditProperties {
  DECLARE_METACLASS(TuiCustomPopupEditProperties, TuiCustomDropDownEditProperties)
 public:
  explicit TuiCustomPopupEditProperties(TPersistent* AOwner);
  ~TuiCustomPopupEditProperties() override;
  void Assign(TPersistent* Source) override;

  void ProviderFreeNotification(TComponent* AComponent) override;
  TClass ContainerClass() override;
  bool IsDropDownCapable() override { return false; }
  TuiEditPopupWindowFactory GetPopupWindowClass() override;
  bool PopupTakesFocus() override { return true; }

  // Not owned; cleared when the control is freed. Replacing the control of a shown popup closes
  // the popup first, so that the old control goes back to its place.
  TControl* GetPopupControl() const { return FPopupControl; }
  void SetPopupControl(TControl* Value);

 private:
  TControl* FPopupControl = nullptr;
};

// The published kind.
class TuiPopupEditProperties : public TuiCustomPopupEditProperties {
  DECLARE_METACLASS(TuiPopupEditProperties, TuiCustomPopupEditProperties)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TuiPopupEditProperties(TPersistent* AOwner);
};
