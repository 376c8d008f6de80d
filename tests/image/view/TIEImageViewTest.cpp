/*
 * Checks the image view from the outside: its defaults, streaming, assignment, locks, mouse modes,
 * layers, bitmap ownership and palette messages. A test typically gets a view from the fixture,
 * changes it through its setters or its current bitmap, then calls Update or lets the host process
 * messages before it looks at layout or pixels. Changes to a bitmap made directly do not lay the
 * view out, which is why that step comes in between. Event handlers are mostly lambdas that count
 * into the test's locals. One test instead reads a form with a view from text, with the handler
 * found by name in the form's published table.
 */
#include <fstream>
#include <sstream>
#include <string>

#include "ImageViewFixture.h"
#include "image/model/mask/TIEMask.h"
#include "platform/forms/Bitmap.h"

TEST_F(ImageViewTest, NewViewDefaults) {
  MakeForm();
  // Made directly and not by MakeView, so that no setting of the fixture can hide a default.
  auto* v = new TIEImageView(Form);
  EXPECT_EQ(v->GetWidth(), 105);
  EXPECT_EQ(v->GetHeight(), 105);
  EXPECT_EQ(v->GetZoomX(), 100.0);
  EXPECT_EQ(v->GetZoomY(), 100.0);
  // 71 is 64 + 4 + 2 + 1, so four options are on from the start.
  EXPECT_EQ(v->GetSelectionOptions().Bits(), 71u);
  // Layer 0 exists from the start, with a 0 x 0 bitmap; a view is never without a current bitmap
  // here.
  EXPECT_EQ(v->GetLayersCount(), 1);
  EXPECT_EQ(v->GetIEBitmap()->GetWidth(), 0);
  EXPECT_EQ(v->GetIEBitmap()->GetHeight(), 0);
  EXPECT_TRUE(v->IsEmpty());
  EXPECT_TRUE(v->GetLegacyBitmap());
  EXPECT_NE(v->GetBitmap(), nullptr);
  EXPECT_EQ(v->GetCursor(), 1785);
  EXPECT_EQ(v->DpiX(), 300);
  EXPECT_EQ(v->DpiY(), 300);
  EXPECT_FALSE(v->GetLayer(0)->VisibleBox);
  EXPECT_TRUE(v->GetLayer(0)->Locked);
  EXPECT_EQ(v->GetScrollBars(), ssBoth);
  EXPECT_TRUE(v->GetCenter());
  EXPECT_EQ(v->PaintLockCount(), 0);
  EXPECT_EQ(v->UpdateLockCount(), 0);
  EXPECT_EQ(v->GetBackgroundStyle(), iebsSolid);
  EXPECT_TRUE(v->GetMouseInteract().Empty());
}

TEST_F(ImageViewTest, BlankLeavesOnePixelOfBackground) {
  TIEImageView* v = MakeView();
  v->GetIEBitmap()->Allocate(30, 20, ie24RGB);
  v->SetBackground(clRed);
  v->Blank();
  ASSERT_EQ(v->GetIEBitmap()->GetWidth(), 1);
  ASSERT_EQ(v->GetIEBitmap()->GetHeight(), 1);
  EXPECT_TRUE(SameRGB(v->GetIEBitmap()->GetPixel24(0, 0), 255, 0, 0));
  // A 1 x 1 image counts as empty, so a view is empty again after Blank. One side of 1 is not
  // enough: 1 x 100 is an image.
  EXPECT_TRUE(v->IsEmpty());
  v->GetIEBitmap()->Allocate(1, 100, ie24RGB);
  EXPECT_FALSE(v->IsEmpty());
}

#include "image/io/TIEImageIO.h"
#include "image/proc/TIEImageProc.h"
#include "platform/rtl/ComponentStreaming.h"
#include "platform/rtl/MemoryStream.h"
#include "platform/rtl/ObjectText.h"
#include "platform/rtl/PropInfo.h"
#include "platform/rtl/StringStream.h"
#include "platform/ui/VirtualKeys.h"

