/*
 * Decides which bitmap the component works on and keeps FBitmap valid while that source changes or
 * dies. FBitmap points either at FOwnedBitmap, which may wrap the platform bitmap in
 * FLegacyBitmap, or at a bitmap that a view or caller owns, and then FOwnedBitmap is empty. The
 * attach methods end the old view's callback through LeaveView before they switch the bitmap and
 * the free notifications. Later changes arrive from outside: BitmapChanged follows a view that
 * swaps or loses its bitmap, and Notification handles the removal of an attached component.
 */
#include "image/proc/TIEImageProc.h"

#include "image/params/IOSettings.h"
#include "platform/forms/Bitmap.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/rtl/PropInfo.h"

DEFINE_METACLASS(TIEImageProc)
DEFINE_METACLASS(TIPDialogParams)

BEGIN_PUBLISHED_TABLE(TIEImageProc)
  Prop("AttachedIEImage", &Self::GetAttachedIEImage, &Self::SetAttachedIEImage),
  Prop("AttachedTImage", &Self::GetAttachedTImage, &Self::SetAttachedTImage),
  Prop("AutoUndo", &Self::AutoUndo).Default(true),
  Prop("AutoConvertFormat", &Self::AutoConvertFormat).Default(true),
  Prop("Background", &Self::GetBackground, &Self::SetBackground).Default(0).WithIdents(ColorIdents()),
  Prop("MsgLanguage", &Self::MsgLanguage).Default(msSystem),
  Prop("PreviewsParams", &Self::PreviewsParams).Default(TPRPreviewsParams{}),
  Prop("PreviewFont", &Self::FPreviewFont),
  Prop("UndoLimit", &Self::UndoLimit).Default(1),
  Prop("OnProgress", &Self::OnProgress),
  Prop("OnFinishWork", &Self::OnFinishWork),
  Prop("OnSaveUndo", &Self::OnSaveUndo),
  Prop("OnPreview", &Self::OnPreview),
END_PUBLISHED_TABLE

TIEImageProc::TIEImageProc(TComponent* AOwner) : TComponent(AOwner) {
  TakeOwnBitmap();
  FPreviewFont = std::make_unique<TFont>();
  FDialogParams = std::make_unique<TIPDialogParams>();
}

TIEImageProc::~TIEImageProc() {
  // Comes first so that the view, which may outlive the component, holds no callback with a dead
  // owner pointer.
  LeaveView();
  ClearUndoList();
  ClearRedoList();
  FBitmap = nullptr;
  FOwnedBitmap.reset();
}

// ---- attachment

TIEImageViewServices* TIEImageProc::ImageView() const { return dynamic_cast<TIEImageViewServices*>(FAttachedIEImage); }
// A dynamic_cast of a null pointer gives null, so one test by the caller covers both an absent
// view and a view without this service.
TIEVectServices* TIEImageProc::VectView() const { return dynamic_cast<TIEVectServices*>(FAttachedIEImage); }

// Can be called repeatedly: the handle is reset, so a second call removes nothing. It reads
// FAttachedIEImage, so callers must run it before they change that field.
void TIEImageProc::LeaveView() {
  if (FAttachedIEImage != nullptr && FChangeHandle != IENoBitmapChangeHandle)
    FAttachedIEImage->RemoveBitmapChangeEvent(FChangeHandle);
  FChangeHandle = IENoBitmapChangeHandle;
}

void TIEImageProc::TakeOwnBitmap() {
  FOwnedBitmap = std::make_unique<TIEBitmap>();
  FBitmap = FOwnedBitmap.get();
  FLegacyBitmap = nullptr;
}

void TIEImageProc::FreeOwnBitmap() {
  // FBitmap is cleared only when it points at the bitmap about to be freed; one belonging to a
  // view or caller stays. Callers must then set FBitmap again before using it.
  if (FOwnedBitmap && FBitmap == FOwnedBitmap.get()) FBitmap = nullptr;
  FOwnedBitmap.reset();
}

void TIEImageProc::WrapLegacyInOwn() {
  // FLegacyBitmap must be set beforehand. The assignment frees the previous own bitmap, so FBitmap
  // may dangle until the next line repoints it.
  FOwnedBitmap = std::make_unique<TIEBitmap>();
  FBitmap = FOwnedBitmap.get();
  FBitmap->EncapsulateTBitmap(FLegacyBitmap, true);
}

void TIEImageProc::RewrapLegacy() {
  if (FLegacyBitmap != nullptr && FBitmap != nullptr) FBitmap->EncapsulateTBitmap(FLegacyBitmap, false);
}

