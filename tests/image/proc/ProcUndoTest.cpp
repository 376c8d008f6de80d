#include <gtest/gtest.h>

#include "ProcTestView.h"
#include "image/proc/TIEImageProc.h"
#include "platform/rtl/MemoryStream.h"

namespace {
// A 4 x 3 image filled with one grey level N: each save can be told apart.
void FillLevel(TIEBitmap& B, Byte N) {
  Paint24(B, 4, 3, [N](Integer, Integer) { return Rgb(N, N, N); });
}
Byte Level(TIEBitmap& B) { return B.GetPixel24(0, 0).rgbtRed; }
}  // namespace

TEST(ProcUndoTest, TheListKeepsTheNewestUndoLimitEntriesAndRestoringKeepsThem) {
  TIEImageProc proc(nullptr);
  TIEBitmap image;
  proc.AttachBitmap(&image);
  EXPECT_EQ(proc.UndoLimit, 1);
  FillLevel(image, 1);
  proc.SaveUndo();
  FillLevel(image, 2);
  proc.SaveUndo();
  ASSERT_EQ(proc.UndoCount(), 1);  // the default limit keeps only the newest
  proc.Undo();
  EXPECT_EQ(Level(image), 2);

  proc.UndoLimit = 10;
  proc.ClearUndoList();
  for (Byte n = 1; n <= 12; ++n) {
    FillLevel(image, n);
    proc.SaveUndoWithCaption("save " + std::to_string(n));
  }
  ASSERT_EQ(proc.UndoCount(), 10);
  EXPECT_EQ(proc.UndoCaptions(0), "save 3");
  EXPECT_EQ(proc.UndoCaptions(9), "save 12");
  auto* snapshot = static_cast<TIEBitmap*>(proc.UndoObjects(9));
  EXPECT_EQ(snapshot->GetLocation(), ieFile);  // snapshots live in temporary files

  proc.RestoreUndo(9);
  EXPECT_EQ(Level(image), 3);
  FillLevel(image, 99);
  proc.Undo();
  EXPECT_EQ(Level(image), 12);
  FillLevel(image, 99);
  proc.Undo();  // the same entry again
  EXPECT_EQ(Level(image), 12);
  EXPECT_EQ(proc.UndoCount(), 10);
  FillLevel(image, 99);
  proc.RestoreUndo(10);  // one past the oldest
  EXPECT_EQ(Level(image), 99);

  // A full list keeps its count: the caption still lands on the entry just added.
  FillLevel(image, 13);
  proc.SaveUndoWithCaption("thirteen");
  EXPECT_EQ(proc.UndoCount(), 10);
  EXPECT_EQ(proc.UndoCaptions(9), "thirteen");
  EXPECT_EQ(proc.UndoCaptions(8), "save 12");
  // A selection entry without an image view adds nothing, and renames nothing.
  proc.SaveUndoWithCaption("selection", ieuSelection);
  EXPECT_EQ(proc.UndoCount(), 10);
  EXPECT_EQ(proc.UndoCaptions(9), "thirteen");
  proc.DropLastUndo();
  EXPECT_EQ(proc.UndoCaptions(8), "save 12");
  EXPECT_EQ(proc.UndoCount(), 9);
}

TEST(ProcUndoTest, DroppingTheNewestEntryGivesBackWhatItsPushPushedOut) {
  TIEImageProc proc(nullptr);
  TIEBitmap image;
  proc.AttachBitmap(&image);
  proc.UndoLimit = 2;
  FillLevel(image, 1);
  proc.SaveUndoWithCaption("one");
  FillLevel(image, 2);
  proc.SaveUndoWithCaption("two");
  // At limit 1 the push lends "one"'s file and pushes out "two"; dropping it brings "two" back.
  proc.UndoLimit = 1;
  FillLevel(image, 3);
  proc.SaveUndoWithCaption("three");
  ASSERT_EQ(proc.UndoCount(), 1);
  proc.DropLastUndo();
  ASSERT_EQ(proc.UndoCount(), 1);
  EXPECT_EQ(proc.UndoCaptions(0), "two");
  proc.Undo();
  EXPECT_EQ(Level(image), 2);
  // Only right after a push: a second drop just removes.
  proc.DropLastUndo();
  EXPECT_EQ(proc.UndoCount(), 0);
}

