/*
 * Calculates what the painted text editor needs: text bounds, output flags, wrapping, selection
 * colours and content size. CalculateEditViewInfo lets the base fill the view info, then derives
 * the text area from InnerArea and chooses the flags last, because the wrapping test measures
 * within that area. The text arrives separately, through EditValueToDrawValue for a value or
 * SetViewInfoText for a text already made for display; wrapping is judged by the DisplayText held
 * at that moment, so a new text needs a new calculation. GetEditContentSize answers size requests
 * from a value without touching the view info's text.
 */
#include "controls/editors/text/TextEditViewData.h"

#include <algorithm>
#include <climits>

#include "controls/framework/base/Theme.h"
#include "controls/framework/containers/Container.h"

DEFINE_METACLASS(TuiCustomTextEditViewData)

// The Properties' view classes live with the view data, which builds on the Properties.
TClass TuiCustomTextEditProperties::ViewDataClass() { return TuiCustomTextEditViewData::StaticClass(); }
TClass TuiCustomTextEditProperties::ViewInfoClass() { return TuiCustomTextEditViewInfo::StaticClass(); }
TuiCustomEditViewData* TuiCustomTextEditProperties::CreateViewDataFor(TuiCustomEditStyle* AStyle, bool AIsInplace) {
  return new TuiCustomTextEditViewData(this, AStyle, AIsInplace);
}

namespace {
// The vertical alignment bits, cleared together when wrapped rows must start at the top.
constexpr Integer kVertBits = uitfCenterV | uitfBottom;

// The kinds for which the editor does not show its inner edit, so their text is painted by the
// view info.
bool IsViewListKind(TuiTextEditingKind AKind) { return AKind == tekFixedList || AKind == tekNoEdit; }
}  // namespace

TuiCustomTextEditViewData::TuiCustomTextEditViewData(TuiCustomEditProperties* AProperties, TuiCustomEditStyle* AStyle,
                                                     bool AIsInplace)
    : TuiCustomEditViewData(AProperties, AStyle, AIsInplace) {
  // The base constructor ran the base's InitializeData only.
  FProviderFormatting = AProperties->HasActiveDisplayFormat();
}

void TuiCustomTextEditViewData::InitializeData() {
  TuiCustomEditViewData::InitializeData();
  // Refreshes the flag that PrepareDisplayText uses to choose between the value as it comes and
  // MakeDisplayValue.
  FProviderFormatting = Properties()->HasActiveDisplayFormat();
}

void TuiCustomTextEditViewData::CalculateButtonNativeInfo(TuiEditButtonViewInfo* B) {
  // The base has to set the native part and state first; part 0 and state 4 are then left as it
  // set them.
  TuiCustomEditViewData::CalculateButtonNativeInfo(B);
  // A fixed list under composition shows its button calm whatever the mouse does.
  if (NativeStyle && CompositionActive() && !IsInplace() && TextProperties()->GetEditingStyle() == tekFixedList &&
      B->NativePart != 0 && B->NativeState != 4)
    B->NativeState = 1;
}

void TuiCustomTextEditViewData::PrepareDisplayText(const Variant& AValue, AnsiString& AText) {
  // The destructor applies TransformDisplayText on leaving the method, so both return paths get
  // it, and it runs after AText has been assigned.
  struct TTransform {
    TuiCustomTextEditProperties* Props;
    AnsiString& Text;
    ~TTransform() { Props->TransformDisplayText(Text); }
  } transform{TextProperties(), AText};
  if (FProviderFormatting) {
    AText = VarToStr(AValue);
    return;
  }
  Variant display;
  TextProperties()->MakeDisplayValue(AValue, IsValueEditFocused(), display);
  AText = VarToStr(display);
}

