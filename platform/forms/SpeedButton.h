#pragma once
// A button drawn on its parent (no window, never focused): a glyph and a caption, raised or flat.
// Buttons of one GroupIndex on one parent stay down one at a time; with AllowAllUp the one that is
// down may be clicked up again.
#include "platform/forms/ButtonGlyph.h"
#include "platform/forms/Controls.h"

class TSpeedButton : public TGraphicControl {
  DECLARE_METACLASS(TSpeedButton, TGraphicControl)
  DECLARE_MESSAGE_TABLE
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TSpeedButton(TComponent* AOwner);
  ~TSpeedButton() override;

  TBitmap* Glyph() const { return FGlyph.get(); }
  void SetGlyph(TBitmap* Value) { FGlyph->Assign(Value); }
  TNumGlyphs GetNumGlyphs() const { return FButtonGlyph.GetNumGlyphs(); }
  void SetNumGlyphs(TNumGlyphs Value);
  TButtonLayout GetLayout() const { return FLayout; }
  void SetLayout(TButtonLayout Value);
  Integer GetMargin() const { return FMargin; }
  void SetMargin(Integer Value);
  Integer GetSpacing() const { return FSpacing; }
  void SetSpacing(Integer Value);
  bool GetFlat() const { return FFlat; }
  void SetFlat(bool Value);
  Integer GetGroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(Integer Value);
  bool GetAllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool Value);
  // Only a grouped button stays down; the one that is down comes up only with AllowAllUp.
  bool GetDown() const { return FDown; }
  void SetDown(bool Value);
  // The look being drawn: up, disabled, pressed by the mouse, or staying down.
  TButtonState State() const { return FState; }

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

 private:
  void CMButtonPressed(TMessage& M);
  void CMEnabledChanged(TMessage& M);
  void CMMouseEnter(TMessage& M);
  void CMMouseLeave(TMessage& M);
  void CMTextChanged(TMessage& M);
  void GlyphChanged();
  // Tells the siblings of the group that this one went down (or that AllowAllUp changed).
  void UpdateExclusive();
  bool Inside(int X, int Y);
  std::unique_ptr<TBitmap> FGlyph;
  TButtonGlyph FButtonGlyph;
  TButtonLayout FLayout = blGlyphLeft;
  Integer FMargin = -1;
  Integer FSpacing = 4;
  Integer FGroupIndex = 0;
  bool FAllowAllUp = false;
  bool FDown = false;
  bool FFlat = false;
  bool FDragging = false;
  bool FMouseInControl = false;
  TButtonState FState = bsUp;
};
