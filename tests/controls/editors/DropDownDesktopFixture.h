#pragma once
// Drop-down editors on a real desktop: the SDL2 host on a private Xvfb server, with or without a
// window manager (the test's parameter), and one form holding a combo box with a long editable
// list, a fixed-list combo box whose list the user may size, a popup edit hosting a list box, and a
// plain edit. Input goes through XTest (xdotool); what the user gets is read back from the X
// server: the window that holds the X input focus, the pointer's shape and the screen's pixels.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EditViewFixture.h"
#include "EditorsOnDesktop.h"
#include "XCursorShape.h"
#include "controls/editors/combo/ComboBox.h"
#include "controls/editors/combo/ComboBoxUnit.h"
#include "controls/editors/popupedit/PopupEdit.h"
#include "controls/editors/popupedit/PopupEditUnit.h"
#include "platform/forms/Edit.h"
#include "platform/forms/ListBox.h"
#include "support/DesktopInput.h"
#include "support/PumpMessages.h"
#include "support/Tools.h"
#include "support/WindowManager.h"
#include "support/XInput.h"
#include "support/Xvfb.h"

class DropDownDesktopTest : public ::testing::TestWithParam<bool> {
 public:
  static std::string ParamName(const ::testing::TestParamInfo<bool>& AInfo) {
    return AInfo.param ? "UnderAWindowManager" : "WithoutAWindowManager";
  }

 protected:
  static constexpr const char* kCaption = "DropDowns";

  void SetUp() override {
    RequireTools({"Xvfb", "xdotool", "import"});
    if (GetParam()) RequireTools({"openbox", "xprop", "xmessage"});
    FServer = std::make_unique<TXvfb>();
    if (FServer->Display().empty()) SkipOrFailUnderCI("Xvfb could not be started");
    if (GetParam()) {
      FManager = std::make_unique<TWindowManager>(FServer->Display());
      if (!FManager->Running()) SkipOrFailUnderCI("openbox did not take the screen");
    }
    ASSERT_NO_FATAL_FAILURE(FDesktop.Start(FServer->Display(), {&uiComboBoxUnit, &uiPopupEditUnit}));
    BuildForm();
  }

  void TearDown() override {
    Form.reset();
    FDesktop.Stop();
    FManager.reset();
    FServer.reset();
  }

