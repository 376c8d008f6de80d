#pragma once
// TIEBitmap: the image of the image library. Width, height, pixel format, rows padded to the row
// alignment (32 bits by default), a palette for ie8p, an optional ie8g alpha channel, and storage in
// one memory block (rows bottom-up), in a temporary file (rows top-down, mapped one at a time) or in
// a platform bitmap. Rows are numbered from 0 at the top of the picture in every location.
#include <array>
#include <memory>
#include <vector>

#include "image/model/bitmap/IEFileBuffer.h"
#include "image/model/resample/IEResampleFilters.h"
#include "image/model/core/IETypes.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/rtl/Object.h"

class TBitmap;  // the form framework's platform bitmap
class TCanvas;

// The eleven operations every image class of the library gives.
class TIEBaseBitmap : public TObject {
  DECLARE_METACLASS(TIEBaseBitmap, TObject)
 public:
  // iebaRead: a row mapped from a backing file is read from it first; iebaWrite: a mapped row is
  // written back when released. Read-only operations set 1 for their duration, fills of a target 2.
  Byte Access = iebaRead | iebaWrite;

  virtual Byte* GetScanline(Integer Row) = 0;
  virtual Integer GetBitCount() = 0;
  virtual Integer GetHeight() = 0;
  virtual Integer GetWidth() = 0;
  virtual TIEPixelFormat GetPixelFormat() = 0;
  virtual Integer GetRowLen() = 0;
  virtual void GetPaletteColor(Integer Index, TIERGBTriple& Color) = 0;
  virtual void SetPaletteColor(Integer Index, const TIERGBTriple& Color) = 0;
  virtual Integer GetPaletteLen() = 0;
  virtual void Allocate(Integer Width, Integer Height, TIEPixelFormat PixelFormat) = 0;
  virtual void Assign(TObject* Source) = 0;
};

// Raised when storage cannot be placed where it is asked for (pixel formats a platform bitmap cannot
// hold, or platform bitmaps before the platform graphics exist).
DECLARE_EXCEPTION(EIEBitmapError, Exception)

class TIEBitmap : public TIEBaseBitmap {
  DECLARE_METACLASS(TIEBitmap, TIEBaseBitmap)
 public:
  TIEBitmap();
  TIEBitmap(Integer Width, Integer Height, TIEPixelFormat PixelFormat);  // CreateSize
  ~TIEBitmap() override;

  // An ie8g alpha channel at Location (ieTBitmap becomes ieMemory), filled with 255 and Full.
  static std::unique_ptr<TIEBitmap> CreateAlpha(Integer Width, Integer Height, TIELocation Location);

  // ---- the eleven base operations
  // Row address. ieFile: only the latest address stays valid (the previous row is released, and
  // written back when its access had the write bit); use MapRow for several rows at once.
  Byte* GetScanline(Integer Row) override;
  // The getters first bring an ieTBitmap image up to date with its platform bitmap (one compare
  // when nothing changed).
  Integer GetBitCount() override {
    SyncTBitmap();
    return FBitCount;
  }
  Integer GetHeight() override {
    SyncTBitmap();
    return FHeight;
  }
  Integer GetWidth() override {
    SyncTBitmap();
    return FWidth;
  }
  TIEPixelFormat GetPixelFormat() override {
    SyncTBitmap();
    return FPixelFormat;
  }
  Integer GetRowLen() override {
    SyncTBitmap();
    return FRowLength;
  }
  void GetPaletteColor(Integer Index, TIERGBTriple& Color) override;
  void SetPaletteColor(Integer Index, const TIERGBTriple& Color) override;
  Integer GetPaletteLen() override { return FPaletteLength; }
  // Nothing when size and format are unchanged and NeedsAllocation is False; the pixels are
  // otherwise released (contents of new storage are undefined, except global memory: zero).
  void Allocate(Integer Width, Integer Height, TIEPixelFormat PixelFormat) override;
  // From another TIEBitmap: Assign(TIEBitmap&); from a platform bitmap: CopyFromTBitmap; any other
  // object: nothing.
  void Assign(TObject* Source) override;

  // ---- storage and rows
  Integer GetChannelCount() const { return FChannelCount; }
  TIELocation GetLocation() const { return FLocation; }
  // Moves the pixels to another location keeping them. At ieTBitmap ie16g becomes ie8g (v shr 8) and
  // ie32f, ieCMYK, ieRGB48 and ieCIELab are refused; a refused move keeps the pixels where they were.
  void SetLocation(TIELocation NewLocation);
  bool IsEmpty() const { return FWidth == 0 || FHeight == 0 || FRowLength == 0 || FBitCount == 0; }
  // Bytes of pixel data (row length x height), 64-bit.
  Int64 GetImageSize() const { return static_cast<Int64>(FRowLength) * FHeight; }

