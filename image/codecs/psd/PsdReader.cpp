// Reading PSD files: header, palette, resources, layer records and their channels, the merged image.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "image/codecs/IECodecIO.h"
#include "image/codecs/IEDataBounds.h"
#include "image/codecs/psd/PsdCodec.h"
#include "image/codecs/psd/PsdResources.h"
#include "image/codecs/psd/PsdRows.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/core/IEBitUtils.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/core/IEUtils.h"
#include "platform/rtl/CodePage.h"

namespace {

// Why the file is refused: it ends before what it announces, asks for more than it can hold, or
// contradicts itself.
struct EPsdRefused {
  TIEAbortKind Kind = TIEAbortKind::BadData;
  Int64 At = -1;
};

struct TPsdHeader {
  Integer Channels = 0, Height = 0, Width = 0, Depth = 0, Mode = 0;
};

// A channel's coding: compression code and the byte count of each row.
struct TPsdRows {
  Integer Code = 0;
  std::vector<Integer> Counts;
};

// What one layer record says before its channels are read.
struct TPsdRecord {
  Integer Top = 0, Left = 0, Bottom = 0, Right = 0;
  std::vector<std::pair<Integer, Int64>> Channels;  // id, data length
  Integer MaskTop = 0, MaskLeft = 0, MaskBottom = 0, MaskRight = 0;
  size_t Entry = 0;  // index of its layer in the list
};

class TPsdReader {
 public:
  TPsdReader(TStream& Stream, TIOParamsVals& IOParams, TIEIOProgressRec& Progress)
      : FStream(Stream), FParams(IOParams), FProgress(Progress), FStart(Stream.Position()), FSize(Stream.Size()) {}

  void Read(TIEBitmap* Bitmap, bool LoadLayers, TIEPsdLayerList* Layers) {
    FTarget = Bitmap;
    FLoadLayers = LoadLayers;
    FLayers = Layers;
    if (!ReadHeader()) return;
    FParams.Width = FHeader.Width;
    FParams.Height = FHeader.Height;
    FParams.BitsPerSample = FHeader.Depth;
    FParams.SamplesPerPixel = FHeader.Channels;
    FParams.SetDpiX(96);
    FParams.SetDpiY(96);
    ReadColorModeData();
    ReadResources();
    ReadLayerSection();
    if (FProgress.IsAborting()) return;
    if (!FTarget) return;
    if ((!FLoadLayers || !FLayers || FLayers->empty()) && !(FParams.GetExifThumbnail && FThumbnailTaken))
      ReadMergedImage();
    else
      PassMergedImage();
  }

 private:
  // ---- checked reads
  Int64 Remaining() const { return FSize - FStream.Position(); }
  [[noreturn]] void CutShort() const { throw EPsdRefused{TIEAbortKind::CutShort, FSize}; }
  void Need(Int64 Count) const {
    if (Count < 0) throw EPsdRefused{};
    if (Count > Remaining()) CutShort();
  }
  void Take(void* Buffer, Int64 Count) {
    Need(Count);
    if (!IEReadExact(FStream, Buffer, Count)) CutShort();
  }
  Word Get16() {
    Byte b[2];
    Take(b, 2);
    return IEGetBE16(b);
  }
  Cardinal Get32() {
    Byte b[4];
    Take(b, 4);
    return IEGetBE32(b);
  }
  void Skip(Int64 Count) {
    Need(Count);
    FStream.Seek(Count, soCurrent);
  }
  void SeekTo(Int64 Position) {
    if (Position < FStart) throw EPsdRefused{};
    if (Position > FSize) CutShort();
    FStream.SetPosition(Position);
  }

  bool ReadHeader() {
    Byte h[26];
    if (!IEReadExact(FStream, h, 26)) {
      IEAbortCutShort(FProgress, FStream);
      return false;
    }
    FHeader.Channels = IEGetBE16(h + 12);
    FHeader.Height = static_cast<Integer>(IEGetBE32(h + 14));
    FHeader.Width = static_cast<Integer>(IEGetBE32(h + 18));
    FHeader.Depth = IEGetBE16(h + 22);
    FHeader.Mode = IEGetBE16(h + 24);
    const bool good = std::memcmp(h, "8BPS", 4) == 0 && IEGetBE16(h + 4) == 1 && FHeader.Channels >= 1 &&
                      FHeader.Channels <= 24 && FHeader.Depth >= 1 && FHeader.Depth <= 16 && FHeader.Mode <= 9;
    if (!good) FProgress.Abort(TIEAbortKind::BadHeader);
    return good;
  }

