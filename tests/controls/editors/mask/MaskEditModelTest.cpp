// Random keys typed at a real mask editor through the headless host's input, for a set of patterns
// that includes the locale's generated date and date-time masks, in both regular-expression kinds.
// After every key: the mode's Head and Tail make the inner text, the text is one the pattern can
// still complete and the completeness test agrees with a full match (Python's regex module is the
// oracle), and the extended mode's forced prefix is still in front.
#include <gtest/gtest.h>

#include <random>

#include "mask/MaskEditFixture.h"
#include "mask/MaskPythonOracle.h"
#include "platform/forms/Clipbrd.h"

namespace {

using MaskEditModelTest = MaskEditTest;

TEST_F(MaskEditModelTest, RandomKeysKeepTheEditorsTextAPartialMatch) {
  const std::vector<AnsiString> patterns = {
      "\\d\\d'-'\\d\\d", "'('\\d\\d\\d')'", "'+7 ('\\d\\d\\d') '\\d\\d\\d'-'\\d\\d", "\\d+(','\\d\\d?)?",
      "(\\d\\d':'\\d\\d)|(\\d' h')", "[A-Za-z]+' '\\d{1,3}", "'ID-'\\d\\d?'-'(\\d|x)",
      uiFormatController()->RegExprDateEditMask(), uiFormatController()->RegExprDateTimeEditMask()};
  // An incomplete text left behind fails validation when the next run starts: no matter here.
  Application->OnException = [](TObject*, Exception&) {};
  std::mt19937 random(66);
  TPythonMaskOracle oracle;
  auto pick = [&](int AFrom, int ATo) { return std::uniform_int_distribution<int>(AFrom, ATo)(random); };
  for (const AnsiString& pattern : patterns) {
    for (TuiEditMaskKind kind : {emkRegExpr, emkRegExprEx}) {
      SCOPED_TRACE(pattern + (kind == emkRegExprEx ? " extended" : " plain"));
      const AnsiString alphabet = AlphabetOfPattern(pattern);
      Props()->SetEditMask("");
      Props()->SetMaskKind(kind);
      Props()->SetEditMask(pattern);
      const AnsiString prefix = Edit->MaskMode()->EmptyEditText();
      for (int run = 0; run < 8; ++run) {
        Edit->SetText("");
        Focus(Edit);
        Type("{E}");
        AnsiString script;
        for (int key = 0; key < 50; ++key) {
          const int what = pick(0, 19);
          AnsiString step;
          if (what < 10) {
            step = AnsiString(1, alphabet[static_cast<std::size_t>(pick(0, static_cast<int>(alphabet.size()) - 1))]);
          } else if (what == 10) {
            step = "{B}";
          } else if (what == 11) {
            step = "{D}";
          } else if (what == 12) {
            step = "{L}";
          } else if (what == 13) {
            step = "{R}";
          } else if (what == 14) {
            step = pick(0, 1) ? "{SL}" : "{SR}";
          } else if (what == 15) {
            step = "{H}";
          } else if (what == 16) {
            step = "{E}";
          } else if (what == 17) {
            AnsiString piece;
            for (int n = pick(1, 3); n > 0; --n)
              piece += alphabet[static_cast<std::size_t>(pick(0, static_cast<int>(alphabet.size()) - 1))];
            Clipboard()->SetAsText(piece);
            step = "{^V}";
            script += "[" + piece + "]";
          } else {
            step = "{C" + std::to_string(pick(0, static_cast<int>(Shown().size()))) + "}";
          }
          script += step;
          Type(step);
          const AnsiString text = Shown();
          SCOPED_TRACE(script + " -> " + text);
          TuiMaskEditRegExprMode* mode = RegExprMode();
          ASSERT_NE(mode, nullptr);
          ASSERT_EQ(mode->Head() + mode->Tail(), text);
          if (kind == emkRegExprEx) {
            ASSERT_EQ(text.substr(0, prefix.size()), prefix);
          }
          const bool asked = !text.empty() && text != prefix;
          oracle.Add(pattern, text, asked ? mode->TextIsComplete(text) : -1, script);
        }
      }
    }
  }
  EXPECT_EQ(oracle.Run(), oracle.Expected());
}

}  // namespace