  // A row address that stays valid until UnmapRow(Row), also for file-backed images.
  Byte* MapRow(Integer Row);
  void UnmapRow(Integer Row);
  void UnmapAllRows();
  // Releases palette, rows and storage (the alpha channel too when FreeAlpha); PixelFormat and
  // Location keep their values.
  void FreeImage(bool FreeAlpha);

  // The temporary file behind an ieFile image.
  TIEFileBuffer& FileBuffer() { return *FFileBuffer; }

  // ---- palette (ie8p)
  TIERGBTriple* GetPalette() { return FPalette ? FPalette->data() : nullptr; }

  // ---- assignment and relocation
  void Assign(TIEBitmap& Source);
  // Pixels and palette only: no alpha channel, RowAlignment or OneBitMethod; an empty source changes nothing.
  void AssignImage(TIEBitmap& Source);
  // Dest takes over this image's storage, palette and alpha channel; this image is left empty.
  void MoveStorageTo(TIEBitmap& Dest);
  Integer GetRowAlignment() const { return FRowAlignment; }
  // Re-lays an ieMemory image with rows padded to Bits; other locations keep their alignment.
  void SetRowAlignment(Integer Bits);

  // ---- platform bitmap
  // Moves the image to ieTBitmap and returns its platform bitmap (an empty one when it has no pixels).
  TBitmap* GetTBitmap();
  // The platform bitmap's canvas; an ieMemory or ieFile image first moves to ieTBitmap.
  TCanvas* GetCanvas();
  // Binds the image to Bitmap without owning it: freeing or destroying the image leaves it alone.
  void EncapsulateTBitmap(TBitmap* Bitmap, bool FreeOld);
  bool PlatformBitmapNotOwned() const { return FTBitmapNotOwned; }
  // ie8p at ieTBitmap: the palette goes into the platform bitmap's colour table.
  void SyncTBitmapPalette();
  // Size, format, rows and palette follow the platform bitmap (ieTBitmap only).
  void SyncFromTBitmap();

  // ---- exchange with platform bitmaps and DIB sections
  // Imports a platform bitmap: pf1bit -> ie1g (ie8p when not black and white), pf4bit and pf8bit ->
  // ie8p, pf15bit, pf16bit, pf24bit, pf32bit -> ie24RGB; at ieTBitmap a pf32bit bitmap's fourth byte
  // becomes the alpha channel. pfDevice and pfCustom change nothing.
  void CopyFromTBitmap(TBitmap& Bitmap);
  // 1-bit DIBs become ie1g, 8-bit ie8g (not at ieTBitmap), 24-bit ie24RGB; others change nothing.
  void CopyFromTIEDibbitmap(class TIEDibbitmap* Dib);

  // ---- pixel access (X, Y from the top-left; coordinates are not checked)
  bool GetPixelBit(Integer X, Integer Y);
  void SetPixelBit(Integer X, Integer Y, bool Value);
  Byte GetPixel8(Integer X, Integer Y);
  void SetPixel8(Integer X, Integer Y, Byte Value);
  Word GetPixel16(Integer X, Integer Y);
  void SetPixel16(Integer X, Integer Y, Word Value);
  Single GetPixel32f(Integer X, Integer Y);
  void SetPixel32f(Integer X, Integer Y, Single Value);
  Cardinal GetPixelCMYK(Integer X, Integer Y);
  void SetPixelCMYK(Integer X, Integer Y, Cardinal Value);
  TIERGBTriple GetPixel24(Integer X, Integer Y);
  void SetPixel24(Integer X, Integer Y, const TIERGBTriple& Value);
  TIERGBTriple* GetPixelPtr24(Integer X, Integer Y);
  TRGB48 GetPixel48(Integer X, Integer Y);
  void SetPixel48(Integer X, Integer Y, const TRGB48& Value);
  // Any format as an 8-bit colour.
  void GetPixelRGB(Integer X, Integer Y, TIERGBTriple& Color);
  TIERGBTriple GetPixelRGB(Integer X, Integer Y) {
    TIERGBTriple c;
    GetPixelRGB(X, Y, c);
    return c;
  }

