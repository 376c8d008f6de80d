#pragma once
// A borderless form on the headless host with a work area injected, for the combo box tests, and
// the screen under a rectangle saved as a picture to look at.
#include <cstdlib>
#include <memory>

#include "../EditorsFixture.h"
#include "controls/framework/base/ControlSupport.h"
#include "platform/forms/Forms.h"

class ComboFormTest : public EditorsTest {
 protected:
  void SetUp() override {
    EditorsTest::SetUp();
    SetWorkAreaProvider([this](const TPoint&) { return WorkArea; });
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(100, 100, 400, 300);
  }
  void TearDown() override {
    Form.reset();
    SetWorkAreaProvider(nullptr);
    EditorsTest::TearDown();
  }
  // The screen within AScreen, into $UI_TEST_PICTURES/AName.bmp when that is set.
  void SavePicture(const char* AName, const TRect& AScreen) {
    const char* dir = std::getenv("UI_TEST_PICTURES");
    if (dir == nullptr) return;
    Host().ProcessMessages();
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(AScreen.right - AScreen.left, AScreen.bottom - AScreen.top);
    for (int y = AScreen.top; y < AScreen.bottom; ++y)
      for (int x = AScreen.left; x < AScreen.right; ++x)
        b.Canvas()->SetPixel(x - AScreen.left, y - AScreen.top, TColor(Host().ScreenPixel(x, y)));
    b.SaveToFile(AnsiString(dir) + "/" + AName + ".bmp");
  }

  TRect WorkArea{0, 0, 1024, 768};
  std::unique_ptr<TForm> Form;
};
