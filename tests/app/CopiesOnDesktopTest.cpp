// The main window's copies on a real desktop while another program holds the clipboard and never
// answers: "Копировать" and the charts' bitmap and metafile copies replace the clipboard without
// asking that program anything (each waited a second for it when every copy first read the
// clipboard's text), and another program then finds what was copied.
#include <functional>
#include <string>

#include "DesktopMainWindow.h"
#include "KernelTrayFile.h"
#include "platform/forms/PageControl.h"
#include "support/ClipboardOwnerOnX.h"
#include "support/PumpMessages.h"
#include "support/ScratchDir.h"
#include "support/XInput.h"

namespace {

using CopiesOnDesktop = DesktopMainWindowTest;

TEST_F(CopiesOnDesktop, EveryCopyAsksTheProgramThatHeldTheClipboardNothing) {
  RequireTools({"xclip"});
  TScratchDir dir;
  ASSERT_TRUE(WriteKernelTray(dir / "tray.png"));
  Form->OpenImage(dir / "tray.png");
  ASSERT_EQ(Form->ImageFileName, dir / "tray.png");
  struct TCopy {
    const char* Name;
    std::function<void()> Run;
    const char* Target;  // what another program finds offered
  };
  const TCopy copies[] = {
      {"the image", [&] { Form->N3Click(nullptr); }, "image/png"},
      {"the level chart as a bitmap", [&] { Form->N4Click(nullptr); }, "image/png"},
      {"the level chart as a metafile", [&] { Form->EMF1Click(nullptr); }, "image/emf"},
      {"the kernel chart as a bitmap", [&] { Form->MenuItem1Click(nullptr); }, "image/png"},
      {"the kernel chart as a metafile", [&] { Form->MenuItem2Click(nullptr); }, "image/emf"},
  };
  Form->Pages->SetActivePageIndex(0);
  for (const TCopy& c : copies) {
    SCOPED_TRACE(c.Name);
    const TClipboardOwnerOnX owner(Server->Display(), TClipboardOwnerOnX::TKind::Silent);
    ASSERT_TRUE(owner.Holds());
    c.Run();
    // The owner hears of the copy after every request made before it.
    EXPECT_TRUE(PumpUntil([&] { return owner.Lost(); }));
    EXPECT_TRUE(owner.Asked().empty()) << owner.Asked().front();
    EXPECT_NE(XToolOutput("xclip -selection clipboard -o -t TARGETS").find(c.Target), std::string::npos);
  }
}

}  // namespace
