#pragma once
// A Properties class of the shape the concrete editors give theirs: it publishes the shared
// settings, the limits among them, with a values record that publishes the limits' flags.
#include "controls/editors/properties/EditProperties.h"
#include "platform/rtl/PropInfo.h"

class TTestEditPropertiesValues : public TuiCustomEditPropertiesValues {
  DECLARE_METACLASS(TTestEditPropertiesValues, TuiCustomEditPropertiesValues)
  DECLARE_PUBLISHED_TABLE
 public:
  using TuiCustomEditPropertiesValues::TuiCustomEditPropertiesValues;
};

class TTestEditProperties : public TuiCustomEditProperties {
  DECLARE_METACLASS(TTestEditProperties, TuiCustomEditProperties)
  DECLARE_PUBLISHED_TABLE
 public:
  using TuiCustomEditProperties::TuiCustomEditProperties;
  TClass AssignedValuesClass() override { return TTestEditPropertiesValues::StaticClass(); }
  bool CanValidate() override { return true; }
};

// A component holding Properties the way an editor does, for the form text.
class TTestPropertiesHolder : public TComponent {
  DECLARE_METACLASS(TTestPropertiesHolder, TComponent)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TTestPropertiesHolder(TComponent* AOwner) : TComponent(AOwner) {}
  TTestEditProperties* GetProperties() const { return FProperties.get(); }
  void SetProperties(TTestEditProperties* Value) { FProperties->Assign(Value); }

 private:
  std::unique_ptr<TTestEditProperties> FProperties = std::make_unique<TTestEditProperties>(this);
};