Integer TuiCustomTextEditViewData::GetTextFlags() {
  // Both tables are indexed by the alignment's ordinal, which puts right at 1 and centre at 2,
  // while the horizontal flags are 2 for right and 1 for centre. Using the ordinal directly would
  // swap the two.
  static constexpr Integer kHorz[] = {0, 2, 1};           // left, right, centre
  static constexpr Integer kVert[] = {0, uitfBottom, uitfCenterV};  // top, bottom, centre
  return kHorz[HorzAlignment] | kVert[VertAlignment] | uitfSingleLine | uitfKeepLeft | uitfKeepTop;
}

void TuiCustomTextEditViewData::GetTextMargins(TRect& R) {
  R = ContentParams.Offsets;
  if (IsInplace() || !IsViewListKind(TextProperties()->GetEditingStyle())) return;
  // The fixed-list frame takes a pixel inside the text area.
  if (VertAlignment == taTopJustify) {
    // These are margins, not edges: one more at the top and one less at the bottom moves the text
    // area down a pixel and keeps its height. Margins of 2 and 2 become 3 and 1.
    ++R.top;
    --R.bottom;
  }
  // The pixel comes off the side the text is aligned to, and centred text counts as left here.
  if (HorzAlignment == taRightJustify) ++R.right;
  else ++R.left;
}

void TuiCustomTextEditViewData::SetViewInfoText(const Variant& AValue, TuiCustomTextEditViewInfo* AViewInfo) {
  // The text is taken as ready for display, such as the inner edit's text from RefreshDrawnValue,
  // so it skips MakeDisplayValue and gets the final transformation alone.
  AViewInfo->DisplayText = VarToStr(AValue);
  TextProperties()->TransformDisplayText(AViewInfo->DisplayText);
}

void TuiCustomTextEditViewData::CalculateEditViewInfo(TuiCanvas* ACanvas, const TRect& ABounds, const TPoint& P,
                                                      TuiEditMouseButton AButton, TShiftState AShift,
                                                      TuiCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) {
  TuiCustomEditViewData::CalculateEditViewInfo(ACanvas, ABounds, P, AButton, AShift, AViewInfo, AIsMouseEvent);
  auto* vi = static_cast<TuiCustomTextEditViewInfo*>(AViewInfo);
  vi->SelectionBar = false;
  vi->EditingKind = TextProperties()->GetEditingStyle();
  vi->InnerEditVisible = IsInnerEditShown();
  // Without an editor, or with a host that is not a container, no popup counts as open.
  auto* container = Edit != nullptr ? dynamic_cast<TuiContainer*>(Edit->HostControl()) : nullptr;
  vi->PopupShown = container != nullptr && container->HasOpenPopup();
  vi->VertAlignment = VertAlignment;
  TRect margins;
  GetTextMargins(margins);
  vi->TextBounds = vi->InnerArea;
  vi->TextBounds.left += margins.left;
  vi->TextBounds.top += margins.top;
  vi->TextBounds.right -= margins.right;
  vi->TextBounds.bottom -= margins.bottom;
  if (!IsInplace()) {
    if (vi->Font) ACanvas->SetFont(vi->Font);
    // A standalone box too low for one line lets the text run into its lower margin, but not
    // beyond InnerArea. With top 3, bottom 13, a line of 13 and InnerArea ending at 18, the bottom
    // becomes 16.
    const Integer lineHeight = ACanvas->TextHeight("Zg");
    if (vi->TextBounds.bottom - vi->TextBounds.top < lineHeight)
      vi->TextBounds.bottom = std::min<Integer>(vi->TextBounds.top + lineHeight, vi->InnerArea.bottom);
  }
  vi->LineLimit = GetMaxLineCount();
  // Any earlier layout belongs to the old bounds and flags; clearing this makes PaintDisplayText
  // lay the text out again.
  vi->TextLayout.Initialized = false;
  CalculateTextFlags(ACanvas, vi);
}

