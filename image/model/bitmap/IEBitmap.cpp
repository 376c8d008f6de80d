// TIEBitmap storage, lifecycle, rows, assignment and relocation.
#include "image/model/bitmap/IEBitmap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "image/model/core/IEBitUtils.h"
#include "image/model/core/IESettings.h"
#include "platform/forms/Bitmap.h"

DEFINE_METACLASS(TIEBaseBitmap)
DEFINE_METACLASS(TIEBitmap)

TIEBitmap::TIEBitmap() { Init(); }

TIEBitmap::TIEBitmap(Integer Width, Integer Height, TIEPixelFormat PixelFormat) {
  Init();
  Allocate(Width, Height, PixelFormat);
}

TIEBitmap::~TIEBitmap() { FreeImage(true); }

// The file buffer is made here for good: FreeImage and the row methods use it without a null test.
// The threshold is read at construction, so a later change of IEMemoryThresholdSetting does not by
// itself reach this bitmap.
void TIEBitmap::Init() {
  Access = iebaRead | iebaWrite;
  FFileBuffer = std::make_unique<TIEFileBuffer>();
  MemoryThreshold = IEDefaultMemoryThreshold();
}

std::unique_ptr<TIEBitmap> TIEBitmap::CreateAlpha(Integer Width, Integer Height, TIELocation Location) {
  auto alpha = std::make_unique<TIEBitmap>();
  alpha->FIsAlphaChannel = true;
  // Set before Allocate, which reads the location. The alpha of a platform bitmap lives in memory.
  alpha->FLocation = Location == ieTBitmap ? ieMemory : Location;
  alpha->Allocate(Width, Height, ie8g);
  alpha->Fill(255);
  return alpha;
}

// ---------------------------------------------------------------- storage

void TIEBitmap::Allocate(Integer Width, Integer Height, TIEPixelFormat PixelFormat) {
  SyncTBitmap();
  // An unchanged size and format keeps the storage with its old pixels; nothing is cleared.
  // FNeedsAllocation overrides this and forces new storage.
  if (!FNeedsAllocation && Width == FWidth && Height == FHeight && PixelFormat == FPixelFormat) return;
  if (FLocation == ieTBitmap) {
    // Refused before anything is released, so the old pixels stay.
    RefuseTBitmap(PixelFormat);
    if (FTBitmapNotOwned) {
      // An encapsulated platform bitmap stays and is resized.
      FAlphaChannel.reset();
      FPalette.reset();
      FPaletteLength = 0;
    } else {
      FreeImage(true);
    }
  } else {
    FreeImage(true);
  }
  // Set only now, because FreeImage resets the size to 0.
  FWidth = Width;
  FHeight = Height;
  FPixelFormat = PixelFormat;
  AllocateStorage();
  FNeedsAllocation = false;
}

void TIEBitmap::RefuseTBitmap(TIEPixelFormat Format) const {
  switch (Format) {
    case ie32f:
    case ieCMYK:
    case ieRGB48:
    case ieCIELab:
      throw Exception(AnsiString(IEPixelFormatName(Format)) + " pixel format not allowed when Location=ieTBitmap");
    default:
      return;
  }
}

