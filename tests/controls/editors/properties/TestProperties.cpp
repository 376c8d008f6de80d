/*
 * Gives the test classes their metaclasses and the published tables through which form text reads
 * and writes their properties. The Stored checks decide whether limits, alignment and read-only
 * are written at all. ReadOnly has no default, so an assigned False still reaches the text, while
 * AutoSelect declares true as its default.
 */
#include "properties/TestProperties.h"

DEFINE_METACLASS(TTestEditPropertiesValues)
DEFINE_METACLASS(TTestEditProperties)
DEFINE_METACLASS(TTestPropertiesHolder)

BEGIN_PUBLISHED_TABLE(TTestEditPropertiesValues)
  Prop("MaxValue", &Self::MaxValue, &Self::SetMaxValue).Stored(&Self::IsMaxValueStored),
  Prop("MinValue", &Self::MinValue, &Self::SetMinValue).Stored(&Self::IsMinValueStored),
END_PUBLISHED_TABLE

BEGIN_PUBLISHED_TABLE(TTestEditProperties)
  Prop("Alignment", &Self::GetAlignment, &Self::SetAlignment).Stored(&Self::IsAlignmentStored),
  Prop("AssignedValues", &Self::AssignedValues, &Self::SetAssignedValues),
  Prop("AutoSelect", &Self::GetAutoSelect, &Self::SetAutoSelect).Default(true),
  Prop("MaxValue", &Self::GetMaxValue, &Self::SetMaxValue).Stored(&Self::IsMaxValueStored),
  Prop("MinValue", &Self::GetMinValue, &Self::SetMinValue).Stored(&Self::IsMinValueStored),
  Prop("ReadOnly", &Self::GetReadOnly, &Self::SetReadOnly).NoDefault().Stored(&Self::IsReadOnlyStored),
  Prop("OnValidate", &Self::OnValidate),
END_PUBLISHED_TABLE

BEGIN_PUBLISHED_TABLE(TTestPropertiesHolder)
  Prop("Properties", &Self::GetProperties, &Self::SetProperties),
END_PUBLISHED_TABLE
