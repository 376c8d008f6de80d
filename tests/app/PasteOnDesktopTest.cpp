// Every control the program's registries reach (the class registry its forms are read through, and
// the editors' properties registry), made on a form of a real desktop (the SDL2 host on a private
// Xvfb server, the program's units started) and given a text of one line, all of it selected (Ctrl+A,
// and Shift+End where Ctrl+A selects nothing).
// A real Ctrl+V pastes text that another program (xclip) offers as UTF8_STRING, STRING or text/plain
// as the program's own copy of it pastes; it changes nothing where the clipboard brings no text
// (nobody holds it, or another program offers an image only); and where the text does not arrive (an
// owner that never answers) it changes nothing and tells the user in one box. Which controls paste is
// found by a paste of the program's own copy, not listed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Units.h"
#include "controls/editors/properties/EditProperties.h"
#include "image/view/TIETextControl.h"
#include "platform/forms/Clipbrd.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Forms.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/HeadlessHost.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/RegisteredClassList.h"
#include "platform/rtl/UserLanguage.h"
#include "support/DesktopHostScope.h"
#include "support/DesktopInput.h"
#include "support/ClipboardOwnerOnX.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"
#include "support/XInput.h"
#include "support/Xvfb.h"

namespace {

// What a control shows as its text: the image library's text editor keeps a memo's text of its own.
AnsiString ShownText(TWinControl* AControl) {
  if (auto* memo = dynamic_cast<TIETextControl*>(AControl)) return memo->Text();
  return AControl->GetText();
}
void ShowText(TWinControl* AControl, const AnsiString& AText) {
  if (auto* memo = dynamic_cast<TIETextControl*>(AControl)) {
    memo->SetData(AText, std::nullopt, std::nullopt);
    memo->BeginEdit();
    return;
  }
  AControl->SetText(AText);
}

// The window controls the registries reach, forms aside: the class registry's, and the editor of
// each registered editor's properties.
std::vector<TClass> RegisteredControls() {
  std::vector<TClass> classes;
  auto add = [&](TClass AClass) {
    if (AClass->Factory == nullptr || !AClass->InheritsFrom(TWinControl::StaticClass()) ||
        AClass->InheritsFrom(TCustomForm::StaticClass()))
      return;
    for (TClass c : classes)
      if (c == AClass) return;
    classes.push_back(AClass);
  };
  for (TClass c : AllRegisteredClasses()) add(c);
  TuiRegisteredClasses* editors = EditPropertiesRegistry();
  for (Integer i = 0; i < editors->GetCount(); ++i) {
    std::unique_ptr<TObject> properties(editors->ClassAt(i)->Create(nullptr));
    add(static_cast<TuiCustomEditProperties*>(properties.get())->ContainerClass());
  }
  return classes;
}

// The kept text, and the pasted one in the program's code page as Python's codec writes it.
constexpr const char* kKept = "0123456789abcdefghij";
constexpr const char* kPasted = "\xAB\xB1" "5 \xB0" "C\xBB ok";  // "«±5 °C» ok"

class PasteOnDesktop : public testing::Test {
 protected:
  void SetUp() override {
    RequireTools({"Xvfb", "xdotool", "xclip", "python3"});
    FServer = std::make_unique<TXvfb>();
    if (FServer->Display().empty()) SkipOrFailUnderCI("Xvfb could not be started");
    FScope = std::make_unique<TDesktopHostScope>(FServer->Display());
    FHost = CreateDesktopHost();
    ASSERT_TRUE(FHost);
    ASSERT_EQ(dynamic_cast<THeadlessHost*>(FHost.get()), nullptr) << "a display exists: SDL2 is chosen";
    FUnits = std::make_unique<TStartupList>(ProgramUnits());
    FUnits->Initialize();
    FForm = new TForm(nullptr);
    FForm->SetCaption("Paste");
    FForm->SetBounds(0, 0, 1200, 1000);
    int cell = 0;
    for (TClass c : RegisteredControls()) {
      auto* control = static_cast<TWinControl*>(c->Create(FForm));
      control->SetParent(FForm);
      control->SetBounds(10 + cell % 5 * 235, 10 + cell / 5 * 70, 225, 60);
      FControls.push_back(control);
      ++cell;
    }
    ASSERT_NO_FATAL_FAILURE(ShowOnDesktop(FForm));
    Screen->OnActiveFormChange = [this](TObject*) {
      auto* box = dynamic_cast<TMessageForm*>(Screen->ActiveForm());
      if (box == nullptr) return;
      FBoxes.push_back(box->Message());
      const std::string caption = AnsiToUtf8(box->Caption());
      EXPECT_TRUE(PumpApplicationUntil([&] { return XFocusName() == caption; })) << "the box has the keyboard";
      XDoTool("key Return");
    };
  }
  void TearDown() override {
    if (Screen != nullptr) Screen->OnActiveFormChange = nullptr;
    delete FForm;
    if (FUnits) FUnits->Finalize();
    FUnits.reset();
    FHost.reset();
    FScope.reset();
    FServer.reset();
  }

