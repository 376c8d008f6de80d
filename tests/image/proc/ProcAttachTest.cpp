/*
 * Checks which bitmap a TIEImageProc works on while it is attached to a view, a TImage or a plain
 * bitmap, and what it falls back to when that source is detached or deleted. With a view it uses
 * the current layer directly, or a wrapper of its own when the view shows a platform bitmap.
 * BitmapChangeEventCount shows whether the component still has its callback in the view: 1 while
 * attached, 0 after. The last test builds the component from a form description, where the
 * reference to the view is resolved after the properties are read.
 */
#include <gtest/gtest.h>

#include "ProcTestView.h"
#include "image/proc/TIEImageProc.h"
#include "platform/forms/Bitmap.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/rtl/Resources.h"

namespace {
// Makes the inherited Notification public, so that a test can send a removal without deleting the
// view.
class TProbeProc : public TIEImageProc {
 public:
  using TIEImageProc::Notification;
  using TIEImageProc::TIEImageProc;
};
}  // namespace

using ProcAttachTest = ProcViewTest;

TEST_F(ProcAttachTest, TheWorkingBitmapFollowsTheViewAndTheBackgroundGoesThroughIt) {
  TProcTestView* view = MakeView();
  TIEImageProc proc(nullptr);
  EXPECT_TRUE(proc.OwnsBitmap());
  proc.SetAttachedIEImage(view);
  EXPECT_FALSE(proc.OwnsBitmap());
  EXPECT_EQ(proc.GetBitmap(), view->Layers[0].get());
  EXPECT_EQ(view->BitmapChangeEventCount(), 1);
  view->AddLayer();
  // Changing the current layer must reach the component through its callback, since nothing is
  // attached again here.
  view->SetCurrentLayer(1);
  EXPECT_EQ(proc.GetBitmap(), view->Layers[1].get());

  proc.SetBackground(clWhite);
  EXPECT_EQ(view->GetBackground(), clWhite);
  view->SetDpi(150, 75);
  EXPECT_EQ(proc.GetDpiX(), 150);
  EXPECT_EQ(proc.GetDpiY(), 75);

  proc.SetAttachedIEImage(nullptr);
  EXPECT_EQ(view->BitmapChangeEventCount(), 0);
  EXPECT_TRUE(proc.OwnsBitmap());
  // The white set above went to the view only, so the component's own background is still 0.
  EXPECT_EQ(proc.GetBackground(), 0);
}

TEST_F(ProcAttachTest, AViewShowingAPlatformBitmapIsWrappedAndRewrappedBeforeWork) {
  TProcTestView* view = MakeView();
  TBitmap picture;
  picture.SetPixelFormat(pf24bit);
  picture.SetSize(6, 4);
  // With Shown null and ShownTBitmap set, the view offers a platform bitmap instead of a layer.
  // The component then owns a wrapper around it, which is why OwnsBitmap stays true although a
  // view is attached.
  view->Shown = nullptr;
  view->ShownTBitmap = &picture;
  TIEImageProc proc(nullptr);
  proc.SetAttachedIEImage(view);
  EXPECT_TRUE(proc.OwnsBitmap());
  EXPECT_EQ(proc.GetLegacyBitmap(), &picture);
  EXPECT_EQ(proc.GetBitmap()->GetWidth(), 6);
  picture.SetSize(9, 5);
  // The resize from 6 x 4 to 9 x 5 leaves the wrapper out of date. CanProcess with an empty format
  // list asks for no conversion, yet it renews the wrapper, so the width read next is 9.
  EXPECT_TRUE(proc.CanProcess({}));
  EXPECT_EQ(proc.GetBitmap()->GetWidth(), 9);
  // Detaching comes first, and the view gets its layer back, because picture is a local that ends
  // before the view does.
  proc.SetAttachedIEImage(nullptr);
  view->ShownTBitmap = nullptr;
  view->Shown = view->Layers[0].get();
}

