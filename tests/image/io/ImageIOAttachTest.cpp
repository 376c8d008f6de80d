/*
 * Checks how the image component shares a target image with what it is attached to: a view, a
 * TImage or a plain bitmap. Attaching to a view registers a bitmap change event there, so the
 * view's event count shows whether the component still listens. Loads then write straight into the
 * view's bitmap, and Updates and ImageChanges count what the view was told. Shown points at a
 * bitmap that belongs to the test, hence the resets to nullptr before such a bitmap goes out of
 * scope while the view lives on.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TestCodec.h"
#include "image/model/core/IEDebugLog.h"
#include "platform/forms/Bitmap.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/rtl/MemoryStream.h"
#include "tests/image/viewbase/TestView.h"

namespace {
// Reaches the component's free notification directly.
class TProbeIO : public TIEImageIO {
 public:
  using TIEImageIO::TIEImageIO;
  using TIEImageIO::Notification;
};
}  // namespace

using ImageIOAttachTest = ViewHostTest;

TEST_F(ImageIOAttachTest, LoadIntoAViewUpdatesItAndHandsItTheResolution) {
  TTestView* view = MakeView();
  TIEBitmap shown;
  view->Shown = &shown;
  TIEImageIO io(nullptr);
  io.SetAttachedIEImage(view);
  EXPECT_EQ(io.TargetImage(), &shown);
  EXPECT_FALSE(io.OwnsTargetImage());
  EXPECT_EQ(view->BitmapChangeEventCount(), 1);

  TTestCodec codec;
  codec.DpiX = 200;
  // A vertical resolution of 1 is expected to reach the view as 300, while the horizontal 200
  // passes unchanged.
  codec.DpiY = 1;
  TMemoryStream stream;
  io.LoadFromStreamFrame(stream, ioPXM, codec.Reader());
  EXPECT_EQ(shown.GetWidth(), codec.Width);
  EXPECT_EQ(view->Updates, 1);
  EXPECT_EQ(view->ImageChanges, 1);
  EXPECT_EQ(view->DpiX(), 200);
  EXPECT_EQ(view->DpiY(), 300);

  // The view shows another bitmap: the component follows and takes the view's resolution.
  TIEBitmap other;
  // Set before Show, so the values are in place when the component follows the change. They differ
  // from each other and from the loaded 200 and 300, so swapped axes or stale values would show.
  view->SetDpi(96, 72);
  view->Show(&other);
  EXPECT_EQ(io.TargetImage(), &other);
  EXPECT_EQ(io.IOParams().DpiX, 96);
  EXPECT_EQ(io.IOParams().DpiY, 72);

  // Setting the background while attached changes nothing; reading gives the view's colour.
  io.SetBackground(clRed);
  EXPECT_EQ(view->GetBackground(), clBtnFace);
  EXPECT_EQ(io.GetBackground(), clBtnFace);
  io.SetAttachedIEImage(nullptr);
  EXPECT_EQ(view->BitmapChangeEventCount(), 0);
  // Still 0, so the red set while attached was not kept for later either.
  EXPECT_EQ(io.GetBackground(), 0);
  io.SetBackground(clRed);
  EXPECT_EQ(io.GetBackground(), clRed);
  view->Shown = nullptr;
}

TEST_F(ImageIOAttachTest, DetachingGivesAFreshOwnImageAndLeavesTheViewItsImage) {
  TTestView* view = MakeView();
  // The 5 x 5 size tells this bitmap from the component's fresh image, which has width 0.
  TIEBitmap shown(5, 5, ie24RGB);
  view->Shown = &shown;
  TIEImageIO io(nullptr);
  io.SetAttachedIEImage(view);
  io.SetAttachedIEImage(nullptr);
  EXPECT_TRUE(io.OwnsTargetImage());
  EXPECT_NE(io.TargetImage(), &shown);
  EXPECT_EQ(io.TargetImage()->GetWidth(), 0);
  EXPECT_EQ(shown.GetWidth(), 5);
  view->Shown = nullptr;
}

TEST_F(ImageIOAttachTest, ADestroyedViewLeavesTheComponentWithANewOwnImage) {
  TTestView* view = MakeView();
  // Held by pointer so that it can be destroyed in mid-test, right after the view.
  auto shown = std::make_unique<TIEBitmap>(5, 5, ie24RGB);
  view->Shown = shown.get();
  TIEImageIO io(nullptr);
  io.SetAttachedIEImage(view);
  delete view;
  shown.reset();  // the view's image goes with it
  EXPECT_EQ(io.AttachedIEImage(), nullptr);
  EXPECT_TRUE(io.OwnsTargetImage());
  // The component works on its own image again.
  TTestCodec codec;
  TMemoryStream stream;
  // The old bitmap is freed by now, so this load has to write into the component's own image; a
  // kept pointer would dangle.
  io.LoadFromStreamFrame(stream, ioBMP, codec.Reader());
  EXPECT_EQ(io.TargetImage()->GetWidth(), codec.Width);
}

TEST_F(ImageIOAttachTest, FreeNotificationOfTheViewLeavesItsListAndTakesANewOwnImage) {
  TTestView* view = MakeView();
  TIEBitmap shown(5, 5, ie24RGB);
  view->Shown = &shown;
  TProbeIO io(nullptr);
  io.SetAttachedIEImage(view);
  // Sent by hand while the view is still alive, so its event count can be read afterwards, which
  // is impossible once the view is deleted.
  io.Notification(view, opRemove);
  EXPECT_EQ(io.AttachedIEImage(), nullptr);
  EXPECT_EQ(view->BitmapChangeEventCount(), 0);
  EXPECT_TRUE(io.OwnsTargetImage());
  EXPECT_NE(io.TargetImage(), &shown);
  view->Shown = nullptr;
}

TEST_F(ImageIOAttachTest, NilBitmapWhileAViewIsAttachedIsIgnored) {
  TTestView* view = MakeView();
  TIEBitmap shown;
  view->Shown = &shown;
  TIEImageIO io(nullptr);
  io.SetAttachedIEImage(view);
  // A null bitmap does not act as a detach here: the view, its image and the single registration
  // all stay.
  io.SetAttachedIEBitmap(nullptr);
  EXPECT_EQ(io.AttachedIEImage(), view);
  EXPECT_EQ(io.TargetImage(), &shown);
  EXPECT_EQ(view->BitmapChangeEventCount(), 1);
  // A real bitmap detaches the view.
  TIEBitmap external;
  io.SetAttachedIEBitmap(&external);
  EXPECT_EQ(io.AttachedIEImage(), nullptr);
  EXPECT_EQ(io.TargetImage(), &external);
  EXPECT_EQ(view->BitmapChangeEventCount(), 0);
  view->Shown = nullptr;
}

TEST_F(ImageIOAttachTest, AFreedComponentIsNeverCalledBack) {
  TTestView* view = MakeView();
  TIEBitmap shown;
  view->Shown = &shown;
  {
    // Two components on one view show that each removes its own registration: the count goes from
    // 2 to 0 when the block ends.
    TIEImageIO a(nullptr), b(nullptr);
    a.SetAttachedIEImage(view);
    b.SetAttachedIEImage(view);
    EXPECT_EQ(view->BitmapChangeEventCount(), 2);
  }
  EXPECT_EQ(view->BitmapChangeEventCount(), 0);
  view->CallBitmapChangeEvents();  // would touch freed components
  delete view;
}

TEST_F(ImageIOAttachTest, DirectShowIsNeverConnectedButKnowsTheViewsWindow) {
  TTestView* view = MakeView();
  TIEImageIO io(nullptr);
  io.SetAttachedIEImage(view);
  TIEDirectShow* ds = io.GetDShowParams();
  EXPECT_FALSE(ds->Connected());
  EXPECT_EQ(ds->GetGraphState(), 0);
  EXPECT_EQ(ds->NotifyWindow, view->Handle());
  EXPECT_EQ(ds->NewFrameMessage, 8025u);
  EXPECT_EQ(ds->EventMessage, 8026u);
  // The window is made anew and may get another handle, so the notify window is refreshed
  // explicitly before the two are compared.
  view->RecreateWnd();
  view->HandleNeeded();
  io.UpdateDShowNotifyWindow();
  EXPECT_EQ(ds->NotifyWindow, view->Handle());
  io.SetAttachedIEImage(nullptr);
}

TEST_F(ImageIOAttachTest, PreviewsCallTheHandlerThenTheDialog) {
  TTestView* view = MakeView();
  TIEBitmap shown(4, 4, ie24RGB);
  view->Shown = &shown;
  TIEImageIO io(nullptr);
  io.SetAttachedIEImage(view);
  io.OnDoPreviews = [](TObject*, bool& Handled) { Handled = true; };
  EXPECT_TRUE(io.DoPreviews(3));
  EXPECT_EQ(view->Updates, 0);  // a handled call shows no dialog and changes nothing

  io.OnDoPreviews = nullptr;
  // Only the apply button is in the set, so the request must arrive with ApplyButton true and
  // LockPreview false.
  io.PreviewsParams = TIOPreviewsParams{ioppApplyButton};
  TIEPreviewsRequest seen;
  // Stands in for the dialog and keeps a copy of the request. Returning true counts as an accepted
  // dialog, after which the view is updated once.
  IEShowPreviewsDialog = [&](TIEPreviewsRequest& r) {
    seen = r;
    return true;
  };
  EXPECT_TRUE(io.DoPreviews(3));
  // The hook outlives this test and captures a local by reference, so it must be cleared before
  // the test returns.
  IEShowPreviewsDialog = nullptr;
  EXPECT_EQ(seen.Image, &shown);
  EXPECT_EQ(seen.Pages, 3);
  EXPECT_FALSE(seen.LockPreview);
  EXPECT_TRUE(seen.ApplyButton);
  EXPECT_EQ(seen.PageControlHeight, 122);
  EXPECT_EQ(seen.DialogSize, 360);
  EXPECT_EQ(view->Updates, 1);
  EXPECT_EQ(view->ImageChanges, 1);
  io.SetAttachedIEImage(nullptr);
  view->Shown = nullptr;
}

TEST(ImageIODebugLogTest, WritesOneLinePerCallOnlyWithAFileName) {
  // The process id in the name keeps test processes running at the same time off each other's
  // file.
  const std::string path = (std::filesystem::temp_directory_path() / ("vlet-io-debug-" + std::to_string(getpid()) + ".log")).string();
  std::filesystem::remove(path);
  WriteDebugLog("nowhere");
  EXPECT_FALSE(std::filesystem::exists(path));
  IEDebugLogFileName = path;
  WriteDebugLog("first");
  WriteDebugLog("second");
  // Clearing the shared name turns logging off again for whatever runs later in this process.
  IEDebugLogFileName.clear();
  std::ifstream in(path);
  std::string a, b;
  std::getline(in, a);
  std::getline(in, b);
  EXPECT_TRUE(a.ends_with(" : first")) << a;
  EXPECT_TRUE(b.ends_with(" : second")) << b;
  // The line must not begin with a space, so some text stands before the separator that the checks
  // above look for.
  EXPECT_GT(a.find(' '), 0u);
  std::filesystem::remove(path);
}

TEST_F(ImageIOAttachTest, LoadIntoATImageFillsItsBitmap) {
  auto* form = new TForm(Application);
  auto* image = new TImage(form);
  image->SetParent(form);
  {
    // The inner block destroys the component before the form, so the width check after it reads a
    // picture that has outlived the component.
    TIEImageIO io(nullptr);
    io.SetAttachedTImage(image);
    TTestCodec codec;
    codec.Width = 5;
    codec.Height = 3;
    TMemoryStream stream;
    io.LoadFromStreamFrame(stream, ioPXM, codec.Reader());
    TBitmap* bitmap = image->Picture()->Bitmap();
    ASSERT_EQ(bitmap->Width(), 5);
    ASSERT_EQ(bitmap->Height(), 3);
    // Each row has 5 pixels of 3 bytes, so 15 bytes are compared. The last byte of row 2 is 2 * 16
    // + 14 = 46.
    EXPECT_EQ(bitmap->PixelFormat(), pf24bit);
    // The codec's rows, row 0 at the top.
    for (Integer y = 0; y < 3; ++y)
      for (Integer x = 0; x < 15; ++x) ASSERT_EQ(static_cast<Byte*>(bitmap->ScanLine(y))[x], Byte(y * 16 + x));
    EXPECT_EQ(io.GetBitmap(), bitmap);
  }
  // The component is gone; the TImage keeps its picture.
  EXPECT_EQ(image->Picture()->Bitmap()->Width(), 5);
  // The form owns the TImage, so this frees both.
  delete form;
}

// An acquired image handed to a component attached to a view: a handler that takes it leaves
// everything as it was; otherwise the view's image becomes a copy of it, square pixels made when
// asked, the caller gets the component's parameter set and the view is updated and told.
TEST_F(ImageIOAttachTest, AnAcquiredImageIsTakenUnlessTheHandlerTakesIt) {
  TTestView* view = MakeView();
  TIEBitmap shown(4, 4, ie24RGB);
  shown.Fill(0x000000);
  view->Shown = &shown;
  TIEImageIO io(nullptr);
  io.SetAttachedIEImage(view);
  // 200 x 100, each row its own grey: row y holds (y, y, y).
  TIEBitmap acquired(200, 100, ie24RGB);
  for (Integer y = 0; y < 100; ++y)
    for (Integer x = 0; x < 200; ++x) acquired.SetPixel24(x, y, TIERGBTriple{Byte(y), Byte(y), Byte(y)});

  int asked = 0;
  io.OnAcquireBitmap = [&](TObject* Sender, TIEBitmap* ABitmap, bool& Handled) {
    EXPECT_EQ(Sender, &io);
    EXPECT_EQ(ABitmap, &acquired);
    ++asked;
    Handled = true;
  };
  // Starts as null so that a handled call can be seen to leave it alone.
  TIOParamsVals* params = nullptr;
  io.TakeAcquiredBitmap(acquired, params);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(params, nullptr);
  EXPECT_EQ(shown.GetWidth(), 4);
  EXPECT_EQ(view->Updates + view->ImageChanges, 0);

  // Taken, at 300 x 150 dots per inch with square pixels asked for: 200 x 200 at 300 x 300, each
  // row shown twice.
  io.OnAcquireBitmap = nullptr;
  io.AutoAdjustDPI = true;
  // The height grows by 300 / 150, from 100 to 200 rows, and DpiY rises to 300 to match.
  io.IOParams().DpiX = 300;
  io.IOParams().DpiY = 150;
  io.IOParams().Width = 200;
  io.IOParams().Height = 100;
  io.TakeAcquiredBitmap(acquired, params);
  EXPECT_EQ(params, &io.IOParams());
  ASSERT_EQ(shown.GetWidth(), 200);
  ASSERT_EQ(shown.GetHeight(), 200);
  EXPECT_EQ(io.IOParams().DpiY, 300);
  // Row y comes from source row y / 2, so rows 198 and 199 both hold 99. Column 7 is an arbitrary
  // choice, as each source row has one grey throughout.
  for (Integer y : {0, 1, 2, 3, 198, 199}) EXPECT_EQ(shown.GetPixel24(7, y).rgbtGreen, y / 2) << y;
  EXPECT_EQ(view->Updates, 1);
  EXPECT_EQ(view->ImageChanges, 1);
}
