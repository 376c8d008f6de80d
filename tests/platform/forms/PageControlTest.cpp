/*
 * Checks a page control loaded from form text, switched by mouse and keys, and showing images on
 * its tabs. The fixture registers the form's class and its text as a resource, from which
 * CreateForm builds three sheets; the middle one has no tab, so page numbers and tab numbers
 * differ. The tests ask the control's window for tab counts and rectangles with TCM messages, then
 * aim clicks or pixel searches at those rectangles. The image test builds its controls in code and
 * does not use the resource.
 */
#include <string>
#include <vector>

#include "FormsTestSupport.h"
#include "PixelScan.h"
#include "platform/forms/StdCtrls.h"
#include "platform/rtl/Resources.h"

namespace {
// Adds nothing to TForm but a class name that matches the resource's. It has no fields for its
// components, so the test finds them by name.
class TPagesForm : public TForm {
  DECLARE_METACLASS(TPagesForm, TForm)
 public:
  explicit TPagesForm(TComponent* AOwner) : TForm(AOwner) {}
};

DEFINE_METACLASS(TPagesForm)

const char kPagesFormText[] =
    "object PagesForm: TPagesForm\n"
    "  BorderStyle = bsNone\n"
    "  ClientHeight = 200\n"
    "  ClientWidth = 300\n"
    "  PixelsPerInch = 96\n"
    "  TextHeight = 13\n"
    "  object Pages: TPageControl\n"
    "    Left = 0\n"
    "    Top = 0\n"
    "    Width = 300\n"
    "    Height = 200\n"
    "    ActivePage = Sheet1\n"
    "    TabOrder = 0\n"
    "    object Sheet1: TTabSheet\n"
    "      Caption = 'General'\n"
    "      object Edit1: TEdit\n"
    "        Left = 8\n"
    "        Top = 8\n"
    "        TabOrder = 0\n"
    "      end\n"
    "    end\n"
    "    object Hidden: TTabSheet\n"
    "      Caption = 'Hidden'\n"
    "      TabVisible = False\n"
    "    end\n"
    "    object Sheet3: TTabSheet\n"
    "      Caption = 'Advanced'\n"
    "    end\n"
    "  end\n"
    "end\n";
// sizeof counts the closing zero of the string, which is not part of the form text, hence the - 1.
// The entry points into the array and does not copy it.
const TResourceEntry kPageControlResources[] = {
    {RT_RCDATA, "TPagesForm", reinterpret_cast<const Byte*>(kPagesFormText), sizeof(kPagesFormText) - 1}};

class PageControlTest : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    RegisterClasses({TPagesForm::StaticClass()});
    // Has to come before CreateForm<TPagesForm>, which needs the form's text.
    RegisterResources(kPageControlResources, std::size(kPageControlResources));
  }
  void TearDown() override {
    UnregisterResources(kPageControlResources, std::size(kPageControlResources));
    FormsTest::TearDown();
  }
};
}  // namespace

TEST_F(PageControlTest, TabsSwitchPagesByMouseAndKeys) {
  auto* form = CreateForm<TPagesForm>(Application);
  // These casts are unchecked, so the names and classes here must stay in step with the form text.
  auto* pages = static_cast<TPageControl*>(form->FindComponent("Pages"));
  auto* sheet1 = static_cast<TTabSheet*>(form->FindComponent("Sheet1"));
  auto* hidden = static_cast<TTabSheet*>(form->FindComponent("Hidden"));
  auto* sheet3 = static_cast<TTabSheet*>(form->FindComponent("Sheet3"));
  ASSERT_NE(pages, nullptr);
  ASSERT_EQ(pages->PageCount(), 3);
  EXPECT_EQ(pages->GetActivePage(), sheet1);
  // A sheet without a tab has index -1 and is not counted by the others: Sheet3 is page 2 but tab
  // 1.
  EXPECT_EQ(hidden->TabIndex(), -1);
  EXPECT_EQ(sheet3->TabIndex(), 1);
  form->Show();
  Application->ProcessMessages();
  EXPECT_EQ(pages->Perform(TCM_GETITEMCOUNT, 0, 0), 2);
  EXPECT_TRUE(sheet1->Showing());
  EXPECT_FALSE(sheet3->Showing());
  // The sheet fills the display area below the tabs.
  EXPECT_GT(sheet1->GetTop(), 10);
  EXPECT_LT(sheet1->GetWidth(), 300);

  std::vector<std::string> changes;
  // Set after loading, so the list holds just the changes made by the input below.
  pages->OnChange = [&](TObject*) { changes.push_back(pages->GetActivePage()->Name()); };

  // A click on the second tab shows the third page.
  RECT tab{};
  // The rectangle is in the page control's own coordinates; ScreenOf turns its middle into the
  // screen point that the host clicks.
  pages->Perform(TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&tab));
  POINT p = ScreenOf(pages, (tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2);
  Host().Click(p.x, p.y);
  Application->ProcessMessages();
  EXPECT_EQ(pages->GetActivePage(), sheet3);
  EXPECT_EQ(pages->ActivePageIndex(), 2);
  EXPECT_TRUE(sheet3->Showing());
  EXPECT_FALSE(sheet1->Showing());

  // Ctrl+Tab from inside the page control turns to the next page with a tab, wrapping round.
  pages->SetFocus();
  Host().KeyDown(VK_CONTROL);
  Host().PressKey(VK_TAB);
  // Released so that the later click does not arrive with Ctrl held.
  Host().KeyUp(VK_CONTROL);
  Application->ProcessMessages();
  // Sheet3 is the last page, so the next one is the first again.
  EXPECT_EQ(pages->GetActivePage(), sheet1);
  EXPECT_EQ(pages->Perform(TCM_GETCURSEL, 0, 0), 0);

  // OnChanging can refuse.
  pages->OnChanging = [](TObject*, bool& Allow) { Allow = false; };
  // The point is still the middle of the second tab, so without the refusal this click would bring
  // Sheet3 back.
  Host().Click(p.x, p.y);
  Application->ProcessMessages();
  EXPECT_EQ(pages->GetActivePage(), sheet1);
  // One entry for the first click and one for Ctrl+Tab; the refused click adds none.
  EXPECT_EQ((std::vector<std::string>{"Sheet3", "Sheet1"}), changes);

  // A page going away hands the active role on.
  pages->OnChanging = nullptr;
  delete sheet1;
  // Hidden and Sheet3 remain. Hidden now comes first but has no tab, so the active role passes
  // over it.
  EXPECT_EQ(pages->PageCount(), 2);
  EXPECT_EQ(pages->GetActivePage(), sheet3);
  EXPECT_EQ(pages->Perform(TCM_GETITEMCOUNT, 0, 0), 1);
}

