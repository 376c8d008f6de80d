// The annotation block of TIFF tag 32932: entries of a type and a size; type 5 carries a mark's
// attribute record, types 2 (the whole file) and 6 (the last mark) carry named blocks.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include "image/model/bitmap/IEBitmap.h"
#include "image/model/dib/IEDIBExchange.h"
#include "image/model/metadata/TIEImagingAnnot.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/GlobalMemory.h"
#include "platform/ui/WinUser.h"

namespace {

// Every type 5 entry carries exactly this many bytes, and the loader and the writer both count on
// it.
constexpr Integer AttributeSize = 164;
constexpr Integer FontHeightAt = 48;  // the LOGFONT's height inside the attributes

// Reads the mark's type from the first four bytes of the record. A zeroed record gives 0, which
// the loader takes as no mark.
Integer MarkType(const std::array<Byte, 164>& A) {
  Integer v;
  std::memcpy(&v, A.data(), 4);
  return v;
}

// The screen's logical resolution, which sizes the fonts of text marks.
void ScreenDpi(Integer& X, Integer& Y) {
  X = Y = 96;
  HDC dc = GetDC(nullptr);
  if (!dc) return;
  X = GetDeviceCaps(dc, LOGPIXELSX);
  Y = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(nullptr, dc);
  if (X <= 0) X = 96;
  if (Y <= 0) Y = 96;
}

using TNamedBlocks = std::map<std::string, std::string>;

// A cursor over borrowed bytes. Int and Skip move on without a check, so the caller must first ask
// Has for all the bytes it is about to take.
class TBlockReader {
 public:
  TBlockReader(const Byte* Data, Integer Length) : FData(Data), FLength(Length) {}
  // The sum is done in 64 bits, so a huge size read from the data cannot wrap round. A negative
  // size is refused too, which keeps Skip from moving backwards.
  bool Has(Int64 Bytes) const { return Bytes >= 0 && FPos + Bytes <= FLength; }
  Integer Int() {
    Integer v;
    std::memcpy(&v, FData + FPos, 4);
    FPos += 4;
    return v;
  }
  const Byte* At() const { return FData + FPos; }
  void Skip(Integer Bytes) { FPos += Bytes; }
  bool AtEnd() const { return FPos >= FLength; }

 private:
  const Byte* FData;
  Integer FLength;
  Integer FPos = 0;
};

// The text before the first zero of Bytes (all of it when none comes).
std::string ZeroTerminated(const Byte* Bytes, Integer Size) {
  const void* zero = std::memchr(Bytes, 0, std::size_t(Size));
  const std::size_t n = zero ? std::size_t(static_cast<const Byte*>(zero) - Bytes) : std::size_t(Size);
  return std::string(reinterpret_cast<const char*>(Bytes), n);
}

// A named block into Blocks; false when it runs past the block. The mark data of point marks is
// taken only when its points fit the data size.
bool ReadNamed(TBlockReader& R, Integer Format, Integer Type, TNamedBlocks& Blocks) {
  // The fixed part is 8 bytes of name and 4 of size. Format 0 has 4 more bytes after the size,
  // which are skipped.
  if (!R.Has(12 + (Format == 0 ? 4 : 0))) return false;
  const std::string name = ZeroTerminated(R.At(), 8);
  R.Skip(8);
  const Integer size = R.Int();
  if (Format == 0) R.Skip(4);
  if (!R.Has(size)) return false;
  const Byte* data = R.At();
  std::string kept;
  if (name == "OiAnoDat") {
    // In point marks the number of points stands at byte 4 and the points follow from byte 8, 8
    // bytes each. Three points therefore need 8 + 24 = 32 bytes, and longer data is cut to that
    // length.
    if (Type == 3 || Type == 4) {
      if (size < 8) return false;
      Integer count;
      std::memcpy(&count, data + 4, 4);
      if (count < 0 || Int64(count) * 8 > Int64(size) - 8) return false;
      kept.assign(reinterpret_cast<const char*>(data), std::size_t(8 + Int64(count) * 8));
    } else {
      kept.assign(reinterpret_cast<const char*>(data), std::size_t(std::min(size, 56)));
    }
  } else if (name == "OiAnText" || name == "OiDIB") {
    kept.assign(reinterpret_cast<const char*>(data), std::size_t(size));
  } else if (name == "OiFilNam" || name == "OiGroup" || name == "OiIndex") {
    kept = ZeroTerminated(data, size);
  }
  // A repeated name replaces the earlier block. A name not handled above is kept with an empty
  // value, and its data is still skipped so that the next entry is read from the right place.
  Blocks[name] = std::move(kept);
  R.Skip(size);
  return true;
}

}  // namespace

