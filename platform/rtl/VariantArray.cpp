/*
 * Keeps variant arrays as shared blocks of bounds and elements that are copied only on write.
 * Reading goes through Data and ArrayOf and leaves the block shared, while VarArrayPut goes
 * through Unshared. The elements lie in one flat vector, which FlatIndex addresses with the last
 * dimension changing fastest.
 */
#include "platform/rtl/VariantArray.h"

Variant TVarArrayAccess::Make(std::shared_ptr<TVarArrayData> data) {
  return Variant(varArray | varVariant, Variant::TData(std::move(data)));
}

const TVarArrayData* TVarArrayAccess::Data(const Variant& V) {
  const auto* p = std::get_if<std::shared_ptr<TVarArrayData>>(&V.Deref().FData);
  return p ? p->get() : nullptr;
}

TVarArrayData* TVarArrayAccess::Unshared(Variant& V) {
  Variant* target = &V;
  while (auto* ref = std::get_if<Variant*>(&target->FData)) target = *ref;
  auto* p = std::get_if<std::shared_ptr<TVarArrayData>>(&target->FData);
  if (!p) return nullptr;
  // Writing to a shared block would change the other holders' arrays too. The clone copies its
  // elements as variants, so nested arrays go on sharing their own blocks.
  if (p->use_count() > 1) *p = std::make_shared<TVarArrayData>(**p);
  return p->get();
}

namespace {

const TVarArrayData& ArrayOf(const Variant& A) {
  const TVarArrayData* data = TVarArrayAccess::Data(A);
  if (!data) throw EVariantInvalidOpError("Variant is not an array");
  return *data;
}

std::size_t FlatIndex(const TVarArrayData& data, std::initializer_list<Integer> indices) {
  if (indices.size() != data.Bounds.size()) throw EVariantBadIndexError("Variant array index out of bounds");
  std::size_t flat = 0;
  std::size_t d = 0;
  for (Integer index : indices) {
    auto [low, high] = data.Bounds[d++];
    if (index < low || index > high) throw EVariantBadIndexError("Variant array index out of bounds");
    // With bounds (0,1) and (1,3), indices 1, 2 give 0 * 2 + 1 = 1, then 1 * 3 + 1 = 4. Widening
    // to Int64 keeps high - low from overflowing.
    flat = flat * (static_cast<std::size_t>(Int64(high) - low) + 1) + static_cast<std::size_t>(Int64(index) - low);
  }
  return flat;
}

}  // namespace

Variant VarArrayCreate(const std::vector<Integer>& Bounds, TVarType AVarType) {
  if (AVarType != varVariant) throw EVariantError("Variant arrays hold variants only");
  if (Bounds.empty() || Bounds.size() % 2 != 0) throw EVariantError("Variant array bounds come in pairs");
  auto data = std::make_shared<TVarArrayData>();
  std::size_t count = 1;
  for (std::size_t i = 0; i < Bounds.size(); i += 2) {
    // A high bound one below the low is allowed and means an empty dimension: (5,4) gives n = 0.
    if (Bounds[i + 1] < Bounds[i] - 1) throw EVariantError("Error creating variant or safe array");
    auto n = static_cast<std::size_t>(Int64(Bounds[i + 1]) - Bounds[i] + 1);
    // Dividing the limit avoids overflow in count * n, and the test of n avoids dividing by zero.
    if (n != 0 && count > data->Elements.max_size() / n) throw EVariantError("Variant array too large");
    count *= n;
    data->Bounds.emplace_back(Bounds[i], Bounds[i + 1]);
  }
  data->Elements.resize(count);
  return TVarArrayAccess::Make(std::move(data));
}

Variant VarArrayCreate(std::initializer_list<Integer> Bounds, TVarType AVarType) {
  return VarArrayCreate(std::vector<Integer>(Bounds), AVarType);
}

Variant VarArrayOf(std::initializer_list<Variant> Values) {
  auto data = std::make_shared<TVarArrayData>();
  // An empty list gets the bounds (0,-1), an empty dimension.
  data->Bounds.emplace_back(0, static_cast<Integer>(Values.size()) - 1);
  data->Elements.assign(Values.begin(), Values.end());
  return TVarArrayAccess::Make(std::move(data));
}

Integer VarArrayDimCount(const Variant& A) {
  const TVarArrayData* data = TVarArrayAccess::Data(A);
  // A variant that is not an array gives 0, whereas the bound functions raise.
  return data ? static_cast<Integer>(data->Bounds.size()) : 0;
}

Integer VarArrayLowBound(const Variant& A, Integer Dim) {
  const TVarArrayData& data = ArrayOf(A);
  // Dimensions are numbered from 1.
  if (Dim < 1 || Dim > static_cast<Integer>(data.Bounds.size())) throw EVariantBadIndexError("Invalid dimension");
  return data.Bounds[Dim - 1].first;
}

Integer VarArrayHighBound(const Variant& A, Integer Dim) {
  const TVarArrayData& data = ArrayOf(A);
  if (Dim < 1 || Dim > static_cast<Integer>(data.Bounds.size())) throw EVariantBadIndexError("Invalid dimension");
  return data.Bounds[Dim - 1].second;
}

Variant VarArrayGet(const Variant& A, std::initializer_list<Integer> Indices) {
  const TVarArrayData& data = ArrayOf(A);
  return data.Elements[FlatIndex(data, Indices)];
}

void VarArrayPut(Variant& A, const Variant& Value, std::initializer_list<Integer> Indices) {
  // Called only to raise for a variant that is not an array; Unshared would return null, which is
  // dereferenced below.
  ArrayOf(A);
  TVarArrayData* data = TVarArrayAccess::Unshared(A);
  data->Elements[FlatIndex(*data, Indices)] = Value;
}