void TIEBitmap::AllocateStorage() {
  // Not an error: the bitmap simply gets no rows, and GetScanline returns null for it in memory or
  // in a file.
  if (FWidth <= 0 || FHeight <= 0 || FPixelFormat == ieNull || static_cast<int>(FPixelFormat) >= IEPixelFormatCount)
    return;
  if (FLocation == ieTBitmap) {
    AllocateTBitmapStorage();
    return;
  }
  const Integer bits = IEBitCountOf(FPixelFormat);
  Integer rowLength = 0;
  // An image whose storage cannot be had is left empty, not with a size and no rows.
  try {
    // Computed in 64 bits, since the row length must fit a 32-bit Integer; the 64 bytes held back
    // leave room for padding.
    if (static_cast<Int64>(FWidth) * bits > static_cast<Int64>(std::numeric_limits<Integer>::max() - 64) * 8 ||
        FRowAlignment < 8)
      throw EOutOfMemory("Image row too long");
    rowLength = IEBitmapRowLen(FWidth, bits, FRowAlignment);
    const Int64 size = static_cast<Int64>(rowLength) * FHeight;
    if (FPixelFormat == ie8p) {
      FPalette = std::make_unique<std::array<TIERGBTriple, 256>>();
      FPaletteLength = 256;
    }
    // The location is a request that the size can overrule. With a threshold of 1000 bytes, a file
    // image of 999 goes to memory and a memory image of 1001 goes to a file, while one of exactly
    // 1000 stays where it was asked for.
    if (FLocation == ieFile && size < MemoryThreshold) FLocation = ieMemory;
    else if (FLocation == ieMemory && size > MemoryThreshold) FLocation = ieFile;
    // Without a file the image falls back to memory, even above the threshold.
    if (FLocation == ieFile && !FFileBuffer->AllocateFile("IMG", size)) FLocation = ieMemory;
    if (FLocation == ieMemory) {
      // Rounding the start up to a multiple of 32 skips at most 31 bytes, which the extra 32
      // cover.
      const UInt64 blockSize = static_cast<UInt64>(size) + 32;
      switch (Allocator) {
        case 0:
          FMemoryBlock = std::malloc(blockSize);
          if (!FMemoryBlock) throw EOutOfMemory("Out of memory");
          break;
        case 1:
          FMemoryBlock = IEGlobalAlloc(blockSize);
          break;
        default:
          FMemoryBlock = IEAutoAlloc(blockSize);
          break;
      }
      // Remembered per block, because Allocator may change before the block is freed, and a
      // pointer from IEAutoAlloc must not reach std::free.
      FBlockAllocator = Allocator;
      const auto address = reinterpret_cast<std::uintptr_t>(FMemoryBlock);
      // An address of 0x1009 becomes 0x1020. FMemoryBlock keeps the unrounded address, the only
      // one that can be freed.
      FBits = reinterpret_cast<Byte*>((address + 31) & ~static_cast<std::uintptr_t>(31));
    }
  } catch (...) {
    // This drops the alpha channel too, even where TakeLayoutOf was asked to keep it.
    FreeImage(true);
    throw;
  }
  FBitCount = bits;
  FChannelCount = IEChannelCountOf(FPixelFormat);
  FRowLength = rowLength;
  Full = false;
}

void TIEBitmap::FreeMemoryBlock() {
  if (!FMemoryBlock) return;
  switch (FBlockAllocator) {
    case 0:
      std::free(FMemoryBlock);
      FMemoryBlock = nullptr;
      break;
    case 1:
      IEGlobalFree(FMemoryBlock);
      break;
    default:
      IEAutoFree(FMemoryBlock);
      break;
  }
  FMemoryBlock = nullptr;
  FBits = nullptr;
}

void TIEBitmap::FreeImage(bool FreeAlpha) {
  if (FreeAlpha) FAlphaChannel.reset();
  FPalette.reset();
  // Rows of a file that is about to go are dropped, not written back.
  FMappedRow = nullptr;
  FMappedRows.clear();
  FMappedRowIndexes.clear();
  FFileBuffer->DeallocateFile();
  FreeMemoryBlock();
  DropTBitmap();
  FPaletteLength = 0;
  // Pixel format, location and row alignment survive, so callers that need a new size must set it
  // after this call.
  FWidth = FHeight = FRowLength = FBitCount = FChannelCount = 0;
  Full = false;
}

// ---------------------------------------------------------------- rows

Int64 TIEBitmap::MemoryRowOffset(Integer Row) const {
  // Memory rows run bottom-up: in an image 10 rows high, row 0 starts 9 row lengths into the
  // block. File rows run top-down, at Row times the row length.
  return static_cast<Int64>(FRowLength) * (FHeight - 1 - Row);
}

void TIEBitmap::ReleaseMappedRow() {
  if (!FMappedRow) return;
  Byte* row = FMappedRow;
  // Cleared before the unmapping, so the same row cannot be released twice.
  FMappedRow = nullptr;
  FFileBuffer->Unmap(row);
}