  // The palette, only in its one form: 256 reds, 256 greens, 256 blues.
  void ReadColorModeData() {
    const Cardinal length = Get32();
    if (length != 768) {
      Skip(length);
      return;
    }
    Byte p[768];
    Take(p, 768);
    FColorTable.resize(256);
    for (Integer i = 0; i < 256; ++i) FColorTable[i] = IECreateRGB(p[i], p[256 + i], p[512 + i]);
  }

  void ReadResources() {
    const Int64 length = Get32();
    Need(length);
    const Int64 end = FStream.Position() + length;
    TPsdResourceContext context{FParams, FTarget, FTransparentIndex, FThumbnailTaken, FProgress};
    PsdReadResources(FStream, FStart, end, context);
    if (FThumbnailTaken) FLoadLayers = false;
    FStream.SetPosition(end);
  }

  // ---- layers
  void ReadLayerSection() {
    const Int64 sectionLength = Get32();
    if (sectionLength == 0) return;
    const Int64 p = FStream.Position();
    Need(sectionLength);
    const Int64 infoLength = Get32();
    const Int64 infoEnd = p + 4 + infoLength;
    if (infoEnd > p + sectionLength) throw EPsdRefused{};
    Integer count = 0;
    if (infoLength >= 2) count = std::abs(static_cast<SmallInt>(Get16()));
    // The records are read even when their layers are not: bytes added to or lost from the layer
    // section show only in their lengths, and the merged image after it would be read from the
    // wrong place.
    const bool load = FLayers && (count <= 1 || FLoadLayers);
    std::vector<TPsdRecord> records;
    for (Integer i = 0; i < count; ++i) {
      records.push_back(ReadRecord(load));
      if (FProgress.IsAborting()) return;
    }
    // The records and their channels' data fill the layer info; writers pad it by a byte or two
    // (ImageMagick counts a pad byte it does not write).
    Int64 dataEnd = FStream.Position();
    for (const TPsdRecord& r : records)
      for (const auto& channel : r.Channels) dataEnd += channel.second;
    if (dataEnd > infoEnd || dataEnd < infoEnd - 3) throw EPsdRefused{};
    if (!load) {
      SeekTo(p + sectionLength);
      return;
    }
    size_t masks = 0;  // entries inserted before the later records' layers
    for (size_t i = 0; i < records.size(); ++i) {
      ReadLayerChannels(records[i], masks);
      if (FProgress.ProgressMethod) FProgress.Report(static_cast<Integer>(i * 100 / records.size()));
    }
    // The global layer mask info says nothing the image keeps.
    SeekTo(p + sectionLength);
    DropEmptyLayers();
  }

  // Keep: the record's layer goes into the list (else only the record is read).
  TPsdRecord ReadRecord(bool Keep) {
    TPsdRecord r;
    r.Top = static_cast<Integer>(Get32());
    r.Left = static_cast<Integer>(Get32());
    r.Bottom = static_cast<Integer>(Get32());
    r.Right = static_cast<Integer>(Get32());
    const Integer channels = Get16();
    Need(Int64(channels) * 6);
    for (Integer c = 0; c < channels; ++c) {
      const Integer id = static_cast<SmallInt>(Get16());
      r.Channels.emplace_back(id, Get32());
    }
    Byte blend[12];
    Take(blend, 12);  // "8BIM", blend mode key, opacity, clipping, flags, filler
    if (std::memcmp(blend, "8BIM", 4) != 0) throw EPsdRefused{};
    TIEPsdLayer layer;
    if (Keep) layer.OwnedBitmap = std::make_unique<TIEBitmap>();
    layer.Bitmap = layer.OwnedBitmap.get();
    layer.PosX = r.Left;
    layer.PosY = r.Top;
    layer.Transparency = blend[8];
    layer.Cropped = blend[9] == 0;
    layer.Visible = (blend[10] & 2) == 0;

    const Int64 extra = Get32();
    Need(extra);
    const Int64 extraEnd = FStream.Position() + extra;
    const Int64 maskLength = Get32();
    if (maskLength > 0) {
      Need(maskLength);
      const Int64 maskEnd = FStream.Position() + maskLength;
      if (maskLength >= 16) {
        r.MaskTop = static_cast<Integer>(Get32());
        r.MaskLeft = static_cast<Integer>(Get32());
        r.MaskBottom = static_cast<Integer>(Get32());
        r.MaskRight = static_cast<Integer>(Get32());
      }
      FStream.SetPosition(maskEnd);
    }
    Skip(Get32());  // blending ranges
    const Integer nameLength = GetByte();
    AnsiString name(static_cast<size_t>(nameLength), '\0');
    Take(name.data(), nameLength);
    layer.Name = AnsiString(name.c_str());  // up to the first zero byte
    if (extraEnd < FStream.Position()) throw EPsdRefused{};  // the name runs past the record's extra data
    while ((extraEnd - FStream.Position()) % 4) Skip(1);
    ReadAdditionalInfo(extraEnd, layer);
    FStream.SetPosition(extraEnd);

    if (!Keep) return r;
    r.Entry = FLayers->size();
    FLayers->push_back(std::move(layer));
    return r;
  }

