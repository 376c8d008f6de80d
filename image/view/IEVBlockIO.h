#pragma once
// Little-endian field writing and checked reading for the objects and layers blocks. The reader
// never trusts a length from the data: it raises the given error when the stream ends early and
// reads long runs in steps, so that a false length fails when the bytes run out instead of
// allocating what the file claims.
#include <cstring>
#include <string>
#include <vector>

#include "image/model/core/IETypes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Stream.h"

class TIEVBlockWriter {
 public:
  // Collects the fields in memory; Flush moves them to the stream.
  explicit TIEVBlockWriter(TStream& Stream) : FStream(Stream) {}
  ~TIEVBlockWriter() = default;
  void Bytes(const void* Data, size_t Count) {
    const Byte* p = static_cast<const Byte*>(Data);
    FBuffer.insert(FBuffer.end(), p, p + Count);
    if (FBuffer.size() >= 65536) Flush();
  }
  void U8(Byte V) { Bytes(&V, 1); }
  void I32(Integer V) { Bytes(&V, 4); }
  void F64(double V) { Bytes(&V, 8); }
  void Str(const AnsiString& S) {
    I32(static_cast<Integer>(S.size()));
    Bytes(S.data(), S.size());
  }
  void Flush() {
    if (!FBuffer.empty()) FStream.WriteBuffer(FBuffer.data(), static_cast<Integer>(FBuffer.size()));
    FBuffer.clear();
  }

 private:
  TStream& FStream;
  std::vector<Byte> FBuffer;
};

template <class E>
class TIEVBlockReader {
 public:
  // Limit: bytes the stream can still deliver (-1 when unknown, as inside a compressed stream).
  TIEVBlockReader(TStream& Stream, const char* What, Int64 Limit = -1)
      : FStream(Stream), FWhat(What), FLimit(Limit) {}
  void Bytes(void* Data, Int64 Count) {
    if (Count < 0) Fail("a negative length");
    Byte* p = static_cast<Byte*>(Data);
    while (Count > 0) {
      const Integer step = static_cast<Integer>(std::min<Int64>(Count, 1 << 20));
      Integer got = 0;
      while (got < step) {
        const Integer n = FStream.Read(p + got, step - got);
        if (n <= 0) Fail("data that ends early");
        got += n;
      }
      p += step;
      Count -= step;
      if (FLimit >= 0) FLimit -= step;
    }
  }
  Byte U8() {
    Byte v;
    Bytes(&v, 1);
    return v;
  }
  bool Bool() { return U8() != 0; }
  Integer I32() {
    Integer v;
    Bytes(&v, 4);
    return v;
  }
  double F64() {
    double v;
    Bytes(&v, 8);
    return v;
  }
  // A length from the data, checked against what remains when that is known.
  Integer Length(Int64 ItemSize = 1) {
    const Integer n = I32();
    Check(n, ItemSize);
    return n;
  }
  void Check(Integer Count, Int64 ItemSize) {
    if (Count < 0) Fail("a negative count");
    if (FLimit >= 0 && static_cast<Int64>(Count) * ItemSize > FLimit) Fail("a count beyond its data");
  }
  // Count items of ItemSize bytes, grown step by step as the data arrives.
  template <class T>
  std::vector<T> Array(Integer Count) {
    Check(Count, sizeof(T));
    std::vector<T> out;
    Integer done = 0;
    while (done < Count) {
      const Integer step = std::min<Integer>(Count - done, 65536);
      out.resize(static_cast<size_t>(done) + step);
      Bytes(out.data() + done, static_cast<Int64>(step) * sizeof(T));
      done += step;
    }
    return out;
  }
  AnsiString Str(Integer Length) {
    std::vector<char> chars = Array<char>(Length);
    return AnsiString(chars.begin(), chars.end());
  }
  [[noreturn]] void Fail(const char* Why) const { throw E(AnsiString(FWhat) + ": " + Why); }

 private:
  TStream& FStream;
  const char* FWhat;
  Int64 FLimit;
};