  // The kept text selected in AControl, and Ctrl+V; what it shows then.
  AnsiString PasteInto(TWinControl* AControl) {
    ShowText(AControl, kKept);
    AControl->SetFocus();
    const HWND field = AControl->Handle();
    EXPECT_TRUE(PumpApplicationUntil([&] { return GetFocus() == field || IsChild(field, GetFocus()); }));
    EXPECT_TRUE(Keys("ctrl+a shift+End ctrl+v"));
    EXPECT_TRUE(PumpApplicationUntil([&] { return QueueIdle() && XFocusName() == "Paste"; }));
    return ShownText(AControl);
  }

  // xclip holding the clipboard as the one target AType, with the pasted text in ACoding.
  void XclipHoldsThePasted(const std::string& AType, const char* ACoding) {
    const std::string file = FDir / "held";
    ASSERT_TRUE(Sh(std::string("python3 -c \"import sys; open(sys.argv[1], 'wb').write('«±5 °C» ok'.encode('") +
                   ACoding + "'))\" '" + file + "'"));
    ASSERT_TRUE(XclipHolds(FServer->Display(), AType, file)) << "xclip took the clipboard";
  }

  // The controls that paste the program's own copy of the pasted text, and what each shows then.
  std::vector<std::pair<TWinControl*, AnsiString>> PastingControls() {
    Clipboard()->SetAsText(kPasted);
    std::vector<std::pair<TWinControl*, AnsiString>> pasting;
    for (TWinControl* c : FControls) {
      if (!c->CanFocus()) continue;
      SCOPED_TRACE(c->ClassName());
      const AnsiString shown = PasteInto(c);
      if (shown != kKept) pasting.emplace_back(c, shown);
    }
    return pasting;
  }

