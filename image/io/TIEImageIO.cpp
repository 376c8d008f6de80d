/*
 * Manages what the I/O component works on and how it reports. FTargetImage is the image in use:
 * the component's own FOwnedImage, a view's image or a caller's bitmap. FTargetTBitmap is set when
 * the pixels belong to a platform bitmap that the own image wraps. The attachment setters switch
 * between these, and view events and free notifications keep the pointers from outliving their
 * targets. Progress and finish events go straight to the handlers, or through the view's window
 * when a worker raises them.
 */
#include "image/io/TIEImageIO.h"

#include "platform/forms/ExtCtrls.h"
#include "platform/rtl/PropInfo.h"
#include "platform/rtl/Stream.h"
#include "platform/ui/WinUser.h"

DEFINE_METACLASS(TIEImageIO)
DEFINE_METACLASS(TIOPrintPreviewParams)

BEGIN_PUBLISHED_TABLE(TIEImageIO)
  Prop("AttachedIEImage", &Self::AttachedIEImage, &Self::SetAttachedIEImage),
  Prop("AttachedTImage", &Self::AttachedTImage, &Self::SetAttachedTImage),
  Prop("Background", &Self::GetBackground, &Self::SetBackground).Default(0).WithIdents(ColorIdents()),
  Prop("MsgLanguage", &Self::MsgLanguage).Default(msSystem),
  Prop("PreviewsParams", &Self::PreviewsParams).Default(TIOPreviewsParams{}),
  Prop("SimplifiedParamsDialogs", &Self::SimplifiedParamsDialogs).Default(true),
  Prop("StreamHeaders", &Self::StreamHeaders).Default(false),
  Prop("PreviewFont", &Self::PreviewFont, &Self::SetPreviewFont),
  Prop("DialogsMeasureUnit", &Self::DialogsMeasureUnit).Default(ieduInches),
  Prop("AutoAdjustDPI", &Self::AutoAdjustDPI).Default(false),
  Prop("FilteredAdjustDPI", &Self::FilteredAdjustDPI).Default(false),
  Prop("NativePixelFormat", &Self::GetNativePixelFormat, &Self::SetNativePixelFormat).Default(false),
  Prop("OnProgress", &Self::OnProgress),
  Prop("OnFinishWork", &Self::OnFinishWork),
  Prop("OnAcquireBitmap", &Self::OnAcquireBitmap),
  Prop("OnIOPreview", &Self::OnIOPreview),
  Prop("OnDoPreviews", &Self::OnDoPreviews),
END_PUBLISHED_TABLE

namespace {
// Messages the DirectShow object sends to the view's window: a new frame, a graph event.
constexpr UINT IEM_NEWFRAME = 8025;
constexpr UINT IEM_EVENT = 8026;
}  // namespace

// The own image comes first, so the component has a target before anything is attached.
// ProgressMethod starts out leading to DoProgress, which raises OnProgress.
TIEImageIO::TIEImageIO(TComponent* AOwner) : TComponent(AOwner) {
  TakeOwnImage();
  FIOParams = std::make_unique<TIOParamsVals>(this);
  FScannerParams = std::make_unique<TIETWainParams>(this);
  ProgressMethod = [this](TObject* Sender, Integer Percent) { DoProgress(Sender, Percent); };
  FPreviewFont = std::make_unique<TFont>();
  FPrintPreview = std::make_unique<TIOPrintPreviewParams>();
}

TIEImageIO::~TIEImageIO() {
  // A web transfer is bounded only while the server is quiet: stop it. A load from a file ends
  // with the file.
  FClosing = true;
  WaitWorkers(false);
  CloseMediaFile();
  CloseAVIFile();
  if (FDShowParams) FDShowParams->Disconnect();
  // A stream that fails now cannot be reported from here: the document stays as far as it got.
  try {
    // An exception leaving a destructor would end the program, so both documents are closed under
    // their own catch, and a failure in the first does not keep the second from being finished.
    ClosePostScriptDocument();
  } catch (...) {
  }
  try {
    FinishPdfDocument();
  } catch (...) {
  }
  // The view's callback writes to FIOParams, so the registration has to go before the parameters
  // are freed.
  LeaveView();
  FIOParams.reset();
  FScannerParams.reset();
  FPrintPreview.reset();
  FPreviewFont.reset();
  FOwnedImage.reset();
  FTargetImage = nullptr;
  FWiaParams.reset();
  FDShowParams.reset();
}

