// Where boxes and dialogs open on a real desktop, as the X server has them (xwininfo): a box its
// caller placed opens there, a box not placed opens centred on its form, a dialog where its Position
// says. Bare and under openbox. (Two monitors: FormPositionTest, on the host's monitor list; Xvfb
// lays the screens of a Xinerama desktop over each other, all at 0, 0.)
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "FormsOnXvfb.h"
#include "platform/forms/Dialogs.h"
#include "support/PumpApplication.h"

namespace {

// One way to open a modal form titled "Scanner" (MessageDlgPos's box: "Warning"), and where it is to
// open, from its width and height.
struct TOpening {
  const char* Name;
  std::function<void()> Open;
  std::function<std::pair<int, int>(int W, int H)> Expected;
  const char* Title = "Scanner";
};

void BoxOn(const std::function<void(TForm*)>& Prepare) {
  std::unique_ptr<TForm> box(CreateMessageDialog("Retry the scan?", mtWarning, TMsgDlgButtons{mbRetry, mbCancel}));
  box->SetCaption("Scanner");
  Prepare(box.get());
  box->ShowModal();
}

// The parameters-preview kind of dialog: opened from a form, centred on the screen by its Position.
void DialogOn(TPosition Position) {
  std::unique_ptr<TForm> dialog(new TForm(Application));
  dialog->SetCaption("Scanner");
  dialog->SetBorderStyle(bsDialog);
  dialog->SetBounds(0, 0, 420, 330);
  dialog->SetPosition(Position);
  dialog->ShowModal();
}

class BoxPlacement : public FormsOnXvfbTest {
 protected:
  // The main form "Tray" shown at the place given, as the X server has it.
  TXRect ShowTray(int Left, int Top, int Width, int Height) {
    if (FTray == nullptr) {
      Application->CreateForm(FTray);
      FTray->SetCaption("Tray");
    }
    FTray->SetBounds(Left, Top, Width, Height);
    if (!FTray->Showing()) ShowOnDesktop(FTray);
    TXRect at;
    EXPECT_TRUE(PumpApplicationUntil([&] {
      at = XWindowRect("Tray");
      return at.Left == Left && at.Top == Top && at.Width == Width;
    }));
    return at;
  }

  // Opens each case's modal form and reads its place from the X server until it is where expected
  // (or the time is up); then it answers Cancel.
  void ExpectOpenings(const std::vector<TOpening>& Cases) {
    for (const TOpening& c : Cases) {
      SCOPED_TRACE(c.Name);
      TXRect box;
      std::pair<int, int> expected{-1, -1};
      bool looked = false;
      Application->OnIdle = [&](TObject*, bool& Done) {
        Done = false;
        auto* shown = dynamic_cast<TCustomForm*>(Screen->ActiveForm());
        if (looked || shown == nullptr || !shown->Modal()) return;
        looked = true;
        EXPECT_TRUE(PumpApplicationUntil([&] {
          box = XWindowRect(c.Title);
          expected = c.Expected(box.Width, box.Height);
          return box.Width > 0 && box.Left == expected.first && box.Top == expected.second;
        }));
        shown->SetModalResult(mrCancel);
      };
      c.Open();
      Application->OnIdle = nullptr;
      ASSERT_TRUE(looked);
      ASSERT_GT(box.Width, 0) << "it never reached the X server";
      EXPECT_EQ(box.Left, expected.first);
      EXPECT_EQ(box.Top, expected.second);
    }
  }

  // On one 1280 x 1024 screen, the main form at 60, 80, 700 x 500: its middle is (410, 330).
  void OnOneScreen() {
    RequireTools({"xwininfo"});
    const TXRect tray = ShowTray(60, 80, 700, 500);
    ASSERT_EQ(tray.Left, 60);
    ASSERT_EQ(tray.Top, 80);
    auto overTray = [](int W, int H) { return std::pair{(820 - W) / 2, (660 - H) / 2}; };
    ExpectOpenings({
        {"a box placed by MessageDlgPos", [] { MessageDlgPos("Retry?", mtWarning, mbOKCancel, 0, 5, 7); },
         [](int, int) { return std::pair{5, 7}; }, "Warning"},
        {"a box whose Left and Top were set",
         [] { BoxOn([](TForm* Box) { Box->SetLeft(5), Box->SetTop(7); }); }, [](int, int) { return std::pair{5, 7}; }},
        {"a box not placed", [] { BoxOn([](TForm*) {}); }, overTray},
        {"a box on the main form", [] { BoxOn([](TForm* Box) { Box->SetPosition(poMainFormCenter); }); }, overTray},
        {"a dialog centred on the screen", [] { DialogOn(poScreenCenter); },
         [](int W, int H) { return std::pair{(1280 - W) / 2, (1024 - H) / 2}; }},
        {"a dialog over the main form", [] { DialogOn(poMainFormCenter); }, overTray},
    });
  }

  TForm* FTray = nullptr;
};

using BoxPlacementOnDesktop = BoxPlacement;
TEST_F(BoxPlacementOnDesktop, OnOneScreen) { OnOneScreen(); }

class BoxPlacementUnderWindowManager : public BoxPlacement {
  bool UnderWindowManager() const override { return true; }
};
TEST_F(BoxPlacementUnderWindowManager, OnOneScreen) { OnOneScreen(); }

}  // namespace