// A sheet's ImageIndex puts that image of the page control's Images left of its caption.
using PageControlImages = FormsTest;
TEST_F(PageControlImages, TabShowsItsSheetsImageBeforeTheCaption) {
  THeadlessHost& host = Host();
  {
    auto* form = new TForm(Application);
    form->SetBorderStyle(bsNone);
    form->SetBounds(50, 50, 300, 200);
    auto* images = new TImageList(form);
    TBitmap picture;
    picture.SetPixelFormat(pf24bit);
    picture.SetSize(16, 16);
    picture.Canvas()->Brush()->SetColor(clOlive);
    picture.Canvas()->FillRect(Rect(0, 0, 16, 16));
    picture.Canvas()->Brush()->SetColor(clRed);
    picture.Canvas()->FillRect(Rect(2, 2, 14, 14));
    // Olive is the mask colour: the 2-pixel rim becomes transparent and leaves a red square of 12
    // by 12, the 144 pixels counted below.
    images->AddMasked(&picture, clOlive);
    auto* pages = new TPageControl(form);
    pages->SetBounds(0, 0, 300, 200);
    pages->SetParent(form);
    auto* plain = new TTabSheet(form);
    plain->SetCaption("Plain");
    plain->SetPageControl(pages);
    auto* marked = new TTabSheet(form);
    marked->SetCaption("Plain");
    marked->SetPageControl(pages);
    form->Show();
    Application->ProcessMessages();
    RECT before{};
    // Taken before there are images, so the growth of this same tab can be measured whatever width
    // the font gives the caption.
    pages->Perform(TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&before));

    pages->SetImages(images);
    marked->SetImageIndex(0);
    Application->ProcessMessages();
    RECT first{}, second{};
    pages->Perform(TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    pages->Perform(TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
    // The image adds its 16 pixels and a gap of 3.
    EXPECT_EQ(second.right - second.left, (before.right - before.left) + 16 + 3);
    EXPECT_GE(second.bottom - second.top, 16 + 4);
    HWND wnd = form->Handle();
    const TPixelBox red = FindPixels(host, wnd, second, IsColor(RGB(255, 0, 0)));
    const TPixelBox text = FindPixels(host, wnd, second, IsInk);
    EXPECT_EQ(red.Count, 12 * 12);
    ASSERT_FALSE(text.Empty());
    EXPECT_LT(red.Right, text.Left);
    // The first sheet was given no image index, so setting the list alone must put nothing on its
    // tab.
    EXPECT_TRUE(FindPixels(host, wnd, first, IsColor(RGB(255, 0, 0))).Empty());
    // This is olive: the masked rim must not be painted.
    EXPECT_TRUE(FindPixels(host, wnd, second, IsColor(RGB(128, 128, 0))).Empty());
    // The caption stands on the tab's face as the image leaves it, not on a box of white.
    const RECT caption{text.Left, text.Top, text.Right + 1, text.Bottom + 1};
    // The pixel box ends on the last ink pixel while a RECT ends one past it, hence the + 1 in the
    // caption's rectangle.
    EXPECT_TRUE(FindPixels(host, wnd, caption, IsColor(RGB(255, 255, 255))).Empty());
    EXPECT_FALSE(FindPixels(host, wnd, caption, IsColor(ColorToRGB(clBtnFace))).Empty());

    // The list going away takes the images off the tabs.
    delete images;
    Application->ProcessMessages();
    // The control has to let go of its pointer when the list is destroyed, or the next paint would
    // use freed memory.
    EXPECT_EQ(pages->GetImages(), nullptr);
    EXPECT_TRUE(FindPixels(host, wnd, second, IsColor(RGB(255, 0, 0))).Empty());
  }
}
