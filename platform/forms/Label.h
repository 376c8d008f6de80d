#pragma once
// A text drawn on its parent: aligned, laid out vertically, wrapped or cut with an ellipsis,
// with "&" marking the accelerator that focuses FocusControl.
#include "platform/forms/Memo.h"  // TAlignment

enum TTextLayout { tlTop, tlCenter, tlBottom };
DECLARE_ENUM_NAMES(TTextLayout, "tlTop", "tlCenter", "tlBottom")
enum TEllipsisPosition { epNone, epPathEllipsis, epEndEllipsis, epWordEllipsis };
DECLARE_ENUM_NAMES(TEllipsisPosition, "epNone", "epPathEllipsis", "epEndEllipsis", "epWordEllipsis")

// Whether Key is the character after a single "&" in Caption (letters compared without case).
bool IsAccel(Word Key, const AnsiString& Caption);

class TLabel : public TGraphicControl {
  DECLARE_CLASS(TLabel, TGraphicControl)
  BEGIN_MESSAGE_MAP(TLabel)
    MESSAGE_HANDLER(CM_TEXTCHANGED, &TLabel::CMTextChanged)
    MESSAGE_HANDLER(CM_FONTCHANGED, &TLabel::CMFontChanged)
    MESSAGE_HANDLER(CM_DIALOGCHAR, &TLabel::CMDialogChar)
  END_MESSAGE_MAP
  BEGIN_PUBLISHED(TLabel)
    Prop("Alignment", &Self::GetAlignment, &Self::SetAlignment).Default(taLeftJustify),
    Prop("AutoSize", &Self::GetAutoSize, &Self::SetAutoSize).Default(true),
    Prop("Caption", &Self::Caption, &Self::SetCaption),
    Prop("EllipsisPosition", &Self::GetEllipsisPosition, &Self::SetEllipsisPosition).Default(epNone),
    Prop("FocusControl", &Self::GetFocusControl, &Self::SetFocusControl),
    Prop("Layout", &Self::GetLayout, &Self::SetLayout).Default(tlTop),
    Prop("ShowAccelChar", &Self::GetShowAccelChar, &Self::SetShowAccelChar).Default(true),
    Prop("Transparent", &Self::GetTransparent, &Self::SetTransparent).Default(false),
    Prop("WordWrap", &Self::GetWordWrap, &Self::SetWordWrap).Default(false),
  END_PUBLISHED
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
