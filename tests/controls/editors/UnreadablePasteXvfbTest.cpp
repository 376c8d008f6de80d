// A paste whose text does not arrive, on a real desktop: the SDL2 host on a private Xvfb server, and
// another X client holding the clipboard that never answers or stops after announcing its text in
// pieces. Ctrl+V, typed through XTest into every kind of text control, leaves the control's text as
// it was (not the text the program copied earlier) and shows one message box saying so in the
// user's language.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "EditorsXvfbFixture.h"
#include "controls/editors/combo/ComboBox.h"
#include "controls/editors/combo/ComboBoxUnit.h"
#include "controls/editors/mask/MaskEdit.h"
#include "controls/editors/popupedit/PopupEdit.h"
#include "controls/editors/popupedit/PopupEditUnit.h"
#include "controls/editors/text/TextEdit.h"
#include "platform/forms/Clipbrd.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Memo.h"
#include "platform/rtl/UserLanguage.h"
#include "support/DesktopInput.h"
#include "support/ClipboardOwnerOnX.h"
#include "support/Tools.h"
#include "support/XInput.h"

namespace {

using TOwnerKind = TClipboardOwnerOnX::TKind;

// A text control on the form, and how its text is read and set.
struct TPastedTextControl {
  TWinControl* Control;
  std::function<AnsiString()> Text;
  std::function<void(const AnsiString&)> SetText;
};

template <class T>
TPastedTextControl Make(TForm* AForm) {
  auto* c = new T(AForm);
  c->SetParent(AForm);
  c->SetBounds(20, 20, 200, 24);
  return {c, [c] { return c->GetText(); }, [c](const AnsiString& S) { c->SetText(S); }};
}

TPastedTextControl MakeMaskEdit(TForm* AForm) {
  TPastedTextControl t = Make<TuiMaskEdit>(AForm);
  auto* c = static_cast<TuiMaskEdit*>(t.Control);
  c->GetProperties()->SetMaskKind(emkRegExpr);
  c->GetProperties()->SetEditMask("[a-z]*");
  return t;
}

struct TUnreadablePasteCase {
  const char* Name;
  TPastedTextControl (*Build)(TForm*);
  TOwnerKind Owner;
};

class UnreadablePasteXvfb : public EditorsXvfbTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(EditorsXvfbTest::SetUp());
    if (IsSkipped()) return;
    FDesktop.StartUnit(uiComboBoxUnit);
    FDesktop.StartUnit(uiPopupEditUnit);
  }
};

TEST_F(UnreadablePasteXvfb, TheTextStaysAndTheUserIsTold) {
  const TUnreadablePasteCase cases[] = {
      {"TEdit, silent owner", Make<TEdit>, TOwnerKind::Silent},
      {"TEdit, owner stopping after INCR", Make<TEdit>, TOwnerKind::StopsAfterAnnouncingPieces},
      {"TMemo", Make<TMemo>, TOwnerKind::Silent},
      {"TComboBox", Make<TComboBox>, TOwnerKind::Silent},
      {"TuiTextEdit, silent owner", Make<TuiTextEdit>, TOwnerKind::Silent},
      {"TuiTextEdit, owner stopping after INCR", Make<TuiTextEdit>, TOwnerKind::StopsAfterAnnouncingPieces},
      {"TuiMaskEdit", MakeMaskEdit, TOwnerKind::Silent},
      {"TuiComboBox", Make<TuiComboBox>, TOwnerKind::Silent},
      {"TuiPopupEdit", Make<TuiPopupEdit>, TOwnerKind::Silent},
  };
  const TUserLanguageGuard russian(TUserLanguage::Russian);
  for (const TUnreadablePasteCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto form = std::make_unique<TForm>(nullptr);
    form->SetCaption("Paste");
    form->SetBounds(100, 100, 300, 120);
    const TPastedTextControl edit = c.Build(form.get());
    int boxes = 0;
    AnsiString boxText;
    Screen->OnActiveFormChange = [&](TObject*) {
      auto* box = dynamic_cast<TMessageForm*>(Screen->ActiveForm());
      if (box == nullptr) return;
      ++boxes;
      boxText = box->Message();
      const std::string caption = AnsiToUtf8(box->Caption());
      EXPECT_TRUE(PumpApplicationUntil([&] { return XFocusName() == caption; })) << "the box has the keyboard";
      XDoTool("key Return");
    };
    struct TUnhook {
      ~TUnhook() { Screen->OnActiveFormChange = nullptr; }
    } unhook;
    ASSERT_NO_FATAL_FAILURE(ShowOnDesktop(form.get()));
    edit.SetText("kept");
    edit.Control->SetFocus();
    // A combo box gives the focus to its edit.
    const HWND field = edit.Control->Handle();
    ASSERT_TRUE(PumpApplicationUntil([&] { return GetFocus() == field || IsChild(field, GetFocus()); }));
    ASSERT_TRUE(Keys("End"));
    // Text the program copied earlier, which a paste from another program's clipboard must not give.
    Clipboard()->SetAsText("earlier");
    // SDL's connection sends its claim of the selection before the other client claims it.
    EXPECT_TRUE(PumpApplicationUntil(QueueIdle));
    const TClipboardOwnerOnX owner(FServer->Display(), c.Owner);
    ASSERT_TRUE(owner.Holds());

    ASSERT_TRUE(XDoTool("key ctrl+v"));
    EXPECT_TRUE(PumpApplicationUntil([&] { return boxes > 0; }));
    EXPECT_TRUE(PumpApplicationUntil([&] { return XFocusName() == "Paste"; }));
    EXPECT_TRUE(PumpApplicationUntil(QueueIdle));
    EXPECT_EQ(boxes, 1);
    // "Не удалось прочитать текст из буфера обмена." in code page 1251, as python3's codec writes it.
    EXPECT_EQ(boxText, "\xCD\xE5 \xF3\xE4\xE0\xEB\xEE\xF1\xFC \xEF\xF0\xEE\xF7\xE8\xF2\xE0\xF2\xFC \xF2\xE5\xEA\xF1"
                       "\xF2 \xE8\xE7 \xE1\xF3\xF4\xE5\xF0\xE0 \xEE\xE1\xEC\xE5\xED\xE0.");
    EXPECT_EQ(edit.Text(), "kept");
    if (c.Owner == TOwnerKind::StopsAfterAnnouncingPieces) {
      EXPECT_GE(owner.Answered(), 1);
    }
  }
}

}  // namespace