namespace {
// The root object for the form text below. Its published table is what lets the reader turn the
// text "ViewChanged" into a call of the method, and Changes shows that the call arrived.
class TViewHostForm : public TForm {
  DECLARE_METACLASS(TViewHostForm, TForm)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TViewHostForm(TComponent* AOwner) : TForm(AOwner) {}
  int Changes = 0;
  void ViewChanged(TObject*, Integer) { ++Changes; }
};
DEFINE_METACLASS(TViewHostForm)
BEGIN_PUBLISHED_TABLE(TViewHostForm)
PUBLISHED_METHODS
  Method("ViewChanged", &TViewHostForm::ViewChanged),
END_PUBLISHED_TABLE

const char* const ViewFormText =
    "object ViewHostForm: TViewHostForm\n"
    "  Left = 0\n"
    "  Top = 0\n"
    "  Width = 400\n"
    "  Height = 300\n"
    "  object ResultView: TIEImageView\n"
    "    Left = 8\n"
    "    Top = 8\n"
    "    Width = 240\n"
    "    Height = 180\n"
    "    Background = clWhite\n"
    "    BackgroundStyle = iebsPhotoLike\n"
    "    Cursor = crDefault\n"
    "    SelectionOptions = [iesoCanScroll]\n"
    "    ScrollBars = ssVertical\n"
    "    ZoomFilter = rfBilinear\n"
    "    MouseInteract = [miZoom, miScroll]\n"
    "    WallPaperStyle = iewoTile\n"
    "    OnViewChange = ViewChanged\n"
    "  end\n"
    "end\n";
}  // namespace

TEST_F(ImageViewTest, ReadFromAFormDescription) {
  RegisterClass(TViewHostForm::StaticClass());
  TStringStream text(ViewFormText);
  TMemoryStream binary;
  ObjectTextToBinary(&text, &binary);
  // Writing leaves the stream at its end; without going back to 0 the reader would find nothing to
  // read.
  binary.SetPosition(0);
  auto* form = new TViewHostForm(Application);
  ReadComponent(&binary, form);
  // The cast gives null both when the name is not found and when the component is of another
  // class, and the check after it stops the test before the pointer is used.
  auto* v = dynamic_cast<TIEImageView*>(form->FindComponent("ResultView"));
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->GetWidth(), 240);
  EXPECT_EQ(v->GetBackground(), clWhite);
  EXPECT_EQ(v->GetBackgroundStyle(), iebsPhotoLike);
  EXPECT_EQ(v->GetCursor(), crDefault);
  EXPECT_EQ(v->GetSelectionOptions(), TIESelectionOptions{iesoCanScroll});
  EXPECT_EQ(v->GetScrollBars(), ssVertical);
  EXPECT_EQ(v->GetZoomFilter(), rfBilinear);
  EXPECT_EQ(v->GetMouseInteract(), (TIEMouseInteract{miZoom, miScroll}));
  EXPECT_EQ(v->GetWallPaperStyle(), iewoTile);
  ASSERT_TRUE(static_cast<bool>(v->OnViewChange));
  v->OnViewChange(v, 0);
  // Exactly 1 also means that loading did not raise the event itself; the only call is the one
  // made here.
  EXPECT_EQ(form->Changes, 1);
  // A view read while loading takes the control's size for its image.
  EXPECT_EQ(v->GetIEBitmap()->GetWidth(), 240);
  EXPECT_EQ(v->GetIEBitmap()->GetHeight(), 180);
  UnRegisterClass(TViewHostForm::StaticClass());
}

TEST_F(ImageViewTest, AssignFromAViewAndFromABitmap) {
  TIEImageView* a = MakeView();
  TIEImageView* b = MakeView();
  a->GetIEBitmap()->Allocate(30, 20, ie24RGB);
  a->GetIEBitmap()->Fill(0x00102030);
  a->SetBackground(clRed);
  a->SetDpi(150, 75);
  int changes = 0;
  b->OnImageChange = [&](TObject*) { ++changes; };
  b->Assign(a);
  EXPECT_EQ(b->GetIEBitmap()->GetWidth(), 30);
  // The fill value is a COLORREF, blue in the high byte: 0x00102030 is blue 0x10, green 0x20, red
  // 0x30, hence the reversed order here.
  EXPECT_TRUE(SameRGB(b->GetIEBitmap()->GetPixel24(5, 5), 0x30, 0x20, 0x10));
  EXPECT_EQ(b->GetBackground(), clRed);
  EXPECT_EQ(b->DpiX(), 150);
  EXPECT_EQ(b->DpiY(), 75);
  // One Assign raises one change, although size, pixels, background and resolution all changed.
  // The handler belongs to b and is still in place after taking a's settings.
  EXPECT_EQ(changes, 1);

  TBitmap bmp;
  bmp.SetPixelFormat(pf8bit);
  bmp.SetSize(12, 7);
  bmp.Canvas()->Brush()->SetColor(clLime);
  bmp.Canvas()->FillRect(TRect{0, 0, 12, 7});
  b->Assign(&bmp);
  EXPECT_EQ(b->GetIEBitmap()->GetWidth(), 12);
  // The 8-bit source arrives as 24-bit RGB with its colour kept.
  EXPECT_EQ(b->GetIEBitmap()->GetPixelFormat(), ie24RGB);
  EXPECT_TRUE(SameRGB(b->GetIEBitmap()->GetPixel24(3, 3), 0, 255, 0));
  EXPECT_EQ(changes, 2);
  b->Assign(nullptr);
  // Assigning null paints the image in the background colour, here the red that b took over from
  // a, so the lime is gone.
  EXPECT_TRUE(SameRGB(b->GetIEBitmap()->GetPixel24(3, 3), 255, 0, 0));
}

