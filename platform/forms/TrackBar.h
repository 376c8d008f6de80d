#pragma once
// The track bar over the window layer's track bar class; the window moves its own thumb and
// reports through scroll messages, after which OnChange runs when the position moved.
#include "platform/forms/Controls.h"

enum TTrackBarOrientation { trHorizontal, trVertical };
DECLARE_ENUM_NAMES(TTrackBarOrientation, "trHorizontal", "trVertical")

class TTrackBar : public TWinControl {
  DECLARE_METACLASS(TTrackBar, TWinControl)
  DECLARE_MESSAGE_TABLE
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TTrackBar(TComponent* AOwner);
  Integer GetMin() const { return FMin; }
  void SetMin(Integer Value);
  Integer GetMax() const { return FMax; }
  void SetMax(Integer Value);
  Integer GetPosition() const;
  void SetPosition(Integer Value);
  Integer GetFrequency() const { return FFrequency; }
  void SetFrequency(Integer Value);
  Integer GetLineSize() const { return FLineSize; }
  void SetLineSize(Integer Value);
  Integer GetPageSize() const { return FPageSize; }
  void SetPageSize(Integer Value);
  TTrackBarOrientation GetOrientation() const { return FOrientation; }
  void SetOrientation(TTrackBarOrientation Value);
  // The thumb's length across the channel, in pixels, as far as the control has room for it.
  Integer GetThumbLength() const { return FThumbLength; }
  void SetThumbLength(Integer Value);
  // A move by a key or the mouse may free the track bar in its OnChange; not its form or parent.
  TNotifyEvent OnChange;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;

 private:
  void CNScroll(TMessage& M);
  Integer FMin = 0, FMax = 10, FPosition = 0, FFrequency = 1, FLineSize = 1, FPageSize = 2, FThumbLength = 20;
  TTrackBarOrientation FOrientation = trHorizontal;
};
