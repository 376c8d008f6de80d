#pragma once
// A text drawn on its parent: aligned, laid out vertically, wrapped or cut with an ellipsis,
// with "&" marking the accelerator that focuses FocusControl.
#include "platform/forms/ControlTypes.h"
#include "platform/forms/Controls.h"

enum TTextLayout { tlTop, tlCenter, tlBottom };
DECLARE_ENUM_NAMES(TTextLayout, "tlTop", "tlCenter", "tlBottom")
enum TEllipsisPosition { epNone, epPathEllipsis, epEndEllipsis, epWordEllipsis };
DECLARE_ENUM_NAMES(TEllipsisPosition, "epNone", "epPathEllipsis", "epEndEllipsis", "epWordEllipsis")

// Whether Key is the character after a single "&" in Caption (letters, Cyrillic ones too, compared
// without case).
bool IsAccel(Word Key, const AnsiString& Caption);

class TLabel : public TGraphicControl {
  DECLARE_METACLASS(TLabel, TGraphicControl)
  DECLARE_MESSAGE_TABLE
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TLabel(TComponent* AOwner);

  TAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  bool GetAutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  TEllipsisPosition GetEllipsisPosition() const { return FEllipsisPosition; }
  void SetEllipsisPosition(TEllipsisPosition Value);
  TWinControl* GetFocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* Value);
  TTextLayout GetLayout() const { return FLayout; }
  void SetLayout(TTextLayout Value);
  bool GetShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool Value);
  bool GetTransparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  bool GetWordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);

 protected:
  void Paint() override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Draws (or with DT_CALCRECT measures) the caption into Rect.
  void DoDrawText(TRect& Rect, UINT Flags);
  void AdjustBounds();

 private:
  void CMTextChanged(TMessage& M);
  void CMFontChanged(TMessage& M);
  void CMDialogChar(TMessage& M);
  TAlignment FAlignment = taLeftJustify;
  bool FAutoSize = true;
  TEllipsisPosition FEllipsisPosition = epNone;
  TWinControl* FFocusControl = nullptr;
  TTextLayout FLayout = tlTop;
  bool FShowAccelChar = true;
  bool FTransparent = false;
  bool FWordWrap = false;
};