TEST_F(ImageViewTest, LocksAndTheirUnlocks) {
  TIEImageView* v = MakeView();
  int layouts = 0;
  v->OnViewChange = [&](TObject*, Integer) { ++layouts; };
  // An unlock without a lock leaves the count at 0. Had it dropped to -1, the two locks after it
  // would only reach 1 and the next unlock would return 0 instead of 1.
  EXPECT_EQ(v->UnlockUpdate(), 0);  // unlocked: still lays out
  v->LockUpdate();
  v->LockUpdate();
  // Both unlocks return the number of locks still held, so only 0 means that the view is free
  // again.
  EXPECT_EQ(v->UnlockUpdateEx(), 1);
  EXPECT_EQ(v->UnlockUpdate(), 0);
  EXPECT_EQ(v->UnlockUpdateEx(), 0);
  // While painting is locked the layout does nothing.
  v->SetAutoFit(true);
  v->LockPaint();
  v->GetIEBitmap()->Allocate(1000, 10, ie24RGB);
  v->Update();
  // AutoFit would have to shrink a 1000 pixel wide image, so a zoom still at 100 proves that
  // Update left the layout alone.
  EXPECT_EQ(v->GetZoomX(), 100.0);
  EXPECT_EQ(v->UnlockPaint(), 0);
  // No Update is called after the unlock: giving back the last paint lock lays the view out by
  // itself.
  EXPECT_LT(v->GetZoomX(), 100.0);
  EXPECT_GT(layouts, 0);
}

TEST_F(ImageViewTest, MouseInteractRules) {
  TIEImageView* v = MakeView();
  struct Step {
    TIEMouseInteract Set, Stored;
  };
  // The steps build on each other, as what is stored depends on the set before. A mode that is
  // newly added drops those it cannot live with: with zoom and select stored, adding polygon
  // leaves polygon alone; with polygon stored, adding zoom leaves zoom. Scroll pushes out select
  // but goes together with zoom.
  const Step steps[] = {
      {{miZoom}, {miZoom}},
      {{miZoom, miSelect}, {miZoom, miSelect}},
      {{miZoom, miSelect, miSelectPolygon}, {miSelectPolygon}},
      {{miSelectPolygon, miZoom}, {miZoom}},
      {{miZoom, miScroll, miSelect}, {miZoom, miScroll}},
      {{miMoveLayers, miZoom, miScroll}, {miMoveLayers}},
      {{miMoveLayers, miResizeLayers, miSelectMagicWand}, {miSelectMagicWand}},
      {{miSelectMagicWand, miZoom}, {miZoom}},
      {{}, {}},
  };
  for (const Step& s : steps) {
    v->SetMouseInteract(s.Set);
    EXPECT_EQ(v->GetMouseInteract(), s.Stored) << s.Set.Bits();
  }
}

TEST_F(ImageViewTest, ShiftSwapsTheCrossCursor) {
  TIEImageView* v = MakeView();
  // Key messages go to the window that has the focus, so without this the view would not see
  // Shift.
  v->SetFocus();
  ASSERT_EQ(v->GetCursor(), 1785);
  Host().KeyDown(VK_SHIFT);
  Host().ProcessMessages();
  EXPECT_EQ(v->GetCursor(), 1791);
  Host().KeyUp(VK_SHIFT);
  Host().ProcessMessages();
  EXPECT_EQ(v->GetCursor(), 1785);
  // Every cursor of the views exists on the screen.
  for (int c = 1778; c <= 1810; ++c) EXPECT_NE(Screen->Cursors(c), Screen->Cursors(crDefault)) << c;
}

