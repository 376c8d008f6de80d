#pragma once
// The scroll bar control: the window reports each request (arrow, page, thumb); the control
// works out the new position within its range, runs OnScroll and then OnChange.
#include "platform/forms/Controls.h"

enum TScrollBarKind { sbHorizontal, sbVertical };
DECLARE_ENUM_NAMES(TScrollBarKind, "sbHorizontal", "sbVertical")
enum TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll };
// The framework's text for a scroll bar given a maximum below its minimum or page.
inline constexpr const char* SScrollBarRange = "Scrollbar property out of range";
using TScrollEvent = std::function<void(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos)>;

class TScrollBar : public TWinControl {
  DECLARE_METACLASS(TScrollBar, TWinControl)
  DECLARE_MESSAGE_TABLE
  DECLARE_PUBLISHED_TABLE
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
