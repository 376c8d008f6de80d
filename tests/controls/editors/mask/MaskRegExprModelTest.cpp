// Random key sequences and pastes into both regular-expression modes, for a set of patterns that
// includes the locale's generated date and date-time masks. After every key: the mode's Head and
// Tail make the inner text, the text is one the pattern can still complete and the completeness
// test agrees with a full match (Python's regex module is the oracle), and the extended mode's
// forced prefix is still in front.
#include <gtest/gtest.h>

#include <random>

#include "controls/editors/EditorResources.h"
#include "controls/editors/formats/FormatController.h"
#include "controls/editors/mask/MaskRegExprExMode.h"
#include "mask/MaskPythonOracle.h"
#include "mask/MaskTestEditor.h"
#include "support/HeadlessForms.h"

namespace {

class RegExprModeModelTest : public HeadlessFormsTest {
 protected:
  void SetUp() override {
    HeadlessFormsTest::SetUp();
    EnsureEditorsResources();
  }
  void TearDown() override {
    DoneFormatsUnit();
    HeadlessFormsTest::TearDown();
  }
};

TEST_F(RegExprModeModelTest, RandomKeysKeepTheTextAPartialMatch) {
  std::vector<AnsiString> patterns = {
      "\\d\\d'-'\\d\\d", "'('\\d\\d\\d')'", "'+7 ('\\d\\d\\d') '\\d\\d\\d'-'\\d\\d", "\\d+(','\\d\\d?)?",
      "(\\d\\d':'\\d\\d)|(\\d' h')", "[A-Za-z]+' '\\d{1,3}", "'ID-'\\d\\d?'-'(\\d|x)",
      uiFormatController()->RegExprDateEditMask(), uiFormatController()->RegExprDateTimeEditMask()};
  std::mt19937 random(66);
  TPythonMaskOracle oracle;
  for (const AnsiString& pattern : patterns) {
    for (TuiEditMaskKind kind : {emkRegExpr, emkRegExprEx}) {
      SCOPED_TRACE(pattern + (kind == emkRegExprEx ? " extended" : " plain"));
      const AnsiString alphabet = AlphabetOfPattern(pattern);
      for (int run = 0; run < 20; ++run) {
        TestMaskEditor edit;
        edit.BeepOnError = false;
        std::unique_ptr<TuiMaskEditRegExprMode> mode;
        if (kind == emkRegExprEx) mode = std::make_unique<TuiMaskEditRegExprExMode>(&edit, nullptr);
        else mode = std::make_unique<TuiMaskEditRegExprMode>(&edit, nullptr);
        edit.Mode = mode.get();
        mode->Compile(pattern);
        const AnsiString prefix = mode->EmptyEditText();
        edit.Show(prefix, static_cast<Integer>(prefix.size()));
        AnsiString script;
        for (int key = 0; key < 60; ++key) {
          const int what = std::uniform_int_distribution<int>(0, 20)(random);
          auto letter = [&] { return alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)]; };
          AnsiString step;
          if (what < 10) step = AnsiString(1, letter());
          else if (what == 10) step = "{B}";
          else if (what == 11) step = "{D}";
          else if (what == 12) step = "{L}";
          else if (what == 13) step = "{R}";
          else if (what == 14) step = std::uniform_int_distribution<int>(0, 1)(random) ? "{SL}" : "{SR}";
          else if (what == 15) step = "{H}";
          else if (what == 16) step = "{E}";
          else if (what < 19) step = "{C" + std::to_string(std::uniform_int_distribution<int>(0, static_cast<int>(edit.Text.size()))(random)) + "}";
          else {
            edit.ClipboardText.clear();
            for (int i = std::uniform_int_distribution<int>(1, 6)(random); i > 0; --i) edit.ClipboardText += letter();
            step = "{^V}";
          }
          script += step == "{^V}" ? "{^V " + edit.ClipboardText + "}" : step;
          edit.Type(step);
          SCOPED_TRACE(script + " -> " + edit.Text);
          ASSERT_EQ(mode->Head() + mode->Tail(), edit.Text);
          if (kind == emkRegExprEx) {
            ASSERT_EQ(edit.Text.substr(0, prefix.size()), prefix);
          }
          const bool asked = !edit.Text.empty() && edit.Text != prefix;
          oracle.Add(pattern, edit.Text, asked ? mode->TextIsComplete(edit.Text) : -1, script);
        }
      }
    }
  }
  EXPECT_EQ(oracle.Run(), oracle.Expected());
}

}  // namespace
