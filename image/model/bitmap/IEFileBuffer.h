#pragma once
// TIEFileBuffer: the temporary file behind a file-backed image, and the memory blocks ("mappings")
// through which its rows are read and written.
#include <memory>
#include <vector>

#include "image/model/core/IETempFile.h"
#include "platform/rtl/Types.h"

class TIEFileBuffer {
 public:
  TIEFileBuffer() = default;
  ~TIEFileBuffer();
  TIEFileBuffer(const TIEFileBuffer&) = delete;
  TIEFileBuffer& operator=(const TIEFileBuffer&) = delete;

  bool IsAllocated() const { return FFileStream != nullptr; }
  // A new temporary file of Size bytes in IETempFilesFolder(), its space reserved on the disk. False
  // (and no file) when the file cannot be created or the space is not there. The file has no name
  // once open, so Prefix only tells its owner's kind.
  bool AllocateFile(const AnsiString& Prefix, Int64 Size);
  // Drops every mapping (without writing it back: the file goes) and removes the file.
  void DeallocateFile();

  // A block of Size bytes for the file's bytes at Position; read from the file when Mode has
  // iebaRead. Blocks are reused between mappings, so mapping row after row allocates nothing.
  Byte* Map(Byte Mode, Int64 Position, Int64 Size);
  // Releases a block from Map; written back when its Mode had iebaWrite (a short write raises
  // EWriteError after the block is released).
  void Unmap(Byte* Data);
  // Unmaps every block, newest first.
  void UnmapAll();
  // Releases every block without writing it back (the caller is about to overwrite the file).
  void DiscardAll();
  // Copies Size bytes at Position of this file into Dest's file (both allocated), mappings of both
  // unmapped first.
  void CopyTo(TIEFileBuffer& Dest, Int64 Position, Int64 Size);

  // Direct transfers between the file and the caller's memory (no mapping); they raise on a short
  // transfer. Whole-image copies use them to skip the row blocks.
  void ReadAt(Int64 Position, void* Buffer, Int64 Count);
  void WriteAt(Int64 Position, const void* Buffer, Int64 Count);

  std::size_t MappingCount() const { return FMappings.size(); }

 private:
  struct TMapping {
    Int64 Position;
    Int64 Size;
    Byte* Data;
    Byte Mode;
  };
  struct TBlock {
    std::unique_ptr<Byte[]> Data;
    Int64 Capacity;
  };
  Byte* TakeBlock(Int64 Size);
  void GiveBack(Byte* Data);

  std::unique_ptr<TIETemporaryFileStream> FFileStream;
  std::vector<TMapping> FMappings;
  std::vector<TBlock> FBlocksInUse;
  std::vector<TBlock> FFreeBlocks;
};
