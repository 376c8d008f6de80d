/*
 * Opens message boxes on the headless host and answers them while their modal loops run.
 * MessageBox returns only once it is answered, so WhileModal puts a handler in Application->OnIdle
 * that runs one scripted step per idle turn from inside the box's loop. Steps press keys, click or
 * read the box, and the answer comes back through a result captured by reference. A script has to
 * end with something that closes the box, or the call does not return. Two tests need no loop: one
 * only constructs boxes, the other takes out the installed box procedure.
 */
#include <functional>

#include "FormsTestSupport.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/StdCtrls.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/UserLanguage.h"

namespace {
class MessageBoxTest : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    Owner = CreateForm<TForm>(Application);
    // The middle is 200 + 500 / 2 = 450 across and 100 + 300 / 2 = 250 down, the point the
    // centring test expects.
    Owner->SetBounds(200, 100, 500, 300);
    Owner->Show();
    Host().ProcessMessages();
  }
  void TearDown() override {
    // Cleared here too, in case an exception left WhileModal early and the handler still refers to
    // its dead locals.
    Application->OnIdle = nullptr;
    FormsTest::TearDown();
  }
  // Calls Show and, each time a modal box is up, the next of Steps with it.
  static void WhileModal(const std::function<void()>& Show, std::vector<std::function<void(TMessageForm*)>> Steps) {
    std::size_t next = 0;
    Application->OnIdle = [&](TObject*, bool& Done) {
      // Keeps idle turns coming without waiting for a message, so the next step runs even when
      // nothing else happens.
      Done = false;
      auto* box = dynamic_cast<TMessageForm*>(Screen->ActiveForm());
      if (box == nullptr || !box->Modal() || next >= Steps.size()) return;
      // The index moves on before the call, so an idle turn brought about by the step cannot run
      // the same step again.
      Steps[next++](box);
    };
    Show();
    Application->OnIdle = nullptr;
    // Fails if a box never came or closed too early: gone after the first of two keys, it leaves
    // next at 1 against 2.
    EXPECT_EQ(next, Steps.size());
  }
  static std::vector<AnsiString> Captions(TCustomForm* Form) {
    std::vector<AnsiString> captions;
    for (Integer i = 0; i < Form->ComponentCount(); ++i)
      if (auto* b = dynamic_cast<TButton*>(Form->Components(i))) captions.push_back(b->Caption());
    return captions;
  }
  TForm* Owner = nullptr;
};
}  // namespace

TEST_F(MessageBoxTest, KeysAnswerByTypeAndDefaultButton) {
  struct Case {
    UINT Type;
    std::vector<int> Keys;  // pressed one per idle turn while the box is up
    int Expected;
  };
  // In the two-key rows the first key must leave the box open. If Escape closed the MB_YESNO box,
  // Return would stay unsent and WhileModal would report the unused step.
  const Case cases[] = {
      {MB_OK, {VK_RETURN}, IDOK},
      {MB_OK, {VK_ESCAPE}, IDOK},
      {MB_OKCANCEL, {VK_ESCAPE}, IDCANCEL},
      {MB_OKCANCEL | MB_DEFBUTTON2, {VK_RETURN}, IDCANCEL},
      {MB_YESNO, {VK_RETURN}, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, {VK_RETURN}, IDNO},
      {MB_YESNO, {VK_ESCAPE, VK_RETURN}, IDYES},  // no cancel answer: Escape does nothing
      {MB_YESNOCANCEL | MB_DEFBUTTON3, {VK_RETURN}, IDCANCEL},
      {MB_YESNOCANCEL, {VK_ESCAPE}, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, {VK_RETURN}, IDIGNORE},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, {VK_ESCAPE, VK_RETURN}, IDRETRY},
      {MB_RETRYCANCEL, {VK_RETURN}, IDRETRY},
      {MB_RETRYCANCEL | MB_DEFBUTTON3, {VK_RETURN}, IDRETRY},  // beyond the buttons: the first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Type);
    int result = -1;
    std::vector<std::function<void(TMessageForm*)>> steps;
    // The key is captured by value because the steps run after this loop variable is gone.
    for (int key : c.Keys) steps.push_back([key](TMessageForm*) { Host().PressKey(key); });
    WhileModal([&] { result = MessageBox(Owner->WindowHandle(), "Retry the scan?", "Scanner", c.Type); }, steps);
    EXPECT_EQ(result, c.Expected);
  }
}

