/*
 * Builds a TIFF directory in memory while the larger values go straight to the stream. An entry's
 * last four bytes hold either the value itself or the offset where WriteData has just put it. Add
 * calls can therefore move Offset, and WriteIFD comes last, once the entries are complete. After a
 * failed write the shared flag turns later writes into no-ops, so callers test the flag rather
 * than a result.
 */
#include "image/codecs/tiff/TiffTagList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "image/model/core/IEAbortFlag.h"

void TIFFDoubleToRational(double Value, Integer& Numerator, Integer& Denominator) {
  // 72 becomes 72000000/1000000; 3000 would pass the limit at that denominator, so it becomes
  // 300000000/100000.
  Integer den = 1000000;
  while (den > 1 && std::fabs(Value * den) > 2147483640.0) den /= 10;
  const double num = std::nearbyint(Value * den);
  // Clamps values too large even for a denominator of 1.
  Numerator = num > 2147483647.0 ? 2147483647 : num < -2147483647.0 ? -2147483647 : Integer(num);
  Denominator = den;
}

// Relative to FBase, so the TIFF may begin anywhere in a larger stream.
Cardinal TTIFFTagList::Offset() { return Cardinal(FStream.Position() - FBase); }

void TTIFFTagList::Write(const void* Data, Integer Count) {
  if (Count <= 0 || IEAbortFlagIsSet(&FAborting)) return;
  if (FStream.Write(Data, Count) != Count) IESetAbortFlag(&FAborting);
}

void TTIFFTagList::Align() {
  if (Offset() % 2) {
    const Byte zero = 0;
    Write(&zero, 1);
  }
}

Cardinal TTIFFTagList::WriteData(const void* Data, Integer Count) {
  Align();
  // Taken after the padding and before the write, so it points at the data's first byte. It is
  // returned even when the write fails.
  const Cardinal at = Offset();
  Write(Data, Count);
  return at;
}

void TTIFFTagList::AddLongTag(Word Tag, Cardinal Value) { FEntries.push_back({Tag, ttLong, 1, Value}); }
void TTIFFTagList::AddShortTag(Word Tag, Word Value) { FEntries.push_back({Tag, ttShort, 1, Value}); }
void TTIFFTagList::AddByteTag(Word Tag, Byte Value) { FEntries.push_back({Tag, ttByte, 1, Value}); }

void TTIFFTagList::AddShortString(Word Tag, const AnsiString& Text) {
  Cardinal value = 0;
  // Shorter texts leave the remaining bytes of the field zero.
  std::memcpy(&value, Text.data(), std::min<std::size_t>(Text.size(), 4));
  FEntries.push_back({Tag, ttAscii, Cardinal(Text.size()), value});
}

void TTIFFTagList::AddString(Word Tag, const AnsiString& Text) {
  if (Text.empty()) return;
  if (Text.size() <= 4) return AddShortString(Tag, Text);
  // The extra byte is the terminating zero that c_str supplies.
  const Cardinal at = WriteData(Text.c_str(), Integer(Text.size() + 1));
  FEntries.push_back({Tag, ttAscii, Cardinal(Text.size() + 1), at});
}

void TTIFFTagList::AddWideString(Word Tag, const WideString& Text) {
  if (Text.empty()) return;
  std::vector<Byte> bytes;
  for (char16_t c : Text) {
    bytes.push_back(Byte(c));
    bytes.push_back(Byte(c >> 8));
  }
  bytes.push_back(0);
  bytes.push_back(0);
  // One character already makes four bytes with the terminator, which AddBytes still keeps inside
  // the entry.
  AddBytes(Tag, ttByte, bytes);
}

void TTIFFTagList::AddRational(Word Tag, double Value) { AddRationals(Tag, {Value}); }

void TTIFFTagList::AddRationals(Word Tag, const std::vector<double>& Values) {
  std::vector<Integer> pairs;
  for (double v : Values) {
    Integer n, d;
    TIFFDoubleToRational(v, n, d);
    pairs.push_back(n);
    pairs.push_back(d);
  }
  // A rational takes eight bytes, so even a single one cannot fit in the entry.
  const Cardinal at = WriteData(pairs.data(), Integer(pairs.size() * 4));
  FEntries.push_back({Tag, ttRational, Cardinal(Values.size()), at});
}

void TTIFFTagList::AddLongs(Word Tag, const std::vector<Cardinal>& Values) {
  // A lone value sits in the entry itself, where an array has its offset.
  if (Values.size() == 1) return AddLongTag(Tag, Values[0]);
  const Cardinal at = WriteData(Values.data(), Integer(Values.size() * 4));
  FEntries.push_back({Tag, ttLong, Cardinal(Values.size()), at});
}

void TTIFFTagList::AddShorts(Word Tag, const std::vector<Word>& Values) {
  if (Values.size() <= 2) {
    Cardinal value = 0;
    // Copied in memory order: 1 and 2 give the bytes 01 00 02 00 on a little-endian machine.
    std::memcpy(&value, Values.data(), Values.size() * 2);
    FEntries.push_back({Tag, ttShort, Cardinal(Values.size()), value});
    return;
  }
  const Cardinal at = WriteData(Values.data(), Integer(Values.size() * 2));
  FEntries.push_back({Tag, ttShort, Cardinal(Values.size()), at});
}

void TTIFFTagList::AddBytes(Word Tag, Word DataType, const std::vector<Byte>& Bytes) {
  // Keeps the divisor at 1 or more when the type has no size.
  const Integer size = std::max(TIFFTypeSize(DataType), 1);
  const Cardinal count = Cardinal(Bytes.size() / std::size_t(size));
  if (Bytes.size() <= 4) {
    Cardinal value = 0;
    std::memcpy(&value, Bytes.data(), Bytes.size());
    FEntries.push_back({Tag, DataType, count, value});
    return;
  }
  const Cardinal at = WriteData(Bytes.data(), Integer(Bytes.size()));
  FEntries.push_back({Tag, DataType, count, at});
}

Cardinal TTIFFTagList::WriteIFD(Cardinal Next) {
  // Stable, so entries with the same tag keep the order in which they were added.
  std::stable_sort(FEntries.begin(), FEntries.end(), [](const TTIFFEntry& A, const TTIFFEntry& B) { return A.Tag < B.Tag; });
  Align();
  const Cardinal at = Offset();
  const Word count = Word(FEntries.size());
  Write(&count, 2);
  for (const TTIFFEntry& e : FEntries) {
    // Written field by field, an entry is exactly 12 bytes whatever padding the struct has.
    Write(&e.Tag, 2);
    Write(&e.DataType, 2);
    Write(&e.DataNum, 4);
    Write(&e.DataPos, 4);
  }
  // A Next of 0 ends the chain of directories.
  Write(&Next, 4);
  return at;
}
