/*
 * Resizes a neighbouring control by dragging a bar, and collapses or reopens it by a click on the
 * bar's hot zone. MouseDown picks the action, 1 for sizing or 2 for a hot zone press; MouseMove
 * turns the distance into FNewSize, and EndMouseAction settles the result. Bounds of the neighbour
 * change in ApplySize, which drags, OpenSplitter and CloseSplitter share. FState is 0 while the
 * control is open and 1 while it is closed; in FMouseFlags bit 1 means the left button went down
 * here and bit 2 that the mouse is in the hot zone.
 */
#include "controls/framework/splitter/Splitter.h"

#include <algorithm>

#include "controls/framework/painters/CustomPainter.h"
#include "controls/framework/splitter/HotZoneStyles.h"
#include "controls/framework/base/Theme.h"
#include "platform/forms/Forms.h"
#include "platform/rtl/PropInfo.h"
#include "platform/ui/VirtualKeys.h"

DEFINE_METACLASS(TuxSplitterDragImage)
DEFINE_METACLASS(TuiCustomSplitter)
DEFINE_METACLASS(TuiSplitter)

BEGIN_MESSAGE_TABLE(TuiCustomSplitter)
  MESSAGE_HANDLER(CM_MOUSELEAVE, &TuiCustomSplitter::CMMouseLeave)
  MESSAGE_HANDLER(WM_CANCELMODE, &TuiCustomSplitter::WMCancelMode)
  MESSAGE_HANDLER(WM_SETCURSOR, &TuiCustomSplitter::WMSetCursor)
END_MESSAGE_TABLE

BEGIN_PUBLISHED_TABLE(TuiSplitter)
  // AlignSplitter decides the alignment; Align is never written.
  Prop("Align", &Self::GetAlign, &Self::SetAlign).Stored(false),
  Prop("HotZoneClassName", &Self::GetHotZoneClassName, &Self::SetHotZoneClassName),
  Prop("HotZone", &Self::GetHotZone, &Self::SetHotZone).Stored(&Self::IsHotZoneStored),
  Prop("HotZoneEvents", &Self::HotZoneEvents),
  Prop("AlignSplitter", &Self::GetAlignSplitter, &Self::SetAlignSplitter).Default(salLeft),
  Prop("AllowHotZoneDrag", &Self::GetAllowHotZoneDrag, &Self::SetAllowHotZoneDrag).Default(true),
  Prop("AutoPosition", &Self::GetAutoPosition, &Self::SetAutoPosition).Default(true),
  Prop("DragThreshold", &Self::GetDragThreshold, &Self::SetDragThreshold).Default(3),
  Prop("NativeBackground", &Self::GetNativeBackground, &Self::SetNativeBackground).Default(true),
  Prop("PositionAfterOpen", &Self::GetPositionAfterOpen, &Self::SetPositionAfterOpen).Default(30),
  Prop("AutoSnap", &Self::GetAutoSnap, &Self::SetAutoSnap).Default(false),
  Prop("InvertDirection", &Self::GetInvertDirection, &Self::SetInvertDirection).Default(false),
  Prop("MinSize", &Self::GetMinSize, &Self::SetMinSize).Default(30),
  Prop("ResizeUpdate", &Self::GetResizeUpdate, &Self::SetResizeUpdate).Default(false),
  Prop("ResizeIgnoreSnap", &Self::GetResizeIgnoreSnap, &Self::SetResizeIgnoreSnap),
  Prop("Control", &Self::GetControl, &Self::SetControl),
  Prop("OnCanResize", &Self::OnCanResize),
  Prop("OnMoved", &Self::OnMoved),
  Prop("OnBeforeOpen", &Self::OnBeforeOpen),
  Prop("OnAfterOpen", &Self::OnAfterOpen),
  Prop("OnBeforeClose", &Self::OnBeforeClose),
  Prop("OnAfterClose", &Self::OnAfterClose),
  Prop("Color", &Self::GetColor, &Self::SetColor).WithIdents(ColorIdents()).Stored(&Self::IsColorStored),
  Prop("ShowHint", &Self::GetShowHint, &Self::SetShowHint).Stored(&Self::IsShowHintStored),
  Prop("ParentColor", &Self::GetParentColor, &Self::SetParentColor).Default(true),
  Prop("ParentShowHint", &Self::GetParentShowHint, &Self::SetParentShowHint).Default(true),
  Prop("Visible", &Self::GetVisible, &Self::SetVisible).Default(true),
END_PUBLISHED_TABLE

namespace {

// A value outside the four cases ends up as alNone.
TAlign AlignOf(TuiSplitterAlign A) {
  switch (A) {
    case salBottom: return alBottom;
    case salLeft: return alLeft;
    case salRight: return alRight;
    case salTop: return alTop;
  }
  return alNone;
}

}  // namespace

