/*
 * Answers the questions a value source would answer by asking the editor, and makes the default
 * values provider when it is first wanted. The editor pointer is borrowed, while the provider
 * belongs to the binding.
 */
#include "controls/editors/base/EditDataBinding.h"

#include "controls/editors/EditErrors.h"

DEFINE_METACLASS(TuiEditDataBinding)

TuiEditDataBinding::TuiEditDataBinding(TComponent* AEdit)
    : FEditComponent(AEdit), FEdit(RequireEditHost(AEdit, "A data binding")) {}

// The provider's destructor detaches it from every Properties object that still holds it.
TuiEditDataBinding::~TuiEditDataBinding() = default;

IuiEditDefaultValuesProvider* TuiEditDataBinding::GetValuesProvider() {
  if (!FProvider) {
    // Held as a plain TObject until its class is proved, so that an object of the wrong class is
    // freed by the throw.
    std::unique_ptr<TObject> made(ProviderClass()->Create(nullptr));
    auto* provider = dynamic_cast<TuiCustomEditDefaultValuesProvider*>(made.get());
    if (provider == nullptr) throw EuiEditError("The provider class of a data binding makes no provider");
    made.release();
    FProvider.reset(provider);
  }
  return FProvider.get();
}

void TuiEditDataBinding::DefaultValuesChanged() {
  TuiCustomEditProperties* props = FEdit->EffectiveProperties();
  // Own Properties have no other editors to disturb, so the ordinary notification will do.
  if (FEdit->RepositoryItemProperties() == nullptr) {
    props->Changed();
    return;
  }
  // Shared Properties must not refresh every editor of the item: only this one reacts.
  props->BeginUpdate();
  try {
    props->Changed();
  } catch (...) {
    // The update hold must be released on failure too, or the shared Properties would stay held.
    props->EndUpdate(false);
    throw;
  }
  props->EndUpdate(false);
  // The held change was not passed on, so this editor is told directly.
  FEdit->ActivePropertiesChanged(props);
}

void TuiEditDataBinding::GetDisplayValue(Variant& V) { V = Variant(FEdit->InnerEditText()); }

bool TuiEditDataBinding::EnterEditState() {
  FEdit->SetValueModified(true);
  return true;
}

bool TuiEditDataBinding::IsUnchangedOrDesigning() {
  return FEditComponent->ComponentState().Contains(TComponentStateFlag::csDesigning) || !FEdit->ValueModified();
}

void TuiEditDataBinding::EditWhileUnfocused() {
  if (FEdit->Focused()) FEdit->SetValueModified(true);
}
