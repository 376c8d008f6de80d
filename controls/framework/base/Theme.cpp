/*
 * Reaches the system's theme functions through pointers fetched by name from an installed backend,
 * and keeps opened theme handles for reuse. The binding, cache, listeners and composition state
 * all live in one ThemeState object. InitThemeBindingUnit must run before InitThemeManagerUnit,
 * which does its work only once Loaded is set; shutdown goes the other way round, because closing
 * handles still needs the bound pointers. Drawing code gets a handle from ThemeHandleFor and
 * passes it to the wrappers. When a theme change reaches the hidden window, the handles are
 * dropped first and the listeners told last.
 */
#include "controls/framework/base/Theme.h"

#include <array>
#include <vector>

#include "platform/forms/Forms.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/StrUtils.h"

DEFINE_METACLASS(TuxThemeChangedNotificator)

const char* const uxThemeEntryNames[uxThemeEntryCount] = {
    "CloseThemeData", "DrawThemeBackground", "DrawThemeEdge", "DrawThemeIcon", "DrawThemeParentBackground",
    "DrawThemeText", "DrawThemeTextEx", "EnableThemeDialogTexture", "GetCurrentThemeName", "GetThemeAppProperties",
    "GetThemeBackgroundContentRect", "GetThemeBackgroundRegion", "GetThemeBackgroundExtent", "GetThemeBool",
    "GetThemeColor", "GetThemeDocumentationProperty", "GetThemeEnumValue", "GetThemeFilename", "GetThemeFont",
    "GetThemeInt", "GetThemeIntList", "GetThemeMargins", "GetThemeMetric", "GetThemePartSize", "GetThemePosition",
    "GetThemePropertyOrigin", "GetThemeRect", "GetThemeString", "GetThemeSysBool", "GetThemeSysColor",
    "GetThemeSysColorBrush", "GetThemeSysFont", "GetThemeSysInt", "GetThemeSysSize", "GetThemeSysString",
    "GetThemeTextExtent", "GetThemeTextMetrics", "GetWindowTheme", "HitTestThemeBackground", "IsAppThemed",
    "IsThemeActive", "IsThemePartDefined", "IsThemeBackgroundPartiallyTransparent", "IsThemeDialogTextureEnabled",
    "OpenThemeData", "SetThemeAppProperties", "SetWindowTheme", "BufferedPaintInit", "BufferedPaintUnInit",
    "BeginBufferedPaint", "EndBufferedPaint", "BufferedPaintSetAlpha"};

namespace {

// Default class names, indexed by TuxThemedObject, so the order must follow that enum.
const char16_t* const kClassNames[uxThemedObjectCount] = {
    u"Button", u"Clock", u"ComboBox", u"Edit", u"ExplorerBar", u"Header", u"ListBox", u"ListView", u"Menu",
    u"Page", u"Progress", u"Rebar", u"ScrollBar", u"Spin", u"StartPanel", u"Status", u"Tab", u"TaskBand",
    u"TaskBar", u"ToolBar", u"ToolTip", u"TrackBar", u"TrayNotify", u"TreeView", u"Window"};

// Declared ahead because TThemeState holds a pointer to it, while its own methods use
// ThemeState().
class TuxThemeChangedEventReceiver;

struct TThemeState {
  TuxThemeLibraryLookup Backend;
  // Set while the entry points are bound. It does not promise that each of them was found, so
  // single entries may still be null.
  bool Loaded = false;
  bool XPOrLater = false;
  std::array<void*, uxThemeEntryCount> Entries{};
  // A remembered answer of IsThemeActive, refreshed at manager start-up and on WM_THEMECHANGED;
  // the cache functions read this instead of asking the library each time.
  bool ThemesActive = false;
  // One slot per object type. A slot can have a class name without a handle: that is how a theme
  // change remembers what to open again.
  std::array<TuxThemeData, uxThemedObjectCount> Cache;
  // Pointers only, not owned: each listener adds itself on construction and removes itself on
  // destruction. The list exists from manager start-up to its shutdown.
  std::unique_ptr<std::vector<TuxThemeChangedNotificator*>> Notificators;
  std::unique_ptr<TuxThemeChangedEventReceiver> Receiver;
  bool CompositionBound = false;
  TDwmIsCompositionEnabled CompositionEntry = nullptr;
};

TThemeState& ThemeState() {
  static TThemeState s;
  return s;
}

template <typename F>
F Entry(TuxThemeEntry e) {
  // Nothing checks that F fits the entry; naming the wrong pair would call the function with a
  // wrong signature.
  return reinterpret_cast<F>(ThemeState().Entries[e]);
}

// Calls an entry point the library may lack (an older library has fewer): a missing one answers
// Missing, as a failed call would.
template <typename F, typename R, typename... A>
R CallEntry(TuxThemeEntry e, R Missing, A... Args) {
  // Arguments are taken by value, so the wrappers pass addresses for rectangles and results. When
  // the entry is missing nothing is written through them, and callers must look at the answer
  // before using an output.
  F f = Entry<F>(e);
  return f != nullptr ? f(Args...) : Missing;
}

// The theme manager's hidden window.
class TuxThemeChangedEventReceiver {
 public:
  // The window's handler captures this, so the object must stay at one address for as long as the
  // window exists.
  TuxThemeChangedEventReceiver() : FWindow(AllocateHWnd([this](TMessage& M) { WndProc(M); })) {}
  ~TuxThemeChangedEventReceiver() {
    // From here on ThemeHandleFor answers null and opens nothing new.
    ThemeState().ThemesActive = false;
    DeallocateHWnd(FWindow);
  }
  HWND Window() const { return FWindow; }