Byte* TIEBitmap::GetScanline(Integer Row) {
  switch (FLocation) {
    case ieMemory:
      return FBits ? FBits + MemoryRowOffset(Row) : nullptr;
    case ieFile:
      if (!FFileBuffer->IsAllocated()) return nullptr;
      // A file image has one scanline row at a time: this call ends the pointer that the previous
      // one returned. Code that needs several rows at once must use MapRow. The row number is not
      // range-tested.
      ReleaseMappedRow();
      FMappedRow = FFileBuffer->Map(Access, static_cast<Int64>(Row) * FRowLength, FRowLength);
      FMappedRowIndex = Row;
      FMappedRowAccess = Access;
      return FMappedRow;
    case ieTBitmap:
      SyncTBitmapIfChanged();
      return FRowTable.empty() ? nullptr : FRowTable[Row];
    default:
      return nullptr;
  }
}

Byte* TIEBitmap::MapRow(Integer Row) {
  if (FLocation != ieFile) return GetScanline(Row);
  if (!FFileBuffer->IsAllocated()) return nullptr;
  // Ends the row from GetScanline as well, but leaves other rows mapped by this method in place
  // until UnmapRow or UnmapAllRows.
  ReleaseMappedRow();
  Byte* row = FFileBuffer->Map(Access, static_cast<Int64>(Row) * FRowLength, FRowLength);
  FMappedRows.push_back(row);
  FMappedRowIndexes.push_back(Row);
  return row;
}

void TIEBitmap::UnmapRow(Integer Row) {
  if (FLocation != ieFile) return;
  // The two lists run in parallel, so a position in one is valid in the other. A row mapped twice
  // has two entries and needs two calls; a row that is not listed is ignored.
  auto it = std::find(FMappedRowIndexes.begin(), FMappedRowIndexes.end(), Row);
  if (it == FMappedRowIndexes.end()) return;
  const auto i = it - FMappedRowIndexes.begin();
  Byte* row = FMappedRows[i];
  FMappedRows.erase(FMappedRows.begin() + i);
  FMappedRowIndexes.erase(it);
  FFileBuffer->Unmap(row);
}

void TIEBitmap::UnmapAllRows() {
  if (FLocation != ieFile && !FMappedRow && FMappedRows.empty()) return;
  FMappedRow = nullptr;
  FMappedRows.clear();
  FMappedRowIndexes.clear();
  // The buffer holds exactly the scanline row and the listed rows; newest first.
  FFileBuffer->UnmapAll();
}

// ---------------------------------------------------------------- palette

void TIEBitmap::GetPaletteColor(Integer Index, TIERGBTriple& Color) {
  // An index out of range leaves Color untouched, and so does an image without a palette, whose
  // length is 0.
  if (Index >= 0 && Index < FPaletteLength) Color = (*FPalette)[Index];
}

void TIEBitmap::SetPaletteColor(Integer Index, const TIERGBTriple& Color) {
  if (Index >= 0 && Index < FPaletteLength) (*FPalette)[Index] = Color;
  SyncTBitmapPalette();
}

void TIEBitmap::CopyPaletteFrom(TIEBitmap& Source) {
  // Stops at the shorter palette; if either side has none, the loop does not run and no null
  // palette is read.
  for (Integer i = 0; i < FPaletteLength && i < Source.FPaletteLength; ++i) (*FPalette)[i] = (*Source.FPalette)[i];
}

// ---------------------------------------------------------------- assignment

void TIEBitmap::Assign(TObject* Source) {
  // An object of neither type, or null, changes nothing.
  if (auto* bitmap = dynamic_cast<TIEBitmap*>(Source)) Assign(*bitmap);
  else if (auto* platform = dynamic_cast<TBitmap*>(Source)) CopyFromTBitmap(*platform);
}

