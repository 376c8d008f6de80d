#pragma once
// The look of what a drop-down editor shows in its popup (the combo box's list takes it as its
// master): always the editor's popup look, its native drawing and its style's skin.
#include "controls/editors/base/EditHost.h"
#include "controls/editors/popup/DropDownEditHost.h"
#include "controls/framework/lookandfeel/LookAndFeel.h"

class TuiEditPopupControlLookAndFeel : public TuiLookAndFeel {
  DECLARE_METACLASS(TuiEditPopupControlLookAndFeel, TuiLookAndFeel)
 public:
  // AEdit is the drop-down editor that owns it.
  explicit TuiEditPopupControlLookAndFeel(TComponent* AEdit);
  // Tells the listeners of every value that no longer equals the editor's.
  void SynchronizeLookAndFeel();

 protected:
  TuiLookAndFeelKind ResolveKind() const override;
  bool ResolveNativeStyle() const override;
  TuxSkinName ResolveSkinName() const override;

 private:
  IuiEditHost* FEdit;
  IuiDropDownEditHost* FDropDown;
};
