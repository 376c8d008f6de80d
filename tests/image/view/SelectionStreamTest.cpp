// The selection stream: its bytes, read back by the view and by a Python parser, damaged streams, the
// saved-selection stack and the carry across a change of layer.
#include <map>
#include <sstream>

#include "ImageViewFixture.h"
#include "image/model/mask/TIEMask.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/MemoryStream.h"
#include "support/FileBytes.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"

namespace {
// Saves selections to streams and loads them back, comparing the mask, the outline points and the
// paint locks before and after. Make gives a view whose selection coordinates are bitmap pixels,
// and State takes a copy of the mask that can outlive later changes. A Python script checks the
// byte layout independently: it parses a saved stream, and it builds good and damaged ones for
// loading. A stream just written has to be rewound before it is loaded.
std::string Script(const char* Name) {
  return SourcePath(std::string("tests/image/view/") + Name);
}

class SelectionStreamTest : public ImageViewTest {
 protected:
  TIEImageView* Make(Integer W, Integer H) {
    TIEImageView* v = MakeView(200, 150);
    v->GetIEBitmap()->Allocate(W, H, ie24RGB);
    v->GetIEBitmap()->Fill(0x808080);
    // With the bitmap as base, the rectangles below are in image pixels, whatever the zoom or
    // scroll position of the 200 x 150 view.
    v->SetSelectionBase(iesbBitmap);
    v->Update();
    return v;
  }
  // Copies the whole stream from its start, regardless of the current position.
  static std::vector<Byte> Bytes(TMemoryStream& S) {
    const auto* p = static_cast<const Byte*>(S.Memory());
    return std::vector<Byte>(p, p + S.Size());
  }
  // The mask's rows, box and Full flag, for comparing two selections.
  struct TMaskState {
    std::vector<Byte> Bits;
    // The box is inclusive: a rectangle selected up to 30 gives X2 = 29.
    Integer X1, Y1, X2, Y2;
    bool Full, Selected;
    // Memberwise, so two states are equal when the bits, the box and both flags all match.
    bool operator==(const TMaskState&) const = default;
  };
  static TMaskState State(TIEImageView* V) {
    TIEMask* m = V->SelectionMask();
    const Byte* b = m->Bits();
    // The row length includes padding, so the copy takes in the unused bits at the end of a row as
    // well. The cast keeps the product in std::size_t.
    return {std::vector<Byte>(b, b + std::size_t(m->RowLen()) * m->Height()), m->X1, m->Y1, m->X2, m->Y2, m->Full,
            V->Selected()};
  }
  // "name values" lines of the parser.
  static std::map<std::string, std::string> Parse(const std::string& Path) {
    std::map<std::string, std::string> r;
    std::istringstream out(ShOutput("python3 " + Script("selstream.py") + " parse " + Path));
    std::string line;
    while (std::getline(out, line)) {
      const auto sp = line.find(' ');
      // Splits at the first space, so a value may contain spaces itself. With no space, the whole
      // line becomes both key and value.
      r[line.substr(0, sp)] = line.substr(sp + 1);
    }
    return r;
  }
};
}  // namespace

TEST_F(SelectionStreamTest, NoSelectionWrites98BytesAndLoadsBackAsNone) {
  TIEImageView* v = Make(10, 10);
  TMemoryStream s;
  v->SaveSelectionToStream(s);
  // 58 fixed bytes and ten mask rows of 4 bytes, with no points: 58 + 10 * 4 = 98.
  EXPECT_EQ(s.Size(), 98);
  // A selection is put in place first, so that loading an empty one has something to clear.
  v->SelectRect(2, 2, 6, 6, 0);
  s.SetPosition(0);
  EXPECT_TRUE(v->LoadSelectionFromStream(s, 1));
  EXPECT_FALSE(v->Selected());
  EXPECT_TRUE(v->SelectionMask()->IsEmpty());
  EXPECT_EQ(v->GetPolySelCount(), 0);
  EXPECT_EQ(v->PaintLockCount(), 0);
}

