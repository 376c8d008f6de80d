/*
 * Adapts the common filter preparation to text editors: it names the editor class to use, adds
 * text settings on top of the base setup and hands a filter value to the editor.
 */
#include "controls/editors/filter/FilterTextEditHelper.h"

#include "controls/editors/EditErrors.h"
#include "controls/editors/control/CustomEdit.h"
#include "controls/editors/text/TextEdit.h"

DEFINE_METACLASS(TuiFilterTextEditHelper)

const TuiFilterTextEditHelper* TuiFilterTextEditHelper::Instance() {
  static const TuiFilterTextEditHelper helper;
  return &helper;
}

TClass TuiFilterTextEditHelper::FilterEditClass() const { return TuiTextEdit::StaticClass(); }

void TuiFilterTextEditHelper::SetupFilterProperties(TuiCustomEditProperties* AProperties,
                                                    TuiCustomEditProperties* AEditProperties, bool AHasButtons) const {
  // The base step assigns the column's properties over AProperties, so it has to run before the
  // settings below.
  TuiCustomFilterEditHelper::SetupFilterProperties(AProperties, AEditProperties, AHasButtons);
  AProperties->SetAutoSelect(true);
  if (auto* text = dynamic_cast<TuiCustomTextEditProperties*>(AProperties)) {
    text->SetHideSelection(true);
    text->SetViewMode(0);
  }
}

void TuiFilterTextEditHelper::WriteFilterValue(TComponent* AEdit, TuiCustomEditProperties*,
                                               const Variant& AValue) const {
  auto* edit = dynamic_cast<TuiCustomEdit*>(AEdit);
  // A null AEdit fails the cast too and ends here.
  if (edit == nullptr) throw EuiEditError("filter edit helper needs an editor");
  edit->ChangeEditValue(AValue);
}
