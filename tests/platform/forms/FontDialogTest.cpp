/*
 * Works TFontDialog through its own controls with simulated mouse and keys, then checks what
 * reached the dialog's Font. A test sets up the font and options and hands Run a callback that
 * acts on the open form, or hands RunSteps several where a warning opens over it. The callbacks
 * have to end the dialog themselves, by OK, Enter or Escape, and the returned flag tells confirmed
 * from cancelled. Controls are found by component name through Part, so renaming one in the dialog
 * breaks these tests.
 */
#include "platform/forms/FontDialog.h"

#include "DialogTestSupport.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/UserLanguage.h"

namespace {
// Adds two list helpers to the dialog fixture. Both are static and keep nothing between calls, so
// the callbacks can use them freely.
class FontDialogTest : public DialogTest {
 protected:
  // Clicks the list's item Index, which must be in view.
  static void ClickItem(TListBox* List, Integer Index) {
    RECT r{};
    // Catches an index the list does not have, such as the negative one IndexOf gives for a
    // missing text. A failed assertion leaves only this helper; the calling callback carries on.
    ASSERT_NE(List->Perform(LB_GETITEMRECT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&r)), LB_ERR);
    // The rectangle is in client coordinates and its bottom is exclusive, so a row ending exactly
    // at ClientHeight is still in view; hence the + 1.
    ASSERT_LT(r.bottom, List->ClientHeight() + 1) << "item out of view";
    ASSERT_GE(r.top, 0) << "item out of view";
    ClickAt(List, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  static AnsiString Chosen(TListBox* List) {
    // With nothing chosen the index is negative. The empty string then makes a comparison fail
    // plainly instead of asking Strings for item -1.
    const Integer i = List->GetItemIndex();
    return i < 0 ? AnsiString() : List->Items()->Strings(i);
  }
};
}  // namespace

TEST_F(FontDialogTest, FaceStyleAndSizeChosenByMouseAndKeys) {
  TFontDialog dialog(nullptr);
  dialog.Font()->SetName("Times New Roman");
  dialog.Font()->SetSize(10);
  int shown = 0, closed = 0;
  dialog.OnShow = [&](TObject*) { ++shown; };
  dialog.OnClose = [&](TObject*) { ++closed; };
  EXPECT_TRUE(Run(dialog, [&](TCustomForm* form) {
    EXPECT_EQ(form->Caption(), "Font");
    auto* faceEdit = Part<TEdit>(form, "FaceEdit");
    auto* faces = Part<TListBox>(form, "FaceList");
    auto* styles = Part<TListBox>(form, "StyleList");
    auto* sizes = Part<TListBox>(form, "SizeList");
    // The font's values are shown and chosen in the lists.
    EXPECT_EQ(faceEdit->GetText(), "Times New Roman");
    EXPECT_EQ(Chosen(faces), "Times New Roman");
    EXPECT_EQ(Part<TEdit>(form, "StyleEdit")->GetText(), "Regular");
    EXPECT_EQ(Chosen(styles), "Regular");
    EXPECT_EQ(Part<TEdit>(form, "SizeEdit")->GetText(), "10");
    EXPECT_EQ(Chosen(sizes), "10");
    EXPECT_GE(faces->Items()->IndexOf("Liberation Sans"), 0);  // installed families too
    EXPECT_EQ(sizes->Items()->Count(), 16);

    // Typing chooses the first face the text starts; a click chooses the one below it.
    TypeInto(faceEdit, "cour");
    EXPECT_EQ(Chosen(faces), "Courier");
    ClickItem(faces, faces->Items()->IndexOf("Courier New"));
    EXPECT_EQ(faceEdit->GetText(), "Courier New");
    // Styles are picked by position: in these tests row 1 is Italic, 2 Bold and 3 Bold Italic, so
    // reordering the list changes what the clicks mean.
    ClickItem(styles, 2);
    EXPECT_EQ(Part<TEdit>(form, "StyleEdit")->GetText(), "Bold");
    ClickItem(sizes, sizes->Items()->IndexOf("12"));
    // The click before left the focus in the size list, so Down moves from 12 to the next listed
    // size, 14, and the edit has to follow.
    Press(VK_DOWN);
    EXPECT_EQ(Part<TEdit>(form, "SizeEdit")->GetText(), "14");
    // The sample follows.
    TFont* sample = Part<TLabel>(form, "Sample")->Font();
    // Read while the dialog is still open, so the sample has to follow the current choice and
    // cannot wait for OK.
    EXPECT_EQ(sample->GetName(), "Courier New");
    EXPECT_EQ(sample->GetSize(), 14);
    EXPECT_EQ(sample->GetStyle(), TFontStyles{fsBold});
    Click(Part<TButton>(form, "OKButton"));
  }));
  EXPECT_EQ(dialog.Font()->GetName(), "Courier New");
  EXPECT_EQ(dialog.Font()->GetStyle(), TFontStyles{fsBold});
  EXPECT_EQ(dialog.Font()->GetSize(), 14);
  // At 96 dots per inch 14 points are 14 * 96 / 72 = 18.67 pixels, rounded to 19; the minus sign
  // marks a character height rather than a cell height.
  EXPECT_EQ(dialog.Font()->GetHeight(), -19);
  // Checked before the dialog runs again, so the counts cover one showing only.
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(closed, 1);

  // A typed size that is not listed; Enter confirms from the edit.
  EXPECT_TRUE(Run(dialog, [&](TCustomForm* form) {
    EXPECT_EQ(Part<TEdit>(form, "StyleEdit")->GetText(), "Bold");
    TypeInto(Part<TEdit>(form, "SizeEdit"), "13");
    // No row can stand for 13, so none stays chosen and the size has to come from the edit's text.
    EXPECT_EQ(Part<TListBox>(form, "SizeList")->GetItemIndex(), -1);
    // Case is ignored, and the " i" is what tells "Bold Italic" from "Bold", which comes earlier
    // in the list.
    TypeInto(Part<TEdit>(form, "StyleEdit"), "bold i");
    EXPECT_EQ(Chosen(Part<TListBox>(form, "StyleList")), "Bold Italic");
    Press(VK_RETURN);
  }));
  EXPECT_EQ(dialog.Font()->GetSize(), 13);
  EXPECT_EQ(dialog.Font()->GetStyle(), (TFontStyles{fsBold, fsItalic}));
}

TEST_F(FontDialogTest, CancelLeavesTheFontAndAnUntouchedChoiceKeepsIt) {
  TFontDialog dialog(nullptr);
  TFont* font = dialog.Font();
  font->SetName("Arial");
  font->SetHeight(-15);  // 11.25 points: no whole size
  // Italic belongs to the style list but strikeout to a check box, so both routes into the font's
  // style are covered.
  font->SetStyle(TFontStyles{fsItalic, fsStrikeOut});
  font->SetColor(clWindowText);
  // Face, size and an effect are all changed before Escape, so a value written to the font too
  // early would show in the checks below.
  EXPECT_FALSE(Run(dialog, [&](TCustomForm* form) {
    TypeInto(Part<TEdit>(form, "FaceEdit"), "Times New Roman");
    TypeInto(Part<TEdit>(form, "SizeEdit"), "20");
    Click(Part<TCheckBox>(form, "UnderlineCheck"));
    Press(VK_ESCAPE);
  }));
  EXPECT_EQ(font->GetName(), "Arial");
  EXPECT_EQ(font->GetHeight(), -15);
  EXPECT_EQ(font->GetStyle(), (TFontStyles{fsItalic, fsStrikeOut}));
  EXPECT_EQ(font->GetColor(), clWindowText);

  // Confirms without touching anything. The controls show less than the font holds: clWindowText
  // appears as the black entry, for instance. Writing every shown value back would replace it with
  // plain black, so only changed fields may be taken over.
  EXPECT_TRUE(Run(dialog, [&](TCustomForm* form) {
    EXPECT_TRUE(Part<TCheckBox>(form, "StrikeOutCheck")->GetChecked());
    EXPECT_EQ(Part<TComboBox>(form, "ColorCombo")->GetItemIndex(), 0);  // the window text colour is black
    Click(Part<TButton>(form, "OKButton"));
  }));
  EXPECT_EQ(font->GetName(), "Arial");
  EXPECT_EQ(font->GetHeight(), -15);
  EXPECT_EQ(font->GetStyle(), (TFontStyles{fsItalic, fsStrikeOut}));
  EXPECT_EQ(font->GetColor(), clWindowText);
}

TEST_F(FontDialogTest, EffectsAndColourChosenWithMouseAndKeys) {
  TFontDialog dialog(nullptr);
  dialog.Font()->SetColor(RGB(1, 2, 3));
  EXPECT_TRUE(Run(dialog, [&](TCustomForm* form) {
    auto* combo = Part<TComboBox>(form, "ColorCombo");
    // A colour outside the sixteen is offered as it was, and chosen.
    ASSERT_EQ(combo->Items()->Count(), 17);
    // The sixteen standard colours take indexes 0 to 15, so the font's own colour is appended as
    // 16.
    EXPECT_EQ(combo->GetItemIndex(), 16);
    Click(Part<TCheckBox>(form, "UnderlineCheck"));
    Click(Part<TCheckBox>(form, "StrikeOutCheck"));
    // The second click clears the box again, which is why only fsUnderline is expected after OK.
    Click(Part<TCheckBox>(form, "StrikeOutCheck"));
    // A click opens the list and Escape closes it; then Home and nine steps down choose the
    // tenth colour, and Enter confirms the dialog.
    Click(combo);
    ASSERT_TRUE(combo->DroppedDown());
    Press(VK_ESCAPE);
    EXPECT_FALSE(combo->DroppedDown());
    // The open list has to use up the Escape. Had it reached the dialog too, the result would be a
    // cancel and Run would return false.
    EXPECT_EQ(form->ModalResult(), mrNone);
    Press(VK_HOME);
    // Home goes to index 0, so nine steps end on index 9, the tenth entry.
    for (int i = 0; i < 9; ++i) Press(VK_DOWN);
    EXPECT_EQ(combo->GetText(), "Red");
    // The field shows the colour's swatch before its name.
    Application->ProcessMessages();
    // The field is repainted through messages, so they are handled before the pixel is read; 10
    // pixels from the left lies inside the swatch.
    EXPECT_EQ(PixelOf(combo, 10, combo->GetHeight() / 2), RGB(255, 0, 0));
    EXPECT_EQ(Part<TLabel>(form, "Sample")->Font()->GetColor(), clRed);
    Press(VK_RETURN);
  }));
  EXPECT_EQ(dialog.Font()->GetStyle(), TFontStyles{fsUnderline});
  EXPECT_EQ(dialog.Font()->GetColor(), clRed);

  // Without fdEffects there are no effects to change, and the font keeps its own.
  dialog.SetOptions(TFontDialogOptions{});
  EXPECT_TRUE(Run(dialog, [&](TCustomForm* form) {
    // The group is not created at all, rather than hidden or disabled.
    EXPECT_EQ(form->FindComponent("EffectsGroup"), nullptr);
    ClickItem(Part<TListBox>(form, "StyleList"), 1);
    Click(Part<TButton>(form, "OKButton"));
  }));
  // The chosen row sets only bold and italic; the underline from the run before is carried over
  // although no control shows it.
  EXPECT_EQ(dialog.Font()->GetStyle(), (TFontStyles{fsItalic, fsUnderline}));
  EXPECT_EQ(dialog.Font()->GetColor(), clRed);
}

TEST_F(FontDialogTest, ApplyHandsOverTheChoiceWhileOpen) {
  TFontDialog dialog(nullptr);
  dialog.Font()->SetName("Arial");
  HWND window = nullptr;
  TFontStyles applied;
  // By the time the handler runs, the dialog's Font must already hold the choice, since the
  // handler reads the style from there.
  dialog.OnApply = [&](TObject* Sender, HWND Wnd) {
    EXPECT_EQ(Sender, &dialog);
    window = Wnd;
    applied = dialog.Font()->GetStyle();
  };
  EXPECT_FALSE(Run(dialog, [&](TCustomForm* form) {
    ClickItem(Part<TListBox>(form, "StyleList"), 2);
    Click(Part<TButton>(form, "ApplyButton"));
    EXPECT_EQ(window, form->Handle());
    Press(VK_ESCAPE);
  }));
  EXPECT_EQ(applied, TFontStyles{fsBold});
  EXPECT_EQ(dialog.Font()->GetStyle(), TFontStyles{fsBold});  // applied before the cancel
}

TEST_F(FontDialogTest, LimitedSizesAndRussianTexts) {
  // Declared before the dialog and so destroyed after it: the language stays Russian for the
  // dialog's whole life.
  TUserLanguageGuard russian(TUserLanguage::Russian);
  TFontDialog dialog(nullptr);
  dialog.SetOptions(TFontDialogOptions{fdEffects, fdLimitSize, fdFixedPitchOnly});
  dialog.SetMinFontSize(10);
  dialog.SetMaxFontSize(24);
  dialog.Font()->SetName("Courier New");
  EXPECT_FALSE(Run(dialog, [&](TCustomForm* form) {
    EXPECT_EQ(form->Caption(), "Шрифт"_cp1251);
    EXPECT_EQ(Part<TGroupBox>(form, "EffectsGroup")->Caption(), "Видоизменение"_cp1251);
    EXPECT_EQ(Part<TEdit>(form, "StyleEdit")->GetText(), "Обычный"_cp1251);
    EXPECT_EQ(Part<TListBox>(form, "StyleList")->Items()->Strings(3), "Полужирный курсив"_cp1251);
    EXPECT_EQ(Part<TComboBox>(form, "ColorCombo")->Items()->Strings(0), "Черный"_cp1251);
    // Both limits are inclusive, so 10 and 24 themselves are offered.
    EXPECT_EQ(Part<TListBox>(form, "SizeList")->Items()->CommaText(), "10,11,12,14,16,18,20,22,24");
    TStrings* faces = Part<TListBox>(form, "FaceList")->Items();
    EXPECT_GE(faces->IndexOf("Courier New"), 0);
    // Arial is proportional, so fdFixedPitchOnly leaves it out, while Courier New stays.
    EXPECT_LT(faces->IndexOf("Arial"), 0);
    Press(VK_ESCAPE);
  }));
}

// Each refused value shows a warning over the dialog; Enter closes it, the dialog stays with the
// focus back on the field at fault, and a corrected value is taken.
TEST_F(FontDialogTest, RefusedValuesWarnAndKeepTheDialogOnTheFieldAtFault) {
  struct Case {
    TFontDialogOptions Options;
    // Component name of the edit to type into; it also decides below which font value should have
    // changed.
    const char* Field;
    AnsiString Typed, Warning, Fixed;
    bool ByEnter;  // else by a click on OK, which takes the focus away from the field
  };
  // With limits of 10 and 24, the refused 25 and 9 lie one step outside and the corrections 24 and
  // 10 are the limits themselves. Zero gets the same warning as text that is no number.
  const Case cases[] = {
      {TFontDialogOptions{}, "SizeEdit", "abc", "Size must be a number.", "13", true},
      {TFontDialogOptions{}, "SizeEdit", "0", "Size must be a number.", "13", false},
      {TFontDialogOptions{fdLimitSize}, "SizeEdit", "25", "Size must be between 10 and 24 points.", "24", true},
      {TFontDialogOptions{fdLimitSize}, "SizeEdit", "9", "Size must be between 10 and 24 points.", "10", false},
      {TFontDialogOptions{fdForceFontExist}, "FaceEdit", "No Such Face", "There is no font with that name.",
       "Courier New", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Typed);
    TFontDialog dialog(nullptr);
    dialog.SetOptions(c.Options);
    dialog.SetMinFontSize(10);
    dialog.SetMaxFontSize(24);
    dialog.Font()->SetName("Arial");
    dialog.Font()->SetSize(12);
    // Three steps, each run from the message loop of whatever is on top: enter the bad value and
    // confirm, answer the warning, then correct the value and confirm again.
    const bool ok = RunSteps(
        dialog,
        {[&](TCustomForm* form) {
           TypeInto(Part<TEdit>(form, c.Field), c.Typed);
           // Only queued: the warning opens from the dialog's loop and the next step runs in its own.
           if (c.ByEnter) {
             Host().PressKey(VK_RETURN);
           } else {
             const POINT p = ScreenOf(Part<TButton>(form, "OKButton"), 10, 10);
             Host().Click(p.x, p.y);
           }
         },
         [&](TCustomForm* form) {
           TMessageForm* box = MessageBoxOver(form);
           ASSERT_NE(box, nullptr);
           EXPECT_EQ(box->Message(), c.Warning);
           EXPECT_EQ(box->Caption(), "Warning");
           // Queued as well, so the box closes after this step has returned and the next one finds
           // it gone.
           Host().PressKey(VK_RETURN);
         },
         [&](TCustomForm* form) {
           EXPECT_EQ(MessageBoxOver(form), nullptr);
           EXPECT_EQ(Screen->ActiveForm(), form);
           // The refused confirmation must leave no result behind, or the modal loop would end
           // with the bad value still in the field.
           EXPECT_EQ(form->ModalResult(), mrNone);
           EXPECT_EQ(Screen->ActiveControl(), Part<TEdit>(form, c.Field));
           EXPECT_EQ(dialog.Font()->GetName(), "Arial");  // nothing taken yet
           TypeInto(Part<TEdit>(form, c.Field), c.Fixed);
           Click(Part<TButton>(form, "OKButton"));
         }});
    EXPECT_TRUE(ok);
    // Field is a plain char pointer; wrapping it in AnsiString compares the text instead of the
    // addresses.
    if (AnsiString(c.Field) == "FaceEdit") {
      EXPECT_EQ(dialog.Font()->GetName(), c.Fixed);
      EXPECT_EQ(dialog.Font()->GetSize(), 12);
    } else {
      EXPECT_EQ(dialog.Font()->GetName(), "Arial");
      EXPECT_EQ(dialog.Font()->GetSize(), StrToInt(c.Fixed));
    }
  }
}

TEST_F(FontDialogTest, RussianWarning) {
  TUserLanguageGuard russian(TUserLanguage::Russian);
  TFontDialog dialog(nullptr);
  dialog.SetOptions(TFontDialogOptions{fdLimitSize});
  dialog.SetMinFontSize(8);
  dialog.SetMaxFontSize(12);
  // 72 lies above the limit of 12, and the warning has to carry this dialog's own limits, 8 and
  // 12. The last step cancels, so false is expected.
  EXPECT_FALSE(RunSteps(dialog, {[](TCustomForm* form) {
                                   TypeInto(Part<TEdit>(form, "SizeEdit"), "72");
                                   Host().PressKey(VK_RETURN);
                                 },
                                 [](TCustomForm* form) {
                                   TMessageForm* box = MessageBoxOver(form);
                                   ASSERT_NE(box, nullptr);
                                   EXPECT_EQ(box->Message(), "Размер должен быть от 8 до 12 пунктов."_cp1251);
                                   EXPECT_EQ(box->Caption(), "Предупреждение"_cp1251);
                                   Host().PressKey(VK_RETURN);
                                 },
                                 [](TCustomForm* form) {
                                   EXPECT_EQ(MessageBoxOver(form), nullptr);
                                   Host().PressKey(VK_ESCAPE);
                                 }}));
}
