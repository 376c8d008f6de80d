/*
 * Tests the message dialogs by driving them as a user would and by reading back their components,
 * window styles and pixels. Two routes are used. Modal tests go through an idle handler that acts
 * from inside the dialog's own loop, with the result reaching the test once the showing call
 * returns. The others build a dialog with CreateMessageDialog and inspect it directly, calling
 * Show and pumping messages first when pixels are to be read. The host's beep count and the
 * application's idle handler are shared state, so beeps are measured against a baseline and the
 * handler is removed after use.
 */
#include <functional>

#include "FormsTestSupport.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/StdCtrls.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/UserLanguage.h"

namespace {
class DialogsTest : public FormsTest {
 protected:
  void TearDown() override {
    // The handler set in WhileModal refers to that call's locals. Clearing it here covers a test
    // that left WhileModal by an exception, so the base teardown can't run a handler with dangling
    // references.
    Application->OnIdle = nullptr;
    FormsTest::TearDown();
  }
  // Runs Show (which opens a modal box) and calls Act once with the box when it is up.
  static void WhileModal(const std::function<void()>& Show, const std::function<void(TCustomForm*)>& Act) {
    // Show blocks in the modal loop, so the action has to come from the idle handler that loop
    // calls. Act must lead to the box closing, because nothing else here does so and Show returns
    // only afterwards.
    bool acted = false;
    Application->OnIdle = [&](TObject*, bool& Done) {
      // Asks for further idle turns, so the handler is tried again if the box is not yet active
      // and modal.
      Done = false;
      TCustomForm* active = Screen->ActiveForm();
      if (!acted && active != nullptr && active->Modal()) {
        // Set before Act runs, so an idle turn that happens inside Act can't start it a second
        // time.
        acted = true;
        Act(active);
      }
    };
    Show();
    Application->OnIdle = nullptr;
    // Catches a Show that returned without a modal box ever being active, in which case the checks
    // inside Act would have been skipped silently.
    EXPECT_TRUE(acted);
  }
  // Runs MessageDlg and presses Key once the dialog is up.
  int Answer(TMsgDlgButtons Buttons, int Key) {
    // No modal result is negative, so -1 can't be mistaken for a button's answer.
    int result = -1;
    WhileModal([&] { result = MessageDlg("Save the changes?", mtConfirmation, Buttons); },
               [&](TCustomForm*) { Host().PressKey(Key); });
    return result;
  }
  // Keeps the order of the form's component list. Callers rely on it: index 1 is taken as No, and
  // the first and last entries as the outermost buttons.
  static std::vector<TButton*> Buttons(TCustomForm* Form) {
    std::vector<TButton*> buttons;
    for (Integer i = 0; i < Form->ComponentCount(); ++i)
      if (auto* b = dynamic_cast<TButton*>(Form->Components(i))) buttons.push_back(b);
    return buttons;
  }
  static std::vector<AnsiString> Captions(TCustomForm* Form) {
    std::vector<AnsiString> captions;
    for (TButton* b : Buttons(Form)) captions.push_back(b->Caption());
    return captions;
  }
  // Pixels of the colour within the box's icon (client coordinates of the form).
  int IconPixels(TCustomForm* Form, COLORREF Color) {
    TControl* image = static_cast<TControl*>(Form->FindComponent("Image"));
    if (image == nullptr) return 0;
    RECT wr;
    GetWindowRect(Form->WindowHandle(), &wr);
    // Host pixels are read relative to the window's top left corner, frame included. With the
    // window at x 200 and the icon at screen x 212, reading starts at 12.
    const TPoint origin = image->ClientToScreen(TPoint{0, 0});
    int n = 0;
    for (int y = 0; y < image->GetHeight(); ++y)
      for (int x = 0; x < image->GetWidth(); ++x)
        if (Host().Pixel(Form->WindowHandle(), origin.x - wr.left + x, origin.y - wr.top + y) == Color) ++n;
    return n;
  }
};
}  // namespace