// ---- TuxSplitterDragImage ----

TuxSplitterDragImage::TuxSplitterDragImage() { Canvas()->Brush()->SetBitmap(AllocPatternBitmap(clBlack, clWhite)); }

// The fill uses the black and white pattern brush set in the constructor.
void TuxSplitterDragImage::Paint() { Canvas()->FillRect(GetClientRect()); }

// ---- TuiCustomSplitter ----

TuiCustomSplitter::TuiCustomSplitter(TComponent* AOwner) : TuiControl(AOwner) {
  ControlStyle.Exclude(csSetCaption);
  FBufferBitmap = std::make_unique<TBitmap>();
  // The buffer canvas draws on the bitmap's own canvas, so the bitmap is created first and the
  // destructor releases it last.
  FBufferCanvas = std::make_unique<TuiCanvas>(FBufferBitmap->Canvas());
  SetBorderStyle(cbsNone);
  SetAlign(alNone);
  // No hot zone exists yet, so this sets the alignment without touching the size constraints.
  SetAlignSplitter(salLeft);
  SetWidth(8);
  SetTabStop(false);
}

TuiCustomSplitter::~TuiCustomSplitter() {
  // A drag in progress gives the hooked control its key handler back and takes the line away.
  if (FMouseAction == 1) StopSizing();
  // StopSizing returns early when there is no control, for instance when it was freed during the
  // drag. Without this second release the focused control would keep a key handler that points at
  // a destroyed splitter.
  ReleaseHookedControl();
  FLineImage.reset();
  // Going through the setter withdraws the free notification from the control, which outlives the
  // splitter here.
  SetControl(nullptr);
  DestroyHotZone();
  FBufferCanvas.reset();
  FBufferBitmap.reset();
}

void TuiCustomSplitter::Loaded() {
  TuiControl::Loaded();
  // A control that was assigned while loading is kept; otherwise the neighbour is found by
  // position, which needs the siblings to be loaded.
  if (FControl == nullptr) SetControl(FindAdjacentControl());
  SetAlignSplitter(FAlignSplitter);
}

void TuiCustomSplitter::Notification(TComponent* AComponent, TOperation Operation) {
  TuiControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  // The pointer is cleared directly, not through SetControl, because the control is already being
  // removed and needs no call from here.
  if (AComponent == FControl) FControl = nullptr;
  // The saved key handler is dropped and not put back, since the control it belonged to is going
  // away.
  if (AComponent == FHookedControl) {
    FHookedControl = nullptr;
    FSavedKeyDown = nullptr;
  }
}

void TuiCustomSplitter::SetControl(TControl* Value) {
  if (FControl == Value) return;
  // The notification moves along with the pointer, so Notification can clear FControl when the
  // control is freed.
  if (FControl != nullptr) FControl->RemoveFreeNotification(this);
  FControl = Value;
  if (FControl != nullptr) FControl->FreeNotification(this);
}

void TuiCustomSplitter::SetAlignSplitter(TuiSplitterAlign Value) {
  FAlignSplitter = Value;
  if (FHotZone != nullptr) UpdateSizeConstraints();
  SetAlign(AlignOf(Value));
}

void TuiCustomSplitter::SetAllowHotZoneDrag(bool Value) {
  if (FAllowHotZoneDrag == Value) return;
  // A drag in progress ends before the rule it started under changes.
  StopSizing();
  FAllowHotZoneDrag = Value;
}

void TuiCustomSplitter::SetInvertDirection(bool Value) {
  if (FInvertDirection == Value) return;
  FInvertDirection = Value;
  StopSizing();
  Invalidate();
}

void TuiCustomSplitter::SetNativeBackground(bool Value) {
  if (FNativeBackground == Value) return;
  FNativeBackground = Value;
  Invalidate();
}

// Takes ownership of Value and deletes the style held before. Passing the style already held keeps
// it and just refreshes constraints and painting.
void TuiCustomSplitter::SetHotZone(TuiHotZoneStyle* Value) {
  if (Value != FHotZone) {
    delete FHotZone;
    FHotZone = Value;
  }
  UpdateSizeConstraints();
  Invalidate();
}

AnsiString TuiCustomSplitter::GetHotZoneClassName() const {
  return FHotZone != nullptr ? AnsiString(FHotZone->ClassName()) : AnsiString();
}

void TuiCustomSplitter::SetHotZoneClassName(const AnsiString& Value) {
  SetHotZoneStyleClass(GetHotZoneStyleRegistry()->FindByClassName(Value));
}

