// The views' own files through the general loads: each goes to a suitable attached view, and the
// component says whether one read it.
#include <gtest/gtest.h>

#include <functional>

#include "IOFileChecks.h"
#include "image/io/IEFormatRegistry.h"
#include "image/view/TIEImageVect.h"
#include "platform/rtl/MemoryStream.h"
#include "support/ScratchDir.h"
#include "tests/image/viewbase/TestView.h"

namespace {

// Before each test, one vector view with two layers and two objects is saved in three forms:
// objects only, layers only, and everything. The tests then load these files, or damaged ones,
// through TIEImageIO with other views attached.
class ImageIOSpecialTest : public ViewHostTest {
 protected:
  void SetUp() override {
    ViewHostTest::SetUp();
    BuildFormatRegistry();
    // The source: a 40 x 30 image, a second layer, two boxes reaching to (70, 45).
    auto* source = MakeView<TIEImageVect>();
    FillTestImage(*source->GetIEBitmap(), 40, 30, 3);
    source->LayersAdd();
    FillTestImage(*source->GetLayer(1)->Bitmap, 12, 9, 5);
    source->GetLayer(1)->PosX = 7;
    // The kind is set on the template before any object is added, so that the objects created
    // below are boxes.
    source->SetObjKind(IEV_TEMPLATE, iekBOX);
    for (const TRect& r : {TRect{2, 3, 20, 25}, TRect{30, 10, 69, 44}}) {
      const hobj h = source->AddNewObject();
      TIEVObjRecord& rec = source->ObjRecord(h);
      rec.X1 = r.left, rec.Y1 = r.top, rec.X2 = r.right, rec.Y2 = r.bottom;
    }
    SaveTo("a.iev", [&](TStream& s) { source->SaveObjectsToStream(s); });
    SaveTo("a.lyr", [&](TStream& s) { source->LayersSaveToStream(s, ioPNG); });
    SaveTo("a.all", [&](TStream& s) { source->SaveAllToStream(s, ioPNG); });
  }
  // Runs Save against a memory stream and then writes the result to Name in the scratch directory,
  // so a stream-only save also yields a file for the loads by name.
  void SaveTo(const std::string& Name, const std::function<void(TStream&)>& Save) {
    TMemoryStream m;
    Save(m);
    m.SaveToFile(Dir / Name);
  }
  TScratchDir Dir;
};

// The values index ReadBy, so their order must match its columns.
enum TViewKind { kVect, kLayers, kPlain };

TEST_F(ImageIOSpecialTest, EachFileGoesToASuitableViewAndTheOutcomeIsTold) {
  struct Case {
    const char* File;
    TIEFileFormatCode Code;
    bool ReadBy[3];  // by a vector view, a layers view, a plain view
  } cases[] = {
      {"a.iev", ioIEV, {true, false, false}},
      {"a.lyr", ioLYR, {true, true, false}},
      {"a.all", ioALL, {true, false, false}},
  };
  for (const Case& c : cases) {
    for (TViewKind kind : {kVect, kLayers, kPlain}) {
      for (bool fromStream : {false, true}) {
        SCOPED_TRACE(std::string(c.File) + " view " + std::to_string(kind) + (fromStream ? " stream" : " file"));
        TIEBitmap plainImage;
        TIEView* view = nullptr;
        if (kind == kVect) view = MakeView<TIEImageVect>();
        if (kind == kLayers) view = MakeView<TIEImageView>();
        if (kind == kPlain) {
          auto* plain = MakeView();
          plain->Shown = &plainImage;
          view = plain;
        }
        // The 5 x 4 image marks the view as untouched: none of the saved files holds an image 5
        // wide, so a width of 5 after the load means nothing replaced it.
        FillTestImage(*view->GetIEBitmap(), 5, 4, 1);
        TIEImageIO io(nullptr);
        io.SetAttachedIEImage(view);
        TFinishCount finish;
        finish.Watch(io);
        // Starting from the wrong value proves that the load sets the flag in both directions,
        // clearing it on success as well as setting it on failure.
        io.Aborting = !c.ReadBy[kind];  // the opposite of what must come out
        if (fromStream) {
          TMemoryStream s;
          s.LoadFromFile(Dir / c.File);
          io.LoadFromStream(s);
        } else {
          io.LoadFromFile(Dir / c.File);
        }
        EXPECT_EQ(io.Aborting, !c.ReadBy[kind]);
        EXPECT_EQ(io.IOParams().FileType, c.Code);
        EXPECT_EQ(finish.Count, 0);  // these loads run no frame
        // A vector view passes both casts, a layers view only the second and a plain view neither.
        // The checks below rely on this: layered is used without a null test where the table says
        // a layers file was read.
        auto* vect = dynamic_cast<TIEImageVect*>(view);
        auto* layered = dynamic_cast<TIEImageView*>(view);
        // A refused file must leave no trace: the image keeps its width, no layer is added and no
        // object appears.
        if (!c.ReadBy[kind]) {
          EXPECT_EQ(view->GetIEBitmap()->GetWidth(), 5);
          if (layered) { EXPECT_EQ(layered->GetLayersCount(), 1); }
          if (vect) { EXPECT_EQ(vect->ObjectsCount(), 0); }
          continue;
        }
        if (c.Code != ioIEV) {
          ASSERT_EQ(layered->GetLayersCount(), 2);
          EXPECT_EQ(layered->GetLayer(0)->Bitmap->GetWidth(), 40);
          EXPECT_EQ(layered->GetLayer(1)->Bitmap->GetWidth(), 12);
          EXPECT_EQ(layered->GetLayer(1)->PosX, 7);
        }
        // The layers file carries no objects, so the count of 2 is expected only for the other two
        // files.
        if (c.Code != ioLYR) { EXPECT_EQ(vect->ObjectsCount(), 2); }
        if (c.Code == ioIEV) {
          // From a file the image takes the objects' extent, white and transparent; from a stream
          // it stays as it was.
          TIEBitmap* image = view->GetIEBitmap();
          if (fromStream) {
            EXPECT_EQ(image->GetWidth(), 5);
          } else {
            // The boxes reach to 69 and 44 inclusive, which makes the extent 70 by 45.
            EXPECT_EQ(image->GetWidth(), 70);
            EXPECT_EQ(image->GetHeight(), 45);
            const TIERGBTriple white{255, 255, 255};
            // The second point is a corner of the larger box and the third lies outside both
            // boxes. Both are white with alpha 0, so the boxes are not painted into the image.
            for (TPoint p : {TPoint{0, 0}, TPoint{69, 44}, TPoint{3, 40}}) {
              EXPECT_EQ(image->GetPixel24(p.x, p.y), white);
              EXPECT_EQ(image->GetAlphaChannel()->GetPixel8(p.x, p.y), 0);
            }
          }
        }
      }
    }
  }
}

TEST_F(ImageIOSpecialTest, AFileTheViewRefusesIsAFailure) {
  auto* vect = MakeView<TIEImageVect>();
  TIEImageIO io(nullptr);
  io.SetAttachedIEImage(vect);
  // The content is the same each time and only the extension differs. One view serves all three
  // loads, so the checks after each also show that earlier failures left nothing behind.
  for (const char* name : {"bad.lyr", "bad.all", "bad.iev"}) {
    SCOPED_TRACE(name);
    SaveTo(name, [](TStream& s) { s.WriteBuffer("not a view file at all, just text", 33); });
    // Cleared on each pass, as the previous failure would otherwise satisfy the check below.
    io.Aborting = false;
    try {
      io.LoadFromFile(Dir / name);
    } catch (const Exception&) {
      // A damaged block may raise; the failure is still told.
    }
    EXPECT_TRUE(io.Aborting);
    EXPECT_EQ(vect->ObjectsCount(), 0);
    EXPECT_EQ(vect->GetLayersCount(), 1);
  }
}

}  // namespace
