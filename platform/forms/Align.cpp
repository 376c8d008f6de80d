// Alignment: edges first (top, bottom, left, right, each in its order of position), then the
// client, each within what the earlier ones left; unaligned controls follow their anchors.
#include <algorithm>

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
// Order among controls of one alignment: nearest to the edge first.
int EdgeKey(TControl* C, TAlign Align) {
  switch (Align) {
    case alTop: return C->GetTop();
    case alBottom: return -(C->GetTop() + C->GetHeight());
    case alLeft: return C->GetLeft();
    case alRight: return -(C->GetLeft() + C->GetWidth());
    default: return 0;
  }
}
}  // namespace

void TWinControl::AlignControls(TControl* AControl, TRect& Rect) {
  AdjustClientRect(Rect);
  const TRect client = Rect;

  auto place = [&](TControl* c, TAlign align) {
    int left = Rect.left, top = Rect.top;
    int width = Rect.right - Rect.left, height = Rect.bottom - Rect.top;
    switch (align) {
      case alTop: height = c->GetHeight(); break;
      case alBottom: height = c->GetHeight(); top = Rect.bottom - height; break;
      case alLeft: width = c->GetWidth(); break;
      case alRight: width = c->GetWidth(); left = Rect.right - width; break;
      default: break;
    }
    c->FAnchorMove = true;
    try {
      c->SetBounds(left, top, std::max(width, 0), std::max(height, 0));
      // Constraints may have kept the size: bottom and right edges stay against the rest.
      if (align == alBottom && c->GetHeight() != height)
        c->SetBounds(c->GetLeft(), Rect.bottom - c->GetHeight(), c->GetWidth(), c->GetHeight());
      if (align == alRight && c->GetWidth() != width)
        c->SetBounds(Rect.right - c->GetWidth(), c->GetTop(), c->GetWidth(), c->GetHeight());
    } catch (...) {
      c->FAnchorMove = false;
      throw;
    }
    c->FAnchorMove = false;
    switch (align) {
      case alTop: Rect.top += c->GetHeight(); break;
      case alBottom: Rect.bottom -= c->GetHeight(); break;
      case alLeft: Rect.left += c->GetWidth(); break;
      case alRight: Rect.right -= c->GetWidth(); break;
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
