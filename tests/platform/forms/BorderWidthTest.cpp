// The border width of forms and tab sheets: a margin between the frame and the client area, in
// the control's colour, that aligned children stay out of.
#include <array>

#include "FormsTestSupport.h"
#include "platform/forms/PageControl.h"
#include "platform/forms/Panel.h"
#include "platform/rtl/PropInfo.h"

using BorderWidthTest = FormsTest;

TEST_F(BorderWidthTest, FormKeepsAMarginInsideItsFrame) {
  auto* form = new TForm(Application);
  form->SetBorderStyle(bsNone);
  form->SetColor(clRed);
  form->SetBounds(0, 0, 200, 150);
  auto* inner = new TPanel(form);
  inner->SetParent(form);
  inner->SetAlign(alClient);
  inner->SetColor(clBlue);
  form->SetBorderWidth(8);
  EXPECT_EQ(form->ClientWidth(), 184);
  EXPECT_EQ(form->ClientHeight(), 134);
  EXPECT_EQ(Edges(inner), (std::array<int, 4>{0, 0, 184, 134}));
  form->Show();
  Application->ProcessMessages();
  const POINT origin = inner->ClientToScreen(TPoint{0, 0});
  EXPECT_EQ(origin.x - form->GetLeft(), 8);
  EXPECT_EQ(origin.y - form->GetTop(), 8);
  HWND wnd = form->Handle();
  for (const auto& [x, y] : std::array<std::pair<int, int>, 4>{{{0, 0}, {7, 75}, {199, 149}, {100, 142}}})
    EXPECT_EQ(Host().Pixel(wnd, x, y), ColorToRGB(clRed)) << x << "," << y;
  EXPECT_EQ(Host().Pixel(wnd, 100, 75), ColorToRGB(clBlue));

  // Taken away, the children fill the window again; a client size set keeps the margin outside.
  form->SetBorderWidth(0);
  Application->ProcessMessages();
  EXPECT_EQ(Edges(inner), (std::array<int, 4>{0, 0, 200, 150}));
  form->SetBorderWidth(5);
  form->SetClientSize(100, 60);
  EXPECT_EQ(form->GetWidth(), 110);
  EXPECT_EQ(form->GetHeight(), 70);
}

TEST_F(BorderWidthTest, TabSheetInsetsItsPage) {
  auto* form = new TForm(Application);
  form->SetBounds(0, 0, 300, 240);
  auto* pages = new TPageControl(form);
  pages->SetParent(form);
  pages->SetAlign(alClient);
  auto* sheet = new TTabSheet(form);
  sheet->SetPageControl(pages);
  auto* inner = new TPanel(form);
  inner->SetParent(sheet);
  inner->SetAlign(alClient);
  form->Show();
  Application->ProcessMessages();
  const TRect whole = sheet->GetClientRect();
  sheet->SetBorderWidth(8);
  Application->ProcessMessages();
  EXPECT_EQ(Edges(inner), (std::array<int, 4>{0, 0, whole.right - 16, whole.bottom - 16}));
  const POINT page = sheet->ClientToScreen(TPoint{0, 0}), child = inner->ClientToScreen(TPoint{0, 0});
  EXPECT_EQ(child.x - page.x, 0);  // the sheet's client itself starts inside the margin
  RECT window;
  GetWindowRect(sheet->Handle(), &window);
  EXPECT_EQ(child.x - window.left, 8);
  EXPECT_EQ(child.y - window.top, 8);

  // Published where forms and their pages set it.
  EXPECT_NE(GetPropInfo(TForm::StaticClass(), "BorderWidth"), nullptr);
  EXPECT_NE(GetPropInfo(TTabSheet::StaticClass(), "BorderWidth"), nullptr);
}