// Copies the rows of Source (same height) into this image's storage, the shorter row length each.
// Whole-image copies between locations move the bytes straight between the file and the memory
// block, so no row block is taken per row.
void TIEBitmap::CopyRowsFrom(TIEBitmap& Source) {
  const Integer height = std::min(FHeight, Source.FHeight);
  const Integer length = std::min(FRowLength, Source.FRowLength);
  if (height <= 0 || length <= 0) return;
  const bool fileHere = FLocation == ieFile && FFileBuffer->IsAllocated();
  const bool fileThere = Source.FLocation == ieFile && Source.FFileBuffer->IsAllocated();
  const bool memoryHere = FLocation == ieMemory && FBits;
  const bool memoryThere = Source.FLocation == ieMemory && Source.FBits;
  // File rows start at the top, so equal row lengths are enough for one straight copy of the first
  // rows, even when the heights differ.
  if (fileHere && fileThere && FRowLength == Source.FRowLength) {
    UnmapAllRows();
    Source.UnmapAllRows();
    Source.FFileBuffer->CopyTo(*FFileBuffer, 0, static_cast<Int64>(FRowLength) * height);
  } else if (memoryHere && memoryThere && FRowLength == Source.FRowLength && FHeight == Source.FHeight) {
    // Needs equal heights as well: with heights 10 and 8, row 0 lies 9 row lengths into one block
    // but 7 into the other.
    std::memcpy(FBits, Source.FBits, static_cast<std::size_t>(GetImageSize()));
  } else if (fileHere && memoryThere) {
    UnmapAllRows();
    // Row by row, since the file holds the top row first and the memory block the bottom row.
    for (Integer y = 0; y < height; ++y)
      FFileBuffer->WriteAt(static_cast<Int64>(y) * FRowLength, Source.FBits + Source.MemoryRowOffset(y), length);
  } else if (memoryHere && fileThere) {
    Source.UnmapAllRows();
    for (Integer y = 0; y < height; ++y)
      Source.FFileBuffer->ReadAt(static_cast<Int64>(y) * Source.FRowLength, FBits + MemoryRowOffset(y), length);
  } else {
    // Takes what is left, such as platform bitmaps or two files with different row lengths. A side
    // without rows yields null and is skipped.
    for (Integer y = 0; y < height; ++y) {
      const Byte* src = Source.GetScanline(y);
      Byte* dst = GetScanline(y);
      if (src && dst) std::memcpy(dst, src, static_cast<std::size_t>(length));
    }
    UnmapAllRows();
    Source.UnmapAllRows();
  }
}

// True when this image's storage has exactly the layout a copy of Source needs and allocation would
// leave it where it is; the storage is then reused instead of being freed and made again (a view
// restoring an undo snapshot of its own size, a result image refilled by each measurement).
bool TIEBitmap::KeepStorageFor(TIEBitmap& Source, bool KeepAlignment) {
  if (IsEmpty() || Source.IsEmpty() || FWidth != Source.FWidth || FHeight != Source.FHeight ||
      FPixelFormat != Source.FPixelFormat || (!KeepAlignment && FRowAlignment != Source.FRowAlignment))
    return false;
  const Int64 size = GetImageSize();
  // The limits match those in AllocateStorage, where a size equal to the threshold may stay in
  // either place. A changed Allocator refuses reuse, so the new choice takes effect.
  if (FLocation == ieMemory) return FBits && size <= MemoryThreshold && FBlockAllocator == Allocator;
  if (FLocation == ieFile) return FFileBuffer->IsAllocated() && size >= MemoryThreshold;
  return false;
}

// Frees the storage and takes Source's size and format (and alignment), then allocates; reuses the
// storage when it already fits.
void TIEBitmap::TakeLayoutOf(TIEBitmap& Source, bool TakeAlignment, bool FreeAlpha) {
  // The flag is turned round: if the alignment is not taken from Source, a difference in it does
  // not matter. Reused storage keeps its size, so only the mapped rows and Full need resetting.
  if (KeepStorageFor(Source, !TakeAlignment)) {
    if (FreeAlpha) FAlphaChannel.reset();
    // Rows still mapped are overwritten by the copy: dropped, not written back.
    FMappedRow = nullptr;
    FMappedRows.clear();
    FMappedRowIndexes.clear();
    FFileBuffer->DiscardAll();
    Full = false;
    return;
  }
  FreeImage(FreeAlpha);
  FWidth = Source.FWidth;
  FHeight = Source.FHeight;
  FPixelFormat = Source.FPixelFormat;
  if (TakeAlignment) FRowAlignment = Source.FRowAlignment;
  AllocateStorage();
}

