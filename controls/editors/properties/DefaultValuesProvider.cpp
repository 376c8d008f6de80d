#include "controls/editors/properties/DefaultValuesProvider.h"

#include "controls/editors/properties/EditProperties.h"

DEFINE_METACLASS(TuiCustomEditDefaultValuesProvider)

TuiCustomEditDefaultValuesProvider::~TuiCustomEditDefaultValuesProvider() {
  // A virtual call reaches only this class here, which is what detaching needs.
  TuiCustomEditDefaultValuesProvider::DetachFromProperties();
}

void TuiCustomEditDefaultValuesProvider::DetachFromProperties() {
  TObject* self = ProviderObject();
  // Releasing changes no list entry, so a plain walk over a copy is enough.
  for (TuiCustomEditProperties* p : uiLiveEditProperties())
    if (IuiEditDefaultValuesProvider* provider = p->GetValuesProvider(); provider && provider->ProviderObject() == self)
      p->ReleaseValuesProvider();
}
