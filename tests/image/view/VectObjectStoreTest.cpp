/*
 * Exercises the object store in memory, without a window: handles, template defaults, polyline
 * bounds, bitmap slots, selection, units and copies. Tests usually set properties on IEV_TEMPLATE
 * first, because AddNewObject gives the new object the template's values. They then change or read
 * that object through its handle. Objects refer to pictures by index into a list of counted slots,
 * so several tests check the index and the count together.
 */
#include <gtest/gtest.h>

#include "image/view/TIEVObjectStore.h"

namespace {
// The store as a view would hold it: repaints counted, resolution fixed.
class TTestStore : public TIEVObjectStore {
 public:
  // Both axes report this value. A test that depends on the resolution has to set it before asking
  // for the unit factors.
  Integer Dpi = 0;

 protected:
  Integer ObjectsDpiX() const override { return Dpi; }
  Integer ObjectsDpiY() const override { return Dpi; }
};

std::unique_ptr<TIEBitmap> Solid(Integer W, Integer H, Byte V) {
  auto b = std::make_unique<TIEBitmap>(W, H, ie24RGB);
  // All three bytes of a pixel get V, so the picture is a grey of that level. Only W * 3 bytes are
  // written per row, leaving any padding alone.
  for (Integer y = 0; y < H; ++y) std::fill_n(b->GetScanline(y), W * 3, V);
  return b;
}
}  // namespace

TEST(VectObjectStore, HandlesAndGrowthKeepEveryObject) {
  TTestStore s;
  EXPECT_EQ(s.AddNewObject(), 0);
  for (Integer i = 1; i < 512; ++i) s.AddNewObject();
  // Capacity runs ahead of the count: 512 objects have room for 522, and the next addition raises
  // it by 512 to 1034.
  EXPECT_EQ(s.ObjectsCapacity(), 522);
  // IEV_LAST_OBJECT means the newest object at the time of the call. The tag therefore stays with
  // 511 after 512 has been added.
  s.SetObjTag(IEV_LAST_OBJECT, 511);
  EXPECT_EQ(s.AddNewObject(), 512);
  EXPECT_EQ(s.ObjectsCapacity(), 1034);
  EXPECT_EQ(s.GetObjTag(511), 511);
  EXPECT_EQ(s.GetObjRecord(IEV_LAST_OBJECT), s.GetObjRecord(512));
  // GetObjRecord answers null for a handle that names no single object, or one past the end,
  // whereas ObjRecord throws.
  EXPECT_EQ(s.GetObjRecord(IEV_ALL_OBJECTS), nullptr);
  EXPECT_EQ(s.GetObjRecord(IEV_CONTAINER), nullptr);
  EXPECT_EQ(s.GetObjRecord(513), nullptr);
  EXPECT_THROW(s.ObjRecord(-5), EIEVObjectsError);
  ASSERT_EQ(s.DrawingOrder().size(), 513u);
  EXPECT_EQ(s.DrawingOrder()[512], 512);
}

TEST(VectObjectStore, TemplateSettersDoNotRepaintAndReachTheNextObject) {
  TTestStore s;
  const Integer before = s.RepaintRequests();
  s.SetObjKind(IEV_TEMPLATE, iekPOLYLINE);
  s.SetObjPenColor(IEV_TEMPLATE, 0xFF0000);
  s.SetObjStyle(IEV_TEMPLATE, 9);
  s.SetObjName(IEV_TEMPLATE, "t");
  EXPECT_EQ(s.RepaintRequests(), before);
  const hobj h = s.AddNewObject();
  EXPECT_EQ(s.GetObjKind(h), iekPOLYLINE);
  EXPECT_EQ(s.ObjRecord(h).PenColor, 0xFF0000);
  EXPECT_EQ(s.GetObjStyle(h), 9);
  EXPECT_EQ(s.GetObjName(h), "t");
  EXPECT_GT(s.RepaintRequests(), before);
  // Unnamed objects read back empty.
  s.SetObjName(IEV_TEMPLATE, "");
  EXPECT_EQ(s.GetObjName(s.AddNewObject()), "");
}

