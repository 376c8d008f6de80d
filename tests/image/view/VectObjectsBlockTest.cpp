/*
 * Checks how a store is written as one binary block and read back, and what the reader does with
 * older, refused and damaged blocks. Tests fill a store, save it to a memory stream, and either
 * look at the raw bytes or load them into a second store for comparison. The block has a short
 * header, then the bitmap slots, then the objects as deflated data. An unsupported mark or version
 * makes the load return false, while damage inside a supported block throws; in both cases the
 * store keeps the objects it had.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "image/model/streams/ZLibStreams.h"
#include "image/view/TIEVObjectStore.h"
#include "platform/rtl/MemoryStream.h"
#include "support/FileBytes.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"

namespace {
class TStore : public TIEVObjectStore {};

// Copies the whole stream whatever its position, so the bytes can be changed or kept after the
// stream is gone.
std::vector<Byte> Bytes(TMemoryStream& m) {
  const Byte* p = static_cast<const Byte*>(m.Memory());
  return std::vector<Byte>(p, p + m.Size());
}

// Expected is the load's return value. Damaged blocks throw instead of returning false, so their
// test calls the store directly.
void LoadBytes(TStore& s, const std::vector<Byte>& b, bool Expected = true) {
  TMemoryStream m;
  // The data pointer of an empty vector may be null, so nothing is written and the stream simply
  // stays empty.
  if (!b.empty()) m.WriteBuffer(b.data(), static_cast<Integer>(b.size()));
  // Writing leaves the position at the end, and loading reads from the current position.
  m.SetPosition(0);
  EXPECT_EQ(s.LoadObjectsFromStream(m), Expected);
}

// The blocks vect_blocks.py builds, by name.
std::map<std::string, std::vector<Byte>> PythonBlocks(const std::vector<std::string>& Names) {
  RequireTools({"python3"});
  TScratchDir dir;
  std::string command = "python3 " + SourcePath("tests/image/view/vect_blocks.py") + " " + dir.Path();
  for (const auto& n : Names) command += " " + n;
  std::map<std::string, std::vector<Byte>> out;
  // A failed script gives an empty map. A caller then gets an empty vector for each name, its load
  // returns false, and the expectation in LoadBytes fails under that block's trace.
  if (!Sh(command)) return out;
  // The files are read here because the scratch directory lasts only as long as this function.
  for (const auto& n : Names) out[n] = ReadFile(dir / n);
  return out;
}

// The application's outlines: closed polylines of style 9, blue pen, name and tag.
void AddOutlines(TIEVObjectStore& s, Integer Count) {
  s.SetObjKind(IEV_TEMPLATE, iekPOLYLINE);
  for (Integer i = 0; i < Count; ++i) {
    const hobj h = s.AddNewObject();
    s.SetObjPenColor(h, 0xFF0000);
    s.SetObjStyle(h, 9);
    s.SetObjPolylineClosed(h, true);
    s.SetObjName(h, std::to_string(40 + i) + "%");
    s.SetObjTag(h, 40 + i);
    s.SetObjPolylinePoints(h, {{10 + i, 10}, {60 + i, 15}, {40 + i, 50 + i}, {12 + i, 30}});
  }
}
}  // namespace

TEST(VectObjectsBlock, AnEmptyStoreWritesTheTemplateSlotAndNoObjects) {
  TStore s;
  TMemoryStream m;
  s.SaveObjectsToStream(m);
  const auto b = Bytes(m);
  // With one slot and no image the header takes exactly 24 bytes: mark 4, size 4, scale 8, slot
  // count 4, and the reference count of that slot 4.
  ASSERT_GE(b.size(), 24u);
  EXPECT_EQ(std::memcmp(b.data(), "IEVN", 4), 0);
  Integer size, slots, count;
  double scale;
  // Fields are copied out with memcpy because a byte buffer guarantees no alignment for an Integer
  // or a double.
  std::memcpy(&size, &b[4], 4);
  std::memcpy(&scale, &b[8], 8);
  std::memcpy(&slots, &b[16], 4);
  std::memcpy(&count, &b[20], 4);
  // The size covers the entire block, the mark and the size field included.
  EXPECT_EQ(size, static_cast<Integer>(b.size()));
  EXPECT_EQ(scale, 1.0);
  EXPECT_EQ(slots, 1);
  EXPECT_EQ(count, 0);  // the template's slot: no image follows
  // Offset 24 is right only while no slot carries an image; an image would push the objects
  // further back.
  const auto objects = ZDecompressBuffer(&b[24], static_cast<Integer>(b.size() - 24));
  // The objects part begins with a 4-byte count, so an empty store deflates just a zero.
  EXPECT_EQ(objects, std::vector<Byte>(4, 0));
  TStore t;
  LoadBytes(t, b);
  EXPECT_EQ(t.ObjectsCount(), 0);
  ASSERT_NE(t.GetObjBitmap(IEV_TEMPLATE), nullptr);
  EXPECT_EQ(t.GetObjBitmap(IEV_TEMPLATE)->GetWidth(), 64);
}

TEST(VectObjectsBlock, RoundTripKeepsEveryStoredField) {
  TStore s;
  // These take handles 0 to 2, which the comparison loop below relies on.
  AddOutlines(s, 3);
  s.SetObjKind(IEV_TEMPLATE, iekLINELABEL);
  const hobj label = s.AddNewObject();
  s.ObjRecord(label).Text = "label";
  s.ObjRecord(label).EndShape = 2;
  s.ObjRecord(label).LabelPosition = 0;
  s.SetObjKind(IEV_TEMPLATE, iekMEMO);
  const hobj memo = s.AddNewObject();
  s.ObjRecord(memo).Text = "ab";
  // One format index per character: 'a' uses format 0 and 'b' format 1. The value 42 is put in the
  // second format to show that the list keeps its order.
  s.ObjRecord(memo).MemoCharFormats = std::vector<Integer>{0, 1};
  s.ObjRecord(memo).MemoFormats = std::vector<TIEMemoFormat>(2);
  (*s.ObjRecord(memo).MemoFormats)[1][7] = 42;
  s.ObjRecord(memo).MemoMargins = {1, 2, 3, 4};
  s.SetObjKind(IEV_TEMPLATE, iekANGLE);
  const hobj angle = s.AddNewObject();
  s.ObjRecord(angle).AnglePoints[2] = TPoint{77, 88};
  s.SetObjKind(IEV_TEMPLATE, iekARC);
  const hobj arc = s.AddNewObject();
  s.ObjRecord(arc).ArcEnd = 1.25;
  Byte* user = new Byte[4]{9, 8, 7, 6};
  s.SetObjUserData(arc, user);
  s.SetObjUserDataSize(arc, 4);
  // 2.5, like the 1.25 of the arc, has an exact binary form, so it can be compared for equality
  // after the round trip.
  s.StoreScale(2.5);

  TMemoryStream m;
  s.SaveObjectsToStream(m);
  TStore t;
  // Saving left the position at the end of the block.
  m.SetPosition(0);
  ASSERT_TRUE(t.LoadObjectsFromStream(m));
  ASSERT_EQ(t.ObjectsCount(), s.ObjectsCount());
  EXPECT_EQ(t.GetScale(), 2.5);
  for (hobj h = 0; h < 3; ++h) {
    const TIEVObjRecord &a = s.ObjRecord(h), &b = t.ObjRecord(h);
    EXPECT_EQ(b.Kind, iekPOLYLINE);
    EXPECT_EQ(b.Name, a.Name);
    EXPECT_EQ(b.Tag, a.Tag);
    EXPECT_EQ(b.Style, 9);
    EXPECT_EQ(b.PenColor, 0xFF0000);
    EXPECT_TRUE(b.PolyClosed);
    ASSERT_EQ(b.PolyCount(), a.PolyCount());
    EXPECT_EQ(b.PolyPoints[2].y, a.PolyPoints[2].y);
    EXPECT_EQ(b.PolyBox.right, a.PolyBox.right);
    EXPECT_EQ(b.X2, a.X2);
  }
  EXPECT_EQ(*t.ObjRecord(label).Text, "label");
  EXPECT_EQ(t.ObjRecord(label).EndShape, 2);
  EXPECT_EQ(t.ObjRecord(label).LabelPosition, 0);
  ASSERT_TRUE(t.ObjRecord(label).Font.has_value());
  EXPECT_STREQ(t.ObjRecord(label).Font->lfFaceName, s.ObjRecord(label).Font->lfFaceName);
  EXPECT_EQ((*t.ObjRecord(memo).MemoFormats)[1][7], 42);
  EXPECT_EQ((*t.ObjRecord(memo).MemoCharFormats)[1], 1);
  EXPECT_EQ(t.ObjRecord(memo).MemoMargins[3], 4);
  EXPECT_EQ(t.ObjRecord(angle).AnglePoints[2].y, 88);
  EXPECT_EQ(t.ObjRecord(arc).ArcEnd, 1.25);
  // The size is asserted first, because the next line reads the fourth byte of the block.
  ASSERT_EQ(t.ObjRecord(arc).UserDataSize, 4);
  EXPECT_EQ(static_cast<Byte*>(t.ObjRecord(arc).UserData)[3], 6);
}

TEST(VectObjectsBlock, SharedSlotsAreWrittenOnceAndSharedAfterLoading) {
  TStore s;
  s.SetObjKind(IEV_TEMPLATE, iekBITMAP);
  TIEBitmap red(5, 4, ie24RGB);
  red.Fill(128);
  const hobj a = s.AddNewObject(), b = s.AddNewObject();
  s.SetObjBitmap(a, &red);
  // The same picture is given to both objects, so they end up in one slot with two references.
  s.SetObjBitmap(b, &red);
  TMemoryStream m;
  s.SaveObjectsToStream(m);
  const auto bytes = Bytes(m);
  Integer slots, first, second;
  std::memcpy(&slots, &bytes[16], 4);
  // A slot with count 0 has no image after it, so the count of the second slot follows directly at
  // offset 24.
  std::memcpy(&first, &bytes[20], 4);
  std::memcpy(&second, &bytes[24], 4);
  EXPECT_EQ(slots, 2);
  EXPECT_EQ(first, 0);  // the template's slot, referenced by the template alone
  EXPECT_EQ(second, 2);
  TStore t;
  LoadBytes(t, bytes);
  ASSERT_EQ(t.ObjectsCount(), 2);
  EXPECT_EQ(t.ObjRecord(0).BitmapIndex, t.ObjRecord(1).BitmapIndex);
  EXPECT_EQ(t.SharedBitmaps()[t.ObjRecord(0).BitmapIndex].RefCount, 2);
  EXPECT_EQ(t.GetObjBitmap(0)->GetWidth(), 5);
}

TEST(VectObjectsBlock, VersionsOutsideOneToNAreRefusedUntouched) {
  TStore s;
  AddOutlines(s, 2);
  // The two characters just outside the accepted range '1' to 'N'.
  for (char v : {'0', 'O'}) {
    LoadBytes(s, {'I', 'E', 'V', static_cast<Byte>(v), 0, 0, 0, 0}, false);
    EXPECT_EQ(s.ObjectsCount(), 2);
  }
  // Here the version letter is valid and the third letter of the mark is wrong.
  LoadBytes(s, {'I', 'E', 'X', 'N'}, false);
  LoadBytes(s, {}, false);
  EXPECT_EQ(s.ObjectsCount(), 2);
}

TEST(VectObjectsBlock, OlderBlocksBuiltByPythonAreRead) {
  // These blocks come from a separate writer, so an error made alike in this store's writer and
  // reader cannot hide itself.
  auto blocks = PythonBlocks({"v1", "v2", "v8", "vlt", "container", "shared"});
  {
    TStore s;
    s.SetObjPolylineClosed(IEV_TEMPLATE, true);
    SCOPED_TRACE("v1");
    LoadBytes(s, blocks["v1"]);
    ASSERT_EQ(s.ObjectsCount(), 1);
    EXPECT_EQ(s.GetScale(), 3.0);
    EXPECT_EQ(s.GetObjKind(0), iekBOX);
    EXPECT_EQ(s.GetObjName(0), "box");
    EXPECT_EQ(s.GetObjTag(0), 7);
    EXPECT_EQ(s.ObjRecord(0).Opacity, 255);
    EXPECT_EQ(s.ObjRecord(0).SoftShadow.OffsetX, 2);
  }
  {
    TStore s;
    SCOPED_TRACE("v2");
    LoadBytes(s, blocks["v2"]);
    ASSERT_EQ(s.ObjectsCount(), 2);
    TIEBitmap* b = s.GetObjBitmap(0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetWidth(), 3);
    EXPECT_EQ(b->GetPixelRGB(1, 1).rgbtGreen, 200);
    // An index naming no loaded bitmap becomes -1.
    EXPECT_EQ(s.ObjRecord(1).BitmapIndex, -1);
  }
  {
    TStore s;
    s.SetObjPolylineClosed(IEV_TEMPLATE, true);  // version 8 stores no closed flag: the template's
    SCOPED_TRACE("v8");
    LoadBytes(s, blocks["v8"]);
    ASSERT_EQ(s.ObjectsCount(), 1);
    EXPECT_TRUE(s.ObjRecord(0).PolyClosed);
    EXPECT_EQ(s.ObjRecord(0).PolyCount(), 3);
    ASSERT_EQ(s.SharedBitmaps().size(), 2u);  // the block's slot, then the template's again
    TIEBitmap* b = s.SharedBitmaps()[0].Bitmap.get();
    ASSERT_TRUE(b->HasAlphaChannel());
    EXPECT_EQ(b->GetAlpha(0, 0), 0);
    EXPECT_EQ(b->GetAlpha(2, 1), 5);
  }
  {
    TStore s;
    SCOPED_TRACE("vlt");
    LoadBytes(s, blocks["vlt"]);
    ASSERT_EQ(s.ObjectsCount(), 1);
    EXPECT_EQ(s.GetObjName(0), "70%");
    EXPECT_EQ(s.GetObjTag(0), 70);
    EXPECT_TRUE(s.ObjRecord(0).PolyClosed);
  }
  {
    TStore s;
    SCOPED_TRACE("container");
    LoadBytes(s, blocks["container"]);
    ASSERT_EQ(s.ObjectsCount(), 2);
    EXPECT_EQ(s.GetObjName(1), "b");
    EXPECT_FALSE(s.ObjRecord(1).PolyClosed);
  }
  {
    TStore s;
    SCOPED_TRACE("shared");
    LoadBytes(s, blocks["shared"]);
    ASSERT_EQ(s.ObjectsCount(), 2);
    // Both objects name one slot in the block, and loading has to count a reference for each.
    EXPECT_EQ(s.ObjRecord(0).BitmapIndex, s.ObjRecord(1).BitmapIndex);
    EXPECT_EQ(s.SharedBitmaps()[s.ObjRecord(0).BitmapIndex].RefCount, 2);
  }
}

TEST(VectObjectsBlock, ContainersWrittenHereReadBack) {
  TStore s;
  // This container takes handle 0 in the source and the outline handle 1. After loading, the
  // outline is object 0.
  s.AddNewObject();  // the template's kind is 0: a container
  AddOutlines(s, 1);
  TMemoryStream m;
  s.SaveObjectsToStream(m);
  TStore t;
  LoadBytes(t, Bytes(m));
  // The empty container adds nothing; the outline after it is read intact.
  ASSERT_EQ(t.ObjectsCount(), 1);
  EXPECT_EQ(t.GetObjName(0), "40%");
}

namespace {
// An objects part deflated after a valid header with only the template's slot.
std::vector<Byte> WithObjects(const std::vector<Byte>& Objects) {
  std::vector<Byte> b{'I', 'E', 'V', 'N', 0, 0, 0, 0};
  const double scale = 1;
  b.insert(b.end(), reinterpret_cast<const Byte*>(&scale), reinterpret_cast<const Byte*>(&scale) + 8);
  // Two little-endian Integers: a slot count of 1, then a reference count of 0 for that slot,
  // which means no image follows.
  b.insert(b.end(), {1, 0, 0, 0, 0, 0, 0, 0});
  TMemoryStream z;
  {
    // The inner scope ends the compressor before its output is copied; Finish writes the end of
    // the deflated data.
    TZCompressionStream c(&z, TZCompressionLevel::zcDefault);
    c.WriteBuffer(Objects.data(), static_cast<Integer>(Objects.size()));
    c.Finish();
  }
  const auto packed = Bytes(z);
  b.insert(b.end(), packed.begin(), packed.end());
  return b;
}

// Overwrites four bytes in place without changing the length, so At + 4 must not exceed the size
// of b.
void PutI32(std::vector<Byte>& b, size_t At, Integer V) { std::memcpy(&b[At], &V, 4); }
}  // namespace

// Each case damages one thing in an otherwise valid block, loads it into a store that already has
// objects, and expects an exception and an unchanged store. Damage to the header or to the
// deflated data is made on the finished bytes. Damage to an object field is made on the
// uncompressed objects, which WithObjects then deflates again, so that the check value is right
// and the reader gets as far as the bad field.
TEST(VectObjectsBlock, DamagedBlocksFailCleanly) {
  TStore good;
  AddOutlines(good, 2);
  good.SetObjKind(IEV_TEMPLATE, iekMEMO);
  const hobj memo = good.AddNewObject();
  good.ObjRecord(memo).Text = "xy";
  good.ObjRecord(memo).MemoCharFormats = std::vector<Integer>{0, 0};
  good.ObjRecord(memo).MemoFormats = std::vector<TIEMemoFormat>(1);
  TMemoryStream m;
  good.SaveObjectsToStream(m);
  const auto valid = Bytes(m);
  TStore plain;
  TMemoryStream pm;
  plain.SaveObjectsToStream(pm);
  const auto header = Bytes(pm);
  // The uncompressed objects of the valid block, to damage field by field.
  const auto objects = ZDecompressBuffer(&valid[24], static_cast<Integer>(valid.size() - 24));
  // First object: count(4) handle(4) rect(16) kind(1) aspect(1) shadow(17) -> name length at 43.
  const size_t nameAt = 4 + 4 + 16 + 1 + 1 + 17;

  struct Case {
    const char* What;
    std::vector<Byte> Data;
  };
  std::vector<Case> cases;
  // Ten bytes end inside the scale, which occupies bytes 8 to 15.
  cases.push_back({"cut in the header", std::vector<Byte>(valid.begin(), valid.begin() + 10)});
  cases.push_back({"cut in the objects", std::vector<Byte>(valid.begin(), valid.end() - 20)});
  // The objects read whole, their deflated data's end cut off or its check value (Adler-32) wrong.
  cases.push_back({"cut in the check value", std::vector<Byte>(valid.begin(), valid.end() - 1)});
  {
    auto b = valid;
    // Exclusive or with a value other than zero changes the byte whatever it was.
    b.back() ^= 0x55;
    cases.push_back({"a wrong check value", b});
  }
  {
    auto o = objects;
    // The extra bytes go in before compression, so the deflated data is sound and only the object
    // count shows that they do not belong.
    o.insert(o.end(), {1, 2, 3});
    cases.push_back({"data after the last object", WithObjects(o)});
  }
  {
    auto b = header;
    // The largest Integer: a reader that reserved memory or looped on this count before comparing
    // it with the data would be in trouble.
    PutI32(b, 16, 0x7FFFFFFF);  // slot count
    cases.push_back({"slot count beyond the data", b});
  }
  {
    auto b = header;
    // The bytes that follow are the deflated objects, which the reader must not accept as an
    // image.
    PutI32(b, 20, 1);  // the template's slot claims an image that is not there
    cases.push_back({"slot image missing", b});
  }
  {
    auto o = objects;
    PutI32(o, 0, 0x7FFFFFFF);
    cases.push_back({"object count beyond the data", WithObjects(o)});
  }
  {
    auto o = objects;
    // So near the largest Integer that adding the current offset overflows: 2147483632 + 47 is
    // past 2147483647. A check that adds first and compares afterwards would let it through.
    PutI32(o, nameAt, 0x7FFFFFF0);
    cases.push_back({"name length beyond the data", WithObjects(o)});
  }
  {
    auto o = objects;
    // A negative length passes a test that looks only at the upper limit.
    PutI32(o, nameAt, -5);
    cases.push_back({"negative name length", WithObjects(o)});
  }
  {
    auto o = objects;
    // Skips the count, the handle and the rectangle, 24 bytes in all, to reach the kind of the
    // first object.
    o[4 + 4 + 16] = 13;
    cases.push_back({"unknown kind", WithObjects(o)});
  }
  {
    // A memo whose character formats name a format past the list.
    auto o = objects;
    const Byte text[2] = {'x', 'y'};
    // The text is found by searching, since the objects before it vary in length. This needs "xy"
    // to occur nowhere earlier in the data.
    auto it = std::search(o.begin(), o.end(), text, text + 2);
    ASSERT_NE(it, o.end());
    const size_t formatsAt = (it - o.begin()) + 2 + 1 + 60 + 1;  // text, font flag, font, formats flag
    // The memo has a single format, so 0 is its only valid index and 3 lies past the list.
    PutI32(o, formatsAt + 4, 3);
    cases.push_back({"character format past the list", WithObjects(o)});
  }
  {
    // Containers nested past the limit.
    std::vector<Byte> o{1, 0, 0, 0};
    for (Integer depth = 0; depth < 40; ++depth) {
      std::vector<Byte> c(4 + 16, 0);
      c.push_back(0);            // kind 0
      c.insert(c.end(), 18, 0);  // aspect, shadow
      c.insert(c.end(), 4, 0);   // name
      c.insert(c.end(), 4, 0);   // tag
      c.insert(c.end(), 4 + 1 + 4 + 4 + 1 + 1 + 4 + 1 + 4, 0);
      // Each container announces one nested object, so the next one appended is read as its child
      // and the depth grows by one per turn, up to 40.
      c.insert(c.end(), {1, 0, 0, 0, 1});  // one nested object, text editable
      o.insert(o.end(), c.begin(), c.end());
    }
    cases.push_back({"containers nested too deep", WithObjects(o)});
  }
  {
    // An attached object of a class nobody registered.
    TStore ext;
    ext.SetObjKind(IEV_TEMPLATE, iekEXTENDED);
    // The only object in the block, so the last byte of the uncompressed data is its last field.
    ext.AddNewObject();
    TMemoryStream em;
    ext.SaveObjectsToStream(em);
    auto e = Bytes(em);
    auto o = ZDecompressBuffer(&e[24], static_cast<Integer>(e.size() - 24));
    o.back() = 1;  // text editable ... attached present
    // A little-endian length of 3 and the three letters of the class name.
    o.insert(o.end(), {3, 0, 0, 0, 'F', 'o', 'o'});
    cases.push_back({"unregistered attached class", WithObjects(o)});
  }
  // The store's own objects before each load, as the writer writes them.
  TStore before;
  AddOutlines(before, 3);
  before.SetObjKind(IEV_TEMPLATE, iekBITMAP);
  // The object uses the template's own slot, so a failed load that disturbed this slot would show
  // in the object as well.
  before.SetObjBitmapIndex(before.AddNewObject(), before.ObjRecord(IEV_TEMPLATE).BitmapIndex);
  before.SelectObj(1);
  TMemoryStream bm;
  before.SaveObjectsToStream(bm);
  const auto kept = Bytes(bm);
  for (const auto& c : cases) {
    TStore s;
    // A new store for each case, so nothing left by one failed load can affect the next.
    LoadBytes(s, kept);
    s.SelectObj(2);
    // The counts are compared slot by slot, because a reference added or lost by a failed load
    // need not change any picture.
    std::vector<Integer> refs;
    for (const auto& slot : s.SharedBitmaps()) refs.push_back(slot.RefCount);
    // Set to false after the first load, so a reader that switches sharing on and fails to restore
    // it is noticed.
    s.ShareBitmaps = false;
    TMemoryStream in;
    in.WriteBuffer(c.Data.data(), static_cast<Integer>(c.Data.size()));
    in.SetPosition(0);
    // Any exception derived from Exception will do; the tests do not fix which class each kind of
    // damage raises.
    EXPECT_THROW(s.LoadObjectsFromStream(in), Exception) << c.What;
    // What the reader switched for its run is back, and the objects are those of before, none of
    // the block's read before its damage among them.
    EXPECT_FALSE(s.ShareBitmaps) << c.What;
    ASSERT_NE(s.GetObjBitmap(IEV_TEMPLATE), nullptr) << c.What;
    EXPECT_EQ(s.GetObjBitmap(IEV_TEMPLATE)->GetWidth(), 64) << c.What;
    EXPECT_EQ(s.SelectedObjects(), std::vector<hobj>{2}) << c.What;
    std::vector<Integer> refsAfter;
    for (const auto& slot : s.SharedBitmaps()) refsAfter.push_back(slot.RefCount);
    EXPECT_EQ(refsAfter, refs) << c.What;
    // Saving again and comparing bytes covers all stored fields at once. It works because loading
    // and saving an undamaged block reproduces it exactly, slot order included.
    TMemoryStream after;
    s.SaveObjectsToStream(after);
    EXPECT_EQ(Bytes(after), kept) << c.What;
  }
}