  std::unique_ptr<TXvfb> FServer;
  std::unique_ptr<TDesktopHostScope> FScope;
  std::unique_ptr<TUiHost> FHost;
  std::unique_ptr<TStartupList> FUnits;
  TForm* FForm = nullptr;
  std::vector<TWinControl*> FControls;
  std::vector<AnsiString> FBoxes;
  TScratchDir FDir;
};

// The controls the issue met paste: a walk that found none would pass on nothing.
void ExpectAmongThePasting(const std::vector<std::pair<TWinControl*, AnsiString>>& APasting) {
  for (const char* name : {"TEdit", "TMemo", "TComboBox", "TuiTextEdit", "TuiMaskEdit", "TuiComboBox", "TuiPopupEdit",
                           "TIETextControl"}) {
    bool found = false;
    for (const auto& p : APasting) found = found || p.first->ClassName() == name;
    EXPECT_TRUE(found) << name << " pastes";
  }
}

TEST_F(PasteOnDesktop, TextOfAnyTargetPastesAndNoTextChangesNothing) {
  const auto pasting = PastingControls();
  ExpectAmongThePasting(pasting);
  struct TOwnerCase {
    const char* Name;
    std::function<void()> Hold;
    bool Brings;
  };
  const TOwnerCase owners[] = {
      // Another program took the program's copy and went: nobody holds the clipboard.
      {"nobody", [&] { ASSERT_TRUE(TClipboardOwnerOnX(FServer->Display(), TClipboardOwnerOnX::TKind::Silent).Holds()); }, false},
      {"an image only", [&] { XclipHoldsThePasted("image/png", "utf-8"); }, false},
      {"UTF8_STRING", [&] { XclipHoldsThePasted("UTF8_STRING", "utf-8"); }, true},
      {"STRING", [&] { XclipHoldsThePasted("STRING", "latin-1"); }, true},
      {"text/plain", [&] { XclipHoldsThePasted("text/plain", "utf-8"); }, true},
  };
  for (const TOwnerCase& o : owners) {
    SCOPED_TRACE(o.Name);
    ASSERT_NO_FATAL_FAILURE(o.Hold());
    for (const auto& [control, pasted] : pasting) {
      SCOPED_TRACE(control->ClassName());
      EXPECT_EQ(PasteInto(control), o.Brings ? pasted : AnsiString(kKept));
    }
  }
  EXPECT_TRUE(FBoxes.empty()) << FBoxes.size() << " boxes";
}

// A paste reads the other program's text once, whatever the control (an editor that read it and
// then had its inner edit paste read it again, which took as long again). A text of many lines
// leaves a one-line control what the program's own copy of its first line alone leaves it, and a
// control of many lines all of it.
TEST_F(PasteOnDesktop, APasteReadsTheTextOnceAndAOneLineControlTakesItsFirstLine) {
  const auto pasting = PastingControls();
  ExpectAmongThePasting(pasting);
  std::string utf8 = AnsiToUtf8(kPasted);
  for (int i = 0; i < 10000; ++i) utf8 += "\r\nline " + std::to_string(i) + " of the text after the first";
  const TClipboardOwnerOnX owner(FServer->Display(), TClipboardOwnerOnX::TKind::OffersText, utf8);
  ASSERT_TRUE(owner.Holds());
  const auto reads = [&] {
    const std::vector<std::string> asked = owner.Asked();
    return std::count(asked.begin(), asked.end(), "UTF8_STRING");
  };
  for (const auto& [control, pasted] : pasting) {
    SCOPED_TRACE(control->ClassName());
    const auto before = reads();
    const AnsiString shown = PasteInto(control);
    EXPECT_EQ(reads() - before, 1);
    EXPECT_TRUE(shown == pasted || shown.size() > utf8.size() / 2) << shown.substr(0, 100);
  }
  EXPECT_TRUE(FBoxes.empty()) << FBoxes.size() << " boxes";
}

TEST_F(PasteOnDesktop, TextThatDoesNotArriveChangesNothingAndIsTold) {
  const auto pasting = PastingControls();
  ExpectAmongThePasting(pasting);
  const TUserLanguageGuard russian(TUserLanguage::Russian);
  const TClipboardOwnerOnX owner(FServer->Display(), TClipboardOwnerOnX::TKind::Silent);
  ASSERT_TRUE(owner.Holds());
  for (const auto& p : pasting) {
    TWinControl* control = p.first;
    SCOPED_TRACE(control->ClassName());
    FBoxes.clear();
    EXPECT_EQ(PasteInto(control), kKept);
    // "Не удалось прочитать текст из буфера обмена." in code page 1251, as python3's codec writes it.
    EXPECT_EQ(FBoxes, std::vector<AnsiString>{"\xCD\xE5 \xF3\xE4\xE0\xEB\xEE\xF1\xFC \xEF\xF0\xEE\xF7\xE8\xF2\xE0\xF2\xFC "
                                              "\xF2\xE5\xEA\xF1\xF2 \xE8\xE7 \xE1\xF3\xF4\xE5\xF0\xE0 \xEE\xE1\xEC\xE5\xED\xE0."});
  }
}

}  // namespace
