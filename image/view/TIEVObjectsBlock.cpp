// The objects block: written and read by the view, kept by the object undo, embedded in the
// layers-and-objects file.
#include <cstring>

#include "image/io/TIEImageIO.h"
#include "image/model/streams/ZLibStreams.h"
#include "image/view/IEVBlockIO.h"
#include "image/view/TIEVObjectStore.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/MemoryStream.h"

namespace {
using TObjReader = TIEVBlockReader<EIEVObjectsError>;
// Versions are compared as characters in ASCII order, so '9' < ':' < ';' < '<' < '=' < '?' < '@' <
// 'A'. Raising this letter also means raising the upper bound 'N' that LoadObjectsFromStream
// tests.
constexpr char kVObjectsBlockVersion = 'N';
// Fonts go to the stream as the raw bytes of the structure, so the asserts below stop a build
// whose layout would no longer match stored blocks.
constexpr Integer kLogFontSize = 60;
static_assert(sizeof(LOGFONTA) == kLogFontSize);
static_assert(sizeof(TIEMemoFormat) == 280);

// Shared by writer and reader, so both agree on which kinds carry the text group. Memos, rulers
// and angles store their fonts in groups of their own.
bool HasText(TIEVObjectKind k) { return k == iekTEXT || k == iekLINELABEL || k == iekEXTENDED; }

// One presence byte, then the 60 bytes only if there is a font; ReadOptionalFont is the
// counterpart.
void WriteFont(TIEVBlockWriter& w, const std::optional<LOGFONTA>& Font) {
  w.U8(Font ? 1 : 0);
  if (Font) w.Bytes(&*Font, kLogFontSize);
}

// Expects no presence byte. Rulers of versions '5' to '@' are stored that way and call this
// directly.
LOGFONTA ReadFont(TObjReader& r) {
  LOGFONTA lf;
  r.Bytes(&lf, kLogFontSize);
  lf.lfFaceName[LF_FACESIZE - 1] = 0;  // a face name from the file may lack its terminator
  return lf;
}

std::optional<LOGFONTA> ReadOptionalFont(TObjReader& r) {
  if (!r.Bool()) return std::nullopt;
  return ReadFont(r);
}

void ReadAlphaStream(TObjReader& r, TStream& Source, TIEBitmap& Bitmap) {
  const Integer length = r.I32();
  r.Check(length, 1);
  std::vector<Byte> packed = r.Array<Byte>(length);
  TIEBitmap* alpha = Bitmap.GetAlphaChannel();
  const Integer rowLen = alpha->GetRowLen(), height = alpha->GetHeight();
  // The product is taken in 64 bits and capped at 1 << 26 before the cast, so huge dimensions
  // cannot overflow the Integer argument.
  std::vector<Byte> rows =
      ZDecompressBuffer(packed.data(), length, static_cast<Integer>(std::min<Int64>(Int64(rowLen) * height, 1 << 26)));
  // Must come before the copy, which reads rowLen * height bytes from rows without further tests.
  if (static_cast<Int64>(rows.size()) < static_cast<Int64>(rowLen) * height)
    r.Fail("an alpha channel shorter than its image");
  // Stored from the last row index down to row 0.
  for (Integer i = 0; i < height; ++i)
    std::memcpy(alpha->GetScanline(height - 1 - i), rows.data() + static_cast<size_t>(i) * rowLen, rowLen);
  // The rows were written straight through the scanlines, so the channel's Full mark is cleared by
  // hand.
  alpha->Full = false;
}
}  // namespace

// ---------------------------------------------------------------- writing