TEST_F(ProcAttachTest, DetachingNeverLeavesTheComponentOnAViewsBitmap) {
  // Clearing the TImage attachment while a view is attached keeps the view's pixels.
  TProcTestView* view = MakeView();
  Paint24(*view->Layers[0], 3, 3, [](Integer, Integer) { return Rgb(1, 2, 3); });
  TIEImageProc proc(nullptr);
  proc.SetAttachedIEImage(view);
  // Passing null for the TImage also ends the view attachment. The component must move to a bitmap
  // of its own without emptying the layer it was using, hence the width check of 3.
  proc.SetAttachedTImage(nullptr);
  EXPECT_EQ(view->Layers[0]->GetWidth(), 3);
  EXPECT_TRUE(proc.OwnsBitmap());
  EXPECT_EQ(proc.GetAttachedIEImage(), nullptr);
  EXPECT_EQ(view->BitmapChangeEventCount(), 0);

  // AttachBitmap(nil) with a view attached leaves the attachment whole, callback included.
  proc.SetAttachedIEImage(view);
  // Null is ignored here because a view is attached. Without a view the same call leaves the
  // component with no bitmap at all, as AnAttachedBitmapEndsTheOtherAttachments shows.
  proc.AttachBitmap(nullptr);
  EXPECT_EQ(proc.GetAttachedIEImage(), view);
  EXPECT_EQ(proc.GetBitmap(), view->Layers[0].get());
  EXPECT_EQ(view->BitmapChangeEventCount(), 1);

  // The view goes: the component works on a new bitmap of its own.
  proc.UndoLimit = 3;
  // Taken while the 3 x 3 layer is still the working bitmap, so the Undo after the view's deletion
  // has something to restore.
  proc.SaveUndo();
  delete view;
  EXPECT_EQ(proc.GetAttachedIEImage(), nullptr);
  EXPECT_TRUE(proc.OwnsBitmap());
  EXPECT_TRUE(proc.GetBitmap()->IsEmpty());
  proc.Undo();  // the snapshot outlives the view and goes into the own bitmap
  EXPECT_EQ(proc.GetBitmap()->GetWidth(), 3);
}

TEST_F(ProcAttachTest, TheRemovalNotificationAloneAlsoTakesANewOwnBitmap) {
  TProcTestView* view = MakeView();
  TProbeProc proc(nullptr);
  proc.SetAttachedIEImage(view);
  // The view is still alive after this call, so its layer and its event count can be compared
  // below.
  proc.Notification(view, opRemove);
  EXPECT_EQ(proc.GetAttachedIEImage(), nullptr);
  EXPECT_TRUE(proc.OwnsBitmap());
  EXPECT_NE(proc.GetBitmap(), view->Layers[0].get());
  EXPECT_EQ(view->BitmapChangeEventCount(), 0);
}

TEST_F(ProcAttachTest, ATImageIsWrappedAndMarkedModifiedAfterWork) {
  auto* form = new TForm(Application);
  auto* image = new TImage(form);
  TBitmap* picture = image->Picture()->Bitmap();
  picture->SetPixelFormat(pf24bit);
  picture->SetSize(5, 5);
  TIEImageProc proc(nullptr);
  TIEBitmap external;
  // Attached first so that the TImage has something to replace: the wrapper has to go into a new
  // own bitmap, not into external.
  proc.AttachBitmap(&external);
  proc.SetAttachedTImage(image);
  EXPECT_TRUE(proc.OwnsBitmap());  // wrapping never touches the caller's bitmap
  EXPECT_EQ(proc.GetLegacyBitmap(), picture);
  EXPECT_EQ(proc.GetBitmap()->GetWidth(), 5);
  // Cleared by hand, so a true value afterwards can only come from Minimum and not from the
  // SetSize above.
  picture->SetModified(false);
  proc.Minimum(1);
  EXPECT_TRUE(picture->Modified());

  // The TImage goes: its platform bitmap is no longer used.
  delete image;
  EXPECT_EQ(proc.GetAttachedTImage(), nullptr);
  EXPECT_EQ(proc.GetLegacyBitmap(), nullptr);
  EXPECT_TRUE(proc.GetBitmap()->IsEmpty());
}

