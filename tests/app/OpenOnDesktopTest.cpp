// An open on a real desktop, through the open dialog with the mouse and the keyboard: afterwards the
// image view has the focus, so that the image's keys act without a click first, whether the file
// was opened or refused (the refusal's box is saved to VLET_RENDER_DIR for the eye).
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "DesktopMainWindow.h"
#include "KernelTrayFile.h"
#include "image/view/TIEImageView.h"
#include "platform/forms/BitBtn.h"
#include "platform/forms/PageControl.h"
#include "platform/rtl/CodePage.h"
#include "support/DesktopInput.h"
#include "support/PumpApplication.h"
#include "support/PumpMessages.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"
#include "support/XInput.h"

class OpenOnDesktop : public DesktopMainWindowTest {
 protected:
  // As on an operator's desktop: the window manager gives the keyboard back to the main window
  // when a dialog closes.
  bool UnderWindowManager() const override { return true; }
  // Clicks "Открыть", types Name and Return into the dialog, and pumps until the open has ended;
  // the texts of the boxes that came, each closed with OK.
  // Ended: when given, the time the open was seen ended.
  std::vector<AnsiString> OpenThroughTheDialog(const std::string& Name,
                                               std::chrono::steady_clock::time_point* Ended = nullptr) {
    std::vector<AnsiString> boxes;
    bool typed = false;
    Application->OnIdle = [&](TObject*, bool& Done) {
      Done = false;
      TCustomForm* active = Screen->ActiveForm();
      if (active == nullptr || active == Form || active->ModalResult() != mrNone) return;
      if (auto* box = dynamic_cast<TMessageForm*>(active)) {
        boxes.push_back(box->Message());
        Screenshot("box-after-open");
        box->SetModalResult(mrOk);
      } else if (!typed && active->Showing() && XFocusName() == AnsiToUtf8(active->Caption())) {
        // Typed once the window manager has given the dialog the keyboard.
        typed = true;
        XDo("type --delay 5 '" + Name + "'");
        XDo("key Return");
      }
    };
    // The loops wait for input; a tick wakes them for the next look.
    const UINT_PTR tick = SetTimer(nullptr, 0, 50, nullptr);
    const POINT p = ScreenPoint(Form->BOpen, Form->BOpen->GetWidth() / 2, Form->BOpen->GetHeight() / 2);
    XDo("mousemove " + std::to_string(p.x) + " " + std::to_string(p.y) + " click 1");
    EXPECT_TRUE(PumpApplicationUntil([&] {
      const bool ended = typed && !Form->Busy() && Screen->ActiveForm() == Form;
      if (ended && Ended != nullptr) *Ended = std::chrono::steady_clock::now();
      return ended;
    }));
    // The window manager gives the keyboard back to the main window a moment after the dialog goes.
    EXPECT_TRUE(PumpApplicationUntil([&] { return ShownOnDesktop(Form); }));
    KillTimer(nullptr, tick);
    Application->OnIdle = nullptr;
    return boxes;
  }
  TScratchDir Dir;
};

TEST_F(OpenOnDesktop, TheImageKeysActRightAfterAnOpen) {
  RequireTools({"python3"});
  ASSERT_TRUE(WriteKernelTray(Dir / "tray.png"));
  // A run-length BMP whose header says 30000 x 30000: refused by its size.
  ASSERT_TRUE(Sh("python3 - '" + Dir / "huge.bmp" + "' <<'EOF'\n"
                 "import struct, sys\n"
                 "w = h = 30000\n"
                 "data = b'\\0\\1'\n"
                 "palette = b''.join(struct.pack('<BBBB', i, i, i, 0) for i in range(256))\n"
                 "info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 8, 1, len(data), 2835, 2835, 256, 0)\n"
                 "off = 14 + 40 + len(palette)\n"
                 "open(sys.argv[1], 'wb').write(b'BM' + struct.pack('<IHHI', off + len(data), 0, 0, off) + info + palette + data)\n"
                 "EOF\n"));
  EXPECT_TRUE(OpenThroughTheDialog(Dir / "tray.png").empty());
  ASSERT_EQ(Form->ImageFileName, Dir / "tray.png");
  EXPECT_TRUE(Form->SrcImage->Focused());
  // F3 fits the image to the window: the view takes it only with the focus.
  Form->SrcImage->SetZoom(300);
  EXPECT_TRUE(PumpApplicationUntil(QueueIdle));
  XDo("key F3");
  EXPECT_TRUE(PumpApplicationUntil([&] { return Form->SrcImage->GetZoom() != 300; })) << "F3 fitted the image";

  const std::vector<AnsiString> boxes = OpenThroughTheDialog(Dir / "huge.bmp");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], Utf8ToAnsi("Изображение 30000 x 30000 точек слишком велико: программа принимает изображения, "
                                 "которые в цвете занимают не более 2 Гбайт."));
  EXPECT_EQ(Form->ImageFileName, Dir / "tray.png");
  EXPECT_TRUE(Form->SrcImage->Focused());
  // F4 shows it at 100 %.
  XDo("key F4");
  EXPECT_TRUE(PumpApplicationUntil([&] { return Form->SrcImage->GetZoom() == 100; })) << "F4 zoomed to 100 %";
  Screenshot("after-refused-open");
}

// Esc 100 ms into the open of a TIFF whose one strip is a JPEG of 100 scans over 8192 x 8192 (the
// program opens the file for the first time when the open begins): the open is cancelled as the
// status line offers, with no box, and the image shown before stays. The time from the Esc to the
// open's end goes to the output.
TEST_F(OpenOnDesktop, EscDuringTheOpenOfAJpegInsideATiffCancelsIt) {
  RequireTools({"python3", "cjpeg", "jpegtran"});
  ASSERT_TRUE(WriteKernelTray(Dir / "tray.png"));
  ASSERT_TRUE(Sh("cd '" + Dir.Path() + "' && python3 '" + SourcePath("tests/image/io/data/costly.py") +
                 "' . jpeg.tif > /dev/null"));
  EXPECT_TRUE(OpenThroughTheDialog(Dir / "tray.png").empty());
  ASSERT_EQ(Form->ImageFileName, Dir / "tray.png");
  const Integer width = Form->SrcImage->GetIEBitmap()->GetWidth();

  const int watch = inotify_init1(IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, (Dir / "jpeg.tif").c_str(), IN_OPEN), 0);
  using Clock = std::chrono::steady_clock;
  Clock::time_point pressed{}, ended{};
  std::thread operatorHand([&] {
    pollfd p{watch, POLLIN, 0};
    if (poll(&p, 1, 60000) <= 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    pressed = Clock::now();
    XDo("key Escape");
  });
  const std::vector<AnsiString> boxes = OpenThroughTheDialog(Dir / "jpeg.tif", &ended);
  operatorHand.join();
  close(watch);
  ASSERT_NE(pressed, Clock::time_point{}) << "the open never read the file";
  std::printf("Esc to the open's end: %.3f s\n", std::chrono::duration<double>(ended - pressed).count());
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(Form->ImageFileName, Dir / "tray.png");
  EXPECT_EQ(Form->SrcImage->GetIEBitmap()->GetWidth(), width);
}