  // A step of RunSteps: Run, once Ready holds.
  struct TStep {
    std::function<bool()> Ready;
    std::function<void()> Run;
  };
  static bool Now() { return true; }
  // Runs the steps one after another from the message loop, wherever it runs (the popup edit's
  // popup runs a loop of its own), each once it is ready or, when it never gets so, EventWaitMs
  // after the one before: a fault shows as failed expectations, not as a test that hangs.
  void RunSteps(std::vector<TStep> ASteps) {
    FSteps = std::move(ASteps);
    FNextStep = 0;
    FStepTime = std::chrono::steady_clock::now();
    gRunner = this;
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, &DropDownDesktopTest::StepTimer);
    EXPECT_TRUE(PumpUntil([&] { return FNextStep >= FSteps.size(); }, EventWaitMs * static_cast<int>(FSteps.size() + 1)))
        << "the steps ran";
    KillTimer(nullptr, timer);
    gRunner = nullptr;
  }

  // xdotool on the test's display.
  bool X(const std::string& AArgs, TCallSite AWhere = TCallSite::current()) {
    return XDoToolOn(FServer->Display(), AArgs, AWhere);
  }
  bool Key(const std::string& AKeys) { return X("key --delay 30 " + AKeys); }
  static std::string At(const TPoint& P) { return std::to_string(P.x) + " " + std::to_string(P.y); }
  bool ClickAt(const TPoint& P) { return X("mousemove " + At(P) + " click 1"); }
  // The middle of a control's client rectangle R, on the screen.
  static TPoint Middle(TControl* AControl, const TRect& R) {
    return AControl->ClientToScreen(TPoint{(R.left + R.right) / 2, (R.top + R.bottom) / 2});
  }
  static TPoint DropDownButton(TuiCustomEdit* AEdit) { return Middle(AEdit, AEdit->EditViewInfo()->ButtonInfos.at(0)->Bounds); }

  // The window layer has taken in the mouse's move to P.
  static bool CursorAt(const TPoint& P) {
    POINT c;
    return GetCursorPos(&c) && c.x == P.x && c.y == P.y;
  }

  // The name of the X window that holds the input focus; empty when none does.
  std::string XFocusName() {
    std::string s = XDoToolOutputOn(FServer->Display(), "getwindowfocus getwindowname 2>/dev/null");
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
  }
  // Where the X server shows the top-level window under the pointer, as xdotool reads it; empty
  // when none can be read.
  TRect XWindowUnderPointer() {
    const std::string& d = FServer->Display();
    const std::string id = XDoToolOutputOn(d, "getmouselocation --shell 2>/dev/null | sed -n 's/^WINDOW=//p'");
    if (id.empty()) return TRect{};
    const std::string g =
        "\n" + XDoToolOutputOn(d, "getwindowgeometry --shell " + id.substr(0, id.find('\n')) + " 2>/dev/null");
    auto value = [&](const std::string& AName) {
      const std::size_t at = g.find("\n" + AName + "=");
      return at == std::string::npos ? 0 : std::atoi(g.c_str() + at + AName.size() + 2);
    };
    const int x = value("X"), y = value("Y");
    return TRect{x, y, x + value("WIDTH"), y + value("HEIGHT")};
  }
  // The shape of the pointer the X server shows (XCursorShape).
  std::string PointerShape() { return XCursorShape(FServer->Display()); }
  // The screen's colour at P as 0xRRGGBB; -1 when it cannot be read.
  long ScreenColor(const TPoint& P) {
    const std::vector<unsigned char> rgb = XScreenRGB(FServer->Display(), P.x, P.y, 1, 1);
    return rgb.size() < 3 ? -1 : (long{rgb[0]} << 16) | (long{rgb[1]} << 8) | rgb[2];
  }

  std::unique_ptr<TForm> Form;
  TuiComboBox* Combo = nullptr;  // 30 items, editable
  TuiComboBox* Fixed = nullptr;  // 12 items, a fixed list the user may size
  TuiPopupEdit* Popup = nullptr;
  TListBox* List = nullptr;  // hosted by Popup
  TEdit* Plain = nullptr;

 private:
  void BuildForm() {
    Form = std::make_unique<TForm>(nullptr);
    Form->SetCaption(kCaption);
    Form->SetBounds(100, 100, 520, 420);
    Combo = new TuiComboBox(Form.get());
    Combo->SetParent(Form.get());
    Combo->SetBounds(20, 20, 160, 21);
    for (int i = 0; i < 30; ++i) Combo->GetProperties()->GetLookupItems()->Add("Item " + std::to_string(i));
    Fixed = new TuiComboBox(Form.get());
    Fixed->SetParent(Form.get());
    Fixed->SetBounds(200, 20, 160, 21);
    Fixed->GetProperties()->SetDropDownListStyle(lsFixedList);
    Fixed->GetProperties()->SetDropDownSizeable(true);
    for (int i = 0; i < 12; ++i) Fixed->GetProperties()->GetLookupItems()->Add("Grain " + std::to_string(i));
    List = new TListBox(Form.get());
    List->SetParent(Form.get());
    List->SetVisible(false);
    List->SetBounds(0, 0, 180, 120);
    for (int i = 0; i < 10; ++i) List->Items()->Add("Sample " + std::to_string(i));
    Popup = new TuiPopupEdit(Form.get());
    Popup->SetParent(Form.get());
    Popup->SetBounds(20, 200, 160, 21);
    Popup->GetProperties()->SetPopupControl(List);
    Plain = new TEdit(Form.get());
    Plain->SetParent(Form.get());
    Plain->SetBounds(200, 200, 160, 21);
    Form->Show();
    ASSERT_TRUE(PumpUntil([&] { return Form->HandleAllocated() && IsWindowVisible(Form->Handle()); }));
    EXPECT_TRUE(PumpUntil([&] { return ShownOnDesktop(Form.get()); }));
  }

  static void StepTimer(HWND, UINT, UINT_PTR, DWORD) {
    DropDownDesktopTest* self = gRunner;
    if (self == nullptr || self->FNextStep >= self->FSteps.size()) return;
    TStep& step = self->FSteps[self->FNextStep];
    const auto now = std::chrono::steady_clock::now();
    if (!step.Ready() && now - self->FStepTime < std::chrono::milliseconds(EventWaitMs)) return;
    // Counted before it runs: a step may enter a modal loop in which the next ones fire.
    ++self->FNextStep;
    self->FStepTime = now;
    step.Run();
  }
  static inline DropDownDesktopTest* gRunner = nullptr;
  std::vector<TStep> FSteps;
  std::size_t FNextStep = 0;
  std::chrono::steady_clock::time_point FStepTime;

  std::unique_ptr<TXvfb> FServer;
  std::unique_ptr<TWindowManager> FManager;
  TEditorsOnDesktop FDesktop;
};
