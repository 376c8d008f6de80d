#include <gtest/gtest.h>

#include <map>
#include <string>

#include "FakeTheme.h"
#include "controls/framework/base/EarlyTheme.h"
#include "controls/framework/base/Theme.h"
#include "support/HeadlessForms.h"

namespace {

// The library, when there is one, has only the three entry points the manager cannot do without,
// starts with themes switched off by the user, and has no theme for "Clock"; handles are numbered
// by opening.
class ThemeTest : public HeadlessFormsTest {
 protected:
  void Start(bool withLibrary) {
    if (withLibrary) {
      TFakeTheme::Install();
      TFakeTheme::BindOnly({"OpenThemeData", "CloseThemeData", "IsThemeActive"});
      TFakeTheme::Active = false;
      TFakeTheme::Missing = {u"Clock"};
    } else {
      TFakeTheme::Uninstall();
    }
    InitThemeBindingUnit();
    InitThemeManagerUnit();
  }
  void TearDown() override {
    DoneThemeManagerUnit();
    DoneThemeBindingUnit();
    TFakeTheme::Uninstall();
    HeadlessFormsTest::TearDown();
  }
  static int Opened() { return static_cast<int>(TFakeTheme::Classes.size()); }
};

TEST_F(ThemeTest, WithoutTheLibraryNothingIsThemed) {
  Start(false);
  EXPECT_TRUE(RunsOnXPOrLater());
  EXPECT_FALSE(ThemeLibraryLoaded());
  EXPECT_FALSE(IsVisualStyleAvailable(toButton));
  EXPECT_FALSE(ThemesUsableFor({}));
  EXPECT_EQ(ThemeHandleFor(toButton), nullptr);
  EXPECT_FALSE(IsThemeActive());
  EXPECT_EQ(ThemeChangeReceiverWindow(), nullptr);
  int calls = 0;
  TuxThemeChangedNotificator n;
  n.OnThemeChanged = [&] { ++calls; };
  EXPECT_EQ(calls, 0);
  InitDesktopCompositionUnit();
  EXPECT_FALSE(DesktopCompositionBound());
  EXPECT_FALSE(CompositionActive());
}

// The early unit's lookups: "not available" without the library; with it, the seven names it asks
// for, found or not as the library has them, and gone with the unit.
TEST_F(ThemeTest, EarlyLookupsFollowTheLibrary) {
  Start(false);
  InitEarlyThemeUnit();
  EXPECT_FALSE(EarlyThemeLibraryLoaded());
  for (int i = 0; i < uxEarlyThemeEntryCount; ++i)
    EXPECT_EQ(EarlyThemeEntry(static_cast<TuxEarlyThemeEntry>(i)), nullptr) << uxEarlyThemeEntryNames[i];
  DoneEarlyThemeUnit();

  Start(true);
  InitEarlyThemeUnit();
  EXPECT_TRUE(EarlyThemeLibraryLoaded());
  EXPECT_EQ(EarlyThemeEntry(eteOpenThemeData), reinterpret_cast<void*>(&TFakeTheme::Open));
  EXPECT_EQ(EarlyThemeEntry(eteCloseThemeData), reinterpret_cast<void*>(&TFakeTheme::Close));
  EXPECT_EQ(EarlyThemeEntry(eteIsThemeActive), reinterpret_cast<void*>(&TFakeTheme::IsActive));
  for (auto e : {eteDrawThemeBackground, eteDrawThemeEdge, eteGetThemeSysSize, eteIsAppThemed})
    EXPECT_EQ(EarlyThemeEntry(e), nullptr) << uxEarlyThemeEntryNames[e];
  DoneEarlyThemeUnit();
  EXPECT_FALSE(EarlyThemeLibraryLoaded());
  EXPECT_EQ(EarlyThemeEntry(eteOpenThemeData), nullptr);
}

TEST_F(ThemeTest, ThemeChangeSwitchesThemesOnAndTellsEveryListenerOnce) {
  Start(true);
  EXPECT_TRUE(ThemeLibraryLoaded());
  for (int i = 0; i < uxThemeEntryCount; ++i)
    EXPECT_EQ(ThemeEntryPoint(static_cast<TuxThemeEntry>(i)) != nullptr,
              i == teOpenThemeData || i == teCloseThemeData || i == teIsThemeActive);
  EXPECT_FALSE(ThemesUsableFor({}));  // switched off by the user
  int first = 0, second = 0;
  auto a = std::make_unique<TuxThemeChangedNotificator>();
  auto b = std::make_unique<TuxThemeChangedNotificator>();
  a->OnThemeChanged = [&] { ++first; };
  b->OnThemeChanged = [&] { ++second; };
  TFakeTheme::Active = true;
  EXPECT_EQ(SendMessage(ThemeChangeReceiverWindow(), WM_THEMECHANGED, 0, 0), 0);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_TRUE(ThemesUsableFor({}));
  b.reset();
  SendMessage(ThemeChangeReceiverWindow(), WM_THEMECHANGED, 0, 0);
  EXPECT_EQ(first, 2);
}

TEST_F(ThemeTest, HandlesAreCachedPerObjectAndReopenedAfterAChange) {
  Start(true);
  TFakeTheme::Active = true;
  SendMessage(ThemeChangeReceiverWindow(), WM_THEMECHANGED, 0, 0);
  HTHEME h = ThemeHandleFor(toButton);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(ThemeHandleFor(toButton), h);
  EXPECT_EQ(ThemeHandleFor(toButton, u"BUTTON"), h);  // same name in other letter case
  EXPECT_EQ(Opened(), 1);
  HTHEME other = ThemeHandleFor(toButton, u"Edit");
  EXPECT_NE(other, h);
  EXPECT_EQ(TFakeTheme::Closes, 1);
  SendMessage(ThemeChangeReceiverWindow(), WM_THEMECHANGED, 0, 0);
  EXPECT_EQ(TFakeTheme::Closes, 2);
  EXPECT_EQ(CachedTheme(toButton).Handle, nullptr);
  ThemeHandleFor(toButton);
  EXPECT_EQ(TFakeTheme::Classes.back(), u"Edit");  // the class name last used for it
  // A set stops at the first type whose theme cannot be opened.
  const int opened = Opened();
  EXPECT_FALSE(ThemesUsableFor({toClock, toEdit}));
  EXPECT_EQ(Opened(), opened);
  EXPECT_TRUE(ThemesUsableFor({toEdit, toHeader}));
  EXPECT_EQ(ReleaseTheme(toClock), 0);
  EXPECT_EQ(ReleaseTheme(toEdit), S_OK);
}

}  // namespace
