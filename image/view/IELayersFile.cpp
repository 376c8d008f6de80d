/*
 * Saves all layers of a view as one block and loads them back. The block holds a 25-byte head
 * (magic, version, image format, count), then a record of properties per layer, then the images,
 * which the records point to by stream offset. Saving writes the records with empty offsets and
 * fills each in when its image's place is known. Loading has two steps: Read checks the block and
 * loads everything into its own list, and PutInto then replaces the view's layers. So a damaged
 * image is found before the view's layers are touched.
 */
#include "image/view/IELayersFile.h"

#include <cstring>
#include <new>

#include "image/io/TIEImageIO.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/bitmap/IEBitmapRaw.h"
#include "image/model/streams/ZLibStreams.h"
#include "image/view/IEVBlockIO.h"
#include "image/view/TIELayer.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/MemoryStream.h"

namespace {
using TLayersReader = TIEVBlockReader<EIELayersError>;
constexpr char kMagic[] = "IEIMAGELAYERS";
constexpr Integer kVersion = 6;

// One layer's stored properties; Has* tell which the block's version holds.
struct TLayerRecord {
  bool Visible, VisibleBox, Cropped, Locked, MagnifyEnabled, UseResampleFilter = false, IsMask = false;
  bool Selectable = true, DrawOuter = false;
  Integer Transparency, PosX, PosY, Width, Height;
  double MagnifyRate;
  Byte MagnifyStyle, MagnifySource = 1, BlendMode, ResampleFilter = 0;
  AnsiString Name;
  std::vector<Byte> UserData;
  Int64 Offset = 0;
};

// The smallest record a version writes: the fields from version 1, 3, 4 and 6 and the offset.
Int64 MinRecordSize(Integer Version) {
  // The two 4-byte lengths of name and user data count here, but not their contents. The sums are
  // 43 bytes for version 1, 55 for 3, 56 for 4 and 57 for 6.
  Int64 n = 1 + 1 + 4 + 4 + 4 + 1 + 1 + 1 + 8 + 1 + 1 + 4 + 4 + 8;
  if (Version >= 3) n += 1 + 1 + 1 + 4 + 4 + 1;
  if (Version >= 4) n += 1;
  if (Version >= 6) n += 1;
  return n;
}

// The order of the reads is the stored layout, and it must match what IELayersSaveToStream writes.
// A field added by a later version may sit in the middle, as MagnifySource does, so each needs its
// own version test.
TLayerRecord ReadRecord(TLayersReader& r, Integer v) {
  TLayerRecord l;
  l.Visible = r.Bool();
  l.VisibleBox = r.Bool();
  l.Transparency = r.I32();
  l.PosX = r.I32();
  l.PosY = r.I32();
  l.Cropped = r.Bool();
  l.Locked = r.Bool();
  l.MagnifyEnabled = r.Bool();
  l.MagnifyRate = r.F64();
  l.MagnifyStyle = r.U8();
  if (v >= 3) l.MagnifySource = r.U8();
  l.BlendMode = r.U8();
  l.Width = r.I32();
  l.Height = r.I32();
  if (v >= 3) {
    l.ResampleFilter = r.U8();
    l.UseResampleFilter = r.Bool();
    l.Name = r.Str(r.Length());
    l.UserData = r.Array<Byte>(r.Length());
    l.IsMask = r.Bool();
  }
  if (v >= 4) l.Selectable = r.Bool();
  if (v >= 6) l.DrawOuter = r.Bool();
  // The low half goes through an unsigned type so that it is not sign-extended: 0x80000000 must
  // add 2147483648, not subtract it.
  const Cardinal low = static_cast<Cardinal>(r.I32());
  const Cardinal high = static_cast<Cardinal>(r.I32());
  l.Offset = static_cast<Int64>(low) + (static_cast<Int64>(high) << 32);
  return l;
}

// Fields that the block's version lacks are not assigned, so the layer keeps what it had.
void ApplyRecord(const TLayerRecord& l, TIELayer& layer, Integer v) {
  layer.Visible = l.Visible;
  layer.VisibleBox = l.VisibleBox;
  layer.Transparency = l.Transparency;
  layer.PosX = l.PosX;
  layer.PosY = l.PosY;
  layer.Cropped = l.Cropped;
  layer.Locked = l.Locked;
  layer.Magnify.Enabled = l.MagnifyEnabled;
  layer.Magnify.Rate = l.MagnifyRate;
  layer.Magnify.Style = l.MagnifyStyle;
  layer.BlendMode = l.BlendMode;
  layer.Width = l.Width;
  layer.Height = l.Height;
  if (v >= 3) {
    layer.Magnify.Source = l.MagnifySource;
    layer.ResampleFilter = static_cast<TResampleFilter>(l.ResampleFilter);
    layer.UseResampleFilter = l.UseResampleFilter;
    layer.Name = l.Name;
    if (layer.UserDataLen > 0) std::free(layer.UserData);
    // Pointer and length are reset before the allocation, so if it fails the layer does not point
    // at freed memory. The new buffer comes from malloc because it is released with free, as
    // above.
    layer.UserData = nullptr;
    layer.UserDataLen = 0;
    if (!l.UserData.empty()) {
      layer.UserData = std::malloc(l.UserData.size());
      if (layer.UserData == nullptr) throw std::bad_alloc();
      std::memcpy(layer.UserData, l.UserData.data(), l.UserData.size());
      layer.UserDataLen = static_cast<Integer>(l.UserData.size());
    }
    layer.IsMask = l.IsMask;
  }
  if (v >= 4) layer.Selectable = l.Selectable;
  if (v >= 6) layer.DrawOuter = l.DrawOuter;
  layer.SetDrawnRect(0, 0, 0, 0);
}

// Reads the raw form of one layer image at the stream's position into Bitmap; false when it
// cannot be read.
bool ReadRawLayerImage(TStream& Stream, TIEBitmap& Bitmap) {
  TLayersReader r(Stream, "Damaged layers block", Stream.Size() - Stream.Position());
  const Integer size = r.Length();
  TMemoryStream packed;
  // The packed bytes are copied out first so that the decompressor cannot read past them. The
  // stream then stands at the end of this image, where Read takes the lower bound for the next
  // offset.
  packed.CopyFrom(&Stream, size);
  packed.SetPosition(0);
  TZDecompressionStream z(&packed);
  try {
    return LoadRAWFromStream(Bitmap, &z);
  } catch (const EZLibError&) {
    return false;
  }
}

// Reads one layer image in a file format into Image, with the view's choice of pixel formats and
// its progress events; false when it could not be read.
bool ReadLayerImage(TIEImageView& View, TStream& Stream, Integer Format, bool IsMask, TIEBitmap& Image) {
  TIEImageIO io(nullptr);
  io.SetAttachedIEBitmap(&Image);
  // A mask keeps its stored pixel format whatever the view's setting.
  io.SetNativePixelFormat(IsMask || View.GetIO()->GetNativePixelFormat());
  io.OnProgress = View.GetOnProgress();
  io.OnFinishWork = View.GetOnFinishWork();
  try {
    io.LoadFromStreamFormat(Stream, Format);
  } catch (const EOutOfMemory&) {
    throw;
  } catch (const Exception&) {
    return false;
  }
  // Memory that ran out is no fault of the file.
  if (io.Aborting && io.AbortReason.Kind == TIEAbortKind::TooLarge) throw EOutOfMemory("Out of memory");
  return !io.Aborting && !Image.IsEmpty();
}

// Bits per sample and samples per pixel that describe a layer image of this pixel format.
void SetSampleLayout(TIOParamsVals& Params, TIEPixelFormat Format) {
  // ie1g gives 1 bit and 1 sample, ie8g 8 bits and 1 sample, and any other format 8 bits and 3
  // samples.
  Params.BitsPerSample = Format == ie1g ? 1 : 8;
  Params.SamplesPerPixel = (Format == ie1g || Format == ie8g) ? 1 : 3;
}
// The own component describes the loaded image by layer 0.
void FinishLoad(TIEImageView& View) {
  if (TIEImageIO* io = View.OwnIO()) {
    TIEBitmap& base = *View.GetLayer(0)->Bitmap;
    io->IOParams().Width = base.GetWidth();
    io->IOParams().Height = base.GetHeight();
    SetSampleLayout(io->IOParams(), base.GetPixelFormat());
  }
  View.Update();
}
}  // namespace

