#pragma once
// The scroll bar control: the window reports each request (arrow, page, thumb); the control
// works out the new position within its range, runs OnScroll and then OnChange.
#include "platform/forms/Controls.h"

enum TScrollBarKind { sbHorizontal, sbVertical };
DECLARE_ENUM_NAMES(TScrollBarKind, "sbHorizontal", "sbVertical")
enum TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll };
using TScrollEvent = std::function<void(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos)>;

class TScrollBar : public TWinControl {
  DECLARE_CLASS(TScrollBar, TWinControl)
  BEGIN_MESSAGE_MAP(TScrollBar)
    MESSAGE_HANDLER(CN_HSCROLL, &TScrollBar::CNScroll)
    MESSAGE_HANDLER(CN_VSCROLL, &TScrollBar::CNScroll)
  END_MESSAGE_MAP
  BEGIN_PUBLISHED(TScrollBar)
    Prop("Kind", &Self::GetKind, &Self::SetKind).Default(sbHorizontal),
    Prop("LargeChange", &Self::FLargeChange).Default(1),
    Prop("Max", &Self::GetMax, &Self::SetMax).Default(100),
    Prop("Min", &Self::GetMin, &Self::SetMin).Default(0),
    Prop("PageSize", &Self::GetPageSize, &Self::SetPageSize).Default(0),
    Prop("Position", &Self::GetPosition, &Self::SetPosition).Default(0),
    Prop("SmallChange", &Self::FSmallChange).Default(1),
    Prop("TabStop", &Self::GetTabStop, &Self::SetTabStop).Default(true),
    Prop("OnChange", &Self::OnChange),
    Prop("OnScroll", &Self::OnScroll),
  END_PUBLISHED
 public:
  explicit TScrollBar(TComponent* AOwner);
  TScrollBarKind GetKind() const { return FKind; }
  void SetKind(TScrollBarKind Value);
  Integer GetMin() const { return FMin; }
  void SetMin(Integer Value) { SetParams(FPosition, Value, FMax); }
  Integer GetMax() const { return FMax; }
  void SetMax(Integer Value) { SetParams(FPosition, FMin, Value); }
  Integer GetPosition() const { return FPosition; }
  void SetPosition(Integer Value) { SetParams(Value, FMin, FMax); }
  Integer GetPageSize() const { return FPageSize; }
  void SetPageSize(Integer Value);
  void SetParams(Integer APosition, Integer AMin, Integer AMax);
  Integer FSmallChange = 1;
  Integer FLargeChange = 1;
  TNotifyEvent OnChange;
  TScrollEvent OnScroll;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;

 private:
  void CNScroll(TMessage& M);
  void UpdateWindow();
  TScrollBarKind FKind = sbHorizontal;
  Integer FMin = 0, FMax = 100, FPosition = 0, FPageSize = 0;
};
