// The frame every processing operation runs in: format check, snapshot, selection box, merge back,
// view update and the finish report.
#include "image/model/mask/TIEMask.h"
#include "image/proc/IEPixelFormatPreferences.h"
#include "image/proc/TIEImageProc.h"
#include "platform/forms/Bitmap.h"

// True may mean that FBitmap has been converted in place, so callers must read its format again
// afterwards. An empty set accepts the present format as it is. Otherwise the preferences for that
// format are tried first, then the highest allowed format code; False leaves the format unchanged.
bool TIEImageProc::CanProcess(TIEPixelFormatSet AllowedFormats) {
  if (FBitmap == nullptr) return false;
  RewrapLegacy();
  const TIEPixelFormat format = FBitmap->GetPixelFormat();
  if (AllowedFormats.Empty() || AllowedFormats.Contains(format)) return true;
  if (!AutoConvertFormat) return false;
  for (TIEPixelFormat candidate : IEPixelFormatPreferences(format)) {
    if (AllowedFormats.Contains(candidate)) {
      FBitmap->SetPixelFormat(candidate);
      return true;
    }
  }
  for (Integer code = IEPixelFormatCount - 1; code >= 0; --code) {
    const auto candidate = static_cast<TIEPixelFormat>(code);
    if (AllowedFormats.Contains(candidate)) {
      FBitmap->SetPixelFormat(candidate);
      return true;
    }
  }
  return false;
}

bool TIEImageProc::GetSelectionFrame(Integer& X1, Integer& Y1, Integer& X2, Integer& Y2, TPoint*& Points,
                                     Integer& PointCount, TIEMask*& Mask) {
  RewrapLegacy();
  Points = nullptr;
  PointCount = 0;
  Mask = nullptr;
  X1 = 0;
  Y1 = 0;
  X2 = FBitmap != nullptr ? FBitmap->GetWidth() : 0;
  Y2 = FBitmap != nullptr ? FBitmap->GetHeight() : 0;
  TIEImageViewServices* view = ImageView();
  if (view == nullptr) return false;
  Mask = view->SelectionMask();
  if (!view->Selected()) return false;
  if (Mask != nullptr && !Mask->IsEmpty()) {
    X1 = Mask->X1;
    Y1 = Mask->Y1;
    // The mask's far edge is inclusive and the frame's is exclusive: mask columns 10 to 19 give X1
    // = 10 and X2 = 20, ten columns.
    X2 = Mask->X2 + 1;
    Y2 = Mask->Y2 + 1;
  }
  Points = view->GetPolySelPoints();
  PointCount = view->GetPolySelCount();
  return true;
}

bool TIEImageProc::BeginOperation(TIEPixelFormatSet AllowedFormats, Integer& X1, Integer& Y1, Integer& X2, Integer& Y2,
                                  const AnsiString& Caption, TIEBitmap*& WorkBitmap, TIEMask*& Mask) {
  // The snapshot holds the image as it was, before any conversion; it joins the list only when the
  // operation goes ahead, so that a refused one leaves the list as it was.
  const bool takeSnapshot = AutoUndo && UndoLimit > 0 && CanSnapshot();
  TUndoEntry snapshot;
  // No list is passed, so MakeSnapshot cannot take the oldest undo entry for reuse while
  // CanProcess may still refuse the operation.
  if (takeSnapshot) snapshot = MakeSnapshot(ieuImage);
  if (!CanProcess(AllowedFormats)) return false;
  if (takeSnapshot) {
    snapshot.Caption = Caption;
    if (snapshot.Object) Push(FUndo, std::move(snapshot));
    if (OnSaveUndo) OnSaveUndo(this, ieuImage);
  }
  TPoint* points = nullptr;
  Integer count = 0;
  GetSelectionFrame(X1, Y1, X2, Y2, points, count, Mask);
  if (Mask == nullptr || Mask->IsEmpty()) {
    WorkBitmap = FBitmap;
    return true;
  }
  const Integer w = Mask->X2 - Mask->X1 + 1;
  const Integer h = Mask->Y2 - Mask->Y1 + 1;
  // The kernel works on a copy of the mask's box. The caller holds it until EndOperation, which
  // frees it, so a True return must be followed by that call.
  WorkBitmap = new TIEBitmap(w, h, FBitmap->GetPixelFormat());
  FBitmap->CopyRectTo(*WorkBitmap, Mask->X1, Mask->Y1, 0, 0, w, h);
  if (FBitmap->GetPixelFormat() == ie8p)
    for (Integer i = 0; i < FBitmap->GetPaletteLen(); ++i) {
      TIERGBTriple c;
      FBitmap->GetPaletteColor(i, c);
      WorkBitmap->SetPaletteColor(i, c);
    }
  // From here the box is relative to the copy; Mask keeps its image coordinates for the merge.
  X1 = 0;
  Y1 = 0;
  X2 = w;
  Y2 = h;
  return true;
}

// Comparing pointers tells the two cases of BeginOperation apart: FBitmap itself was changed in
// place and must not be freed, while a copy is merged through Mask and then deleted. DoFinishWork
// is left to the caller.
void TIEImageProc::EndOperation(TIEBitmap* WorkBitmap, TIEMask* Mask) {
  if (WorkBitmap != nullptr && WorkBitmap != FBitmap) {
    std::unique_ptr<TIEBitmap> work(WorkBitmap);
    if (Mask != nullptr) {
      Mask->CopyBitmap(FBitmap, work.get(), false, true, false);
      if (work->HasAlphaChannel() && !work->GetAlphaChannel()->Full) {
        Mask->CopyBitmap(FBitmap->GetAlphaChannel(), work->GetAlphaChannel(), false, true, false);
        // The image's channel has just taken values from one not flagged Full, so its own flag can
        // no longer stand.
        FBitmap->GetAlphaChannel()->Full = false;
      }
    }
  }
  NotifyChanged();
}

bool TIEImageProc::BeginWholeImageOperation(TIEPixelFormatSet AllowedFormats, const AnsiString& Caption) {
  if (!CanProcess(AllowedFormats)) return false;
  if (AutoUndo) SaveUndoWithCaption(Caption, ieuImage);
  return true;
}

void TIEImageProc::EndWholeImageOperation() {
  NotifyChanged();
  DoFinishWork();
}

// A bitmap given through AttachBitmap has neither view nor legacy bitmap, so nobody is told here
// and its owner must refresh whatever shows it.
void TIEImageProc::NotifyChanged() {
  if (FLegacyBitmap != nullptr && FBitmap != nullptr) FBitmap->RemoveAlphaChannel(false, 0xFFFFFF);
  if (FAttachedIEImage != nullptr) {
    FAttachedIEImage->Update();
    FAttachedIEImage->ImageChange();
  } else if (FLegacyBitmap != nullptr) {
    FLegacyBitmap->SetModified(true);
  }
}

void TIEImageProc::DoFinishWork() {
  if (OnProgress) OnProgress(this, 100);
  if (OnFinishWork) OnFinishWork(this);
}