 private:
  void WndProc(TMessage& M) {
    if (M.Msg != WM_THEMECHANGED) {
      M.Result = DefWindowProc(FWindow, M.Msg, M.WParam, M.LParam);
      return;
    }
    try {
      // Handles opened under the old theme must not be used under the new one. The class names
      // survive, so the next ThemeHandleFor opens the same classes again.
      ReleaseAllThemes();
      DefWindowProc(FWindow, M.Msg, M.WParam, M.LParam);
      // Refreshed before the listeners run, so that they can already test for themes and fetch new
      // handles.
      ThemeState().ThemesActive = IsThemeActive();
      M.Result = 0;
      auto* list = ThemeState().Notificators.get();
      const std::size_t count = list ? list->size() : 0;
      // The count is fixed beforehand, so listeners appended by a handler do not prolong the loop;
      // the size is tested again each time because a handler may destroy listeners and shorten the
      // list.
      for (std::size_t i = 0; i < count && list && i < list->size(); ++i)
        if ((*list)[i]->OnThemeChanged) (*list)[i]->OnThemeChanged();
    } catch (...) {
      // Exceptions from listeners are handled here, so that they do not leave through the window
      // procedure.
      if (Application != nullptr) Application->HandleException(nullptr);
    }
  }
  HWND FWindow;
};

// Folds case so that class names can be compared without regard to it: u"Button" and u"BUTTON"
// give the same text.
AnsiString UpperAnsi(const std::u16string& s) {
  AnsiString a;
  for (char16_t c : s) a += c < 0x80 ? static_cast<char>(c) : '?';
  return UpperCase(a);
}

}  // namespace

// Only stores the lookup. Pointers already bound stay as they are until InitThemeBindingUnit runs
// again.
void SetThemeLibraryBackend(TuxThemeLibraryLookup ALookup) { ThemeState().Backend = std::move(ALookup); }
bool ThemeLibraryAvailable() { return static_cast<bool>(ThemeState().Backend); }
// Asks the backend afresh and works before binding, unlike ThemeEntryPoint, which reads the bound
// table.
void* LookUpThemeLibraryEntry(const char* AName) { return ThemeState().Backend ? ThemeState().Backend(AName) : nullptr; }

TuxOSVersion uxOSVersion() { return TuxOSVersion{}; }

bool ThemeLibraryLoaded() { return ThemeState().Loaded; }
bool RunsOnXPOrLater() { return ThemeState().XPOrLater; }
void* ThemeEntryPoint(TuxThemeEntry AEntry) { return ThemeState().Entries[AEntry]; }

