#pragma once
// A small theme library for the controls' native branches: every class opens (but those a test
// names missing), content rectangles are the bounds less configurable margins, backgrounds are
// drawn as solid fills of a colour coded by part and state (and recorded), fill colour 3802 is
// coded by part and state, border colour 3801 is answered once a test sets one, and desktop
// composition can be answered on.
//
// Out of the box the library refuses what a plain themed control can do without: text and edges
// (the caller draws them), part sizes, regions and the theme's name. A test that looks at the
// themed painter itself switches those on: it gives part sizes, a theme name, a colour answer,
// lets text and edges be drawn, and reads every drawing call in order from Calls. Entry points a
// test names unbound stand for an older library that lacks them; BindOnly names the few a library
// has, for a test that must see everything else missing.
//
// Buffered painting is missing out of the box, and the parent background is refused: a plain
// control then paints straight onto its window and fills behind itself. A test of those roads
// switches them on and finds the calls in Calls beside the drawing. Themes are switched on by the
// user unless a test clears Active; opens are counted by Classes, closes by Closes.
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "controls/framework/base/Theme.h"
#include "platform/gdi/Gdi.h"

struct TFakeThemeCall {
  std::u16string Class{};
  int Part = 0, State = 0;
  RECT Rect{};
  // Only in Calls: which drawing entry point, its flags (an edge's are edge * 100 + flags), its
  // text, and its clip rectangle (empty when there was none).
  std::string Op{};
  DWORD Flags = 0;
  std::u16string Text{};
  RECT Clip{};
  // Only for the parent background and buffered painting, which name no theme: the window, the
  // device context handed over, the buffer's parameters and the buffer itself. Flags holds a
  // buffer's format, the alpha set, or whether the end updates the target.
  HWND Wnd = nullptr;
  HDC DC = nullptr;
  void* Params = nullptr;
  HPAINTBUFFER Buffer = nullptr;
};

struct TFakeTheme {
  static inline bool Active = true;  // off: the user has switched themes off
  static inline RECT Margins{2, 2, 2, 2};  // left, top, right, bottom
  static inline bool Composition = false;
  static inline bool PartlyTransparent = false;
  static inline std::optional<COLORREF> BorderColor;
  // When set, answers every colour instead of the coded ones; no answer is a failed call.
  static inline std::function<std::optional<COLORREF>(int Part, int State, int Prop)> Colors;
  static inline bool FillsBackgrounds = true;  // off: backgrounds are only recorded
  static inline bool DrawsText = false, DrawsEdges = false;
  static inline bool RoundRegions = false;  // a part's region is the ellipse in its bounds
  static inline std::map<int, SIZE> TrueSizes, MinSizes;  // by part; a part not here has no size
  // When set, the parent background is drawn in it, and another font is left selected in the
  // device context, as a library may; unset, it is refused.
  static inline std::optional<COLORREF> ParentColor;
  // On: buffered painting is bound, and paints straight onto the target under the one buffer Buffer.
  static inline bool BufferedPaint = false;
  static inline const HPAINTBUFFER Buffer = reinterpret_cast<HPAINTBUFFER>(7);
  static inline std::u16string ThemeFile, ColorName;
  static inline std::set<std::u16string> Missing;  // classes that have no theme
  static inline std::set<std::string> Unbound;     // entry points the library lacks
  static inline std::vector<TFakeThemeCall> Backgrounds;
  static inline std::vector<TFakeThemeCall> Calls;  // backgrounds, text and edges, in order
  static inline std::vector<std::u16string> Classes;  // by handle - 1, one for every open
  static inline int Closes = 0;

