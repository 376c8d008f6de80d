// What reaches the theme library and what comes back, against a library that records its calls: the
// buffered-paint and parent-background wrappers, the themed parent background under a splitter, and
// a theme change reaching a scroll bar.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "controls/framework/base/Theme.h"
#include "controls/framework/control/ScrollBar.h"
#include "controls/framework/splitter/Splitter.h"
#include "platform/forms/Panel.h"

namespace {

constexpr COLORREF kThemeGreen = RGB(10, 200, 30);

struct TLibrary {
  static inline bool Active = true;
  static inline std::set<std::string> Unbound;  // entry points the library lacks
  static inline std::vector<std::string> Calls;
  static inline HWND LastWnd = nullptr;
  static inline HDC LastDC = nullptr;
  static inline RECT LastRect{};
  static inline int LastFormat = 0;
  static inline void* LastParams = nullptr;
  static inline BOOL LastUpdate = FALSE;
  static inline Byte LastAlpha = 0;
  static inline HPAINTBUFFER LastBuffer = nullptr;

  static HTHEME Open(HWND, const char16_t*) { return reinterpret_cast<HTHEME>(1); }
  static HRESULT Close(HTHEME) { return S_OK; }
  static BOOL IsActive() { return Active; }
  // The scroll bar's gripper: at least 20 long, 25 as drawn.
  static HRESULT PartSize(HTHEME, HDC, int Part, int, const RECT*, int Kind, SIZE* S) {
    if (Part != 8 && Part != 9) return E_FAIL;
    *S = Kind == 0 ? SIZE{20, 20} : SIZE{25, 25};
    return S_OK;
  }
  // Paints the rectangle green and leaves another font selected.
  static HRESULT ParentBackground(HWND W, HDC DC, const RECT* R) {
    Calls.push_back("ParentBackground");
    LastWnd = W, LastDC = DC, LastRect = *R;
    HBRUSH green = CreateSolidBrush(kThemeGreen);
    FillRect(DC, R, green);
    DeleteObject(green);
    SelectObject(DC, GetStockObject(SYSTEM_FONT));
    return S_OK;
  }
  static HPAINTBUFFER Begin(HDC Target, const RECT* R, int Format, void* Params, HDC* PaintDC) {
    Calls.push_back("Begin");
    LastDC = Target, LastRect = *R, LastFormat = Format, LastParams = Params;
    *PaintDC = Target;
    return reinterpret_cast<HPAINTBUFFER>(7);
  }
  static HRESULT End(HPAINTBUFFER B, BOOL Update) {
    Calls.push_back("End");
    LastBuffer = B, LastUpdate = Update;
    return S_OK;
  }
  static HRESULT SetAlpha(HPAINTBUFFER B, const RECT* R, Byte Alpha) {
    Calls.push_back("SetAlpha");
    LastBuffer = B, LastRect = *R, LastAlpha = Alpha;
    return S_OK;
  }
  static void* Lookup(const char* AName) {
    const std::string n(AName);
    if (Unbound.count(n)) return nullptr;
    if (n == "OpenThemeData") return reinterpret_cast<void*>(&Open);
    if (n == "CloseThemeData") return reinterpret_cast<void*>(&Close);
    if (n == "IsThemeActive") return reinterpret_cast<void*>(&IsActive);
    if (n == "GetThemePartSize") return reinterpret_cast<void*>(&PartSize);
    if (n == "DrawThemeParentBackground") return reinterpret_cast<void*>(&ParentBackground);
    if (n == "BeginBufferedPaint") return reinterpret_cast<void*>(&Begin);
    if (n == "EndBufferedPaint") return reinterpret_cast<void*>(&End);
    if (n == "BufferedPaintSetAlpha") return reinterpret_cast<void*>(&SetAlpha);
    return nullptr;
  }
};

class ThemeRoadsTest : public FrameworkTest {
 protected:
  // The library as it stands when the units start.
  void Start(bool AActive, std::set<std::string> AUnbound = {}) {
    TLibrary::Active = AActive;
    TLibrary::Unbound = std::move(AUnbound);
    TLibrary::Calls.clear();
    SetThemeLibraryBackend(&TLibrary::Lookup);
    FrameworkTest::SetUp();
  }
  void SetUp() override {}
  void TearDown() override {
    if (FUnits) FrameworkTest::TearDown();
    SetThemeLibraryBackend(nullptr);
  }
};

// A parent that counts its alignment passes.
class TCountingPanel : public TPanel {
 public:
  using TPanel::TPanel;
  int Alignments = 0;

 protected:
  void AlignControls(TControl* AControl, TRect& Rect) override {
    ++Alignments;
    TPanel::AlignControls(AControl, Rect);
  }
};

}  // namespace

