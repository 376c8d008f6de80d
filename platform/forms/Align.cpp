// Alignment: edges first (top, bottom, left, right, each in its order of position), then the
// client, each within what the earlier ones left; unaligned controls follow their anchors.
#include <algorithm>
#include <atomic>
#include <cstdint>

#include "platform/forms/Controls.h"

void TWinControl::DisableAlign() { ++FAlignLevel; }

void TWinControl::EnableAlign() {
  if (--FAlignLevel == 0 && ControlState.Contains(csAlignmentNeeded)) Realign();
}

void TWinControl::Realign() { AlignControl(nullptr); }

void TWinControl::AlignControl(TControl* AControl) {
  if (FComponentState.Contains(TComponentStateFlag::csDestroying)) return;
  if (FAlignLevel != 0 || FComponentState.Contains(TComponentStateFlag::csLoading)) {
    ControlState.Include(csAlignmentNeeded);
    return;
  }
  DisableAlign();
  try {
    TRect r = GetClientRect();
    AlignControls(AControl, r);
  } catch (...) {
    ControlState.Exclude(csAlignmentNeeded);
    --FAlignLevel;
    throw;
  }
  ControlState.Exclude(csAlignmentNeeded);
  --FAlignLevel;
}

namespace {
// The room a control takes: its bounds, widened by its margins when it aligns with them.
TRect OuterRect(TControl* C) {
  TRect r = C->BoundsRect();
  if (C->GetAlignWithMargins()) {
    const TControlMargins& m = *C->Margins();
    r.left -= m.GetLeft(), r.top -= m.GetTop(), r.right += m.GetRight(), r.bottom += m.GetBottom();
  }
  return r;
}

// Order among controls of one alignment: nearest to the edge first.
int EdgeKey(TControl* C, TAlign Align) {
  const TRect r = OuterRect(C);
  switch (Align) {
    case alTop: return r.top;
    case alBottom: return -r.bottom;
    case alLeft: return r.left;
    case alRight: return -r.right;
    default: return 0;
  }
}
}  // namespace

namespace {
std::atomic<std::uint64_t> gAlignWork{0};
}  // namespace

std::uint64_t TWinControl::AlignWork() { return gAlignWork.load(std::memory_order_relaxed); }

void TWinControl::NoteChildAlign(const TControl* AControl) {
  if (AControl->GetAlign() != alNone || !(AControl->GetAnchors() == TAnchors{akLeft, akTop})) FChildrenAlign = true;
}

void TWinControl::AlignControls(TControl* AControl, TRect& Rect) {
  AdjustClientRect(Rect);
  if (!FChildrenAlign) return;
  gAlignWork.fetch_add(static_cast<std::uint64_t>(ControlCount()), std::memory_order_relaxed);
  const TRect client = Rect;

  auto place = [&](TControl* c, TAlign align) {
    // A control with margins is placed in what remains less its margins, and takes them with it.
    TRect room = Rect;
    int ml = 0, mt = 0, mr = 0, mb = 0;
    if (c->GetAlignWithMargins()) {
      const TControlMargins& m = *c->Margins();
      ml = m.GetLeft(), mt = m.GetTop(), mr = m.GetRight(), mb = m.GetBottom();
      room.left += ml, room.top += mt, room.right -= mr, room.bottom -= mb;
    }
    int left = room.left, top = room.top;
    int width = room.right - room.left, height = room.bottom - room.top;
    switch (align) {
      case alTop: height = c->GetHeight(); break;
      case alBottom: height = c->GetHeight(); top = room.bottom - height; break;
      case alLeft: width = c->GetWidth(); break;
      case alRight: width = c->GetWidth(); left = room.right - width; break;
      default: break;
    }
    c->FAnchorMove = true;
    try {
      c->SetBounds(left, top, std::max(width, 0), std::max(height, 0));
      // Constraints may have kept the size: bottom and right edges stay against the rest.
      if (align == alBottom && c->GetHeight() != height)
        c->SetBounds(c->GetLeft(), room.bottom - c->GetHeight(), c->GetWidth(), c->GetHeight());
      if (align == alRight && c->GetWidth() != width)
        c->SetBounds(room.right - c->GetWidth(), c->GetTop(), c->GetWidth(), c->GetHeight());
    } catch (...) {
      c->FAnchorMove = false;
      throw;
    }
    c->FAnchorMove = false;
    switch (align) {
      case alTop: Rect.top += mt + c->GetHeight() + mb; break;
      case alBottom: Rect.bottom -= mt + c->GetHeight() + mb; break;
      case alLeft: Rect.left += ml + c->GetWidth() + mr; break;
      case alRight: Rect.right -= ml + c->GetWidth() + mr; break;
      default: break;
    }
  };

  for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
    std::vector<TControl*> list;
    for (Integer i = 0; i < ControlCount(); ++i)
      if (Controls(i)->GetAlign() == align && Controls(i)->GetVisible()) list.push_back(Controls(i));
    // The control being moved wins ties, so it can be dropped in front of an equal neighbour.
    std::stable_sort(list.begin(), list.end(), [&](TControl* a, TControl* b) {
      const int ka = EdgeKey(a, align), kb = EdgeKey(b, align);
      return ka < kb || (ka == kb && a == AControl && b != AControl);
    });
    for (TControl* c : list) place(c, align);
  }

  // Anchors: distances to anchored edges stay as they were when the control was placed.
  const int pw = client.right - client.left, ph = client.bottom - client.top;
  for (Integer i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (c->GetAlign() != alNone || !c->FAnchorValid) continue;
    const TAnchors a = c->GetAnchors();
    if (a == TAnchors{akLeft, akTop}) continue;
    const TRect o = c->FAnchorOrigin;
    const int dw = pw - c->FOriginalParentSize.x, dh = ph - c->FOriginalParentSize.y;
    int left = o.left, width = o.right - o.left, top = o.top, height = o.bottom - o.top;
    if (a.Contains(akRight)) {
      if (a.Contains(akLeft)) width += dw;
      else left += dw;
    } else if (!a.Contains(akLeft)) {
      left += dw / 2;
    }
    if (a.Contains(akBottom)) {
      if (a.Contains(akTop)) height += dh;
      else top += dh;
    } else if (!a.Contains(akTop)) {
      top += dh / 2;
    }
    c->FAnchorMove = true;
    try {
      c->SetBounds(left, top, std::max(width, 0), std::max(height, 0));
    } catch (...) {
      c->FAnchorMove = false;
      throw;
    }
    c->FAnchorMove = false;
  }
}