TEST_F(DialogsTest, EnterPressesTheDefaultEscapeTheCancelButton) {
  struct Case {
    TMsgDlgButtons Buttons;
    int Key;
    int Expected;
  };
  // Escape gives Cancel where there is one, otherwise No, otherwise OK. Enter gives Yes or OK
  // here.
  const Case cases[] = {
      {mbYesNoCancel, VK_RETURN, mrYes},
      {mbYesNoCancel, VK_ESCAPE, mrCancel},
      {TMsgDlgButtons{mbYes, mbNo}, VK_ESCAPE, mrNo},
      {TMsgDlgButtons{mbOK}, VK_ESCAPE, mrOk},
      {TMsgDlgButtons{mbOK}, VK_RETURN, mrOk},
      {mbOKCancel, VK_RETURN, mrOk},
      {mbOKCancel, VK_ESCAPE, mrCancel},
  };
  const int beeps = Host().Beeps();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Expected);
    EXPECT_EQ(Answer(c.Buttons, c.Key), c.Expected);
  }
  // One beep for each of the seven cases above; adding a case means raising this number.
  EXPECT_EQ(Host().Beeps(), beeps + 7);
  EXPECT_EQ(Host().LastBeep(), MB_ICONQUESTION);
}

TEST_F(DialogsTest, ButtonClickedWithTheMouseGivesItsResult) {
  int result = -1;
  WhileModal([&] { result = MessageDlg("Save the changes?", mtConfirmation, mbYesNoCancel); },
             [&](TCustomForm* box) {
               TButton* no = Buttons(box).at(1);
               // The click takes screen coordinates, so a point 10 pixels inside the button is
               // converted first.
               const POINT p = ScreenOf(no, 10, 10);
               Host().Click(p.x, p.y);
             });
  EXPECT_EQ(result, mrNo);
}

TEST_F(DialogsTest, TextsFollowTheUserLanguage) {
  struct Case {
    TUserLanguage Language;
    TMsgDlgType Type;
    AnsiString Caption;
  };
  const Case cases[] = {
      {TUserLanguage::English, mtWarning, "Warning"},
      {TUserLanguage::English, mtError, "Error"},
      {TUserLanguage::English, mtInformation, "Information"},
      {TUserLanguage::English, mtConfirmation, "Confirm"},
      {TUserLanguage::Russian, mtWarning, "Предупреждение"_cp1251},
      {TUserLanguage::Russian, mtError, "Ошибка"_cp1251},
      {TUserLanguage::Russian, mtInformation, "Информация"_cp1251},
      {TUserLanguage::Russian, mtConfirmation, "Подтверждение"_cp1251},
  };
  // Whole caption lists are compared, so the eleven texts below must stand in the order the dialog
  // creates its buttons, with "No to All" before "Yes to All".
  const TMsgDlgButtons all{mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp};
  const std::vector<AnsiString> english{"&Yes",   "&No", "OK",         "Cancel",      "&Abort", "&Retry",
                                        "&Ignore", "&All", "N&o to All", "Yes to &All", "&Help"};
  const std::vector<AnsiString> russian{"&Да"_cp1251,          "&Нет"_cp1251,     "OK",
                                        "Отмена"_cp1251,       "&Прервать"_cp1251, "&Повтор"_cp1251,
                                        "&Пропустить"_cp1251,  "&Все"_cp1251,     "Н&ет для всех"_cp1251,
                                        "Д&а для всех"_cp1251, "&Справка"_cp1251};
  for (const Case& c : cases) {
    // Must be in place before the dialog is created, since its texts are chosen then. It ends with
    // the loop pass, so one case's language doesn't leak into the next.
    TUserLanguageGuard language(c.Language);
    std::unique_ptr<TForm> dialog(CreateMessageDialog("Disk full", c.Type, all));
    EXPECT_EQ(dialog->Caption(), c.Caption);
    EXPECT_EQ(Captions(dialog.get()), c.Language == TUserLanguage::Russian ? russian : english);
  }
  Application->SetTitle("Grain");
  // A custom dialog has no type caption or icon of its own: it takes the application's title and
  // has no Image component.
  std::unique_ptr<TForm> custom(CreateMessageDialog("Disk full", mtCustom, mbOKCancel));
  EXPECT_EQ(custom->Caption(), "Grain");
  EXPECT_EQ(custom->FindComponent("Image"), nullptr);
}

