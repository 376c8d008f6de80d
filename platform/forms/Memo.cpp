/*
 * Builds the multi-line edit window from fields that outlive it: CreateParams turns alignment,
 * scroll bars and word wrap into window styles, and CreateWnd sends the margins once the window
 * exists. A setter therefore stores its value first and only then recreates the window, or sends
 * the margins to the live one. Reading and editing single lines is left to the TMemoLines object
 * made in the constructor.
 */
#include "platform/forms/Memo.h"

#include "platform/forms/MemoLines.h"
#include "platform/rtl/PropInfo.h"


DEFINE_METACLASS(TCustomMemo)

BEGIN_MESSAGE_TABLE(TCustomMemo)
  MESSAGE_HANDLER(WM_GETDLGCODE, &TCustomMemo::WMGetDlgCode)
END_MESSAGE_TABLE

DEFINE_METACLASS(TMemo)

BEGIN_PUBLISHED_TABLE(TMemo)
  Prop("Alignment", &Self::GetAlignment, &Self::SetAlignment).Default(taLeftJustify),
  Prop("BorderStyle", &Self::GetBorderStyle, &Self::SetBorderStyle).Default(bsSingle),
  Prop("Color", &Self::GetColor, &Self::SetColor).Default(clWindow).WithIdents(ColorIdents()),
  Prop("Lines", &Self::FLines),
  Prop("MaxLength", &Self::GetMaxLength, &Self::SetMaxLength).Default(0),
  Prop("ParentColor", &Self::GetParentColor, &Self::SetParentColor).Default(false),
  Prop("ReadOnly", &Self::GetReadOnly, &Self::SetReadOnly).Default(false),
  Prop("ScrollBars", &Self::GetScrollBars, &Self::SetScrollBars).Default(ssNone),
  Prop("TabStop", &Self::GetTabStop, &Self::SetTabStop).Default(true),
  Prop("WantReturns", &Self::GetWantReturns, &Self::SetWantReturns).Default(true),
  Prop("WantTabs", &Self::GetWantTabs, &Self::SetWantTabs).Default(false),
  Prop("WordWrap", &Self::GetWordWrap, &Self::SetWordWrap).Default(true),
  Prop("OnChange", &Self::OnChange),
END_PUBLISHED_TABLE

TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomEdit(AOwner), FLines(std::make_unique<TMemoLines>(this)) {
  SetBounds(0, 0, 185, 89);
  SetAutoSelect(false);
  ControlStyle.Exclude(csFixedHeight);
}

TCustomMemo::~TCustomMemo() = default;

void TCustomMemo::CreateParams(TCreateParams& Params) {
  TCustomEdit::CreateParams(Params);
  // Both scrolling styles are cleared so that whatever the base class chose cannot decide
  // wrapping; ES_AUTOHSCROLL comes back below only for lines that may run past the right edge.
  Params.Style &= ~(ES_AUTOHSCROLL | ES_AUTOVSCROLL);
  Params.Style |= ES_MULTILINE | ES_AUTOVSCROLL;
  // A multi-line edit wraps when it lacks ES_AUTOHSCROLL, so a horizontal scroll bar overrides
  // WordWrap: ssBoth gives unwrapped lines even while FWordWrap is true.
  if (!FWordWrap || FScrollBars == ssHorizontal || FScrollBars == ssBoth) Params.Style |= ES_AUTOHSCROLL;
  if (FScrollBars == ssVertical || FScrollBars == ssBoth) Params.Style |= WS_VSCROLL;
  if (FScrollBars == ssHorizontal || FScrollBars == ssBoth) Params.Style |= WS_HSCROLL;
  if (FAlignment == taCenter) Params.Style |= ES_CENTER;
  if (FAlignment == taRightJustify) Params.Style |= ES_RIGHT;
}

void TCustomMemo::CreateWnd() {
  TCustomEdit::CreateWnd();
  // A new window starts with its own margins, so the kept ones are sent each time. SetMargins sets
  // both fields together, which makes testing the left one enough.
  if (FLeftMargin >= 0) SendMessage(WindowHandle(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
                                    MAKELPARAM(FLeftMargin, FRightMargin));
}

void TCustomMemo::SetAlignment(TAlignment Value) {
  if (FAlignment == Value) return;
  FAlignment = Value;
  RecreateWnd();
}

void TCustomMemo::SetScrollBars(TScrollStyle Value) {
  if (FScrollBars == Value) return;
  FScrollBars = Value;
  RecreateWnd();
}

void TCustomMemo::SetWordWrap(bool Value) {
  if (FWordWrap == Value) return;
  FWordWrap = Value;
  RecreateWnd();
}

void TCustomMemo::SetMargins(Integer Left, Integer Right) {
  // Negative values become 0, so -1 stays reserved for margins that were never set: SetMargins(-1,
  // 5) keeps 0 and 5.
  FLeftMargin = Left < 0 ? 0 : Left;
  FRightMargin = Right < 0 ? 0 : Right;
  if (HandleAllocated())
    SendMessage(WindowHandle(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(FLeftMargin, FRightMargin));
}

Integer TCustomMemo::TopLine() { return static_cast<Integer>(SendMessage(Handle(), EM_GETFIRSTVISIBLELINE, 0, 0)); }

TPoint TCustomMemo::CaretPos() {
  const Integer start = SelStart();
  const auto line = static_cast<Integer>(SendMessage(Handle(), EM_LINEFROMCHAR, static_cast<WPARAM>(start), 0));
  const auto first = static_cast<Integer>(SendMessage(Handle(), EM_LINEINDEX, static_cast<WPARAM>(line), 0));
  return TPoint{start - first, line};
}

// The inherited answer comes first and only its bits are adjusted. Without WantReturns,
// DLGC_WANTALLKEYS goes, so Enter is no longer claimed through it; with WantReturns that bit stays
// as inherited.
void TCustomMemo::WMGetDlgCode(TMessage& M) {
  Inherited(TCustomMemo::StaticClass(), M);
  if (FWantTabs)
    M.Result |= DLGC_WANTTAB;
  else
    M.Result &= ~DLGC_WANTTAB;
  if (!FWantReturns) M.Result &= ~DLGC_WANTALLKEYS;
}
