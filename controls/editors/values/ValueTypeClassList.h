#pragma once
// The list of registered value-type classes, so that a value type can be found by kind. The
// library's start-up step registers the fourteen types and its shut-down empties and frees the list.
#include <memory>
#include <vector>

#include "controls/editors/values/ValueType.h"
#include "platform/rtl/Startup.h"

class TuiValueTypeClassList {
 public:
  // Adds a class that is not yet there.
  void Register(TuiValueTypeClass AClass);
  void Unregister(TuiValueTypeClass AClass);
  Integer Count() const { return static_cast<Integer>(FItems.size()); }
  TuiValueTypeClass Items(Integer AIndex) const { return FItems.at(static_cast<std::size_t>(AIndex)); }

 private:
  std::vector<TuiValueTypeClass> FItems;
};

// The one list, made on first use.
TuiValueTypeClassList* GetValueTypeClassList();

// Start-up step: the string, UTF-16 string, small integer, integer, word, Boolean, float, currency,
// date-time, large integer, BCD, SQL time-stamp, variant and object types, in this order.
void InitValueTypesUnit();
void DoneValueTypesUnit();
extern const TUnitStep uiValueTypesUnit;