// Replaces the style object by one of another class. A null class leaves the splitter without a
// hot zone, as CreateHotZone then creates nothing.
void TuiCustomSplitter::SetHotZoneStyleClass(TClass AClass) {
  if (AClass == FHotZoneStyleClass) return;
  std::unique_ptr<TuiHotZoneStyle> copy;
  if (FHotZone != nullptr) {
    // The old style must be deleted before the new one is made, so its settings wait in a
    // temporary object. That object is of the base class and has no fields for the colours of a
    // derived style, so those cannot cross over.
    copy = std::make_unique<TuiHotZoneStyle>(this);
    copy->Assign(FHotZone);
  }
  DestroyHotZone();
  FHotZoneStyleClass = AClass;
  CreateHotZone();
  if (FHotZone != nullptr && copy) FHotZone->Assign(copy.get());
  copy.reset();
  UpdateSizeConstraints();
}

void TuiCustomSplitter::CreateHotZone() {
  // The cast is unchecked: the class has to descend from TuiHotZoneStyle.
  if (FHotZoneStyleClass != nullptr) FHotZone = static_cast<TuiHotZoneStyle*>(FHotZoneStyleClass->Create(this));
  Invalidate();
}

void TuiCustomSplitter::DestroyHotZone() {
  delete FHotZone;
  FHotZone = nullptr;
}

bool TuiCustomSplitter::HasSkinPainter() const { return LookAndFeel()->SkinPainter() != nullptr; }

// A skin painter takes precedence over the hot zone style, and its extent serves as both minimum
// and maximum, so a skinned bar has one fixed thickness. With neither of them the answer is 8.
Integer TuiCustomSplitter::GetSplitterMinSize() {
  if (HasSkinPainter()) return SkinSplitterExtent();
  return FHotZone != nullptr ? FHotZone->SplitterMinSize() : 8;
}

Integer TuiCustomSplitter::GetSplitterMaxSize() {
  if (HasSkinPainter()) return SkinSplitterExtent();
  return FHotZone != nullptr ? FHotZone->SplitterMaxSize() : 8;
}

// Fixes the thickness of the bar and frees its length: 0 in a constraint means no limit. A
// vertical bar limits its width, a horizontal one its height, and the other pair is reset because
// the alignment may have changed.
void TuiCustomSplitter::UpdateSizeConstraints() {
  TSizeConstraints* c = Constraints();
  if (FHotZone != nullptr || HasSkinPainter()) {
    const Integer minSize = GetSplitterMinSize();
    const Integer maxSize = GetSplitterMaxSize();
    if (!IsHorizontal()) {
      SetWidth(minSize);
      c->SetMinWidth(minSize);
      c->SetMaxWidth(maxSize);
      c->SetMinHeight(0);
      c->SetMaxHeight(0);
      // The width above was set while the previous limits still applied. Going from 8 to 5, for
      // example, the old minimum could hold it at 8, so it is checked again under the new limits.
      if (GetWidth() < c->GetMinWidth() || GetWidth() > c->GetMaxWidth()) SetWidth(c->GetMinWidth());
    } else {
      SetHeight(minSize);
      c->SetMinWidth(0);
      c->SetMaxWidth(0);
      c->SetMinHeight(minSize);
      c->SetMaxHeight(maxSize);
      if (GetHeight() < c->GetMinHeight() || GetHeight() > c->GetMaxHeight()) SetHeight(c->GetMinHeight());
    }
  } else {
    // Neither style nor skin: earlier limits are lifted and the bar keeps its present size.
    c->SetMinWidth(0);
    c->SetMaxWidth(0);
    c->SetMinHeight(0);
    c->SetMaxHeight(0);
  }
}

void TuiCustomSplitter::LookAndFeelChangeHandler(TuiLookAndFeel* Sender, TuiLookAndFeelValues AChangedValues) {
  TuiControl::LookAndFeelChangeHandler(Sender, AChangedValues);
  // A skin painter may have come or gone with the change, and with it the required thickness.
  UpdateSizeConstraints();
}

// ---- geometry ----

