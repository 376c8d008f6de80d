/*
 * Implements the colour lookups and the font, pen and brush tools behind a canvas. Each tool keeps
 * plain property fields and a GDI handle built from them on demand by Handle(). A setter that
 * affects the GDI object frees the handle first, stores the value and then calls Changed, so an
 * OnChange listener that asks for Handle() gets one with the new value. Assign copies the
 * properties and not the handle, so each tool builds its own.
 */
#include "platform/forms/Graphics.h"

#include <cstring>
#include <iterator>

#include "platform/forms/Bitmap.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/PropInfo.h"

DEFINE_METACLASS(TGraphicsObject)

DEFINE_METACLASS(TFont)

BEGIN_PUBLISHED_TABLE(TFont)
  Prop("Charset", &Self::GetCharset, &Self::SetCharset).Default(Byte(DEFAULT_CHARSET)).WithIdents(CharsetIdents()),
  Prop("Color", &Self::GetColor, &Self::SetColor).Default(clWindowText).WithIdents(ColorIdents()),
  Prop("Height", &Self::GetHeight, &Self::SetHeight).NoDefault(),
  Prop("Name", &Self::GetName, &Self::SetName),
  Prop("Pitch", &Self::GetPitch, &Self::SetPitch).Default(fpDefault),
  Prop("Size", &Self::GetSize, &Self::SetSize).Stored(false),
  Prop("Style", &Self::GetStyle, &Self::SetStyle).Default(TFontStyles{}),
END_PUBLISHED_TABLE

DEFINE_METACLASS(TPen)

BEGIN_PUBLISHED_TABLE(TPen)
  Prop("Color", &Self::GetColor, &Self::SetColor).Default(clBlack).WithIdents(ColorIdents()),
  Prop("Mode", &Self::GetMode, &Self::SetMode).Default(pmCopy),
  Prop("Style", &Self::GetStyle, &Self::SetStyle).Default(psSolid),
  Prop("Width", &Self::GetWidth, &Self::SetWidth).Default(1),
END_PUBLISHED_TABLE

DEFINE_METACLASS(TBrush)

BEGIN_PUBLISHED_TABLE(TBrush)
  Prop("Color", &Self::GetColor, &Self::SetColor).Default(clWhite).WithIdents(ColorIdents()),
  Prop("Style", &Self::GetStyle, &Self::SetStyle).Default(bsSolid),
END_PUBLISHED_TABLE

COLORREF ColorToRGB(TColor Color) {
  // The top bit makes a system colour negative, and the low byte is its index: clWindow is
  // 0x80000000 | COLOR_WINDOW, so COLOR_WINDOW is looked up.
  if (Color < 0) return GetSysColor(Color & 0xFF);
  // Only the low 24 bits survive, so clNone (0x1FFFFFFF) comes out as white and clDefault
  // (0x20000000) as black.
  return static_cast<COLORREF>(Color) & 0xFFFFFF;
}