TEST_F(DialogsTest, DialogIsSizedToItsWrappedTextWithButtonsCentredBelow) {
  // Fixes the language because the button captions are compared in English at the end.
  TUserLanguageGuard language(TUserLanguage::English);
  std::unique_ptr<TForm> small(CreateMessageDialog("Disk full", mtError, mbYesNoCancel));
  AnsiString longText;
  // Sixty repeats of 13 characters make 780, far too many for one line.
  for (int i = 0; i < 60; ++i) longText += "grain kernel ";
  std::unique_ptr<TForm> large(CreateMessageDialog(longText, mtError, TMsgDlgButtons{mbOK}));
  for (TForm* dialog : {small.get(), large.get()}) {
    auto* message = static_cast<TLabel*>(dialog->FindComponent("Message"));
    auto* image = static_cast<TControl*>(dialog->FindComponent("Image"));
    ASSERT_NE(message, nullptr);
    ASSERT_NE(image, nullptr);
    // The icon stands left of the text, the buttons below both.
    EXPECT_LE(image->GetLeft() + image->GetWidth(), message->GetLeft());
    EXPECT_LE(message->GetLeft() + message->GetWidth(), dialog->ClientWidth());
    const std::vector<TButton*> buttons = Buttons(dialog);
    ASSERT_FALSE(buttons.empty());
    const int top = buttons.front()->GetTop();
    EXPECT_GE(top, message->GetTop() + message->GetHeight());
    EXPECT_GE(top, image->GetTop() + image->GetHeight());
    EXPECT_LE(top + buttons.front()->GetHeight(), dialog->ClientHeight());
    const int left = buttons.front()->GetLeft();
    const int right = dialog->ClientWidth() - (buttons.back()->GetLeft() + buttons.back()->GetWidth());
    // Equal margins mean centred. One pixel is allowed because spare width can be odd, as when 101
    // splits into 50 and 51.
    EXPECT_NEAR(left, right, 1);
  }
  auto* one = static_cast<TLabel*>(small->FindComponent("Message"));
  auto* many = static_cast<TLabel*>(large->FindComponent("Message"));
  EXPECT_EQ(one->Caption(), "Disk full");
  // A short text keeps the box narrow; a long one wraps within half the screen.
  EXPECT_LT(small->ClientWidth(), 320);
  // GetWidth is the form's outer width, hence the allowance of 16 pixels above half the screen.
  EXPECT_LE(large->GetWidth(), Screen->Width() / 2 + 16);
  EXPECT_GT(many->GetWidth(), one->GetWidth());
  EXPECT_GE(many->GetHeight(), 4 * one->GetHeight());
  EXPECT_EQ(Captions(small.get()), (std::vector<AnsiString>{"&Yes", "&No", "Cancel"}));
}

TEST_F(DialogsTest, EachTypeShowsItsIcon) {
  const COLORREF red = RGB(255, 0, 0), yellow = RGB(255, 255, 0), blue = RGB(0, 0, 255), white = RGB(255, 255, 255);
  struct Case {
    TMsgDlgType Type;
    COLORREF Face;
    COLORREF Mark;
  };
  const Case cases[] = {
      {mtError, red, white}, {mtWarning, yellow, RGB(0, 0, 0)}, {mtInformation, white, blue}, {mtConfirmation, white, blue}};
  // Filled in case order, so indices 2 and 3 at the end are information and confirmation.
  // Reordering the cases means changing them.
  std::vector<int> markCounts;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Type);
    std::unique_ptr<TForm> dialog(CreateMessageDialog("Disk full", c.Type, TMsgDlgButtons{mbOK}));
    dialog->Show();
    // Lets the window paint before its pixels are read.
    Host().ProcessMessages();
    const int face = IconPixels(dialog.get(), c.Face);
    const int mark = IconPixels(dialog.get(), c.Mark);
    EXPECT_GT(face, 200);
    EXPECT_GT(mark, 20);
    // The face must cover more than the mark, so an icon with its two colours swapped fails.
    EXPECT_LT(mark, face);
    markCounts.push_back(mark);
  }
  // "i" and "?" are different marks on the same face.
  EXPECT_NE(markCounts[2], markCounts[3]);
}

