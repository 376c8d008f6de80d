#pragma once
// The track bar over the window layer's track bar class; the window moves its own thumb and
// reports through scroll messages, after which OnChange runs when the position moved.
#include "platform/forms/Controls.h"

enum TTrackBarOrientation { trHorizontal, trVertical };
DECLARE_ENUM_NAMES(TTrackBarOrientation, "trHorizontal", "trVertical")

class TTrackBar : public TWinControl {
  DECLARE_CLASS(TTrackBar, TWinControl)
  BEGIN_MESSAGE_MAP(TTrackBar)
    MESSAGE_HANDLER(CN_HSCROLL, &TTrackBar::CNScroll)
    MESSAGE_HANDLER(CN_VSCROLL, &TTrackBar::CNScroll)
  END_MESSAGE_MAP
  BEGIN_PUBLISHED(TTrackBar)
    Prop("Frequency", &Self::GetFrequency, &Self::SetFrequency).Default(1),
    Prop("LineSize", &Self::GetLineSize, &Self::SetLineSize).Default(1),
    Prop("Max", &Self::GetMax, &Self::SetMax).Default(10),
    Prop("Min", &Self::GetMin, &Self::SetMin).Default(0),
    Prop("Orientation", &Self::GetOrientation, &Self::SetOrientation).Default(trHorizontal),
    Prop("PageSize", &Self::GetPageSize, &Self::SetPageSize).Default(2),
    Prop("Position", &Self::GetPosition, &Self::SetPosition).Default(0),
    Prop("TabStop", &Self::GetTabStop, &Self::SetTabStop).Default(true),
    Prop("OnChange", &Self::OnChange),
  END_PUBLISHED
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
  TNotifyEvent OnChange;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;

 private:
  void CNScroll(TMessage& M);
  Integer FMin = 0, FMax = 10, FPosition = 0, FFrequency = 1, FLineSize = 1, FPageSize = 2;
  TTrackBarOrientation FOrientation = trHorizontal;
};
