#pragma once
// The stream root: byte reads and writes that report how much moved, 64-bit positions, and the
// checked forms (ReadBuffer/WriteBuffer) that raise when fewer bytes move than asked.
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Object.h"

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream : public TObject {
  DECLARE_METACLASS(TStream, TObject)
 public:
  // Return the number of bytes moved; 0 at the end of the data or on a failure.
  virtual Integer Read(void* Buffer, Integer Count) = 0;
  virtual Integer Write(const void* Buffer, Integer Count) = 0;
  // Returns the new position.
  virtual Int64 Seek(Int64 Offset, TSeekOrigin Origin) = 0;

  // Reading the position or the size leaves the stream as it was, though the root measures them
  // with Seek.
  Int64 Position() const { return Mutable().Seek(0, soCurrent); }
  void SetPosition(Int64 Pos) { Seek(Pos, soBeginning); }
  // Measured by seeking to the end and back unless a stream knows better.
  virtual Int64 Size() const;
  // Does nothing for streams of fixed size.
  virtual void SetSize(Int64 NewSize) {}

  // Raise EReadError / EWriteError when fewer than Count bytes move.
  void ReadBuffer(void* Buffer, Integer Count);
  void WriteBuffer(const void* Buffer, Integer Count);
  // Copies Count bytes from Source's position; Count 0 copies all of Source from its start.
  // Returns the number of bytes copied.
  Int64 CopyFrom(TStream* Source, Int64 Count);

 private:
  TStream& Mutable() const { return const_cast<TStream&>(*this); }
};