TControl* TuiCustomSplitter::FindAdjacentControl() {
  TWinControl* parent = Parent();
  if (parent == nullptr) return nullptr;
  const TAlign align = GetAlign();
  // Probes the pixel just beyond the bar on the side of its control. A left-aligned bar at x 200
  // looks at 199; a right-aligned one at 200 with width 8 looks at 208.
  TPoint p{GetLeft(), GetTop()};
  switch (align) {
    case alTop: p.y = GetTop() - 1; break;
    case alBottom: p.y = GetTop() + GetHeight(); break;
    case alLeft: p.x = GetLeft() - 1; break;
    case alRight: p.x = GetLeft() + GetWidth(); break;
    default: return nullptr;
  }
  const bool towardStart = align == alTop || align == alLeft;
  for (Integer i = 0; i < parent->ControlCount(); ++i) {
    TControl* c = parent->Controls(i);
    if (c == this || !c->GetVisible() || !c->GetEnabled()) continue;
    TRect r = c->BoundsRect();
    // PtInRect leaves out the right and bottom edges, so a collapsed control would contain no
    // point. It is widened by one pixel away from the bar: with a left-aligned bar at 0 and a
    // control from 0 to 0, the rectangle becomes -1 to 0 and the probe at -1 hits it.
    if (r.right == r.left) (towardStart ? r.left : r.right) += towardStart ? -1 : 1;
    if (r.bottom == r.top) (towardStart ? r.top : r.bottom) += towardStart ? -1 : 1;
    if (PtInRect(&r, p)) return c;
  }
  // Second try for collapsed controls the probe missed: the same alignment as the bar, no extent,
  // and a matching edge position.
  for (Integer i = 0; i < parent->ControlCount(); ++i) {
    TControl* c = parent->Controls(i);
    if (c == this || !c->GetVisible() || !c->GetEnabled() || c->GetAlign() != align) continue;
    const TRect r = c->BoundsRect();
    switch (align) {
      case alTop:
        if (r.top == r.bottom && r.bottom == GetHeight()) return c;
        break;
      case alBottom:
        if (r.bottom == r.top && r.top == GetTop()) return c;
        break;
      case alLeft:
        if (r.right == r.left && r.left == GetWidth()) return c;
        break;
      case alRight:
        if (r.right == r.left && r.left == GetLeft()) return c;
        break;
      default:
        break;
    }
  }
  return nullptr;
}

// The larger of MinSize and the control's own minimum constraint. With MinSize 30 and a minimum
// width of 50 the result is 50; an unset constraint is 0 and loses.
Integer TuiCustomSplitter::GetMinimumSize() {
  Integer result = FMinSize;
  if (FControl != nullptr) {
    const Integer constraint =
        IsHorizontal() ? FControl->Constraints()->GetMinHeight() : FControl->Constraints()->GetMinWidth();
    result = std::max(result, constraint);
  }
  return result;
}

// 0 stands for no limit as well as for no control; CalculateMaxSize treats both alike.
Integer TuiCustomSplitter::GetControlMaxConstraint() {
  if (FControl == nullptr) return 0;
  return IsHorizontal() ? FControl->Constraints()->GetMaxHeight() : FControl->Constraints()->GetMaxWidth();
}

// Finds how far the control may grow while the bar and MinSize pixels on the far side still fit.
// For a left-aligned control at 0 in a parent 600 wide with an 8 pixel bar and MinSize 30, that is
// 600 - 8 - 0 - 30 = 562; a maximum constraint of 400 would lower it to 400.
void TuiCustomSplitter::CalculateMaxSize() {
  Integer room = 0;
  if (FControl != nullptr && Parent() != nullptr) {
    switch (GetAlign()) {
      case alTop: room = Parent()->ClientHeight() - GetHeight() - FControl->GetTop(); break;
      case alBottom: room = FControl->GetTop() + FControl->GetHeight() - GetHeight(); break;
      case alLeft: room = Parent()->ClientWidth() - GetWidth() - FControl->GetLeft(); break;
      case alRight: room = FControl->GetLeft() + FControl->GetWidth() - GetWidth(); break;
      default: break;
    }
  }
  room -= FMinSize;
  const Integer constraint = GetControlMaxConstraint();
  if (constraint != 0 && constraint < room) room = constraint;
  // In a window too small for the kept room the control may only shrink.
  FMaxSize = std::max(room, 0);
}

// Turns a mouse position into a control size and a bar offset, measured from the point where the
// button went down. Without a control both outputs stay as they were. AClip limits the size to the
// range from GetMinimumSize to FMaxSize, so CalculateMaxSize has to run before a drag depends on
// it.
void TuiCustomSplitter::CalculateSplitSize(Integer X, Integer Y, bool AClip, Integer& ANewSize, Integer& ASplit) {
  if (FControl == nullptr) return;
  const TAlign align = GetAlign();
  ASplit = align == alLeft || align == alRight ? X - FMouseDownPoint.x : Y - FMouseDownPoint.y;
  Integer n = 0;
  switch (align) {
    case alTop: n = FControl->GetHeight() + ASplit; break;
    // Controls at the bottom or right grow when the mouse moves towards smaller coordinates, hence
    // the minus.
    case alBottom: n = FControl->GetHeight() - ASplit; break;
    case alLeft: n = FControl->GetWidth() + ASplit; break;
    case alRight: n = FControl->GetWidth() - ASplit; break;
    default: break;
  }
  ANewSize = n;
  if (!AClip) return;
  if (ANewSize < 0) ANewSize = 0;
  const Integer minimum = GetMinimumSize();
  // With AutoSnap a size below the minimum collapses to 0 instead of stopping at the minimum.
  if (n < minimum) ANewSize = FAutoSnap ? 0 : minimum;
  else if (n > FMaxSize) ANewSize = FMaxSize;
  // The offset is corrected by the clipped amount so that the drag line stops where the bar will.
  // Left-aligned, width 100, moved by -90: n is 10, the minimum 30 applies, and the offset becomes
  // -90 + 20 = -70. Right-aligned and moved by +90 the same clip gives 90 - 20 = 70.
  if (ANewSize != n) {
    if (align == alBottom || align == alRight) ASplit += n - ANewSize;
    else ASplit += ANewSize - n;
  }
}

