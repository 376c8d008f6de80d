// The vector view between its objects and the window: in-place editing of texts, keys, focus,
// the window messages, and the undo snapshots of the objects.
#include <algorithm>
#include <cmath>

#include "image/view/TIEEdit.h"
#include "image/view/IEViewRound.h"
#include "image/view/TIEImageVect.h"
#include "image/view/TIETextControl.h"
#include "platform/forms/Canvas.h"
#include "platform/forms/Graphics.h"
#include "platform/forms/Messages.h"
#include "image/model/viewsupport/IEGeometry.h"
#include "platform/rtl/MemoryStream.h"
#include "platform/rtl/Numbers.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/WinMessages.h"

namespace {
constexpr LRESULT kWantArrowsAndChars = 129;  // DLGC_WANTARROWS | DLGC_WANTCHARS

// Black or white, whichever stands out more against Color by relative luminance, the measure by
// which the contrast of text is judged.
TColor ContrastingTo(TColor Color) {
  const COLORREF c = ColorToRGB(Color);
  auto linear = [](Byte V) {
    const double s = V / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  const double l = 0.2126 * linear(GetRValue(c)) + 0.7152 * linear(GetGValue(c)) + 0.0722 * linear(GetBValue(c));
  // White's ratio 1.05 / (l + 0.05) beats black's (l + 0.05) / 0.05 below this.
  return (l + 0.05) * (l + 0.05) < 0.0525 ? clWhite : clBlack;
}
}  // namespace

BEGIN_MESSAGE_TABLE(TIEImageVect)
  MESSAGE_HANDLER(WM_SIZE, &TIEImageVect::WMSize)
  MESSAGE_HANDLER(WM_SETFOCUS, &TIEImageVect::WMSetFocus)
  MESSAGE_HANDLER(WM_KILLFOCUS, &TIEImageVect::WMKillFocus)
  MESSAGE_HANDLER(WM_KEYDOWN, &TIEImageVect::WMKeyDown)
  MESSAGE_HANDLER(WM_GETDLGCODE, &TIEImageVect::WMGetDlgCode)
END_MESSAGE_TABLE

void TIEImageVect::DoVectorialChanged() {
  FGestureChanged = true;
  TIEVObjectStore::DoVectorialChanged();
}

void TIEImageVect::DoVectorialChangedOnce() {
  FGestureChanged = true;
  TIEVObjectStore::DoVectorialChangedOnce();
}

void TIEImageVect::CancelInteraction() {
  if (FCreating != iekNONE || FPolylineNew >= 0 || FAngleNew >= 0) {
    FCreating = iekNONE;
    FPolylineNew = FAngleNew = -1;
  }
  const bool wasEditing = FEditing >= 0;
  CloseTextEditor();
  FEditing = -1;
  if (wasEditing) ObjectsRepaint();
}

void TIEImageVect::Update() {
  TIEImageView::Update();
  UpdateTextEditor();
}

void TIEImageVect::ViewChange(Integer Change) {
  TIEImageView::ViewChange(Change);
  if (FEditing >= 0) UpdateTextEditor();
}

// ---- in-place editing ----

void TIEImageVect::OpenTextEditor() {
  TIEVObjRecord* r = FEditing >= 0 ? GetObjRecord(FEditing) : nullptr;
  if (r == nullptr || !r->TextEditable || (r->Kind != iekTEXT && r->Kind != iekMEMO)) {
    FEditing = -1;
    return;
  }
  if (r->Kind == iekTEXT) {
    TIEEdit* e = FTextEdit;
    e->SetParent(this);
    e->SetBorderStyle(bsNone);
    e->SetCtl3D(false);
    UpdateTextEditor();
    e->SetVisible(true);
    if (e->CanFocus()) e->SetFocus();
    e->OnKeyDown = [this](TObject* Sender, Word& Key, TShiftState Shift) { TextEditKeyDown(Sender, Key, Shift); };
    e->OnChange = [this](TObject* Sender) { TextEditChange(Sender); };
    e->SetText(r->Text.value_or(AnsiString()));
    e->SetModified(false);
  } else {
    TIETextControl* m = FMemoEdit;
    m->BackBuffer = GetBackBufferBitmap();
    m->SetParent(this);
    UpdateTextEditor();
    m->OnKeyDown = [this](TObject* Sender, Word& Key, TShiftState Shift) { MemoEditKeyDown(Sender, Key, Shift); };
    // The control holds the memo's text and formats while it is open.
    m->SetData(std::move(r->Text), std::move(r->MemoCharFormats), std::move(r->MemoFormats));
    r->Text.reset();
    r->MemoCharFormats.reset();
    r->MemoFormats.reset();
    m->BeginEdit();
    m->SetVisible(true);
    if (m->CanFocus()) m->SetFocus();
  }
  ObjectsRepaint();
  if (OnActivateTextEdit) OnActivateTextEdit(this);
}

void TIEImageVect::UpdateTextEditor() {
  TIEVObjRecord* r = FEditing >= 0 ? GetObjRecord(FEditing) : nullptr;
  if (r == nullptr) return;
  const Integer x1 = XBmp2Scr(r->X1), y1 = YBmp2Scr(r->Y1), x2 = XBmp2Scr(r->X2), y2 = YBmp2Scr(r->Y2);
  if (r->Kind == iekTEXT) {
    TIEEdit* e = FTextEdit;
    TFont* f = e->Font();
    SetFontAsDrawn(*f, *r);
    // The typed text starts where it will be drawn, centred in the box's height; the edit draws it
    // one pixel in from its corner.
    Canvas()->SetFont(f);
    const Integer top = y1 + (y2 - y1 - Canvas()->TextHeight("M")) / 2 - 1;
    // Shrunk by the zoom below the desktop's own text, it keeps that size, growing down from there.
    const Integer readable = std::abs(TFont().GetHeight());
    if (std::abs(f->GetHeight()) < readable) f->SetHeight(f->GetHeight() < 0 ? -readable : readable);
    Canvas()->SetFont(f);
    // Wide enough for what is typed when the edit's font is the larger.
    const Integer width = std::max(x2 - x1 + 2, Canvas()->TextWidth(e->GetText() + "M"));
    e->SetBounds(x1 - 1, top, width, Canvas()->TextHeight("M") + 2);
    // Readable over any picture: the box's own fill, else black or white against the text's colour.
    e->SetColor(r->BrushStyle == bsSolid ? r->BrushColor : ContrastingTo(r->PenColor));
  } else if (r->Kind == iekMEMO) {
    FMemoEdit->SetBounds(x1, y1, x2 - x1 + 1, y2 - y1 + 1);
    IEVSetupMemoControl(*FMemoEdit, *r, GetZoomY() / 100.0, false);
    FMemoEdit->Invalidate();
  }
}

void TIEImageVect::CloseTextEditor() {
  TIEVObjRecord* r = FEditing >= 0 ? GetObjRecord(FEditing) : nullptr;
  if (r == nullptr) return;
  const bool destroying = ComponentState().Contains(TComponentStateFlag::csDestroying);
  const bool newText = FEditing == FNewText;
  FNewText = -1;
  if (r->Kind == iekTEXT) {
    TIEEdit* e = FTextEdit;
    r->Text = e->GetText();
    if (!destroying && r->TextAutoSize) r->X2 = r->X1 + IENear(DrawnTextWidth(*r, e->GetText()) / ZoomFactorX());
    e->OnKeyDown = nullptr;
    e->OnChange = nullptr;
    e->SetVisible(false);
  } else if (r->Kind == iekMEMO) {
    TIETextControl* m = FMemoEdit;
    if (!destroying && r->TextAutoSize) r->Y2 = r->Y1 + IENear(m->ClientHeight() / ZoomFactorY());
    m->PurgeFormats();
    m->TakeData(r->Text, r->MemoCharFormats, r->MemoFormats);
    m->OnKeyDown = nullptr;
    m->SetVisible(false);
  }
  if (OnDeactivateTextEdit) OnDeactivateTextEdit(this);
  if (!destroying && CanFocus()) SetFocus();
  if (r->Kind == iekTEXT && r->Text->empty() && !destroying) {
    // A text without letters shows nothing: the edited object goes, whether its letters were rubbed
    // out or none were typed into it (by its handle: a handler may have added objects meanwhile).
    // One just made goes as if it had never been made, and so does the undo step of its making
    // while that is still the newest.
    const hobj edited = FEditing;
    FEditing = -1;
    RemoveObject(edited);
    if (newText && FNewTextSnapshot != nullptr && FNewTextSnapshot == NewestObjUndo()) DropNewestObjUndo();
  }
  FNewTextSnapshot = nullptr;
  DoVectorialChanged();
}

void TIEImageVect::LendEditorData(bool Lend) {
  TIEVObjRecord* r = FEditing >= 0 ? GetObjRecord(FEditing) : nullptr;
  if (r == nullptr) return;
  if (r->Kind == iekMEMO) {
    // The record holds nothing while the memo editor has its data.
    if (Lend) {
      FMemoEdit->CopyData(r->Text, r->MemoCharFormats, r->MemoFormats);
    } else {
      r->Text.reset();
      r->MemoCharFormats.reset();
      r->MemoFormats.reset();
    }
  } else if (r->Kind == iekTEXT) {
    if (Lend) {
      FLentTextBack = r->Text;
      r->Text = FTextEdit->GetText();
    } else {
      r->Text = std::move(FLentTextBack);
      FLentTextBack.reset();
    }
  }
}

void TIEImageVect::SetFontAsDrawn(TFont& F, const TIEVObjRecord& R) {
  const LOGFONTA lf = IEVObjectFont(R);
  F.SetName(lf.lfFaceName);
  F.SetStyle(IELogFontStyles(&lf));
  F.SetHeight(IEVTextHeight(lf, ZoomFactorY(), YBmp2Scr(R.Y2) - YBmp2Scr(R.Y1)));
  F.SetColor(R.PenColor);
}

Integer TIEImageVect::DrawnTextWidth(const TIEVObjRecord& R, const AnsiString& Text) {
  TFont f;
  SetFontAsDrawn(f, R);
  Canvas()->SetFont(&f);
  return Canvas()->TextWidth(Text);
}

void TIEImageVect::TextEditChange(TObject*) {
  TIEVObjRecord* r = FEditing >= 0 ? GetObjRecord(FEditing) : nullptr;
  if (r == nullptr || !r->TextAutoSize) return;
  TIEEdit* e = FTextEdit;
  r->X2 = r->X1 + IENear((DrawnTextWidth(*r, e->GetText()) + DrawnTextWidth(*r, "M")) / ZoomFactorX());
  UpdateTextEditor();
  ObjectsRepaint();
}

void TIEImageVect::TextEditKeyDown(TObject* Sender, Word& Key, TShiftState Shift) {
  if (OnTextKeyDown) OnTextKeyDown(Sender, Key, Shift);
  if (Key == VK_RETURN) {
    Key = 0;
    CancelInteraction();
    DoVectorialChanged();
  } else if (Key == VK_ESCAPE) {
    Key = 0;
    SendMessage(FTextEdit->Handle(), WM_UNDO, 0, 0);
    CancelInteraction();
  }
}

void TIEImageVect::MemoEditKeyDown(TObject* Sender, Word& Key, TShiftState Shift) {
  if (OnTextKeyDown) OnTextKeyDown(Sender, Key, Shift);
  if (Key == VK_ESCAPE) {
    Key = 0;
    CancelInteraction();
  }
}

TNotifyEvent TIEImageVect::GetOnTextEditCursorMoved() const { return FMemoEdit->OnCursorMoved; }

void TIEImageVect::SetOnTextEditCursorMoved(TNotifyEvent Value) { FMemoEdit->OnCursorMoved = std::move(Value); }

// ---- keys and messages ----

void TIEImageVect::KeyDown(Word& Key, TShiftState Shift) {
  if (Key == VK_ESCAPE) {
    CloseTextEditor();
    FEditing = -1;
  } else if (Key == VK_F1 + 1 && !SelectedObjects().empty()) {
    const hobj h = SelectedObjects()[0];
    const TIEVObjectKind k = ObjRecord(h).Kind;
    if (k == iekTEXT || k == iekMEMO) {
      FEditing = h;
      OpenTextEditor();
    }
  }
  TIEImageView::KeyDown(Key, Shift);
}

void TIEImageVect::WMKeyDown(TMessage& M) {
  Inherited(TIEImageVect::StaticClass(), M);
  if (SelectedObjects().size() != 1) return;
  TIEVObjRecord& r = ObjRecord(SelectedObjects()[0]);
  if (r.Kind == iekEXTENDED && r.Attached)
    r.Attached->KeyDown(static_cast<Word>(M.WParam), static_cast<Integer>(KeyDataToShiftState(M.LParam).Bits()));
}

void TIEImageVect::WMGetDlgCode(TMessage& M) { M.Result = kWantArrowsAndChars; }

void TIEImageVect::WMSize(TMessage& M) {
  Inherited(TIEImageVect::StaticClass(), M);
  CancelInteraction();
  Invalidate();
}

void TIEImageVect::WMSetFocus(TMessage& M) {
  Inherited(TIEImageVect::StaticClass(), M);
  if (FEditing >= 0) {
    TWinControl* editor = GetObjRecord(FEditing)->Kind == iekMEMO ? static_cast<TWinControl*>(FMemoEdit) : FTextEdit;
    if (editor->GetVisible() && editor->CanFocus()) editor->SetFocus();
  }
  Invalidate();
}

void TIEImageVect::WMKillFocus(TMessage& M) {
  Inherited(TIEImageVect::StaticClass(), M);
  Invalidate();
}

// ---- object undo ----

void TIEImageVect::SaveObjUndo() {
  if (!ObjAutoUndo) return;
  if (FObjUndoMode == ieumSeparated)
    SaveObjUndoSeparated();
  else
    GetProc()->SaveUndo(ieuObject);
}

void TIEImageVect::SaveObjUndoSeparated() {
  if (ObjUndoLimit == 0) return;
  auto s = std::make_unique<TMemoryStream>();
  SaveObjectsToStream(*s);
  PushObjUndo(std::move(s));
  if (OnSaveUndo()) OnSaveUndo()(this, ieuObject);
}

void TIEImageVect::PushObjUndo(std::unique_ptr<TMemoryStream> Stream) {
  // The entries the limit pushes out are kept until the next push: a gesture that changed nothing
  // drops its snapshot and gets them back, so it leaves the list as it was.
  FObjUndoEvicted.clear();
  while (!FObjUndo.empty() && static_cast<Integer>(FObjUndo.size()) >= ObjUndoLimit) {
    FObjUndoEvicted.push_back(std::move(FObjUndo.front()));
    FObjUndo.erase(FObjUndo.begin());
  }
  FObjUndo.push_back(std::move(Stream));
}

const void* TIEImageVect::NewestObjUndo() {
  if (!ObjAutoUndo) return nullptr;
  if (FObjUndoMode == ieumSeparated) return FObjUndo.empty() ? nullptr : FObjUndo.back().get();
  const TIEImageProc* p = GetProc();
  return p->UndoCount() > 0 ? p->UndoObjects(p->UndoCount() - 1) : nullptr;
}

void TIEImageVect::DropNewestObjUndo() {
  if (FObjUndoMode == ieumSeparated)
    DropLastObjUndo();
  else
    GetProc()->DropLastUndo();
}

void TIEImageVect::DropLastObjUndo() {
  if (FObjUndo.empty()) return;
  FObjUndo.pop_back();
  FObjUndo.insert(FObjUndo.begin(), std::make_move_iterator(FObjUndoEvicted.begin()),
                  std::make_move_iterator(FObjUndoEvicted.end()));
  FObjUndoEvicted.clear();
}

std::string TIEImageVect::ObjectsState() {
  TMemoryStream s;
  SaveObjectToStream(s, IEV_ALL_OBJECTS);
  return std::string(static_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
}

void TIEImageVect::ClearObjUndo() {
  FObjUndo.clear();
  FObjUndoEvicted.clear();
}
