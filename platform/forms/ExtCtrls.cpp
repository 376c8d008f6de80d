/*
 * Holds a picture of one of several kinds, shows it in a control, and provides a timer component.
 * TPicture owns its graphic and hooks the graphic's OnChange, so an edit to the graphic and a
 * replacement of it both end in TPicture::Changed; TImage listens there to resize and repaint.
 * Loading builds the new graphic completely before it takes the old one's place, so a failed load
 * leaves the picture as it was. TTimer receives WM_TIMER in a hidden window of its own, and its
 * state changes go through UpdateTimer, which restarts or stops the system timer.
 */
#include "platform/forms/ExtCtrls.h"

#include "platform/forms/Forms.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/MemoryStream.h"
#include "platform/rtl/PropInfo.h"
#include "platform/rtl/StrUtils.h"

DEFINE_METACLASS(TPicture)

DEFINE_METACLASS(TImage)

BEGIN_PUBLISHED_TABLE(TImage)
  Prop("Picture", &Self::FPicture),
  Prop("AutoSize", &Self::GetAutoSize, &Self::SetAutoSize).Default(false),
  Prop("Center", &Self::GetCenter, &Self::SetCenter).Default(false),
  Prop("Stretch", &Self::GetStretch, &Self::SetStretch).Default(false),
  Prop("Transparent", &Self::GetTransparent, &Self::SetTransparent).Default(false),
END_PUBLISHED_TABLE

DEFINE_METACLASS(TTimer)

BEGIN_PUBLISHED_TABLE(TTimer)
  Prop("Enabled", &Self::GetEnabled, &Self::SetEnabled).Default(true),
  Prop("Interval", &Self::GetInterval, &Self::SetInterval).Default(Cardinal(1000)),
  Prop("OnTimer", &Self::OnTimer),
END_PUBLISHED_TABLE

// ---- TPicture ----

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Changed(TObject*) {
  if (OnChange) OnChange(this);
}

template <class G>
G* TPicture::As() {
  // A graphic of the right kind is returned as it is, without a change notice. Otherwise the held
  // one is destroyed, so pointers taken earlier from Graphic or Bitmap become invalid.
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
    // The metaclass creates an object of Value's own class, so the copy keeps its kind. It is
    // filled before FGraphic is replaced: if Assign throws, the old graphic stays. The hook is set
    // after Assign, so the copying itself raises no notice here.
    copy.reset(static_cast<TGraphic*>(Value->ClassType()->Create()));
    if (!copy) throw EInvalidGraphic("Unknown picture kind " + Value->ClassName());
    copy->Assign(Value);
    copy->OnChange = [this](TObject* s) { Changed(s); };
  }
  FGraphic = std::move(copy);
  Changed(this);
}

// A null source clears the picture, and both a picture and a bare graphic are copied, never
// shared. Other sources are left to the base class.
void TPicture::Assign(TPersistent* Source) {
  if (Source == nullptr) SetGraphic(nullptr);
  else if (auto* p = dynamic_cast<TPicture*>(Source)) SetGraphic(p->FGraphic.get());
  else if (auto* g = dynamic_cast<TGraphic*>(Source)) SetGraphic(g);
  else TPersistent::Assign(Source);
}

