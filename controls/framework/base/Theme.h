#pragma once
// The operating system's visual styles: the theme library's entry points bound by name at start-up,
// thin wrappers over them, a cache of one open theme handle per themed object type, a hidden window
// that hears theme changes and tells listeners, and desktop composition. This platform has no
// theme library: unless a backend is installed (tests do, with a fake), nothing is bound and every
// availability test answers False.
#include <functional>
#include <string>

#include "platform/forms/Controls.h"
#include "platform/rtl/Ole.h"
#include "platform/rtl/Set.h"

using HTHEME = struct HTHEME__*;
using HPAINTBUFFER = struct HPAINTBUFFER__*;
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);

enum TuxThemedObject {
  toButton, toClock, toComboBox, toEdit, toExplorerBar, toHeader, toListBox, toListView, toMenu, toPage,
  toProgress, toRebar, toScrollBar, toSpin, toStartPanel, toStatus, toTab, toTaskBand, toTaskBar, toToolBar,
  toToolTip, toTrackBar, toTrayNotify, toTreeView, toWindow
};
inline constexpr int uxThemedObjectCount = 25;
using TuxThemedObjects = Set<TuxThemedObject>;

struct TuxThemeData {
  HTHEME Handle = nullptr;
  std::u16string ClassName;
};

// The entry points, in the order they are looked up. Those the library wraps have their types; the
// others are only bound.
enum TuxThemeEntry {
  teCloseThemeData, teDrawThemeBackground, teDrawThemeEdge, teDrawThemeIcon, teDrawThemeParentBackground,
  teDrawThemeText, teDrawThemeTextEx, teEnableThemeDialogTexture, teGetCurrentThemeName, teGetThemeAppProperties,
  teGetThemeBackgroundContentRect, teGetThemeBackgroundRegion, teGetThemeBackgroundExtent, teGetThemeBool,
  teGetThemeColor, teGetThemeDocumentationProperty, teGetThemeEnumValue, teGetThemeFilename, teGetThemeFont,
  teGetThemeInt, teGetThemeIntList, teGetThemeMargins, teGetThemeMetric, teGetThemePartSize, teGetThemePosition,
  teGetThemePropertyOrigin, teGetThemeRect, teGetThemeString, teGetThemeSysBool, teGetThemeSysColor,
  teGetThemeSysColorBrush, teGetThemeSysFont, teGetThemeSysInt, teGetThemeSysSize, teGetThemeSysString,
  teGetThemeTextExtent, teGetThemeTextMetrics, teGetWindowTheme, teHitTestThemeBackground, teIsAppThemed,
  teIsThemeActive, teIsThemePartDefined, teIsThemeBackgroundPartiallyTransparent, teIsThemeDialogTextureEnabled,
  teOpenThemeData, teSetThemeAppProperties, teSetWindowTheme, teBufferedPaintInit, teBufferedPaintUnInit,
  teBeginBufferedPaint, teEndBufferedPaint, teBufferedPaintSetAlpha
};
inline constexpr int uxThemeEntryCount = 52;
extern const char* const uxThemeEntryNames[uxThemeEntryCount];

using TOpenThemeData = HTHEME (*)(HWND, const char16_t*);
using TCloseThemeData = HRESULT (*)(HTHEME);
using TDrawThemeBackground = HRESULT (*)(HTHEME, HDC, int, int, const RECT*, const RECT*);
using TDrawThemeText = HRESULT (*)(HTHEME, HDC, int, int, const char16_t*, int, DWORD, DWORD, const RECT*);
using TGetThemeBackgroundContentRect = HRESULT (*)(HTHEME, HDC, int, int, const RECT*, RECT*);
using TGetThemePartSize = HRESULT (*)(HTHEME, HDC, int, int, const RECT*, int, SIZE*);
using TGetThemeBackgroundRegion = HRESULT (*)(HTHEME, HDC, int, int, const RECT*, HRGN*);
using TDrawThemeEdge = HRESULT (*)(HTHEME, HDC, int, int, const RECT*, UINT, UINT, RECT*);
using TIsThemeBackgroundPartiallyTransparent = BOOL (*)(HTHEME, int, int);
using TGetThemeColor = HRESULT (*)(HTHEME, int, int, int, COLORREF*);
using TGetCurrentThemeName = HRESULT (*)(char16_t*, int, char16_t*, int, char16_t*, int);
using TBeginBufferedPaint = HPAINTBUFFER (*)(HDC, const RECT*, int, void*, HDC*);
using TEndBufferedPaint = HRESULT (*)(HPAINTBUFFER, BOOL);
using TBufferedPaintSetAlpha = HRESULT (*)(HPAINTBUFFER, const RECT*, Byte);
using TDrawThemeParentBackground = HRESULT (*)(HWND, HDC, const RECT*);
using TIsThemeActive = BOOL (*)();

