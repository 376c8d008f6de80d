/*
 * Orders and tests variants of mixed types without letting a failed conversion escape.
 * CompareVariants settles arrays and Empty by rule and leaves the rest to the runtime's operators;
 * CompareArrays calls it back for each element, so nested arrays follow the same order. The
 * equality tests rest on that result, except where a Boolean calls for a comparison of texts.
 */
#include "controls/editors/values/VariantRoutines.h"

#include <algorithm>

namespace {

Integer CompareArrays(const Variant& V1, const Variant& V2) {
  if (VarArrayDimCount(V1) != VarArrayDimCount(V2)) return VarArrayDimCount(V1) - VarArrayDimCount(V2);
  Integer high1 = VarArrayHighBound(V1, 1), high2 = VarArrayHighBound(V2, 1);
  // Length decides before content: arrays of 3 and 5 elements counted from 0 give 2 - 4 = -2,
  // whatever they hold.
  if (high1 != high2) return high1 - high2;
  if (VarArrayDimCount(V1) != 1) return 0;
  // Where both arrays hold elements: from 0 for the arrays this library makes.
  Integer low = std::max(VarArrayLowBound(V1, 1), VarArrayLowBound(V2, 1));
  for (Integer i = low; i <= high1; ++i)
    if (Integer c = CompareVariants(VarArrayGet(V1, {i}), VarArrayGet(V2, {i}))) return c;
  return 0;
}

}  // namespace

Integer CompareVariants(const Variant& V1, const Variant& V2) {
  bool a1 = VarIsArray(V1), a2 = VarIsArray(V2);
  if (a1 || a2) {
    if (!a2) return 1;
    if (!a1) return -1;
    return CompareArrays(V1, V2);
  }
  // Empty is settled before the operators below run, so their own treatment of it has no say in
  // the order.
  if (VarIsEmpty(V1)) return VarIsEmpty(V2) ? 0 : -1;
  if (VarIsEmpty(V2)) return 1;
  try {
    if (V1 == V2) return 0;
    if (VarIsNull(V1)) return -1;
    if (VarIsNull(V2)) return 1;
    return V1 < V2 ? -1 : 1;
  } catch (const EVariantError&) {
    return -1;
  }
}

bool VariantsEqual(const Variant& V1, const Variant& V2) { return CompareVariants(V1, V2) == 0; }

bool VariantsEqualStrict(const Variant& V1, const Variant& V2) {
  // Deref looks through a reference, so a Boolean passed by reference is recognised too.
  bool boolean = V1.Deref().VarType() == varBoolean || V2.Deref().VarType() == varBoolean;
  if (VarIsNull(V1) || VarIsNull(V2) || !boolean) return VariantsEqual(V1, V2);
  try {
    return VarAsType(V1, varString).StringValue() == VarAsType(V2, varString).StringValue();
  } catch (const EVariantError&) {
    return false;
  }
}

bool IsDateVarType(TVarType AVarType) { return AVarType == varDate || AVarType == varSQLTimeStamp; }
bool IsDateVariant(const Variant& V) { return IsDateVarType(V.Deref().VarType()); }
bool IsNumberVariant(const Variant& V) { return VarIsNumeric(V) || V.Deref().VarType() == varFMTBcd; }

bool IsBlankVariant(const Variant& V) {
  if (VarIsNull(V)) return true;
  return VarIsStr(V) && VarToStr(V).empty();
}