  // ---- fills (Value is truncated; a TColor for the colour formats)
  void Fill(double Value);
  void FillRect(Integer X1, Integer Y1, Integer X2, Integer Y2, double Value);

  // ---- alpha channel
  Byte GetAlpha(Integer X, Integer Y);
  void SetAlpha(Integer X, Integer Y, Byte Value);
  // Created filled with 255 when missing; nil for an image that is itself an alpha channel.
  TIEBitmap* GetAlphaChannel();
  bool HasAlphaChannel() const { return FAlphaChannel != nullptr; }
  // The image takes Alpha as its alpha channel; the previous one goes back to the caller.
  std::unique_ptr<TIEBitmap> SetAlphaChannelRef(std::unique_ptr<TIEBitmap> Alpha);
  void RemoveAlphaChannel(bool Merge = false, TColor BackgroundColor = 0);
  bool IsAlphaChannel() const { return FIsAlphaChannel; }
  void SyncAlphaFull();

  // ---- content questions
  bool IsAllZero();
  bool IsGrayScale();

  // ---- canvas size
  void SetWidth(Integer NewWidth);
  void SetHeight(Integer NewHeight);
  void Resize(Integer NewWidth, Integer NewHeight, TColor BackgroundColor, Byte BackgroundAlpha,
              Integer HorizAlign, Integer VertAlign);
  void MoveRect(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer DstX, Integer DstY, TColor Color);
  // A rectangle of this image into Dest (same format, or ie1g into ie24RGB), clipped to both.
  void CopyRectTo(TIEBitmap& Dest, Integer SrcX, Integer SrcY, Integer DstX, Integer DstY, Integer Width,
                  Integer Height);

  // ---- pixel-format conversion (alpha channel kept)
  // Nothing when the format is already NewFormat, else ConvertTo.
  void SetPixelFormat(TIEPixelFormat NewFormat);
  // Converts the whole image in place, between any two formats (pairs without a rule of their own
  // through ie24RGB). ie1g is reached by OneBitMethod, ie8p from colour by a quantizer of
  // QuantizeColorCount colours. A conversion that fails leaves the image as it was.
  void ConvertTo(TIEPixelFormat NewFormat);