void TIEBitmap::Assign(TIEBitmap& Source) {
  if (&Source == this) return;
  Source.SyncTBitmap();
  SyncTBitmap();
  // Makes the next Allocate start afresh even for the same size and format, instead of returning
  // early with the copied pixels.
  FNeedsAllocation = true;
  if (FLocation == ieTBitmap) {
    // An empty source leaves a platform bitmap as it was; in the other locations TakeLayoutOf
    // empties this image.
    if (Source.IsEmpty()) return;
    RefuseTBitmap(Source.FPixelFormat);
    TakeTBitmapLayoutOf(Source);
    FRowAlignment = Source.FRowAlignment;
  } else {
    // The alpha channel is kept for a moment so that an alpha channel of the same size is reused too.
    TakeLayoutOf(Source, true, false);
  }
  Full = Source.Full;
  {
    TIEAccessScope readSource(Source, iebaRead);
    TIEAccessScope writeHere(*this, iebaWrite);
    CopyRowsConverting(Source);
  }
  // An alpha channel gets no alpha of its own, which also ends the recursion through the Assign
  // below after one level.
  if (!FIsAlphaChannel) {
    if (Source.FAlphaChannel) {
      if (!FAlphaChannel) {
        // Made empty and filled by the copy below, not filled with 255 first.
        FAlphaChannel = std::make_unique<TIEBitmap>();
        FAlphaChannel->FIsAlphaChannel = true;
        FAlphaChannel->FLocation = FLocation == ieTBitmap ? ieMemory : FLocation;
      }
      FAlphaChannel->Assign(*Source.FAlphaChannel);
    } else {
      RemoveAlphaChannel(false);
    }
  }
  CopyPaletteFrom(Source);
  SyncTBitmapPalette();
  OneBitMethod = Source.OneBitMethod;
}

// Takes only pixels, size, format and palette. Unlike Assign it keeps this image's alpha channel,
// row alignment and OneBitMethod, and an empty source changes nothing.
void TIEBitmap::AssignImage(TIEBitmap& Source) {
  Source.SyncTBitmap();
  SyncTBitmap();
  if (&Source == this || Source.IsEmpty()) return;
  FNeedsAllocation = true;
  if (FLocation == ieTBitmap) {
    RefuseTBitmap(Source.FPixelFormat);
    TakeTBitmapLayoutOf(Source);
  } else {
    TakeLayoutOf(Source, false, false);
  }
  Full = false;
  {
    TIEAccessScope readSource(Source, iebaRead);
    TIEAccessScope writeHere(*this, iebaWrite);
    CopyRowsConverting(Source);
  }
  CopyPaletteFrom(Source);
  SyncTBitmapPalette();
}

