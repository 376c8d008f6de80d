/*
 * Keeps one shared set of colours, brushes and glyphs for painting, counted by references. The
 * first AddOffice11ColorsRef detects the colour scheme, fills Office11Colors from the scheme table
 * or from blended system colours, and then creates the brushes and glyphs out of those colours.
 * The last DropOffice11ColorsRef frees these tools but leaves the colours as they stand.
 * RebuildOffice11Colors repeats both steps in the same order, because the tools hold copies of the
 * colours. Gradients go through a function pointer bound by InitOffice11ColorsUnit, or are drawn
 * as bands of solid colour while it is null.
 */
#include "controls/framework/lookandfeel/Office11Colors.h"

#include <algorithm>
#include <memory>

#include "controls/framework/base/Theme.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/StrUtils.h"

// All zero until BuildColors first runs. Afterwards an index that BuildColors does not assign
// still reads 0, which is black.
std::array<TColor, uxOffice11ColorCount> Office11Colors{};

namespace {

// Index is the position in Office11Colors, so it must stay below uxOffice11ColorCount; the other
// three are that entry's value under each scheme.
struct TSchemeEntry {
  int Index;
  TColor Blue, Olive, Silver;
};
// The entries other parts read, per scheme; entries 4 and 11 make the derived StyleColor17.
constexpr TSchemeEntry kSchemeColors[] = {
    {0, 0xFEECDD, 0xDEF7F4, 0xFAF4F3},  {1, 0xE2A981, 0x91C6B7, 0xB59799},  {2, 0xF5BE9E, 0xA7D9D9, 0xE5D7D7},
    {3, 0xF9DAC3, 0xE4F0F2, 0xF7F3F3},  {4, 0x913500, 0x6B7760, 0x927476},  {11, 0xE0A47B, 0x8FC4B5, 0xB09193},
    {12, 0x764127, 0x335E51, 0x755454}, {13, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}, {14, 0xCB8C6A, 0x588060, 0x8F6D6E},
    {15, 0xFFF9F1, 0xDEF7F4, 0xFFFFFF}, {16, 0xC9662A, 0x5E8674, 0x99797A}, {18, 0x962D00, 0x5E8D75, 0x947C7C},
    {21, 0x800000, 0x385D3F, 0x6F4B4B}, {22, 0xCCF4FF, 0xCCF4FF, 0xCCF4FF}, {23, 0x91D0FF, 0x91D0FF, 0x91D0FF},
    {24, 0x8ED3FF, 0x8ED3FF, 0x8ED3FF}, {25, 0x4E91FE, 0x4E91FE, 0x4E91FE}, {30, 0x000000, 0x000000, 0x000000},
    {31, 0x8D8D8D, 0x8D8D8D, 0x8D8D8D}, {32, 0xFBDABE, 0x91BAAF, 0xEBE5E5}, {33, 0x94E6FB, 0x94E6FB, 0x94E6FB},
    {34, 0xFADAC4, 0xE4F1F2, 0xF7F3F3}, {35, 0x962D00, 0x588060, 0x947C7C}};

// Scheme and UsesThemeScheme change in BuildColors, the brushes and bitmaps in CreateTools and
// FreeTools. GradientFill is independent of the reference count and survives both.
struct TOffice11State {
  TuxOffice11Scheme Scheme = osNone;
  bool UsesThemeScheme = false;
  Integer RefCount = 0;
  HBRUSH GripDark = nullptr, GripLight = nullptr;
  HBRUSH GradientLight = nullptr, GradientDark = nullptr;
  std::unique_ptr<TBitmap> Minus, Plus, SubmenuGlyph;
  TGradientFillProc GradientFill = nullptr;
};

// A function-local static, so the state is constructed on first use, whichever caller comes first.
TOffice11State& Office11State() {
  static TOffice11State s;
  return s;
}

// Turns a system colour index into its present RGB value. The colour set therefore holds a
// snapshot and has to be rebuilt when the system colours change.
TColor Rgb(TColor c) { return static_cast<TColor>(ColorToRGB(c)); }

// Answers osNone whenever themes are unusable, the theme query fails or the colour name is not one
// of the three known ones; BuildColors then mixes system colours.
TuxOffice11Scheme DetectOffice11Scheme() {
  if (!ThemesUsableFor({})) return osNone;
  char16_t file[1024] = {}, color[1024] = {}, size[1024] = {};
  if (GetCurrentThemeName(file, 1024, color, 1024, size, 1024) != S_OK) return osNone;
  // Characters outside ASCII become '?', which is enough here because the result is only compared
  // with plain ASCII names.
  auto upper = [](const char16_t* s) {
    AnsiString a;
    for (; *s; ++s) a += *s < 0x80 ? static_cast<char>(*s) : '?';
    return UpperCase(a);
  };
  AnsiString path = upper(file);
  auto slash = path.find_last_of("\\/");
  const AnsiString name = slash == AnsiString::npos ? path : path.substr(slash + 1);
  // Up to major version 5 the theme file itself must be Luna. On later systems the file name does
  // not matter and the colour name alone decides.
  if (name != "LUNA.MSSTYLES" && uxOSVersion().Major <= 5) return osNone;
  const AnsiString c = upper(color);
  if (c == "NORMALCOLOR") return osBlue;
  if (c == "HOMESTEAD") return osOlive;
  if (c == "METALLIC") return osSilver;
  return osNone;
}

// Must run before CreateTools, which reads entries 0, 1, 12 and 13. Both branches assign the same
// indexes, so an entry added to the table needs a system-colour counterpart below.
void BuildColors() {
  auto& s = Office11State();
  s.Scheme = DetectOffice11Scheme();
  s.UsesThemeScheme = ThemesUsableFor({}) && s.Scheme != osNone;
  // Clears what an earlier scheme left behind, so no entry mixes two builds.
  Office11Colors.fill(TColor(0));
  if (s.Scheme != osNone) {
    for (const auto& e : kSchemeColors)
      Office11Colors[e.Index] = s.Scheme == osBlue ? e.Blue : s.Scheme == osOlive ? e.Olive : e.Silver;
    return;
  }
  auto& c = Office11Colors;
  c[0] = Office11Blend(clBtnFace, clWindow, 22);
  c[1] = Office11Blend(clBtnFace, clWindow, 96);
  c[2] = Rgb(clBtnFace);
  c[3] = Office11Blend(clBtnFace, clWindow, 20);
  c[4] = Rgb(clBtnShadow);
  c[11] = Rgb(clBtnFace);
  c[12] = Office11Blend(clBtnShadow, clWindow, 76);
  c[13] = Rgb(clWindow);
  c[14] = Office11Blend(clBtnShadow, clWindow, 70);
  c[15] = TColor(0xFFFFFF);
  c[16] = Rgb(clBtnShadow);
  c[18] = Rgb(clBtnShadow);
  c[21] = Rgb(clHighlight);
  // The schemes give 22 and 23, and likewise 24 and 25, two different colours. Here each pair is
  // equal, so a gradient between them comes out as a solid fill.
  c[22] = c[23] = GetLightHotColor();
  c[24] = c[25] = GetLightDownColor();
  c[30] = Rgb(clBtnText);
  c[31] = Rgb(clGrayText);
  c[32] = Rgb(clBtnFace);
  c[33] = CalcLightColor(41, 11, 48);
  c[34] = Rgb(clBtnFace);
  c[35] = Rgb(clBtnShadow);
}

// The resource is a dark arrow on a light ground; each pixel takes the gradient end nearer its
// brightness, so the glyph follows the scheme.
std::unique_ptr<TBitmap> RecolouredSubmenuGlyph() {
  TBitmap source;
  source.LoadFromResourceName(nullptr, "UXSUBMENUEXPAND");
  auto glyph = std::make_unique<TBitmap>();
  glyph->SetPixelFormat(pf24bit);
  glyph->SetSize(source.Width(), source.Height());
  const TColor light = Office11Colors[0], dark = Office11Colors[1];
  for (int y = 0; y < source.Height(); ++y)
    for (int x = 0; x < source.Width(); ++x) {
      const COLORREF c = ColorToRGB(source.Canvas()->Pixels(x, y));
      // The threshold is the sum of three channels at 128: grey 127 gives 381 and turns dark, grey
      // 128 gives 384 and turns light.
      const int sum = GetRValue(c) + GetGValue(c) + GetBValue(c);
      glyph->Canvas()->SetPixel(x, y, sum < 3 * 128 ? dark : light);
    }
  return glyph;
}

// Brushes and the submenu glyph take their colours at this moment. Existing handles are
// overwritten without being deleted, so FreeTools has to run before a second call.
void CreateTools() {
  auto& s = Office11State();
  s.GripDark = CreateSolidBrush(ColorToRGB(Office11Colors[12]));
  s.GripLight = CreateSolidBrush(ColorToRGB(Office11Colors[13]));
  s.Minus = std::make_unique<TBitmap>();
  s.Minus->LoadFromResourceName(nullptr, "UXEXPANDBUTTON_MINUS");
  s.Plus = std::make_unique<TBitmap>();
  s.Plus->LoadFromResourceName(nullptr, "UXEXPANDBUTTON_PLUS");
  s.GradientLight = CreateSolidBrush(ColorToRGB(Office11Colors[0]));
  s.GradientDark = CreateSolidBrush(ColorToRGB(Office11Colors[1]));
  s.SubmenuGlyph = RecolouredSubmenuGlyph();
}

// The null checks let this clean up after a CreateTools that threw halfway, and resetting the
// handles makes a repeated call do nothing.
void FreeTools() {
  auto& s = Office11State();
  if (s.GripDark != nullptr) DeleteObject(s.GripDark);
  if (s.GripLight != nullptr) DeleteObject(s.GripLight);
  s.GripDark = s.GripLight = nullptr;
  if (s.GradientLight != nullptr) DeleteObject(s.GradientLight);
  if (s.GradientDark != nullptr) DeleteObject(s.GradientDark);
  s.GradientLight = s.GradientDark = nullptr;
  s.Minus.reset();
  s.Plus.reset();
  s.SubmenuGlyph.reset();
}

}  // namespace