void IELayersSaveToStream(TIEImageView& View, TStream& Stream, Integer Format) {
  // The changed value goes into the head too, so loading asks for the format that was really
  // written.
  if (Format == 1) Format = 8;
  const Integer count = View.GetLayersCount();
  TIEVBlockWriter w(Stream);
  // 13 bytes, without the string's closing zero; Read compares the same 13.
  w.Bytes(kMagic, 13);
  w.I32(kVersion);
  w.I32(Format);
  w.I32(count);
  std::vector<Int64> offsetAt(count);
  for (Integer i = 0; i < count; ++i) {
    TIELayer& l = *View.GetLayer(i);
    w.U8(l.Visible), w.U8(l.VisibleBox);
    w.I32(l.Transparency), w.I32(l.PosX), w.I32(l.PosY);
    w.U8(l.Cropped), w.U8(l.Locked);
    w.U8(l.Magnify.Enabled), w.F64(l.Magnify.Rate), w.U8(l.Magnify.Style), w.U8(l.Magnify.Source);
    w.U8(l.BlendMode);
    w.I32(l.Width), w.I32(l.Height);
    w.U8(static_cast<Byte>(l.ResampleFilter)), w.U8(l.UseResampleFilter);
    w.Str(l.Name);
    // A missing pointer or a length below 1 is stored as 0, so the length never promises bytes
    // that do not follow.
    const Integer userLen = l.UserDataLen > 0 && l.UserData ? l.UserDataLen : 0;
    w.I32(userLen);
    if (userLen > 0) w.Bytes(l.UserData, userLen);
    w.U8(l.IsMask), w.U8(l.Selectable), w.U8(l.DrawOuter);
    // The writer holds bytes back, so the stream's position is the offset field's place only after
    // a flush.
    w.Flush();
    offsetAt[i] = Stream.Position();
    w.I32(0), w.I32(0);  // the image offset, filled in below
  }
  w.Flush();
  const Integer wasCurrent = View.LayersCurrent();
  for (Integer i = 0; i < count; ++i) {
    TIEBitmap& bitmap = *View.GetLayer(i)->Bitmap;
    const Int64 at = Stream.Position();
    Stream.SetPosition(offsetAt[i]);
    // The low half is written first, as ReadRecord expects: an offset of 0x100000010 is stored as
    // 16, then 1.
    const Cardinal low = static_cast<Cardinal>(at & 0xFFFFFFFF), high = static_cast<Cardinal>(at >> 32);
    Stream.WriteBuffer(&low, 4);
    Stream.WriteBuffer(&high, 4);
    Stream.SetPosition(at);
    if (Format == -1) {
      TMemoryStream packed;
      {
        TZCompressionStream z(&packed, TZCompressionLevel::zcDefault);
        SaveRAWToStream(bitmap, &z);
        // The compressor must finish before the size is taken, or the tail of the data would be
        // missing.
        z.Finish();
      }
      const Integer size = static_cast<Integer>(packed.Size());
      Stream.WriteBuffer(&size, 4);
      Stream.WriteBuffer(packed.Memory(), size);
      continue;
    }
    // Each layer is written by the view's own component as the current image.
    View.SetLayersCurrentForIO(i);
    // The component is fetched after the layer switch, as it is to save that layer's image.
    TIEImageIO& io = *View.GetIO();
    SetSampleLayout(io.IOParams(), bitmap.GetPixelFormat());
    io.SaveToStream(Stream, Format);
    if (io.Aborting) {
      // The view's current layer is put back before the error leaves.
      View.SetLayersCurrentForIO(wasCurrent);
      throw EIELayersError("A layer image could not be written");
    }
  }
  View.SetLayersCurrentForIO(wasCurrent);
}

