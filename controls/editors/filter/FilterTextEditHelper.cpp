#include "controls/editors/filter/FilterTextEditHelper.h"

#include "controls/editors/text/TextEditProperties.h"

DEFINE_METACLASS(TuiFilterTextEditHelper)

const TuiFilterTextEditHelper* TuiFilterTextEditHelper::Instance() {
  static const TuiFilterTextEditHelper helper;
  return &helper;
}

void TuiFilterTextEditHelper::SetupFilterProperties(TuiCustomEditProperties* AProperties,
                                                    TuiCustomEditProperties* AEditProperties, bool AHasButtons) const {
  TuiCustomFilterEditHelper::SetupFilterProperties(AProperties, AEditProperties, AHasButtons);
  AProperties->SetAutoSelect(true);
  if (auto* text = dynamic_cast<TuiCustomTextEditProperties*>(AProperties)) {
    text->SetHideSelection(true);
    text->SetViewMode(0);
  }
}