  static void Reset() {
    Active = true;
    Margins = RECT{2, 2, 2, 2};
    Composition = false;
    PartlyTransparent = false;
    BorderColor.reset();
    Colors = nullptr;
    FillsBackgrounds = true;
    DrawsText = DrawsEdges = false;
    RoundRegions = false;
    TrueSizes.clear();
    MinSizes.clear();
    ParentColor.reset();
    BufferedPaint = false;
    ThemeFile.clear();
    ColorName.clear();
    Missing.clear();
    Unbound.clear();
    Backgrounds.clear();
    Calls.clear();
    Classes.clear();
    Closes = 0;
  }
  // A library that has only the named entry points.
  static void BindOnly(const std::set<std::string>& Names) {
    Unbound.clear();
    for (const char* n : uxThemeEntryNames)
      if (!Names.count(n)) Unbound.insert(n);
    if (!Names.count("DwmIsCompositionEnabled")) Unbound.insert("DwmIsCompositionEnabled");
  }
  // The colour a background of part and state is drawn in.
  static COLORREF PartColor(int Part, int State) { return RGB(10 * Part, 20 * State, 99); }
  static COLORREF FillColor(int Part, int State) { return RGB(Part, State, 201); }

  static HTHEME Open(HWND, const char16_t* C) {
    if (Missing.count(C)) return nullptr;
    Classes.push_back(C);
    return reinterpret_cast<HTHEME>(Classes.size());
  }
  static std::u16string ClassOf(HTHEME T) { return Classes.at(reinterpret_cast<std::size_t>(T) - 1); }
  static HRESULT Close(HTHEME) {
    ++Closes;
    return S_OK;
  }
  static BOOL IsActive() { return Active; }
  static HRESULT Name(char16_t* file, int, char16_t* color, int, char16_t*, int) {
    *std::copy(ThemeFile.begin(), ThemeFile.end(), file) = 0;
    *std::copy(ColorName.begin(), ColorName.end(), color) = 0;
    return S_OK;
  }
  static HRESULT Content(HTHEME, HDC, int, int, const RECT* R, RECT* C) {
    *C = RECT{R->left + Margins.left, R->top + Margins.top, R->right - Margins.right, R->bottom - Margins.bottom};
    return S_OK;
  }
  // Kind 0 asks for the least size, any other for the true one.
  static HRESULT PartSize(HTHEME, HDC, int Part, int, const RECT*, int Kind, SIZE* S) {
    const auto& sizes = Kind == 0 ? MinSizes : TrueSizes;
    const auto it = sizes.find(Part);
    if (it == sizes.end()) return E_FAIL;
    *S = it->second;
    return S_OK;
  }
  static HRESULT Background(HTHEME T, HDC DC, int Part, int State, const RECT* R, const RECT* Clip) {
    Backgrounds.push_back({ClassOf(T), Part, State, *R});
    Calls.push_back({ClassOf(T), Part, State, *R, "background", 0, {}, Clip ? *Clip : RECT{}});
    if (!FillsBackgrounds) return S_OK;
    HBRUSH b = CreateSolidBrush(PartColor(Part, State));
    FillRect(DC, R, b);
    DeleteObject(b);
    return S_OK;
  }
  static HRESULT Edge(HTHEME T, HDC, int Part, int State, const RECT* R, UINT E, UINT F, RECT*) {
    if (!DrawsEdges) return E_FAIL;
    Calls.push_back({ClassOf(T), Part, State, *R, "edge", E * 100 + F});
    return S_OK;
  }
  static HRESULT Region(HTHEME, HDC, int, int, const RECT* R, HRGN* Rgn) {
    if (!RoundRegions) return E_FAIL;
    *Rgn = CreateEllipticRgn(R->left, R->top, R->right, R->bottom);
    return S_OK;
  }
  static BOOL IsPartlyTransparent(HTHEME, int, int) { return PartlyTransparent; }
  static HRESULT Text(HTHEME T, HDC, int Part, int State, const char16_t* S, int, DWORD Flags, DWORD, const RECT* R) {
    if (!DrawsText) return E_FAIL;
    Calls.push_back({ClassOf(T), Part, State, *R, "text", Flags, S});
    return S_OK;
  }
  static HRESULT ParentBackground(HWND W, HDC DC, const RECT* R) {
    if (!ParentColor) return E_FAIL;
    Calls.push_back({.Rect = *R, .Op = "parent background", .Wnd = W, .DC = DC});
    HBRUSH b = CreateSolidBrush(*ParentColor);
    FillRect(DC, R, b);
    DeleteObject(b);
    SelectObject(DC, GetStockObject(SYSTEM_FONT));
    return S_OK;
  }
  static HPAINTBUFFER BeginBuffered(HDC Target, const RECT* R, int Format, void* Params, HDC* PaintDC) {
    Calls.push_back({.Rect = *R, .Op = "begin buffered paint", .Flags = static_cast<DWORD>(Format), .DC = Target,
                     .Params = Params});
    *PaintDC = Target;
    return Buffer;
  }
  static HRESULT EndBuffered(HPAINTBUFFER B, BOOL Update) {
    Calls.push_back({.Op = "end buffered paint", .Flags = static_cast<DWORD>(Update), .Buffer = B});
    return S_OK;
  }
  static HRESULT SetBufferAlpha(HPAINTBUFFER B, const RECT* R, Byte Alpha) {
    Calls.push_back({.Rect = R ? *R : RECT{}, .Op = "buffer alpha", .Flags = Alpha, .Buffer = B});
    return S_OK;
  }
  static HRESULT Color(HTHEME, int Part, int State, int Prop, COLORREF* C) {
    if (Colors) {
      const std::optional<COLORREF> answer = Colors(Part, State, Prop);
      if (!answer) return E_FAIL;
      *C = *answer;
      return S_OK;
    }
    if (Prop == 3801 && BorderColor) {
      *C = *BorderColor;
      return S_OK;
    }
    if (Prop != 3802) return E_FAIL;
    *C = FillColor(Part, State);
    return S_OK;
  }
  static HRESULT DwmEnabled(BOOL* On) {
    *On = Composition;
    return S_OK;
  }