// Hands over the storage without copying pixels and leaves this bitmap empty but usable. Dest
// keeps its own MemoryThreshold and Access, which are not moved.
void TIEBitmap::MoveStorageTo(TIEBitmap& Dest) {
  if (&Dest == this) return;
  // Made first: memory that runs out for it leaves both bitmaps as they were, not two owners of one
  // block.
  auto emptyBuffer = std::make_unique<TIEFileBuffer>();
  // Dest's own block has to go first, as its pointers are overwritten below.
  Dest.FreeImage(true);
  Dest.FWidth = FWidth;
  Dest.FHeight = FHeight;
  Dest.FBitCount = FBitCount;
  Dest.FChannelCount = FChannelCount;
  Dest.FRowLength = FRowLength;
  Dest.FPixelFormat = FPixelFormat;
  Dest.FMappedRow = FMappedRow;
  Dest.FMappedRowIndex = FMappedRowIndex;
  Dest.FMappedRowAccess = FMappedRowAccess;
  Dest.FPalette = std::move(FPalette);
  Dest.FPaletteLength = FPaletteLength;
  Dest.FAlphaChannel = std::move(FAlphaChannel);
  Dest.FIsAlphaChannel = FIsAlphaChannel;
  Dest.FBits = FBits;
  Dest.FMemoryBlock = FMemoryBlock;
  // Travels with the block, so that Dest frees it with the right function.
  Dest.FBlockAllocator = FBlockAllocator;
  Dest.FLocation = FLocation;
  Dest.Full = Full;
  Dest.FFileBuffer = std::move(FFileBuffer);
  Dest.FMappedRows = std::move(FMappedRows);
  Dest.FMappedRowIndexes = std::move(FMappedRowIndexes);
  Dest.OneBitMethod = OneBitMethod;
  Dest.FRowAlignment = FRowAlignment;
  Dest.Allocator = Allocator;
  Dest.FNeedsAllocation = FNeedsAllocation;
  Dest.FOwnedTBitmap = std::move(FOwnedTBitmap);
  Dest.FTBitmap = FTBitmap;
  Dest.FTBitmapNotOwned = FTBitmapNotOwned;
  Dest.FRowTable = std::move(FRowTable);
  Dest.FSyncedGeneration = FSyncedGeneration;
  Dest.FSynced = FSynced;
  // Raw pointers are not cleared by the copies above. Left set here, they would make both bitmaps
  // refer to one platform bitmap or, further down, free one memory block twice.
  FTBitmap = nullptr;
  FTBitmapNotOwned = false;
  FRowTable.clear();
  FSynced = false;

  // A moved-from pointer would be null, and FreeImage, which the destructor runs, uses the buffer
  // untested.
  FFileBuffer = std::move(emptyBuffer);
  FMappedRows.clear();
  FMappedRowIndexes.clear();
  FMappedRow = nullptr;
  FPaletteLength = 0;
  FBits = nullptr;
  FMemoryBlock = nullptr;
  FWidth = FHeight = FBitCount = FChannelCount = FRowLength = 0;
  FPixelFormat = ieNull;
  Full = false;
  FNeedsAllocation = true;
}

// Parks the pixels in a temporary bitmap, allocates anew under the new location and alignment,
// then copies the rows back. Both sets of storage exist at once while this runs.
void TIEBitmap::Relayout(TIELocation NewLocation, Integer NewRowAlignment) {
  TIEBitmap old;
  MoveStorageTo(old);
  FLocation = NewLocation;
  FRowAlignment = NewRowAlignment;
  try {
    // Cannot return early, since MoveStorageTo set FNeedsAllocation. The size may still overrule
    // the location: an image below the threshold that is sent to a file ends up in memory.
    Allocate(old.FWidth, old.FHeight, old.FPixelFormat);
  } catch (...) {
    // The new storage was refused: the pixels stay where and as they were.
    old.MoveStorageTo(*this);
    // The move back also restored the old location and row alignment, so the caller sees the error
    // and an unchanged image.
    throw;
  }
  {
    TIEAccessScope readOld(old, iebaRead);
    TIEAccessScope writeHere(*this, iebaWrite);
    CopyRowsConverting(old);
  }
  CopyPaletteFrom(old);
  SyncTBitmapPalette();
  Full = old.Full;
  FIsAlphaChannel = old.FIsAlphaChannel;
  // Handed back only now, because Allocate frees the alpha channel of the bitmap it works on. It
  // returns as it was, without being relocated.
  FAlphaChannel = std::move(old.FAlphaChannel);
}

void TIEBitmap::SetLocation(TIELocation NewLocation) {
  if (NewLocation == FLocation) return;
  SyncTBitmap();
  // Refused before the storage moves, so the pixels stay where they are.
  if (NewLocation == ieTBitmap) RefuseTBitmap(FPixelFormat);
  Relayout(NewLocation, FRowAlignment);
}

void TIEBitmap::SetRowAlignment(Integer Bits) {
  if (Bits == FRowAlignment) return;
  // Rows start on whole bytes, so 8, 16 and 32 are accepted while 0, 12 and negative values raise
  // an error and change nothing.
  if (Bits < 8 || Bits % 8 != 0) throw EIEBitmapError("Row alignment must be a positive multiple of 8 bits");
  if (FLocation != ieMemory) {
    FNeedsAllocation = true;
    return;
  }
  Relayout(ieMemory, Bits);
}