Integer TuiCustomSplitter::ControlSize() const {
  if (FControl == nullptr) return 0;
  return IsHorizontal() ? FControl->GetHeight() : FControl->GetWidth();
}

// Gives the control the size in FNewSize and reports the move. FOldSize remembers the size applied
// last, so repeated calls with the same value do nothing.
void TuiCustomSplitter::ApplySize() {
  if (FControl == nullptr || FNewSize == FOldSize) return;
  // A size the control already has is no move (the first release after start-up included).
  if (FNewSize == ControlSize()) {
    FOldSize = FNewSize;
    return;
  }
  TWinControl* parent = Parent();
  // Aligning is held back until the new bounds are in place; finish switches it on again.
  if (parent != nullptr) parent->DisableAlign();
  // Runs on the normal path and on the exception path alike, so each DisableAlign gets its
  // EnableAlign.
  const auto finish = [&] {
    if (parent != nullptr) parent->EnableAlign();
    // FOldSize still holds the previous size here, which is why it is updated after finish. If the
    // control was collapsed, the bar is placed explicitly: a left-aligned control at 0 reopened to
    // 200 puts the bar at 200.
    if (FOldSize > 0) return;
    switch (GetAlign()) {
      case alTop: SetTop(FControl->GetTop() + FControl->GetHeight()); break;
      case alBottom: SetTop(FControl->GetTop() + FControl->GetHeight() - GetHeight()); break;
      case alLeft: SetLeft(FControl->GetLeft() + FControl->GetWidth()); break;
      case alRight: SetLeft(FControl->GetLeft() + FControl->GetWidth() - GetWidth()); break;
      default: break;
    }
  };
  try {
    TControl* c = FControl;
    switch (GetAlign()) {
      case alTop: c->SetBounds(c->GetLeft(), c->GetTop(), c->GetWidth(), FNewSize); break;
      case alBottom:
        // The far edge stays put. In the right-aligned case below, a control at 400 with width 200
        // that shrinks to 150 moves to 450, so its right edge remains at 600.
        c->SetBounds(c->GetLeft(), c->GetTop() + c->GetHeight() - FNewSize, c->GetWidth(), FNewSize);
        break;
      case alLeft: c->SetBounds(c->GetLeft(), c->GetTop(), FNewSize, c->GetHeight()); break;
      case alRight:
        c->SetBounds(c->GetLeft() + c->GetWidth() - FNewSize, c->GetTop(), FNewSize, c->GetHeight());
        break;
      default: break;
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
  FOldSize = FNewSize;
  DoEventMoved();
}

void TuiCustomSplitter::SaveControlSize() {
  if (FControl != nullptr) FSavedSize = ControlSize();
}

// Decides what a release below MinSize means. N is the unclipped size; an open control stops at
// MinSize or, with AutoSnap, closes. A closed one stays closed when dragged further inward, but
// pulling it out a little, say N = 12 with MinSize 30, opens it as a click would.
void TuiCustomSplitter::CheckSnap(Integer N) {
  if (N >= FMinSize) return;
  if (FState == 0) {
    if (!FAutoSnap) FNewSize = FMinSize;
    else CloseSplitter();
  } else if (N < 0) {
    FNewSize = 0;
  } else {
    OpenSplitter();
  }
}

// ---- events ----

bool TuiCustomSplitter::DoEventCanResize(Integer& NewSize) {
  bool accept = true;
  // The handler may change NewSize as well as refuse it; without a handler the size is accepted.
  if (OnCanResize) OnCanResize(this, NewSize, accept);
  return accept;
}

bool TuiCustomSplitter::CanResizeTo(Integer& NewSize) {
  const bool result = DoEventCanResize(NewSize);
  // Snapping comes after the event, so it also applies to a size the handler has put in.
  if (result && FAutoSnap && NewSize < GetMinimumSize()) NewSize = 0;
  return result;
}

void TuiCustomSplitter::DoEventBeforeOpen(Integer& NewSize, bool& AllowOpen) {
  if (OnBeforeOpen) OnBeforeOpen(this, NewSize, AllowOpen);
}

void TuiCustomSplitter::DoEventBeforeClose(bool& AllowClose) {
  if (OnBeforeClose) OnBeforeClose(this, AllowClose);
}

// Has an effect just while closed. AutoPosition returns to the saved size, otherwise
// PositionAfterOpen is used, and either is raised to the minimum before the event. What the
// handler then writes into newSize is used as it stands.
void TuiCustomSplitter::OpenSplitter() {
  if (FState != 1) return;
  Integer newSize = FAutoPosition ? FSavedSize : FPositionAfterOpen;
  newSize = std::max(newSize, GetMinimumSize());
  bool allow = true;
  DoEventBeforeOpen(newSize, allow);
  // A refusal leaves state and size untouched.
  if (!allow) return;
  FState = 0;
  FNewSize = newSize;
  SaveControlSize();
  ApplySize();
  DoEventAfterOpen();
  Invalidate();
}

// Counterpart of OpenSplitter, effective just while open and subject to the handler's consent.
void TuiCustomSplitter::CloseSplitter() {
  if (FState != 0) return;
  bool allow = true;
  DoEventBeforeClose(allow);
  if (!allow) return;
  FState = 1;
  FNewSize = 0;
  // Must come before ApplySize: afterwards the control measures 0, and the size to return to would
  // be lost.
  SaveControlSize();
  ApplySize();
  DoEventAfterClose();
  Invalidate();
}

// ---- hot zone ----

bool TuiCustomSplitter::IsPointInHotZone(Integer X, Integer Y) {
  TRect r;
  // Under a skin the whole bar is the hot zone. A press on it therefore starts as a click, and
  // sizing begins once the drag threshold in MouseMove is passed.
  if (HasSkinPainter()) {
    r = GetClientRect();
  } else if (FHotZone != nullptr) {
    FHotZone->CalculateHotZoneRect(GetClientRect(), r);
  } else {
    return false;
  }
  // All four edges count as inside, unlike with PtInRect.
  return X >= r.left && X <= r.right && Y >= r.top && Y <= r.bottom;
}

bool TuiCustomSplitter::UpdateHotZoneState(Integer X, Integer Y) {
  const bool inside = IsPointInHotZone(X, Y);
  if (inside) FMouseFlags |= 2;
  else FMouseFlags &= static_cast<Byte>(~2);
  return inside;
}

Integer TuiCustomSplitter::GetHotZoneArrowDirection() {
  // Inward means towards the control, the way it collapses. A left-aligned bar points left (1)
  // while open and right (0) while closed; InvertDirection swaps the two.
  const bool inward = (FState == 0 && !FInvertDirection) || (FState == 1 && FInvertDirection);
  switch (FAlignSplitter) {
    case salBottom: return inward ? 2 : 3;
    case salLeft: return inward ? 1 : 0;
    case salRight: return inward ? 0 : 1;
    case salTop: return inward ? 3 : 2;
  }
  return 0;
}

// Needs a hot zone; Paint checks that before the call.
void TuiCustomSplitter::DrawHotZone() {
  const TRect bounds = FBufferCanvas->Canvas()->ClipRect();
  TRect r;
  FHotZone->DrawHotZone(FBufferCanvas.get(), bounds, HotZoneHighlighted(), HotZonePressed(), r);
}

// ---- sizing ----

TPoint TuiCustomSplitter::LinePosition() {
  // Starts from the bar's place in the parent and converts to screen coordinates, in which the
  // drag image is positioned. The extra pixel matches the reduced size set in StartSizing: a bar
  // at 200 that is 8 wide gets a line at 201 that is 7 wide.
  TPoint p{GetLeft(), GetTop()};
  if (IsHorizontal()) p.y += FSplit + 1;
  else p.x += FSplit + 1;
  return Parent() != nullptr ? Parent()->ClientToScreen(p) : p;
}

void TuiCustomSplitter::MoveLineImage() {
  if (FLineImage) FLineImage->MoveImageTo(LinePosition());
}

void TuiCustomSplitter::StartSizing(Integer X, Integer Y) {
  // The limit comes first because the clipping in the next call reads FMaxSize.
  CalculateMaxSize();
  CalculateSplitSize(X, Y, true, FNewSize, FSplit);
  TCustomForm* form = GetParentForm(this);
  if (form == nullptr) throw EInvalidOperation("Control '" + Name() + "' has no parent window");
  // With ResizeUpdate the control itself follows the mouse and no line is needed.
  if (!FResizeUpdate) {
    FLineImage = std::make_unique<TuxSplitterDragImage>();
    const TPoint p = LinePosition();
    FLineImage->SetBounds(p.x, p.y, GetWidth() - 1, GetHeight() - 1);
    FLineImage->ShowImage();
  }
  // Keys go to the focused control, not to the splitter, so its OnKeyDown is borrowed during the
  // drag to catch Escape. The old handler is saved before it is replaced, and the free
  // notification covers the control being freed meanwhile.
  if (TWinControl* active = form->GetActiveControl()) {
    FHookedControl = active;
    active->FreeNotification(this);
    FSavedKeyDown = active->OnKeyDown;
    active->OnKeyDown = [this](TObject* Sender, Word& Key, TShiftState Shift) { FocusKeyDown(Sender, Key, Shift); };
  }
  if (!FResizeUpdate) MoveLineImage();
}

void TuiCustomSplitter::FocusKeyDown(TObject* Sender, Word& Key, TShiftState Shift) {
  // Escape ends the drag without applying FNewSize; sizes already applied through ResizeUpdate
  // remain. With the flags at 0 the later button release is ignored by MouseUp. Other keys pass on
  // to the control's own handler.
  if (Key == VK_ESCAPE) {
    StopSizing();
    FMouseFlags = 0;
    FMouseAction = 0;
  } else if (FSavedKeyDown) {
    FSavedKeyDown(Sender, Key, Shift);
  }
}

// May be called repeatedly: after the first call the pointer is null and nothing more happens.
void TuiCustomSplitter::ReleaseHookedControl() {
  if (FHookedControl == nullptr) return;
  FHookedControl->OnKeyDown = FSavedKeyDown;
  FHookedControl->RemoveFreeNotification(this);
  FHookedControl = nullptr;
  FSavedKeyDown = nullptr;
}

void TuiCustomSplitter::StopSizing() {
  if (FControl == nullptr) return;
  FLineImage.reset();
  // The mouse may have moved since the last message, so the hot zone flag is set from the real
  // cursor position. The conversion needs a window handle.
  if (HandleAllocated()) {
    TPoint p;
    GetCursorPos(&p);
    p = ScreenToClient(p);
    UpdateHotZoneState(p.x, p.y);
  }
  ReleaseHookedControl();
  FMouseAction = 0;
}

void TuiCustomSplitter::EndMouseAction(Integer X, Integer Y) {
  // Restores the hint settings that MouseDown put aside.
  SetParentShowHint(FSavedParentShowHint);
  SetShowHint(FSavedShowHint);
  FHotZoneClickPoint = TPoint{-1, -1};
  if (FMouseAction == 1) {
    StopSizing();
    Integer n = 0, split = 0;
    // Unclipped on purpose: CheckSnap has to see how far below the minimum the mouse went. The
    // size to apply is still the FNewSize of the last accepted move, unless CheckSnap changes it.
    CalculateSplitSize(X, Y, false, n, split);
    CheckSnap(n);
    ApplySize();
    // The state follows the size, so dragging the control to 0 counts as closing it and dragging
    // it out as opening it.
    FState = FNewSize > 0 ? 0 : 1;
    // When the mouse went past the control's far edge, n is negative and the size saved earlier
    // stays.
    if (n >= 0) SaveControlSize();
  } else if (FMouseAction == 2 && (FMouseFlags & 2) != 0) {
    // Reached if the mouse was still in the zone at its last move; dragging off the zone before
    // the release cancels the click.
    UpdateHotZoneState(X, Y);
    if (FState == 0) CloseSplitter();
    else OpenSplitter();
  }
  FMouseFlags = 0;
  FMouseAction = 0;
  Invalidate();
}

// ---- mouse ----

void TuiCustomSplitter::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TuiControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft || FControl == nullptr) return;
  FMouseDownPoint = FLastMousePoint = TPoint{X, Y};
  // Hints are switched off while the button is down; EndMouseAction brings them back.
  FSavedShowHint = GetShowHint();
  FSavedParentShowHint = GetParentShowHint();
  SetShowHint(false);
  FMouseFlags |= 1;
  UpdateHotZoneState(X, Y);
  // The hot zone wins over sizing. The click point is kept so that MouseMove can tell a click from
  // a drag.
  if ((FMouseFlags & 2) != 0) {
    FMouseAction = 2;
    FHotZoneClickPoint = TPoint{X, Y};
    Invalidate();
    return;
  }
  FMouseAction = 1;
  StartSizing(X, Y);
}

