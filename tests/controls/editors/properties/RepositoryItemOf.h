#pragma once
// A repository item whose Properties are of the class TProperties, as an editor of that kind needs.
#include "controls/editors/properties/EditRepository.h"

template <class TProperties>
class TRepositoryItemOf : public TuiEditRepositoryItem {
 public:
  using TuiEditRepositoryItem::TuiEditRepositoryItem;
  TClass PropertiesClass() override { return TProperties::StaticClass(); }
  TProperties* Props() { return static_cast<TProperties*>(Properties()); }
};