TEST(VectObjectStore, PolylinePointsDropRepeatsAndSetTheBounds) {
  TTestStore s;
  s.SetObjKind(IEV_TEMPLATE, iekPOLYLINE);
  const hobj h = s.AddNewObject();
  // Only neighbouring repeats are dropped: the six points become (5,7), (20,3), (9,30), (5,7). The
  // last one stays although it equals the first, because its neighbour is (9,30).
  s.SetObjPolylinePoints(h, {{5, 7}, {5, 7}, {20, 3}, {9, 30}, {9, 30}, {5, 7}});
  const TIEVObjRecord& r = s.ObjRecord(h);
  ASSERT_EQ(r.PolyCount(), 4);
  EXPECT_EQ(r.X1, 5);
  EXPECT_EQ(r.Y1, 3);
  EXPECT_EQ(r.X2, 20);
  EXPECT_EQ(r.Y2, 30);
  EXPECT_EQ(r.PolyBox.left, 5);
  EXPECT_EQ(r.PolyBox.bottom, 30);
  s.AddPolylinePoint(h, 5, 7);  // equal to the last point
  EXPECT_EQ(r.PolyCount(), 4);
  // A point outside the box widens it: the right edge moves from 20 to 40 and the top from 3 to 1.
  s.AddPolylinePoint(h, 40, 1);
  EXPECT_EQ(r.PolyCount(), 5);
  EXPECT_EQ(r.X2, 40);
  EXPECT_EQ(r.PolyBox.top, 1);
}

TEST(VectObjectStore, EqualBitmapsShareASlotOnlyWhenSharing) {
  for (bool share : {true, false}) {
    TTestStore s;
    s.ShareBitmaps = share;
    s.SetObjKind(IEV_TEMPLATE, iekBITMAP);
    const hobj a = s.AddNewObject(), b = s.AddNewObject();
    // Two separate bitmaps with equal pixels, so a shared slot proves that the contents are
    // compared, not the pointers.
    auto red = Solid(8, 4, 200), red2 = Solid(8, 4, 200);
    s.SetObjBitmap(a, red.get());
    s.SetObjBitmap(b, red2.get());
    if (share) {
      EXPECT_EQ(s.ObjRecord(a).BitmapIndex, s.ObjRecord(b).BitmapIndex);
      EXPECT_EQ(s.SharedBitmaps()[s.ObjRecord(a).BitmapIndex].RefCount, 2);
    } else {
      EXPECT_NE(s.ObjRecord(a).BitmapIndex, s.ObjRecord(b).BitmapIndex);
    }
    // Releasing one reference keeps the other's bitmap.
    s.SetObjBitmap(a, nullptr);
    EXPECT_EQ(s.ObjRecord(a).BitmapIndex, -1);
    ASSERT_NE(s.GetObjBitmap(b), nullptr);
    EXPECT_EQ(s.GetObjBitmap(b)->GetWidth(), 8);
  }
}

TEST(VectObjectStore, RemoveAllKeepsOnlyTheTemplateBitmapInSlotZero) {
  TTestStore s;
  ASSERT_EQ(s.Template().BitmapIndex, 0);
  TIEBitmap* icon = s.GetObjBitmap(IEV_TEMPLATE);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->GetWidth(), 64);
  EXPECT_EQ(icon->GetHeight(), 64);
  s.SetObjKind(IEV_TEMPLATE, iekBITMAP);
  s.AddNewObject();
  const hobj other = s.AddNewObject();
  auto grey = Solid(3, 3, 90);
  s.SetObjBitmap(other, grey.get());
  s.SelectObj(other);
  // The first object still uses the template's slot and only the grey picture needed a new one,
  // hence two.
  EXPECT_EQ(s.SharedBitmaps().size(), 2u);
  s.RemoveAllObjects();
  EXPECT_EQ(s.ObjectsCount(), 0);
  EXPECT_TRUE(s.SelectedObjects().empty());
  ASSERT_EQ(s.SharedBitmaps().size(), 1u);
  EXPECT_EQ(s.Template().BitmapIndex, 0);
  EXPECT_EQ(s.SharedBitmaps()[0].Bitmap->GetWidth(), 64);
  EXPECT_TRUE(s.ObjectsChangedFlag());
}