void TuiCustomTextEditViewData::CalculateTextFlags(TuiCanvas* ACanvas, TuiCustomTextEditViewInfo* AViewInfo) {
  TuiCustomTextEditProperties* props = TextProperties();
  // Wrapping needs the operation flag and the paint option together, and Properties that do not
  // force a single line. Otherwise the text stays on one line.
  if (!props->ForcesSingleLine() && (props->GetOperationFlags() & 2) != 0 && (PaintOptionBits() & 2) != 0)
    CheckMultiLine(ACanvas, AViewInfo);
  else
    AViewInfo->TextFlags = GetTextFlags();
  if (AViewInfo->PaintOptions & 8) AViewInfo->TextFlags |= uitfEndEllipsis;
  AViewInfo->ComboLook = IsComboLook();
}

void TuiCustomTextEditViewData::CheckMultiLine(TuiCanvas* ACanvas, TuiCustomTextEditViewInfo* AViewInfo) {
  if (AViewInfo->Font == nullptr) return;
  ACanvas->SetFont(AViewInfo->Font);
  // These single-line flags stand if the text turns out to need no more than one row.
  AViewInfo->TextFlags = GetTextFlags();
  TRect margins;
  GetTextMargins(margins);
  TSize extras;
  GetTextExtras(extras);
  const TRect& tb = AViewInfo->TextBounds;
  // TextBounds already has the margins taken off, so they are added back before the extras and the
  // content offsets are subtracted. A text area of 100 with margins 2 and 2, extras 6 and offsets
  // 1 and 1 gives 96.
  Integer width = tb.right - tb.left + margins.left + margins.right - extras.cx - ContentParams.Rect.left -
                  ContentParams.Rect.right;
  if (HorzAlignment == taRightJustify) ++width;
  const DWORD flags = (AViewInfo->TextFlags & ~uitfSingleLine) | uitfWordBreak | uitfWholeRows | uitfFlag200000;
  TuiTextLayoutParams params = uiMeasureTextParamsOnCanvas(ACanvas->Canvas(), flags);
  TuiTextRows rows;
  Integer rowCount = 0;
  // Measured with practically no height limit and no row limit, so rowCount tells how many rows
  // the whole text needs at this width. A negative width is raised to zero first.
  uiBreakTextIntoRowsOnCanvas(ACanvas->Canvas(), AViewInfo->DisplayText.c_str(),
                              TRect{tb.left, tb.top, tb.left + std::max<Integer>(width, 0), INT_MAX / 2}, 0,
                              rowCount, rows, params);
  if (rowCount <= 1) return;
  // Two or more rows switch the output to word wrap. The vertical alignment survives if they fit:
  // three rows of 13 need 39, so in a box of 30 it is dropped.
  AViewInfo->TextFlags = (AViewInfo->TextFlags & ~uitfSingleLine) | uitfWordBreak | uitfWholeRows;
  // Rows higher than the box start at its top.
  if (rowCount * params.RowHeight > tb.bottom - tb.top) AViewInfo->TextFlags &= ~(uitfSingleLine | kVertBits);
}

void TuiCustomTextEditViewData::EditValueToDrawValue(TuiCanvas* ACanvas, const Variant& AValue,
                                                     TuiCustomEditViewInfo* AViewInfo) {
  auto* vi = static_cast<TuiCustomTextEditViewInfo*>(AViewInfo);
  if (Preview) vi->DisplayText.clear();
  else PrepareDisplayTextAndNotify(AValue, vi->DisplayText);
  vi->SelectionStart = SelStart;
  vi->SelectionLength = SelLength;
  // With nothing selected the colours are left as they are.
  if (SelLength == 0) return;
  // One given colour is enough: the other becomes its inverse, so a background of 0x000080 gets
  // the text colour 0xFFFF7F. ColorToRGB comes first because a system colour constant is not an
  // RGB value that can be inverted.
  if (SelBackgroundColor != clDefault) {
    vi->SelectionBackgroundColor = SelBackgroundColor;
    vi->SelectionTextColor =
        SelTextColor != clDefault ? SelTextColor : static_cast<TColor>(ColorToRGB(SelBackgroundColor) ^ 0xFFFFFF);
  } else if (SelTextColor != clDefault) {
    vi->SelectionTextColor = SelTextColor;
    vi->SelectionBackgroundColor = static_cast<TColor>(ColorToRGB(SelTextColor) ^ 0xFFFFFF);
  } else if (GetStyle()->GetColor() == clHighlight) {
    // On an editor already filled with the highlight colour the usual selection would not stand
    // out, so it is shown white on black.
    vi->SelectionTextColor = static_cast<TColor>(0xFFFFFF);
    vi->SelectionBackgroundColor = static_cast<TColor>(0);
  } else {
    vi->SelectionTextColor = clHighlightText;
    vi->SelectionBackgroundColor = clHighlight;
  }
}