TEST_F(ImageViewTest, PrivateMessagesAndTheSpecialKeyQuery) {
  TIEImageView* v = MakeView();
  // The -1 is not a valid percentage, so the 50 checked below can only have come from the message.
  int per = -1, finished = 0;
  v->SetOnProgress([&](TObject*, Integer p) { per = p; });
  v->SetOnFinishWork([&](TObject*) { ++finished; });
  // The percentage travels in the first parameter of the message and comes out as the event's
  // argument.
  v->Perform(8027, 50, 0);
  v->Perform(8028, 0, 0);
  EXPECT_EQ(per, 50);
  EXPECT_EQ(finished, 1);
  // Without a handler the answer is 0. With one it follows the handled flag, so only the left
  // arrow is claimed below.
  EXPECT_EQ(v->Perform(CM_WANTSPECIALKEY, VK_LEFT, 0), 0);
  v->OnSpecialKey = [](TObject*, Word key, TShiftState, bool& handled) { handled = key == VK_LEFT; };
  EXPECT_EQ(v->Perform(CM_WANTSPECIALKEY, VK_LEFT, 0), 1);
  EXPECT_EQ(v->Perform(CM_WANTSPECIALKEY, VK_RIGHT, 0), 0);
}

TEST_F(ImageViewTest, OwnComponentsTakeTheEventsAtCreationAndWhenSet) {
  TIEImageView* v = MakeView();
  int a = 0, b = 0;
  v->SetOnProgress([&](TObject*, Integer) { ++a; });
  TIEImageIO* io = v->GetIO();
  // The component is made on the first request and kept, so asking again gives the same object.
  EXPECT_EQ(io, v->GetIO());
  ASSERT_TRUE(static_cast<bool>(io->OnProgress));
  io->OnProgress(io, 1);
  EXPECT_EQ(a, 1);
  // Setting a new handler must reach the component that already exists, not just one made later.
  v->SetOnProgress([&](TObject*, Integer) { ++b; });
  io->OnProgress(io, 1);
  EXPECT_EQ(b, 1);
  int undos = 0;
  v->SetOnSaveUndo([&](TObject*, TIEUndoSource) { ++undos; });
  TIEImageProc* proc = v->GetProc();
  ASSERT_TRUE(static_cast<bool>(proc->OnSaveUndo));
  ASSERT_TRUE(static_cast<bool>(proc->OnProgress));
  proc->OnSaveUndo(proc, ieuImage);
  EXPECT_EQ(undos, 1);
}

// Each handler the view hands its own components fires when the component does its work, whether
// it was set through the view's public field or its setter, before or after the component was made.
TEST_F(ImageViewTest, OwnComponentsFireTheViewsHandlersHoweverAndWheneverSet) {
  enum TEvent { Progress, FinishWork, SaveUndo };
  // Five events, each set in two ways and in two orders, make 20 runs.
  const struct {
    const char* Name;
    TEvent Event;
    bool Io;  // else the processing component
  } events[] = {{"I/O OnProgress", Progress, true},
                {"I/O OnFinishWork", FinishWork, true},
                {"processing OnProgress", Progress, false},
                {"processing OnFinishWork", FinishWork, false},
                {"processing OnSaveUndo", SaveUndo, false}};
  for (const auto& e : events)
    for (const bool byField : {true, false})
      for (const bool componentFirst : {true, false}) {
        SCOPED_TRACE(std::string(e.Name) + (byField ? ", field" : ", setter") +
                     (componentFirst ? ", component made first" : ", handler set first"));
        // A fresh view for each run, since components made in an earlier run would spoil the
        // "handler set first" order.
        TIEImageView* v = MakeView();
        v->GetIEBitmap()->Allocate(16, 16, ie24RGB);
        int fired = 0;
        if (componentFirst) {
          // Asking for the component is what creates it; here that happens before any handler is
          // set.
          if (e.Io) v->GetIO();
          else v->GetProc();
        }
        const TIEProgressEvent progress = [&](TObject*, Integer) { ++fired; };
        const TNotifyEvent finished = [&](TObject*) { ++fired; };
        const TIESaveUndoEvent saved = [&](TObject*, TIEUndoSource) { ++fired; };
        switch (e.Event) {
          // The void casts give both branches of the conditional the same type, as an assignment
          // and a setter call do not share one. Writing to the field runs no setter, so the
          // component still has to find the handler afterwards.
          case Progress: byField ? void(v->OnProgress = progress) : v->SetOnProgress(progress); break;
          case FinishWork: byField ? void(v->OnFinishWork = finished) : v->SetOnFinishWork(finished); break;
          case SaveUndo: byField ? void(v->OnSaveUndo() = saved) : v->SetOnSaveUndo(saved); break;
        }
        if (e.Io) {
          TIEImageIO* io = v->GetIO();
          if (e.Event == Progress) io->DoProgress(io, 40);
          else io->DoFinishWork();
        } else {
          TIEImageProc* proc = v->GetProc();
          if (e.Event == SaveUndo) proc->SaveUndo(ieuImage);
          else proc->Minimum(3);
        }
        // At least one and not exactly one, because a single operation may report progress several
        // times.
        EXPECT_GE(fired, 1);
      }
}