TEST_F(SelectionStreamTest, TheStreamsFieldsAsAParserReadsThem) {
  RequireTools({"python3"});
  TIEImageView* v = Make(37, 21);
  v->SelectRect(3, 4, 20, 9, 0);
  // The last argument 1 adds to the first rectangle, where 0 starts a new selection.
  v->SelectRect(25, 10, 30, 20, 1);
  TMemoryStream s;
  v->SaveSelectionToStream(s);
  TScratchDir dir;
  WriteFile(dir / "a.sel", Bytes(s));
  auto f = Parse(dir / "a.sel");
  EXPECT_EQ(f["size"], "37 21");
  // Nine points: four corners, a pair of 1048575 as the break between the polygons, and four more
  // corners.
  EXPECT_EQ(f["points"], "9 3 4 20 4 20 9 3 9 1048575 1048575 25 10 30 10 30 20 25 20");
  EXPECT_EQ(f["box"], "3 4 30 20");  // widened by every point
  EXPECT_EQ(f["selected"], "1");
  EXPECT_EQ(f["layer"], "0 0");
  EXPECT_EQ(f["bpp"], "1");
  // One less than the point box on the right and at the bottom, since the outline's far corner
  // lies outside the selected pixels.
  EXPECT_EQ(f["maskbox"], "3 4 29 19");
  // Columns 3 to 19 by rows 4 to 8 give 85 pixels, and the second rectangle adds 50. They do not
  // overlap, so the sum is 135.
  EXPECT_EQ(f["setcount"], std::to_string(17 * 5 + 5 * 10));
  EXPECT_EQ(f["setbox"], "3 4 29 19");
  // Points take 8 bytes each. A row of 37 bits needs 5 bytes and is padded to 8, so the total is
  // 58 + 72 + 168 = 298.
  EXPECT_EQ(f["length"], std::to_string(58 + 8 * 9 + 21 * 8));
}

TEST_F(SelectionStreamTest, StreamsBuiltByPythonLoadOrFailWithoutChangingAnything) {
  RequireTools({"python3"});
  TScratchDir dir;
  ASSERT_TRUE(Sh("python3 " + Script("selstream.py") + " build " + dir.Path()));
  TIEImageView* v = Make(10, 10);
  for (const char* name : {"good", "eight"}) {
    // Cleared before each load, so the second file cannot pass on the selection left by the first.
    v->Deselect();
    TFileStream f(dir / (std::string(name) + ".sel"), fmOpenRead);
    ASSERT_TRUE(v->LoadSelectionFromStream(f, 1)) << name;
    TIEMask* m = v->SelectionMask();
    EXPECT_TRUE(v->Selected()) << name;
    EXPECT_EQ(m->BitsPerPixel(), std::string(name) == "eight" ? 8 : 1);
    // Together the points inside and outside pin the selection to columns 2 to 5, with rows 3 and
    // 5 in and row 6 out.
    EXPECT_TRUE(m->IsPointInside(2, 3) && m->IsPointInside(5, 5)) << name;
    EXPECT_FALSE(m->IsPointInside(6, 5) || m->IsPointInside(1, 3) || m->IsPointInside(2, 6)) << name;
    EXPECT_EQ(v->GetPolySelCount(), 4);
    EXPECT_EQ(v->PaintLockCount(), 0);
  }
  // A selection in place; every damaged stream leaves it and the locks alone.
  v->SelectRect(1, 1, 4, 4, 0);
  // Taken once before the loop: a change by one damaged stream would also show up in the rounds
  // after it.
  const TMaskState before = State(v);
  for (const char* name : {"short", "badbpp", "hugecount", "negative", "tall"}) {
    TFileStream f(dir / (std::string(name) + ".sel"), fmOpenRead);
    EXPECT_THROW(v->LoadSelectionFromStream(f, 1), EReadError) << name;
    EXPECT_TRUE(State(v) == before) << name;
    EXPECT_EQ(v->GetPolySelCount(), 4) << name;
    // The good streams have four points too, so the count alone would not prove that the outline
    // is still this one.
    EXPECT_EQ(v->OwnOutline()->Points[0].x, 1) << name;
    EXPECT_EQ(v->PaintLockCount(), 0) << name;
  }
}

TEST_F(SelectionStreamTest, ModeOneBringsASelectionBackInsideASmallerImage) {
  TIEImageView* v = Make(100, 60);
  v->SelectRect(70, 10, 91, 30, 0);  // columns 70 .. 90
  TMemoryStream s;
  v->SaveSelectionToStream(s);
  TIEImageView* small = Make(50, 60);
  s.SetPosition(0);
  small->LoadSelectionFromStream(s, 1);
  TIEMask* m = small->SelectionMask();
  EXPECT_EQ(m->Width(), 50);
  EXPECT_EQ(m->X2, 49);
  // The selection keeps its 21 columns and is moved left until it ends at the last column: 49 - 20
  // = 29.
  EXPECT_EQ(m->X1, 29);
  EXPECT_TRUE(m->IsPointInside(49, 10));
  EXPECT_TRUE(small->Selected());
}

