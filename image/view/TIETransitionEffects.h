#pragma once
// The transition runner every image view holds. Transitions are not built yet: this runner never
// runs, Stop does nothing, and it only keeps the two events the view passes through.
#include "image/view/IEViewTypes.h"
#include "platform/rtl/NotifyEvent.h"

class TIEView;

class TIETransitionEffects : public TObject {
  DECLARE_METACLASS(TIETransitionEffects, TObject)
 public:
  explicit TIETransitionEffects(TIEView* Owner) : FOwner(Owner) {}
  bool Running() const { return false; }
  void Stop() {}
  TIEView* Owner() const { return FOwner; }

  TNotifyEvent OnTransitionStop;
  TIETransitionStepEvent OnTransitionStep;

 private:
  TIEView* FOwner;
};
