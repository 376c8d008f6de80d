#pragma once
// The multi-line edit. Lines are the text's lines (split at line feeds, TMemoLines), each read and
// written alone; scroll bars and word wrap are window styles, so changing them recreates the window.
#include "platform/forms/Edit.h"
#include "platform/rtl/Strings.h"

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
DECLARE_ENUM_NAMES(TScrollStyle, "ssNone", "ssHorizontal", "ssVertical", "ssBoth")

class TCustomMemo : public TCustomEdit {
  DECLARE_METACLASS(TCustomMemo, TCustomEdit)
  DECLARE_MESSAGE_TABLE
  friend class TMemoLines;  // edits the kept text in place while there is no window

 public:
  explicit TCustomMemo(TComponent* AOwner);
  ~TCustomMemo() override;

  TStrings* Lines() const { return FLines.get(); }
  void SetLines(TStrings* Value) { FLines->Assign(Value); }
  TAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  TScrollStyle GetScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle Value);
  bool GetWordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  bool GetWantReturns() const { return FWantReturns; }
  void SetWantReturns(bool Value) { FWantReturns = Value; }
  bool GetWantTabs() const { return FWantTabs; }
  void SetWantTabs(bool Value) { FWantTabs = Value; }
  // Blank space inside the edges, in pixels; kept across window re-creation.
  void SetMargins(Integer Left, Integer Right);
  // The first line shown (the vertical scroll position).
  Integer TopLine();
  // The caret's line and column.
  TPoint CaretPos();

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  std::unique_ptr<TStrings> FLines;

 private:
  void WMGetDlgCode(TMessage& M);
  TAlignment FAlignment = taLeftJustify;
  TScrollStyle FScrollBars = ssNone;
  bool FWordWrap = true;
  bool FWantReturns = true;
  bool FWantTabs = false;
  Integer FLeftMargin = -1, FRightMargin = -1;  // -1: the edit's own
};

class TMemo : public TCustomMemo {
  DECLARE_METACLASS(TMemo, TCustomMemo)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TMemo(TComponent* AOwner) : TCustomMemo(AOwner) {}
};