// Walks the entries in order. A type 5 entry closes the mark before it and opens a new one, and
// the type 6 entries that follow gather in mark until the next type 5 or the end. Loaded marks are
// appended to Objects.
void TIEImagingAnnot::LoadFromBuffer(const void* Data, Integer Length) {
  if (Length <= 0 || !Data) return;
  UserChanged = false;
  if (Length < 8) return;
  TBlockReader r(static_cast<const Byte*>(Data), Length);
  r.Skip(4);
  const Integer format = r.Int();
  Integer dpiX, dpiY;
  ScreenDpi(dpiX, dpiY);
  TNamedBlocks fileBlocks, mark;
  std::array<Byte, 164> attributes{};

  // Builds an object from the current attributes and the blocks gathered for them. The mark is
  // added even when its blocks are absent or its picture cannot be converted; it then just lacks
  // that part.
  auto finish = [&] {
    const Integer type = MarkType(attributes);
    // Before the first type 5 entry the attributes are all zero, so the first call adds nothing.
    if (type < 1) return;
    auto object = std::make_unique<TIEImagingObject>();
    object->Attributes = attributes;
    auto block = [&](const char* Name) { auto it = mark.find(Name); return it == mark.end() ? nullptr : &it->second; };
    if (type == 1) {
      if (const std::string* dib = block("OiDIB")) {
        auto image = std::make_unique<TIEBitmap>();
        if (IEDIBToIEBitmap(dib->data(), dib->size(), *image) != 0) object->Image = std::move(image);
      }
    } else if (type == 3 || type == 4) {
      if (const std::string* data = block("OiAnoDat"); data && data->size() >= 8) {
        // ReadNamed has already cut the data to whole points, so 32 bytes give (32 - 8) / 8 = 3.
        const std::size_t count = (data->size() - 8) / 8;
        object->Points.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
          std::memcpy(&object->Points[i].x, data->data() + 8 + i * 8, 4);
          std::memcpy(&object->Points[i].y, data->data() + 12 + i * 8, 4);
        }
      }
    } else if (type >= 7 && type <= 10) {
      if (const std::string* text = block("OiAnText"); text && text->size() >= 16) {
        // The text follows a header of four integers, the third of which is the creation scale.
        object->Text = ZeroTerminated(reinterpret_cast<const Byte*>(text->data()) + 16, Integer(text->size() - 16));
        object->HasText = true;
        Integer scale, height;
        std::memcpy(&scale, text->data() + 8, 4);
        std::memcpy(&height, object->Attributes.data() + FontHeightAt, 4);
        // A creation scale of 0 cannot size the font: the stored height stays.
        if (scale != 0) {
          // SaveToBuffer stores 72000 / dpiY as the scale, which is 750 at 96 dpi. Loaded at 96
          // dpi, 72000 / 750 * height / 96 gives the same height again.
          height = Integer(std::lround(72000.0 / scale * height / dpiY));
          std::memcpy(object->Attributes.data() + FontHeightAt, &height, 4);
        }
      }
    }
    Objects.push_back(std::move(object));
  };

  while (!r.AtEnd()) {
    if (!r.Has(8)) break;
    const Integer type = r.Int();
    r.Skip(4);
    if (type == 5) {
      // The previous mark must be finished before its attributes are overwritten and its blocks
      // cleared.
      finish();
      mark.clear();
      if (!r.Has(AttributeSize)) {
        // The previous mark was added just above. Without this reset the finish after the loop
        // would add it a second time.
        attributes = {};
        break;
      }
      std::memcpy(attributes.data(), r.At(), AttributeSize);
      r.Skip(AttributeSize);
    } else if (type == 2 || type == 6) {
      // A block that does not fit ends the reading, but the current mark is still added with the
      // blocks read so far.
      if (!ReadNamed(r, format, MarkType(attributes), type == 2 ? fileBlocks : mark)) break;
    }
  }
  // The last mark has no type 5 entry after it to close it.
  finish();
}

