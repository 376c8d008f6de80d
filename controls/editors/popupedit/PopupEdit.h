#pragma once
// TuiCustomPopupEdit: the drop-down editor whose popup shows a control of the application (a
// panel, a form, a grid) instead of a list. Opening lifts the control out of its place into the
// popup, where it fills the client area; closing puts it back with its former parent, alignment,
// bounds, visibility and, for a form, border style.
#include "controls/editors/dropdown/DropDownEdit.h"
#include "controls/editors/popupedit/PopupEditProperties.h"

class TuiCustomPopupEdit : public TuiCustomDropDownEdit {
  DECLARE_METACLASS(TuiCustomPopupEdit, TuiCustomDropDownEdit)
 public:
  explicit TuiCustomPopupEdit(TComponent* AOwner) : TuiCustomPopupEdit(AOwner, false, PopupEditClasses()) {}
  ~TuiCustomPopupEdit() override;
  static TuiCustomEditClasses PopupEditClasses();

  TuiCustomPopupEditProperties* PopupProperties() {
    return static_cast<TuiCustomPopupEditProperties*>(EffectiveProperties());
  }

  bool CanDropDown() override { return PopupProperties()->GetPopupControl() != nullptr; }
  void InitPopup() override;
  TWinControl* GetPopupFocusedControl() override;
  void GetPopupContentSize(TSize& ASize) override;
  void PositionPopupContent(const TRect& R) override;
  void SetupPopupWindow() override;
  void PopupWindowClosed(TObject* Sender) override;

  // New virtual operations, in their slot order.
  // Closes the popup with AReason when the posted request is handled (for the application).
  virtual void ClosePopupWithReason(TObject* ASender, TuiPopupCloseReason AReason);
  virtual void RestoreControlState();
  // Remembers where the control is; a control already in the popup keeps what was remembered.
  virtual void SaveControlState();

 protected:
  TuiCustomPopupEdit(TComponent* AOwner, bool AIsInplace, const TuiCustomEditClasses& AClasses);

 private:
  void SavedParentFreed(TComponent* AComponent);

  TAlign FSavedAlign = alNone;
  TRect FSavedBounds{};
  TWinControl* FSavedParent = nullptr;
  bool FSavedVisible = false;
  TFormBorderStyle FSavedBorderStyle = bsSizeable;
  // A state is remembered and not yet given back.
  bool FStateSaved = false;
  // Forgets the remembered parent when it is freed while its control is in the popup.
  std::unique_ptr<TuiFreeNotificator> FParentWatch;
};

// The published popup edit.
class TuiPopupEdit : public TuiCustomPopupEdit {
  DECLARE_METACLASS(TuiPopupEdit, TuiCustomPopupEdit)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TuiPopupEdit(TComponent* AOwner) : TuiCustomPopupEdit(AOwner, false, PublishedClasses()) {}
  static TuiCustomEditClasses PublishedClasses();

  TuiPopupEditProperties* GetProperties() const { return static_cast<TuiPopupEditProperties*>(Properties()); }
  void SetProperties(TuiPopupEditProperties* Value) { TuiCustomEdit::SetProperties(Value); }

 protected:
  TuiPopupEdit(TComponent* AOwner, bool AIsInplace, const TuiCustomEditClasses& AClasses)
      : TuiCustomPopupEdit(AOwner, AIsInplace, AClasses) {}
};