TEST_F(ImageViewTest, LayerListOperations) {
  TIEImageView* v = MakeView();
  v->GetIEBitmap()->Allocate(50, 40, ie24RGB);
  EXPECT_EQ(v->LayersAdd(), 1);
  EXPECT_EQ(v->LayersAdd(), 2);
  EXPECT_EQ(v->LayersAdd(), 3);
  // LayersAdd returns the index of the new layer and also makes it current; the view's bitmap is
  // then that layer's.
  EXPECT_EQ(v->LayersCurrent(), 3);
  EXPECT_EQ(v->GetIEBitmap(), v->GetLayer(3)->Bitmap);
  // A layer that is not selectable hands the current place to the one below.
  v->GetLayer(3)->Selectable = false;
  // Layer 3 is already current, so the test goes to 0 first to make the next call a real change.
  v->SetLayersCurrent(0);
  v->SetLayersCurrent(3);
  EXPECT_EQ(v->LayersCurrent(), 2);
  // Removing layer 0: the former layer 1 becomes layer 0.
  while (v->GetLayersCount() > 2) v->LayersRemove(v->GetLayersCount() - 1);
  // The layer object is remembered to show that removal moves the layers down the list, with the
  // bitmap still belonging to the same object.
  TIELayer* second = v->GetLayer(1);
  v->SetLayersCurrent(0);
  v->LayersRemove(0);
  EXPECT_EQ(v->GetLayersCount(), 1);
  EXPECT_EQ(v->GetLayer(0), second);
  EXPECT_EQ(v->LayersCurrent(), 0);
  EXPECT_EQ(v->GetIEBitmap(), second->Bitmap);
  // A mask above the only other layer is never removed with it.
  v->LayersAdd();
  v->GetLayer(1)->IsMask = true;
  v->LayersRemove(0);
  // The count stays at 2: the call for layer 0 was refused, as it would have left only the mask.
  EXPECT_EQ(v->GetLayersCount(), 2);
  v->LayersClear();
  // Clearing keeps one layer, so the view still has a current bitmap.
  EXPECT_EQ(v->GetLayersCount(), 1);
  EXPECT_EQ(v->LayersCurrent(), 0);
}

