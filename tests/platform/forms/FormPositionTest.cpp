// Where boxes and dialogs open on a desktop of two monitors side by side, as the host lists them:
// the primary (1280 x 1024, a 30-pixel panel along its bottom) and a second one to its right. The
// expected places are worked out from the monitors' edges and the forms' rectangles; the size of each
// box or dialog is its own.
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "FormsTestSupport.h"
#include "platform/forms/Dialogs.h"
#include "support/Tools.h"

namespace {

const RECT kPrimary{0, 0, 1280, 1024};
const RECT kPrimaryWork{0, 0, 1280, 994};
const RECT kSecond{1280, 0, 2560, 1024};

class FormPositionTest : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    Host().SetMonitors({{kPrimary, kPrimaryWork}, {kSecond, kSecond}});
  }
  void TearDown() override {
    Host().SetMonitors({});
    FormsTest::TearDown();
  }

  // A shown form with the caption frame at the given place; the first one made is the main form.
  static TForm* ShownForm(int Left, int Top, int Width, int Height) {
    TForm* form = nullptr;
    Application->CreateForm(form);
    form->SetBounds(Left, Top, Width, Height);
    form->Show();
    Host().ProcessMessages();
    return form;
  }
};

// The desktop of both monitors as the headless host composes it, saved as a PNG file under
// VLET_RENDER_DIR when it is set, to be looked at.
void SaveDesktop(const std::string& Name) {
  const char* dir = std::getenv("VLET_RENDER_DIR");
  if (dir == nullptr) return;
  const std::string ppm = std::string(dir) + "/" + Name + ".ppm";
  std::ofstream out(ppm, std::ios::binary);
  out << "P6\n" << kSecond.right << " " << kSecond.bottom << "\n255\n";
  for (int y = 0; y < kSecond.bottom; ++y)
    for (int x = 0; x < kSecond.right; ++x) {
      const COLORREF c = TestHost().ScreenPixel(x, y);
      const char rgb[] = {static_cast<char>(GetRValue(c)), static_cast<char>(GetGValue(c)), static_cast<char>(GetBValue(c))};
      out.write(rgb, 3);
    }
  out.close();
  ShOutput("convert " + ppm + " " + std::string(dir) + "/" + Name + ".png && rm " + ppm);
}

// The window rectangle of the modal form Open shows, as it was while up; it then answers Cancel.
RECT OpenedAt(const std::function<void()>& Open, const std::string& Shot = "") {
  RECT at{};
  bool seen = false;
  Application->OnIdle = [&](TObject*, bool& Done) {
    Done = false;
    TCustomForm* shown = Screen->ActiveForm();
    if (seen || shown == nullptr || !shown->Modal()) return;
    seen = true;
    GetWindowRect(shown->WindowHandle(), &at);
    if (!Shot.empty()) SaveDesktop(Shot);
    shown->SetModalResult(mrCancel);
  };
  Open();
  Application->OnIdle = nullptr;
  EXPECT_TRUE(seen) << "nothing modal came up";
  return at;
}

void OpenBox() { MessageDlg("Retry the scan?", mtWarning, TMsgDlgButtons{mbRetry, mbCancel}); }

