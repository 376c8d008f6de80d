#pragma once
// A private TIFF tag directory held in a memory stream of its own (the maker note of EXIF data): a
// 16-bit entry count, 12-byte entries (tag, type, count, value or offset), then the values the
// entries point to, offsets counted from the stream's start. The entries stay in the block's byte
// order (little-endian).
#include <vector>

#include "platform/rtl/MemoryStream.h"

class TIETagsHandler : public TObject {
  DECLARE_METACLASS(TIETagsHandler, TObject)
 public:
  TIETagsHandler() = default;

  TMemoryStream Data;
  bool LittleEndian = true;

  Word EntryCount() const { return FEntryCount; }
  // The 12-byte entries read by LoadTags.
  const std::vector<Byte>& Entries() const { return FEntries; }

  // Reads the count and the entries from Data's start. A count that the data cannot hold gives only
  // the entries that lie wholly inside it. Nothing when Data is empty.
  void LoadTags();
  // Empty data and no entries.
  void Clear();
  // Source's whole stream copied into Data, then LoadTags.
  void Assign(const TIETagsHandler& Source);

 private:
  Word FEntryCount = 0;
  std::vector<Byte> FEntries;
};