namespace {

class TBlockWriter {
 public:
  std::vector<Byte> Bytes;
  void Int(Integer V) { Put(&V, 4); }
  void Put(const void* Data, std::size_t Size) {
    const Byte* b = static_cast<const Byte*>(Data);
    Bytes.insert(Bytes.end(), b, b + Size);
  }
  // A named block: entry type, entry size 12, the name, the data's size, the data.
  void Named(Integer Type, const char* Name, const void* Data, std::size_t Size) {
    Int(Type);
    Int(12);
    char name[8] = {};
    // A name of eight characters such as OiAnoDat fills the field without a closing zero;
    // ZeroTerminated copes with that on reading.
    std::memcpy(name, Name, std::min<std::size_t>(std::strlen(Name), 8));
    Put(name, 8);
    Int(Integer(Size));
    Put(Data, Size);
  }
  void NamedText(Integer Type, const char* Name, const std::string& Text) {
    Named(Type, Name, Text.c_str(), Text.size() + 1);
  }
};

}  // namespace

// Writes the layout that LoadFromBuffer reads: two leading integers, the blocks of the whole file,
// then for each mark its attributes followed by its own blocks. Without marks the buffer stays
// empty.
void TIEImagingAnnot::SaveToBuffer(std::vector<Byte>& Buffer) const {
  Buffer.clear();
  if (Objects.empty()) return;
  Integer dpiX, dpiY;
  ScreenDpi(dpiX, dpiY);
  TBlockWriter w;
  w.Int(0);
  // This is the format value; being nonzero, it tells ReadNamed that no extra 4 bytes follow a
  // block's size.
  w.Int(1);
  w.NamedText(2, "OiGroup", "0");
  w.NamedText(2, "OiIndex", "1");
  for (std::size_t i = 0; i < Objects.size(); ++i) {
    const TIEImagingObject& o = *Objects[i];
    w.Int(5);
    w.Int(AttributeSize);
    w.Put(o.Attributes.data(), std::size_t(AttributeSize));
    const Integer type = MarkType(o.Attributes);
    if (type == 1) {
      // The values not listed are zero. The 14 integers make 56 bytes, the most that ReadNamed
      // keeps for a mark without points.
      Integer head[14] = {1, 1000, dpiX, dpiY, dpiX, dpiY};
      w.Named(6, "OiAnoDat", head, sizeof head);
      if (o.Image) {
        HGLOBAL dib = _CopyBitmaptoDIBEx(*o.Image, 0, 0, 0, 0, 200, 200);
        // When the memory cannot be locked the mark is written without its picture.
        if (void* p = GlobalLock(dib)) {
          // The block is four bytes longer than the DIB it holds.
          const std::size_t size = GlobalSize(dib);
          w.Named(6, "OiDIB", p, size >= 4 ? size - 4 : size);
          GlobalUnlock(dib);
        }
        GlobalFree(dib);
      }
    } else if (type == 3 || type == 4) {
      // The count is written twice, and ReadNamed takes the second one, at byte 4.
      std::vector<Integer> data = {o.PointCount(), o.PointCount()};
      for (const TIEImagingObject::TPoint32& p : o.Points) {
        data.push_back(p.x);
        data.push_back(p.y);
      }
      w.Named(6, "OiAnoDat", data.data(), data.size() * 4);
    } else if (type >= 7 && type <= 10) {
      TBlockWriter text;
      text.Int(0);
      text.Int(1000);
      text.Int(72000 / dpiY);
      // The length leaves out the closing zero written after the text. Loading ignores this value
      // and stops at the first zero.
      text.Int(Integer(o.Text.size()));
      text.Put(o.Text.c_str(), o.Text.size() + 1);
      w.Named(6, "OiAnText", text.Bytes.data(), text.Bytes.size());
    }
    w.NamedText(6, "OiGroup", "0");
    w.NamedText(6, "OiIndex", std::to_string(i));
  }
  Buffer = std::move(w.Bytes);
}
