/*
 * Serves stream calls from a string held in memory, with one position shared by reads, writes and
 * seeks. The position stays between 0 and the string's size; the length arithmetic in Write and
 * ReadString depends on that.
 */
#include "platform/rtl/StringStream.h"

#include <algorithm>
#include <cstring>

DEFINE_METACLASS(TStringStream)

Integer TStringStream::Read(void* Buffer, Integer Count) {
  Int64 size = Size();
  if (Count <= 0 || FPosition >= size) return 0;
  // A short read is not an error: with 10 bytes, position 8 and Count 5, n is 2.
  Integer n = static_cast<Integer>(std::min<Int64>(Count, size - FPosition));
  std::memcpy(Buffer, FDataString.data() + FPosition, static_cast<std::size_t>(n));
  FPosition += n;
  return n;
}

Integer TStringStream::Write(const void* Buffer, Integer Count) {
  if (Count <= 0) return 0;
  // Writing 5 bytes at position 4 of a 6-byte string gives end 9, so the string grows by 3 and its
  // last 2 bytes are overwritten.
  std::size_t end = static_cast<std::size_t>(FPosition) + static_cast<std::size_t>(Count);
  if (end > FDataString.size()) FDataString.resize(end);
  std::memcpy(FDataString.data() + FPosition, Buffer, static_cast<std::size_t>(Count));
  FPosition = static_cast<Int64>(end);
  return Count;
}

Int64 TStringStream::Seek(Int64 Offset, TSeekOrigin Origin) {
  switch (Origin) {
    case soBeginning: FPosition = Offset; break;
    case soCurrent: FPosition += Offset; break;
    case soEnd: FPosition = Size() + Offset; break;
  }
  FPosition = std::clamp<Int64>(FPosition, 0, Size());
  return FPosition;
}

void TStringStream::SetSize(Int64 NewSize) {
  FDataString.resize(static_cast<std::size_t>(std::max<Int64>(NewSize, 0)));
  // Shrinking pulls the position back to the new end; a negative NewSize empties the string and
  // leaves it at 0.
  if (FPosition > NewSize) FPosition = Size();
}

AnsiString TStringStream::ReadString(Integer Count) {
  Integer n = static_cast<Integer>(std::clamp<Int64>(Count, 0, Size() - FPosition));
  AnsiString result = FDataString.substr(static_cast<std::size_t>(FPosition), static_cast<std::size_t>(n));
  FPosition += n;
  return result;
}