// A layer waiting between Read and PutInto: its properties and its loaded image, owned by the
// block.
struct TIELayersBlock::TLayer {
  TLayerRecord Record;
  TIEBitmap Image;
};

TIELayersBlock::TIELayersBlock() = default;
TIELayersBlock::~TIELayersBlock() = default;

bool TIELayersBlock::Read(TIEImageView& View, TStream& Stream) {
  FLayers.clear();
  const Int64 start = Stream.Position();
  Byte head[25];
  if (Stream.Read(head, 25) != 25 || std::memcmp(head, kMagic, 13) != 0) {
    // A stream that holds no layers block is handed back at its starting position, so the caller
    // can try another reading.
    Stream.SetPosition(start);
    return false;
  }
  Integer format, count;
  std::memcpy(&FVersion, head + 13, 4);
  std::memcpy(&format, head + 17, 4);
  std::memcpy(&count, head + 21, 4);
  if (FVersion <= 0) {
    FinishLoad(View);
    return false;
  }
  // Everything the block claims is checked before an image is read.
  const Int64 size = Stream.Size();
  TLayersReader r(Stream, "Damaged layers block", size - Stream.Position());
  // Checked before the vector is allocated, so a false count cannot ask for huge memory. With
  // version 6 and 570 bytes left, at most 10 layers pass. The 64-bit product cannot overflow.
  if (count < 1 || static_cast<Int64>(count) * MinRecordSize(FVersion) > size - Stream.Position())
    r.Fail("a layer count beyond its data");
  std::vector<TLayer> layers(static_cast<std::size_t>(count));
  for (TLayer& layer : layers) {
    layer.Record = ReadRecord(r, FVersion);
    // An image can start neither inside the records read so far nor at or past the stream's end.
    if (layer.Record.Offset < Stream.Position() || layer.Record.Offset >= size) r.Fail("an image offset outside the block");
  }
  Int64 imagesEnd = 0;
  for (TLayer& layer : layers) {
    // Each image lies after the one before it: two layers never read the same bytes.
    if (layer.Record.Offset < imagesEnd) r.Fail("image offsets that overlap");
    Stream.SetPosition(layer.Record.Offset);
    const bool read = format == -1 ? ReadRawLayerImage(Stream, layer.Image)
                                   : ReadLayerImage(View, Stream, format, layer.Record.IsMask, layer.Image);
    if (!read) return false;
    imagesEnd = Stream.Position();
  }
  // The list is filled only when every image has loaded; after a failure it stays empty.
  FLayers = std::move(layers);
  return true;
}

// Call it only after Read returned true: with an empty list it would still remove every layer
// above the first.
void TIELayersBlock::PutInto(TIEImageView& View) {
  // Removal runs from the top so that the remaining indexes stay valid. Layer 0 is kept and takes
  // the first record.
  for (Integer i = View.GetLayersCount() - 1; i >= 1; --i) View.LayersRemove(i);
  for (std::size_t i = 0; i < FLayers.size(); ++i) {
    const Integer index = static_cast<Integer>(i);
    if (index > 0) View.LayersAdd();
    ApplyRecord(FLayers[i].Record, *View.GetLayer(index), FVersion);
    // A layer that is not selectable gets its image too: it must not land in the layer below.
    View.SetLayersCurrentForIO(index);
    // The pixels move without a second load, which leaves the block's images used up; the list is
    // cleared after the loop.
    FLayers[i].Image.MoveStorageTo(*View.GetLayer(index)->Bitmap);
  }
  FLayers.clear();
  FinishLoad(View);
}

bool IELayersLoadFromStream(TIEImageView& View, TStream& Stream) {
  TIELayersBlock block;
  if (!block.Read(View, Stream)) return false;
  block.PutInto(View);
  return true;
}
