// What reaches the theme library and what comes back, against a library that records its calls: the
// buffered-paint and parent-background wrappers, the themed parent background under a splitter, and
// a theme change reaching a scroll bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "FakeTheme.h"
#include "FrameworkFixture.h"
#include "controls/framework/base/Theme.h"
#include "controls/framework/control/ScrollBar.h"
#include "controls/framework/splitter/Splitter.h"
#include "platform/forms/Panel.h"

namespace {

constexpr COLORREF kThemeGreen = RGB(10, 200, 30);

class ThemeRoadsTest : public FrameworkTest {
 protected:
  // The library as it stands when the units start: no drawing entry points but the parent
  // background (drawn green) and buffered painting, and of the sizes only the scroll bar's gripper,
  // at least 20 long and 25 as drawn. AUnbound takes entry points away from that.
  void Start(bool AActive, const std::set<std::string>& AUnbound = {}) {
    TFakeTheme::Install();
    std::set<std::string> bound{"OpenThemeData", "CloseThemeData", "IsThemeActive", "GetThemePartSize",
                                "DrawThemeParentBackground", "BeginBufferedPaint", "EndBufferedPaint",
                                "BufferedPaintSetAlpha"};
    for (const std::string& n : AUnbound) bound.erase(n);
    TFakeTheme::BindOnly(bound);
    TFakeTheme::Active = AActive;
    TFakeTheme::BufferedPaint = true;
    TFakeTheme::ParentColor = kThemeGreen;
    for (int part : {8, 9}) {
      TFakeTheme::MinSizes[part] = SIZE{20, 20};
      TFakeTheme::TrueSizes[part] = SIZE{25, 25};
    }
    FrameworkTest::SetUp();
  }
  void SetUp() override {}
  void TearDown() override {
    if (FUnits) FrameworkTest::TearDown();
    TFakeTheme::Uninstall();
  }
  // The last call the library recorded (an empty one when there is none).
  static TFakeThemeCall Last() { return TFakeTheme::Calls.empty() ? TFakeThemeCall{} : TFakeTheme::Calls.back(); }
  static std::vector<std::string> Ops() {
    std::vector<std::string> ops;
    for (const TFakeThemeCall& c : TFakeTheme::Calls) ops.push_back(c.Op);
    return ops;
  }
  // The last parent background drawn, or nullptr.
  static const TFakeThemeCall* LastParentBackground() {
    const auto it = std::find_if(TFakeTheme::Calls.rbegin(), TFakeTheme::Calls.rend(),
                                 [](const TFakeThemeCall& c) { return c.Op == "parent background"; });
    return it == TFakeTheme::Calls.rend() ? nullptr : &*it;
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
  const TFakeThemeCall begun = Last();
  EXPECT_TRUE(begun.DC == dc && EqualRect(&begun.Rect, &r) && begun.Flags == 2 && begun.Params == &params);
  EXPECT_EQ(BufferedPaintSetAlpha(buffer, &r, 200), S_OK);
  EXPECT_EQ(Last().Flags, 200u);
  EXPECT_EQ(EndBufferedPaint(buffer, TRUE), S_OK);
  EXPECT_TRUE(Last().Buffer == buffer && Last().Flags == TRUE);
  HWND wnd = reinterpret_cast<HWND>(0x1234);
  EXPECT_EQ(DrawThemeParentBackground(wnd, dc, &r), S_OK);
  EXPECT_EQ(Last().Wnd, wnd);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font);
  EXPECT_EQ(bitmap.Canvas()->Pixels(3, 4), TColor(kThemeGreen));
  EXPECT_EQ(Ops(), (std::vector<std::string>{"begin buffered paint", "buffer alpha", "end buffered paint",
                                             "parent background"}));
  SelectObject(dc, before);
  DeleteObject(font);
  TearDown();

  Start(true, {"BeginBufferedPaint", "EndBufferedPaint", "BufferedPaintSetAlpha", "DrawThemeParentBackground"});
  HDC untouched = nullptr;
  EXPECT_EQ(BeginBufferedPaint(dc, r, 0, nullptr, untouched), nullptr);
  EXPECT_EQ(EndBufferedPaint(reinterpret_cast<HPAINTBUFFER>(7), TRUE), E_FAIL);
  EXPECT_EQ(BufferedPaintSetAlpha(reinterpret_cast<HPAINTBUFFER>(7), nullptr, 255), E_FAIL);
  EXPECT_EQ(DrawThemeParentBackground(wnd, dc, &r), E_FAIL);
  EXPECT_TRUE(TFakeTheme::Calls.empty());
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
      const bool asked = !TFakeTheme::Calls.empty();
      EXPECT_EQ(asked, c.AsksTheTheme);
      if (asked) {
        const TFakeThemeCall* drawn = LastParentBackground();
        ASSERT_NE(drawn, nullptr);
        EXPECT_EQ(drawn->Wnd, splitter->Handle());
        const RECT client = splitter->GetClientRect();
        EXPECT_TRUE(EqualRect(&drawn->Rect, &client));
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

  TFakeTheme::Active = true;
  SendMessage(ThemeChangeReceiverWindow(), WM_THEMECHANGED, 0, 0);
  EXPECT_EQ(thumb(), 29);
  EXPECT_GT(panel->Alignments, alignments);
}