TEST_F(SelectionStreamTest, AChangeOfLayerReBasesTheSelectionOnTheNewLayer) {
  TIEImageView* v = Make(100, 80);
  const Integer l = v->LayersAdd();
  v->GetLayer(l)->PosX = 10;
  v->GetLayer(l)->PosY = 20;
  // The rectangle must be made on layer 0, so that the next switch is a real change of layer.
  v->SetLayersCurrent(0);
  v->SelectRect(30, 40, 60, 70, 0);
  v->SetLayersCurrent(l);
  TIEMask* m = v->SelectionMask();
  EXPECT_TRUE(v->Selected());
  EXPECT_EQ(v->SavedSelectionCount(), 0);
  // The layer lies at (10, 20), so the left edge becomes 30 - 10 = 20 and the right edge 60 - 10 -
  // 1 = 49; the rows shift by 20 in the same way.
  EXPECT_EQ(m->X1, 20);
  EXPECT_EQ(m->Y1, 20);
  EXPECT_EQ(m->X2, 49);
  EXPECT_EQ(m->Y2, 49);
  EXPECT_TRUE(m->IsPointInside(20, 20));
  EXPECT_FALSE(m->IsPointInside(30, 40 + 30));
}

TEST_F(SelectionStreamTest, PoppingAnEmptyStackChangesNothing) {
  TIEImageView* v = Make(20, 20);
  v->SelectRect(2, 2, 8, 8, 0);
  const TMaskState before = State(v);
  EXPECT_FALSE(v->PopSelection(true, 1));
  EXPECT_TRUE(State(v) == before);
  v->PushSelection();
  v->Deselect();
  // With false as its first argument the entry is restored but stays on the stack; the later call
  // with true removes it.
  EXPECT_TRUE(v->PopSelection(false, 1));
  EXPECT_TRUE(State(v) == before);
  EXPECT_EQ(v->SavedSelectionCount(), 1);
  EXPECT_TRUE(v->PopSelection(true, 1));
  EXPECT_EQ(v->SavedSelectionCount(), 0);
}

// The measurement's sequence on a result-sized image: two masks kept in streams, the first loaded back.
TEST_F(SelectionStreamTest, TwoMasksKeptInStreamsAndTheFirstLoadedBack) {
  TIEImageView* v = Make(1600, 1200);
  v->SetSelColor1(clWhite);
  v->SetSelColor2(clWhite);
  TIEMask* m = v->SelectionMask();
  for (Integer k = 0; k < 40; ++k) {
    // The centres stay within 40 to 1539 and 40 to 1139, so ellipses reaching 20 columns and 12
    // rows to either side never leave the 1600 x 1200 image.
    const Integer cx = 40 + (k * 137) % 1500, cy = 40 + (k * 89) % 1100;
    for (Integer y = -12; y <= 12; ++y)
      for (Integer x = -20; x <= 20; ++x)
        if (x * x * 144 + y * y * 400 <= 57600) m->SetPixel(cx + x, cy + y, 1);
  }
  // The pixels were written straight into the mask, so its box is brought up to date before the
  // selection is ended and its state recorded.
  m->SyncRect();
  v->EndSelect();
  const TMaskState first = State(v);
  TMemoryStream selA, selB;
  v->SaveSelectionToStream(selA);
  v->Deselect();
  // A 1200 x 800 block, very unlike the ellipses, so that anything left over from it would spoil
  // the comparison below.
  for (Integer y = 100; y < 900; ++y) m->FillSpan(1, 200, y, 1399);
  m->SyncRect();
  v->EndSelect();
  v->SaveSelectionToStream(selB);
  // Saving left the position at the end of the stream.
  selA.SetPosition(0);
  v->LoadSelectionFromStream(selA, 1);
  EXPECT_TRUE(State(v) == first);
  EXPECT_TRUE(v->Selected());
  // The mask was drawn pixel by pixel and not as a rectangle, yet the outline has to be visible
  // after loading.
  EXPECT_TRUE(v->OwnOutline()->Visible);
}