// Only the step from 0 to 1 builds anything. If creating the tools throws, the partial set is
// freed and the count goes back to 0, so the next call tries again.
void AddOffice11ColorsRef() {
  if (Office11State().RefCount++ == 0) {
    BuildColors();
    try {
      CreateTools();
    } catch (...) {
      FreeTools();
      --Office11State().RefCount;
      throw;
    }
  }
}

void DropOffice11ColorsRef() {
  // A drop without a matching reference is ignored, which keeps the count from going negative.
  if (Office11State().RefCount == 0) return;
  if (--Office11State().RefCount == 0) FreeTools();
}

// Colours are refreshed even with no reference held, tools only when someone holds one. Brushes
// and glyphs obtained earlier are destroyed here, so callers must fetch them again.
void RebuildOffice11Colors() {
  BuildColors();
  if (Office11State().RefCount > 0) {
    FreeTools();
    CreateTools();
  }
}

Integer Office11ColorsRefCount() { return Office11State().RefCount; }
TuxOffice11Scheme Office11SchemeKind() { return Office11State().Scheme; }
bool UsesThemeColorScheme() { return Office11State().UsesThemeScheme; }
TColor Office11StyleColor17() { return Office11Blend(Office11Colors[4], Office11Colors[11], 50); }
TColor Office11StyleColor12() { return Office11State().Scheme != osNone ? TColor(0xFFFFFF) : Rgb(clBtnHighlight); }
// This and the brush and glyph getters below hand out objects the shared state owns: callers must
// not free them, and get null while no set exists.
TBitmap* Office11ExpandGlyph(bool APlus) { return APlus ? Office11State().Plus.get() : Office11State().Minus.get(); }
HBRUSH Office11GripBrush(bool ALight) { return ALight ? Office11State().GripLight : Office11State().GripDark; }
TBitmap* Office11SubmenuGlyph() { return Office11State().SubmenuGlyph.get(); }
HBRUSH Office11GradientBrush(bool ADark) { return ADark ? Office11State().GradientDark : Office11State().GradientLight; }