// A lab opens tray after tray: the snapshots of a cleared list lend their storage to the next ones,
// which still hold the new pixels, and never more of them than the limit are kept.
TEST(ProcUndoTest, SnapshotsOfAClearedListAreReusedForTheNextImage) {
  TIEImageProc proc(nullptr);
  TIEBitmap image;
  proc.AttachBitmap(&image);
  proc.UndoLimit = 2;
  FillLevel(image, 1);
  proc.SaveUndo();
  FillLevel(image, 2);
  proc.SaveUndo();
  TObject* first = proc.UndoObjects(0);
  TObject* second = proc.UndoObjects(1);
  proc.ClearUndoList();
  EXPECT_EQ(proc.UndoCount(), 0);

  image.Allocate(6, 5, ie24RGB);
  Paint24(image, 6, 5, [](Integer x, Integer y) { return Rgb(Byte(x * 10), Byte(y * 10), 7); });
  proc.SaveUndo();
  proc.SaveUndo();
  TObject* a = proc.UndoObjects(0);
  TObject* b = proc.UndoObjects(1);
  EXPECT_TRUE((a == first && b == second) || (a == second && b == first));
  for (TObject* o : {a, b}) {
    auto& snapshot = static_cast<TIEBitmap&>(*o);
    ASSERT_EQ(snapshot.GetWidth(), 6);
    EXPECT_EQ(snapshot.GetLocation(), ieFile);
    EXPECT_EQ(snapshot.GetPixel24(5, 4).rgbtRed, 50);
    EXPECT_EQ(snapshot.GetPixel24(5, 4).rgbtGreen, 40);
  }
  Paint24(image, 6, 5, [](Integer, Integer) { return Rgb(0, 0, 0); });
  proc.Undo();
  EXPECT_EQ(image.GetPixel24(3, 2).rgbtRed, 30);
  // A third snapshot finds no spare left and the full list lends its oldest entry.
  proc.SaveUndo();
  EXPECT_EQ(proc.UndoCount(), 2);
}

TEST(ProcUndoTest, LimitZeroAndSmallImagesPushNothing) {
  TIEImageProc proc(nullptr);
  TIEBitmap image;
  proc.AttachBitmap(&image);
  int events = 0;
  proc.OnSaveUndo = [&](TObject*, TIEUndoSource) { ++events; };
  FillLevel(image, 5);
  proc.UndoLimit = 0;
  proc.SaveUndo();
  proc.SaveRedo();
  proc.SaveUndoWithCaption("x");
  EXPECT_EQ(proc.UndoCount(), 0);
  EXPECT_EQ(proc.RedoCount(), 0);
  EXPECT_EQ(events, 0);

  proc.UndoLimit = 3;
  image.Allocate(1, 5, ie24RGB);
  proc.SaveUndo();  // too small to keep; the event still fires
  EXPECT_EQ(proc.UndoCount(), 0);
  EXPECT_EQ(events, 1);
  proc.SaveUndoWithCaption("small");  // stops before the save
  EXPECT_EQ(events, 1);

  // Selection and objects entries need an image view.
  FillLevel(image, 5);
  proc.SaveUndoWithCaption("sel", ieuSelection);
  proc.SaveUndo(ieuObject);
  proc.SaveUndo(ieuUnknown);
  EXPECT_EQ(proc.UndoCount(), 0);

  // Without a working bitmap nothing is saved or restored.
  TIEImageProc bare(nullptr);
  bare.AttachBitmap(nullptr);
  EXPECT_EQ(bare.GetBitmap(), nullptr);
  bare.SaveUndo();
  bare.Undo();
  EXPECT_EQ(bare.UndoCount(), 0);
}