// ---- multi-page documents

void TIEImageIO::ClosePostScriptDocument() {
  // The leading :: calls the free function of the same name, not this method. Without both a
  // document and a stream nothing is written and whatever is there is dropped.
  if (FPostScriptDocument && FPostScriptStream) ::ClosePostScriptDocument(std::move(FPostScriptDocument), *FPostScriptStream);
  FPostScriptDocument.reset();
  FPostScriptStream.reset();
}

void TIEImageIO::FinishPdfDocument() {
  // The document is finished with the component's parameters as they are now, so FIOParams must
  // still exist; the destructor keeps to that order.
  if (FPdfDocument && FPdfStream) ::FinishPdfDocument(std::move(FPdfDocument), *FPdfStream, *FIOParams);
  FPdfDocument.reset();
  FPdfStream.reset();
}

// A document still open is closed onto its own stream before the new pair replaces it. The
// component owns both from here on.
void TIEImageIO::SetPostScriptDocument(TPsDocumentPtr Document, std::unique_ptr<TStream> Stream) {
  ClosePostScriptDocument();
  FPostScriptDocument = std::move(Document);
  FPostScriptStream = std::move(Stream);
}

void TIEImageIO::SetPdfDocument(TPdfDocumentPtr Document, std::unique_ptr<TStream> Stream) {
  FinishPdfDocument();
  FPdfDocument = std::move(Document);
  FPdfStream = std::move(Stream);
}

// ---- attachment

void TIEImageIO::LeaveView() {
  // Clearing the handle afterwards makes a second call do nothing. It needs the old
  // FAttachedIEImage, so the setters call it before they change that pointer.
  if (FAttachedIEImage != nullptr && FViewChangeHandle != IENoBitmapChangeHandle)
    FAttachedIEImage->RemoveBitmapChangeEvent(FViewChangeHandle);
  FViewChangeHandle = IENoBitmapChangeHandle;
}

void TIEImageIO::TakeOwnImage() {
  FOwnedImage = std::make_unique<TIEBitmap>();
  FTargetImage = FOwnedImage.get();
  FTargetTBitmap = nullptr;
}

// The target is cleared only when it is the own image; a view's or caller's image stays the target
// and is not freed.
void TIEImageIO::FreeOwnImage() {
  if (FOwnedImage && FTargetImage == FOwnedImage.get()) FTargetImage = nullptr;
  FOwnedImage.reset();
}

void TIEImageIO::SetAttachedIEImage(TIEView* View) {
  // The old view is unregistered while its pointer is still known. Attaching the same view again
  // keeps its free notification but renews the registration.
  LeaveView();
  if (FAttachedIEImage != nullptr && FAttachedIEImage != View) FAttachedIEImage->RemoveFreeNotification(this);
  FAttachedIEImage = View;
  if (View == nullptr) {
    // The view keeps what it shows; the component starts afresh.
    TakeOwnImage();
    return;
  }
  FreeOwnImage();
  FTargetTBitmap = View->GetBitmap();
  FTargetImage = View->GetIEBitmap();
  // A view with its own TIEBitmap is used directly, and GetBitmap then asks that image. Otherwise
  // a new own image wraps the view's platform bitmap.
  if (FTargetImage != nullptr) {
    FTargetTBitmap = nullptr;
  } else {
    FOwnedImage = std::make_unique<TIEBitmap>();
    FTargetImage = FOwnedImage.get();
    WrapTargetTBitmap(true);
  }
  View->FreeNotification(this);
  if (FAttachedTImage != nullptr) FAttachedTImage->RemoveFreeNotification(this);
  FAttachedTImage = nullptr;
  // Registered last, when the target fields that ViewBitmapChanged reads are already set for this
  // view.
  FViewChangeHandle = View->RegisterBitmapChangeEvent(
      [](TObject* Owner, TIEView* V, bool Destroying) { static_cast<TIEImageIO*>(Owner)->ViewBitmapChanged(V, Destroying); },
      this);
}

