// Where a form opens when it first shows, by its Position.
#include <algorithm>

#include "platform/forms/Forms.h"

namespace {
// Left or top that keeps Size within [Low, High), the start winning when it does not fit.
int KeptWithin(int Value, int Size, int Low, int High) { return std::max(Low, std::min(Value, High - Size)); }

// The form to centre on: the main form for poMainFormCenter, the form that owns this one for
// poOwnerFormCenter (else the main form); never the form itself.
TCustomForm* CentreForm(TCustomForm* Form, TPosition Position) {
  TCustomForm* centre = Position == poOwnerFormCenter ? dynamic_cast<TCustomForm*>(Form->Owner()) : nullptr;
  if (centre == nullptr && Application != nullptr) centre = Application->MainForm();
  return centre != Form ? centre : nullptr;
}
}  // namespace

TMonitor TCustomForm::Monitor() {
  if (HandleAllocated()) return Screen->MonitorFromWindow(FHandle);
  return Screen->MonitorFromRect(Rect(FLeft, FTop, FLeft + FWidth, FTop + FHeight));
}

void TCustomForm::ApplyPosition() {
  if (FPositioned) return;
  FPositioned = true;
  if (Screen == nullptr) return;
  auto centreIn = [this](const TRect& Area, const TRect& Within) {
    const int left = Area.left + (Area.right - Area.left - FWidth) / 2;
    const int top = Area.top + (Area.bottom - Area.top - FHeight) / 2;
    SetBounds(KeptWithin(left, FWidth, Within.left, Within.right), KeptWithin(top, FHeight, Within.top, Within.bottom),
              FWidth, FHeight);
  };
  // The monitor of the screen-centred form: the one the user works on (the active form's) unless
  // the form asks for another.
  auto defaultMonitor = [this]() -> TMonitor {
    TCustomForm* near = nullptr;
    if (FDefaultMonitor == dmActiveForm) near = Screen->ActiveForm();
    if ((FDefaultMonitor == dmMainForm || near == nullptr) && FDefaultMonitor != dmPrimary && Application != nullptr)
      near = Application->MainForm();
    if (near == this || near == nullptr || !near->HandleAllocated()) return Screen->PrimaryMonitor();
    return Screen->MonitorFromWindow(near->WindowHandle());
  };
  switch (FPosition) {
    case poScreenCenter: {
      if (FDefaultMonitor == dmDesktop) {
        centreIn(Screen->DesktopRect(), Screen->DesktopRect());
        break;
      }
      const TMonitor monitor = defaultMonitor();
      centreIn(monitor.BoundsRect(), monitor.WorkareaRect());
      break;
    }
    case poDesktopCenter: centreIn(Screen->DesktopRect(), Screen->DesktopRect()); break;
    case poMainFormCenter:
    case poOwnerFormCenter: {
      // Over its form, kept on that form's monitor; without one shown, in the middle of the monitor.
      if (TCustomForm* centre = CentreForm(this, FPosition)) {
        const TMonitor monitor = centre->Monitor();
        centreIn(Rect(centre->GetLeft(), centre->GetTop(), centre->GetLeft() + centre->GetWidth(),
                      centre->GetTop() + centre->GetHeight()),
                 monitor.WorkareaRect());
      } else {
        const TMonitor monitor = defaultMonitor();
        centreIn(monitor.WorkareaRect(), monitor.WorkareaRect());
      }
      break;
    }
    default: break;
  }
}
