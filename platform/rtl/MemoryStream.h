#pragma once
// Streams over memory: TCustomMemoryStream reads and writes a block the caller provides (it never
// grows it); TMemoryStream owns a block that grows as it is written.
#include "platform/rtl/Stream.h"

class TCustomMemoryStream : public TStream {
  DECLARE_METACLASS(TCustomMemoryStream, TStream)
 public:
  TCustomMemoryStream() = default;
  TCustomMemoryStream(void* Ptr, Int64 ASize) { SetPointer(Ptr, ASize); }

  Integer Read(void* Buffer, Integer Count) override;
  // Writes inside the block only; returns how much fitted.
  Integer Write(const void* Buffer, Integer Count) override;
  // Positions are not clamped: reading past the end yields 0 bytes.
  Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
  Int64 Size() const override { return FSize; }

  void SaveToStream(TStream* Stream);
  void SaveToFile(const AnsiString& FileName);
  void* Memory() const { return FMemory; }
  // Points the stream at another block; the position is kept.
  void SetPointer(void* Ptr, Int64 ASize) {
    FMemory = static_cast<Byte*>(Ptr);
    FSize = ASize;
  }

 protected:
  Byte* FMemory = nullptr;
  Int64 FSize = 0;
  Int64 FPosition = 0;
};

class TMemoryStream : public TCustomMemoryStream {
  DECLARE_METACLASS(TMemoryStream, TCustomMemoryStream)
 public:
  TMemoryStream() = default;
  ~TMemoryStream() override;

  // Grows the block as needed; raises EOutOfMemory when it cannot.
  Integer Write(const void* Buffer, Integer Count) override;
  // Bytes added by growing read as zero. A position past the new end moves to the end.
  void SetSize(Int64 NewSize) override;
  // Frees the block; size and position become 0.
  void Clear();
  // Replaces the content with all of Stream (read from its start).
  void LoadFromStream(TStream* Stream);
  void LoadFromFile(const AnsiString& FileName);
  Int64 Capacity() const { return FCapacity; }
  void SetCapacity(Int64 NewCapacity);

 private:
  Int64 FCapacity = 0;
};