  // ---- drawing into another image
  // Draws the rectangle (SrcX, SrcY, SrcWidth, SrcHeight) of this image, any pixel format, into the
  // ie24RGB image Dest (rows valid together: ieMemory or ieTBitmap; an ieFile Dest is drawn row by
  // row) at (DstX, DstY, DstWidth, DstHeight), clipped to Dest and to UpdateRect (inclusive; null:
  // no limit). Tables: RowCache holds Dest's row addresses, ColumnMap and RowMap the source column
  // (row) of destination column x (row y) at entry x - DX (y - DY), DX and DY being the clipped
  // destination position. An empty table is built by the call; what the call built is emptied again
  // when FreeTables is True and otherwise left for the next call of the same geometry. Tables given
  // by the caller are only read. EnableAlpha: the alpha channel (unless Full) gives each pixel's
  // opacity, capped by Transparency (0..255). ReuseRows: a row showing the same source row as the row
  // above is copied from it whole (only for a solid background). Filter other than rfNone scales ie1g
  // and ie24RGB sources through the resampling kernels. Mode: blend mode of IEBlendPixel (ie24RGB and
  // ieRGB48). The source is read-only for the call; errors while drawing rows end the drawing quietly.
  void RenderToTIEBitmap(TIEBitmap& Dest, std::vector<Byte*>& RowCache, std::vector<Integer>& ColumnMap,
                         std::vector<Integer>& RowMap, const RECT* UpdateRect, Integer DstX, Integer DstY,
                         Integer DstWidth, Integer DstHeight, Integer SrcX, Integer SrcY, Integer SrcWidth,
                         Integer SrcHeight, bool EnableAlpha, bool ReuseRows, Integer Transparency,
                         TResampleFilter Filter, bool FreeTables, Byte Mode);
  // The same with tables of its own, no update rectangle, no row reuse, no filter and mode 0.
  void RenderToTIEBitmap(TIEBitmap& Dest, Integer DstX, Integer DstY, Integer DstWidth, Integer DstHeight,
                         Integer SrcX, Integer SrcY, Integer SrcWidth, Integer SrcHeight, bool EnableAlpha,
                         Integer Transparency);
  // Scaled copy of the rectangle (SrcX, SrcY, SrcWidth, SrcHeight), clipped to this image, into the
  // ie24RGB image Dest, nearest pixel or through Filter (1-bit and 24-bit pictures; other formats
  // leave Dest's pixels alone). Dest's alpha channel gets the smaller of the source alpha and
  // AlphaValue, or AlphaValue where the source has no alpha channel (or a Full one).
  void StretchRectTo(TIEBitmap& Dest, Integer DstX, Integer DstY, Integer DstWidth, Integer DstHeight, Integer SrcX,
                     Integer SrcY, Integer SrcWidth, Integer SrcHeight, TResampleFilter Filter, Byte AlphaValue);
  // RenderToTIEBitmap into a platform bitmap of 24 bits, wrapped for the call.
  void RenderToTBitmap(TBitmap& Bitmap, std::vector<Byte*>& RowCache, std::vector<Integer>& ColumnMap,
                       std::vector<Integer>& RowMap, const RECT* UpdateRect, Integer DstX, Integer DstY,
                       Integer DstWidth, Integer DstHeight, Integer SrcX, Integer SrcY, Integer SrcWidth,
                       Integer SrcHeight, bool EnableAlpha, bool ReuseRows, Integer Transparency,
                       TResampleFilter Filter, bool FreeTables, Byte Mode);
  // RenderToTIEBitmap with tables of its own, no update rectangle, EnableAlpha, no row reuse.
  void DrawToTIEBitmap(TIEBitmap& Dest, Integer DstX, Integer DstY, Integer DstWidth, Integer DstHeight,
                       Integer SrcX, Integer SrcY, Integer SrcWidth, Integer SrcHeight, Integer Transparency = 255,
                       TResampleFilter Filter = rfNone, Byte Mode = 0);
  void DrawToTBitmap(TBitmap& Bitmap, Integer DstX, Integer DstY, Integer DstWidth, Integer DstHeight,
                     Integer SrcX, Integer SrcY, Integer SrcWidth, Integer SrcHeight, Integer Transparency = 255,
                     TResampleFilter Filter = rfNone, Byte Mode = 0);
  // The rectangle of this image's alpha channel merged into Dest's (each created when missing),
  // keeping the larger byte; only what lies inside both images is touched.
  void MergeAlphaRectTo(TIEBitmap& Dest, Integer SrcX, Integer SrcY, Integer DstX, Integer DstY, Integer Width,
                        Integer Height);

  // ---- settings
  bool Full = false;                 // every pixel at the format's maximum (alpha: fully opaque)
  Int64 MemoryThreshold = 0;         // bytes; images above it at ieFile/ieMemory go to a temporary file
  Byte OneBitMethod = 1;             // conversions to ie1g: 0 ordered dithering, 1 threshold
  Integer QuantizeColorCount = 256;  // colours the quantizer builds for ie8p
  double RangeMin = 0, RangeMax = 0;
  Integer RedOffset = 0, GreenOffset = 0, BlueOffset = 0, FourthOffset = 0;
  bool AdjustEnabled = false;
  Integer Contrast = 0;
  // Allocator of the next memory block: 0 the memory manager, 1 global (zero-filled) memory,
  // 2 IEAutoAlloc. A block is always freed by the allocator that made it.
  Byte Allocator = 2;
  bool NeedsAllocation() const { return FNeedsAllocation; }
  // True: the next Allocate makes new storage even for the same size and format, and NeedsAllocation
  // turns False only then (the load guard learns so whether a reader began to fill the image).
  void SetNeedsAllocation(bool Value) { FNeedsAllocation = Value; }

