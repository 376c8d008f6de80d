// Bitmap objects showing the system's standard icons, drawn at the size asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "image/io/TIEImageIO.h"
#include "image/view/TIEVObjectStore.h"
#include "platform/ui/SystemIcons.h"

namespace {
// The fixed 96 pixels per inch on both axes replaces whatever the base class would report, so the
// resolution is the same on every machine that runs the tests.
class TIconStore : public TIEVObjectStore {
 protected:
  Integer ObjectsDpiX() const override { return 96; }
  Integer ObjectsDpiY() const override { return 96; }
};

// Pixels of the colour (R, G, B) in a 24-bit bitmap (rows hold B, G, R).
Integer CountColor(TIEBitmap& B, Byte R, Byte G, Byte Bl) {
  // A row start is fetched again for each y, so padding bytes at the end of a row are never read
  // as pixels. Within a row p moves 3 bytes per pixel, and each full match adds 1 because the
  // comparison converts to 0 or 1.
  Integer n = 0;
  for (Integer y = 0; y < B.GetHeight(); ++y) {
    const Byte* p = B.GetScanline(y);
    for (Integer x = 0; x < B.GetWidth(); ++x, p += 3) n += p[0] == Bl && p[1] == G && p[2] == R;
  }
  return n;
}

// Several names may carry one Id: IDI_ERROR and "#32513" both stand for IDI_HAND, the second by
// its decimal number.
struct TIconCase {
  const char* Name;
  int Id;
  Byte R, G, B;  // a colour only this kind of icon paints
};
const TIconCase kIcons[] = {
    {"IDI_APPLICATION", IDI_APPLICATION, 0, 0, 128}, {"IDI_HAND", IDI_HAND, 255, 0, 0},
    {"IDI_ERROR", IDI_HAND, 255, 0, 0},              {"#32513", IDI_HAND, 255, 0, 0},
    {"IDI_QUESTION", IDI_QUESTION, 0, 0, 255},       {"IDI_EXCLAMATION", IDI_EXCLAMATION, 255, 255, 0},
    {"IDI_WARNING", IDI_EXCLAMATION, 255, 255, 0},   {"IDI_ASTERISK", IDI_ASTERISK, 0, 0, 255},
    {"IDI_INFORMATION", IDI_ASTERISK, 0, 0, 255},
};
}  // namespace

TEST(VectObjectIcon, EachNameGivesItsPictureAtTheAskedSize) {
  // Three of the four sizes could hide nothing if all were square, so 20 by 48 and 130 by 90
  // expose swapped arguments. The fields follow the order of SetObjIcon, height first, while
  // IEVSystemIconBitmap takes the width first.
  const struct {
    Integer Height, Width;
  } sizes[] = {{16, 16}, {20, 48}, {64, 64}, {130, 90}};
  for (const TIconCase& c : kIcons) {
    for (auto [height, width] : sizes) {
      SCOPED_TRACE(std::string(c.Name) + " " + std::to_string(width) + "x" + std::to_string(height));
      TIconStore s;
      s.SetObjKind(IEV_TEMPLATE, iekBITMAP);
      const hobj h = s.AddNewObject();
      // Read after AddNewObject, which asks for a repaint itself, so the later increase can only
      // come from SetObjIcon.
      const Integer repaints = s.RepaintRequests();
      s.SetObjIcon(h, c.Name, height, width);
      EXPECT_GT(s.RepaintRequests(), repaints);
      TIEBitmap* b = s.GetObjBitmap(h);
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->GetWidth(), width);
      EXPECT_EQ(b->GetHeight(), height);
      EXPECT_EQ(b->GetPixelFormat(), ie24RGB);
      EXPECT_GT(CountColor(*b, c.R, c.G, c.B), 0);
      // Drawn on a white ground: the top-left corner stays white.
      const Byte* corner = b->GetScanline(0);
      // Three bytes add up to 765 only when each of them is 255, so one sum checks the whole
      // pixel.
      EXPECT_EQ(corner[0] + corner[1] + corner[2], 3 * 255);
      // Drawn at that size, not stretched from a small picture: the same as drawing the icon there.
      auto direct = IEVSystemIconBitmap(c.Id, width, height);
      ASSERT_NE(direct, nullptr);
      EXPECT_TRUE(IEVBitmapsEqual(*b, *direct));
    }
  }
}