void TuiCustomSplitter::MouseMove(TShiftState Shift, int X, int Y) {
  TuiControl::MouseMove(Shift, X, Y);
  FLastMousePoint = TPoint{X, Y};
  // Kept for comparison, so that repainting happens when the mouse enters or leaves the zone and
  // not on each move.
  const Byte oldFlags = FMouseFlags;
  UpdateHotZoneState(X, Y);
  if (Shift.Contains(ssLeft) && FControl != nullptr) {
    Integer newSize = 0;
    CalculateSplitSize(X, Y, true, newSize, FSplit);
    if (FMouseAction == 1) {
      // If the handler refuses, FNewSize and the line stay at the last accepted size.
      if (CanResizeTo(newSize)) {
        FNewSize = newSize;
        if (FResizeUpdate) {
          SaveControlSize();
          ApplySize();
        } else {
          MoveLineImage();
        }
      }
    } else if (FMouseAction == 2) {
      if (FAllowHotZoneDrag) {
        const TPoint c = FHotZoneClickPoint;
        const Integer t = FDragThreshold;
        // With a threshold of 3 and a press at x 4, the drag starts at x 7 or x 1. StartSizing
        // still measures from the press point, so those first pixels count towards the size.
        const bool left = X >= c.x + t || X <= c.x - t || Y >= c.y + t || Y <= c.y - t;
        if (left && CanResizeTo(newSize)) {
          FMouseAction = 1;
          StartSizing(X, Y);
        }
      } else if (oldFlags != FMouseFlags) {
        // Dragging is off, so a move can just change the pressed look as the mouse crosses the
        // zone's edge.
        Invalidate();
      }
    }
  }
  // Plain hovering, with neither button down. The zone of a style shows the default cursor; the
  // rest of the bar, and a skinned bar as a whole, shows the split cursor unless another cursor
  // was set.
  if (!Shift.Contains(ssLeft) && !Shift.Contains(ssRight)) {
    if (oldFlags != FMouseFlags) Invalidate();
    TCursor cursor;
    if ((FMouseFlags & 2) != 0 && !HasSkinPainter()) {
      cursor = crDefault;
    } else {
      cursor = GetCursor();
      if (cursor == crDefault) cursor = IsHorizontal() ? crVSplit : crHSplit;
    }
    ::SetCursor(Screen->Cursors(cursor));
  }
}

