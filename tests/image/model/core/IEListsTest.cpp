/*
 * Pins down the behaviour of small containers and helpers: typed lists, a hash that counts
 * distinct keys, a callback-driven sort, a marker list and the default view parameters. The list
 * tests follow item size, count and the Changed flag through adding, deleting and assigning, and
 * check that copies do not depend on their source. The hash and the sort are also compared with
 * plain standard library results on seeded random data. Each test builds its own objects, so none
 * depends on another having run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "image/model/core/IEQuickSort.h"
#include "image/model/viewsupport/IEViewParams.h"
#include "image/model/core/THash1.h"
#include "image/model/core/TIEList.h"
#include "image/model/metadata/TIEMarkerList.h"
#include "platform/rtl/Exceptions.h"

namespace {

// Copies 8 bytes per item, so the list must have an item size of 8. memcpy avoids assuming that
// the item address is aligned for a double.
std::vector<double> Doubles(TIEList& l) {
  std::vector<double> v(std::size_t(l.Count()));
  for (Integer i = 0; i < l.Count(); ++i) std::memcpy(&v[std::size_t(i)], l.GetItemAddress(i), 8);
  return v;
}

}  // namespace

TEST(TIEList, TypedListsSetTheirItemSize) {
  TIEDoubleList d;
  EXPECT_EQ(d.ItemSize(), 8);
  EXPECT_EQ(d.Count(), 0);
  EXPECT_FALSE(d.Changed);
  EXPECT_EQ(d.Data(), nullptr);
  const double x = 2.5;
  EXPECT_EQ(d.Add(&x), 0);
  EXPECT_EQ(d.Count(), 1);
  EXPECT_TRUE(d.Changed);
  // Clear drops the storage and resets Changed, but the item size stays, so the list can be used
  // again at once.
  d.Clear();
  EXPECT_FALSE(d.Changed);
  EXPECT_EQ(d.ItemSize(), 8);
  EXPECT_EQ(d.Data(), nullptr);

  TIEIntegerList i;
  EXPECT_EQ(i.ItemSize(), 4);
  TIERecordList r(12);
  EXPECT_EQ(r.ItemSize(), 12);
  // Eleven letters and the terminating zero fill the 12 bytes of one record exactly.
  const char rec[12] = "abcdefghijk";
  EXPECT_EQ(r.AddItem(rec), 0);
  EXPECT_EQ(r.AddItem(rec), 1);
  EXPECT_EQ(std::memcmp(r.GetItem(1), rec, 12), 0);
}

TEST(TIEList, DeleteKeepsOrderAndIgnoresBadIndexes) {
  TIEDoubleList d;
  for (double v : {1.0, 2.0, 3.0, 4.0}) d.Add(&v);
  // The adds have set the flag; it is cleared so the next check shows that deletes with a bad
  // index leave it alone.
  d.Changed = false;
  d.Delete(-1);
  d.Delete(4);
  EXPECT_FALSE(d.Changed);
  EXPECT_EQ(Doubles(d), (std::vector<double>{1, 2, 3, 4}));
  d.Delete(1);
  EXPECT_TRUE(d.Changed);
  EXPECT_EQ(Doubles(d), (std::vector<double>{1, 3, 4}));
  // The last item goes first, so index 0 still means 1.0 and only 3.0 remains.
  d.Delete(2);
  d.Delete(0);
  EXPECT_EQ(Doubles(d), (std::vector<double>{3}));
  d.SetCount(3);
  EXPECT_EQ(d.Count(), 3);
  // Growing must keep the existing item; what the two new ones hold is not checked.
  EXPECT_EQ(Doubles(d)[0], 3);
  EXPECT_THROW(d.SetCount(-1), EListError);
}

TEST(TIEList, AssignCopiesItemsSizeAndFlag) {
  TIEDoubleList d;
  for (double v : {5.0, 6.0}) d.Add(&v);
  TIERecordList r(3);
  // The list was made for 3-byte records, so Assign has to take over the item size along with the
  // items.
  r.Assign(&d);
  EXPECT_EQ(r.ItemSize(), 8);
  EXPECT_EQ(r.Count(), 2);
  EXPECT_TRUE(r.Changed);
  EXPECT_EQ(Doubles(r), (std::vector<double>{5, 6}));
  // Assigning null leaves the list as it was rather than emptying it.
  r.Assign(nullptr);
  EXPECT_EQ(r.Count(), 2);
  // The copy is independent.
  d.Delete(0);
  EXPECT_EQ(Doubles(r), (std::vector<double>{5, 6}));
}

TEST(THash1, CountsDistinctKeysAcrossChains) {
  // Keys 1, 5 and 9 have the same two low bits, so they collide yet must count as three. Insert
  // returns 1 for a new key and 0 for a known one.
  THash1 h(2);
  EXPECT_EQ(h.Insert(1), 1);
  EXPECT_EQ(h.Insert(5), 1);
  EXPECT_EQ(h.Insert(9), 1);
  EXPECT_EQ(h.Insert(1), 0);
  EXPECT_EQ(h.Insert(9), 0);
  EXPECT_EQ(h.Count(), 3);
  EXPECT_EQ(h.Insert(-1), 1);  // negative keys take the low bits too
  EXPECT_EQ(h.Insert(-1), 0);
  EXPECT_EQ(h.Count(), 4);

  // Against a plain set, with heavy collisions.
  THash1 small(4);
  std::mt19937 rng(3);
  std::vector<Integer> seen;
  for (int i = 0; i < 3000; ++i) {
    // Multiples of 16 have four zero low bits, which piles the keys together, and 3000 draws from
    // 700 values guarantee repeats.
    const Integer k = Integer(rng() % 700) * 16;
    const bool isNew = std::find(seen.begin(), seen.end(), k) == seen.end();
    if (isNew) seen.push_back(k);
    ASSERT_EQ(small.Insert(k), isNew ? 1 : 0);
  }
  EXPECT_EQ(small.Count(), Integer(seen.size()));
}

TEST(IEQuickSort, SortsByIndexCallbacks) {
  std::mt19937 rng(5);
  for (int n : {0, 1, 2, 3, 7, 100, 1000}) {
    std::vector<int> v(static_cast<std::size_t>(n));
    for (auto& x : v) x = int(rng() % 20);  // many equal keys
    std::vector<int> want = v;
    std::sort(want.begin(), want.end());
    // The sort gets only a count and two callbacks taking indexes, so it must exchange items
    // through the first and compare through the second. The difference cannot overflow with values
    // from 0 to 19.
    IEQuickSort(
        n, [&](Integer i, Integer j) { std::swap(v[std::size_t(i)], v[std::size_t(j)]); },
        [&](Integer i, Integer j) { return v[std::size_t(i)] - v[std::size_t(j)]; });
    EXPECT_EQ(v, want) << n;
  }
  bool called = false;
  // A negative count must return without calling either callback.
  IEQuickSort(-3, [&](Integer, Integer) { called = true; }, [&](Integer, Integer) { called = true; return 0; });
  EXPECT_FALSE(called);
}

TEST(TIEMarkerList, KeepsCopiesAndChecksIndexes) {
  TIEMarkerList m;
  std::string data = "Exif\0\0abc";
  m.AddMarker(0xE1, data.data(), Word(data.size()));
  // Changing the caller's buffer after the add shows that the list holds its own bytes.
  data[0] = 'X';
  EXPECT_EQ(m.Count(), 1);
  EXPECT_EQ(m.GetMarkerType(0), 0xE1);
  EXPECT_EQ(m.GetMarkerLength(0), Integer(data.size()));
  EXPECT_EQ(m.GetMarkerData(0)[0], 'E');
  m.AddMarker(0xFE, "comment", 7);
  EXPECT_EQ(m.IndexOf(0xFE), 1);
  EXPECT_EQ(m.IndexOf(0xE2), -1);
  m.SetMarker(1, 0xE2, "icc", 3);
  EXPECT_EQ(m.GetMarkerType(1), 0xE2);
  EXPECT_EQ(m.GetMarkerLength(1), 3);
  EXPECT_THROW(m.GetMarkerType(2), EListError);
  EXPECT_THROW(m.GetMarkerData(-1), EListError);
  EXPECT_THROW(m.DeleteMarker(5), EListError);

  TIEMarkerList copy;
  // This marker must vanish: Assign replaces the content, so the count below is 2 and not 3.
  copy.AddMarker(0x01, "z", 1);
  copy.Assign(&m);
  // Deleting from the source after the copy shows that the two lists share no entries.
  m.DeleteMarker(0);
  EXPECT_EQ(copy.Count(), 2);
  EXPECT_EQ(copy.GetMarkerType(0), 0xE1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(copy.GetMarkerData(1)), 3), "icc");
  copy.Clear();
  EXPECT_EQ(copy.Count(), 0);
}

TEST(TIEMarkerList, SortPutsExifFirstAmongApp1) {
  TIEMarkerList m;
  const std::string xmp = "http://ns.adobe.com/xap/1.0/";
  // The explicit length keeps the embedded zeros; without it the string would end after "Exif".
  const std::string exif("Exif\0\0MM", 8);
  m.AddMarker(0xE1, xmp.data(), Word(xmp.size()));
  m.AddMarker(0xE0, "JFIF", 4);
  m.AddMarker(0xE1, exif.data(), Word(exif.size()));
  // Sorting by type puts 0xE0 first, then the EXIF marker has to move ahead of the other 0xE1
  // although it was added later.
  m.SortMarkers();
  ASSERT_EQ(m.Count(), 3);
  EXPECT_EQ(m.GetMarkerType(0), 0xE0);
  EXPECT_EQ(m.GetMarkerType(1), 0xE1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(m.GetMarkerData(1)), 8), exif);
  EXPECT_EQ(m.GetMarkerType(2), 0xE1);
  EXPECT_EQ(m.GetMarkerLength(2), Integer(xmp.size()));

  // "Exif" must be followed by its zero, and a short marker is not read past. (Two equal types are
  // exchanged by the sort, so the second marker below is the one the EXIF pass looks at.)
  for (const std::string& notExif : {std::string("Exifx"), std::string("Exi")}) {
    TIEMarkerList n;
    n.AddMarker(0xE1, notExif.data(), Word(notExif.size()));
    n.AddMarker(0xE1, "abc", 3);
    n.SortMarkers();
    EXPECT_EQ(std::string(reinterpret_cast<char*>(n.GetMarkerData(0)), 3), "abc") << notExif;
  }
  // The counterpart to the loop: added in the same order, a real EXIF marker ends up first, where
  // the look-alikes gave way to "abc".
  TIEMarkerList e;
  e.AddMarker(0xE1, exif.data(), Word(exif.size()));
  e.AddMarker(0xE1, "abc", 3);
  e.SortMarkers();
  EXPECT_EQ(e.GetMarkerLength(0), 8);
}

// Code that creates these structures without setting a field relies on these values, so changing a
// default should be a deliberate act.
TEST(IEViewParams, Defaults) {
  TIEScrollBarParams s;
  EXPECT_EQ(s.LineStep, -1);
  EXPECT_EQ(s.PageStep, -1);
  EXPECT_TRUE(s.Tracking);
  TIEMouseWheelParams w;
  EXPECT_FALSE(w.InvertDirection);
  EXPECT_EQ(w.Action, 2);
  EXPECT_EQ(w.Variation, 1);
  EXPECT_EQ(w.Value, 8);
  EXPECT_EQ(w.ZoomPosition, 0);
}
