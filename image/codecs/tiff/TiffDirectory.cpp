/*
 * Walks a TIFF file's chain of image directories, loads one directory's entries into memory, and
 * then answers questions about single tags from those entries. A loader must run first: the
 * getters search Dir.Entries and go back to the stream when a value is too large for its entry.
 * Most getters fetch the value through ValueBytes, which settles where it lies, checks its size
 * and hands over raw bytes in the file's order, and the getter then swaps or trims them. Reads
 * move the shared stream's position and do not restore it. A failed lookup or read is reported as
 * an empty or default value, not as an error.
 */
#include "image/codecs/tiff/TiffDirectory.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_set>

#include "image/model/core/IEBitUtils.h"
#include "image/model/metadata/TIETagsHandler.h"

namespace {

// An exclusive bound: ValueBytes refuses a size equal to it, so the longest text taken is 1048575
// bytes.
constexpr Cardinal MaxText = 1048576;

// Swaps when the file is big-endian. A swap undoes itself, so the same pair of functions turns
// file order into machine order and back; ValueBytes relies on the way back.
Word Order16(const TTIFFDirectory& Dir, Word V) { return static_cast<Word>(IESwapWordIf(V, !Dir.LittleEndian)); }
Cardinal Order32(const TTIFFDirectory& Dir, Cardinal V) {
  return static_cast<Cardinal>(IESwapDWordIf(static_cast<Integer>(V), !Dir.LittleEndian));
}

// Offset counts from Dir.Base, not from the stream's start. A short read counts as failure, and
// Buffer may then be partly filled, so callers drop it.
bool ReadAt(const TTIFFDirectory& Dir, Int64 Offset, void* Buffer, Int64 Count) {
  if (!Dir.Stream || Offset < 0 || Count < 0) return false;
  const Int64 at = Dir.Base + Offset;
  if (at < 0 || at + Count > Dir.Stream->Size()) return false;
  Dir.Stream->SetPosition(at);
  return Dir.Stream->Read(Buffer, Integer(Count)) == Integer(Count);
}

// The pointer leads into Dir.Entries and holds only until that vector changes.
const TTIFFEntry* Find(const TTIFFDirectory& Dir, Word Tag) {
  const Integer i = TIFFFindTag(Dir, Tag);
  return i < 0 ? nullptr : &Dir.Entries[std::size_t(i)];
}

// The bytes of an entry's value in the file's order: from the entry when they fit in four bytes.
// Empty when the data does not lie inside the stream or is larger than Limit.
bool ValueBytes(const TTIFFDirectory& Dir, const TTIFFEntry& E, std::vector<Byte>& Out, Int64 Limit, bool& InEntry) {
  // Computed in 64 bits: a count of 4294967295 doubles would overflow 32 bits. An unknown type has
  // item size 0 and so fails the next test, as does a count of zero.
  const Int64 size = Int64(E.DataNum) * TIFFTypeSize(E.DataType);
  Out.clear();
  if (size <= 0 || size >= Limit) return false;
  InEntry = size <= 4;
  if (InEntry) {
    // The value field was converted as a 32-bit number: put it back in the file's order.
    const Cardinal raw = Order32(Dir, E.DataPos);
    Byte b[4];
    std::memcpy(b, &raw, 4);
    // The value stands left-justified, so its bytes come first. A big-endian SHORT 5 lies in the
    // file as 00 05 00 00, was loaded as 0x00050000, and swapped back gives those four bytes
    // again, of which the first two are taken.
    Out.assign(b, b + size);
    return true;
  }
  // Checked against the stream before any memory is taken for it.
  if (!Dir.Stream || Dir.Base + Int64(E.DataPos) + size > Dir.Stream->Size()) return false;
  Out.resize(std::size_t(size));
  if (!ReadAt(Dir, E.DataPos, Out.data(), size)) {
    Out.clear();
    return false;
  }
  return true;
}

}  // namespace

Integer TIFFTypeSize(Word DataType) {
  // Indexed by the type code, so the order must follow TTIFFType: ttRational is 5 and gives 8.
  // Code 0 is no type and gets size 0, like the codes from 13 up.
  static constexpr Integer sizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
  return DataType < 13 ? sizes[DataType] : 0;
}