HTHEME OpenThemeData(HWND Wnd, const char16_t* ClassList) {
  return CallEntry<TOpenThemeData>(teOpenThemeData, HTHEME{}, Wnd, ClassList);
}
HRESULT CloseThemeData(HTHEME Theme) { return CallEntry<TCloseThemeData>(teCloseThemeData, E_FAIL, Theme); }
HRESULT DrawThemeBackground(HTHEME Theme, HDC DC, int PartId, int StateId, const RECT& Rect, const RECT* ClipRect) {
  return CallEntry<TDrawThemeBackground>(teDrawThemeBackground, E_FAIL, Theme, DC, PartId, StateId, &Rect, ClipRect);
}
HRESULT DrawThemeText(HTHEME Theme, HDC DC, int PartId, int StateId, const std::u16string& Text, int CharCount,
                      DWORD TextFlags, DWORD TextFlags2, const RECT& Rect) {
  return CallEntry<TDrawThemeText>(teDrawThemeText, E_FAIL, Theme, DC, PartId, StateId, Text.c_str(), CharCount,
                                   TextFlags, TextFlags2, &Rect);
}
HRESULT DrawThemeText(HTHEME Theme, HDC DC, int PartId, int StateId, const AnsiString& Text, int CharCount,
                      DWORD TextFlags, DWORD TextFlags2, const RECT& Rect) {
  // CharCount is passed on unchanged, so it must fit the widened text.
  return DrawThemeText(Theme, DC, PartId, StateId, AnsiToWide(Text), CharCount, TextFlags, TextFlags2, Rect);
}
HRESULT GetThemeBackgroundContentRect(HTHEME Theme, HDC DC, int PartId, int StateId, const RECT& BoundingRect,
                                      RECT& ContentRect) {
  return CallEntry<TGetThemeBackgroundContentRect>(teGetThemeBackgroundContentRect, E_FAIL, Theme, DC, PartId, StateId,
                                                   &BoundingRect, &ContentRect);
}
HRESULT GetThemePartSize(HTHEME Theme, HDC DC, int PartId, int StateId, const RECT* Rect, int SizeKind, SIZE& Size) {
  return CallEntry<TGetThemePartSize>(teGetThemePartSize, E_FAIL, Theme, DC, PartId, StateId, Rect, SizeKind, &Size);
}
HRESULT GetThemeBackgroundRegion(HTHEME Theme, HDC DC, int PartId, int StateId, const RECT& Rect, HRGN& Region) {
  return CallEntry<TGetThemeBackgroundRegion>(teGetThemeBackgroundRegion, E_FAIL, Theme, DC, PartId, StateId, &Rect,
                                              &Region);
}
HRESULT DrawThemeEdge(HTHEME Theme, HDC DC, int PartId, int StateId, const RECT& DestRect, UINT Edge, UINT Flags,
                      RECT* ContentRect) {
  return CallEntry<TDrawThemeEdge>(teDrawThemeEdge, E_FAIL, Theme, DC, PartId, StateId, &DestRect, Edge, Flags,
                                   ContentRect);
}
BOOL IsThemeBackgroundPartiallyTransparent(HTHEME Theme, int PartId, int StateId) {
  return CallEntry<TIsThemeBackgroundPartiallyTransparent>(teIsThemeBackgroundPartiallyTransparent, BOOL{FALSE}, Theme,
                                                           PartId, StateId);
}
HRESULT GetThemeColor(HTHEME Theme, int PartId, int StateId, int PropId, COLORREF& Color) {
  return CallEntry<TGetThemeColor>(teGetThemeColor, E_FAIL, Theme, PartId, StateId, PropId, &Color);
}
HRESULT GetCurrentThemeName(char16_t* FileName, int MaxNameChars, char16_t* ColorBuff, int MaxColorChars,
                            char16_t* SizeBuff, int MaxSizeChars) {
  return CallEntry<TGetCurrentThemeName>(teGetCurrentThemeName, E_FAIL, FileName, MaxNameChars, ColorBuff, MaxColorChars,
                                         SizeBuff, MaxSizeChars);
}
HPAINTBUFFER BeginBufferedPaint(HDC Target, const RECT& Rect, int Format, void* Params, HDC& PaintDC) {
  // A null buffer means PaintDC may not have been set, so test the result before drawing into it.
  return CallEntry<TBeginBufferedPaint>(teBeginBufferedPaint, HPAINTBUFFER{}, Target, &Rect, Format, Params, &PaintDC);
}
HRESULT EndBufferedPaint(HPAINTBUFFER Buffer, BOOL UpdateTarget) {
  return CallEntry<TEndBufferedPaint>(teEndBufferedPaint, E_FAIL, Buffer, UpdateTarget);
}
HRESULT BufferedPaintSetAlpha(HPAINTBUFFER Buffer, const RECT* Rect, Byte Alpha) {
  return CallEntry<TBufferedPaintSetAlpha>(teBufferedPaintSetAlpha, E_FAIL, Buffer, Rect, Alpha);
}
HRESULT DrawThemeParentBackground(HWND Wnd, HDC DC, const RECT* Rect) {
  // Painting the parent may leave another font selected in DC; the current one is noted here and
  // put back after the call, whether that succeeded or not.
  HGDIOBJ font = GetCurrentObject(DC, OBJ_FONT);
  HRESULT r = CallEntry<TDrawThemeParentBackground>(teDrawThemeParentBackground, E_FAIL, Wnd, DC, Rect);
  SelectObject(DC, font);
  return r;
}
BOOL IsThemeActive() {
  auto f = Entry<TIsThemeActive>(teIsThemeActive);
  // Tests for null itself, so it can be called with no library bound and then answers FALSE.
  return f != nullptr && f();
}

