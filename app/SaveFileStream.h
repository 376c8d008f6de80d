#pragma once
// The file a command saves: written beside the target and put in its place only when whole (as the
// replacing stream does: flushed to the disk and closed without an error first), keeping the
// system's reason when a write moves fewer bytes than asked (a full disk). The writers above may
// take such a failure for an abort and go on, or raise their own error without the reason: the
// stream still knows it, and never commits after it.
#include "platform/rtl/ReplacingFileStream.h"

class TSaveFileStream : public TReplacingFileStream {
 public:
  using TReplacingFileStream::TReplacingFileStream;

  Integer Write(const void* Buffer, Integer Count) override;
  // Puts the file in the target's place; raises EWriteError with the reason of the first failed
  // write instead when one failed, or with the reason of a failed flush or close.
  void CommitWhole();
  // The system's error number of the first write that failed; 0 while none has.
  int WriteError() const { return FWriteError; }

 private:
  int FWriteError = 0;
};
