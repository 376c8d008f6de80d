/*
 * Keeps the format records in one list and the unregistered ones in a second, both guarded by a
 * single mutex. Start-up fills the list from the descriptor table through the same registration
 * routine that external formats use. Lookups scan the list in order and hand out plain pointers
 * after releasing the lock. Those pointers stay usable because removal moves a record to the
 * second list instead of destroying it; only the freeing routines destroy records.
 */
#include "image/io/IEFormatRegistry.h"

#include <memory>
#include <mutex>
#include <vector>

#include "image/io/IEFormatCodecs.h"
#include "image/io/IEFormatDescriptor.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/StrUtils.h"

namespace {

using TFormatRecords = std::vector<std::unique_ptr<TIEFormatRecord>>;

// Loads on several threads look formats up while another thread may register or remove one.
std::mutex& RegistryLock() {
  static std::mutex lock;
  return lock;
}

// Callers hold RegistryLock. The elements are owning pointers, so a record keeps its address when
// the vector grows or closes a gap.
TFormatRecords& Registry() {
  static TFormatRecords records;
  return records;
}

// Records taken out by UnregisterFormat: a load that found one still holds it.
TFormatRecords& Retired() {
  static TFormatRecords records;
  return records;
}

// The extensions of a list, in order.
std::vector<AnsiString> SplitExtensions(const AnsiString& List) {
  std::vector<AnsiString> parts;
  std::size_t start = 0;
  // With "<=", a trailing separator still yields a last, empty part: "A;" has size 2, start
  // becomes 2, and the parts are "A" and "".
  while (start <= List.size()) {
    const std::size_t semi = List.find(';', start);
    const std::size_t end = semi == AnsiString::npos ? List.size() : semi;
    parts.push_back(List.substr(start, end - start));
    if (semi == AnsiString::npos) break;
    start = semi + 1;
  }
  // The loop gives one empty part for an empty list; clearing it makes the extension count 0.
  if (List.empty()) parts.clear();
  return parts;
}

}  // namespace

void BuildFormatRegistry() {
  // The lock must not be held here: this call and each RegisterFormat below take it themselves,
  // and std::mutex is not recursive. Another thread may therefore see a partly filled registry
  // during the build.
  FreeFormatRegistry();
  for (const TIEFormatDescriptor& d : IEFormatDescriptors()) {
    if (d.FullName == nullptr) continue;
    TIEFormatRecord r;
    r.FileType = d.Code;
    r.FullName = d.FullName;
    r.Extensions = d.Extensions;
    r.InternalFormat = true;
    r.DialogPage = d.DialogPage;
    // Without a codec the format cannot be read or written through the registry.
    if (d.Reader) r.ReadFunction = IEFormatReadHandler(d);
    if (d.WriteHandler) r.WriteFunction = d.WriteHandler;
    RegisterFormat(r);
  }
}

void FreeFormatRegistry() {
  const std::lock_guard<std::mutex> guard(RegistryLock());
  Registry().clear();
  Retired().clear();
}

void FreeRetiredFormats() {
  const std::lock_guard<std::mutex> guard(RegistryLock());
  Retired().clear();
}

Integer FormatRecordCount() {
  const std::lock_guard<std::mutex> guard(RegistryLock());
  return static_cast<Integer>(Registry().size());
}

TIEFormatRecord* FormatRecordAt(Integer Index) {
  const std::lock_guard<std::mutex> guard(RegistryLock());
  if (Index < 0 || Index >= static_cast<Integer>(Registry().size())) return nullptr;
  return Registry()[Index].get();
}

std::vector<const TIEFormatRecord*> FormatRecords() {
  const std::lock_guard<std::mutex> guard(RegistryLock());
  std::vector<const TIEFormatRecord*> records;
  records.reserve(Registry().size());
  for (const auto& r : Registry()) records.push_back(r.get());
  return records;
}

TIEFormatRecord* FindFormatRecord(TIEFileFormatCode Code) {
  const std::lock_guard<std::mutex> guard(RegistryLock());
  for (auto& r : Registry())
    if (r->FileType == Code) return r.get();
  return nullptr;
}

Integer FormatExtensionCount(TIEFileFormatCode Code) {
  // The record is read after the lock is released, which holds as long as no freeing routine runs
  // meanwhile.
  const TIEFormatRecord* r = FindFormatRecord(Code);
  return r ? static_cast<Integer>(SplitExtensions(r->Extensions).size()) : 0;
}

AnsiString FormatExtension(TIEFileFormatCode Code, Integer Index) {
  const TIEFormatRecord* r = FindFormatRecord(Code);
  if (!r || Index < 0) return AnsiString();
  const auto parts = SplitExtensions(r->Extensions);
  return Index < static_cast<Integer>(parts.size()) ? parts[Index] : AnsiString();
}

TIEFormatRecord* FindFormatByExtension(const AnsiString& Ext) {
  AnsiString wanted = LowerCase(Ext);
  if (!wanted.empty() && wanted[0] == '.') wanted.erase(0, 1);
  // Without this test an empty extension would match an empty part of some record's list.
  if (wanted.empty()) return nullptr;
  const std::lock_guard<std::mutex> guard(RegistryLock());
  for (auto& r : Registry())
    for (const AnsiString& e : SplitExtensions(r->Extensions))
      if (LowerCase(e) == wanted) return r.get();
  return nullptr;
}

TIEFileFormatCode FormatFromExtension(const AnsiString& Ext) {
  const TIEFormatRecord* r = FindFormatByExtension(LowerCase(Ext));
  return r ? r->FileType : ioUnknown;
}

Integer RegisterFormat(const TIEFormatRecord& Record) {
  // Copying and cutting happen before the lock is taken, so other threads wait only for the
  // append.
  auto copy = std::make_unique<TIEFormatRecord>(Record);
  if (copy->FullName.size() > IEFormatTextMax) copy->FullName.resize(IEFormatTextMax);
  if (copy->Extensions.size() > IEFormatTextMax) copy->Extensions.resize(IEFormatTextMax);
  const std::lock_guard<std::mutex> guard(RegistryLock());
  Registry().push_back(std::move(copy));
  // The index shifts down by one when an earlier record is unregistered.
  return static_cast<Integer>(Registry().size()) - 1;
}

void UnregisterFormat(TIEFileFormatCode Code) {
  const std::lock_guard<std::mutex> guard(RegistryLock());
  auto& records = Registry();
  for (auto it = records.begin(); it != records.end(); ++it)
    if ((*it)->FileType == Code) {
      // Ownership moves first, so the erase below destroys only an emptied pointer and not the
      // record.
      Retired().push_back(std::move(*it));
      records.erase(it);
      return;
    }
}

bool IsReadableFileExtension(const AnsiString& FileName) {
  const TIEFormatRecord* r = FindFormatByExtension(ExtractFileExt(FileName));
  return r && r->ReadFunction;
}