void TIEImageIO::ViewBitmapChanged(TIEView* View, bool Destroying) {
  if (Destroying) {
    // The registration is already gone, and so is the view's image: take a new own one.
    FViewChangeHandle = IENoBitmapChangeHandle;
    // With the pointer cleared, a later free notification from the same view no longer matches in
    // Notification, so the own image is not replaced twice.
    FAttachedIEImage = nullptr;
    TakeOwnImage();
    return;
  }
  FTargetTBitmap = View->GetBitmap();
  // An own image here means that the view's platform bitmap is being wrapped, so the new one is
  // wrapped in its place. Without one the view's image is used directly and its pointer is fetched
  // again.
  if (FOwnedImage) {
    WrapTargetTBitmap(true);
  } else {
    FTargetImage = View->GetIEBitmap();
    if (FTargetImage != nullptr) FTargetTBitmap = nullptr;
  }
  // The view's resolution is copied into the parameters on each change, replacing what they held.
  FIOParams->SetDpiX(View->DpiX());
  FIOParams->SetDpiY(View->DpiY());
}

void TIEImageIO::SetAttachedTImage(TImage* Image) {
  LeaveView();
  if (FAttachedTImage != nullptr && FAttachedTImage != Image) FAttachedTImage->RemoveFreeNotification(this);
  FAttachedTImage = Image;
  if (Image != nullptr) {
    // Wrapping must never touch a view's or a caller's image.
    if (!FOwnedImage) TakeOwnImage();
    FTargetTBitmap = Image->Picture()->Bitmap();
    WrapTargetTBitmap(true);
    Image->FreeNotification(this);
    if (FAttachedIEImage != nullptr) FAttachedIEImage->RemoveFreeNotification(this);
    FAttachedIEImage = nullptr;
  } else if (FTargetImage != nullptr) {
    FTargetImage->FreeImage(true);
  }
}

void TIEImageIO::SetAttachedIEBitmap(TIEBitmap* Bitmap) {
  // Nil while a view or TImage is attached is ignored: the component keeps the image it is told about.
  if (Bitmap == nullptr && (FAttachedIEImage != nullptr || FAttachedTImage != nullptr)) return;
  LeaveView();
  FTargetTBitmap = nullptr;
  FreeOwnImage();
  // The bitmap stays the caller's: it never enters FOwnedImage, so the component does not free it.
  // Null with nothing attached leaves the component without any target.
  FTargetImage = Bitmap;
  if (Bitmap != nullptr) {
    if (FAttachedIEImage != nullptr) FAttachedIEImage->RemoveFreeNotification(this);
    if (FAttachedTImage != nullptr) FAttachedTImage->RemoveFreeNotification(this);
    FAttachedIEImage = nullptr;
    FAttachedTImage = nullptr;
  }
}

void TIEImageIO::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // Only removals matter. The component may be told about objects it is not attached to, so the
  // pointer is compared before anything changes.
  if (Operation != opRemove) return;
  if (AComponent != nullptr && AComponent == FAttachedIEImage) {
    LeaveView();
    FAttachedIEImage = nullptr;
    TakeOwnImage();
  }
  if (AComponent != nullptr && AComponent == FAttachedTImage) {
    // The TImage's bitmap goes with it.
    FAttachedTImage = nullptr;
    TakeOwnImage();
  }
}

TBitmap* TIEImageIO::GetBitmap() {
  // An image that keeps its pixels in a platform bitmap answers with that one; otherwise the
  // result is the attached platform bitmap, or null when there is none.
  if (FTargetImage != nullptr && FTargetImage->GetLocation() == ieTBitmap) return FTargetImage->GetTBitmap();
  return FTargetTBitmap;
}

TColor TIEImageIO::GetBackground() const {
  return FAttachedIEImage != nullptr ? FAttachedIEImage->GetBackground() : FOwnBackground;
}

// With a view attached the own colour stays as it was, and the view gets the new one only while
// ForwardBackground is on. After detaching, GetBackground returns the own colour again.
void TIEImageIO::SetBackground(TColor Color) {
  if (FAttachedIEImage == nullptr)
    FOwnBackground = Color;
  else if (ForwardBackground)
    FAttachedIEImage->SetBackground(Color);
}

// The settings are copied into the component's font; the caller keeps its object.
void TIEImageIO::SetPreviewFont(TFont* Font) { FPreviewFont->Assign(Font); }

