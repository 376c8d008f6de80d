// TIFF annotation blocks: blocks built by annot_blocks.py read in both integer formats, our own
// blocks read back, and damaged blocks that stop cleanly.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "image/model/bitmap/IEBitmap.h"
#include "image/model/metadata/TIEImagingAnnot.h"
#include "support/FileBytes.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"

namespace {

std::map<std::string, std::vector<Byte>> PythonBlocks() {
  RequireTools({"python3"});
  TScratchDir dir;
  std::map<std::string, std::vector<Byte>> out;
  if (!Sh("python3 " + SourcePath("tests/image/model/metadata/annot_blocks.py") + " " + dir.Path())) return out;
  for (const char* n : {"text1", "poly0", "image1", "all1"}) out[n] = ReadFile(dir / n);
  return out;
}

Integer Int32(const std::array<Byte, 164>& A, Integer At) {
  Integer v;
  std::memcpy(&v, A.data() + At, 4);
  return v;
}

std::unique_ptr<TIEImagingObject> Mark(Integer Type, Integer Height = 0) {
  auto o = std::make_unique<TIEImagingObject>();
  std::memcpy(o->Attributes.data(), &Type, 4);
  std::memcpy(o->Attributes.data() + 48, &Height, 4);
  o->Attributes[100] = 0x5A;  // an attribute byte nobody interprets
  return o;
}

TEST(ImagingAnnot, ReadsBlocksOfBothIntegerFormats) {
  auto blocks = PythonBlocks();
  ASSERT_EQ(blocks.size(), 4u);
  TIEImagingAnnot text;
  text.UserChanged = true;
  text.LoadFromBuffer(blocks["text1"].data(), Integer(blocks["text1"].size()));
  EXPECT_FALSE(text.UserChanged);
  ASSERT_EQ(text.Count(), 1);
  EXPECT_EQ(text.Objects[0]->Text, "\xC7\xE5\xF0\xED\xEE 12");  // "Зерно 12" in code page 1251
  // Created at scale 375: 72000 / 375 x -20 / 96 dpi.
  EXPECT_EQ(Int32(text.Objects[0]->Attributes, 48), -40);

  TIEImagingAnnot poly;
  poly.LoadFromBuffer(blocks["poly0"].data(), Integer(blocks["poly0"].size()));
  ASSERT_EQ(poly.Count(), 1);
  const std::vector<TIEImagingObject::TPoint32> points = {{1, 2}, {300, -4}, {70000, 9}};
  EXPECT_EQ(poly.Objects[0]->Points, points);

  TIEImagingAnnot image;
  image.LoadFromBuffer(blocks["image1"].data(), Integer(blocks["image1"].size()));
  ASSERT_EQ(image.Count(), 1);
  ASSERT_TRUE(image.Objects[0]->Image);
  TIEBitmap& b = *image.Objects[0]->Image;
  ASSERT_EQ(b.GetWidth(), 2);
  EXPECT_EQ(b.GetPixelFormat(), ie24RGB);
  EXPECT_EQ(b.GetPixelRGB(0, 0).rgbtRed, 255);    // the top row comes last in the DIB
  EXPECT_EQ(b.GetPixelRGB(1, 0).rgbtGreen, 255);
  EXPECT_EQ(b.GetPixelRGB(0, 1).rgbtBlue, 255);

  TIEImagingAnnot all;
  all.LoadFromBuffer(blocks["all1"].data(), Integer(blocks["all1"].size()));
  ASSERT_EQ(all.Count(), 4);
  EXPECT_EQ(Int32(all.Objects[3]->Attributes, 0), 2);
  // Reading appends; an empty block changes nothing.
  all.LoadFromBuffer(blocks["poly0"].data(), Integer(blocks["poly0"].size()));
  all.LoadFromBuffer(nullptr, 0);
  EXPECT_EQ(all.Count(), 5);
}

TEST(ImagingAnnot, MarksSurviveASaveAndALoad) {
  TIEImagingAnnot annot;
  std::vector<Byte> none;
  annot.SaveToBuffer(none);
  EXPECT_TRUE(none.empty());

  auto text = Mark(7, -17);
  text->Text = "kernel";
  text->HasText = true;
  annot.Objects.push_back(std::move(text));
  auto poly = Mark(4);
  poly->Points = {{3, 4}, {-5, 6}, {7, 800}};
  annot.Objects.push_back(std::move(poly));
  for (TIEPixelFormat format : {ie24RGB, ie1g}) {
    auto image = Mark(1);
    image->Image = std::make_unique<TIEBitmap>();
    image->Image->Allocate(9, 5, format);
    image->Image->Fill(0);
    if (format == ie1g)
      image->Image->SetPixelBit(2, 3, true);
    else
      image->Image->SetPixel24(2, 3, TIERGBTriple{255, 255, 255});
    annot.Objects.push_back(std::move(image));
  }
  annot.Objects.push_back(Mark(12));
  std::vector<Byte> block;
  annot.SaveToBuffer(block);

  TIEImagingAnnot back;
  back.LoadFromBuffer(block.data(), Integer(block.size()));
  ASSERT_EQ(back.Count(), 5);
  for (Integer i = 0; i < 5; ++i) EXPECT_EQ(back.Objects[i]->Attributes, annot.Objects[i]->Attributes) << i;
  EXPECT_EQ(back.Objects[0]->Text, "kernel");
  EXPECT_EQ(back.Objects[1]->Points, annot.Objects[1]->Points);
  for (Integer i : {2, 3}) {
    ASSERT_TRUE(back.Objects[i]->Image) << i;
    TIEBitmap& b = *back.Objects[i]->Image;
    EXPECT_EQ(b.GetPixelFormat(), i == 2 ? ie24RGB : ie1g);
    EXPECT_EQ(b.GetWidth(), 9);
    EXPECT_EQ(b.GetHeight(), 5);
    EXPECT_EQ(back.Objects[i]->Image->GetPixelRGB(2, 3).rgbtGreen, 255) << i;
    EXPECT_EQ(back.Objects[i]->Image->GetPixelRGB(3, 2).rgbtGreen, 0) << i;
  }
  EXPECT_FALSE(back.Objects[4]->Image);
  EXPECT_TRUE(back.Objects[4]->Points.empty());
}

// Damaged blocks: every cut of a good block, and fields that lie about their sizes.
TEST(ImagingAnnot, DamagedBlocksStopAtTheFirstBadEntry) {
  auto blocks = PythonBlocks();
  ASSERT_FALSE(blocks.empty());
  const std::vector<Byte>& all = blocks["all1"];
  for (std::size_t n = 0; n <= all.size(); ++n) {
    std::vector<Byte> cut(all.begin(), all.begin() + std::ptrdiff_t(n));
    TIEImagingAnnot a;
    a.LoadFromBuffer(cut.data(), Integer(cut.size()));
    EXPECT_LE(a.Count(), 4) << n;
  }

  auto patched = [](std::vector<Byte> Data, std::size_t At, Integer Value) {
    std::memcpy(&Data[At], &Value, 4);
    return Data;
  };
  // text1 (format 1): header 8, OiGroup 22, OiFilNam 29, mark entry 8 + 164, then OiAnText: its data
  // size at 16, the creation scale 8 bytes into its data. poly0 (format 0) has four bytes more in
  // each named block: its point count lies 4 bytes into the data at 8 + 26 + 33 + 172 + 24.
  const std::vector<Byte>& text = blocks["text1"];
  const std::size_t textSize = 8 + 22 + 29 + 172 + 16;
  const std::size_t pointCount = 8 + 26 + 33 + 172 + 24 + 4;
  struct Case {
    const char* Name;
    std::vector<Byte> Data;
    Integer Marks;
  };
  const Case cases[] = {
      {"negative data size", patched(text, textSize, -16), 1},
      {"data size past the end", patched(text, textSize, 1 << 30), 1},
      {"file block size past the end", patched(text, 8 + 16, 0x7FFFFFF0), 0},
      {"point count past the data", patched(blocks["poly0"], pointCount, 1 << 29), 1},
      {"negative point count", patched(blocks["poly0"], pointCount, -3), 1},
  };
  for (const Case& c : cases) {
    TIEImagingAnnot a;
    a.LoadFromBuffer(c.Data.data(), Integer(c.Data.size()));
    EXPECT_EQ(a.Count(), c.Marks) << c.Name;
    if (a.Count() == 1) {
      EXPECT_TRUE(a.Objects[0]->Text.empty()) << c.Name;
      EXPECT_TRUE(a.Objects[0]->Points.empty()) << c.Name;
    }
  }

  // A creation scale of 0 keeps the stored height; a text without its zero ends at the data's end.
  // The block is cut right after the text's eight characters, its data size set to match.
  std::vector<Byte> zeroScale = patched(patched(text, textSize + 4 + 8, 0), textSize, 16 + 8);
  zeroScale.resize(textSize + 4 + 16 + 8);
  TIEImagingAnnot a;
  a.LoadFromBuffer(zeroScale.data(), Integer(zeroScale.size()));
  ASSERT_EQ(a.Count(), 1);
  EXPECT_EQ(Int32(a.Objects[0]->Attributes, 48), -20);
  EXPECT_EQ(a.Objects[0]->Text, "\xC7\xE5\xF0\xED\xEE 12");
}

}  // namespace