  // Blocks of signature, key, length and data up to End; of them only the whole (Unicode) name is kept.
  void ReadAdditionalInfo(Int64 End, TIEPsdLayer& Layer) {
    while (End - FStream.Position() >= 12) {
      Byte head[12];
      Take(head, 12);
      const Int64 length = IEGetBE32(head + 8);
      const Int64 start = FStream.Position();
      if (length > End - start) return;
      if (std::memcmp(head + 4, "luni", 4) == 0 && length >= 4) {
        const Int64 count = std::min<Int64>(Get32(), (length - 4) / 2);
        std::vector<Byte> text(static_cast<size_t>(count * 2));
        Take(text.data(), count * 2);
        std::u16string wide(static_cast<size_t>(count), u'\0');
        for (Int64 i = 0; i < count; ++i) wide[i] = static_cast<char16_t>(IEGetBE16(&text[i * 2]));
        Layer.Name = WideToAnsi(wide);
      }
      FStream.SetPosition(start + length);
    }
  }

  Integer GetByte() {
    Byte b;
    Take(&b, 1);
    return b;
  }

  void ReadLayerChannels(TPsdRecord& R, size_t& Masks) {
    const size_t entry = R.Entry + Masks;
    size_t mask = 0;
    for (const auto& [id, length] : R.Channels) {
      const Int64 start = FStream.Position();
      Need(length);
      if (id == -2) {
        if (!mask) {
          mask = entry + 1;
          ++Masks;
          TIEPsdLayer m;
          m.OwnedBitmap = std::make_unique<TIEBitmap>();
          m.Bitmap = m.OwnedBitmap.get();
          m.PosX = R.MaskLeft;
          m.PosY = R.MaskTop;
          m.IsMask = true;
          m.Visible = false;
          FLayers->insert(FLayers->begin() + static_cast<ptrdiff_t>(mask), std::move(m));
        }
        // Masks come at the file's depth and are kept as 8-bit grey.
        TIEBitmap& m = *(*FLayers)[mask].Bitmap;
        ReadLayerChannel(m, Int64(R.MaskRight) - R.MaskLeft, Int64(R.MaskBottom) - R.MaskTop, 1,
                         FHeader.Depth == 16 ? 16 : 8, 0, length);
        if (m.GetPixelFormat() == ie16g) m.SetPixelFormat(ie8g);
      } else {
        ReadLayerChannel(*(*FLayers)[entry].Bitmap, Int64(R.Right) - R.Left, Int64(R.Bottom) - R.Top, FHeader.Mode,
                         FHeader.Depth, id, length);
      }
      // Channels coded in ways not decoded here (ZIP) are passed over by their length.
      FStream.SetPosition(start + length);
    }
  }

  void ReadLayerChannel(TIEBitmap& Bitmap, Int64 Width, Int64 Height, Integer Mode, Integer Depth, Integer Id,
                        Int64 Length) {
    if (Length < 2) return;
    const Integer code = Get16();
    // Raw, packed, or ZIP (passed over); any other code is no coding at all.
    if (code > 3) throw EPsdRefused{};
    if (Width <= 0 || Height <= 0) return;
    TPsdRows rows;
    if (!ReadRowCounts(rows, code, 1, Width, Height, Depth, Length - 2, true)) return;
    size_t row = 0;
    DecodeChannel(Bitmap, static_cast<Integer>(Width), static_cast<Integer>(Height), Mode, Depth, Id, rows, row);
  }