 private:
  void Init();
  void AllocateStorage();
  bool KeepStorageFor(TIEBitmap& Source, bool KeepAlignment);
  void TakeLayoutOf(TIEBitmap& Source, bool TakeAlignment, bool FreeAlpha);
  void TakeTBitmapLayoutOf(TIEBitmap& Source);
  Int64 MemoryRowOffset(Integer Row) const;
  void ReleaseMappedRow();
  // The row for a per-pixel accessor. A file-backed row stays mapped while the accesses stay in it
  // (with the same access), instead of a whole row written and read back per pixel. Inline: it
  // runs once per pixel.
  Byte* PixelRow(Integer Row) {
    if (FLocation == ieMemory && FBits) return FBits + static_cast<Int64>(FRowLength) * (FHeight - 1 - Row);
    if (FLocation == ieFile && FMappedRow && FMappedRowIndex == Row && FMappedRowAccess == Access) return FMappedRow;
    return GetScanline(Row);
  }
  void FreeMemoryBlock();
  void CopyRowsFrom(TIEBitmap& Source);
  void CopyPaletteFrom(TIEBitmap& Source);
  // Moves the pixels into storage laid out anew at NewLocation with rows padded to NewRowAlignment;
  // when that storage cannot be had the image is left as it was and the error goes on.
  void Relayout(TIELocation NewLocation, Integer NewRowAlignment);
  void RefuseTBitmap(TIEPixelFormat Format) const;
  void ChangeStorageSize(Integer NewWidth, Integer NewHeight);
  void ConvertRows(TIEBitmap& Source);
  void ConvertRowsTo1Bit(TIEBitmap& Source);
  void ConvertRowsToPalette(TIEBitmap& Source);
  void ConvertRowsByQuantizer(TIEBitmap& Source);
  // The rectangle (SX, SY, SW, SH) scaled by Filter into a new DW x DH image (ie24RGB, or ie1g for a
  // projected 1-bit picture), with the alpha rectangle and its Full when WithAlpha.
  std::unique_ptr<TIEBitmap> ResampledRect(Integer SX, Integer SY, Integer SW, Integer SH, Integer DW, Integer DH,
                                           TResampleFilter Filter, bool WithAlpha);
  void RenderFiltered(TIEBitmap& Dest, std::vector<Byte*>& RowCache, const RECT* UpdateRect, Integer DX, Integer DY,
                      Integer DW, Integer DH, Integer SX, Integer SY, Integer SW, Integer SH, bool EnableAlpha,
                      bool ReuseRows, Integer Transparency, TResampleFilter Filter, Byte Mode);
  // ---- ieTBitmap
  void SyncTBitmap() {
    if (FLocation == ieTBitmap) SyncTBitmapIfChanged();
  }
  void SyncTBitmapIfChanged();
  void AllocateTBitmapStorage();
  void BuildRowTable();
  void EnsureTBitmap();
  void DropTBitmap();
  void ResizeTBitmap(Integer NewWidth, Integer NewHeight);
  void ConvertAtTBitmap(TIEPixelFormat NewFormat);
  void CopyRowsConverting(TIEBitmap& Source);
  void ReadTBitmapPalette(TBitmap& Bitmap, Integer Count);
  void CopyFromTBitmapHere(TBitmap& Bitmap);

  std::unique_ptr<TIEFileBuffer> FFileBuffer;
  Byte* FMappedRow = nullptr;
  Integer FMappedRowIndex = -1;  // the row FMappedRow holds, and the access it was mapped with
  Byte FMappedRowAccess = 0;
  std::unique_ptr<std::array<TIERGBTriple, 256>> FPalette;
  Integer FPaletteLength = 0;
  std::unique_ptr<TIEBitmap> FAlphaChannel;
  Byte* FBits = nullptr;
  void* FMemoryBlock = nullptr;
  Byte FBlockAllocator = 0;
  std::vector<Byte*> FMappedRows;
  std::vector<Integer> FMappedRowIndexes;
  Integer FWidth = 0, FHeight = 0, FBitCount = 0, FChannelCount = 0, FRowLength = 0;
  TIEPixelFormat FPixelFormat = ieNull;
  bool FIsAlphaChannel = false;
  TIELocation FLocation = ieFile;
  Integer FRowAlignment = 32;
  bool FNeedsAllocation = true;
  // ieTBitmap: the platform bitmap (owned unless encapsulated), its row addresses, and the bitmap
  // generation they were taken from.
  std::unique_ptr<TBitmap> FOwnedTBitmap;
  TBitmap* FTBitmap = nullptr;
  bool FTBitmapNotOwned = false;
  std::vector<Byte*> FRowTable;
  Cardinal FSyncedGeneration = 0;
  bool FSynced = false;
};

// Sets an image's Access for the length of a scope: read-only walks take iebaRead so file-backed
// rows are never written back, fills of a target iebaWrite so they are never read first.
class TIEAccessScope {
 public:
  TIEAccessScope(TIEBaseBitmap& Bitmap, Byte Mode) : FBitmap(Bitmap), FOld(Bitmap.Access) { Bitmap.Access = Mode; }
  ~TIEAccessScope() { FBitmap.Access = FOld; }
  TIEAccessScope(const TIEAccessScope&) = delete;
  TIEAccessScope& operator=(const TIEAccessScope&) = delete;

 private:
  TIEBaseBitmap& FBitmap;
  Byte FOld;
};
