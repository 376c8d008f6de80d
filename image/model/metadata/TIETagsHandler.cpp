/*
 * Copies the directory at the start of a handler's stream into a separate entry buffer, so later
 * changes to Data show in the entries only after another LoadTags.
 */
#include "image/model/metadata/TIETagsHandler.h"

#include <cstring>

DEFINE_METACLASS(TIETagsHandler)

void TIETagsHandler::LoadTags() {
  const Int64 size = Data.Size();
  if (size == 0) return;
  FEntries.clear();
  FEntryCount = 0;
  if (size < 2) return;
  const Byte* bytes = static_cast<const Byte*>(Data.Memory());
  const Word count = Word(bytes[0] | (bytes[1] << 8));
  // Never trust the count: keep only entries that the block really holds.
  const Int64 fit = (size - 2) / 12;
  // A block of 30 bytes has room for (30 - 2) / 12 = 2 entries, so a stored count of 5 becomes 2.
  FEntryCount = Word(count < fit ? count : fit);
  FEntries.assign(bytes + 2, bytes + 2 + Int64(FEntryCount) * 12);
}

void TIETagsHandler::Clear() {
  Data.Clear();
  FEntries.clear();
  FEntryCount = 0;
}

void TIETagsHandler::Assign(const TIETagsHandler& Source) {
  if (&Source == this) return;
  Clear();
  const Int64 size = Source.Data.Size();
  if (size > 0) Data.WriteBuffer(Source.Data.Memory(), Integer(size));
  Data.SetPosition(0);
  LittleEndian = Source.LittleEndian;
  LoadTags();
}