  // The count table of Channels channels of Height rows; a raw channel's counts are the row length.
  // Accounted: Available is a length the file gives (a layer channel's); the merged image runs to
  // the end of the file, which gives no account of its length. False when the coding is not decoded.
  bool ReadRowCounts(TPsdRows& Rows, Integer Code, Integer Channels, Int64 Width, Int64 Height, Integer Depth,
                     Int64 Available, bool Accounted) {
    Rows.Code = Code;
    // Sides no image can have are refused before the products below could overflow.
    if (Width > IEMaxImageSide || Height > IEMaxImageSide) throw EPsdRefused{TIEAbortKind::TooLarge};
    // Data that cannot hold what the declared size takes: cut when their length runs past the end
    // of the file or, the merged image's, they run to it; else the header declares more than they
    // hold (the reason is given here). Raw rows and the count table are taken as they are, at any
    // size; packed rows only above the floor must be able to fill it.
    const Int64 cutAt = !Accounted || Available > Remaining() ? FSize : -1;
    auto hold = [&](Int64 Needed) {
      if (!IEDataHold(FProgress, Needed, Available, cutAt, Width * Height)) throw EPsdRefused{};
    };
    const Int64 n = Int64(Channels) * Height;
    const Int64 rowLength = (Width * Depth + 7) / 8;
    if (Code == 0) {
      hold(rowLength * n);
      Rows.Counts.assign(static_cast<size_t>(n), static_cast<Integer>(rowLength));
      return true;
    }
    if (Code != 1) return false;
    hold(n * 2);
    std::vector<Byte> table(static_cast<size_t>(n * 2));
    Take(table.data(), n * 2);
    Rows.Counts.resize(static_cast<size_t>(n));
    Int64 total = 0;
    for (Int64 i = 0; i < n; ++i) total += Rows.Counts[i] = IEGetBE16(&table[i * 2]);
    // The counts are the file's account of the rows' data: past the end of the file it was cut;
    // past the channel's own length the two disagree.
    if (total > Remaining()) CutShort();
    if (total > Available - n * 2) throw EPsdRefused{};
    if (!IEDataCanFill(FProgress, rowLength * n, IELargestDecoded(TIECoding::PackBits, total), -1, Width * Height))
      throw EPsdRefused{};
    return true;
  }

  // Rows 0 .. Height - 1 of channel Id into Bitmap, counts from Row on.
  void DecodeChannel(TIEBitmap& Bitmap, Integer Width, Integer Height, Integer Mode, Integer Depth, Integer Id,
                     const TPsdRows& Rows, size_t& Row) {
    const TIEPixelFormat format = PsdPixelFormat(Mode, Depth);
    if (format == ieNull) return;
    const TPsdChannelPlace place = PsdChannelPlace(Mode, Id);
    if ((Bitmap.GetWidth() != Width || Bitmap.GetHeight() != Height || Bitmap.GetPixelFormat() != format) &&
        !IEAllocateChecked(Bitmap, Width, Height, format, FProgress))
      throw EPsdRefused{TIEAbortKind::TooLarge};
    const bool indexed = format == ie8p && place.Kind == TPsdChannelPlace::Color;
    if (indexed) SetPalette(Bitmap);
    const Integer rowLength = IEBitmapRowLen(Width, Depth, 8);
    std::vector<Byte> line(static_cast<size_t>(rowLength)), packed;
    for (Integer y = 0; y < Height; ++y) {
      const Integer count = Rows.Counts[Row++];
      if (Rows.Code == 0) {
        Take(line.data(), std::min(count, rowLength));
      } else {
        packed.resize(count);
        Take(packed.data(), count);
        // Runs that end before the row does leave pixels no data gave.
        if (PsdUnpackBits(packed.data(), count, line.data(), rowLength) < rowLength)
          throw EPsdRefused{TIEAbortKind::BadData};
      }
      PsdStoreRow(Bitmap, y, line.data(), Depth, place);
      if (indexed && FTransparentIndex >= 0) {
        Byte* a = Bitmap.GetAlphaChannel()->GetScanline(y);
        for (Integer x = 0; x < Width; ++x) a[x] = line[x] == FTransparentIndex ? 0 : 255;
      }
    }
  }

  // The colour table, or a grey ramp when the file has none.
  void SetPalette(TIEBitmap& Bitmap) {
    for (Integer i = 0; i < 256; ++i)
      Bitmap.SetPaletteColor(i, FColorTable.empty() ? IECreateRGB(i, i, i) : FColorTable[i]);
  }

