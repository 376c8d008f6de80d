/*
 * Takes the kind and native drawing from the drop-down editor and the skin from its style, asking
 * afresh on each resolve and storing no copy here.
 */
#include "controls/editors/dropdown/EditPopupControlLookAndFeel.h"

DEFINE_METACLASS(TuiEditPopupControlLookAndFeel)

TuiEditPopupControlLookAndFeel::TuiEditPopupControlLookAndFeel(TComponent* AEdit)
    : TuiLookAndFeel(AEdit),
      FEdit(RequireEditHost(AEdit, "popup look-and-feel")),
      FDropDown(RequireDropDownEditHost(AEdit)) {}

TuiLookAndFeelKind TuiEditPopupControlLookAndFeel::ResolveKind() const { return FDropDown->PopupLookAndFeelKind(); }

bool TuiEditPopupControlLookAndFeel::ResolveNativeStyle() const { return FDropDown->DrawsNatively(); }

TuxSkinName TuiEditPopupControlLookAndFeel::ResolveSkinName() const {
  return FEdit->EditStyle()->GetLookAndFeel()->GetSkinName();
}

// Each resolved value is compared with what the base getter reports, and only the differing ones
// are announced; an empty set sends the listeners nothing.
void TuiEditPopupControlLookAndFeel::SynchronizeLookAndFeel() {
  TuiLookAndFeelValues changed;
  if (ResolveKind() != GetKind()) changed.Include(lfvKind);
  if (ResolveNativeStyle() != GetNativeStyle()) changed.Include(lfvNativeStyle);
  if (ResolveSkinName() != GetSkinName()) changed.Include(lfvSkinName);
  if (!changed.Empty()) MasterChanged(this, changed);
}
