#include "platform/forms/ExtCtrls.h"

#include "platform/forms/Forms.h"
#include "platform/rtl/StrUtils.h"

// ---- TPicture ----

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Changed(TObject*) {
  if (OnChange) OnChange(this);
}

template <class G>
G* TPicture::As() {
  if (auto* g = dynamic_cast<G*>(FGraphic.get())) return g;
  FGraphic = std::make_unique<G>();
  FGraphic->OnChange = [this](TObject* s) { Changed(s); };
  Changed(this);
  return static_cast<G*>(FGraphic.get());
}
TBitmap* TPicture::Bitmap() { return As<TBitmap>(); }
TMetafile* TPicture::Metafile() { return As<TMetafile>(); }
TIcon* TPicture::Icon() { return As<TIcon>(); }

void TPicture::SetGraphic(TGraphic* Value) {
  if (Value == FGraphic.get()) return;
  std::unique_ptr<TGraphic> copy;
  if (Value != nullptr) {
    copy.reset(static_cast<TGraphic*>(Value->ClassType()->Create()));
    if (!copy) throw EInvalidGraphic("Unknown picture kind " + Value->ClassName());
    copy->Assign(Value);
    copy->OnChange = [this](TObject* s) { Changed(s); };
  }
  FGraphic = std::move(copy);
  Changed(this);
}

void TPicture::Assign(TPersistent* Source) {
  if (Source == nullptr) SetGraphic(nullptr);
  else if (auto* p = dynamic_cast<TPicture*>(Source)) SetGraphic(p->FGraphic.get());
  else if (auto* g = dynamic_cast<TGraphic*>(Source)) SetGraphic(g);
  else TPersistent::Assign(Source);
}

namespace {
AnsiString Extension(const AnsiString& FileName) {
  const auto dot = FileName.rfind('.');
  return dot == AnsiString::npos ? AnsiString() : LowerCase(FileName.substr(dot + 1));
}
}  // namespace

void TPicture::LoadFromFile(const AnsiString& FileName) {
  const AnsiString ext = Extension(FileName);
  std::unique_ptr<TGraphic> g;
  if (ext == "bmp") g = std::make_unique<TBitmap>();
  else if (ext == "emf") g = std::make_unique<TMetafile>();
  else if (ext == "ico") g = std::make_unique<TIcon>();
  else throw EInvalidGraphic("Unknown picture file extension (." + ext + ")");
  g->LoadFromFile(FileName);
  g->OnChange = [this](TObject* s) { Changed(s); };
  FGraphic = std::move(g);
  Changed(this);
}

void TPicture::SaveToFile(const AnsiString& FileName) {
  if (FGraphic) FGraphic->SaveToFile(FileName);
}

// ---- TImage ----

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), FPicture(std::make_unique<TPicture>()) {
  ControlStyle.Include(csReplicatable);
  FPicture->OnChange = [this](TObject* s) { PictureChanged(s); };
  SetBounds(0, 0, 105, 105);
}
TImage::~TImage() { FPicture->OnChange = nullptr; }

void TImage::PictureChanged(TObject*) {
  if (FAutoSize && FPicture->Width() > 0 && FPicture->Height() > 0)
    SetBounds(FLeft, FTop, FPicture->Width(), FPicture->Height());
  if (TGraphic* g = FPicture->Graphic(); g != nullptr && !dynamic_cast<TMetafile*>(g)) g->SetTransparent(FTransparent);
  Invalidate();
}

#define IMAGE_SETTER(Field)  \
  if (Field == Value) return; \
  Field = Value;             \
  PictureChanged(this);
void TImage::SetAutoSize(bool Value) { IMAGE_SETTER(FAutoSize) }
void TImage::SetCenter(bool Value) { IMAGE_SETTER(FCenter) }
void TImage::SetStretch(bool Value) { IMAGE_SETTER(FStretch) }
void TImage::SetTransparent(bool Value) { IMAGE_SETTER(FTransparent) }

TRect TImage::DestRect() const {
  const int w = FPicture->Width(), h = FPicture->Height();
  if (FStretch) return Rect(0, 0, FWidth, FHeight);
  if (FCenter) return Bounds((FWidth - w) / 2, (FHeight - h) / 2, w, h);
  return Rect(0, 0, w, h);
}

void TImage::Paint() {
  if (TGraphic* g = FPicture->Graphic(); g != nullptr && !g->Empty()) Canvas()->StretchDraw(DestRect(), g);
}

// ---- TTimer ----

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
  FWindowHandle = AllocateHWnd([this](TMessage& M) { WndProc(M); });
}
TTimer::~TTimer() {
  FEnabled = false;
  UpdateTimer();
  DeallocateHWnd(FWindowHandle);
}

void TTimer::UpdateTimer() {
  KillTimer(FWindowHandle, 1);
  if (FInterval != 0 && FEnabled && !FComponentState.Contains(TComponentStateFlag::csLoading))
    if (SetTimer(FWindowHandle, 1, FInterval, nullptr) == 0) throw EOutOfMemory("Not enough timers available");
}

void TTimer::Loaded() {
  TComponent::Loaded();
  UpdateTimer();
}

void TTimer::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  UpdateTimer();
}
void TTimer::SetInterval(Cardinal Value) {
  if (Value == FInterval) return;
  FInterval = Value;
  UpdateTimer();
}
void TTimer::SetOnTimer(TNotifyEvent Value) {
  OnTimer = std::move(Value);
  UpdateTimer();
}

void TTimer::WndProc(TMessage& M) {
  if (M.Msg != WM_TIMER) return;
  try {
    if (OnTimer) OnTimer(this);
  } catch (...) {
    if (Application != nullptr) Application->HandleException(this);
    else throw;
  }
}
