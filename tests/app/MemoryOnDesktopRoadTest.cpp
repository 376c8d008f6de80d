// The desktop's part of the memory roads, in this process on a private X server with the SDL host as
// the program runs it: the image copy handed to the X clipboard (the desktop's copy is made as the
// clipboard closes) and a real window's paint, each run again with the first allocation of one of its
// places failing (FailingAllocations.h). After each run nothing has ended the program, at most one
// box came and never while a window was being painted, the window shows what it showed, and with
// memory back the copy reaches the X clipboard whole, as xclip and ImageMagick read it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "DesktopMainWindow.h"
#include "FailingAllocations.h"
#include "KernelTrayFile.h"
#include "image/view/TIEImageVect.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/PageControl.h"
#include "platform/ui/UiState.h"
#include "support/PumpMessages.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"
#include "support/XInput.h"

namespace {

// Whether a window of the program is between BeginPaint and EndPaint.
bool DesktopRoadPainting(HWND Wnd) {
  const ui_detail::TWnd* w = ui_detail::FromHandle(Wnd);
  if (w != nullptr && w->Painting) return true;
  bool painting = false;
  EnumChildWindows(
      Wnd,
      [](HWND Child, LPARAM Found) {
        const ui_detail::TWnd* c = ui_detail::FromHandle(Child);
        if (c != nullptr && c->Painting) *reinterpret_cast<bool*>(Found) = true;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&painting));
  return painting;
}

}  // namespace

class MemoryOnDesktopRoad : public DesktopMainWindowTest {
 protected:

  void SetUp() override {
    if (!FailingAllocations::Available()) GTEST_SKIP() << "the sanitizers keep the allocator for themselves";
    DesktopMainWindowTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    RequireTools({"xclip", "identify"});
    ASSERT_TRUE(WriteKernelTray(Dir / "tray.png"));
    Form->OpenImage(Dir / "tray.png");
    ASSERT_EQ(Form->ImageFileName, Dir / "tray.png");
    ASSERT_TRUE(PumpUntil(QueueIdle));
  }

  struct TRun {
    bool Failed = false;
    int Boxes = 0;
    bool BoxInPaint = false;
  };
  // Road run with Arm's seam; every box answered, counted and looked at: was a window being painted
  // under it?
  TRun RunArmed(const std::function<void()>& Arm, const std::function<void()>& Road) {
    TRun run;
    Application->OnIdle = [&](TObject*, bool& Done) {
      Done = false;
      auto* box = dynamic_cast<TMessageForm*>(Screen->ActiveForm());
      if (box == nullptr || !box->Showing() || box->ModalResult() != mrNone) return;
      FailingAllocations::TPause own;
      ++run.Boxes;
      run.BoxInPaint = run.BoxInPaint || DesktopRoadPainting(Form->Handle());
      box->SetModalResult(mrOk);
    };
    // The loops wait for input; a tick wakes them for the next look.
    const UINT_PTR tick = SetTimer(nullptr, 0, 50, nullptr);
    Arm();
    try {
      Road();
      EXPECT_TRUE(PumpUntil(QueueIdle));
    } catch (...) {
      Application->HandleException(Form);
    }
    FailingAllocations::Disarm();
    run.Failed = FailingAllocations::Failed();
    EXPECT_TRUE(PumpUntil(QueueIdle));
    KillTimer(nullptr, tick);
    Application->OnIdle = nullptr;
    return run;
  }

  // Road run once noting the places the program's own code allocates from, then again with the first
  // allocation of each in turn failing: of Every places one (those whose key is a multiple of it),
  // each when there are few or with VLET_EVERY_STACK set. Check after each run that failed. The X
  // library's own allocations are left alone: its code asserts on memory refused, which ends the
  // program whatever the program does.
  void StepDesktopRoad(const char* What, const std::function<void()>& Road, const std::function<void()>& Check,
                       std::uint64_t Every) {
    if (std::getenv("VLET_EVERY_STACK") != nullptr) Every = 1;
    RunArmed([] { FailingAllocations::ArmRecordingStacks(); }, Road);
    std::vector<FailingAllocations::TStack> stacks = FailingAllocations::Stacks();
    std::erase_if(stacks, [](const FailingAllocations::TStack& S) { return !S.Own; });
    if (stacks.size() <= 32) Every = 1;
    int failed = 0;
    for (const FailingAllocations::TStack& stack : stacks) {
      if (stack.Key % Every != 0) continue;
      const TRun run = RunArmed([&] { FailingAllocations::ArmAtStack(stack); }, Road);
      if (!run.Failed) continue;
      ++failed;
      SCOPED_TRACE(std::string(What) + ", the place of allocation " + std::to_string(stack.First) + " failed");
      EXPECT_LE(run.Boxes, 1) << "a box in a box";
      EXPECT_FALSE(run.BoxInPaint) << "a box shown from inside a paint";
      Check();
      if (HasFailure()) break;
    }
    std::printf("[ steps    ] %s: %zu places, failed at %d\n", What, stacks.size(), failed);
    EXPECT_GT(failed, 0) << What << " allocated nothing";
  }

  // The source page's picture, as its rows hash.
  std::size_t ShownRows() {
    TIEBitmap& image = *Form->SrcImage->GetIEBitmap();
    std::size_t hash = 0;
    for (Integer y = 0; y < image.GetHeight(); ++y)
      hash = hash * 31 + std::hash<std::string_view>()(std::string_view(
                             reinterpret_cast<const char*>(image.GetScanline(y)), std::size_t(image.GetWidth()) * 3));
    return hash;
  }

  // "Копировать" on the source page, as the menu runs it.
  void CopySource() {
    Form->Pages->SetActivePageIndex(0);
    Form->N3Click(nullptr);
  }

  // What another program reads from the X clipboard as a PNG: its size, as ImageMagick tells it.
  std::string DesktopCopySize() {
    return XToolOutput("xclip -display " + Server->Display() +
                       " -selection clipboard -t image/png -o 2>/dev/null | identify -format %wx%h - 2>/dev/null");
  }

  TScratchDir Dir;
};

// The copy's desktop part (the DIB packed for the X host, the PNG the X clipboard serves) with
// memory running out: told in a box or copied whole, and the next copy reaches the desktop.
TEST_F(MemoryOnDesktopRoad, TheCopyHandedToTheXClipboard) {
  const std::size_t rows = ShownRows();
  CopySource();
  ASSERT_TRUE(PumpUntil(QueueIdle));
  ASSERT_EQ(DesktopCopySize(), "800x500");
  StepDesktopRoad("copy to the X clipboard", [&] { CopySource(); }, [&] {
    EXPECT_EQ(Form->ImageFileName, Dir / "tray.png");
    EXPECT_EQ(ShownRows(), rows);
    CopySource();
    EXPECT_TRUE(PumpUntil(QueueIdle));
    EXPECT_EQ(DesktopCopySize(), "800x500") << "the clipboard did not take the next copy";
  }, 3);
}

// The main window painted whole on the X server with memory running out: a paint that fails is told
// once, after it, and the window is painted again with memory back.
TEST_F(MemoryOnDesktopRoad, APaintOfTheMainWindow) {
  const std::size_t rows = ShownRows();
  const auto paint = [&] {
    RedrawWindow(Form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    EXPECT_TRUE(PumpUntil(QueueIdle));
  };
  StepDesktopRoad("paint of the main window", paint, [&] {
    EXPECT_EQ(ShownRows(), rows);
    paint();
    EXPECT_FALSE(DesktopRoadPainting(Form->Handle()));
  }, 3);
}