// Where the theme library's entry points come from. Without one (this platform) the library counts
// as absent. Install before the theme binding's start-up step runs.
using TuxThemeLibraryLookup = std::function<void*(const char* AName)>;
void SetThemeLibraryBackend(TuxThemeLibraryLookup ALookup);
// Whether the theme library can be loaded at all (a backend is installed).
bool ThemeLibraryAvailable();
// Looks an entry point up in the theme library (null when there is no library or no such entry).
void* LookUpThemeLibraryEntry(const char* AName);

// The operating system version the library's tests see (this platform answers 5.1).
struct TuxOSVersion {
  int Major = 5;
  int Minor = 1;
};
TuxOSVersion uxOSVersion();

bool ThemeLibraryLoaded();
bool RunsOnXPOrLater();
// The bound entry point (null when the library lacks it or is not loaded).
void* ThemeEntryPoint(TuxThemeEntry AEntry);

// Wrappers: the caller checks ThemeLibraryLoaded first (IsThemeActive excepted). An entry point the
// library lacks answers as a failed call: E_FAIL, a null handle or FALSE.
HTHEME OpenThemeData(HWND Wnd, const char16_t* ClassList);
HRESULT CloseThemeData(HTHEME Theme);
HRESULT DrawThemeBackground(HTHEME Theme, HDC DC, int PartId, int StateId, const RECT& Rect, const RECT* ClipRect);
HRESULT DrawThemeText(HTHEME Theme, HDC DC, int PartId, int StateId, const std::u16string& Text, int CharCount,
                      DWORD TextFlags, DWORD TextFlags2, const RECT& Rect);
HRESULT DrawThemeText(HTHEME Theme, HDC DC, int PartId, int StateId, const AnsiString& Text, int CharCount,
                      DWORD TextFlags, DWORD TextFlags2, const RECT& Rect);
HRESULT GetThemeBackgroundContentRect(HTHEME Theme, HDC DC, int PartId, int StateId, const RECT& BoundingRect,
                                      RECT& ContentRect);
HRESULT GetThemePartSize(HTHEME Theme, HDC DC, int PartId, int StateId, const RECT* Rect, int SizeKind, SIZE& Size);
HRESULT GetThemeBackgroundRegion(HTHEME Theme, HDC DC, int PartId, int StateId, const RECT& Rect, HRGN& Region);
HRESULT DrawThemeEdge(HTHEME Theme, HDC DC, int PartId, int StateId, const RECT& DestRect, UINT Edge, UINT Flags,
                      RECT* ContentRect);
BOOL IsThemeBackgroundPartiallyTransparent(HTHEME Theme, int PartId, int StateId);
HRESULT GetThemeColor(HTHEME Theme, int PartId, int StateId, int PropId, COLORREF& Color);
HRESULT GetCurrentThemeName(char16_t* FileName, int MaxNameChars, char16_t* ColorBuff, int MaxColorChars,
                            char16_t* SizeBuff, int MaxSizeChars);
HPAINTBUFFER BeginBufferedPaint(HDC Target, const RECT& Rect, int Format, void* Params, HDC& PaintDC);
HRESULT EndBufferedPaint(HPAINTBUFFER Buffer, BOOL UpdateTarget);
HRESULT BufferedPaintSetAlpha(HPAINTBUFFER Buffer, const RECT* Rect, Byte Alpha);
// Keeps the font selected into DC.
HRESULT DrawThemeParentBackground(HWND Wnd, HDC DC, const RECT* Rect);
BOOL IsThemeActive();

// Theme cache.
bool IsVisualStyleAvailable(TuxThemedObject AObject);
bool ThemesUsableFor(TuxThemedObjects AObjects);
HTHEME ThemeHandleFor(TuxThemedObject AObject, const std::u16string& AClassName = {});
HRESULT ReleaseTheme(TuxThemedObject AObject);
void ReleaseAllThemes();
const TuxThemeData& CachedTheme(TuxThemedObject AObject);

// A listener for theme changes: told while it lives (and only when the library is loaded).
class TuxThemeChangedNotificator : public TObject {
  DECLARE_METACLASS(TuxThemeChangedNotificator, TObject)
 public:
  TuxThemeChangedNotificator();
  ~TuxThemeChangedNotificator() override;
  std::function<void()> OnThemeChanged;
};

// The theme manager's hidden window (null without the library); WM_THEMECHANGED goes there.
HWND ThemeChangeReceiverWindow();

// Desktop composition: never bound below major version 6, so never active here, unless the theme
// backend answers "DwmIsCompositionEnabled".
using TDwmIsCompositionEnabled = HRESULT (*)(BOOL*);
bool BindDesktopComposition();
bool DesktopCompositionBound();
bool CompositionActive();

void InitThemeBindingUnit();
void DoneThemeBindingUnit();
void InitThemeManagerUnit();
void DoneThemeManagerUnit();
void InitDesktopCompositionUnit();
void DoneDesktopCompositionUnit();