// APercent is the share of AColor1, the rest comes from AColor2. Each product is rounded
// separately, so the sum can overshoot: 255 with 255 at 50 percent gives 128 + 128 = 256, which
// std::min brings back to 255 before it can spill into the next channel.
TColor Office11Blend(TColor AColor1, TColor AColor2, Integer APercent) {
  const COLORREF c1 = ColorToRGB(AColor1), c2 = ColorToRGB(AColor2);
  auto ch = [&](int shift) {
    const int a = (c1 >> shift) & 0xFF, b = (c2 >> shift) & 0xFF;
    return static_cast<COLORREF>(std::min(MulDiv(b, 100 - APercent, 100) + MulDiv(a, APercent, 100), 255)) << shift;
  };
  return GetNearestScreenColor(TColor(ch(16) | ch(8) | ch(0)));
}

void FillSolidRect(HDC DC, const TRect& R, TColor AColor) {
  HBRUSH brush = CreateSolidBrush(ColorToRGB(AColor));
  ::FillRect(DC, &R, brush);
  DeleteObject(brush);
}

void FillTwoColorGradient(HDC DC, const TRect& R, TColor AColor1, TColor AColor2, bool AHorizontal) {
  const COLORREF c1 = ColorToRGB(AColor1), c2 = ColorToRGB(AColor2);
  // Compared after resolving, so two different system colours that currently look the same also
  // take the plain fill.
  if (c1 == c2) {
    FillSolidRect(DC, R, AColor1);
    return;
  }
  if (Office11State().GradientFill != nullptr) {
    TRIVERTEX v[2];
    v[0].x = R.left;
    v[0].y = R.top;
    // TRIVERTEX channels are 16 bits wide, so the 8-bit value goes into the high byte.
    v[0].Red = static_cast<COLOR16>(GetRValue(c1) << 8);
    v[0].Green = static_cast<COLOR16>(GetGValue(c1) << 8);
    v[0].Blue = static_cast<COLOR16>(GetBValue(c1) << 8);
    v[1].x = R.right;
    v[1].y = R.bottom;
    v[1].Red = static_cast<COLOR16>(GetRValue(c2) << 8);
    v[1].Green = static_cast<COLOR16>(GetGValue(c2) << 8);
    v[1].Blue = static_cast<COLOR16>(GetBValue(c2) << 8);
    GRADIENT_RECT rect{0, 1};
    Office11State().GradientFill(DC, v, 2, &rect, 1, AHorizontal ? GRADIENT_FILL_RECT_H : GRADIENT_FILL_RECT_V);
    return;
  }
  const int extent = AHorizontal ? R.right - R.left : R.bottom - R.top;
  if (extent <= 0) return;
  // One band per pixel up to 256 bands, as an 8-bit channel has no more steps than that.
  const int n = std::min(extent, 256);
  const int start = AHorizontal ? R.left : R.top, far = AHorizontal ? R.right : R.bottom;
  int from = start;
  for (int i = 0; i < n && from < far; ++i) {
    // Each end is computed from the start, so rounding does not add up and the last band ends
    // exactly at the far edge. With an extent of 300 the first band ends at 1 and band 256 at 300.
    const int to = start + MulDiv(i + 1, extent, n);
    auto ch = [&](int shift) {
      const int a = (c1 >> shift) & 0xFF, b = (c2 >> shift) & 0xFF;
      // The first band has exactly AColor1 and the last exactly AColor2. A single band takes
      // AColor1, which also avoids dividing by n - 1 = 0.
      return static_cast<COLORREF>(n == 1 ? a : a + MulDiv(i, b - a, n - 1)) << shift;
    };
    if (to > from) {
      const TRect band = AHorizontal ? TRect{from, R.top, to, R.bottom} : TRect{R.left, from, R.right, to};
      FillSolidRect(DC, band, TColor(ch(0) | ch(8) | ch(16)));
    }
    from = to;
  }
}