TEST(VectObjectIcon, AliasesAgreeAndDistinctIconsDiffer) {
  const int ids[] = {IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK};
  std::vector<std::unique_ptr<TIEBitmap>> pictures;
  for (int id : ids) pictures.push_back(IEVSystemIconBitmap(id, 40, 40));
  // Starting j at i + 1 compares each pair once and no picture with itself: 10 comparisons for 5
  // icons.
  for (size_t i = 0; i < pictures.size(); ++i)
    for (size_t j = i + 1; j < pictures.size(); ++j)
      EXPECT_FALSE(IEVBitmapsEqual(*pictures[i], *pictures[j])) << ids[i] << " and " << ids[j];
  for (const TIconCase& c : kIcons) EXPECT_EQ(SystemIconId(c.Name), c.Id) << c.Name;
  // The template's picture is the error icon at 64 x 64.
  TIconStore s;
  s.SetObjKind(IEV_TEMPLATE, iekBITMAP);
  const hobj h = s.AddNewObject();
  auto hand = IEVSystemIconBitmap(IDI_HAND, 64, 64);
  EXPECT_TRUE(IEVBitmapsEqual(*s.GetObjBitmap(h), *hand));
}

TEST(VectObjectIcon, AnUnknownNameOrAnEmptySizeChangesNothing) {
  struct TBad {
    const char* Name;
    Integer Height, Width;
  };
  // Number 32511 lies just below the first standard icon, IDI_APPLICATION at 32512, and "#" has no
  // digits. The lower-case name shows that case matters.
  const TBad bad[] = {{"IDI_NOSUCH", 32, 32}, {"", 32, 32},        {"#32511", 32, 32}, {"#", 32, 32},
                      {"IDI_HAND", 0, 32},    {"IDI_HAND", 32, -4}, {"idi_hand", 32, 32}};
  for (const TBad& c : bad) {
    SCOPED_TRACE(std::string(c.Name) + " " + std::to_string(c.Width) + "x" + std::to_string(c.Height));
    TIconStore s;
    s.SetObjKind(IEV_TEMPLATE, iekBITMAP);
    const hobj h = s.AddNewObject();
    // A valid icon comes first, in a size other than the template's 64 by 64, so an object that
    // was cleared or reset can be told from one left alone.
    s.SetObjIcon(h, "IDI_QUESTION", 24, 24);
    const Integer index = s.ObjRecord(h).BitmapIndex;
    const size_t slots = s.SharedBitmaps().size();
    auto before = IEVSystemIconBitmap(IDI_QUESTION, 24, 24);
    const Integer repaints = s.RepaintRequests();
    s.SetObjIcon(h, c.Name, c.Height, c.Width);
    EXPECT_EQ(s.ObjRecord(h).BitmapIndex, index);
    EXPECT_EQ(s.SharedBitmaps().size(), slots);
    ASSERT_NE(s.GetObjBitmap(h), nullptr);
    EXPECT_TRUE(IEVBitmapsEqual(*s.GetObjBitmap(h), *before));
    EXPECT_EQ(s.RepaintRequests(), repaints);
  }
  EXPECT_EQ(IEVSystemIconBitmap(12345, 8, 8), nullptr);
}

TEST(VectObjectIcon, SheetOfIconsForTheEye) {
  // Each icon at 16, 32, 48 and 96 pixels side by side; kept as a PNG on request.
  const int ids[] = {IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK};
  const Integer sides[] = {16, 32, 48, 96};
  // Each icon gets a band of 200 pixels: 16 + 32 + 48 + 96 is 192, plus a gap of 2 after each of
  // the four. The height of 100 leaves room for the tallest, 96.
  TIEBitmap sheet(5 * 200, 100, ie24RGB);
  for (Integer y = 0; y < sheet.GetHeight(); ++y) std::fill_n(sheet.GetScanline(y), sheet.GetWidth() * 3, Byte(230));
  for (int i = 0; i < 5; ++i) {
    Integer x = i * 200;
    for (Integer side : sides) {
      auto icon = IEVSystemIconBitmap(ids[i], side, side);
      ASSERT_NE(icon, nullptr);
      // Rows are copied one at a time because the two bitmaps differ in width; x * 3 turns the
      // pixel column into a byte offset.
      for (Integer y = 0; y < side; ++y) std::memcpy(sheet.GetScanline(y) + x * 3, icon->GetScanline(y), side * 3);
      x += side + 2;
    }
  }
  if (const char* keep = std::getenv("VLET_KEEP_RENDERS")) {
    // Declared inside the block, io is destroyed before the sheet it is attached to.
    TIEImageIO io(nullptr);
    io.SetAttachedIEBitmap(&sheet);
    io.SaveToFile(std::string(keep) + "/icons.png");
  }
}
