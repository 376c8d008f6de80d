#pragma once
// The up-down arrows over the window layer's up-down class, optionally writing their position
// into an associated control (the buddy) as a number.
#include "platform/forms/Controls.h"

enum TUDBtnType { btNext, btPrev };
enum TUDOrientation { udHorizontal, udVertical };
DECLARE_ENUM_NAMES(TUDOrientation, "udHorizontal", "udVertical")
using TUDClickEvent = std::function<void(TObject* Sender, TUDBtnType Button)>;

class TUpDown : public TWinControl {
  DECLARE_CLASS(TUpDown, TWinControl)
  BEGIN_MESSAGE_MAP(TUpDown)
    MESSAGE_HANDLER(CN_HSCROLL, &TUpDown::CNScroll)
    MESSAGE_HANDLER(CN_VSCROLL, &TUpDown::CNScroll)
  END_MESSAGE_MAP
  BEGIN_PUBLISHED(TUpDown)
    Prop("Associate", &Self::GetAssociate, &Self::SetAssociate),
    Prop("Max", &Self::GetMax, &Self::SetMax).Default(100),
    Prop("Min", &Self::GetMin, &Self::SetMin).Default(0),
    Prop("Orientation", &Self::GetOrientation, &Self::SetOrientation).Default(udVertical),
    Prop("Position", &Self::GetPosition, &Self::SetPosition).Default(0),
    Prop("Wrap", &Self::GetWrap, &Self::SetWrap).Default(false),
    Prop("OnClick", &Self::OnClick),
  END_PUBLISHED
 public:
  explicit TUpDown(TComponent* AOwner);
  TWinControl* GetAssociate() const { return FAssociate; }
  void SetAssociate(TWinControl* Value);
  Integer GetMin() const { return FMin; }
  void SetMin(Integer Value);
  Integer GetMax() const { return FMax; }
  void SetMax(Integer Value);
  Integer GetPosition() const;
  void SetPosition(Integer Value);
  bool GetWrap() const { return FWrap; }
  void SetWrap(bool Value);
  TUDOrientation GetOrientation() const { return FOrientation; }
  void SetOrientation(TUDOrientation Value);
  TUDClickEvent OnClick;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void CNScroll(TMessage& M);
  TWinControl* FAssociate = nullptr;
  Integer FMin = 0, FMax = 100, FPosition = 0;
  bool FWrap = false;
  TUDOrientation FOrientation = udVertical;
};
