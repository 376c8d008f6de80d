/*
 * Keeps one process-wide map from upper-cased type and name to the entries registered for that
 * key. Registering appends pointers to the caller's entries, unregistering takes out exactly those
 * pointers, and a lookup answers with the last one left, so withdrawing a table uncovers what it
 * hid. One mutex guards the map in all three. The stream constructor and the string loader both go
 * through the lookup; a missing resource is an exception for the first and an empty string for the
 * second.
 */
#include "platform/rtl/Resources.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "platform/rtl/NumberText.h"
#include "platform/rtl/StrUtils.h"

DEFINE_METACLASS(TResourceStream)

namespace {
using TKey = std::pair<AnsiString, AnsiString>;

struct TRegistry {
  std::mutex Lock;
  // Each key keeps the entries registered for it, the latest last.
  std::map<TKey, std::vector<const TResourceEntry*>> Entries;
};

TRegistry& Registry() {
  // Built on the first call, so a table can be registered from any point of the start-up.
  static TRegistry registry;
  return registry;
}

TKey KeyOf(const AnsiString& Type, const AnsiString& Name) { return {UpperCase(Type), UpperCase(Name)}; }
}  // namespace

void RegisterResources(const TResourceEntry* Entries, std::size_t Count) {
  auto& r = Registry();
  std::lock_guard<std::mutex> guard(r.Lock);
  for (std::size_t i = 0; i < Count; ++i) r.Entries[KeyOf(Entries[i].Type, Entries[i].Name)].push_back(&Entries[i]);
}

void UnregisterResources(const TResourceEntry* Entries, std::size_t Count) {
  auto& r = Registry();
  std::lock_guard<std::mutex> guard(r.Lock);
  for (std::size_t i = 0; i < Count; ++i) {
    auto it = r.Entries.find(KeyOf(Entries[i].Type, Entries[i].Name));
    if (it == r.Entries.end()) continue;
    auto& list = it->second;
    list.erase(std::remove(list.begin(), list.end(), &Entries[i]), list.end());
    // An emptied list must leave the map, because FindResource calls back() on whatever list it
    // finds.
    if (list.empty()) r.Entries.erase(it);
  }
}

std::optional<std::span<const Byte>> FindResource(const AnsiString& Type, const AnsiString& Name) {
  auto& r = Registry();
  std::lock_guard<std::mutex> guard(r.Lock);
  auto it = r.Entries.find(KeyOf(Type, Name));
  if (it == r.Entries.end()) return std::nullopt;
  const TResourceEntry* e = it->second.back();
  // The span points into the registered table and is used after the lock is gone, so it stays
  // valid only as long as the table does.
  return std::span<const Byte>(e->Data, e->Size);
}

TResourceStream::TResourceStream(const AnsiString& ResType, const AnsiString& ResName) {
  auto bytes = FindResource(ResType, ResName);
  if (!bytes) throw EResNotFound("Resource %s not found", {ResName});
  SetPointer(const_cast<Byte*>(bytes->data()), static_cast<Int64>(bytes->size()));
}

Integer TResourceStream::Write(const void* Buffer, Integer Count) {
  throw EStreamError("Can't write to a read-only resource stream");
}

AnsiString LoadResString(Integer Ident) {
  auto bytes = FindResource(RT_STRING, "#" + IntToStr(Ident));
  if (!bytes) return AnsiString();
  return AnsiString(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}
