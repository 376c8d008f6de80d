#pragma once
// A container with raised or lowered bevels around a border, and a caption drawn inside. TCustomPanel
// holds it all unpublished (a base for controls that paint themselves); TPanel publishes it.
#include "platform/forms/ControlTypes.h"
#include "platform/forms/Controls.h"

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
DECLARE_ENUM_NAMES(TBevelCut, "bvNone", "bvLowered", "bvRaised", "bvSpace")

// Draws a frame of Width pixels with TopColor on the top and left edges and BottomColor on the
// bottom and right ones, then shrinks Rect inside it.
void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width);

class TCustomPanel : public TCustomControl {
  DECLARE_METACLASS(TCustomPanel, TCustomControl)
  DECLARE_MESSAGE_TABLE
 public:
  explicit TCustomPanel(TComponent* AOwner);
  TAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  TBevelCut GetBevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut Value);
  TBevelCut GetBevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut Value);
  Integer GetBevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(Integer Value);
  Integer GetBorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(Integer Value);
  TFormBorderStyle GetBorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle Value);

 protected:
  void CreateParams(TCreateParams& Params) override;
  void AdjustClientRect(TRect& Rect) override;
  void Paint() override;

 private:
  void CMTextChanged(TMessage& M);
  void Changed();
  TAlignment FAlignment = taCenter;
  TBevelCut FBevelInner = bvNone;
  TBevelCut FBevelOuter = bvRaised;
  Integer FBevelWidth = 1;
  Integer FBorderWidth = 0;
  TFormBorderStyle FBorderStyle = bsNone;
};

class TPanel : public TCustomPanel {
  DECLARE_METACLASS(TPanel, TCustomPanel)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TPanel(TComponent* AOwner) : TCustomPanel(AOwner) {}
};
