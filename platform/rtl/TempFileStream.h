#pragma once
// A scratch file in the temporary folder: created exclusively, its name removed right after it
// is opened, so it vanishes when closed (or when the program dies) and no one else can open it.
#include "platform/rtl/HandleStream.h"

class TTempFileStream : public THandleStream {
  DECLARE_METACLASS(TTempFileStream, THandleStream)
 public:
  // Creates the file in Folder (the temporary folder when empty); raises EFCreateError.
  explicit TTempFileStream(const AnsiString& Folder = AnsiString());
  ~TTempFileStream() override;

  // Reserves Bytes of disk space from the start of the file so that later writes up to that size
  // cannot fail for want of space; the file's size becomes at least Bytes. Returns false when the
  // space cannot be had (ReserveError then holds the operating system's reason). The position is
  // unchanged either way.
  bool Reserve(Int64 Bytes);
  const AnsiString& ReserveError() const { return FReserveError; }

 private:
  AnsiString FReserveError;
};