void TIEVObjectStore::SaveObjectToStream(TStream& Stream, hobj h) {
  // Paired with the call in TGiveBack's destructor, which also runs when a write throws.
  LendEditorData(true);
  struct TGiveBack {
    TIEVObjectStore& Store;
    ~TGiveBack() { Store.LendEditorData(false); }
  } giveBack{*this};
  TIEVBlockWriter w(Stream);
  // The order of fields here is the format: LoadObjectAt must read the same sequence for version
  // 'N'. A new field needs a new version letter and a version test there.
  auto one = [&](hobj handle) {
    const TIEVObjRecord& o = FObjects[handle];
    w.I32(handle);
    w.I32(o.X1), w.I32(o.Y1), w.I32(o.X2), w.I32(o.Y2);
    w.U8(o.Kind);
    w.U8(o.KeepAspect);
    w.U8(o.SoftShadow.Enabled);
    w.F64(o.SoftShadow.Radius);
    w.I32(o.SoftShadow.OffsetX), w.I32(o.SoftShadow.OffsetY);
    w.Str(o.Name);
    w.I32(o.Tag);
    w.I32(o.PenColor), w.U8(static_cast<Byte>(o.PenStyle)), w.I32(o.PenWidth);
    w.I32(o.BrushColor), w.U8(static_cast<Byte>(o.BrushStyle));
    w.U8(o.Style);
    w.I32(o.Opacity);
    w.U8(o.Highlight);
    // A size without a pointer, or a pointer without a positive size, is written as 0, so the
    // stored length always matches the bytes that follow.
    const Integer userSize = o.UserDataSize > 0 && o.UserData ? o.UserDataSize : 0;
    w.I32(userSize);
    if (userSize > 0) w.Bytes(o.UserData, userSize);
    // A container's nested objects are not kept: it is written with none, as its reader expects.
    if (o.Kind == iekNONE) w.I32(0);
    if (o.Kind == iekLINELABEL) w.I32(o.LabelBrushColor), w.U8(static_cast<Byte>(o.LabelBrushStyle)), w.U8(o.LabelPosition);
    if (o.Kind == iekLINE || o.Kind == iekLINELABEL)
      w.U8(o.BeginShape), w.U8(o.EndShape), w.I32(o.ShapeWidth), w.I32(o.ShapeHeight);
    if (o.Kind == iekARC) w.F64(o.ArcStart), w.F64(o.ArcEnd);
    if (o.Kind == iekBITMAP) {
      w.I32(o.BitmapIndex), w.U8(o.BitmapFrame);
      // Stands for the empty string the reader takes here from version 'F' on.
      w.I32(0);
    }
    if (HasText(o.Kind)) {
      w.U8(o.TextAlign), w.U8(o.TextAutoSize);
      // A missing text is stored as an empty one, so after loading these kinds have a text that is
      // set but empty.
      w.Str(o.Text ? *o.Text : AnsiString());
      WriteFont(w, o.Font);
      // With a count of 0 neither points nor character angle follow; the reader skips both on the
      // same test.
      w.I32(o.CurveCount());
      if (o.CurveCount() > 0) {
        for (const auto& p : o.CurvePoints) w.F64(p.X), w.F64(p.Y);
        w.I32(o.CurveCharAngle);
      }
    }
    if (o.Kind == iekMEMO) {
      const AnsiString text = o.Text ? *o.Text : AnsiString();
      w.Str(text);
      WriteFont(w, o.Font);
      w.U8(o.MemoCharFormats ? 1 : 0);
      if (o.MemoCharFormats) {
        // The reader takes exactly one index per character, so a short list is padded with 0 and a
        // long one cut. Five characters with three indices give those three, then 0, 0.
        for (size_t i = 0; i < text.size(); ++i) w.I32(i < o.MemoCharFormats->size() ? (*o.MemoCharFormats)[i] : 0);
      }
      const Integer f = o.MemoFormats ? static_cast<Integer>(o.MemoFormats->size()) : 0;
      w.I32(f);
      for (Integer i = 0; i < f; ++i) w.Bytes((*o.MemoFormats)[i].data(), 280);
      w.U8(o.MemoFixedFormat), w.U8(o.TextAutoSize);
      w.I32(o.MemoLineSpacing), w.I32(o.MemoBorderColor), w.U8(static_cast<Byte>(o.MemoBorderStyle));
      w.U8(o.TextAlign), w.I32(o.MemoFixedCharHeight);
      w.U8(o.MemoHasBitmap);
      if (o.MemoHasBitmap) w.I32(o.BitmapIndex), w.U8(o.BitmapFrame);
      for (double m : o.MemoMargins) w.F64(m);
      w.U8(static_cast<Byte>(o.MemoBackStyle));
    }
    // Written for containers too: there it follows the nested count, where the reader takes and
    // drops one byte from version 'J' on.
    w.U8(o.TextEditable);
    if (o.Kind == iekRULER) {
      w.U8(o.MeasureUnit), w.U8(o.RulerType);
      WriteFont(w, o.Font);
    }
    if (o.Kind == iekPOLYLINE) {
      w.I32(o.PolyCount());
      for (const auto& p : o.PolyPoints) w.I32(p.x), w.I32(p.y);
      w.I32(o.PolyBox.left), w.I32(o.PolyBox.top), w.I32(o.PolyBox.right), w.I32(o.PolyBox.bottom);
      w.U8(o.PolyClosed);
    }
    if (o.Kind == iekANGLE) {
      for (const auto& p : o.AnglePoints) w.I32(p.x), w.I32(p.y);
      WriteFont(w, o.Font);
    }
    if (o.Kind == iekEXTENDED) {
      // The reader recreates the object from its class name, so one without a name is stored as
      // not attached.
      const bool attached = o.Attached && !o.Attached->ClassName.empty();
      w.U8(attached);
      if (attached) {
        w.Str(o.Attached->ClassName);
        // The attached object writes to Stream directly, so what w still holds must go out first
        // or the bytes would land in the wrong order.
        w.Flush();
        o.Attached->SaveToStream(Stream);
      }
    }
  };
  // Both special handles write the whole store, in draw order rather than by handle.
  if (h == IEV_ALL_OBJECTS || h == IEV_CONTAINER) {
    for (hobj d : FDrawOrder) one(d);
  } else if (h >= 0 && h < ObjectsCount()) {
    // A handle out of range writes nothing and raises nothing.
    one(h);
  }
  w.Flush();
}