namespace {

// The small reads of a walk (entry counts and links) through a window of the stream: a chain whose
// directories lie close together costs a read of the stream per window, not two per directory.
class TTiffWalkWindow {
 public:
  TTiffWalkWindow(const TTIFFDirectory& Dir, Int64 Size) : FDir(Dir), FSize(Size) {}

  // Count must not exceed WindowBytes, since a refill brings in no more than that; the walk asks
  // for 2 or 4 bytes. A false result means that the range leaves the stream or that the stream
  // read fell short.
  bool Read(Int64 Offset, void* Buffer, Int64 Count) {
    const Int64 at = FDir.Base + Offset;
    if (Offset < 0 || at < 0 || at + Count > FSize) return false;
    // With FBytes empty this holds for a read of one byte or more, so the first call fills the
    // window. A link that leads backwards refills it from the earlier place.
    if (at < FAt || at + Count > FAt + Int64(FBytes.size())) {
      FBytes.resize(std::size_t(std::min<Int64>(WindowBytes, FSize - at)));
      FDir.Stream->SetPosition(at);
      if (FDir.Stream->Read(FBytes.data(), Integer(FBytes.size())) != Integer(FBytes.size())) {
        // Emptied so that a later call reads again instead of copying from a window that was
        // filled in part.
        FBytes.clear();
        return false;
      }
      FAt = at;
    }
    std::memcpy(Buffer, FBytes.data() + (at - FAt), std::size_t(Count));
    return true;
  }

 private:
  static constexpr Int64 WindowBytes = 4096;
  const TTIFFDirectory& FDir;
  const Int64 FSize;
  Int64 FAt = 0;
  std::vector<Byte> FBytes;
};

// The walk of the chain; with CountAll it goes on past the wanted directory to the chain's end.
bool WalkDirectories(TTIFFDirectory& Dir, Integer WantedIndex, Int64 FirstOffset, Integer& Count, bool CountAll) {
  Count = 0;
  // Cleared before anything can fail, so entries of an earlier load do not outlast a failed one.
  Dir.Entries.clear();
  if (!Dir.Stream) return false;
  const Int64 size = Dir.Stream->Size();
  TTiffWalkWindow window(Dir, size);
  Int64 offset = FirstOffset;
  bool loaded = false;
  // A chain that comes back to a directory already passed ends there, whatever the loop's length.
  std::unordered_set<Int64> passed;
  while (offset != 0 && passed.insert(offset).second) {
    // A chain of a hundred thousand pages takes seconds to walk: a cancel stops it.
    if (IEAbortFlagIsSet(Dir.Aborting)) return false;
    Word n = 0;
    if (!window.Read(offset, &n, 2)) break;
    n = Order16(Dir, n);
    if (n == 0) break;
    const Int64 entriesAt = offset + 2;
    if (Dir.Base + entriesAt + Int64(n) * 12 > size) break;  // a directory the stream cannot hold
    // Count is the number of directories passed so far, which makes it the index of the one at
    // offset.
    if (Count == WantedIndex) {
      std::vector<Byte> raw(std::size_t(n) * 12);
      if (!ReadAt(Dir, entriesAt, raw.data(), Int64(raw.size()))) break;
      Dir.Entries.resize(n);
      for (Integer i = 0; i < n; ++i) {
        TTIFFEntry& e = Dir.Entries[std::size_t(i)];
        // An entry is tag, type, count and value at bytes 0, 2, 4 and 8. The fields are taken one
        // by one because each is swapped by its own width.
        std::memcpy(&e.Tag, &raw[std::size_t(i) * 12], 2);
        std::memcpy(&e.DataType, &raw[std::size_t(i) * 12 + 2], 2);
        std::memcpy(&e.DataNum, &raw[std::size_t(i) * 12 + 4], 4);
        std::memcpy(&e.DataPos, &raw[std::size_t(i) * 12 + 8], 4);
        e.Tag = Order16(Dir, e.Tag);
        e.DataType = Order16(Dir, e.DataType);
        e.DataNum = Order32(Dir, e.DataNum);
        e.DataPos = Order32(Dir, e.DataPos);
      }
      loaded = true;
      if (!CountAll) return true;
    }
    // The link follows the last entry: a directory at offset 8 with 10 entries has them from 10 on
    // and its link at 130.
    const Int64 nextAt = entriesAt + Int64(n) * 12;
    if (Dir.Base + nextAt >= size) break;
    Cardinal next = 0;
    // A link that cannot be read ends the chain, but the directory before it is still counted.
    if (!window.Read(nextAt, &next, 4)) next = 0;
    next = Order32(Dir, next);
    ++Count;
    // The chain also ends at a link of 2^31 or more, one that points into the 8-byte file header,
    // or one at or past the stream's end.
    if (Integer(next) < 0 || next < 8 || Dir.Base + Int64(next) >= size) next = 0;
    offset = next;
  }
  return loaded;
}

}  // namespace

