#pragma once
// A text editor on a shown form with a platform edit before it, typed into through the host's
// input as a user would.
#include <cstdlib>
#include <memory>

#include "EditorsFixture.h"
#include "controls/editors/text/TextEdit.h"
#include "platform/forms/Bitmap.h"
#include "platform/forms/Edit.h"

class TextEditTest : public EditorsTest {
 protected:
  void SetUp() override {
    EditorsTest::SetUp();
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(20, 20, 320, 200);
    Before = new TEdit(Form.get());
    Before->SetParent(Form.get());
    Before->SetBounds(10, 130, 80, 20);
    Edit = new TuiTextEdit(Form.get());
    Edit->SetParent(Form.get());
    Edit->SetLeft(10);
    Edit->SetTop(10);
    Before->SetTabOrder(0);
    Edit->SetTabOrder(1);
    // The pointer starts off the form: an earlier test may have left it where this editor now
    // shows, and a hot editor draws otherwise.
    Host().MoveMouse(0, 0);
    Form->Show();
    Host().ProcessMessages();
  }
  void TearDown() override {
    Edit->GetProperties()->OnChange = nullptr;
    Edit->GetProperties()->OnNewLookupDisplayText = nullptr;
    Edit->OnClick = nullptr;
    Application->OnException = [](TObject*, Exception&) {};
    Form.reset();
    Application->OnException = nullptr;
    EditorsTest::TearDown();
  }
  void Focus(TWinControl* C) {
    C->SetFocus();
    Host().ProcessMessages();
  }
  void FocusEdit() { Focus(Edit); }
  void Type(const AnsiString& S) {
    Host().TypeText(S);
    Host().ProcessMessages();
  }
  void Press(int VK) {
    Host().PressKey(VK);
    Host().ProcessMessages();
  }
  TCustomEdit* Inner() { return static_cast<TCustomEdit*>(Edit->InnerTextEdit()->Control()); }
  TuiTextEditProperties* Props() { return Edit->GetProperties(); }
  // The selected part of the inner edit's text.
  AnsiString Selected() { return Inner()->SelText(); }
  // The colour shown at a client point of a control.
  COLORREF At(TControl* C, int X, int Y) {
    const POINT s = C->ClientToScreen(TPoint{X, Y});
    RECT wr{};
    GetWindowRect(Form->Handle(), &wr);
    return Host().Pixel(Form->Handle(), s.x - wr.left, s.y - wr.top);
  }
  // Dark pixels (text) inside a client rectangle of a control.
  int InkIn(TControl* C, const TRect& R) {
    int n = 0;
    for (int y = R.top; y < R.bottom; ++y)
      for (int x = R.left; x < R.right; ++x) {
        const COLORREF c = At(C, x, y);
        if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 200) ++n;
      }
    return n;
  }
  // The form as shown, for a person to look at (UI_TEST_PICTURES names the folder).
  void SaveForm(const char* AName) {
    const char* dir = std::getenv("UI_TEST_PICTURES");
    if (dir == nullptr) return;
    RECT wr{};
    GetWindowRect(Form->Handle(), &wr);
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(wr.right - wr.left, wr.bottom - wr.top);
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x) b.Canvas()->SetPixel(x, y, TColor(Host().Pixel(Form->Handle(), x, y)));
    b.SaveToFile(AnsiString(dir) + "/" + AName + ".bmp");
  }

  std::unique_ptr<TForm> Form;
  TEdit* Before = nullptr;
  TuiTextEdit* Edit = nullptr;
};