void TIEVObjectStore::SaveObjectsToStream(TStream& Stream) {
  // Runs before the slot count and the objects' bitmap indices are written, so both describe the
  // same slot list.
  PackBitmaps();
  // The block may be embedded in a larger stream, so the size is measured and patched relative to
  // this position.
  const Int64 start = Stream.Position();
  {
    TIEVBlockWriter w(Stream);
    w.Bytes("IEV", 3);
    w.U8(kVObjectsBlockVersion);
    // Room for the block size, filled in at start + 4 once the end is known.
    w.I32(0);
    w.F64(FScale);
    w.I32(static_cast<Integer>(FBitmaps.size()));
    w.Flush();
  }
  TIEImageIO io(nullptr);
  for (Integer i = 0; i < static_cast<Integer>(FBitmaps.size()); ++i) {
    // The template is not saved, so its own use is left out: a bitmap used three times, once by
    // the template, is stored with 2. A slot left with 0 keeps its place but has no image, so the
    // indices of later slots still hold.
    const Integer count = FBitmaps[i].RefCount - (i == FTemplate.BitmapIndex ? 1 : 0);
    Stream.WriteBuffer(&count, 4);
    if (count > 0) {
      io.SetAttachedIEBitmap(FBitmaps[i].Bitmap.get());
      io.SaveToStream(Stream, ioPNG);
      // A failed save is reported through Aborting; without this test the block would go on with a
      // broken image inside.
      if (io.Aborting) throw EIEVObjectsError("A shared bitmap of the vector objects could not be written");
    }
  }
  {
    TZCompressionStream z(&Stream, TZCompressionLevel::zcDefault);
    // LoadObjectsFromStream reads exactly this many records, while SaveObjectToStream writes one
    // per entry of FDrawOrder, so the two counts must agree.
    const Integer count = ObjectsCount();
    z.WriteBuffer(&count, 4);
    SaveObjectToStream(z, IEV_ALL_OBJECTS);
    // Must precede the reading of the end position, or the tail of the deflated data would be
    // missing from the size.
    z.Finish();
  }
  const Int64 end = Stream.Position();
  // Counts from the "IEV" signature to the end of the deflated data.
  const Integer size = static_cast<Integer>(end - start);
  Stream.SetPosition(start + 4);
  Stream.WriteBuffer(&size, 4);
  // Leaves the stream behind the block, so a caller can go on writing after it.
  Stream.SetPosition(end);
}

// ---------------------------------------------------------------- reading