// ---- theme cache ----

bool IsVisualStyleAvailable(TuxThemedObject AObject) {
  // Not a pure test: the first successful call opens the theme and leaves its handle in the cache.
  return ThemeState().ThemesActive && ThemeState().Loaded && ThemeHandleFor(AObject) != nullptr;
}

bool ThemesUsableFor(TuxThemedObjects AObjects) {
  if (!ThemeState().ThemesActive || !ThemeState().Loaded) return false;
  for (int i = 0; i < uxThemedObjectCount; ++i) {
    auto o = static_cast<TuxThemedObject>(i);
    // One type that cannot be opened fails the whole set. An empty set asks only whether themes
    // are loaded and active, which is how ReleaseTheme uses it.
    if (AObjects.Contains(o) && ThemeHandleFor(o) == nullptr) return false;
  }
  return true;
}

// Returns the cached handle when it fits, otherwise opens one. The cache keeps ownership, so
// callers must not close the handle, and must not hold on to it across a theme change or a request
// for another class name.
HTHEME ThemeHandleFor(TuxThemedObject AObject, const std::u16string& AClassName) {
  auto& s = ThemeState();
  if (!s.ThemesActive || !s.Loaded) return nullptr;
  TuxThemeData& d = s.Cache[AObject];
  if (d.Handle != nullptr) {
    // Without a name any open handle of this type will do, even one opened under a special class
    // name.
    if (AClassName.empty() || UpperAnsi(AClassName) == UpperAnsi(d.ClassName)) return d.Handle;
    ReleaseTheme(AObject);
  }
  // The name asked for comes first, then the one remembered from before a theme change, then the
  // default. If toButton was opened as u"Explorer::Button", a call without a name after the change
  // opens that class again, not u"Button".
  std::u16string name = !AClassName.empty() ? AClassName : !d.ClassName.empty() ? d.ClassName : kClassNames[AObject];
  d.Handle = OpenThemeData(nullptr, name.c_str());
  if (d.Handle != nullptr) d.ClassName = name;
  else d.ClassName.clear();
  // A failed open is not remembered: the slot stays empty and the next call tries again, starting
  // from the default name unless one is given.
  return d.Handle;
}

HRESULT ReleaseTheme(TuxThemedObject AObject) {
  // Answers 1 and leaves the slot alone when themes are off or not loaded; 0 further down means
  // there was nothing to close.
  if (!ThemesUsableFor({})) return 1;
  TuxThemeData& d = ThemeState().Cache[AObject];
  if (d.Handle == nullptr) return 0;
  HRESULT r = CloseThemeData(d.Handle);
  d.Handle = nullptr;
  // Forgets the class name as well, so the next open without a name uses the default, unlike after
  // ReleaseAllThemes.
  d.ClassName.clear();
  return r;
}

void ReleaseAllThemes() {
  for (auto& d : ThemeState().Cache) {
    // Tests Loaded and not ThemesActive: at shutdown ThemesActive is already false, and handles
    // still open have to be closed all the same.
    if (d.Handle != nullptr && ThemeState().Loaded) CloseThemeData(d.Handle);
    d.Handle = nullptr;
  }
}