TEST_F(ProcAttachTest, AnAttachedBitmapEndsTheOtherAttachments) {
  TProcTestView* view = MakeView();
  TIEImageProc proc(nullptr);
  proc.SetAttachedIEImage(view);
  TIEBitmap mine(3, 3, ie8g);
  proc.AttachBitmap(&mine);
  EXPECT_EQ(proc.GetBitmap(), &mine);
  EXPECT_FALSE(proc.OwnsBitmap());
  EXPECT_EQ(proc.GetAttachedIEImage(), nullptr);
  EXPECT_EQ(view->BitmapChangeEventCount(), 0);
  // No view is attached any more, so null is taken literally: GetBitmap returns null, CanProcess
  // refuses and operations do nothing.
  proc.AttachBitmap(nullptr);
  EXPECT_EQ(proc.GetBitmap(), nullptr);
  EXPECT_FALSE(proc.CanProcess({}));
  proc.Minimum(2);  // nothing to work on: nothing happens
}

// ---- the form description

namespace {
// Needs a metaclass because the form and its resource are matched by the class name TProcForm.
class TProcForm : public TForm {
  DECLARE_METACLASS(TProcForm, TForm)
 public:
  explicit TProcForm(TComponent* AOwner) : TForm(AOwner) {}
};
DEFINE_METACLASS(TProcForm)

// The component comes before the view it names: the reference is resolved after reading.
const char kProcFormText[] =
    "object ProcForm: TProcForm\n"
    "  object Proc1: TIEImageProc\n"
    "    AttachedIEImage = View1\n"
    "    AutoUndo = False\n"
    "    Background = clWhite\n"
    "    MsgLanguage = msRussian\n"
    "    UndoLimit = 10\n"
    "  end\n"
    "  object View1: TProcTestView\n"
    "    Left = 0\n"
    "    Top = 0\n"
    "    Width = 50\n"
    "    Height = 40\n"
    "  end\n"
    "end\n";
// The size leaves out the string's terminating zero, which is not part of the description.
const TResourceEntry kProcFormResource[] = {
    {RT_RCDATA, "TProcForm", reinterpret_cast<const Byte*>(kProcFormText), sizeof(kProcFormText) - 1}};
}  // namespace

TEST_F(ProcAttachTest, AFormDescriptionSetsThePublishedPropertiesAndTheViewReference) {
  // The classes named in the text must be registered before the form is created, since the reader
  // finds them by name.
  RegisterClasses({TProcForm::StaticClass(), TProcTestView::StaticClass(), TIEImageProc::StaticClass()});
  RegisterResources(kProcFormResource, std::size(kProcFormResource));
  TProcForm* form = nullptr;
  try {
    form = CreateForm<TProcForm>(Application);
  } catch (...) {
    // The resource is withdrawn on both paths, so a failed creation does not leave it registered
    // for later tests.
    UnregisterResources(kProcFormResource, std::size(kProcFormResource));
    throw;
  }
  UnregisterResources(kProcFormResource, std::size(kProcFormResource));
  auto* proc = static_cast<TIEImageProc*>(form->FindComponent("Proc1"));
  auto* view = static_cast<TProcTestView*>(form->FindComponent("View1"));
  ASSERT_NE(proc, nullptr);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(proc->GetAttachedIEImage(), view);
  EXPECT_EQ(proc->GetBitmap(), view->Layers[0].get());
  EXPECT_FALSE(proc->AutoUndo);
  EXPECT_EQ(proc->UndoLimit, 10);
  EXPECT_EQ(proc->MsgLanguage, msRussian);
  EXPECT_EQ(view->BitmapChangeEventCount(), 1);
  // Background was read before the reference was resolved: it is the component's own colour, and
  // the attached view's colour is what reads back now.
  EXPECT_EQ(proc->GetBackground(), view->GetBackground());
  // Detaching uncovers the component's own colour, which proves that clWhite was read from the
  // text.
  proc->SetAttachedIEImage(nullptr);
  EXPECT_EQ(proc->GetBackground(), clWhite);
}