TIEVObjectStore::TObjectsAside TIEVObjectStore::SetObjectsAside() {
  TObjectsAside aside{std::move(FObjects), std::move(FDrawOrder), std::move(FSelected), std::move(FBitmaps),
                      FCapacity, FScale, FTemplate.BitmapIndex};
  // A moved-from vector has no guaranteed content, so each is emptied explicitly before loading
  // starts.
  FObjects.clear(), FDrawOrder.clear(), FSelected.clear(), FBitmaps.clear();
  FCapacity = 0;
  // The old index refers to the slots just moved away.
  FTemplate.BitmapIndex = -1;
  return aside;
}

void TIEVObjectStore::PutObjectsBack(TObjectsAside&& Aside) {
  // Frees what a failed load had already added before the old lists replace it.
  FreeAllObjectData();
  // Moved vectors keep their elements in place: attached objects still point at their records.
  FObjects = std::move(Aside.Objects), FDrawOrder = std::move(Aside.DrawOrder);
  FSelected = std::move(Aside.Selected), FBitmaps = std::move(Aside.Bitmaps);
  FCapacity = Aside.Capacity;
  FScale = Aside.Scale;
  FTemplate.BitmapIndex = Aside.TemplateBitmap;
}

bool TIEVObjectStore::LoadObjectsFromStream(TStream& Stream) {
  char head[4];
  // A wrong signature or version returns false with the store untouched, though the stream has
  // advanced. Damage found later raises an exception instead.
  if (Stream.Read(head, 4) != 4 || std::memcmp(head, "IEV", 3) != 0 || head[3] < '1' || head[3] > 'N') return false;
  CancelInteraction();
  // The template keeps its bitmap: a copy goes back once the block's slots are in place.
  std::unique_ptr<TIEBitmap> templateBitmap = CopyTemplateBitmap();
  // From here the load is all or nothing: a failure puts these lists back, a success lets them go.
  TObjectsAside previous = SetObjectsAside();
  const bool share = ShareBitmaps;
  ShareBitmaps = true;
  try {
    ReadObjectsBlock(Stream, head[3]);
  } catch (...) {
    // The flag is restored on both paths, here and after the try block.
    ShareBitmaps = share;
    PutObjectsBack(std::move(previous));
    throw;
  }
  ShareBitmaps = share;
  if (templateBitmap) SetObjBitmap(IEV_TEMPLATE, templateBitmap.get());
  DoVectorialChanged();
  ObjectsRepaint();
  return true;
}

void TIEVObjectStore::ReadObjectsBlock(TStream& Stream, char version) {
  TObjReader r(Stream, "Damaged vector objects block", Stream.Size() - Stream.Position());
  r.I32();  // the block size: the deflated objects end the block
  // Version '1' stored the scale as an integer, later ones as a double.
  StoreScale(version == '1' ? static_cast<double>(r.I32()) : r.F64());
  const Integer slots = r.Length(4);
  // Slots are created up front, so skipped ones stay empty and the stored indices remain valid.
  ResetBitmapSlots(slots);
  TIEImageIO io(nullptr);
  for (Integer i = 0; i < slots; ++i) {
    if (r.I32() <= 0) continue;
    auto bitmap = std::make_unique<TIEBitmap>();
    io.SetAttachedIEBitmap(bitmap.get());
    try {
      // Versions '1' and '2' hold BMP images, later ones PNG.
      if (version > '2') {
        io.LoadFromStreamFormat(Stream, ioPNG);  // the PNG reader stops right after IEND
      } else {
        // The BMP reader may read past its image: the file header's size bounds it.
        const Int64 at = Stream.Position();
        Byte head[6];
        r.Bytes(head, 6);
        Integer size;
        std::memcpy(&size, head + 2, 4);
        // The size counts from the start of the image, including the 6 bytes already read. The
        // lower bound keeps size - 6 from going negative, the upper one keeps the copy within the
        // stream.
        if (size < 6 || size > Stream.Size() - at) r.Fail("a shared bitmap that cannot be read");
        TMemoryStream image;
        // The header bytes have been consumed from Stream, so they are put back in front of the
        // copied rest.
        image.WriteBuffer(head, 6);
        image.CopyFrom(&Stream, size - 6);
        image.SetPosition(0);
        io.LoadFromStreamFormat(image, ioBMP);
      }
    } catch (const Exception&) {
      r.Fail("a shared bitmap that cannot be read");
    }
    if (io.Aborting || bitmap->IsEmpty()) r.Fail("a shared bitmap that cannot be read");
    // Detached before the bitmap passes to its slot, so io keeps no pointer to it.
    io.SetAttachedIEBitmap(nullptr);
    // Versions '7' to '<' store alpha separately behind the image. It needs the decoded bitmap,
    // whose size gives the expected length.
    if (version >= '7' && version <= '<') ReadAlphaStream(r, Stream, *bitmap);
    PutSlotBitmap(i, std::move(bitmap));
  }
  // Inflating starts at the stream's current position, so the slot loop must have stopped exactly
  // behind the last image.
  TZDecompressionStream z(&Stream);
  TObjReader zr(z, "Damaged vector objects block");
  const Integer count = zr.I32();
  if (count < 0) zr.Fail("a negative object count");
  // Indices are kept because they refer to the slots just loaded. A container counts as one here,
  // whatever it nests.
  for (Integer i = 0; i < count; ++i) LoadObjectAt(z, version, true, 0);
  // The last object ends the deflated data, whose check value tells damage the fields cannot.
  Byte more;
  // Asking for one more byte also drives the decompressor to the end of its data, which Ended then
  // confirms.
  if (z.Read(&more, 1) != 0) zr.Fail("data after the last object");
  if (!z.Ended()) zr.Fail("data that ends early");
}