namespace {
const TIdentMapEntry kColors[] = {
    {clBlack, "clBlack"}, {clMaroon, "clMaroon"}, {clGreen, "clGreen"}, {clOlive, "clOlive"},
    {clNavy, "clNavy"}, {clPurple, "clPurple"}, {clTeal, "clTeal"}, {clGray, "clGray"},
    {clSilver, "clSilver"}, {clRed, "clRed"}, {clLime, "clLime"}, {clYellow, "clYellow"},
    {clBlue, "clBlue"}, {clFuchsia, "clFuchsia"}, {clAqua, "clAqua"}, {clWhite, "clWhite"},
    {clScrollBar, "clScrollBar"}, {clBackground, "clBackground"}, {clActiveCaption, "clActiveCaption"},
    {clInactiveCaption, "clInactiveCaption"}, {clMenu, "clMenu"}, {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"}, {clMenuText, "clMenuText"}, {clWindowText, "clWindowText"},
    {clCaptionText, "clCaptionText"}, {clActiveBorder, "clActiveBorder"},
    {clInactiveBorder, "clInactiveBorder"}, {clAppWorkSpace, "clAppWorkSpace"},
    {clHighlight, "clHighlight"}, {clHighlightText, "clHighlightText"}, {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"}, {clGrayText, "clGrayText"}, {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"}, {clBtnHighlight, "clBtnHighlight"},
    {cl3DDkShadow, "cl3DDkShadow"}, {cl3DLight, "cl3DLight"}, {clInfoText, "clInfoText"},
    {clInfoBk, "clInfoBk"}, {clNone, "clNone"}, {clDefault, "clDefault"}};
const TIdentMap kColorMap{kColors, std::size(kColors)};

const TIdentMapEntry kCharsets[] = {{ANSI_CHARSET, "ANSI_CHARSET"}, {DEFAULT_CHARSET, "DEFAULT_CHARSET"},
                                    {SYMBOL_CHARSET, "SYMBOL_CHARSET"}, {RUSSIAN_CHARSET, "RUSSIAN_CHARSET"},
                                    {GREEK_CHARSET, "GREEK_CHARSET"}, {EASTEUROPE_CHARSET, "EASTEUROPE_CHARSET"},
                                    {OEM_CHARSET, "OEM_CHARSET"}};
const TIdentMap kCharsetMap{kCharsets, std::size(kCharsets)};
}  // namespace

const TIdentMap& ColorIdents() { return kColorMap; }
bool ColorToIdent(TColor Color, AnsiString& Ident) { return IntToIdent(Color, Ident, kColorMap); }
bool IdentToColor(const AnsiString& Ident, TColor& Color) { return IdentToInt(Ident, Color, kColorMap); }
TColor StringToColor(const AnsiString& S) {
  TColor c = clBlack;
  if (!IdentToColor(S, c)) c = StrToInt(S);
  return c;
}

void TGraphicsObject::Changed() {
  if (OnChange) OnChange(this);
}

// ---- TFont ----

const TIdentMap& TFont::CharsetIdents() { return kCharsetMap; }

TFont::TFont() = default;
TFont::~TFont() { FreeHandle(); }

void TFont::FreeHandle() {
  // A handle adopted through SetHandle is only forgotten here, since its maker still owns it.
  if (FHandle != nullptr && FOwnsHandle) DeleteObject(FHandle);
  FHandle = nullptr;
}

HFONT TFont::Handle() {
  if (FHandle == nullptr) {
    LOGFONTA lf;
    lf.lfHeight = FHeight;
    lf.lfWeight = FStyle.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = FStyle.Contains(fsItalic);
    lf.lfUnderline = FStyle.Contains(fsUnderline);
    lf.lfStrikeOut = FStyle.Contains(fsStrikeOut);
    lf.lfCharSet = FCharset;
    lf.lfPitchAndFamily = FPitch == fpFixed ? FIXED_PITCH : FPitch == fpVariable ? VARIABLE_PITCH : DEFAULT_PITCH;
    std::strncpy(lf.lfFaceName, FName.c_str(), LF_FACESIZE - 1);
    FHandle = CreateFontIndirectA(&lf);
    FOwnsHandle = true;
  }
  return FHandle;
}

void TFont::SetHandle(HFONT Value) {
  LOGFONTA lf;
  // A null handle, or one that GetObjectA can't describe, leaves the font as it was.
  if (Value == nullptr || GetObjectA(Value, sizeof(lf), &lf) == 0) return;
  FreeHandle();
  FName = lf.lfFaceName;
  FHeight = lf.lfHeight;
  FStyle = {};
  // Weight shrinks to a single flag: 700 and up counts as bold, while 600 becomes normal once the
  // font is remade.
  if (lf.lfWeight >= FW_BOLD) FStyle.Include(fsBold);
  if (lf.lfItalic) FStyle.Include(fsItalic);
  if (lf.lfUnderline) FStyle.Include(fsUnderline);
  if (lf.lfStrikeOut) FStyle.Include(fsStrikeOut);
  FCharset = lf.lfCharSet;
  FHandle = Value;
  // The adopted object serves as it is until a property change drops it, so it must stay alive
  // that long.
  FOwnsHandle = false;
  Changed();
}

void TFont::Assign(TPersistent* Source) {
  if (auto* f = dynamic_cast<TFont*>(Source)) {
    FreeHandle();
    FName = f->FName;
    // Rescales the height so the point size holds across resolutions: -11 at 96 dpi becomes -14 at
    // 120 dpi. PixelsPerInch itself is not copied.
    FHeight = MulDiv(f->FHeight, PixelsPerInch, f->PixelsPerInch);
    FColor = f->FColor;
    FStyle = f->FStyle;
    FPitch = f->FPitch;
    FCharset = f->FCharset;
    Changed();
    return;
  }
  TGraphicsObject::Assign(Source);
}

// Returns from the enclosing setter when the value is unchanged, so nothing placed after the macro
// is sure to run. The old handle goes before the field changes, and Changed comes last so
// listeners see the new state.
#define FONT_SETTER(Field, Value)   \
  if (Field == Value) return;       \
  FreeHandle();                     \
  Field = Value;                    \
  Changed();

void TFont::SetName(AnsiString Value) {
  // An empty name is ignored and the current one stays.
  if (Value.empty()) return;
  FONT_SETTER(FName, Value)
}
// Size is derived from the height, with the sign flipped: -11 at 96 dpi gives 8 points, and
// SetSize(8) gives -11 again. Rounding to whole numbers means several heights can share one size.
Integer TFont::GetSize() const { return -MulDiv(FHeight, 72, PixelsPerInch); }
void TFont::SetSize(Integer Value) { SetHeight(-MulDiv(Value, PixelsPerInch, 72)); }
void TFont::SetHeight(Integer Value) { FONT_SETTER(FHeight, Value) }
void TFont::SetStyle(TFontStyles Value) { FONT_SETTER(FStyle, Value) }
void TFont::SetPitch(TFontPitch Value) { FONT_SETTER(FPitch, Value) }
void TFont::SetCharset(TFontCharset Value) { FONT_SETTER(FCharset, Value) }
void TFont::SetColor(TColor Value) {
  if (FColor == Value) return;
  FColor = Value;  // the colour is no part of the font object
  Changed();
}

// ---- TPen ----

int PenModeToRop2(TPenMode Mode) {
  // Indexed by TPenMode, so the entries must keep the order of that enum.
  static const int rop[] = {R2_BLACK, R2_WHITE, R2_NOP, R2_NOT, R2_COPYPEN, R2_NOTCOPYPEN, R2_MERGEPENNOT,
                            R2_MASKPENNOT, R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN, R2_NOTMERGEPEN,
                            R2_MASKPEN, R2_NOTMASKPEN, R2_XORPEN, R2_NOTXORPEN};
  return rop[Mode];
}

TPen::~TPen() { FreeHandle(); }
void TPen::FreeHandle() {
  if (FHandle != nullptr) DeleteObject(FHandle);
  FHandle = nullptr;
}
HPEN TPen::Handle() {
  if (FHandle == nullptr) {
    // Indexed by TPenStyle in declaration order; psClear maps to PS_NULL, which draws nothing.
    static const int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
    FHandle = CreatePen(styles[FStyle], FWidth, ColorToRGB(FColor));
  }
  return FHandle;
}
void TPen::SetHandle(HPEN Value) {
  // Without this test, setting the pen's own handle again would delete the object and then keep
  // the dead handle. Null is accepted: the next Handle() call builds a pen from the properties.
  if (Value == FHandle) return;
  FreeHandle();
  FHandle = Value;
  Changed();
}
void TPen::Assign(TPersistent* Source) {
  if (auto* p = dynamic_cast<TPen*>(Source)) {
    FreeHandle();
    FColor = p->FColor;
    FMode = p->FMode;
    FStyle = p->FStyle;
    FWidth = p->FWidth;
    Changed();
    return;
  }
  TGraphicsObject::Assign(Source);
}
void TPen::SetColor(TColor Value) { FONT_SETTER(FColor, Value) }
void TPen::SetStyle(TPenStyle Value) { FONT_SETTER(FStyle, Value) }
void TPen::SetWidth(Integer Value) {
  // Clamped before the comparison, so -3 on a pen of width 0 changes nothing and sends no
  // notification.
  if (Value < 0) Value = 0;
  FONT_SETTER(FWidth, Value)
}
void TPen::SetMode(TPenMode Value) {
  if (FMode == Value) return;
  // The mode is no part of the pen object, so the handle is kept.
  FMode = Value;
  Changed();
}

// ---- TBrush ----

TBrush::~TBrush() { FreeHandle(); }
void TBrush::FreeHandle() {
  if (FHandle != nullptr) DeleteObject(FHandle);
  FHandle = nullptr;
}
HBRUSH TBrush::Handle() {
  if (FHandle == nullptr) {
    // A non-empty bitmap wins over both colour and style.
    if (FBitmap != nullptr && !FBitmap->Empty()) {
      FHandle = CreatePatternBrush(FBitmap->Handle());
    } else {
      LOGBRUSH lb;
      lb.lbColor = ColorToRGB(FColor);
      switch (FStyle) {
        case bsSolid: lb.lbStyle = BS_SOLID; break;
        case bsClear: lb.lbStyle = BS_NULL; break;
        default:
          lb.lbStyle = BS_HATCHED;
          // Hatch codes count from 0 in the same order as the styles from bsHorizontal on: bsCross
          // is 6 - 2 = 4, which is HS_CROSS.
          lb.lbHatch = static_cast<std::uintptr_t>(FStyle - bsHorizontal);
      }
      FHandle = CreateBrushIndirect(&lb);
    }
  }
  return FHandle;
}
void TBrush::Assign(TPersistent* Source) {
  if (auto* b = dynamic_cast<TBrush*>(Source)) {
    FreeHandle();
    FColor = b->FColor;
    FStyle = b->FStyle;
    // Both brushes now point to the same borrowed bitmap, which must outlive their use of it.
    FBitmap = b->FBitmap;
    Changed();
    return;
  }
  TGraphicsObject::Assign(Source);
}
void TBrush::SetColor(TColor Value) {
  // Setting a colour on a clear brush turns it solid, so even the same colour must go through in
  // that case.
  if (FColor == Value && FStyle != bsClear) return;
  FreeHandle();
  FColor = Value;
  if (FStyle == bsClear) FStyle = bsSolid;
  Changed();
}
void TBrush::SetStyle(TBrushStyle Value) { FONT_SETTER(FStyle, Value) }
void TBrush::SetBitmap(TBitmap* Value) {
  // There is no equality test, so setting the same bitmap again rebuilds the pattern from its
  // current pixels.
  FreeHandle();
  FBitmap = Value;
  Changed();
}