bool TIFFLoadDirectory(TTIFFDirectory& Dir, Integer WantedIndex, Int64 FirstOffset, Integer& Count) {
  return WalkDirectories(Dir, WantedIndex, FirstOffset, Count, true);
}

bool TIFFLoadDirectory(TTIFFDirectory& Dir, Integer WantedIndex, Int64 FirstOffset) {
  Integer count = 0;
  return WalkDirectories(Dir, WantedIndex, FirstOffset, count, false);
}

// Takes the first match when a tag occurs twice, and does not rely on the entries being sorted.
Integer TIFFFindTag(const TTIFFDirectory& Dir, Word Tag) {
  for (std::size_t i = 0; i < Dir.Entries.size(); ++i)
    if (Dir.Entries[i].Tag == Tag) return Integer(i);
  return -1;
}

// Works on the entry's field alone and does not read the stream, so it suits tags whose first
// value lies in the entry. Default stands for an absent tag only.
Integer TIFFGetValue(const TTIFFDirectory& Dir, Word Tag, Integer Default) {
  const TTIFFEntry* e = Find(Dir, Tag);
  if (!e) return Default;
  // Small values stand left-justified: in the low bits of a little-endian field, the high bits of a
  // big-endian one after conversion.
  if (e->DataType == ttShort) return Dir.LittleEndian ? Integer(e->DataPos & 0xFFFF) : Integer(e->DataPos >> 16);
  if (e->DataType == ttByte) return Dir.LittleEndian ? Integer(e->DataPos & 0xFF) : Integer(e->DataPos >> 24);
  return Integer(e->DataPos);
}

Integer TIFFGetItem(const TTIFFDirectory& Dir, Word Tag, Integer Index) {
  const TTIFFEntry* e = Find(Dir, Tag);
  // The test for a negative Index has to come before the cast, which would turn it into a large
  // unsigned number.
  if (!e || (e->DataType != ttShort && e->DataType != ttLong) || Index < 0 || Cardinal(Index) >= e->DataNum) return 0;
  std::vector<Byte> bytes;
  bool inEntry = false;
  // The whole value is fetched for one item, so TIFFGetArray is the better choice for a loop. The
  // limit keeps the size within the 32-bit count that ReadAt passes to the stream.
  if (!ValueBytes(Dir, *e, bytes, Int64(1) << 31, inEntry)) return 0;
  if (e->DataType == ttShort) {
    Word v;
    std::memcpy(&v, &bytes[std::size_t(Index) * 2], 2);
    return Order16(Dir, v);
  }
  Cardinal v;
  std::memcpy(&v, &bytes[std::size_t(Index) * 4], 4);
  return Integer(Order32(Dir, v));
}

// Gives one Integer per item, a SHORT without sign extension. Other types, a count of zero and
// data outside the stream all give an empty vector, so callers cannot tell these cases apart.
std::vector<Integer> TIFFGetArray(const TTIFFDirectory& Dir, Word Tag) {
  std::vector<Integer> out;
  const TTIFFEntry* e = Find(Dir, Tag);
  if (!e || (e->DataType != ttShort && e->DataType != ttLong)) return out;
  std::vector<Byte> bytes;
  bool inEntry = false;
  if (!ValueBytes(Dir, *e, bytes, Int64(1) << 31, inEntry)) return out;
  out.resize(e->DataNum);
  for (Cardinal i = 0; i < e->DataNum; ++i) {
    if (e->DataType == ttShort) {
      Word v;
      std::memcpy(&v, &bytes[i * 2], 2);
      out[i] = Order16(Dir, v);
    } else {
      Cardinal v;
      std::memcpy(&v, &bytes[i * 4], 4);
      out[i] = Integer(Order32(Dir, v));
    }
  }
  return out;
}

