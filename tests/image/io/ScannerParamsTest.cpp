// Scanner settings: their defaults come back on a reset, and going they shut TWAIN down: the
// proxy window destroyed, the source manager's library given back, each step in the debug log.
#include <dlfcn.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "image/io/TIEImageIO.h"
#include "image/model/core/IEDebugLog.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/WinUser.h"
#include "support/HeadlessForms.h"

namespace {

// Each setting is first moved off its default, so the checks after Reset can't pass on values that
// were never touched.
TEST(ScannerParamsTest, ComponentOwnsSettingsThatResetToTheirDefaults) {
  TIEImageIO io(nullptr);
  TIETWainParams& p = io.ScannerParams();
  EXPECT_EQ(p.Owner, &io);
  p.Sources.push_back({1, 2, 3});
  p.SourceListValid = true;
  p.SelectedSource = 2;
  const double d = 1.5;
  p.DoubleCapabilities[3]->Add(&d);
  const Integer i = 7;
  p.IntegerCapabilities[1]->Add(&i);
  p.CapabilitiesValid = true;
  p.Gamma = 1.0;
  p.UnsetValues = {3, 4};
  p.Frame.fill(9);
  p.FrameEnabled = true;
  p.Flags.fill(true);
  p.Texts[2] = "x";
  p.LastError = 5;
  p.LastErrorText = "e";
  int marker = 0;
  // The address of a local stands in as a handle that is easily recognised; it is compared, never
  // used as a window.
  p.Link.ProxyWindow = reinterpret_cast<HWND>(&marker);  // the link is not part of a reset

  p.Reset();
  EXPECT_TRUE(p.Sources.empty());
  EXPECT_FALSE(p.SourceListValid);
  EXPECT_EQ(p.SelectedSource, 0);
  EXPECT_EQ(p.DoubleCapabilities[3]->Count(), 0);
  EXPECT_EQ(p.IntegerCapabilities[1]->Count(), 0);
  EXPECT_FALSE(p.CapabilitiesValid);
  EXPECT_DOUBLE_EQ(p.Gamma, 2.2);
  EXPECT_EQ(p.UnsetValues[0], -1.0);
  EXPECT_EQ(p.Frame[7], 0);
  EXPECT_FALSE(p.FrameEnabled);
  int on = 0;
  for (bool f : p.Flags) on += f;
  // All flags were set to true above, so a count of 4 shows that the reset clears most of them yet
  // turns some on. It doesn't tell which four.
  EXPECT_EQ(on, 4);
  EXPECT_TRUE(p.Texts[2].empty());
  EXPECT_EQ(p.LastError, 0);
  EXPECT_EQ(p.Link.ProxyWindow, reinterpret_cast<HWND>(&marker));
  // The component shuts its link down when it goes, so the made-up handle must be taken out before
  // io leaves scope.
  p.Link.ProxyWindow = nullptr;
}

// RTLD_NOLOAD makes dlopen answer only for a library that is already loaded, so asking doesn't
// load it. A successful call adds a reference, and dlclose gives it back; otherwise the probe
// itself would keep the library mapped.
bool Mapped(const char* Path) {
  void* h = dlopen(Path, RTLD_NOW | RTLD_NOLOAD);
  if (h != nullptr) dlclose(h);
  return h != nullptr;
}

// A fixed moment makes the log lines predictable: with the formats set in SetUp it prints as
// 05.03.2024 14:07:09.
TDateTime SetTime() { return EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 0); }

// A shown form owns the component; the log goes to a file of the test's with a set clock.
class TWainShutdownTest : public HeadlessFormsTest {
 protected:
  // One file per process: the test runner runs these tests side by side.
  std::filesystem::path LogPath =
      std::filesystem::temp_directory_path() / ("vlet-twain-debug-" + std::to_string(getpid()) + ".log");
  TFormatSettings SavedFormats;
  TForm* Form = nullptr;

