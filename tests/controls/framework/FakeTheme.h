#pragma once
// A small theme library for the controls' native branches: every class opens, content rectangles
// are the bounds less configurable margins, backgrounds are drawn as solid fills of a colour coded
// by part and state (and recorded), fill colour 3802 is coded by part and state, border colour 3801
// is answered once a test sets one, and desktop composition can be answered on.
#include <optional>
#include <string>
#include <vector>

#include "controls/framework/base/Theme.h"
#include "platform/gdi/Gdi.h"

struct TFakeThemeCall {
  std::u16string Class;
  int Part, State;
  RECT Rect;
};

struct TFakeTheme {
  static inline RECT Margins{2, 2, 2, 2};  // left, top, right, bottom
  static inline bool Composition = false;
  static inline bool PartlyTransparent = false;
  static inline std::optional<COLORREF> BorderColor;
  static inline std::vector<TFakeThemeCall> Backgrounds;
  static inline std::vector<std::u16string> Classes;  // by handle - 1

  static void Reset() {
    Margins = RECT{2, 2, 2, 2};
    Composition = false;
    PartlyTransparent = false;
    BorderColor.reset();
    Backgrounds.clear();
    Classes.clear();
  }
  // The colour a background of part and state is drawn in.
  static COLORREF PartColor(int Part, int State) { return RGB(10 * Part, 20 * State, 99); }
  static COLORREF FillColor(int Part, int State) { return RGB(Part, State, 201); }

  static HTHEME Open(HWND, const char16_t* C) {
    Classes.push_back(C);
    return reinterpret_cast<HTHEME>(Classes.size());
  }
  static std::u16string ClassOf(HTHEME T) { return Classes.at(reinterpret_cast<std::size_t>(T) - 1); }
  static HRESULT Close(HTHEME) { return S_OK; }
  static BOOL IsActive() { return TRUE; }
  static HRESULT Name(char16_t* file, int, char16_t* color, int, char16_t*, int) {
    file[0] = color[0] = 0;
    return S_OK;
  }
  static HRESULT Content(HTHEME, HDC, int, int, const RECT* R, RECT* C) {
    *C = RECT{R->left + Margins.left, R->top + Margins.top, R->right - Margins.right, R->bottom - Margins.bottom};
    return S_OK;
  }
  static HRESULT PartSize(HTHEME, HDC, int, int, const RECT*, int, SIZE*) { return E_FAIL; }
  static HRESULT Background(HTHEME T, HDC DC, int Part, int State, const RECT* R, const RECT*) {
    Backgrounds.push_back({ClassOf(T), Part, State, *R});
    HBRUSH b = CreateSolidBrush(PartColor(Part, State));
    FillRect(DC, R, b);
    DeleteObject(b);
    return S_OK;
  }
  static HRESULT Edge(HTHEME, HDC, int, int, const RECT*, UINT, UINT, RECT*) { return E_FAIL; }
  static HRESULT Region(HTHEME, HDC, int, int, const RECT*, HRGN*) { return E_FAIL; }
  static BOOL IsPartlyTransparent(HTHEME, int, int) { return PartlyTransparent; }
  static HRESULT Text(HTHEME, HDC, int, int, const char16_t*, int, DWORD, DWORD, const RECT*) { return E_FAIL; }
  static HRESULT ParentBackground(HWND, HDC, const RECT*) { return E_FAIL; }
  static HRESULT Color(HTHEME, int Part, int State, int Prop, COLORREF* C) {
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

  // Install before the theme units start.
  static void Install() {
    Reset();
    SetThemeLibraryBackend([](const char* name) -> void* {
      const std::string n(name);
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
      return nullptr;
    });
  }
  static void Uninstall() {
    SetThemeLibraryBackend(nullptr);
    Reset();
  }
};
