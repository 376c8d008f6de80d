// Canon CIFF directories made here: texts, sizes and maker-note arrays in nested heaps of either
// byte order, the smallest embedded JPEG as the thumbnail, and heaps that loop, nest too deep, count
// too many entries or point outside themselves.
#include <gtest/gtest.h>

#include <cstring>

#include "CodecTestKit.h"
#include "image/codecs/camraw/CameraRawCodec.h"
#include "image/codecs/jpeg/JpegCodec.h"
#include "platform/rtl/MemoryStream.h"

namespace {

struct TCiffEntry {
  Word Tag;
  TBytes Data;
  bool Self = false;   // a sub-heap that is the heap holding the entry
  bool Again = false;  // the data of the entry before
};

class TCiffMaker {
 public:
  explicit TCiffMaker(bool Big) : FBig(Big) {}
  void Put16(TBytes& B, Cardinal V) const {
    if (FBig) B.insert(B.end(), {Byte(V >> 8), Byte(V)});
    else B.insert(B.end(), {Byte(V), Byte(V >> 8)});
  }
  void Put32(TBytes& B, Cardinal V) const {
    for (int i = 0; i < 4; ++i) B.push_back(Byte(V >> (FBig ? 24 - 8 * i : 8 * i)));
  }
  // Data blocks, then the table (count and 10-byte entries), then the table's offset.
  TBytes Heap(const std::vector<TCiffEntry>& Entries, Integer Count = -1) const {
    TBytes heap, table;
    Put16(table, Count < 0 ? Cardinal(Entries.size()) : Cardinal(Count));
    std::vector<std::size_t> selfSizes;
    Cardinal lastAt = 0, lastSize = 0;
    for (const TCiffEntry& e : Entries) {
      Put16(table, e.Tag);
      if ((e.Tag >> 14) == 1) {
        TBytes field = e.Data;
        field.resize(8, 0);
        table.insert(table.end(), field.begin(), field.end());
        continue;
      }
      if (e.Self) selfSizes.push_back(table.size());
      if (!e.Again) lastAt = Cardinal(heap.size()), lastSize = Cardinal(e.Data.size());
      Put32(table, lastSize);
      Put32(table, e.Self ? 0 : lastAt);
      if (!e.Again) heap.insert(heap.end(), e.Data.begin(), e.Data.end());
    }
    const Cardinal tableAt = Cardinal(heap.size());
    heap.insert(heap.end(), table.begin(), table.end());
    Put32(heap, tableAt);
    for (std::size_t at : selfSizes) {
      TBytes size;
      Put32(size, Cardinal(heap.size()));
      std::copy(size.begin(), size.end(), heap.begin() + tableAt + at);
    }
    return heap;
  }
  TBytes File(const TBytes& Root) const {
    TBytes f = FBig ? TBytes{'M', 'M'} : TBytes{'I', 'I'};
    Put32(f, 26);
    for (char c : std::string("HEAPCCDR")) f.push_back(Byte(c));
    f.resize(26, 0);
    f.insert(f.end(), Root.begin(), Root.end());
    return f;
  }