namespace {
AnsiString Extension(const AnsiString& FileName) {
  // "photo.old.BMP" gives "bmp". A name without a dot gives an empty string, which LoadFromFile
  // refuses as unknown.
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

void TPicture::DefineProperties(TFiler* Filer) {
  // The last argument says whether there is anything to store. It is false without a graphic, and
  // WriteData relies on that, as it uses FGraphic unchecked.
  Filer->DefineBinaryProperty(
      "Data", [this](TStream* S) { ReadData(S); }, [this](TStream* S) { WriteData(S); },
      FGraphic != nullptr && !FGraphic->Empty());
}

// A length byte and the class name, then the graphic: a bitmap as a 32-bit size and a BMP file,
// the others as their files.
void TPicture::ReadData(TStream* Stream) {
  Byte length = 0;
  Stream->ReadBuffer(&length, 1);
  AnsiString name(length, '\0');
  if (length > 0) Stream->ReadBuffer(name.data(), length);
  std::unique_ptr<TGraphic> g;
  if (SameText(name, "TBitmap")) {
    Byte sizeBytes[4];
    Stream->ReadBuffer(sizeBytes, 4);
    // The size is stored low byte first: the bytes 0x10, 0x02, 0, 0 make 0x0210, or 528. The last
    // byte is widened to Cardinal before its shift because 128 or more would overflow a signed
    // int.
    const Cardinal size = sizeBytes[0] | sizeBytes[1] << 8 | sizeBytes[2] << 16 | Cardinal(sizeBytes[3]) << 24;
    // A size larger than the rest of the stream is refused before anything is copied.
    if (size > Stream->Size() - Stream->Position()) throw EInvalidGraphic("Bitmap image is not valid");
    // The bitmap gets a stream holding exactly its own bytes, so its reader cannot run on into
    // what follows, and Stream ends up just past the bitmap.
    TMemoryStream data;
    data.CopyFrom(Stream, size);
    data.SetPosition(0);
    auto b = std::make_unique<TBitmap>();
    b->LoadFromStream(&data);
    g = std::move(b);
  } else if (SameText(name, "TMetafile")) {
    g = std::make_unique<TMetafile>();
    g->LoadFromStream(Stream);
  } else if (SameText(name, "TIcon")) {
    g = std::make_unique<TIcon>();
    g->LoadFromStream(Stream);
  } else {
    throw EInvalidGraphic("Unknown picture kind " + name);
  }
  g->OnChange = [this](TObject* s) { Changed(s); };
  FGraphic = std::move(g);
  Changed(this);
}

void TPicture::WriteData(TStream* Stream) {
  const AnsiString name = FGraphic->ClassName();
  const Byte length = static_cast<Byte>(name.size());
  Stream->WriteBuffer(&length, 1);
  Stream->WriteBuffer(name.data(), length);
  if (auto* b = dynamic_cast<TBitmap*>(FGraphic.get())) {
    // The size goes before the data but is known only after saving, hence the detour through
    // memory.
    TMemoryStream data;
    b->SaveToStream(&data);
    const auto size = static_cast<Cardinal>(data.Size());
    const Byte sizeBytes[4] = {Byte(size), Byte(size >> 8), Byte(size >> 16), Byte(size >> 24)};
    Stream->WriteBuffer(sizeBytes, 4);
    Stream->WriteBuffer(data.Memory(), static_cast<Integer>(size));
    return;
  }
  FGraphic->SaveToStream(Stream);
}

// ---- TImage ----

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), FPicture(std::make_unique<TPicture>()) {
  ControlStyle.Include(csReplicatable);
  FPicture->OnChange = [this](TObject* s) { PictureChanged(s); };
  SetBounds(0, 0, 105, 105);
}
// The picture is destroyed after this body, as a member; from here on it can no longer call into
// an image that is going away.
TImage::~TImage() { FPicture->OnChange = nullptr; }

void TImage::PictureChanged(TObject*) {
  // An empty picture leaves the bounds alone, so the control does not shrink to nothing.
  if (FAutoSize && FPicture->Width() > 0 && FPicture->Height() > 0)
    SetBounds(FLeft, FTop, FPicture->Width(), FPicture->Height());
  // The flag is handed over at each change, so a graphic loaded after SetTransparent gets it too.
  if (TGraphic* g = FPicture->Graphic(); g != nullptr && !dynamic_cast<TMetafile*>(g)) g->SetTransparent(FTransparent);
  Invalidate();
}

// The setters share one path: an unchanged value does nothing, a new one goes through
// PictureChanged, which resizes if needed and repaints.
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
  // Stretch wins over Center. When centred, a picture 205 wide in a control 105 wide starts at
  // (105 - 205) / 2 = -50, so it is cropped equally on both sides.
  if (FStretch) return Rect(0, 0, FWidth, FHeight);
  if (FCenter) return Bounds((FWidth - w) / 2, (FHeight - h) / 2, w, h);
  return Rect(0, 0, w, h);
}

void TImage::Paint() {
  if (TGraphic* g = FPicture->Graphic(); g != nullptr && !g->Empty()) Canvas()->StretchDraw(DestRect(), g);
}

// ---- TTimer ----

// A new timer is enabled at its interval already, so it runs from here: no setter need change a
// value to start it, and OnTimer is a plain field set at any time.
TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
  FWindowHandle = AllocateHWnd([this](TMessage& M) { WndProc(M); });
  UpdateTimer();
}
TTimer::~TTimer() {
  // With the flag off UpdateTimer only stops the timer, and that has to happen while the window
  // still exists.
  FEnabled = false;
  UpdateTimer();
  DeallocateHWnd(FWindowHandle);
}

void TTimer::UpdateTimer() {
  // Stopping first makes every call a fresh start: a new interval counts from now. During loading
  // nothing is started; Loaded calls again once Enabled and Interval have been read.
  KillTimer(FWindowHandle, 1);
  if (FInterval != 0 && FEnabled && !FComponentState.Contains(TComponentStateFlag::csLoading))
    if (SetTimer(FWindowHandle, 1, FInterval, nullptr) == 0) throw EOutOfMemory("Not enough timers available");
}

void TTimer::Loaded() {
  // The base goes first, because UpdateTimer starts nothing while csLoading is set.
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

void TTimer::WndProc(TMessage& M) {
  if (M.Msg != WM_TIMER) return;
  try {
    if (OnTimer) OnTimer(this);
  } catch (...) {
    // A handler's exception is reported by the application and does not unwind through the message
    // dispatch. Without an application object it goes on to the caller.
    if (Application != nullptr) Application->HandleException(this);
    else throw;
  }
}
