#pragma once
// A filter-edit helper tells a filtering component how to offer a small editor for a filter value
// of a column edited by one kind of editor. Helpers are used through their class only: each class
// has one stateless object (Instance), and every class operation is a virtual member, so that the
// base operations call the overrides of the class they run for. The operations keep their slot
// order (numbers in the comments).
#include <bitset>

#include "controls/editors/properties/EditProperties.h"
#include "controls/editors/values/ValueType.h"

// Ordinals of the filtering component's operator kinds: 1 to 6, 9 and 10 always, 7 and 8 for text
// values, 11 to 14 in the extended set.
using TuiFilterOperators = std::bitset<40>;

class TuiCustomFilterEditHelper : public TObject {
  DECLARE_METACLASS(TuiCustomFilterEditHelper, TObject)
 public:
  static const TuiCustomFilterEditHelper* Instance();

  // The four events Assign copies become unassigned; the popup-closing one stays.
  virtual void DetachEvents(TuiCustomEditProperties* AProperties) const;  // 0
  // AEdit is the filter editor, AEditProperties the column's editor Properties.
  virtual void PrepareFilterEdit(TComponent* AEdit, TuiCustomEditProperties* AEditProperties) const;  // 1
  virtual bool KeepsValuesProvider(TuiCustomEditProperties* AEditProperties) const { return true; }  // 2
  virtual bool KeepsButtons() const { return false; }  // 3
  virtual TClass FilterEditClass() const { return nullptr; }  // 4
  // The filter editor's value, and the text the column's Properties show for it.
  virtual void ReadFilterValue(TComponent* AEdit, TuiCustomEditProperties* AEditProperties, Variant& AValue,
                               AnsiString& ADisplayText) const;  // 5
  virtual TuiFilterOperators FilterOperators(TuiCustomEditProperties* AEditProperties, TuiValueTypeClass AValueTypeClass,
                                             bool AExtended) const;  // 6
  virtual void SetupFilterProperties(TuiCustomEditProperties* AProperties, TuiCustomEditProperties* AEditProperties,
                                     bool AHasButtons) const;  // 7
  // The value type's test, which may convert AValue in place; no value type takes any value.
  virtual bool AcceptsFilterValue(TuiValueTypeClass AValueTypeClass, Variant& AValue) const;  // 8
  virtual void WriteFilterValue(TComponent* AEdit, TuiCustomEditProperties* AEditProperties,
                                const Variant& AValue) const {}  // 9
  virtual bool HasFixedFilterValues() const { return false; }  // 10

 protected:
  TuiCustomFilterEditHelper() = default;
};

using TuiFilterEditHelperClass = const TuiCustomFilterEditHelper*;