TEST_F(ImageViewTest, LayerCoordinatesAndHitTesting) {
  TIEImageView* v = MakeView(300, 250);
  v->SetCenter(false);
  v->GetIEBitmap()->Allocate(100, 80, ie24RGB);
  const Integer l = v->LayersAdd();
  TIELayer* layer = v->GetLayer(l);
  // The layer's 20 pixel bitmap is shown 40 wide, and the zoom of 200 doubles that again, so one
  // bitmap pixel covers 4 screen columns. Position 10 lands on column 20, and bitmap column 10 on
  // 20 + 10 * 4 = 60.
  layer->Bitmap->Allocate(20, 10, ie24RGB);
  layer->Width = 40;  // shown twice as wide
  layer->PosX = 10;
  layer->PosY = 5;
  v->SetZoom(200);
  Host().ProcessMessages();
  EXPECT_EQ(layer->ConvXBmp2Scr(0), 20);
  EXPECT_EQ(layer->ConvXBmp2Scr(10), 60);
  EXPECT_EQ(layer->ConvXScr2Bmp(60), 10);
  // The vertical position 5 at zoom 200 is row 10, which is bitmap row 0.
  EXPECT_EQ(layer->ConvYScr2Bmp(10), 0);
  // The layer covers columns 20 to 99 and layer 0 covers 200 x 160 pixels. So (30, 15) hits the
  // layer, (5, 5) only layer 0, and (290, 240) nothing, which is -1.
  EXPECT_EQ(v->FindLayerAt(30, 15), l);
  EXPECT_EQ(v->FindLayerAt(5, 5), 0);
  EXPECT_EQ(v->FindLayerAt(290, 240), -1);
  // A transparent pixel of the layer lets the hit through.
  layer->Bitmap->GetAlphaChannel()->Fill(0);
  EXPECT_EQ(v->FindLayerAt(30, 15), 0);
  v->SetSelectionOptions(TIESelectionOptions{iesoSelectTranspLayers});
  // With this option the alpha channel is not looked at and the same point hits the layer again.
  EXPECT_EQ(v->FindLayerAt(30, 15), l);
}

TEST_F(ImageViewTest, ExternalBitmapsAndTheLegacyBitmapTellTheComponents) {
  TIEImageView* v = MakeView();
  std::vector<TIEBitmap*> seen;
  TObject owner;
  // The handler records which bitmap the view reports at that moment, so the check below also
  // shows that the event comes after the swap.
  v->RegisterBitmapChangeEvent([&](TObject*, TIEView* view, bool) { seen.push_back(view->GetIEBitmap()); }, &owner);
  TIEBitmap external(40, 30, ie24RGB);
  external.Fill(clBlue);
  v->SetIEBitmap(&external);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], &external);
  EXPECT_EQ(v->GetIEBitmap(), &external);
  EXPECT_EQ(v->GetBitmap(), nullptr);  // not kept in a platform bitmap
  EXPECT_EQ(v->ImageWidth(), 40);
  // The view only refers to the external bitmap. This flag is what keeps it from being freed along
  // with the layer.
  EXPECT_FALSE(v->GetLayer(0)->BitmapOwned);
  // Back to an own, empty image; the external one stays with its owner.
  v->SetIEBitmap(nullptr);
  EXPECT_NE(v->GetIEBitmap(), &external);
  EXPECT_TRUE(v->GetLayer(0)->BitmapOwned);
  // The external image still has its size after the view let go of it, so it was neither cleared
  // nor moved out.
  EXPECT_EQ(external.GetWidth(), 40);
  // The legacy bitmap: the image moves out of and back into a platform bitmap.
  v->GetIEBitmap()->Allocate(8, 6, ie24RGB);
  v->GetIEBitmap()->Fill(clRed);
  v->SetLegacyBitmap(false);
  EXPECT_EQ(v->GetBitmap(), nullptr);
  // Without the legacy bitmap the pixels live in another kind of storage; switching it on again
  // must bring them back unchanged, as the red pixel below shows.
  EXPECT_NE(v->GetIEBitmap()->GetLocation(), ieTBitmap);
  v->SetLegacyBitmap(true);
  ASSERT_NE(v->GetBitmap(), nullptr);
  EXPECT_EQ(v->GetBitmap()->Width(), 8);
  EXPECT_TRUE(SameRGB(v->GetIEBitmap()->GetPixel24(2, 2), 255, 0, 0));
  EXPECT_EQ(seen.size(), 3u);
  delete v;  // the callback refers to this test's locals
}