void TIEImageIO::SetDefaultDitherMethod(Byte Value) { DitherMethod = Value; }

TIEDirectShow* TIEImageIO::GetDShowParams() {
  // Created on first use, so OLE is not started for components that never ask for it. A view
  // attached later is picked up by UpdateDShowNotifyWindow.
  if (!FDShowParams) {
    FDShowParams = std::make_unique<TIEDirectShow>();
    if (FAttachedIEImage != nullptr) FDShowParams->SetNotifyWindow(FAttachedIEImage->Handle(), IEM_NEWFRAME, IEM_EVENT);
  }
  return FDShowParams.get();
}

TIEWia* TIEImageIO::GetWIAParams() {
  if (!FWiaParams) {
    FWiaParams = std::make_unique<TIEWia>(this);
    // Reports through ProgressMethod and answers False once Aborting is set. Capturing this is
    // sound because the component owns the object and frees it in its destructor.
    FWiaParams->ProgressCallback = [this](Integer Percent) {
      if (ProgressMethod) ProgressMethod(this, Percent);
      return !Aborting;
    };
  }
  return FWiaParams.get();
}

void TIEImageIO::UpdateDShowNotifyWindow() {
  if (FAttachedIEImage == nullptr || !FDShowParams) return;
  HWND wnd = FAttachedIEImage->Handle();
  // Sent again only when the view's window differs from the stored one. The DirectShow object is
  // not created just for this.
  if (FDShowParams->NotifyWindow != wnd) FDShowParams->SetNotifyWindow(wnd, IEM_NEWFRAME, IEM_EVENT);
}

// ---- TIOParamsOwner

bool TIEImageIO::GetPlatformBitmapSize(Integer& Width, Integer& Height) {
  TBitmap* bmp = GetBitmap();
  // Width and Height keep their values when there is no platform bitmap, so the result must be
  // checked first.
  if (bmp == nullptr) return false;
  Width = bmp->Width();
  Height = bmp->Height();
  return true;
}

void TIEImageIO::AttachedViewSetDpiX(Integer Value) {
  if (FAttachedIEImage != nullptr) FAttachedIEImage->SetDpiX(Value);
}

void TIEImageIO::AttachedViewSetDpiY(Integer Value) {
  if (FAttachedIEImage != nullptr) FAttachedIEImage->SetDpiY(Value);
}

// ---- reporting

void TIEImageIO::DoProgress(TObject* Sender, Integer Percent) {
  if (!OnProgress) return;
  // In a worker with a view window the percentage is posted, so the handler runs on the window's
  // thread and the worker does not wait for it. Without such a window OnProgress is called on the
  // current thread, which may be the worker's.
  HWND wnd = IsInWorker() ? WorkerViewWindow() : nullptr;
  if (wnd != nullptr)
    PostMessage(wnd, IEM_PROGRESS, static_cast<WPARAM>(Percent), 0);
  else
    OnProgress(Sender, Percent);
}

void TIEImageIO::DoFinishWork() {
  // OnProgress sees 100 before OnFinishWork only for work that ran to its end: after a cancel or a
  // failure nothing is complete, and the caller tells which by Aborting.
  if (ProgressMethod && !Aborting) ProgressMethod(this, 100);
  // Checked only after the final progress call, so 100 is reported even when nobody listens for
  // the end of the work.
  if (!OnFinishWork) return;
  HWND wnd = IsInWorker() ? WorkerViewWindow() : nullptr;
  if (wnd != nullptr)
    PostMessage(wnd, IEM_FINISHWORK, 0, 0);
  else
    OnFinishWork(this);
}

void TIEImageIO::DoAcquireBitmap(TIEBitmap* ABitmap, bool& Handled) {
  // Without a handler Handled keeps the value the caller gave it.
  if (OnAcquireBitmap) OnAcquireBitmap(this, ABitmap, Handled);
}

void TIEImageIO::WrapTargetTBitmap(bool FreeOld) {
  // Only the platform bitmap is checked, so a caller must have set FTargetImage before; the
  // setters above do so by creating or keeping the own image first.
  if (FTargetTBitmap == nullptr) return;
  TIEBitmap& target = *FTargetImage;
  target.EncapsulateTBitmap(FTargetTBitmap, FreeOld);
}