// Each wrapper hands its arguments over unchanged and returns what the library answers; an entry the
// library lacks answers as a failed call. The parent-background wrapper keeps the font selected.
TEST_F(ThemeRoadsTest, WrappersPassCallsThroughOrFail) {
  Start(true);
  TBitmap bitmap;
  bitmap.SetSize(40, 30);
  HDC dc = bitmap.Canvas()->Handle();
  LOGFONTA lf{};
  lf.lfHeight = -13;
  HFONT font = CreateFontIndirect(&lf);
  HGDIOBJ before = SelectObject(dc, font);
  const RECT r{3, 4, 30, 20};
  int params = 0;
  HDC paintDC = nullptr;
  HPAINTBUFFER buffer = BeginBufferedPaint(dc, r, 2, &params, paintDC);
  EXPECT_EQ(buffer, reinterpret_cast<HPAINTBUFFER>(7));
  EXPECT_EQ(paintDC, dc);
  EXPECT_TRUE(TLibrary::LastDC == dc && EqualRect(&TLibrary::LastRect, &r) && TLibrary::LastFormat == 2 &&
              TLibrary::LastParams == &params);
  EXPECT_EQ(BufferedPaintSetAlpha(buffer, &r, 200), S_OK);
  EXPECT_EQ(TLibrary::LastAlpha, 200);
  EXPECT_EQ(EndBufferedPaint(buffer, TRUE), S_OK);
  EXPECT_TRUE(TLibrary::LastBuffer == buffer && TLibrary::LastUpdate == TRUE);
  HWND wnd = reinterpret_cast<HWND>(0x1234);
  EXPECT_EQ(DrawThemeParentBackground(wnd, dc, &r), S_OK);
  EXPECT_EQ(TLibrary::LastWnd, wnd);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font);
  EXPECT_EQ(bitmap.Canvas()->Pixels(3, 4), TColor(kThemeGreen));
  EXPECT_EQ(TLibrary::Calls, (std::vector<std::string>{"Begin", "SetAlpha", "End", "ParentBackground"}));
  SelectObject(dc, before);
  DeleteObject(font);
  TearDown();

  Start(true, {"BeginBufferedPaint", "EndBufferedPaint", "BufferedPaintSetAlpha", "DrawThemeParentBackground"});
  HDC untouched = nullptr;
  EXPECT_EQ(BeginBufferedPaint(dc, r, 0, nullptr, untouched), nullptr);
  EXPECT_EQ(EndBufferedPaint(reinterpret_cast<HPAINTBUFFER>(7), TRUE), E_FAIL);
  EXPECT_EQ(BufferedPaintSetAlpha(reinterpret_cast<HPAINTBUFFER>(7), nullptr, 255), E_FAIL);
  EXPECT_EQ(DrawThemeParentBackground(wnd, dc, &r), E_FAIL);
  EXPECT_TRUE(TLibrary::Calls.empty());
}

// A splitter with a native background shows the theme's parent background while themes are on; a
// double-buffered parent is painted under it instead; without themes it fills with its own colour.
TEST_F(ThemeRoadsTest, ASplittersNativeBackgroundComesFromTheThemeOrTheParent) {
  const struct {
    const char* Name;
    bool Active, DoubleBuffered;
    COLORREF Shown;
    bool AsksTheTheme;
  } cases[] = {
      {"themed", true, false, kThemeGreen, true},
      {"double-buffered parent", true, true, RGB(255, 255, 0), false},
      {"no themes", false, false, RGB(255, 0, 0), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Start(c.Active);
    {
      TForm form(nullptr);
      form.SetBorderStyle(bsNone);
      form.SetBounds(50, 50, 200, 150);
      form.SetColor(clYellow);
      form.SetDoubleBuffered(c.DoubleBuffered);
      auto* splitter = new TuiSplitter(&form);
      splitter->SetParent(&form);
      splitter->SetParentColor(false);
      splitter->SetColor(clRed);
      form.Show();
      Host().ProcessMessages();
      const TPoint p = splitter->ClientToScreen(TPoint{3, 40});
      EXPECT_EQ(Host().Pixel(form.Handle(), p.x - 50, p.y - 50), c.Shown);
      const bool asked = !TLibrary::Calls.empty();
      EXPECT_EQ(asked, c.AsksTheTheme);
      if (asked) {
        EXPECT_EQ(TLibrary::LastWnd, splitter->Handle());
        const RECT client = splitter->GetClientRect();
        EXPECT_TRUE(EqualRect(&TLibrary::LastRect, &client));
      }
    }
    TearDown();
  }
}

// Themes switched on while a scroll bar with the native style is shown: the bar measures its thumb
// with the themed painter (the gripper's 25 pixels and 4 more), and its parent lays its controls out
// again.
TEST_F(ThemeRoadsTest, AThemeChangeRemeasuresAScrollBarAndRealignsItsParent) {
  Start(false);
  TForm form(nullptr);
  form.SetBounds(50, 50, 300, 200);
  auto* panel = new TCountingPanel(&form);
  panel->SetParent(&form);
  panel->SetBounds(0, 0, 250, 100);
  auto* bar = new TuiScrollBar(&form);
  bar->SetParent(panel);
  bar->SetBounds(10, 10, 200, bar->GetHeight());
  bar->LookAndFeel()->SetNativeStyle(true);
  bar->SetScrollParams(0, 999, 0, 1, true);
  form.Show();
  Host().ProcessMessages();
  auto thumb = [&] { return bar->ViewInfo()->ThumbRect.right - bar->ViewInfo()->ThumbRect.left; };
  EXPECT_EQ(thumb(), 8);  // the plain painters' minimum
  const int alignments = panel->Alignments;

  TLibrary::Active = true;
  SendMessage(ThemeChangeReceiverWindow(), WM_THEMECHANGED, 0, 0);
  EXPECT_EQ(thumb(), 29);
  EXPECT_GT(panel->Alignments, alignments);
}