void TIEImageProc::SetAttachedIEImage(TIEView* View) {
  LeaveView();
  if (FAttachedIEImage != nullptr && FAttachedIEImage != View) FAttachedIEImage->RemoveFreeNotification(this);
  FAttachedIEImage = View;
  if (View == nullptr) {
    // The view keeps what it shows; the component works on a new bitmap of its own.
    TakeOwnBitmap();
    return;
  }
  FreeOwnBitmap();
  FLegacyBitmap = View->GetBitmap();
  FBitmap = View->GetIEBitmap();
  // A view that has a TIEBitmap is worked on directly and FLegacyBitmap is dropped; only a view
  // without one has its platform bitmap wrapped.
  if (FBitmap != nullptr)
    FLegacyBitmap = nullptr;
  else
    WrapLegacyInOwn();
  View->FreeNotification(this);
  if (FAttachedTImage != nullptr) FAttachedTImage->RemoveFreeNotification(this);
  FAttachedTImage = nullptr;
  FChangeHandle = View->RegisterBitmapChangeEvent(
      [](TObject* Owner, TIEView* V, bool Destroying) { static_cast<TIEImageProc*>(Owner)->BitmapChanged(V, Destroying); },
      this);
}

void TIEImageProc::BitmapChanged(TIEView* View, bool Destroying) {
  if (Destroying) {
    // The registration is gone and the view's bitmap goes with the view.
    FChangeHandle = IENoBitmapChangeHandle;
    FAttachedIEImage = nullptr;
    // TakeOwnBitmap overwrites FBitmap without following the old pointer, which may belong to the
    // dying view.
    TakeOwnBitmap();
    return;
  }
  TIEBitmap* shown = View->GetIEBitmap();
  if (shown != nullptr) {
    FreeOwnBitmap();
    FBitmap = shown;
    FLegacyBitmap = nullptr;
  } else {
    FLegacyBitmap = View->GetBitmap();
    WrapLegacyInOwn();
  }
}

void TIEImageProc::SetAttachedTImage(TImage* Image) {
  if (Image == nullptr && FAttachedIEImage != nullptr) {
    // Releasing the pixels here would erase the view's own image: leave the view instead.
    SetAttachedIEImage(nullptr);
  }
  LeaveView();
  if (FAttachedTImage != nullptr && FAttachedTImage != Image) FAttachedTImage->RemoveFreeNotification(this);
  FAttachedTImage = Image;
  if (Image != nullptr) {
    // Wrapping must never touch a view's or a caller's bitmap.
    if (!FOwnedBitmap || FBitmap != FOwnedBitmap.get()) TakeOwnBitmap();
    // Set after TakeOwnBitmap, since that call clears FLegacyBitmap.
    FLegacyBitmap = Image->Picture()->Bitmap();
    FBitmap->EncapsulateTBitmap(FLegacyBitmap, true);
    Image->FreeNotification(this);
    if (FAttachedIEImage != nullptr) FAttachedIEImage->RemoveFreeNotification(this);
    FAttachedIEImage = nullptr;
  } else {
    FLegacyBitmap = nullptr;
    if (FBitmap != nullptr) FBitmap->FreeImage(true);
  }
}

void TIEImageProc::AttachBitmap(TIEBitmap* Bitmap) {
  // Nil while a view or TImage is attached leaves the attachment whole, callback included, so the
  // component never keeps a bitmap whose owner no longer tells it about changes.
  if (Bitmap == nullptr && (FAttachedIEImage != nullptr || FAttachedTImage != nullptr)) return;
  LeaveView();
  FLegacyBitmap = nullptr;
  FreeOwnBitmap();
  FBitmap = Bitmap;
  if (Bitmap != nullptr) {
    if (FAttachedIEImage != nullptr) FAttachedIEImage->RemoveFreeNotification(this);
    if (FAttachedTImage != nullptr) FAttachedTImage->RemoveFreeNotification(this);
    FAttachedIEImage = nullptr;
    FAttachedTImage = nullptr;
  }
}

void TIEImageProc::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove || AComponent == nullptr) return;
  // When BitmapChanged has already reported the view's destruction, the field is null and this
  // branch is skipped, so the bitmap is not replaced twice.
  if (AComponent == FAttachedIEImage) {
    LeaveView();
    FAttachedIEImage = nullptr;
    TakeOwnBitmap();
  }
  if (AComponent == FAttachedTImage) {
    // The TImage's platform bitmap goes with it.
    FAttachedTImage = nullptr;
    TakeOwnBitmap();
  }
}

// ---- properties

TColor TIEImageProc::GetBackground() const {
  return FAttachedIEImage != nullptr ? FAttachedIEImage->GetBackground() : FOwnBackground;
}

// With a view attached the colour goes to the view alone; FOwnBackground keeps its older value,
// which counts again once the view is gone.
void TIEImageProc::SetBackground(TColor Value) {
  if (FAttachedIEImage != nullptr)
    FAttachedIEImage->SetBackground(Value);
  else
    FOwnBackground = Value;
}

void TIEImageProc::SetPreviewFont(TFont* Font) { FPreviewFont->Assign(Font); }

Integer TIEImageProc::GetDpiX() const { return FAttachedIEImage != nullptr ? FAttachedIEImage->DpiX() : IEDefaultDpiX; }
Integer TIEImageProc::GetDpiY() const { return FAttachedIEImage != nullptr ? FAttachedIEImage->DpiY() : IEDefaultDpiY; }