const TuxThemeData& CachedTheme(TuxThemedObject AObject) { return ThemeState().Cache[AObject]; }

TuxThemeChangedNotificator::TuxThemeChangedNotificator() {
  // Joins only when the manager is running; a listener made before InitThemeManagerUnit is not
  // added later.
  if (ThemeState().Loaded && ThemeState().Notificators) ThemeState().Notificators->push_back(this);
}

TuxThemeChangedNotificator::~TuxThemeChangedNotificator() {
  // The list may be gone by now, as a listener can outlive DoneThemeManagerUnit.
  if (ThemeState().Loaded && ThemeState().Notificators) std::erase(*ThemeState().Notificators, this);
}

HWND ThemeChangeReceiverWindow() { return ThemeState().Receiver ? ThemeState().Receiver->Window() : nullptr; }

// ---- desktop composition ----

bool BindDesktopComposition() {
  // A backend that answers the composition test stands for a newer system (tests use it).
  auto& s = ThemeState();
  // Asks the backend directly, so composition can be bound even when the theme entry points are
  // not.
  s.CompositionEntry = s.Backend ? reinterpret_cast<TDwmIsCompositionEnabled>(s.Backend("DwmIsCompositionEnabled"))
                                 : nullptr;
  if (s.CompositionEntry) return true;
  // Composition came with version 6; on older systems its library is never touched. On a newer one
  // the platform has no composition library to load either.
  if (uxOSVersion().Major <= 5) return false;
  return false;
}
bool DesktopCompositionBound() { return ThemeState().CompositionBound; }
bool CompositionActive() {
  auto& s = ThemeState();
  if (!s.CompositionBound || s.CompositionEntry == nullptr) return false;
  BOOL enabled = FALSE;
  // Asked anew on each call; both a successful call and a true answer are needed.
  return s.CompositionEntry(&enabled) == S_OK && enabled;
}

// ---- start-up ----

void InitThemeBindingUnit() {
  auto& s = ThemeState();
  const TuxOSVersion v = uxOSVersion();
  // Version 5.0 gives False, 5.1 and 6.0 give True.
  s.XPOrLater = v.Major > 5 || (v.Major == 5 && v.Minor != 0);
  // InitCommonControls has nothing to do here: the platform's controls are always registered.
  if (!s.XPOrLater || !s.Backend) return;
  s.Loaded = true;
  // Name i fills entry i, so uxThemeEntryNames and TuxThemeEntry must keep the same order; a name
  // the backend does not know leaves null, which CallEntry handles.
  for (int i = 0; i < uxThemeEntryCount; ++i) s.Entries[i] = s.Backend(uxThemeEntryNames[i]);
}

void DoneThemeBindingUnit() {
  auto& s = ThemeState();
  // Comes after DoneThemeManagerUnit: with the table emptied, CloseThemeData could no longer reach
  // the library, and that shutdown step is skipped once Loaded is false.
  s.Entries.fill(nullptr);
  s.Loaded = false;
}

void InitThemeManagerUnit() {
  auto& s = ThemeState();
  for (auto& d : s.Cache) d = TuxThemeData{};
  if (!s.Loaded) return;
  // Needs the bound entries; with no library the step has already returned and ThemesActive stays
  // as it was.
  s.ThemesActive = IsThemeActive();
  s.Receiver = std::make_unique<TuxThemeChangedEventReceiver>();
  s.Notificators = std::make_unique<std::vector<TuxThemeChangedNotificator*>>();
}

void DoneThemeManagerUnit() {
  auto& s = ThemeState();
  if (s.Loaded) {
    // The window goes first, so no theme change can arrive while the handles and the list are
    // taken down.
    s.Receiver.reset();
    ReleaseAllThemes();
    s.Notificators.reset();
  }
  s.ThemesActive = false;
  // Clears the remembered class names too, which ReleaseAllThemes keeps.
  for (auto& d : s.Cache) d = TuxThemeData{};
}

void InitDesktopCompositionUnit() { ThemeState().CompositionBound = BindDesktopComposition(); }
void DoneDesktopCompositionUnit() {
  ThemeState().CompositionBound = false;
  ThemeState().CompositionEntry = nullptr;
}