TEST_F(MessageBoxTest, BoxIsModalToItsOwnerAndCentredOnIt) {
  int result = -1;
  WhileModal([&] { result = MessageBox(Owner->WindowHandle(), "Retry the scan?", nullptr, MB_RETRYCANCEL | MB_ICONWARNING); },
             {[&](TMessageForm* box) {
               EXPECT_EQ(box->Caption(), "Error");
               EXPECT_EQ(box->Message(), "Retry the scan?");
               EXPECT_EQ(box->IconKind(), MB_ICONWARNING);
               EXPECT_NE(box->FindComponent("Image"), nullptr);
               // MB_ICONWARNING and MB_ICONEXCLAMATION are two names of one value, so the beep
               // matches the icon.
               EXPECT_EQ(Host().LastBeep(), MB_ICONEXCLAMATION);
               EXPECT_FALSE(IsWindowEnabled(Owner->WindowHandle()));
               EXPECT_NEAR(box->GetLeft() + box->GetWidth() / 2, 450, 1);
               EXPECT_NEAR(box->GetTop() + box->GetHeight() / 2, 250, 1);
               // A click on the owner leaves the box in front.
               Host().Click(210, 380);
               // The owner covers 200..700 by 100..400, so (210, 380) is near its lower left
               // corner, away from the centred box.
               Host().ProcessMessages();
               EXPECT_EQ(Screen->ActiveForm(), box);
               Host().PressKey(VK_ESCAPE);
             }});
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_TRUE(IsWindowEnabled(Owner->WindowHandle()));
}

TEST_F(MessageBoxTest, WithoutACancelAnswerTheBoxHasNoCloseButton) {
  // Constructed but not shown: the type passed to the constructor is enough to settle the border
  // icons.
  std::unique_ptr<TMessageForm> yesNo(new TMessageForm(Application, "Overwrite?", "Save", MB_YESNO));
  std::unique_ptr<TMessageForm> okCancel(new TMessageForm(Application, "Overwrite?", "Save", MB_OKCANCEL));
  EXPECT_FALSE(yesNo->GetBorderIcons().Contains(biSystemMenu));
  EXPECT_TRUE(okCancel->GetBorderIcons().Contains(biSystemMenu));
}

TEST_F(MessageBoxTest, ApplicationMessageBoxSpeaksTheUserLanguage) {
  TUserLanguageGuard language(TUserLanguage::Russian);
  int result = -1;
  WhileModal([&] { result = Application->MessageBox("Сохранить?"_cp1251, "Grain", MB_YESNOCANCEL | MB_ICONQUESTION); },
             {[&](TMessageForm* box) {
               EXPECT_EQ(Captions(box), (std::vector<AnsiString>{"&Да"_cp1251, "&Нет"_cp1251, "Отмена"_cp1251}));
               Host().PressKey(VK_RETURN);
             }});
  EXPECT_EQ(result, IDYES);
  WhileModal([&] { result = MessageBox(nullptr, "x", nullptr, MB_ABORTRETRYIGNORE); },
             {[&](TMessageForm* box) {
               EXPECT_EQ(box->Caption(), "Ошибка"_cp1251);
               EXPECT_EQ(Captions(box),
                         (std::vector<AnsiString>{"&Прервать"_cp1251, "&Повтор"_cp1251, "&Пропустить"_cp1251}));
               Host().PressKey(VK_RETURN);
             }});
  EXPECT_EQ(result, IDABORT);
}

TEST_F(MessageBoxTest, WithoutTheFormsUnitThereIsNoBox) {
  TMessageBoxProc installed = SetMessageBoxProc(nullptr);
  EXPECT_EQ(installed, &MessageBoxForWindow);
  // With no procedure installed the call returns 0 at once, so no steps are needed to close
  // anything.
  EXPECT_EQ(MessageBox(nullptr, "x", "y", MB_OK), 0);
  // The procedure outlives the test, so it is put back for the tests that need boxes.
  SetMessageBoxProc(installed);
}
