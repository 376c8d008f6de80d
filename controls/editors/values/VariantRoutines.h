#pragma once
// The editors' order and tests over variants. CompareVariants puts Empty first, then Null, then the
// values by the runtime's comparison, and arrays after every scalar; it never raises for a failed
// conversion (that gives -1). It is no strict weak ordering (a failed conversion gives -1 both ways):
// never hand it to std::sort or an ordered container.
#include "platform/rtl/Variant.h"

// -1, 0 or 1; two arrays of different length give the difference of their high bounds.
Integer CompareVariants(const Variant& V1, const Variant& V2);
bool VariantsEqual(const Variant& V1, const Variant& V2);
// As VariantsEqual, except that a Boolean against a non-Null value compares both as texts.
bool VariantsEqualStrict(const Variant& V1, const Variant& V2);
bool IsDateVarType(TVarType AVarType);
bool IsDateVariant(const Variant& V);
bool IsNumberVariant(const Variant& V);
// Null, or a text that is empty.
bool IsBlankVariant(const Variant& V);
