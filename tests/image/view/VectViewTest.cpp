/*
 * Draws vector objects, saves and loads them, and compares the pixels, bytes or state that result
 * with values worked out beforehand. Most tests fill the view's template, turn it into an object
 * with AddNewObject, call PaintBackBuffer and sample the back buffer, mapping image to screen
 * coordinates where the two may differ. Some drive a bare TIEVObjectStore on a bitmap without a
 * view. File tests go through the combined layers-and-objects stream in both directions, with
 * Python scripts as the other party. Template settings carry over from one new object to the next,
 * so the order of assignments matters. Colours are written 0xBBGGRR, so 0x0000FF is red.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "VectFixture.h"
#include "image/io/TIEImageIO.h"
#include "image/view/TIEImageVect.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/MemoryStream.h"
#include "support/FileBytes.h"
#include "support/ImagePixels.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"


TEST_F(VectViewTest, ManyOutlinesAreRenderedOnceAtTheNextPaint) {
  TCountingVect* v = MakeVect();
  ResultImage(v, 400, 300);
  // Handles the paint that setting the image may have queued, so that the counter reset below
  // counts the additions alone.
  Host().ProcessMessages();
  v->Renders = 0;
  // The two strides scatter the outlines: centres run over 20..379 across and 20..279 down, inside
  // the 400 x 300 image.
  for (Integer k = 0; k < 200; ++k) AddKernel(v, 20 + (k * 37) % 360, 20 + (k * 53) % 260, 12, k % 100, 120);
  // Adding an object must not render by itself; the 200 additions are gathered into the one paint
  // that the next message pass carries out.
  EXPECT_EQ(v->Renders, 0);
  Host().ProcessMessages();
  EXPECT_EQ(v->Renders, 1);
  EXPECT_EQ(v->ObjectsCount(), 200);
}

TEST_F(VectViewTest, OutlinesAreDrawnAndTheNearestIsFound) {
  TCountingVect* v = MakeVect(200, 150);
  ResultImage(v, 200, 150);
  AddKernel(v, 60, 60, 30, 71);
  AddKernel(v, 150, 100, 25, 33);
  v->PaintBackBuffer(TRect{0, 0, 200, 150});
  TIEBitmap* back = v->BackBuffer();
  // The outline's rightmost point, in the blue pen.
  EXPECT_TRUE(SameRGB(back->GetPixel24(90, 60), 0, 0, 255));
  // The second outline has its centre at 150 and a radius of 25, so its rightmost point is at 175.
  // The centre of the first is then checked to show that outlines are not filled.
  EXPECT_TRUE(SameRGB(back->GetPixel24(175, 100), 0, 0, 255));
  EXPECT_FALSE(SameRGB(back->GetPixel24(60, 60), 0, 0, 255));
  // A double click anywhere reports the nearest outline.
  Integer reported = -1;
  AnsiString name;
  v->OnObjectDblClick = [&](TObject* Sender, hobj h) {
    reported = v->GetObjTag(h);
    name = v->GetObjName(h);
  };
  double d;
  // The point lies in neither outline. It is about 41 pixels from the centre (150, 100), so 16
  // from that edge, and about 113 from (60, 60), so 83 from the other edge; the outline tagged 33
  // wins.
  const hobj near2 = v->FindObjectAtScreen(140, 140, d);
  v->DoObjectDblClick(near2);
  EXPECT_EQ(reported, 33);
  EXPECT_EQ(name, "33%");
  // Handles count from 0 in the order of adding, so 0 here is the first outline, the nearer one to
  // the top left corner, and not a sign of failure.
  EXPECT_EQ(v->FindObjectAtScreen(5, 5, d), 0);
  TScratchDir dir;
  SavePng(*back, dir / "outlines.png");
  // The scratch directory is for this run; naming a directory in the environment variable keeps a
  // copy of the render for looking at.
  if (const char* keep = std::getenv("VLET_KEEP_RENDERS")) SavePng(*back, std::string(keep) + "/outlines.png");
}

TEST_F(VectViewTest, PenWidthFollowsTheZoomAndPlaceholdersAreCrossed) {
  for (bool zoomWidth : {true, false}) {
    TCountingVect* v = MakeVect(200, 150);
    ResultImage(v, 100, 75);
    // At 200 percent the 100 x 75 image fills the 200 x 150 view exactly, and a pen one pixel wide
    // becomes two when its width follows the zoom.
    v->SetZoom(200);
    v->SetZoomObjectsWidth(zoomWidth);
    v->SetObjKind(IEV_TEMPLATE, iekLINE);
    v->Template().X1 = 10, v->Template().Y1 = 20, v->Template().X2 = 60, v->Template().Y2 = 20;
    v->Template().PenColor = 0x0000FF;
    v->AddNewObject();
    v->PaintBackBuffer(TRect{0, 0, 200, 150});
    TIEBitmap* back = v->BackBuffer();
    // The line is at y = 20 in the image, so the sample point has to be mapped to the screen
    // before the back buffer is read.
    const Integer x = v->XBmp2Scr(30), y = v->YBmp2Scr(20);
    Integer red = 0;
    // Counts the red pixels in a column of seven across the line, which gives its thickness
    // without depending on the side to which a width of two is rounded.
    for (Integer dy = -3; dy <= 3; ++dy) red += SameRGB(back->GetPixel24(x, y + dy), 255, 0, 0) ? 1 : 0;
    EXPECT_EQ(red, zoomWidth ? 2 : 1) << "ZoomObjectsWidth " << zoomWidth;
    delete v;
  }
  TCountingVect* v = MakeVect(200, 150);
  ResultImage(v, 200, 150);
  v->SetObjKind(IEV_TEMPLATE, iekBITMAP);
  v->Template().X1 = 10, v->Template().Y1 = 10, v->Template().X2 = 50, v->Template().Y2 = 50;
  v->Template().PenColor = 0x000000;
  const hobj h = v->AddNewObject();
  // Without a bitmap the object shows its placeholder, a frame with two crossing diagonals. It is
  // selected as well, so that the grips are drawn.
  v->SetObjBitmap(h, nullptr);
  v->SelectObj(h);
  v->PaintBackBuffer(TRect{0, 0, 200, 150});
  TIEBitmap* back = v->BackBuffer();
  EXPECT_TRUE(SameRGB(back->GetPixel24(30, 30), 0, 0, 0));  // the diagonals cross
  // On the box 10..50 one diagonal has x = y and the other x + y = 60: (30, 30) is on both, (20,
  // 40) on the second, and (40, 30), tested below, on neither.
  EXPECT_TRUE(SameRGB(back->GetPixel24(20, 40), 0, 0, 0));
  EXPECT_TRUE(SameRGB(back->GetPixel24(30, 10), 0, 0, 0));  // the frame
  EXPECT_FALSE(SameRGB(back->GetPixel24(40, 30), 0, 0, 0));
  // Grips: squares of 2 x GripSize around the corners and the middles.
  EXPECT_TRUE(SameRGB(back->GetPixel24(50 + 3, 30 + 3), 0, 0, 0));
  // The grip in the middle of the right side is centred on (50, 30): three pixels out on the
  // diagonal is still inside it, five is outside.
  EXPECT_FALSE(SameRGB(back->GetPixel24(50 + 5, 30 + 5), 0, 0, 0));
  if (const char* keep = std::getenv("VLET_KEEP_RENDERS")) SavePng(*back, std::string(keep) + "/placeholder.png");
}

TEST_F(VectViewTest, KindsRenderedForTheEye) {
  TCountingVect* v = MakeVect(320, 240);
  ResultImage(v, 320, 240);
  // Sets the template's kind, box and pen and makes an object of it. Fields that belong to one
  // kind are set afterwards on the new object's record, so they do not leak into the objects that
  // follow.
  auto add = [&](TIEVObjectKind Kind, Integer X1, Integer Y1, Integer X2, Integer Y2, TColor Pen) {
    v->SetObjKind(IEV_TEMPLATE, Kind);
    v->Template().X1 = X1, v->Template().Y1 = Y1, v->Template().X2 = X2, v->Template().Y2 = Y2;
    v->Template().PenColor = Pen;
    return v->AddNewObject();
  };
  add(iekBOX, 10, 10, 60, 40, 0x00FF00);
  add(iekELLIPSE, 70, 10, 130, 50, 0xFF0000);
  const hobj line = add(iekLINE, 140, 20, 220, 60, 0x0000FF);
  v->ObjRecord(line).EndShape = 1;
  v->ObjRecord(line).PenWidth = 3;
  const hobj text = add(iekTEXT, 10, 60, 120, 90, 0x000000);
  v->ObjRecord(text).Text = "Kernel 71%";
  v->ObjRecord(text).Font->lfHeight = -16;
  const hobj label = add(iekLINELABEL, 150, 120, 230, 90, 0x800000);
  v->ObjRecord(label).Text = "label";
  v->ObjRecord(label).Font->lfHeight = -12;
  const hobj ruler = add(iekRULER, 20, 200, 200, 200, 0x000080);
  v->ObjRecord(ruler).Font->lfHeight = -10;
  // An angle is placed by its three points and not by its box, so the box is left at zero.
  const hobj angle = add(iekANGLE, 0, 0, 0, 0, 0x008000);
  v->ObjRecord(angle).AnglePoints = {TPoint{300, 120}, TPoint{250, 170}, TPoint{310, 200}};
  v->ObjRecord(angle).Font->lfHeight = -10;
  const hobj arc = add(iekARC, 230, 10, 300, 70, 0x008080);
  v->ObjRecord(arc).ArcEnd = kPi;
  AddKernel(v, 60, 150, 35, 50);
  v->SelectObj(IEV_LAST_OBJECT);
  v->PaintBackBuffer(TRect{0, 0, 320, 240});
  TIEBitmap* back = v->BackBuffer();
  // Eight objects from the helper and the kernel outline make nine; a lower count means that a
  // kind was skipped.
  EXPECT_EQ(v->DrawnObjectCount(), 9);
  // Some glyph pixels of the text lie inside its box.
  Integer dark = 0;
  // The loops stay two pixels inside the box 10..120 by 60..90, to keep a border from being
  // counted as glyphs. The exact number depends on the font, so a lower bound is all that is
  // asked.
  for (Integer y = 62; y < 90; ++y)
    for (Integer x = 12; x < 118; ++x) dark += back->GetPixel24(x, y).rgbtGreen < 60 ? 1 : 0;
  EXPECT_GT(dark, 30);
  if (const char* keep = std::getenv("VLET_KEEP_RENDERS")) SavePng(*back, std::string(keep) + "/kinds.png");
}

TEST_F(VectViewTest, MouseModeBitsAndHiddenObjects) {
  TCountingVect* v = MakeVect();
  // Sets an image mode first, to show that choosing an object mode clears it.
  v->SetMouseInteract(TIEMouseInteract{miZoom});
  v->SetMouseInteractVt(vmSelectObject);
  EXPECT_EQ(v->GetMouseInteractVt(), vmSelectObject);
  EXPECT_TRUE(v->GetMouseInteract().Empty());
  // Selecting and putting exclude each other: when both bits are given, the putting bit is the one
  // kept. The drag-only bit below is a modifier and stays beside selection.
  v->SetMouseInteractVt(vmSelectObject | vmPutLine);
  EXPECT_EQ(v->GetMouseInteractVt(), vmPutLine);
  v->SetMouseInteractVt(vmDragOnly | vmSelectObject);
  EXPECT_EQ(v->GetMouseInteractVt(), vmDragOnly | vmSelectObject);
  v->SetMouseInteractVt(vmMeasureLength);
  EXPECT_TRUE(v->MeasureHintShown());
  // The clearing does not work the other way round: setting an image mode leaves the measuring
  // mode in place.
  v->SetMouseInteract(TIEMouseInteract{miZoom});
  EXPECT_EQ(v->GetMouseInteractVt(), vmMeasureLength);

  ResultImage(v, 100, 100);
  v->SetObjKind(IEV_TEMPLATE, iekBOX);
  const hobj h = v->AddNewObject();
  // With the selectable bit alone the object is not visible, so DrawObject must return false
  // before it reaches the handler.
  v->SetObjStyle(h, ievsSelectable);
  TIEBitmap target(100, 100, ie24RGB);
  target.Fill(0xFFFFFF);
  bool before = false, after = false;
  v->OnBeforeDrawObject = [&](TObject*, hobj, TBitmap*, const TRect&, bool, bool& Handled) { before = true; };
  EXPECT_FALSE(v->DrawObject(v->ObjRecord(h), h, false, 1, nullptr, false, true, target));
  EXPECT_FALSE(before);
  // Sets the four lowest style bits, which makes the object drawable again for the second half.
  v->SetObjStyle(h, 15);
  // A handler that sets Handled takes over the drawing: the object's own drawing is left out,
  // DrawObject still returns true, and the after-draw handler receives the same Handled value.
  v->OnBeforeDrawObject = [&](TObject*, hobj, TBitmap*, const TRect&, bool, bool& Handled) { Handled = true; };
  v->OnAfterDrawObject = [&](TObject*, hobj, TBitmap*, const TRect&, bool, bool& Handled) { after = Handled; };
  EXPECT_TRUE(v->DrawObject(v->ObjRecord(h), h, false, 1, nullptr, false, true, target));
  EXPECT_TRUE(after);
  // The target was filled with white, so a white pixel here shows that the default drawing did not
  // touch it.
  const auto px = target.GetPixel24(0, 0);
  EXPECT_TRUE(SameRGB(px, 255, 255, 255)) << int(px.rgbtRed) << " " << int(px.rgbtGreen) << " " << int(px.rgbtBlue);
}

TEST_F(VectViewTest, AssignCopiesObjectsFromAnotherResultView) {
  TCountingVect* a = MakeVect();
  ResultImage(a, 120, 90);
  AddKernel(a, 40, 40, 20, 64);
  a->SetScale(2);
  TCountingVect* b = MakeVect();
  // Gives the receiving view an object of its own. Assign replaces and does not merge, so
  // afterwards there is one object and its tag is 64, not 1.
  AddKernel(b, 10, 10, 5, 1);
  b->Assign(a);
  ASSERT_EQ(b->ObjectsCount(), 1);
  EXPECT_EQ(b->GetObjTag(0), 64);
  EXPECT_EQ(b->GetScale(), 2);
  EXPECT_EQ(b->GetIEBitmap()->GetWidth(), 120);
  // Assigning null is allowed and empties the object list.
  b->Assign(nullptr);
  EXPECT_EQ(b->ObjectsCount(), 0);
}

// Checks the written file with tools that share no code with the writer, so a mistake made alike
// in saving and loading cannot hide. The same file is then loaded back into a second view.
TEST_F(VectViewTest, KorvexFileIsReadByAnIndependentParser) {
  RequireTools({"python3", "pngcheck", "convert"});
  TCountingVect* v = MakeVect();
  ResultImage(v, 160, 120);
  const Integer percents[] = {71, 64, 88};
  for (Integer i = 0; i < 3; ++i) AddKernel(v, 30 + i * 45, 40 + i * 20, 18, percents[i]);
  TScratchDir dir;
  const std::string path = dir / "result.korvex";
  v->SaveAllToFile(path, 8);
  std::map<std::string, std::string> f;
  {
    // The script prints lines of the form key=value, and the loop splits them at the first equals
    // sign, so a value may contain further ones. The operator / binds tighter than +, so the path
    // of the layer image is complete before it is appended.
    std::istringstream out(ShOutput("python3 " + Script("korvex_parse.py") + " " + path + " " + dir / "layer0.png"));
    std::string line;
    while (std::getline(out, line)) f[line.substr(0, line.find('='))] = line.substr(line.find('=') + 1);
  }
  EXPECT_EQ(f["layers_magic"], "IEIMAGELAYERS");
  EXPECT_EQ(f["layers_version"], "6");
  EXPECT_EQ(f["layers_format"], "8");
  EXPECT_EQ(f["layers_count"], "1");
  EXPECT_EQ(f["record0_size"], "57");
  // The first image follows the objects offset (4 bytes), the layers head (25) and one layer
  // record (57): 4 + 25 + 57 = 86.
  EXPECT_EQ(f["image0_offset"], "86");
  // The blocks are laid end to end: the objects begin where the last image finishes, and below,
  // their own size must lead exactly to the end of the file.
  EXPECT_EQ(f["objects_offset"], f["image0_finish"]);
  EXPECT_EQ(f["objects_magic"], "IEVN");
  EXPECT_EQ(std::stoi(f["objects_size"]) + std::stoi(f["objects_offset"]), std::stoi(f["deflate_end"]));
  EXPECT_EQ(std::stoll(f["deflate_end"]), static_cast<long long>(ReadFile(path).size()));
  EXPECT_EQ(f["object_count"], "3");
  // No bytes may be left once the three objects have been read from the inflated data; a remainder
  // would mean that a field's size is misjudged.
  EXPECT_EQ(f["objects_bytes_left"], "0");
  for (Integer i = 0; i < 3; ++i) {
    // The fields are separated by blanks and read in a fixed order, which works because the names,
    // such as 71%, contain none.
    std::istringstream o(f["object" + std::to_string(i)]);
    std::string handle, kind, name, tag, pen, style, closed, points;
    o >> handle >> kind >> name >> tag >> pen >> style >> closed >> points;
    EXPECT_EQ(handle, std::to_string(i));
    EXPECT_EQ(name, std::to_string(percents[i]) + "%");
    EXPECT_EQ(tag, std::to_string(percents[i]));
    // The colour is stored as blue, green, red, so FF0000 is pure blue.
    EXPECT_EQ(pen, "FF0000");
    EXPECT_EQ(style, "9");
    EXPECT_EQ(closed, "1");
    EXPECT_LE(std::stoi(points), 100);
  }
  EXPECT_EQ(ShStatus("pngcheck -q " + dir / "layer0.png" + " > /dev/null"), 0);
  EXPECT_TRUE(SameRGB(ImageRGB(*v->GetIEBitmap()), MagickRGB(dir / "layer0.png"), 160));

  // Loaded back into a fresh result view.
  TCountingVect* w = MakeVect();
  ASSERT_TRUE(w->LoadAllFromFile(path));
  ASSERT_EQ(w->ObjectsCount(), 3);
  EXPECT_EQ(w->GetObjName(2), "88%");
  EXPECT_TRUE(w->ObjRecord(1).PolyClosed);
  // Compares one vertex with the original, so the points themselves must survive the round trip
  // and not just their number.
  EXPECT_EQ(w->ObjRecord(0).PolyPoints[5].x, v->ObjRecord(0).PolyPoints[5].x);
  EXPECT_TRUE(SameRGB(ImageRGB(*v->GetIEBitmap()), ImageRGB(*w->GetIEBitmap()), 160));
  // The temporary stream lives until the end of the full expression, long enough for the call that
  // borrows it.
  EXPECT_TRUE(w->IsAllStream(*std::make_unique<TFileStream>(path, fmOpenRead)));
}

TEST_F(VectViewTest, AFailedSaveKeepsTheEarlierFile) {
  TCountingVect* v = MakeVect();
  ResultImage(v, 40, 30);
  AddKernel(v, 20, 15, 8, 50);
  TScratchDir dir;
  const std::string path = dir / "kept.korvex";
  // A good file has to exist first; its bytes are the reference for what the failing save must
  // leave behind.
  v->SaveAllToFile(path, 8);
  const auto before = ReadFile(path);
  // A format without a writer fails the save after the file was begun.
  EXPECT_ANY_THROW(v->SaveAllToFile(path, 9999));
  EXPECT_EQ(ReadFile(path), before);
}

// A stream that is no layers-and-objects stream is refused; one cut short, or damaged in its layers
// or its objects, raises with the cause (cut short where the data end: the stream's size) and
// leaves the view as it was, image, layers and objects alike, whatever it read before the damage.
TEST_F(VectViewTest, DamagedLayersAndFilesFailCleanly) {
  TCountingVect* v = MakeVect();
  ResultImage(v, 30, 20);
  // A second layer is needed for the case of overlapping offsets, and two layers with two objects
  // differ from the single ones in the receiving view, so anything taken over from a damaged
  // stream would show.
  v->LayersAdd();
  AddKernel(v, 10, 10, 5, 20);
  AddKernel(v, 20, 10, 4, 30);
  TMemoryStream m;
  v->SaveAllToStream(m, 8);
  std::vector<Byte> good(static_cast<const Byte*>(m.Memory()), static_cast<const Byte*>(m.Memory()) + m.Size());
  // Takes the bytes by value, so each case patches a copy of its own and the good stream stays
  // intact. The integer is written in the machine's byte order, as the offsets are read below.
  auto put = [](std::vector<Byte> b, size_t At, Integer V) {
    std::memcpy(&b[At], &V, 4);
    return b;
  };
  auto cut = [&](size_t Size) { return std::vector<Byte>(good.begin(), good.begin() + Size); };
  // The end of the range is limited to the data, so a count that goes past the last byte is
  // harmless.
  auto zeroed = [&](size_t From, size_t Count) {
    std::vector<Byte> b = good;
    std::fill(b.begin() + From, b.begin() + std::min(b.size(), From + Count), 0);
    return b;
  };
  Integer objectsAt;
  // The stream starts with a 4-byte offset to the objects block, and the layers block follows at
  // byte 4.
  std::memcpy(&objectsAt, good.data(), 4);
  // The layers head takes 25 bytes: 13 of magic, then version, format and layer count of 4 each,
  // which puts the count at byte 21 of the head. In a record the name length is at 38, the user
  // data length at 42 and the image offset at 49, and the next record starts 57 bytes on.
  const size_t rec0 = 4 + 25, nameAt = rec0 + 38;  // the name length of layer 0
  Integer image0;
  std::memcpy(&image0, &good[rec0 + 49], 4);
  // The deflated objects follow the block's head (24 bytes with the template's empty slot).
  const size_t deflatedAt = objectsAt + 24;
  // The three outcomes are kept apart: Refused is a plain false for a stream of another kind,
  // while the other two raise, one for data that end too early and one for data that contradict
  // themselves.
  enum TEnd { Refused, CutShort, Damaged };
  struct Case {
    const char* What;
    std::vector<Byte> Data;
    TEnd End;
  };
  // An offset too large is judged by what it claims: an image offset outside the stream is damage,
  // while an objects offset past the end counts as a cut stream, since the objects would lie
  // beyond the last byte. Writing at byte 4 spoils the magic, and the last four bytes hold the
  // check value of the deflated objects.
  const std::vector<Case> cases{
      {"no offset", cut(3), Refused},
      {"no layers block after the offset", put(good, 4, 0x4D494A41), Refused},
      {"layer count beyond the data", put(good, 4 + 21, 100000), Damaged},
      {"no layers", put(good, 4 + 21, 0), Damaged},
      {"name length beyond the data", put(good, nameAt, 0x7FFFFFF0), Damaged},
      {"negative user data length", put(good, nameAt + 4, -7), Damaged},
      {"image offset outside the stream", put(good, rec0 + 49, 0x7FFFFFF0), Damaged},
      {"image offsets that overlap", put(good, rec0 + 57 + 49, image0), Damaged},
      {"a layer image that cannot be read", put(good, image0 + 12, 0x01020304), Damaged},  // its IHDR
      {"negative objects offset", put(good, 0, -5), Damaged},
      {"objects offset past the end", put(good, 0, static_cast<Integer>(good.size()) + 10), CutShort},
      {"cut in the layers", cut(image0 + 40), CutShort},
      {"cut in the objects", cut(objectsAt + 30), CutShort},
      {"cut at the half", cut(good.size() / 2), CutShort},
      {"one byte short", cut(good.size() - 1), CutShort},
      {"the objects' check value", put(good, good.size() - 4, 0x01020304), Damaged},
      {"the deflated objects zeroed from their middle", zeroed((deflatedAt + good.size()) / 2, 4096), Damaged},
      {"the first layer's image zeroed", zeroed(image0 + 60, 64), Damaged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TCountingVect* w = MakeVect();
    // Each case starts from a fresh view with a small known content, which is compared again after
    // the load has failed.
    ResultImage(w, 8, 8);
    AddKernel(w, 4, 4, 2, 9, 20);
    const TBytes image = ImageRGB(*w->GetIEBitmap());
    const Integer points = w->ObjRecord(0).PolyCount();
    TMemoryStream in;
    in.WriteBuffer(c.Data.data(), static_cast<Integer>(c.Data.size()));
    // Writing leaves the position at the end, so it must go back to the start before the load.
    in.SetPosition(0);
    try {
      EXPECT_FALSE(w->LoadAllFromStream(in));
      // Reached when the load returned without raising, which is right for a refused stream alone.
      // A damaged or shortened one that gets here fails the check.
      EXPECT_EQ(c.End, Refused);
    } catch (const EIEVObjectsFileError& E) {
      EXPECT_EQ(E.Reason().Kind, c.End == CutShort ? TIEAbortKind::CutShort : TIEAbortKind::BadData) << E.Message();
      // For a cut stream the position reported is where the data end, thus the size of the
      // shortened copy. Other damage has no such position and reports -1.
      EXPECT_EQ(E.Reason().At, c.End == CutShort ? static_cast<Int64>(c.Data.size()) : -1) << E.Message();
      EXPECT_NE(c.End, Refused) << E.Message();
    }
    // The good stream holds two layers and two objects, so one of each, with the old pixels, tag
    // and point count, proves that nothing read before the damage was kept.
    EXPECT_EQ(w->GetLayersCount(), 1);
    EXPECT_EQ(ImageRGB(*w->GetIEBitmap()), image);
    ASSERT_EQ(w->ObjectsCount(), 1);
    EXPECT_EQ(w->GetObjTag(0), 9);
    EXPECT_EQ(w->ObjRecord(0).PolyCount(), points);
    delete w;
  }
  // The whole stream still loads.
  TCountingVect* w = MakeVect();
  TMemoryStream in;
  in.WriteBuffer(good.data(), static_cast<Integer>(good.size()));
  in.SetPosition(0);
  EXPECT_TRUE(w->LoadAllFromStream(in));
  EXPECT_EQ(w->GetLayersCount(), 2);
  EXPECT_EQ(w->ObjectsCount(), 2);
  delete w;
  // An empty stream must be answered with false and must not raise.
  EXPECT_FALSE(v->IsAllStream(*std::make_unique<TMemoryStream>()));
}

TEST_F(VectViewTest, UnfilledOutlinesCoverThePolygonsPixels) {
  // The outline drawn as a closed run of lines against the platform's own polygon.
  TIEVObjectStore s;
  s.SetObjKind(IEV_TEMPLATE, iekPOLYLINE);
  const hobj h = s.AddNewObject();
  s.SetObjPolylinePoints(h, {{5, 5}, {60, 9}, {70, 40}, {33, 55}, {8, 31}, {20, 20}});
  // Closing adds the edge from the last point back to the first; without it the platform's polygon
  // would have one side more.
  s.SetObjPolylineClosed(h, true);
  s.ObjRecord(h).PenColor = 0xFF0000;
  TIEBitmap mine(80, 64, ie24RGB), theirs(80, 64, ie24RGB);
  mine.Fill(0xFFFFFF);
  theirs.Fill(0xFFFFFF);
  ASSERT_TRUE(s.DrawObject(s.ObjRecord(h), h, false, 1, nullptr, false, true, mine));
  TCanvas& c = *theirs.GetCanvas();
  c.Pen()->SetColor(0xFF0000);
  // A clear brush leaves the interior white, so the two bitmaps can differ in the outline alone.
  c.Brush()->SetStyle(bsClear);
  // Uses the record's ScreenPoints after the object has been drawn, so both shapes are compared on
  // the same vertices.
  c.Polygon(s.ObjRecord(h).ScreenPoints);
  EXPECT_TRUE(SameRGB(ImageRGB(theirs), ImageRGB(mine), 80));
}

// The reverse of the parser test: here an independent writer makes the file and the view has to
// read it.
TEST_F(VectViewTest, AKorvexFileBuiltByPythonIsRead) {
  RequireTools({"python3"});
  TScratchDir dir;
  ASSERT_TRUE(Sh("python3 " + Script("vect_blocks.py") + " " + dir.Path() + " korvex"));
  TCountingVect* v = MakeVect();
  EXPECT_TRUE(v->IsAllStream(*std::make_unique<TFileStream>(dir / "korvex", fmOpenRead)));
  ASSERT_TRUE(v->LoadAllFromFile(dir / "korvex"));
  EXPECT_EQ(v->GetIEBitmap()->GetWidth(), 6);
  EXPECT_TRUE(SameRGB(v->GetIEBitmap()->GetPixel24(3, 2), 40, 80, 120));
  ASSERT_EQ(v->ObjectsCount(), 1);
  EXPECT_EQ(v->GetObjName(0), "71%");
  EXPECT_EQ(v->GetObjTag(0), 71);
  EXPECT_TRUE(v->ObjRecord(0).PolyClosed);
  EXPECT_EQ(v->ObjRecord(0).PenColor, 0xFF0000);
}

TEST_F(VectViewTest, BufferedObjectsBlendTheirOpacityAndShadow) {
  TCountingVect* v = MakeVect(160, 120);
  TIEBitmap* b = v->GetIEBitmap();
  b->Allocate(160, 120, ie24RGB);
  b->Fill(0xFFFFFF);
  // The image was resized and filled directly through its bitmap, so the view is told before it
  // paints.
  v->Update();
  v->SetBufferedObjectDrawing(true);
  v->SetObjKind(IEV_TEMPLATE, iekBOX);
  v->Template().X1 = 10, v->Template().Y1 = 10, v->Template().X2 = 50, v->Template().Y2 = 50;
  v->Template().PenColor = 0x0000FF;
  v->Template().BrushColor = 0x0000FF;
  v->Template().BrushStyle = bsSolid;
  v->Template().Opacity = 128;
  v->AddNewObject();
  v->SetObjKind(IEV_TEMPLATE, iekELLIPSE);
  v->Template().X1 = 80, v->Template().Y1 = 20, v->Template().X2 = 140, v->Template().Y2 = 60;
  // The template still carries the red pen, the solid red brush and the opacity of 128 from the
  // box, so the opacity has to be put back for a fully covering ellipse.
  v->Template().Opacity = 255;
  v->Template().SoftShadow = TIEVSoftShadow{true, 3.0, 6, 6};
  v->AddNewObject();
  v->PaintBackBuffer(TRect{0, 0, 160, 120});
  TIEBitmap* back = v->BackBuffer();
  const TIERGBTriple half = back->GetPixel24(30, 30);
  EXPECT_EQ(half.rgbtRed, 255);
  // Red at 128 over white takes green from 255 to about half, 127, while the red channel is 255 in
  // both and stays. The tolerance allows for rounding.
  EXPECT_NEAR(half.rgbtGreen, 127, 2);
  EXPECT_TRUE(SameRGB(back->GetPixel24(110, 40), 255, 0, 0));
  // The shadow darkens the white below and right of the ellipse.
  const TIERGBTriple shadow = back->GetPixel24(110, 64);
  // The ellipse ends at y = 60, so four pixels below it the darkening can come from the shadow
  // alone. The far corner, checked next, must stay white.
  EXPECT_LT(shadow.rgbtGreen, 200);
  EXPECT_TRUE(SameRGB(back->GetPixel24(150, 110), 255, 255, 255));
  if (const char* keep = std::getenv("VLET_KEEP_RENDERS")) SavePng(*back, std::string(keep) + "/buffered.png");
  // Anti-aliased: the edge of a slanted line takes intermediate shades.
  v->RemoveAllObjects();
  v->ObjAntialias = true;
  v->SetObjKind(IEV_TEMPLATE, iekLINE);
  v->Template().X1 = 5, v->Template().Y1 = 100, v->Template().X2 = 150, v->Template().Y2 = 70;
  // The shadow setting is still in the template, and its soft edge would yield intermediate shades
  // of its own and make the count below pass for the wrong reason.
  v->Template().SoftShadow.Enabled = false;
  v->AddNewObject();
  v->PaintBackBuffer(TRect{0, 0, 160, 120});
  Integer shades = 0;
  // At x = 80 the line passes near y = 84.5, well inside the scanned rows. Green is 255 on the
  // background and 0 in the red line, so values between are blended edge pixels.
  for (Integer y = 60; y < 110; ++y) {
    const Byte g = back->GetPixel24(80, y).rgbtGreen;
    shades += g > 10 && g < 245 ? 1 : 0;
  }
  EXPECT_GT(shades, 0);
  if (const char* keep = std::getenv("VLET_KEEP_RENDERS")) SavePng(*back, std::string(keep) + "/antialias.png");
}

TEST_F(VectViewTest, LayersBlockVersionsAndFormats) {
  RequireTools({"python3"});
  TScratchDir dir;
  ASSERT_TRUE(Sh("python3 " + Script("vect_blocks.py") + " " + dir.Path() + " layers2"));
  TCountingVect* v = MakeVect();
  ResultImage(v, 10, 10);
  // Set before the load to show that a field the old version lacks keeps its present value and is
  // not blanked.
  v->GetLayer(0)->Name = "kept";
  ASSERT_TRUE(v->LayersLoadFromFile(dir / "layers2"));
  EXPECT_EQ(v->GetLayer(0)->Name, "kept");  // version 2 stores no name
  EXPECT_EQ(v->GetLayer(0)->Transparency, 200);
  EXPECT_EQ(v->GetLayer(0)->PosY, 4);
  EXPECT_EQ(v->GetIEBitmap()->GetWidth(), 5);
  EXPECT_TRUE(SameRGB(v->GetIEBitmap()->GetPixel24(4, 2), 7, 8, 9));
  // Format 1 is written as PNG; one layer at position 0 puts its image at 82.
  v->GetLayer(0)->Name = "";
  TMemoryStream m;
  v->LayersSaveToStream(m, 1);
  const Byte* b = static_cast<const Byte*>(m.Memory());
  Integer format, offset;
  // A layers block saved alone has no objects offset in front, so the format is at byte 17 here,
  // after the 13 of magic and 4 of version.
  std::memcpy(&format, b + 17, 4);
  std::memcpy(&offset, b + 25 + 49, 4);
  EXPECT_EQ(format, 8);
  // The head of 25 bytes and one record of 57 make 82.
  EXPECT_EQ(offset, 82);
  EXPECT_EQ(std::memcmp(b + 82, "\x89PNG", 4), 0);
  // Raw deflated images (format -1) read back equal.
  TMemoryStream raw;
  // A row of 33 pixels takes 99 bytes, not a multiple of four, so a mix-up over row padding would
  // show in the comparison.
  ResultImage(v, 33, 17);
  v->LayersSaveToStream(raw, -1);
  // The stream is positioned at its end after the save and has to be rewound.
  raw.SetPosition(0);
  TCountingVect* w = MakeVect();
  ASSERT_TRUE(w->LayersLoadFromStream(raw));
  EXPECT_TRUE(SameRGB(ImageRGB(*v->GetIEBitmap()), ImageRGB(*w->GetIEBitmap()), 33));
}

TEST_F(VectViewTest, PolylinesOfOnePointAreNotDrawnAndRulersAreGraduated) {
  TIEVObjectStore s;
  s.SetObjKind(IEV_TEMPLATE, iekPOLYLINE);
  const hobj dot = s.AddNewObject(), flat = s.AddNewObject();
  // Two equal points count as one: the polyline has no length, and its pixel must stay white.
  s.SetObjPolylinePoints(dot, {{10, 10}, {10, 10}});
  s.SetObjPolylinePoints(flat, {{5, 20}, {40, 20}});
  s.ObjRecord(dot).PenColor = s.ObjRecord(flat).PenColor = 0;
  TIEBitmap t(50, 30, ie24RGB);
  t.Fill(0xFFFFFF);
  s.DrawObject(s.ObjRecord(dot), dot, false, 1, nullptr, false, true, t);
  s.DrawObject(s.ObjRecord(flat), flat, false, 1, nullptr, false, true, t);
  EXPECT_TRUE(SameRGB(t.GetPixel24(10, 10), 255, 255, 255));
  EXPECT_TRUE(SameRGB(t.GetPixel24(20, 20), 0, 0, 0));

  // Millimetres at 254 dpi: a graduation every pixel, a long tick (and a number) every ten.
  TCountingVect* v = MakeVect(200, 100);
  TIEBitmap* b = v->GetIEBitmap();
  b->Allocate(200, 100, ie24RGB);
  b->Fill(0xFFFFFF);
  // 254 dots per inch are 10 pixels per millimetre, so a graduation at every pixel stands for 0.1
  // mm and the long ticks fall on whole millimetres.
  v->SetDpi(254, 254);
  v->Update();
  v->SetMUnit(ieuMILLIMETERS);
  v->SetObjKind(IEV_TEMPLATE, iekRULER);
  v->Template().X1 = 20, v->Template().Y1 = 50, v->Template().X2 = 180, v->Template().Y2 = 50;
  v->Template().PenColor = 0;
  v->Template().RulerType = 0;
  v->AddNewObject();
  v->PaintBackBuffer(TRect{0, 0, 200, 100});
  TIEBitmap* back = v->BackBuffer();
  const Integer y0 = v->YBmp2Scr(50);
  // Takes x in image coordinates and y in screen coordinates, because ticks are placed along the
  // image but their heights are measured in screen pixels.
  auto black = [&](Integer x, Integer y) { return SameRGB(back->GetPixel24(v->XBmp2Scr(x), y), 0, 0, 0); };
  // The ruler starts at x = 20, so 21 to 29 are its first nine graduations, 25 is the fifth and 30
  // the tenth. The neighbours 24 and 29 are checked as well, to show that the longer ticks are
  // confined to their own columns.
  for (Integer x = 21; x < 30; ++x) EXPECT_TRUE(black(x, y0 - 5)) << x;   // every graduation reaches 5 up
  EXPECT_TRUE(black(30, y0 - 11));                                         // the tenth reaches 12
  EXPECT_FALSE(black(29, y0 - 11));
  EXPECT_TRUE(black(25, y0 - 7));                                          // the fifth reaches 8
  EXPECT_FALSE(black(24, y0 - 7));
  if (const char* keep = std::getenv("VLET_KEEP_RENDERS")) SavePng(*back, std::string(keep) + "/ruler.png");
}

TEST_F(VectViewTest, RubberBandsEraseThemselves) {
  TIEVObjectStore s;
  TIEBitmap t(60, 40, ie24RGB);
  t.Fill(0x406080);
  const TBytes before = ImageRGB(t);
  TCanvas& c = *t.GetCanvas();
  s.DrawXorLine(c, 2, 3, 50, 30);
  // Makes sure that the line was drawn at all; otherwise the final comparison would also pass if
  // nothing were ever painted.
  EXPECT_NE(ImageRGB(t), before);
  s.DrawXorLine(c, 2, 3, 50, 30);
  // The corners are given bottom right first, so the box has to cope with reversed coordinates.
  s.DrawXorBox(c, 40, 30, 5, 5);
  s.DrawXorEllipse(c, 10, 10, 55, 35);
  // The line is already erased and the ellipse stays within 10..55, so the box alone has inverted
  // this corner, and just once. The fill 0x406080 is red 0x80, green 0x60, blue 0x40.
  EXPECT_TRUE(SameRGB(t.GetPixel24(5, 5), 0x80 ^ 0xFF, 0x60 ^ 0xFF, 0x40 ^ 0xFF));
  // Drawing the same shape again with exclusive or restores the pixels, in whatever order the
  // shapes are taken.
  s.DrawXorEllipse(c, 10, 10, 55, 35);
  s.DrawXorBox(c, 40, 30, 5, 5);
  EXPECT_EQ(ImageRGB(t), before);
  // The angle's unplaced point follows the mouse.
  s.Template().PenColor = 0;
  // The first point is fixed at (5, 35) and the second is unplaced, so the mouse at (55, 35)
  // stands in for it and a black line runs through (30, 35).
  s.DrawAngleRubberBand(c, {TPoint{5, 35}, TPoint{IEV_UNPLACED, 0}, TPoint{IEV_UNPLACED, 0}}, TPoint{55, 35});
  EXPECT_TRUE(SameRGB(t.GetPixel24(30, 35), 0, 0, 0));
}

// Below full opacity a picture (of a bitmap object or a memo) is blended once onto what lies under
// it, drawn directly, through the intermediate image, and anti-aliased through it.
TEST_F(VectUnitsTest, PicturesBlendTheirOpacityOnceOnEveryPath) {
  struct Case {
    const char* Name;
    TColor Under, Picture;
    Integer Opacity;
    // The wanted result. For 200 over 10 at opacity 64, 190 x 64 shr 8 is 47, giving 57. Opacity
    // 255 must act as a plain copy: for blue 255 over 128 the formula would stop at 254, but 255
    // is wanted.
    Byte R, G, B;
  };
  // Worked by hand: each channel d + ((s - d) x opacity) shr 8, the shift rounding down.
  const Case cases[] = {
      {"green at 128 over white", 0xFFFFFF, 0x00FF00, 128, 127, 255, 127},
      {"white at 128 over black", 0x000000, 0xFFFFFF, 128, 127, 127, 127},
      {"(200, 100, 50) at 64 over (10, 20, 30)", 0x1E140A, 0x3264C8, 64, 57, 40, 35},
      {"blue at 255 over grey", 0x808080, 0xFF0000, 255, 0, 0, 255},
      {"red at 0 over grey", 0x808080, 0x0000FF, 0, 128, 128, 128},
  };
  struct Path {
    const char* Name;
    bool Buffered, Antialias;
  };
  const Path paths[] = {{"direct", false, false}, {"buffered", true, false}, {"anti-aliased", true, true}};
  TCountingVect* v = MakeVect(80, 60);
  v->SetScrollBars(ssNone);
  TIEBitmap picture(8, 8, ie24RGB);
  for (const TIEVObjectKind kind : {iekBITMAP, iekMEMO}) {
    for (const Case& k : cases) {
      for (const Path& p : paths) {
        SCOPED_TRACE(std::string(kind == iekBITMAP ? "bitmap, " : "memo, ") + k.Name + ", " + p.Name);
        // Starts each combination with no objects and a newly filled image, so no earlier blend
        // lies under the next one.
        v->RemoveAllObjects();
        TIEBitmap* b = v->GetIEBitmap();
        b->Allocate(80, 60, ie24RGB);
        b->Fill(k.Under);
        v->SetObjKind(IEV_TEMPLATE, kind);
        const hobj h = v->AddNewObject();
        TIEVObjRecord& r = v->ObjRecord(h);
        r.X1 = 10, r.Y1 = 10, r.X2 = 49, r.Y2 = 39;
        r.Opacity = k.Opacity;
        r.PenColor = k.Picture;  // what the anti-aliased path fills its intermediate image with
        // Brush and memo border are switched off so that the picture is the one thing that colours
        // the box.
        r.BrushStyle = bsClear;
        r.MemoBorderStyle = psClear;
        r.MemoHasBitmap = true;
        picture.Fill(k.Picture);
        v->SetObjBitmap(h, &picture);
        v->ObjAntialias = p.Antialias;
        v->SetBufferedObjectDrawing(p.Buffered);
        v->Update();
        v->PaintBackBuffer(TRect{0, 0, 80, 60});
        const auto rgb = [&](Integer X, Integer Y) {
          const TIERGBTriple c = v->BackBuffer()->GetPixel24(v->XBmp2Scr(X), v->YBmp2Scr(Y));
          return std::array<Integer, 3>{c.rgbtRed, c.rgbtGreen, c.rgbtBlue};
        };
        const std::array<Integer, 3> want{k.R, k.G, k.B};
        // Two corners and the middle must agree. Blending twice would show at once: green at 128
        // over white would leave 63 in red and blue in place of 127.
        for (const TPoint at : {TPoint{10, 10}, TPoint{30, 25}, TPoint{48, 38}}) EXPECT_EQ(rgb(at.x, at.y), want) << at.x;
        // Splits the colour into red, green and blue from the low byte up, so 0x1E140A gives 10,
        // 20, 30. The points just outside the box must keep it.
        const std::array<Integer, 3> under{k.Under & 0xFF, (k.Under >> 8) & 0xFF, (k.Under >> 16) & 0xFF};
        EXPECT_EQ(rgb(50, 40), under);
        EXPECT_EQ(rgb(9, 9), under);
      }
    }
  }

  // A frame is opaque on the picture it surrounds, and a bitmap object without a picture shows its
  // crossed placeholder, on both paths alike.
  v->RemoveAllObjects();
  v->ObjAntialias = false;
  v->GetIEBitmap()->Fill(0xFFFFFF);
  v->SetObjKind(IEV_TEMPLATE, iekBITMAP);
  const hobj framed = v->AddNewObject(), empty = v->AddNewObject();
  for (const hobj h : {framed, empty}) {
    TIEVObjRecord& r = v->ObjRecord(h);
    r.Y1 = 10, r.Y2 = 39, r.PenColor = 0x0000FF, r.PenWidth = 2;
  }
  v->ObjRecord(framed).X1 = 5, v->ObjRecord(framed).X2 = 34;
  v->ObjRecord(framed).BitmapFrame = true;
  // The opacity applies to the picture and not to the frame: the pixel at x = 6, within the
  // two-pixel frame that starts at 5, must be full red, while the inside is blended to (127, 255,
  // 127).
  v->ObjRecord(framed).Opacity = 128;
  v->ObjRecord(empty).X1 = 45, v->ObjRecord(empty).X2 = 74;
  picture.Fill(0x00FF00);
  v->SetObjBitmap(framed, &picture);
  v->SetObjBitmap(empty, nullptr);
  TBytes shown[2];
  for (const bool buffered : {false, true}) {
    v->SetBufferedObjectDrawing(buffered);
    v->Update();
    v->PaintBackBuffer(TRect{0, 0, 80, 60});
    // Indexed by the flag, with false for direct and true for buffered. The comparison of the
    // whole buffers after the loop also covers the placeholder, which has no sample of its own.
    shown[buffered] = ImageRGB(*v->BackBuffer());
    const TIERGBTriple frame = v->BackBuffer()->GetPixel24(v->XBmp2Scr(6), v->YBmp2Scr(20));
    const TIERGBTriple inside = v->BackBuffer()->GetPixel24(v->XBmp2Scr(20), v->YBmp2Scr(20));
    EXPECT_TRUE(SameRGB(frame, 255, 0, 0)) << buffered;
    EXPECT_TRUE(SameRGB(inside, 127, 255, 127)) << buffered;
  }
  EXPECT_TRUE(SameRGB(shown[0], shown[1], 80));
  if (const char* keep = std::getenv("VLET_KEEP_RENDERS")) SavePng(*v->BackBuffer(), std::string(keep) + "/frame-placeholder.png");
}