// The grain application's message display: the standard dialog centred on the main form, its own
// caption, dialog border without border icons, a beep for errors.
TEST_F(DialogsTest, DialogCanBeRecaptionedAndCentredOnTheMainForm) {
  TForm* main = nullptr;
  // The first form created through Application becomes the main form, which poMainFormCenter needs
  // as its reference.
  Application->CreateForm(main);
  main->SetBounds(100, 80, 600, 400);
  main->Show();
  Host().ProcessMessages();

  TForm* dialog = CreateMessageDialog("Нет изображения"_cp1251, mtError, TMsgDlgButtons{mbOK});
  dialog->SetPosition(poMainFormCenter);
  dialog->SetCaption("Фальтера"_cp1251);
  dialog->SetBorderStyle(bsDialog);
  dialog->SetBorderIcons(TBorderIcons{});
  MessageBeep(0);
  // MB_OK is 0, the value just passed.
  EXPECT_EQ(Host().LastBeep(), MB_OK);
  int result = -1;
  WhileModal([&] { result = dialog->ShowModal(); },
             [&](TCustomForm* box) {
               EXPECT_EQ(box, dialog);
               char text[64] = {};
               GetWindowText(box->WindowHandle(), text, sizeof text);
               EXPECT_EQ(AnsiString(text), "Фальтера"_cp1251);
               const LONG style = GetWindowLong(box->WindowHandle(), GWL_STYLE);
               EXPECT_EQ(style & WS_SYSMENU, 0);
               // WS_CAPTION consists of two bits, so the whole mask is compared; a plain non-zero
               // test would also pass with a border alone.
               EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
               // The main form's centre is 100 + 600 / 2 = 400 across and 80 + 400 / 2 = 280 down.
               EXPECT_NEAR(box->GetLeft() + box->GetWidth() / 2, 400, 1);
               EXPECT_NEAR(box->GetTop() + box->GetHeight() / 2, 280, 1);
               EXPECT_FALSE(IsWindowEnabled(main->WindowHandle()));
               Host().PressKey(VK_RETURN);
             });
  // ShowModal leaves the form alive, so the test deletes it itself.
  delete dialog;
  EXPECT_EQ(result, mrOk);
  EXPECT_TRUE(IsWindowEnabled(main->WindowHandle()));
}

// The text is drawn in the font it was measured in (whole, on one line), and the buttons paint.
TEST_F(DialogsTest, DialogPaintsItsTextAndButtons) {
  std::unique_ptr<TForm> dialog(CreateMessageDialog("Disk full", mtWarning, mbOKCancel));
  dialog->Show();
  Host().ProcessMessages();
  RECT wr;
  GetWindowRect(dialog->WindowHandle(), &wr);
  // Counts pixels whose green part is below 96 in the columns from Left up to, but not including,
  // Right. Black counts, light grey doesn't.
  auto dark = [&](TControl* Control, int Left, int Right) {
    const TPoint o = Control->ClientToScreen(TPoint{0, 0});
    int n = 0;
    for (int y = 0; y < Control->GetHeight(); ++y)
      for (int x = Left; x < Right; ++x)
        if (GetGValue(Host().Pixel(dialog->WindowHandle(), o.x - wr.left + x, o.y - wr.top + y)) < 96) ++n;
    return n;
  };
  auto* message = static_cast<TControl*>(dialog->FindComponent("Message"));
  const int half = message->GetWidth() / 2;
  EXPECT_GT(dark(message, 0, half), 10);                     // "Disk"
  EXPECT_GT(dark(message, half, message->GetWidth()), 10);  // "full", not wrapped out of sight
  for (Integer i = 0; i < dialog->ComponentCount(); ++i)
    if (auto* b = dynamic_cast<TButton*>(dialog->Components(i))) {
      SCOPED_TRACE(b->Caption());
      EXPECT_GT(dark(b, 0, b->GetWidth()), 20);  // frame and caption
    }
}