double TIFFGetRationalItem(const TTIFFDirectory& Dir, Word Tag, Integer Index) {
  const TTIFFEntry* e = Find(Dir, Tag);
  if (!e || Index < 0 || Cardinal(Index) >= e->DataNum) return 0;
  Cardinal pair[2];
  // Eight bytes do not fit in an entry, so DataPos is taken as an offset: with DataPos 200, item 2
  // is read at 216.
  if (!ReadAt(Dir, Int64(e->DataPos) + 8 * Int64(Index), pair, 8)) return 0;
  // Both halves are taken as signed, which gives an SRATIONAL such as -1/3 its sign.
  const Integer num = Integer(Order32(Dir, pair[0]));
  Integer den = Integer(Order32(Dir, pair[1]));
  if (den == 0) den = 1;
  return double(num) / double(den);
}

double TIFFGetRational(const TTIFFDirectory& Dir, Word Tag) { return TIFFGetRationalItem(Dir, Tag, 0); }

// The type is not tested, so UNDEFINED data, such as the user comment of tag 37510, comes through
// as well as ASCII.
AnsiString TIFFGetString(const TTIFFDirectory& Dir, Word Tag) {
  const TTIFFEntry* e = Find(Dir, Tag);
  if (!e) return {};
  std::vector<Byte> bytes;
  bool inEntry = false;
  if (!ValueBytes(Dir, *e, bytes, MaxText, inEntry)) return {};
  AnsiString s(bytes.begin(), bytes.end());
  if (!inEntry && !s.empty() && s.back() == '\0') s.pop_back();
  return s;
}

// Zeros at the end are kept because they can be part of the value: the GPS version bytes 2, 3, 0,
// 0 must stay four for TIFFVersionToString.
AnsiString TIFFGetShortString(const TTIFFDirectory& Dir, Word Tag) {
  const TTIFFEntry* e = Find(Dir, Tag);
  if (!e) return {};
  std::vector<Byte> bytes;
  bool inEntry = false;
  if (!ValueBytes(Dir, *e, bytes, MaxText, inEntry)) return {};
  return AnsiString(bytes.begin(), bytes.end());
}

WideString TIFFGetWideString(const TTIFFDirectory& Dir, Word Tag) {
  const TTIFFEntry* e = Find(Dir, Tag);
  if (!e) return {};
  std::vector<Byte> bytes;
  bool inEntry = false;
  if (!ValueBytes(Dir, *e, bytes, MaxText, inEntry)) return {};
  WideString s(bytes.size() / 2, u'\0');
  // Put together low byte first whatever Dir.LittleEndian says: 41 00 becomes 0x0041. An odd last
  // byte is left out by the division above.
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = char16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  if (!s.empty() && s.back() == u'\0') s.pop_back();
  return s;
}

std::vector<Byte> TIFFGetBytes(const TTIFFDirectory& Dir, Word Tag) {
  std::vector<Byte> bytes;
  const TTIFFEntry* e = Find(Dir, Tag);
  bool inEntry = false;
  // The result can be ignored because ValueBytes leaves the vector empty whenever it fails.
  if (e) ValueBytes(Dir, *e, bytes, Int64(1) << 31, inEntry);
  return bytes;
}

AnsiString TIFFVersionToString(const AnsiString& Bytes) {
  AnsiString s;
  for (std::size_t i = 0; i < Bytes.size(); ++i) {
    if (i) s += '.';
    // The cast to Byte keeps values above 127 from printing as negative numbers where char is
    // signed.
    s += std::to_string(Byte(Bytes[i]));
  }
  return s;
}

// Reads up to four parts and leaves the rest zero: "2.3" gives 2, 3, 0, 0. Whatever follows a
// part's digits is skipped up to the next dot, so "2a.3" gives the same.
AnsiString TIFFStringToVersion(const AnsiString& Text) {
  AnsiString out(4, '\0');
  std::size_t part = 0, i = 0;
  while (part < 4 && i <= Text.size()) {
    // The mask keeps a long run of digits from overflowing; the part then keeps its low eight
    // bits, so 300 is stored as 44.
    Integer v = 0;
    while (i < Text.size() && Text[i] >= '0' && Text[i] <= '9') v = (v * 10 + (Text[i++] - '0')) & 0xFFFF;
    out[part++] = char(Byte(v));
    while (i < Text.size() && Text[i] != '.') ++i;
    ++i;
  }
  return out;
}