TEST(ProcUndoTest, RedoIsASecondListThatClearsOnItsOwn) {
  TIEImageProc proc(nullptr);
  TIEBitmap image;
  proc.AttachBitmap(&image);
  proc.UndoLimit = 5;
  int events = 0;
  proc.OnSaveUndo = [&](TObject*, TIEUndoSource) { ++events; };
  FillLevel(image, 1);
  proc.SaveUndo();
  FillLevel(image, 2);
  proc.SaveRedo();
  EXPECT_EQ(events, 1);  // only the undo save reports
  FillLevel(image, 3);
  proc.Redo();
  EXPECT_EQ(Level(image), 2);
  proc.Undo();
  EXPECT_EQ(Level(image), 1);
  EXPECT_EQ(proc.RedoCount(), 1);
  proc.ClearUndoList();
  EXPECT_EQ(proc.UndoCount(), 0);
  EXPECT_EQ(proc.RedoCount(), 1);
  proc.SaveUndo();
  proc.ClearRedoList();
  EXPECT_EQ(proc.UndoCount(), 1);
  EXPECT_EQ(proc.RedoCount(), 0);
  proc.DropLastRedo();  // empty: nothing
  EXPECT_EQ(proc.RedoCount(), 0);
}

using ProcViewUndoTest = ProcViewTest;

TEST_F(ProcViewUndoTest, ImageSnapshotsGoBackToTheirLayerClampedToTheLayersLeft) {
  TProcTestView* view = MakeView();
  TIEImageProc proc(nullptr);
  proc.UndoLimit = 5;
  proc.SetAttachedIEImage(view);
  view->AddLayer();
  view->AddLayer();
  view->SetCurrentLayer(2);
  EXPECT_EQ(proc.GetBitmap(), view->Layers[2].get());
  FillLevel(*view->Layers[2], 42);
  proc.SaveUndo();
  EXPECT_EQ(proc.UndoLayer(0), 2);

  view->SetCurrentLayer(0);
  view->Layers.pop_back();  // two layers left
  const int updates = view->Updates;
  proc.Undo();
  EXPECT_EQ(Level(*view->Layers[1]), 42);
  EXPECT_TRUE(view->Layers[0]->IsEmpty());
  EXPECT_EQ(view->Updates, updates + 1);
  EXPECT_EQ(view->ImageChanges, 1);
}

TEST_F(ProcViewUndoTest, APlainViewRecordsNoLayerAndRestoresIntoTheWorkingBitmap) {
  TTestView* view = new TTestView(Application);
  TIEBitmap shown;
  view->Shown = &shown;
  TIEImageProc proc(nullptr);
  proc.SetAttachedIEImage(view);
  FillLevel(shown, 7);
  proc.SaveUndo();
  EXPECT_EQ(proc.UndoLayer(0), -1);
  FillLevel(shown, 8);
  proc.Undo();
  EXPECT_EQ(Level(shown), 7);
  proc.SetAttachedIEImage(nullptr);
  delete view;
}

TEST_F(ProcViewUndoTest, SelectionAndObjectEntriesRestoreWithoutTouchingThePixels) {
  TProcTestView* view = MakeView();
  TIEImageProc proc(nullptr);
  proc.UndoLimit = 5;
  proc.SetAttachedIEImage(view);
  FillLevel(*view->Layers[0], 10);
  view->Select(4, 3, 1, 1, 2, 1);
  proc.SaveUndoWithCaption("selection", ieuSelection);
  view->Objects = "two boxes";
  proc.SaveUndo(ieuObject);
  ASSERT_EQ(proc.UndoCount(), 2);
  EXPECT_EQ(proc.UndoCaptions(0), "selection");

  view->Mask.Empty();
  view->HasSelection = false;
  view->Objects = "nothing";
  FillLevel(*view->Layers[0], 20);
  const int updates = view->Updates;
  proc.RestoreUndo(1);
  EXPECT_TRUE(view->HasSelection);
  EXPECT_NE(view->Mask.GetPixel(2, 1), 0);
  EXPECT_EQ(view->Mask.GetPixel(0, 0), 0);
  EXPECT_EQ(Level(*view->Layers[0]), 20);
  EXPECT_EQ(view->Updates, updates);  // no view update after a selection restore
  proc.Undo();
  EXPECT_EQ(view->Objects, "two boxes");
  proc.Undo();
  EXPECT_EQ(view->Objects, "two boxes");
  EXPECT_EQ(proc.UndoCount(), 2);
}
