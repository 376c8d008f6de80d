#pragma once
// A stream over a named file that it opens and closes. File names are host (UTF-8) strings.
#include "platform/rtl/HandleStream.h"

// Open modes. fmCreate creates (or empties) the file for reading and writing; the share flags are
// accepted for the callers' sake and have no effect here.
constexpr Word fmCreate = 0xFF00;
constexpr Word fmOpenRead = 0x0000;
constexpr Word fmOpenWrite = 0x0001;
constexpr Word fmOpenReadWrite = 0x0002;
constexpr Word fmShareCompat = 0x0000;
constexpr Word fmShareExclusive = 0x0010;
constexpr Word fmShareDenyWrite = 0x0020;
constexpr Word fmShareDenyRead = 0x0030;
constexpr Word fmShareDenyNone = 0x0040;

class TFileStream : public THandleStream {
  DECLARE_METACLASS(TFileStream, THandleStream)
 public:
  // Raises EFCreateError / EFOpenError with the operating system's reason.
  TFileStream(const AnsiString& AFileName, Word Mode);
  // Rights are the permission bits of a created file (before the umask).
  TFileStream(const AnsiString& AFileName, Word Mode, Cardinal Rights);
  ~TFileStream() override;

  const AnsiString& FileName() const { return FFileName; }

 private:
  AnsiString FFileName;
};
