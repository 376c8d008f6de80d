// Mask editors on a real desktop: the SDL2 host on a private Xvfb server, a number put on the X
// clipboard by xclip and pasted with Ctrl+V typed through XTest, and the blanks of a focused date
// mask read back from the X server beside a platform edit showing the same text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../EditorsOnDesktop.h"
#include "controls/editors/mask/MaskEdit.h"
#include "platform/forms/Edit.h"
#include "support/DesktopInput.h"
#include "support/PumpMessages.h"
#include "support/Tools.h"
#include "support/Xvfb.h"
#include "support/XInput.h"

namespace {

// Dark pixels in each row of a client rectangle of AControl as the X server shows it, the empty
// rows at both ends left out.
std::vector<int> ScreenInkRows(const std::string& ADisplay, TControl* AControl, const TRect& R) {
  const TPoint origin = AControl->ClientToScreen(TPoint{R.left, R.top});
  const int w = R.right - R.left, h = R.bottom - R.top;
  const std::vector<unsigned char> rgb = XScreenRGB(ADisplay, origin.x, origin.y, w, h);
  std::vector<int> rows;
  if (rgb.size() != static_cast<std::size_t>(w * h * 3)) return rows;
  for (int y = 0; y < h; ++y) {
    int ink = 0;
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = &rgb[static_cast<std::size_t>((y * w + x) * 3)];
      if (p[0] + p[1] + p[2] < 200) ++ink;
    }
    rows.push_back(ink);
  }
  while (!rows.empty() && rows.back() == 0) rows.pop_back();
  while (!rows.empty() && rows.front() == 0) rows.erase(rows.begin());
  return rows;
}

TEST(MaskEditXvfb, APastedNumberTakesTheMaskAndAFocusedDateShowsItsBlanks) {
  RequireTools({"Xvfb", "xdotool", "xclip", "import"});
  TXvfb server;
  if (server.Display().empty()) SkipOrFailUnderCI("Xvfb could not be started");
  TEditorsOnDesktop desktop;
  ASSERT_NO_FATAL_FAILURE(desktop.Start(server.Display()));
  {
    auto form = std::make_unique<TForm>(nullptr);
    form->SetCaption("Masks");
    form->SetBounds(100, 100, 400, 200);
    auto* phone = new TuiMaskEdit(form.get());
    phone->SetParent(form.get());
    phone->SetBounds(20, 20, 200, 21);
    phone->GetProperties()->SetMaskKind(emkRegExprEx);
    phone->GetProperties()->SetEditMask("'+7 ('\\d\\d\\d') '\\d\\d\\d'-'\\d\\d'-'\\d\\d");
    auto* date = new TuiMaskEdit(form.get());
    date->SetParent(form.get());
    date->SetBounds(20, 60, 200, 21);
    date->GetProperties()->SetEditMask("!00/00/0000;1;_");
    auto* reference = new TEdit(form.get());
    reference->SetParent(form.get());
    reference->SetBounds(20, 100, 200, 21);
    phone->SetTabOrder(0);
    form->Show();
    ASSERT_TRUE(PumpUntil([&] { return form->HandleAllocated() && IsWindowVisible(form->Handle()); }));
    EXPECT_TRUE(PumpUntil([&] { return ShownOnDesktop(form.get()); }));
    ASSERT_TRUE(phone->Focused());

    // The number as people copy it, from another program.
    ASSERT_TRUE(XTool("printf '%s' '9165554433' | xclip -selection clipboard"));
    // xclip takes the selection from a process of its own; reading it back once proves it serves it.
    ASSERT_TRUE(PumpUntil([] { return XToolOutput("xclip -selection clipboard -o") == "9165554433"; }));
    ASSERT_TRUE(XDoTool("key ctrl+v"));
    // The paste is a round trip to xclip, slow on a busy machine. A half-pasted number must end the
    // test here: leaving the editor with it would raise the invalid-value box, which waits for a user.
    EXPECT_TRUE(PumpUntil([&] { return phone->GetText() == "+7 (916) 555-44-33"; }));
    ASSERT_EQ(phone->GetText(), "+7 (916) 555-44-33");

    // The focused date mask shows every blank whole, as the platform's edit shows the same text.
    date->SetFocus();
    {
      const TKeyReleases releases;
      ASSERT_TRUE(XDoTool("key End"));
      EXPECT_TRUE(PumpUntil([&] { return releases.Count() >= 1; }));
    }
    TWinControl* inner = date->InnerTextEdit()->HostedControl();
    const AnsiString blanks = inner->GetText();
    ASSERT_EQ(blanks.find('_'), 0u) << blanks;
    reference->SetText(blanks);
    HideCaret(inner->Handle());
    EXPECT_TRUE(PumpUntil(QueueIdle));
    const TRect area = date->ViewInfo()->InnerArea;
    const std::vector<int> shown = ScreenInkRows(server.Display(), date,
                                                 TRect{area.left, area.top, area.right, area.bottom});
    const std::vector<int> expected = ScreenInkRows(
        server.Display(), reference, TRect{0, 0, reference->ClientWidth(), reference->ClientHeight()});
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(shown, expected);
  }
}

}  // namespace