 private:
  bool FBig;
};

TBytes Text(const std::string& S) {
  TBytes b(S.begin(), S.end());
  b.push_back(0);
  return b;
}

TBytes Jpeg(Integer W, Integer H, Byte Grey) {
  TIEBitmap bmp;
  bmp.Allocate(W, H, ie24RGB);
  for (Integer y = 0; y < H; ++y) std::memset(bmp.GetScanline(y), Grey, std::size_t(W) * 3);
  TIOParamsVals params;
  const TWriteResult r = RunWriter([&](TStream& s, TIEIOProgressRec& p) { WriteJpegStream(s, bmp, params, p); });
  return r.Data;
}

void Read(const TBytes& File, TIOParamsVals& Params) {
  TBytes copy = File;
  TCustomMemoryStream s(copy.data(), Int64(copy.size()));
  ReadCiffMetadata(s, Params);
  EXPECT_EQ(s.Position(), 0);
}

TEST(CiffMetadata, TextsSizesAndArraysInEitherByteOrder) {
  for (bool big : {false, true}) {
    SCOPED_TRACE(big);
    const TCiffMaker m(big);
    TBytes size, words3, words2;
    m.Put32(size, 2160), m.Put32(size, 1440);
    for (Cardinal v : {7, 8, 9}) m.Put16(words3, v);
    for (Cardinal v : {0x1234, 0x5678}) m.Put16(words2, v);
    const TBytes inner = m.Heap({{0x1810, size}, {0x102A, words3}, {0x102D, words2}});
    TBytes software = {'F', 'w', ' ', '1', '.', '0', 0, 0};
    const TBytes camera = m.Heap({{0x0805, Text("A grain")},
                                  {0x080A, Text("Canon\0Canon EOS D30")},  // make and model share it
                                  {0x4000 | 0x080B, software},
                                  {0x300B, inner}});
    TIOParamsVals params;
    Read(m.File(m.Heap({{0x0001, TBytes(12, 0xEE)}, {0x300A, camera}})), params);
    EXPECT_EQ(params.EXIF_ImageDescription, "A grain");
    EXPECT_EQ(params.EXIF_Make, "Canon");
    EXPECT_EQ(params.EXIF_Software, "Fw 1.0");
    EXPECT_EQ(params.EXIF_ExifImageWidth, 2160);
    EXPECT_EQ(params.EXIF_ExifImageHeight, 1440);
    // The maker note: tag 1 (two values, in the entry), tag 4 (three values, behind the entries).
    const TIETagsHandler& note = params.EXIF_MakerNote;
    ASSERT_EQ(note.EntryCount(), 2);
    const std::vector<Byte>& e = note.Entries();
    EXPECT_EQ(TBytes(e.begin(), e.begin() + 12), (TBytes{1, 0, 3, 0, 2, 0, 0, 0, 0x34, 0x12, 0x78, 0x56}));
    EXPECT_EQ(TBytes(e.begin() + 12, e.begin() + 24), (TBytes{4, 0, 3, 0, 3, 0, 0, 0, 26, 0, 0, 0}));
    const Byte* data = static_cast<const Byte*>(note.Data.Memory());
    EXPECT_EQ(TBytes(data + 26, data + 32), (TBytes{7, 0, 8, 0, 9, 0}));
    // No JPEG: an empty thumbnail.
    ASSERT_TRUE(params.EXIF_Thumbnail);
    EXPECT_TRUE(params.EXIF_Thumbnail->IsEmpty());
  }
  // The model follows the make.
  const TCiffMaker m(false);
  TIOParamsVals params;
  Read(m.File(m.Heap({{0x080A, Text("Canon\0Canon EOS D30")}})), params);
  EXPECT_EQ(params.EXIF_Model, "");
  TBytes both = Text("Canon");
  const TBytes model = Text("Canon EOS D30");
  both.insert(both.end(), model.begin(), model.end());
  Read(m.File(m.Heap({{0x080A, both}})), params);
  EXPECT_EQ(params.EXIF_Model, "Canon EOS D30");
}

TEST(CiffMetadata, TheJpegSmallerInBothSidesIsTheThumbnail) {
  const TCiffMaker m(false);
  const TBytes root = m.Heap({{0x2007, Jpeg(16, 12, 40)},
                              {0x300A, m.Heap({{0x2008, Jpeg(8, 6, 200)}})},
                              {0x2008, Jpeg(4, 20, 90)},  // narrower, but taller
                              {0x2008, TBytes(300, 0xFF)}});  // not a JPEG
  TIOParamsVals params;
  Read(m.File(root), params);
  ASSERT_TRUE(params.EXIF_Thumbnail);
  TIEBitmap& t = *params.EXIF_Thumbnail;
  ASSERT_EQ(t.GetWidth(), 8);
  ASSERT_EQ(t.GetHeight(), 6);
  EXPECT_NEAR(t.GetScanline(3)[9], 200, 2);
}

TEST(CiffMetadata, OnlyTheFirst256EntriesAreRead) {
  for (Integer at : {255, 256}) {
    SCOPED_TRACE(at);
    const TCiffMaker m(false);
    std::vector<TCiffEntry> entries(300, TCiffEntry{0x0001, {1, 2}});
    entries[std::size_t(at)] = {0x080B, Text("Late")};
    TIOParamsVals params;
    Read(m.File(m.Heap(entries)), params);
    EXPECT_EQ(params.EXIF_Software, at == 255 ? "Late" : "");
  }
}

TEST(CiffMetadata, LoopsDepthAndOutsideOffsetsEndTheWalk) {
  const TCiffMaker m(false);
  {
    // A sub-heap that is its own heap is not walked again; the rest of the heap is read.
    TIOParamsVals params;
    Read(m.File(m.Heap({{0x300A, {}, true}, {0x080B, Text("After")}})), params);
    EXPECT_EQ(params.EXIF_Software, "After");
  }
  for (Integer depth : {8, 9}) {
    // Eight heaps deep are walked, the ninth is not.
    SCOPED_TRACE(depth);
    TBytes heap = m.Heap({{0x080B, Text("Deep")}});
    for (Integer d = 1; d < depth; ++d) heap = m.Heap({{0x300A, heap}});
    TIOParamsVals params;
    Read(m.File(heap), params);
    EXPECT_EQ(params.EXIF_Software, depth == 8 ? "Deep" : "");
  }
  {
    // Six levels of 200 entries sharing one sub-heap: the walk stops after a bounded number of
    // heaps instead of 200^5 of them.
    TBytes heap = m.Heap({{0x080B, Text("Leaf")}});
    for (Integer d = 1; d < 6; ++d) {
      std::vector<TCiffEntry> entries(200, TCiffEntry{0x300A, {}, false, true});
      entries[0] = {0x300A, heap};
      heap = m.Heap(entries);
    }
    TIOParamsVals params;
    Read(m.File(heap), params);
    EXPECT_EQ(params.EXIF_Software, "Leaf");
  }
  {
    // Data past its heap, a count past the table and a table offset past the heap.
    TBytes heap = m.Heap({{0x0805, Text("Inside")}, {0x080B, Text("Outside")}});
    const std::size_t table = heap.size() - 4 - 2 - 20;
    heap[table + 2 + 10 + 6] = 0xF0;  // the second entry's offset
    TIOParamsVals params;
    Read(m.File(heap), params);
    EXPECT_EQ(params.EXIF_ImageDescription, "Inside");
    EXPECT_EQ(params.EXIF_Software, "");
    TBytes many = m.Heap({{0x0805, Text("Counted")}}, 60000);
    Read(m.File(many), params);
    EXPECT_EQ(params.EXIF_ImageDescription, "Counted");
    TBytes lost = m.Heap({{0x0805, Text("Lost")}});
    lost[lost.size() - 2] = 0x7F;
    Read(m.File(lost), params);
    EXPECT_EQ(params.EXIF_ImageDescription, "Counted");
  }
}

TEST(CiffMetadata, TheRawReaderTakesItWhenTheFileHoldsNoTiff) {
  // The decoders know no camera by this alone, but the directory has been read by then.
  const TCiffMaker m(false);
  TBytes file = m.File(m.Heap({{0x300A, m.Heap({{0x080A, Text("Canon")}})}}));
  TIEBitmap bmp;
  TIOParamsVals params;
  const TReadResult r =
      RunReader(file, [&](TStream& s, TIEIOProgressRec& p) { ReadCameraRawStream(s, bmp, params, p, {.ParamsOnly = true}); });
  EXPECT_TRUE(r.Aborted);
  EXPECT_EQ(params.EXIF_Make, "Canon");
}

TEST(CiffMetadata, OtherDataLeavesTheParametersAlone) {
  TIOParamsVals params;
  params.EXIF_Make = "kept";
  Read(TBytes{'X', 'Y', 0, 0, 0, 0, 'J', 'F', 'I', 'F', 0, 0, 0, 0, 1, 2, 3}, params);
  Read(TBytes{'I', 'I'}, params);
  EXPECT_EQ(params.EXIF_Make, "kept");
  EXPECT_FALSE(params.EXIF_Thumbnail);
  // Every cut of a real directory reads without harm.
  const TCiffMaker m(true);
  const TBytes file = m.File(m.Heap({{0x2007, Jpeg(8, 8, 10)}, {0x300A, m.Heap({{0x080A, Text("Canon")}})}}));
  for (std::size_t n = 0; n <= file.size(); n += 7) {
    TIOParamsVals p;
    Read(TBytes(file.begin(), file.begin() + std::ptrdiff_t(n)), p);
  }
}

}  // namespace