void TuiCustomTextEditViewData::GetClientExtent(TuiCanvas* ACanvas, TuiCustomEditViewInfo* AViewInfo, TRect& R) {
  TuiCustomEditViewData::GetClientExtent(ACanvas, AViewInfo, R);
  if (!IsInplace() && IsComboLook() && DrawsNatively(GetStyle()->GetLookAndFeel())) R.right += 1;
}

void TuiCustomTextEditViewData::GetEditContentSize(TuiCanvas* ACanvas, const Variant& AValue, TSize& ASize) {
  // ASize brings in the width limit and takes out the result, so the limit is kept apart. The base
  // measures into its own size, and the larger width and height win at the end.
  const Integer widthLimit = ASize.cx;
  TSize base{0, 0};
  TuiCustomEditViewData::GetEditContentSize(ACanvas, AValue, base);
  AnsiString text;
  PrepareDisplayTextAndNotify(AValue, text);
  ACanvas->SetFont(GetStyle()->ComposeVisibleFont());
  TSize extras;
  GetTextExtras(extras);
  const Integer flags = GetTextFlags();
  // The extra pixel matches the one GetTextMargins takes for these kinds; natively drawn combos go
  // without it here.
  const bool adjust = !IsInplace() && IsViewListKind(TextProperties()->GetEditingStyle()) &&
                      !(IsComboLook() && DrawsNatively(GetStyle()->GetLookAndFeel()));
  const bool multiLineAllowed = (PaintOptionBits() & 2) != 0 && (TextProperties()->GetOperationFlags() & 2) != 0;
  const Integer lineHeight = ACanvas->TextHeight("Zg");
  const Integer maxRows = std::max<Integer>(RequestedLineCount, 0);
  TSize measured{0, 0};
  TuiTextRows rows;
  Integer rowCount = 0;
  // A negative limit asks for the text's natural width.
  if (widthLimit < 0) {
    if ((flags & uitfSingleLine) != 0 && !multiLineAllowed) {
      measured.cx = text.empty() ? 0 : ACanvas->TextWidth(text);
      measured.cy = lineHeight;
    } else {
      const DWORD f = (flags & ~uitfSingleLine) | uitfWordBreak | uitfWholeRows | uitfRowCountOnly;
      TuiTextLayoutParams params = uiMeasureTextParamsOnCanvas(ACanvas->Canvas(), f);
      // With practically unlimited width, rows end at the text's own line breaks, so the widest
      // row is the natural width.
      uiBreakTextIntoRowsOnCanvas(ACanvas->Canvas(), text.c_str(), TRect{0, 0, INT_MAX / 2, INT_MAX / 2}, maxRows,
                                  rowCount, rows, params);
      measured.cx = rowCount > 0 ? uiWidestTextRow(rows, rowCount) : 0;
      measured.cy = lineHeight;
    }
    if (adjust) ++measured.cx;
    measured.cx += extras.cx;
    if (measured.cy > 0) measured.cy += extras.cy;
  } else {
    // A limit that leaves no room for text gives a width of zero, not the limit; the base size may
    // still raise it.
    measured.cx = TextRoomInWidth(widthLimit, adjust) > 0 ? widthLimit : 0;
    measured.cy = WrappedTextHeight(ACanvas, text, widthLimit, adjust, flags, maxRows, lineHeight);
    if (measured.cy > 0) measured.cy += extras.cy;
  }
  ASize.cx = std::max(measured.cx, base.cx);
  ASize.cy = std::max(measured.cy, base.cy);
}