bool TIEVObjectStore::LoadObjectsFromFile(const AnsiString& FileName) {
  if (FileName.empty()) return false;
  TFileStream f(FileName, fmOpenRead | fmShareDenyWrite);
  return LoadObjectsFromStream(f);
}

// The record carries no version of its own, so the caller must supply the one it was written with.
hobj TIEVObjectStore::LoadObjectFromStream(TStream& Stream, char Version, bool KeepBitmapIndex) {
  return LoadObjectAt(Stream, Version, KeepBitmapIndex, 0);
}

hobj TIEVObjectStore::LoadObjectAt(TStream& Stream, char v, bool KeepBitmapIndex, Integer Depth) {
  TObjReader r(Stream, "Damaged vector object");
  // Fields gather in this local record, which joins the store only once fully read. A damaged
  // record therefore adds nothing itself, though nested objects read before it may already be in.
  TIEVObjRecord o;
  // Fields older blocks lack take the template's values.
  o.TextAlign = FTemplate.TextAlign;
  o.TextAutoSize = FTemplate.TextAutoSize;
  o.PolyClosed = FTemplate.PolyClosed;
  o.AnglePoints = FTemplate.AnglePoints;
  o.MemoBackStyle = FTemplate.MemoBackStyle;
  o.MeasureUnit = FTemplate.MeasureUnit;
  o.RulerType = FTemplate.RulerType;
  // The stored handle is dropped; AddObjectFromRecord gives a new one.
  if (v >= '<') r.I32();
  o.X1 = r.I32(), o.Y1 = r.I32(), o.X2 = r.I32(), o.Y2 = r.I32();
  const Byte kind = r.U8();
  if (kind > iekEXTENDED) r.Fail("an unknown kind");
  o.Kind = static_cast<TIEVObjectKind>(kind);
  if (v >= 'M') o.KeepAspect = r.Bool();
  if (v >= '=') {
    o.SoftShadow.Enabled = r.Bool();
    o.SoftShadow.Radius = r.F64();
    o.SoftShadow.OffsetX = r.I32();
    o.SoftShadow.OffsetY = r.I32();
  } else {
    o.SoftShadow = TIEVSoftShadow{false, 3.0, 2, 2};
  }
  o.Name = r.Str(r.Length());
  o.Tag = r.I32();
  o.PenColor = r.I32();
  // An unknown style is clamped to the last known one: a byte of 200 becomes psInsideFrame.
  o.PenStyle = static_cast<TPenStyle>(std::min<Byte>(r.U8(), psInsideFrame));
  o.PenWidth = r.I32();
  o.BrushColor = r.I32();
  o.BrushStyle = static_cast<TBrushStyle>(std::min<Byte>(r.U8(), bsDiagCross));
  o.Style = r.U8();
  if (v >= '=') o.Opacity = r.I32();
  if (v >= '@') o.Highlight = r.Bool();
  std::vector<Byte> userData;
  if (v >= 'I') userData = r.Array<Byte>(r.Length());

  // Containers are flattened: the nested objects join the store as ordinary ones, the container's
  // own fields are discarded, and the result is IEV_CONTAINER rather than a usable handle.
  if (o.Kind == iekNONE) {
    const Integer nested = r.I32();
    if (nested < 0) r.Fail("a negative nested object count");
    if (v >= 'J') r.U8();
    // Bounds the recursion, whose depth is otherwise dictated by the stream.
    if (Depth >= MaxContainerDepth) r.Fail("containers nested too deep");
    for (Integer i = 0; i < nested; ++i) LoadObjectAt(Stream, v, KeepBitmapIndex, Depth + 1);
    return IEV_CONTAINER;
  }
  if (o.Kind == iekLINELABEL) {
    o.LabelBrushColor = r.I32();
    o.LabelBrushStyle = static_cast<TBrushStyle>(std::min<Byte>(r.U8(), bsDiagCross));
    o.LabelPosition = r.U8();
  }
  if (o.Kind == iekLINE || o.Kind == iekLINELABEL) {
    o.BeginShape = r.U8(), o.EndShape = r.U8();
    o.ShapeWidth = r.I32(), o.ShapeHeight = r.I32();
  }
  if (o.Kind == iekARC) o.ArcStart = r.F64(), o.ArcEnd = r.F64();
  if (o.Kind == iekBITMAP) {
    o.BitmapIndex = r.I32();
    if (v >= 'B') o.BitmapFrame = r.Bool();
    if (v >= 'F') r.Str(r.Length());  // always empty for bitmaps
  }
  if (HasText(o.Kind)) {
    if (v >= '4') o.TextAlign = r.U8();
    if (v >= '9') o.TextAutoSize = r.Bool();
    o.Text = r.Str(r.Length());
    o.Font = ReadOptionalFont(r);
    if (v >= '?') {
      const Integer c = r.I32();
      if (c > 0) {
        // Each point is two doubles. Above 1 << 29 the doubling could overflow, as 1 << 30 would,
        // so -1 is passed instead.
        std::vector<double> xy = r.Array<double>(c > (1 << 29) ? -1 : c * 2);
        for (Integer i = 0; i < c; ++i) o.CurvePoints.push_back(TIEDPoint{xy[2 * i], xy[2 * i + 1]});
        o.CurveCharAngle = r.I32();
      }
    }
  }
  if (o.Kind == iekMEMO) {
    const Integer n = r.Length();
    const AnsiString text = r.Str(n);
    // Unlike the other text kinds, a memo with an empty text loads as having none.
    o.Text = n > 0 ? std::optional<AnsiString>(text) : std::nullopt;
    o.Font = ReadOptionalFont(r);
    // Before version 'C' there was no flag and the indices were always present.
    const bool hasFormats = v >= 'C' ? r.Bool() : true;
    std::vector<Integer> charFormats;
    if (hasFormats) charFormats = r.Array<Integer>(n);
    const Integer f = r.Length(280);
    std::vector<TIEMemoFormat> formats = r.Array<TIEMemoFormat>(f);
    // The indices precede the format count in the stream, so they can be checked only now. With
    // three formats, 0 to 2 are valid.
    for (Integer index : charFormats)
      if (index < 0 || index >= f) r.Fail("a character format beyond the format list");
    if (hasFormats) {
      o.MemoCharFormats = std::move(charFormats);
      o.MemoFormats = std::move(formats);
    } else if (f > 0) {
      o.MemoFormats = std::move(formats);
    }
    o.MemoFixedFormat = r.Bool();
    o.TextAutoSize = r.Bool();
    o.MemoLineSpacing = r.I32();
    o.MemoBorderColor = r.I32();
    o.MemoBorderStyle = static_cast<TPenStyle>(std::min<Byte>(r.U8(), psInsideFrame));
    o.TextAlign = r.U8();
    o.MemoFixedCharHeight = r.I32();
    if (v >= 'I') {
      o.MemoHasBitmap = r.Bool();
      if (o.MemoHasBitmap) o.BitmapIndex = r.I32(), o.BitmapFrame = r.Bool();
    }
    if (v >= 'H') {
      for (double& m : o.MemoMargins) m = r.F64();
    }
    if (v >= 'L') {
      // Versions 'H' to 'K' match neither branch and keep the template's style set at the top.
      o.MemoBackStyle = static_cast<TBrushStyle>(std::min<Byte>(r.U8(), bsDiagCross));
    } else if (v < 'H') {
      o.MemoBackStyle = bsSolid;
    }
  }
  if (v >= 'J') o.TextEditable = r.Bool();
  if (o.Kind == iekRULER) {
    if (v >= '5') {
      o.MeasureUnit = static_cast<TIEUnits>(std::min<Byte>(r.U8(), ieuNANOMETERS));
      o.RulerType = r.U8();
      o.Font = v >= 'A' ? ReadOptionalFont(r) : std::optional<LOGFONTA>(ReadFont(r));
    } else {
      // Rulers before version '5' stored no font, so one is built from the template's or the
      // default, with height and face replaced.
      LOGFONTA lf = FTemplate.Font ? *FTemplate.Font : IEVDefaultObjectFont();
      lf.lfHeight = 12;
      std::strcpy(lf.lfFaceName, "Arial");
      o.Font = lf;
    }
  }
  if (o.Kind == iekPOLYLINE) {
    if (v >= '8') {
      // Versions '8' to ':' have points but no closed flag, so PolyClosed stays as the template
      // has it.
      o.PolyPoints = r.Array<TPoint>(r.I32());
      o.PolyBox.left = r.I32(), o.PolyBox.top = r.I32(), o.PolyBox.right = r.I32(), o.PolyBox.bottom = r.I32();
      if (v >= ';') o.PolyClosed = r.Bool();
    } else {
      o.PolyClosed = false;
    }
  }
  if (o.Kind == iekANGLE) {
    if (v >= ':') {
      // The number of points is fixed by the array, so none is stored. Before version ':' the
      // template's points remain.
      for (auto& p : o.AnglePoints) p.x = r.I32(), p.y = r.I32();
    }
    if (v >= 'K') {
      o.Font = ReadOptionalFont(r);
    } else {
      LOGFONTA lf = FTemplate.Font ? *FTemplate.Font : IEVDefaultObjectFont();
      lf.lfHeight = 10;
      std::strcpy(lf.lfFaceName, "Arial");
      o.Font = lf;
    }
  }
  std::unique_ptr<TIEVAttachedObject> attached;
  // The flag byte is read only if kind and version both match; reordering the tests would shift
  // the fields of other records.
  if (o.Kind == iekEXTENDED && v >= 'N' && r.Bool()) {
    const AnsiString name = r.Str(r.Length());
    attached = CreateAttachedByName(name);
    // Its data has no length of its own, so nothing after it could be found.
    if (!attached) r.Fail(("an attached object of the unregistered class \"" + name + "\"").c_str());
    // Owner and Setup come before the object reads its data. Until the record is stored the local
    // pointer owns it, so an exception frees it.
    attached->Owner = this;
    attached->Setup();
    attached->LoadFromStream(Stream);
  }
  // Without the slots the record was saved with, its index would name an unrelated bitmap.
  if (!KeepBitmapIndex) o.BitmapIndex = -1;
  const hobj h = AddObjectFromRecord(o);
  // Taken after the add, because adding may move the records.
  TIEVObjRecord& added = FObjects[h];
  if (!userData.empty()) {
    Byte* block = new Byte[userData.size()];
    std::memcpy(block, userData.data(), userData.size());
    added.SetUserDataPointer(block);
    added.SetUserDataSize(static_cast<Integer>(userData.size()));
  }
  if (attached) {
    // Points at the stored record, not at the local o, which ends with this call.
    attached->Record = &added;
    attached->SetIndex(h);
    added.Attached = std::move(attached);
  }
  return h;
}