void DrawOffice11GripDots(HDC DC, const TRect& R, TColor AColor1, TColor AColor2) {
  // clDefault selects the shared grip brushes. Only brushes created here are deleted at the end; a
  // shared brush that is null just leaves its dots out.
  HBRUSH ownDark = AColor1 == clDefault ? nullptr : CreateSolidBrush(ColorToRGB(AColor1));
  HBRUSH ownLight = AColor2 == clDefault ? nullptr : CreateSolidBrush(ColorToRGB(AColor2));
  HBRUSH dark = ownDark != nullptr ? ownDark : Office11State().GripDark;
  HBRUSH light = ownLight != nullptr ? ownLight : Office11State().GripLight;
  // Rows go from the bottom up, 12, 8 and 4 pixels wide, and hold 3, 2 and 1 dots at a pitch of 4,
  // forming a triangle in the bottom right corner.
  TRect row{R.right - 12, R.bottom - 3, R.right, R.bottom};
  for (int k = 0; k < 3; ++k) {
    const int width = row.right - row.left;
    const int shift = width % 4 <= 1 ? width % 4 : width % 4 / 2;
    for (int x = row.left + shift; x + 4 <= row.right; x += 4) {
      const TRect lightDot{x + 1, row.top + 1, x + 3, row.top + 3}, darkDot{x, row.top, x + 2, row.top + 2};
      // The light square sits one pixel right and down and is drawn first, so the dark one covers
      // the overlap and leaves a light edge.
      if (light != nullptr) ::FillRect(DC, &lightDot, light);
      if (dark != nullptr) ::FillRect(DC, &darkDot, dark);
    }
    row = TRect{row.left + 4, row.top - 4, row.right, row.bottom - 4};
  }
  if (ownDark != nullptr) DeleteObject(ownDark);
  if (ownLight != nullptr) DeleteObject(ownLight);
}

TGradientFillProc Office11GradientFill() { return Office11State().GradientFill; }
void SetOffice11GradientFill(TGradientFillProc AProc) { Office11State().GradientFill = AProc; }

void InitOffice11ColorsUnit() { Office11State().GradientFill = &::GradientFill; }
void DoneOffice11ColorsUnit() { Office11State().GradientFill = nullptr; }
