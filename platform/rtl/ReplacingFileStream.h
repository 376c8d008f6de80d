#pragma once
// A stream that writes the new contents of a file beside it, in the same folder, and puts them in
// the file's place only when Commit is called. A save that fails or is abandoned leaves an existing
// file as it was; the new contents go with the stream. The data are on the disk before the new file
// gets a name and replaces the old one, and the folder is flushed after the rename, so a stop of the
// machine right after it does not leave a short or empty file in the old one's place. Where the
// file system allows, the new contents have no name until then: a program that ends at once in the
// middle of a save (its X server gone, a kill while the disk flushes) leaves nothing behind in the
// folder. The new file keeps the owner, group and permission bits of the file it replaces.
#include "platform/rtl/HandleStream.h"

class TReplacingFileStream : public THandleStream {
  DECLARE_METACLASS(TReplacingFileStream, THandleStream)
 public:
  // Creates the new file (readable and writable, empty) in FileName's folder; raises EFCreateError,
  // also with EACCES for an existing file the caller may not write, or that nobody may (no write
  // bit), root included: replacing needs only the folder's permission, which would pass over the
  // file's read-only mark. A symbolic link is
  // followed: the file it names is the one replaced.
  explicit TReplacingFileStream(const AnsiString& FileName);
  ~TReplacingFileStream() override;

  // Puts the written data on the disk, names the new file, closes it and renames it over the target,
  // whose owner and group it takes as far as the caller may give them (at least the group), and its
  // permission bits; then flushes the folder. Raises EWriteError (with the system's error number)
  // when the data cannot be flushed or the close fails, and EFCreateError when the new file cannot
  // be named or the rename fails: the target then stays as it was. Further calls do nothing.
  void Commit();
  const AnsiString& FileName() const { return FFileName; }

 protected:
  // Flushes the written file to the disk: 0, or the error number.
  virtual int FlushNewFile(int Handle);
  // Closes the flushed file: 0, or the error number; the descriptor is gone either way. Some file
  // systems (network, user-space ones) report a failed write only here.
  virtual int CloseNewFile(int Handle);
  // Flushes the target's folder (Folder, a descriptor of it, open for reading) once the rename is
  // done, so that the rename itself reaches the disk: 0, or the error number.
  virtual int FlushFolder(int Folder);

 private:
  // Gives the unnamed new file a name beside the target; 0 or the error number.
  int NameNewFile(int Handle);

  AnsiString FFileName, FTarget, FTempName;
  bool FNamed = false;  // the new file has a name in the folder (FTempName)
  bool FCommitted = false;
};
