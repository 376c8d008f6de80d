#pragma once
// The up-down arrows over the window layer's up-down class, optionally writing their position
// into an associated control (the buddy) as a number; once it has a window, an up-down with a
// buddy sits against the buddy's right edge, as high as the buddy.
#include "platform/forms/Controls.h"

enum TUDBtnType { btNext, btPrev };
enum TUDOrientation { udHorizontal, udVertical };
DECLARE_ENUM_NAMES(TUDOrientation, "udHorizontal", "udVertical")
using TUDClickEvent = std::function<void(TObject* Sender, TUDBtnType Button)>;

class TUpDown : public TWinControl {
  DECLARE_METACLASS(TUpDown, TWinControl)
  DECLARE_MESSAGE_TABLE
  DECLARE_PUBLISHED_TABLE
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
  // A step by an arrow or a key may free the up-down in its OnClick, and so may the buddy's
  // OnChange as a step, SetPosition or SetAssociate writes the position there; neither may free
  // its form, its parent or its buddy. The buddy's OnChange must not free the up-down while its
  // window is being made (as its form shows, the position goes into a buddy showing another text).
  TUDClickEvent OnClick;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void CNScroll(TMessage& M);
  void TakeBuddy();
  TWinControl* FAssociate = nullptr;
  Integer FMin = 0, FMax = 100, FPosition = 0;
  bool FWrap = false;
  TUDOrientation FOrientation = udVertical;
};