void TuiCustomSplitter::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TuiControl::MouseUp(Button, Shift, X, Y);
  // Bit 1 proves that the press began on this splitter and was not cancelled with Escape.
  if (Button == mbLeft && FControl != nullptr && (FMouseFlags & 1) != 0) EndMouseAction(X, Y);
}

void TuiCustomSplitter::CMMouseLeave(TMessage& M) {
  Inherited(TuiCustomSplitter::StaticClass(), M);
  // Tested before the bit is cleared, as leaving needs a repaint just when the zone was
  // highlighted.
  if ((FMouseFlags & 2) != 0) Invalidate();
  FMouseFlags &= static_cast<Byte>(~2);
}

void TuiCustomSplitter::WMCancelMode(TMessage& M) {
  Inherited(TuiCustomSplitter::StaticClass(), M);
  // Another window took the mouse: the sizing ends where the mouse was last seen.
  if (FMouseAction == 1) EndMouseAction(FLastMousePoint.x, FLastMousePoint.y);
}

// ---- painting ----

void TuiCustomSplitter::Paint() {
  const TRect r = GetClientRect();
  FBufferBitmap->SetSize(std::max<Integer>(r.right - r.left, 0), std::max<Integer>(r.bottom - r.top, 0));
  FBufferCanvas->SetBrushColor(GetColor());
  if (HasSkinPainter()) {
    uiPaintParentUnderControl(this, FBufferCanvas.get(), r, true);
    PaintSkinSplitterBar(r);
  } else {
    if (ThemesUsableFor({}) && FNativeBackground) {
      // The themed parent background is painted on the control's canvas first and then copied into
      // the buffer, so the hot zone can be drawn over it there.
      uiPaintParentThemeBackground(this, UiCanvas(), r);
      BitBlt(FBufferCanvas->Handle(), 0, 0, r.right - r.left, r.bottom - r.top, UiCanvas()->Handle(), r.left, r.top,
             SRCCOPY);
    } else {
      FBufferCanvas->FillRect(r, GetColor());
    }
    // Drawn last, on top of either background.
    if (FHotZone != nullptr && FHotZone->GetVisible()) DrawHotZone();
  }
  BitBlt(UiCanvas()->Handle(), 0, 0, FBufferBitmap->Width(), FBufferBitmap->Height(), FBufferCanvas->Handle(), 0, 0,
         SRCCOPY);
}

// ---- start-up ----

void InitSplitterUnit() {
  // Registered by name, as form loading creates components by class name; the hot zone styles go
  // into their own registry for HotZoneClassName.
  RegisterClasses({TuiSplitter::StaticClass()});
  RegisterHotZoneStyles();
}
void DoneSplitterUnit() {
  UnregisterHotZoneStyles();
  UnRegisterClass(TuiSplitter::StaticClass());
}

// ---- the skin painter's bar ----

Integer TuiCustomSplitter::SkinSplitterExtent() {
  // Needs a skin painter; the callers check HasSkinPainter first. The thickness is the height for
  // a horizontal bar and the width for a vertical one.
  const TSize size = LookAndFeel()->SkinPainter()->SplitterBarExtent(IsHorizontal());
  return IsHorizontal() ? size.cy : size.cx;
}

void TuiCustomSplitter::PaintSkinSplitterBar(const TRect& R) {
  LookAndFeel()->SkinPainter()->PaintSplitterBar(FBufferCanvas.get(), R, HotZoneHighlighted(), HotZonePressed(),
                                                 IsHorizontal());
}