TEST(VectObjectStore, ExtentSelectionAndStyle) {
  TTestStore s;
  // Starts with ones so that the zeros below prove the empty store wrote the rectangle.
  TRect r{1, 1, 1, 1};
  s.GetObjectsExtent(r);
  EXPECT_EQ(r.right, 0);
  EXPECT_EQ(r.bottom, 0);
  s.SetObjKind(IEV_TEMPLATE, iekLINE);
  // The ends run from right to left. The extent takes the larger coordinate of each axis plus one:
  // 30 gives 31 and 9 gives 10.
  s.Template().X1 = 30, s.Template().Y1 = 2, s.Template().X2 = 4, s.Template().Y2 = 9;
  const hobj h = s.AddNewObject();
  s.GetObjectsExtent(r);
  EXPECT_EQ(r.right, 31);
  EXPECT_EQ(r.bottom, 10);
  // Lines keep their end points unordered.
  EXPECT_EQ(s.ObjRecord(h).X1, 30);

  Integer events = 0;
  s.OnSelectObject = [&](TObject*) { ++events; };
  s.SelectObj(h);
  EXPECT_TRUE(s.IsSelectedObj(h));
  EXPECT_EQ(events, 1);
  // The new style holds the visible flag alone, so the object loses its selectable flag while it
  // is selected.
  s.SetObjStyle(h, ievsVisible);  // no longer selectable: leaves the selection
  EXPECT_FALSE(s.IsSelectedObj(h));
  EXPECT_EQ(events, 2);
  s.SelectObj(h);  // refused, but the event fires
  EXPECT_TRUE(s.SelectedObjects().empty());
  s.UnselectObj(h);  // not found: no event
  EXPECT_EQ(events, 3);
}

TEST(VectObjectStore, UnitFactorsFollowResolutionAndScale) {
  TTestStore s;
  // An inch is 25.4 mm, so 254 pixels per inch make one pixel 0.1 mm. A scale of 2 doubles that to
  // 0.2.
  s.Dpi = 254;
  s.SetMUnit(ieuMILLIMETERS);
  EXPECT_DOUBLE_EQ(s.FactorX(), 0.1);
  EXPECT_EQ(s.Template().MeasureUnit, ieuMILLIMETERS);
  s.SetScale(2);
  EXPECT_DOUBLE_EQ(s.FactorY(), 0.2);
  EXPECT_STREQ(IEUnitText(ieuMETERS), "mt");
}

TEST(VectObjectStore, CopiesAreIndependentAndCarryBitmaps) {
  TTestStore a, b;
  a.SetObjKind(IEV_TEMPLATE, iekTEXT);
  const hobj t = a.AddNewObject();
  a.ObjRecord(t).Text = "abc";
  a.SetObjKind(IEV_TEMPLATE, iekBITMAP);
  const hobj bm = a.AddNewObject();
  a.CopyObjectsTo(b);
  ASSERT_EQ(b.ObjectsCount(), 2);
  EXPECT_EQ(*b.ObjRecord(0).Text, "abc");
  a.ObjRecord(t).Text = "changed";
  EXPECT_EQ(*b.ObjRecord(0).Text, "abc");
  ASSERT_NE(b.GetObjBitmap(1), nullptr);
  // The copy must have a bitmap of its own, or it would depend on the slots of the source store.
  EXPECT_NE(b.GetObjBitmap(1), a.GetObjBitmap(bm));
  EXPECT_EQ(b.SharedBitmaps()[b.ObjRecord(1).BitmapIndex].RefCount, 1);
}

TEST(VectObjectStore, UserDataWithASizeIsOwned) {
  TTestStore s;
  const hobj h = s.AddNewObject();
  // Setting the size hands the block to the store, which is why the test has no delete; one here
  // would free the memory twice.
  Byte* block = new Byte[3]{1, 2, 3};
  s.SetObjUserData(h, block);
  s.SetObjUserDataSize(h, 3);
  EXPECT_EQ(s.ObjRecord(h).OwnedUserData.get(), block);
  // The added copy of an object does not share the block.
  s.CopyObjectTo(h, s);
  EXPECT_EQ(s.ObjRecord(1).UserData, nullptr);
}
