#pragma once
// A stream that writes the new contents of a file beside it, under a temporary name in the same
// folder, and puts them in the file's place only when Commit is called. A save that fails or is
// abandoned leaves an existing file as it was; the temporary file goes with the stream.
#include "platform/rtl/HandleStream.h"

class TReplacingFileStream : public THandleStream {
  DECLARE_METACLASS(TReplacingFileStream, THandleStream)
 public:
  // Creates the temporary file (readable and writable, empty) in FileName's folder; raises
  // EFCreateError. A symbolic link is followed: the file it names is the one replaced.
  explicit TReplacingFileStream(const AnsiString& FileName);
  ~TReplacingFileStream() override;

  // Renames the written file over the target, which takes the permission bits of the file it
  // replaces; raises EFCreateError when it cannot. Further calls do nothing.
  void Commit();
  const AnsiString& FileName() const { return FFileName; }

 private:
  AnsiString FFileName, FTarget, FTempName;
  bool FCommitted = false;
};
