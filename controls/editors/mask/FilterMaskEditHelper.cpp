/*
 * Decides which filter operators suit a masked column and prepares the properties of its filter
 * editor. One shared, stateless helper serves all callers, and both methods cope with properties
 * of another class.
 */
#include "controls/editors/mask/FilterMaskEditHelper.h"

#include "controls/editors/mask/MaskEditProperties.h"

DEFINE_METACLASS(TuiFilterMaskEditHelper)

const TuiFilterMaskEditHelper* TuiFilterMaskEditHelper::Instance() {
  static const TuiFilterMaskEditHelper helper;
  return &helper;
}

TuiFilterOperators TuiFilterMaskEditHelper::FilterOperators(TuiCustomEditProperties* AEditProperties,
                                                            TuiValueTypeClass AValueTypeClass, bool AExtended) const {
  TuiFilterOperators result;
  for (std::size_t kind : {1, 2, 3, 4, 5, 6, 9, 10}) result.set(kind);
  auto* mask = dynamic_cast<TuiCustomMaskEditProperties*>(AEditProperties);
  // Properties of another class count as having no mask, so a text column still gets 7 and 8; a
  // null value type gets neither.
  if ((mask == nullptr || !mask->HasMask()) && AValueTypeClass != nullptr && AValueTypeClass->IsText()) {
    result.set(7);
    result.set(8);
  }
  if (AExtended) {
    for (std::size_t kind : {11, 12, 13, 14}) result.set(kind);
  }
  return result;
}

void TuiFilterMaskEditHelper::SetupFilterProperties(TuiCustomEditProperties* AProperties,
                                                    TuiCustomEditProperties* AEditProperties, bool AHasButtons) const {
  TuiFilterTextEditHelper::SetupFilterProperties(AProperties, AEditProperties, AHasButtons);
  auto* filter = dynamic_cast<TuiCustomMaskEditProperties*>(AProperties);
  if (filter == nullptr) return;
  auto* source = dynamic_cast<TuiCustomMaskEditProperties*>(AEditProperties);
  // Only emkRegExpr is switched; other kinds stay as the inherited set-up left them.
  if (source != nullptr && source->GetMaskKind() == emkRegExpr) filter->SetMaskKind(emkRegExprEx);
  // Read after the inherited set-up and the kind change, so it reflects the filter's final mask.
  filter->SetAutoSelect(!filter->HasMask());
}
