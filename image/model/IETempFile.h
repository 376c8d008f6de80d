#pragma once
// Temporary files of the image library: unique names and an exclusive file that disappears when it is
// closed (also when the process dies), used as the backing of large images.
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Types.h"

// Folder for temporary files; empty means the platform's temporary path. Nothing sets it.
extern AnsiString IETempFolder;

// The platform's temporary path, ending with a path separator.
AnsiString IEGetTempPath();
// Folder + Prefix + "-" + eight upper-case hex digits + ".tmp", never the name of an existing file.
// A folder without a trailing separator gets one.
AnsiString IETempFileName(const AnsiString& Prefix, const AnsiString& Folder);

// An exclusive read-write file created anew under FileName and removed from the folder at once, so
// that nothing is left behind when the handle closes. Raises EInOutError "Unable to create <name>".
class TIETemporaryFileStream {
 public:
  explicit TIETemporaryFileStream(const AnsiString& FileName);
  ~TIETemporaryFileStream();
  TIETemporaryFileStream(const TIETemporaryFileStream&) = delete;
  TIETemporaryFileStream& operator=(const TIETemporaryFileStream&) = delete;

  int Handle() const { return FHandle; }
  Int64 GetSize() const;
  // Sets the size and reserves the disk space for real; raises EInOutError when the space is not there.
  void SetSize(Int64 NewSize);
  // Positioned transfers; both raise (EReadError / EWriteError) unless every byte moved.
  void ReadAt(Int64 Position, void* Buffer, Int64 Count);
  void WriteAt(Int64 Position, const void* Buffer, Int64 Count);

 private:
  int FHandle = -1;
};
