/*
 * Holds the registered value-type classes in one list made on first use, and fills it from a fixed
 * table at start-up. Both the start-up and the shut-down step walk RegisteredTypes, so a type
 * added to that table is registered and removed without further change. Entries are compared by
 * value, hence Instance() has to return the same class on each call.
 */
#include "controls/editors/values/ValueTypeClassList.h"

#include <algorithm>
#include <array>

#include "controls/editors/values/ValueTypes.h"

namespace {

std::unique_ptr<TuiValueTypeClassList>& List() {
  static std::unique_ptr<TuiValueTypeClassList> list;
  return list;
}

std::array<TuiValueTypeClass, 14> RegisteredTypes() {
  return {TuiStringValueType::Instance(),      TuiWideStringValueType::Instance(),
          TuiSmallintValueType::Instance(),    TuiIntegerValueType::Instance(),
          TuiWordValueType::Instance(),        TuiBooleanValueType::Instance(),
          TuiFloatValueType::Instance(),       TuiCurrencyValueType::Instance(),
          TuiDateTimeValueType::Instance(),    TuiLargeIntValueType::Instance(),
          TuiFMTBcdValueType::Instance(),      TuiSQLTimeStampValueType::Instance(),
          TuiVariantValueType::Instance(),     TuiObjectValueType::Instance()};
}

}  // namespace

// A class already listed keeps its place, so running the start-up step twice adds nothing.
void TuiValueTypeClassList::Register(TuiValueTypeClass AClass) {
  if (std::find(FItems.begin(), FItems.end(), AClass) == FItems.end()) FItems.push_back(AClass);
}

void TuiValueTypeClassList::Unregister(TuiValueTypeClass AClass) { std::erase(FItems, AClass); }

TuiValueTypeClassList* GetValueTypeClassList() {
  if (!List()) List() = std::make_unique<TuiValueTypeClassList>();
  return List().get();
}

void InitValueTypesUnit() {
  for (TuiValueTypeClass type : RegisteredTypes()) GetValueTypeClassList()->Register(type);
}

// The list is freed last. A pointer taken from GetValueTypeClassList dangles afterwards, and a
// later call makes a new, empty list.
void DoneValueTypesUnit() {
  auto types = RegisteredTypes();
  for (auto it = types.rbegin(); it != types.rend(); ++it) GetValueTypeClassList()->Unregister(*it);
  List().reset();
}

const TUnitStep uiValueTypesUnit{"controls/editors: value types", &InitValueTypesUnit, &DoneValueTypesUnit};