// Checks the note's entries, copies their data out of the file and rewrites the offsets, so that
// Handler no longer needs the stream. It is cleared first, so each early return leaves it empty.
void TIFFGetMakerNote(const TTIFFDirectory& Dir, TIETagsHandler& Handler) {
  Handler.Clear();
  const TTIFFEntry* e = Find(Dir, 37500);
  if (!e || !Dir.Stream) return;
  const Int64 streamSize = Dir.Stream->Size();
  const Int64 count = Int64(e->DataNum) * std::max(TIFFTypeSize(e->DataType), 1);
  // Four bytes or fewer would lie in the entry itself and cannot hold a directory. The range is
  // checked before memory is taken for it.
  if (count < 2 || count <= 4 || Dir.Base + Int64(e->DataPos) + count > streamSize) return;
  std::vector<Byte> block(static_cast<std::size_t>(count));
  if (!ReadAt(Dir, e->DataPos, block.data(), count)) return;
  Word n;
  std::memcpy(&n, block.data(), 2);
  n = Order16(Dir, n);
  // The block must hold the count and all n entries: 3 entries need 38 bytes.
  if (n > 256 || count < 2 + 12 * Int64(n)) return;

  std::vector<TTIFFEntry> kept;
  for (Integer i = 0; i < n; ++i) {
    TTIFFEntry t;
    const Byte* p = block.data() + 2 + 12 * i;
    std::memcpy(&t.Tag, p, 2);
    std::memcpy(&t.DataType, p + 2, 2);
    std::memcpy(&t.DataNum, p + 4, 4);
    std::memcpy(&t.DataPos, p + 8, 4);
    t.Tag = Order16(Dir, t.Tag);
    t.DataType = Order16(Dir, t.DataType);
    t.DataNum = Order32(Dir, t.DataNum);
    t.DataPos = Order32(Dir, t.DataPos);
    if (t.DataType > 12) return;  // one unknown type makes the whole block unusable
    const Int64 size = Int64(t.DataNum) * TIFFTypeSize(t.DataType);
    // Offsets inside the note count from the header base, like those of the directory around it,
    // not from the note's start.
    const bool fits = size <= 4 || Dir.Base + Int64(t.DataPos) + size <= streamSize;
    // An entry whose field is zero is dropped, even where that zero is a small value and not an
    // offset.
    if (fits && Int64(t.DataNum) < streamSize && t.DataPos > 0) kept.push_back(t);
  }
  // Count, entries, then the out-of-line data behind room for all n entries.
  TMemoryStream& out = Handler.Data;
  const Word keptCount = Word(kept.size());
  out.WriteBuffer(&keptCount, 2);
  std::vector<Byte> data;
  const Cardinal dataStart = 2 + 12 * Cardinal(n);
  for (TTIFFEntry& t : kept) {
    const Int64 size = Int64(t.DataNum) * TIFFTypeSize(t.DataType);
    if (size > 4) {
      const std::size_t at = data.size();
      data.resize(at + std::size_t(size));
      if (!ReadAt(Dir, t.DataPos, data.data() + at, size)) {
        // Earlier entries have been written by now, so the handler is cleared instead of keeping
        // half a directory.
        Handler.Clear();
        return;
      }
      // The offset now counts from the start of the handler's block. With n = 3 the first data
      // lies at 38, and after 10 bytes of it the next at 48.
      t.DataPos = dataStart + Cardinal(at);
    }
    out.WriteBuffer(&t.Tag, 2);
    out.WriteBuffer(&t.DataType, 2);
    out.WriteBuffer(&t.DataNum, 4);
    out.WriteBuffer(&t.DataPos, 4);
  }
  // When entries were dropped, those written end before dataStart. The stream is stretched to it,
  // so that the data lands where the offsets just stored point.
  out.SetSize(dataStart);
  out.SetPosition(dataStart);
  if (!data.empty()) out.WriteBuffer(data.data(), Integer(data.size()));
  // The block has to be complete and rewound before LoadTags takes the entries from it.
  out.SetPosition(0);
  Handler.LoadTags();
}