TEST_F(ImageViewTest, LayersDrawnAtFullSizeCoverEveryLayer) {
  TIEImageView* v = MakeView();
  v->SetBackground(clWhite);
  v->GetIEBitmap()->Allocate(20, 10, ie24RGB);
  v->GetIEBitmap()->Fill(clRed);
  const Integer l = v->LayersAdd();
  v->GetLayer(l)->Bitmap->Allocate(10, 10, ie24RGB);
  v->GetLayer(l)->Bitmap->Fill(clBlue);
  v->GetLayer(l)->PosX = 15;
  v->GetLayer(l)->PosY = 5;
  v->SetZoom(300);
  // Drawing to a bitmap must not disturb what is on show, so zoom and scroll position are compared
  // afterwards.
  const Integer viewX = v->GetViewX();
  TIEBitmap out;
  v->LayersDrawTo(&out);
  // The size is the union of the layers at zoom 100: 15 + 10 = 25 wide and 5 + 10 = 15 high. The
  // view's zoom of 300 plays no part.
  ASSERT_EQ(out.GetWidth(), 25);
  ASSERT_EQ(out.GetHeight(), 15);
  EXPECT_TRUE(SameRGB(out.GetPixel24(0, 0), 255, 0, 0));
  EXPECT_TRUE(SameRGB(out.GetPixel24(16, 6), 0, 0, 255));
  // (2, 12) is below layer 0, which has 10 rows, and left of the second layer, which starts at
  // column 15, so it shows the background.
  EXPECT_TRUE(SameRGB(out.GetPixel24(2, 12), 255, 255, 255));
  EXPECT_EQ(v->GetZoomX(), 300.0);
  EXPECT_EQ(v->GetViewX(), viewX);
}

TEST_F(ImageViewTest, MaskLayerLimitsTheLayerBelow) {
  TIEImageView* v = MakeView(200, 150);
  v->SetCenter(false);
  v->SetEnableAlphaChannel(true);
  v->GetIEBitmap()->Allocate(40, 20, ie24RGB);
  v->GetIEBitmap()->Fill(clWhite);
  const Integer l = v->LayersAdd();
  v->GetLayer(l)->Bitmap->Allocate(40, 20, ie24RGB);
  v->GetLayer(l)->Bitmap->Fill(clBlack);
  const Integer m = v->LayersAdd();
  TIELayer* mask = v->GetLayer(m);
  mask->IsMask = true;
  // The mask layer is not shown itself, yet it still limits the layer under it.
  mask->Visible = false;
  mask->Bitmap->Allocate(40, 20, ie8g);
  mask->Bitmap->Fill(0);
  // The end column 19 is included, so columns 0 to 19 of 40 are let through.
  mask->Bitmap->FillRect(0, 0, 19, 19, 255);  // left half lets the layer through
  v->Update();
  Host().ProcessMessages();
  // At column 5 the mask is 255 and the black layer shows; at column 30 it is 0 and the white
  // image beneath comes through.
  EXPECT_TRUE(SameRGB(BackPixel(v, 5, 5), 0, 0, 0));
  EXPECT_TRUE(SameRGB(BackPixel(v, 30, 5), 255, 255, 255));
  // The layer's own alpha channel is back as it was after the draw.
  EXPECT_FALSE(v->GetLayer(l)->Bitmap->HasAlphaChannel());
}

TEST_F(ImageViewTest, LayersSyncGrowsEveryLayerToTheLargest) {
  TIEImageView* v = MakeView();
  v->SetBackground(clLime);
  v->GetIEBitmap()->Allocate(20, 10, ie24RGB);
  const Integer l = v->LayersAdd();
  v->GetLayer(l)->Bitmap->Allocate(30, 5, ie24RGB);
  v->GetLayer(l)->Bitmap->Fill(clBlue);
  v->SetLayersSync(true);
  // Width and height are taken separately: 30 comes from the second layer and 10 from the first,
  // so both layers have to grow.
  EXPECT_EQ(v->ImageWidth(), 30);
  EXPECT_EQ(v->ImageHeight(), 10);
  EXPECT_EQ(v->GetLayer(0)->Bitmap->GetWidth(), 30);
  EXPECT_EQ(v->GetLayer(l)->Bitmap->GetHeight(), 10);
  // The second layer had 5 rows. Its old rows stay blue, and the new ones, 5 to 9, are filled with
  // the background colour.
  EXPECT_TRUE(SameRGB(v->GetLayer(l)->Bitmap->GetPixel24(3, 8), 0, 255, 0));
  EXPECT_TRUE(SameRGB(v->GetLayer(l)->Bitmap->GetPixel24(3, 2), 0, 0, 255));
}

TEST_F(ImageViewTest, ResizingTheViewLaysItOutAgain) {
  TIEImageView* v = MakeView(100, 100);
  v->GetIEBitmap()->Allocate(50, 50, ie24RGB);
  v->Update();
  // Centred: (100 - 50) / 2 = 25. After the resize it is (300 - 50) / 2 = 125, with no call to
  // Update by the test.
  EXPECT_EQ(v->OffsetX(), 25);
  v->SetBounds(0, 0, 300, 100);
  Host().ProcessMessages();
  EXPECT_EQ(v->OffsetX(), 125);
}