// A box opens centred on the window it belongs to and stays on that window's monitor, within the
// part of it left to windows.
TEST_F(FormPositionTest, ABoxStaysOnTheMonitorOfItsForm) {
  TForm* form = ShownForm(1500, 200, 600, 400);
  struct TCase {
    const char* Name;
    RECT Form;
    int Left, Top;  // of the box's centre, before it is kept on the monitor; or of its edges, see Kept
    bool KeptRight, KeptBottom;
  };
  const TCase cases[] = {
      {"in the middle of the second monitor", {1500, 200, 2100, 600}, 1800, 400, false, false},
      {"at the right edge of the second monitor", {2400, 100, 2800, 400}, 2600, 250, true, false},
      {"above the primary monitor's panel", {100, 800, 500, 1100}, 300, 950, false, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    form->SetBounds(c.Form.left, c.Form.top, c.Form.right - c.Form.left, c.Form.bottom - c.Form.top);
    const RECT box = OpenedAt(OpenBox, std::string("box-") + std::to_string(&c - cases));
    const int w = box.right - box.left, h = box.bottom - box.top;
    EXPECT_EQ(box.left, c.KeptRight ? 2560 - w : (2 * c.Left - w) / 2);
    EXPECT_EQ(box.top, c.KeptBottom ? 994 - h : (2 * c.Top - h) / 2);
  }
}

// A box its caller placed opens where it was put.
TEST_F(FormPositionTest, APlacedBoxOpensWhereItWasPut) {
  TForm* form = ShownForm(60, 80, 700, 500);
  struct TCase {
    const char* Name;
    std::function<void()> Open;
    int Left, Top;  // -1: centred on the form
  };
  const TCase cases[] = {
      {"MessageDlgPos", [] { MessageDlgPos("Retry the scan?", mtWarning, mbOKCancel, 0, 5, 7); }, 5, 7},
      {"MessageDlgPos on the second monitor", [] { MessageDlgPos("Retry?", mtWarning, mbOKCancel, 0, 1500, 40); },
       1500, 40},
      {"MessageDlgPos with the left centred", [] { MessageDlgPos("Retry?", mtWarning, mbOKCancel, 0, -1, 7); }, -1, 7},
      {"Left and Top set before it shows", [] {
         std::unique_ptr<TForm> box(CreateMessageDialog("Retry the scan?", mtWarning, mbOKCancel));
         box->SetLeft(5);
         box->SetTop(7);
         box->ShowModal();
       }, 5, 7},
      {"SetBounds before it shows, with a new caption and border", [] {
         std::unique_ptr<TForm> box(CreateMessageDialog("Retry the scan?", mtWarning, mbOKCancel));
         box->SetBounds(5, 7, box->GetWidth(), box->GetHeight());
         box->SetCaption("Scanner");
         box->SetBorderIcons(TBorderIcons{});
         box->ShowModal();
       }, 5, 7},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const RECT box = OpenedAt(c.Open);
    const int w = box.right - box.left;
    EXPECT_EQ(box.left, c.Left >= 0 ? c.Left : (60 + 760 - w) / 2);
    EXPECT_EQ(box.top, c.Top);
  }
  ASSERT_NE(form, nullptr);
}

// A dialog opens where its Position says, on the monitor of the form it is opened from.
TEST_F(FormPositionTest, ADialogOpensWhereItsPositionSays) {
  TForm* main = ShownForm(2300, 300, 400, 300);  // at the right edge of the second monitor
  TForm* other = nullptr;
  Application->CreateForm(other);
  other->SetBounds(1400, 100, 500, 400);
  other->Show();
  Host().ProcessMessages();
  struct TCase {
    const char* Name;
    TPosition Position;
    TDefaultMonitor Monitor;
    TComponent* Owner;
    std::function<RECT(int, int)> Expected;  // from the dialog's width and height
  };
  const TCase cases[] = {
      {"centred on the active form's monitor", poScreenCenter, dmActiveForm, Application,
       [](int w, int h) { return RECT{1280 + (1280 - w) / 2, (1024 - h) / 2, 0, 0}; }},
      {"centred on the primary monitor", poScreenCenter, dmPrimary, Application,
       [](int w, int h) { return RECT{(1280 - w) / 2, (1024 - h) / 2, 0, 0}; }},
      {"centred on the desktop", poDesktopCenter, dmActiveForm, Application,
       [](int w, int h) { return RECT{(2560 - w) / 2, (1024 - h) / 2, 0, 0}; }},
      {"over the main form, kept on its monitor", poMainFormCenter, dmActiveForm, Application,
       [](int w, int h) { return RECT{2560 - w, (300 + 600 - h) / 2, 0, 0}; }},
      {"over its owner", poOwnerFormCenter, dmActiveForm, other,
       [](int w, int h) { return RECT{(1400 + 1900 - w) / 2, (100 + 500 - h) / 2, 0, 0}; }},
      {"where it was designed", poDesigned, dmActiveForm, Application,
       [](int, int) { return RECT{1700, 20, 0, 0}; }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    other->SetFocus();  // the form it is opened from is the active one
    Host().ProcessMessages();
    ASSERT_EQ(Screen->ActiveForm(), other);
    std::unique_ptr<TForm> dialog(new TForm(c.Owner));
    dialog->SetBounds(1700, 20, 420, 330);
    dialog->SetPosition(c.Position);
    dialog->SetDefaultMonitor(c.Monitor);
    const RECT at = OpenedAt([&] { dialog->ShowModal(); });
    const RECT expected = c.Expected(at.right - at.left, at.bottom - at.top);
    EXPECT_EQ(at.left, expected.left);
    EXPECT_EQ(at.top, expected.top);
  }
  ASSERT_NE(main, nullptr);
}

}  // namespace
