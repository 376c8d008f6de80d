#include <gtest/gtest.h>

#include <map>
#include <string>

#include "controls/framework/base/EarlyTheme.h"
#include "controls/framework/base/Theme.h"
#include "support/HeadlessForms.h"

namespace {

// A fake theme library: themes open for every class but "Clock", handles are numbered.
struct TFakeThemes {
  static inline bool Active = false;
  static inline int Opened = 0, Closed = 0;
  static inline std::u16string LastClass;
  static HTHEME Open(HWND, const char16_t* cls) {
    if (std::u16string(cls) == u"Clock") return nullptr;
    LastClass = cls;
    return reinterpret_cast<HTHEME>(static_cast<std::uintptr_t>(++Opened));
  }
  static HRESULT Close(HTHEME) {
    ++Closed;
    return S_OK;
  }
  static BOOL IsActive() { return Active; }
};

class ThemeTest : public HeadlessFormsTest {
 protected:
  void Start(bool withLibrary) {
    TFakeThemes::Active = false;
    TFakeThemes::Opened = TFakeThemes::Closed = 0;
    if (withLibrary)
      SetThemeLibraryBackend([](const char* name) -> void* {
        const std::string n = name;
        if (n == "OpenThemeData") return reinterpret_cast<void*>(&TFakeThemes::Open);
        if (n == "CloseThemeData") return reinterpret_cast<void*>(&TFakeThemes::Close);
        if (n == "IsThemeActive") return reinterpret_cast<void*>(&TFakeThemes::IsActive);
        return nullptr;
      });
    else SetThemeLibraryBackend(nullptr);
    InitThemeBindingUnit();
    InitThemeManagerUnit();
  }
  void TearDown() override {
    DoneThemeManagerUnit();
    DoneThemeBindingUnit();
    SetThemeLibraryBackend(nullptr);
    HeadlessFormsTest::TearDown();
  }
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
  EXPECT_EQ(EarlyThemeEntry(eteOpenThemeData), reinterpret_cast<void*>(&TFakeThemes::Open));
  EXPECT_EQ(EarlyThemeEntry(eteCloseThemeData), reinterpret_cast<void*>(&TFakeThemes::Close));
  EXPECT_EQ(EarlyThemeEntry(eteIsThemeActive), reinterpret_cast<void*>(&TFakeThemes::IsActive));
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
  TFakeThemes::Active = true;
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
  TFakeThemes::Active = true;
  SendMessage(ThemeChangeReceiverWindow(), WM_THEMECHANGED, 0, 0);
  HTHEME h = ThemeHandleFor(toButton);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(ThemeHandleFor(toButton), h);
  EXPECT_EQ(ThemeHandleFor(toButton, u"BUTTON"), h);  // same name in other letter case
  EXPECT_EQ(TFakeThemes::Opened, 1);
  HTHEME other = ThemeHandleFor(toButton, u"Edit");
  EXPECT_NE(other, h);
  EXPECT_EQ(TFakeThemes::Closed, 1);
  SendMessage(ThemeChangeReceiverWindow(), WM_THEMECHANGED, 0, 0);
  EXPECT_EQ(TFakeThemes::Closed, 2);
  EXPECT_EQ(CachedTheme(toButton).Handle, nullptr);
  ThemeHandleFor(toButton);
  EXPECT_EQ(TFakeThemes::LastClass, u"Edit");  // the class name last used for it
  // A set stops at the first type whose theme cannot be opened.
  const int opened = TFakeThemes::Opened;
  EXPECT_FALSE(ThemesUsableFor({toClock, toEdit}));
  EXPECT_EQ(TFakeThemes::Opened, opened);
  EXPECT_TRUE(ThemesUsableFor({toEdit, toHeader}));
  EXPECT_EQ(ReleaseTheme(toClock), 0);
  EXPECT_EQ(ReleaseTheme(toEdit), S_OK);
}

}  // namespace
