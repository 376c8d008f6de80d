#pragma once
// A stream over an 8-bit string. Writing overwrites at the position and extends the string past
// its end; seeking is clamped to the string.
#include "platform/rtl/Stream.h"

class TStringStream : public TStream {
  DECLARE_METACLASS(TStringStream, TStream)
 public:
  explicit TStringStream(const AnsiString& AString = AnsiString()) : FDataString(AString) {}

  Integer Read(void* Buffer, Integer Count) override;
  Integer Write(const void* Buffer, Integer Count) override;
  Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
  Int64 Size() const override { return static_cast<Int64>(FDataString.size()); }
  void SetSize(Int64 NewSize) override;

  // Reads up to Count bytes from the position.
  AnsiString ReadString(Integer Count);
  void WriteString(const AnsiString& AString) { Write(AString.data(), static_cast<Integer>(AString.size())); }
  const AnsiString& DataString() const { return FDataString; }

 private:
  AnsiString FDataString;
  Int64 FPosition = 0;
};