  // Layers with no pixels go, and their masks with them.
  void DropEmptyLayers() {
    TIEPsdLayerList& list = *FLayers;
    for (size_t i = 0; i < list.size();) {
      if (!list[i].Bitmap->IsEmpty()) {
        ++i;
        continue;
      }
      const bool maskFollows = !list[i].IsMask && i + 1 < list.size() && list[i + 1].IsMask;
      list.erase(list.begin() + static_cast<ptrdiff_t>(i), list.begin() + static_cast<ptrdiff_t>(i + 1 + maskFollows));
    }
  }

  void ReadMergedImage() {
    const Integer code = Get16();
    // A load that makes no image is no success: ZIP is not decoded, other codes are damage.
    if (code > 3) throw EPsdRefused{};
    if (FHeader.Width <= 0 || FHeader.Height <= 0) throw EPsdRefused{TIEAbortKind::NoImage};
    if (PsdPixelFormat(FHeader.Mode, FHeader.Depth) == ieNull) throw EPsdRefused{TIEAbortKind::Unsupported};
    TPsdRows rows;
    if (!ReadRowCounts(rows, code, FHeader.Channels, FHeader.Width, FHeader.Height, FHeader.Depth, Remaining(), false))
      throw EPsdRefused{TIEAbortKind::Unsupported};
    size_t row = 0;
    for (Integer c = 0; c < FHeader.Channels; ++c)
      DecodeChannel(*FTarget, FHeader.Width, FHeader.Height, FHeader.Mode, FHeader.Depth, c, rows, row);
    EndOfFileHere();
  }

  // The merged image's coding and length where the layers stand for it: it must still end the file.
  void PassMergedImage() {
    const Integer code = Get16();
    if (code > 3) throw EPsdRefused{};
    const Int64 n = Int64(FHeader.Channels) * std::max(FHeader.Height, 0);
    Int64 length = 0;
    if (code == 0) {
      length = n * ((Int64(std::max(FHeader.Width, 0)) * FHeader.Depth + 7) / 8);
    } else if (code == 1) {
      Need(n * 2);
      std::vector<Byte> table(static_cast<size_t>(n * 2));
      Take(table.data(), n * 2);
      for (Int64 i = 0; i < n; ++i) length += IEGetBE16(&table[i * 2]);
    } else {
      return;  // ZIP data give no length of their own
    }
    Skip(length);
    EndOfFileHere();
  }

  // The merged image is the rest of the file: bytes after it are those the sections before it
  // lost or gained, which moved it.
  void EndOfFileHere() const {
    if (FStream.Position() != FSize) throw EPsdRefused{};
  }

  TStream& FStream;
  TIOParamsVals& FParams;
  TIEIOProgressRec& FProgress;
  const Int64 FStart, FSize;
  TPsdHeader FHeader;
  std::vector<TIERGBTriple> FColorTable;
  Integer FTransparentIndex = -1;
  TIEBitmap* FTarget = nullptr;
  bool FLoadLayers = false;
  TIEPsdLayerList* FLayers = nullptr;
  bool FThumbnailTaken = false;
};

// Every image but bilevel ones as ie24RGB, unless the file's own format is asked for.
void ToDisplayFormat(TIEBitmap& Bitmap) {
  const TIEPixelFormat f = Bitmap.GetPixelFormat();
  if (!Bitmap.IsEmpty() && f != ie24RGB && f != ie1g) Bitmap.SetPixelFormat(ie24RGB);
}

}

void ReadPsdStream(TStream& Stream, TIEBitmap& Image, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                   const TIEReadOptions& Options) {
  TIEBitmap* const Bitmap = Options.ParamsOnly ? nullptr : &Image;
  const bool LoadLayers = Options.LoadLayers;
  TIEPsdLayerList* const Layers = Options.Layers;
  if (Progress.ProgressMethod) Progress.Report(0);
  // A bitmap over a platform bitmap takes the pixels at the end, in one piece.
  std::unique_ptr<TIEBitmap> temporary;
  TIEBitmap* target = Bitmap;
  if (Bitmap && Bitmap->GetLocation() == ieTBitmap) {
    temporary = std::make_unique<TIEBitmap>();
    target = temporary.get();
  }
  TPsdReader reader(Stream, IOParams, Progress);
  try {
    reader.Read(target, LoadLayers, Layers);
  } catch (const EPsdRefused& e) {
    Progress.Abort(e.Kind, e.At);
  }
  if (!IOParams.NativePixelFormat) {
    if (Layers)
      for (TIEPsdLayer& layer : *Layers)
        if (!layer.IsMask) ToDisplayFormat(*layer.Bitmap);
    if (target) ToDisplayFormat(*target);
  }
  if (temporary) Bitmap->Assign(*temporary);
}
