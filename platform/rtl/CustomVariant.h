#pragma once
// The behaviour of a custom variant type: casts to and from the simple types and comparison. Each
// type has one stateless object; FindCustomVariantType knows them all (the BCD number and the SQL
// time stamp), so no start-up step registers them.
#include "platform/rtl/Variant.h"

class TCustomVariantType {
 public:
  virtual ~TCustomVariantType() = default;
  virtual TVarType VarType() const = 0;
  // V holds this type; AType is a simple type. Raises EVariantTypeCastError when it cannot convert.
  virtual Variant CastTo(const Variant& V, TVarType AType) const = 0;
  // V holds a simple type or another custom type, never Null or an array.
  virtual Variant CastFrom(const Variant& V) const = 0;
  // A holds this type, B any value but Null or an array.
  virtual TVariantRelationship Compare(const Variant& A, const Variant& B) const = 0;
};

// Null for a code that is no custom type.
const TCustomVariantType* FindCustomVariantType(TVarType AType);
const TCustomVariantType* FMTBcdVariantType();
const TCustomVariantType* SQLTimeStampVariantType();

// The cast error of the runtime's text: "Could not convert variant of type (X) into type (Y)".
[[noreturn]] void VarCastError(TVarType ASource, TVarType ADest);