  void SetUp() override {
    HeadlessFormsTest::SetUp();
    // The tests compare the whole log or check that no file exists, so a leftover from an earlier
    // process with the same id must go first.
    std::filesystem::remove(LogPath);
    IEDebugLogFileName = LogPath.string();
    SetClock(SetTime);
    // Clock, formats and log name are global to the process. The formats are saved before the
    // change so that TearDown can put them back.
    SavedFormats = FormatSettings();
    TFormatSettings fs = SavedFormats;
    fs.ShortDateFormat = "dd.mm.yyyy";
    fs.LongTimeFormat = "hh:nn:ss";
    SetFormatSettings(fs);
    Form = new TForm(Application);
    Form->SetBounds(0, 0, 200, 100);
    Form->Show();
    Host().ProcessMessages();
  }
  void TearDown() override {
    SetFormatSettings(SavedFormats);
    SetClock(nullptr);
    // The name is cleared before the file is removed, so later logging can't create it again.
    IEDebugLogFileName.clear();
    std::filesystem::remove(LogPath);
    HeadlessFormsTest::TearDown();
  }
  // A log that was never written reads as an empty string.
  std::string Log() const {
    std::ifstream in(LogPath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static HWND MakeProxyWindow() {
    return CreateWindowEx(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  }
};

TEST_F(TWainShutdownTest, GoingDestroysTheProxyWindowAndUnloadsTheSourceManager) {
  // Were the library already mapped, giving back the one reference taken below would not unmap it,
  // and the last check would fail.
  ASSERT_FALSE(Mapped(VLET_SOURCE_MANAGER));
  HWND proxy = MakeProxyWindow();
  ASSERT_TRUE(IsWindow(proxy));
  HMODULE library = LoadLibraryA(VLET_SOURCE_MANAGER);
  ASSERT_NE(library, nullptr) << LibraryLastError();
  auto* io = new TIEImageIO(Form);
  TIETWainLink& link = io->ScannerParams().Link;
  link.LibraryHandle = library;
  link.EntryPoint = reinterpret_cast<DSMENTRYPROC>(GetProcAddress(library, "DSM_Entry"));
  ASSERT_NE(link.EntryPoint, nullptr);
  // From here the link holds both the window and the library reference; the test frees neither
  // itself.
  link.ProxyWindow = proxy;

  delete io;
  EXPECT_FALSE(IsWindow(proxy));
  EXPECT_FALSE(Mapped(VLET_SOURCE_MANAGER));
  EXPECT_TRUE(IsWindow(Form->Handle()));  // the owner's window is only named, never touched
  // The window goes before the library, and each step logs a heading and then an indented outcome.
  EXPECT_EQ(Log(),
            "05.03.2024 14:07:09 : DestroyProxyWindow\n"
            "05.03.2024 14:07:09 :   DestroyProxyWindow : destroyed\n"
            "05.03.2024 14:07:09 : IETW_UnloadSourceManager\n"
            "05.03.2024 14:07:09 :   IETW_UnloadSourceManager : Unload OK\n");
}

TEST_F(TWainShutdownTest, AnEmptyLinkWritesNothingAndAGoneWindowIsOnlyForgotten) {
  { TIEImageIO io(Form); }
  EXPECT_FALSE(std::filesystem::exists(LogPath));

  TIETWainLink link;
  link.ProxyWindow = MakeProxyWindow();
  // The link now holds a stale handle. Shutdown still logs it as destroyed and clears the field,
  // and with no library in the link it writes no unload lines.
  DestroyWindow(link.ProxyWindow);
  IETW_Shutdown(link, Form->Handle());
  EXPECT_EQ(link.ProxyWindow, nullptr);
  EXPECT_EQ(Log(),
            "05.03.2024 14:07:09 : DestroyProxyWindow\n"
            "05.03.2024 14:07:09 :   DestroyProxyWindow : destroyed\n");
}

TEST_F(TWainShutdownTest, KeptForLaterUseTheWindowAndLibraryStay) {
  HMODULE library = LoadLibraryA(VLET_SOURCE_MANAGER);
  ASSERT_NE(library, nullptr);
  TIETWainLink link;
  link.LibraryHandle = library;
  link.ProxyWindow = MakeProxyWindow();
  TIETWainContext context;
  IETW_InitContext(context);
  // The link is set after IETW_InitContext, which resets it to null.
  context.Link = &link;

  DestroyProxyWindow(context, false);
  EXPECT_TRUE(IsWindow(link.ProxyWindow));
  // Loaded, not unloaded: the context forgets its copies and the library stays.
  context.State = 2;
  context.LibraryHandle = library;
  EXPECT_TRUE(IETW_UnloadSourceManager(context, false));
  EXPECT_EQ(context.State, 1);
  EXPECT_EQ(context.LibraryHandle, nullptr);
  EXPECT_EQ(link.LibraryHandle, library);
  EXPECT_TRUE(Mapped(VLET_SOURCE_MANAGER));
  // Not loaded and nothing to unload: only the heading line.
  EXPECT_TRUE(IETW_UnloadSourceManager(context, false));
  EXPECT_EQ(Log(),
            "05.03.2024 14:07:09 : DestroyProxyWindow\n"
            "05.03.2024 14:07:09 :   DestroyProxyWindow : not destroyed, for future uses\n"
            "05.03.2024 14:07:09 : IETW_UnloadSourceManager\n"
            "05.03.2024 14:07:09 :   IETW_UnloadSourceManager not Unloaded, for future uses\n"
            "05.03.2024 14:07:09 : IETW_UnloadSourceManager\n");

  // The link still holds what the context let go, so this shutdown really frees both. It also
  // leaves the library unmapped for a test that follows in the same process.
  IETW_Shutdown(link, nullptr);
  EXPECT_FALSE(Mapped(VLET_SOURCE_MANAGER));
  EXPECT_EQ(link.ProxyWindow, nullptr);
}

TEST_F(TWainShutdownTest, AContextStartsWithTheFixedIdentityAndTheActiveWindow) {
  TIETWainContext context;
  // A value other than the expected 1 shows that IETW_InitContext writes the state.
  context.State = 2;
  IETW_InitContext(context);
  EXPECT_EQ(context.State, 1);
  EXPECT_EQ(context.LibraryHandle, nullptr);
  EXPECT_EQ(context.Link, nullptr);
  EXPECT_EQ(context.ActiveWindow, GetActiveWindow());
  // Without this check, two null handles would satisfy the comparison above. The form shown in
  // SetUp provides the active window.
  EXPECT_NE(context.ActiveWindow, nullptr);
  const TW_IDENTITY& id = context.AppId;
  EXPECT_EQ(id.Id, 0u);
  EXPECT_EQ(id.Version.MajorNum, 1);
  EXPECT_EQ(id.Version.MinorNum, 0);
  EXPECT_EQ(id.Version.Language, 13);
  EXPECT_EQ(id.Version.Country, 1);
  EXPECT_EQ(id.ProtocolMajor, 1);
  EXPECT_EQ(id.ProtocolMinor, 9);
  // The field starts at byte 50 (4 for Id, 42 for Version, 2 + 2 for the protocol numbers), which
  // is no multiple of four.
  const TW_UINT32 groups = id.SupportedGroups;  // packed: read it into an aligned copy
  EXPECT_EQ(groups, 3u);
  // One space, then 33 zero bytes. Comparing all 34 also catches stray bytes behind the
  // terminator.
  char blank[34] = {' '};
  for (const char* text : {id.Version.Info, id.Manufacturer, id.ProductFamily, id.ProductName})
    EXPECT_EQ(std::memcmp(text, blank, 34), 0);
  // The record as a source manager reads it: 2-byte packing.
  EXPECT_EQ(sizeof(TW_IDENTITY), 156u);
}

}  // namespace