  static void* Lookup(const char* name) {
    const std::string n(name);
    if (Unbound.count(n)) return nullptr;
    if (n == "OpenThemeData") return reinterpret_cast<void*>(&Open);
    if (n == "CloseThemeData") return reinterpret_cast<void*>(&Close);
    if (n == "IsThemeActive") return reinterpret_cast<void*>(&IsActive);
    if (n == "GetCurrentThemeName") return reinterpret_cast<void*>(&Name);
    if (n == "GetThemeBackgroundContentRect") return reinterpret_cast<void*>(&Content);
    if (n == "GetThemeColor") return reinterpret_cast<void*>(&Color);
    if (n == "GetThemePartSize") return reinterpret_cast<void*>(&PartSize);
    if (n == "DrawThemeBackground") return reinterpret_cast<void*>(&Background);
    if (n == "DrawThemeEdge") return reinterpret_cast<void*>(&Edge);
    if (n == "GetThemeBackgroundRegion") return reinterpret_cast<void*>(&Region);
    if (n == "IsThemeBackgroundPartiallyTransparent") return reinterpret_cast<void*>(&IsPartlyTransparent);
    if (n == "DrawThemeText") return reinterpret_cast<void*>(&Text);
    if (n == "DrawThemeParentBackground") return reinterpret_cast<void*>(&ParentBackground);
    if (n == "DwmIsCompositionEnabled") return reinterpret_cast<void*>(&DwmEnabled);
    if (!BufferedPaint) return nullptr;
    if (n == "BeginBufferedPaint") return reinterpret_cast<void*>(&BeginBuffered);
    if (n == "EndBufferedPaint") return reinterpret_cast<void*>(&EndBuffered);
    if (n == "BufferedPaintSetAlpha") return reinterpret_cast<void*>(&SetBufferAlpha);
    return nullptr;
  }
  // Install before the theme units start; settings made after it and before they start (Unbound
  // among them) apply to the binding.
  static void Install() {
    Reset();
    SetThemeLibraryBackend(&Lookup);
  }
  static void Uninstall() {
    SetThemeLibraryBackend(nullptr);
    Reset();
  }
};