TEST_F(ImageViewTest, LegacyBitmapFollowsAReallocatedCurrentImage) {
  TIEImageView* v = MakeView();
  v->GetIEBitmap()->Allocate(10, 10, ie24RGB);
  v->LayersAdd();
  ASSERT_EQ(v->GetIEBitmap()->GetLocation(), ieTBitmap);
  // The current image is now the added layer's, not layer 0's.
  v->GetIEBitmap()->Allocate(33, 17, ie24RGB);  // a new platform bitmap behind the image
  v->Update();
  ASSERT_NE(v->GetBitmap(), nullptr);
  EXPECT_EQ(v->GetBitmap()->Width(), 33);
  // The same object is expected, not an equal copy: after Update the view must not hold on to the
  // bitmap from before the allocation.
  EXPECT_EQ(v->GetBitmap(), v->GetIEBitmap()->GetTBitmap());
}

// The unit's start-up keeps whether the processor has MMX, as the kernel lists it.
TEST_F(ImageViewTest, StartUpKeepsTheProcessorsMmxFlag) {
  std::ifstream cpu("/proc/cpuinfo");
  ASSERT_TRUE(cpu.good());
  bool mmx = false;
  for (std::string line; std::getline(cpu, line);) {
    // Only the first line that starts with "flags" is read, so the first processor listed stands
    // for all.
    if (line.rfind("flags", 0) != 0) continue;
    std::istringstream words(line);
    // Whole words are compared, so a longer flag that merely begins with mmx does not count.
    for (std::string w; words >> w;) mmx = mmx || w == "mmx";
    break;
  }
  EXPECT_EQ(ImageViewUnitValues().MMX, mmx);
}

// A palette change reaches the views through their form. Without a main form to realise the
// palette on, a view repaints; with one, the true-colour screen reports no change and nothing is
// repainted. Taking the palette (foreground) ends at the first view that answers.
TEST_F(ImageViewTest, PaletteChangesReachTheViewsThroughTheirForm) {
  TIEImageView* lower = MakeView(100, 80);
  TIEImageView* upper = MakeView(100, 80);
  upper->SetLeft(120);
  Host().ProcessMessages();
  // Tells whether the view has an area waiting to be painted. GetUpdateRect only looks and leaves
  // that area as it is, so the check can be repeated until the messages are processed.
  const auto pending = [](TIEImageView* V) {
    RECT r;
    return GetUpdateRect(V->Handle(), &r, FALSE) != 0;
  };
  ASSERT_FALSE(pending(lower) || pending(upper));
  // Stands for a foreign window. WM_PALETTECHANGED names the window that caused the change in its
  // first parameter, and the form passes the message on only if that is not itself.
  HWND other = CreateWindowEx(0, "STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  SendMessage(Form->Handle(), WM_PALETTECHANGED, reinterpret_cast<WPARAM>(Form->Handle()), 0);
  EXPECT_FALSE(pending(lower) || pending(upper));  // the form's own realising
  SendMessage(Form->Handle(), WM_PALETTECHANGED, reinterpret_cast<WPARAM>(other), 0);
  EXPECT_TRUE(pending(lower) && pending(upper));
  // Paints what is pending, so that the next check sees only what the next message causes.
  Host().ProcessMessages();
  EXPECT_EQ(SendMessage(Form->Handle(), WM_QUERYNEWPALETTE, 0, 0), 1);
  // The view made last is asked first and answers, so the earlier one never gets the question and
  // stays unpainted.
  EXPECT_TRUE(pending(upper));
  EXPECT_FALSE(pending(lower));
  Host().ProcessMessages();

  TForm* main = nullptr;
  // The first form made through CreateForm becomes the main form, which gives the views something
  // to realise the palette on.
  Application->CreateForm(main);
  ASSERT_EQ(Application->MainForm(), main);
  SendMessage(Form->Handle(), WM_PALETTECHANGED, reinterpret_cast<WPARAM>(other), 0);
  // The query is still answered with 1, although nothing has to be repainted.
  EXPECT_EQ(SendMessage(Form->Handle(), WM_QUERYNEWPALETTE, 0, 0), 1);
  EXPECT_FALSE(pending(lower) || pending(upper));
  DestroyWindow(other);
}
