#include <string>
#include <vector>

#include "FormsTestSupport.h"
#include "platform/forms/Clipbrd.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Memo.h"
#include "platform/forms/Menus.h"
#include "platform/forms/StdCtrls.h"
#include "platform/rtl/PropInfo.h"
#include "platform/rtl/Resources.h"

namespace {
std::vector<std::string>& MenusLog() {
  static std::vector<std::string> log;
  return log;
}

class TMenuForm : public TForm {
  DECLARE_METACLASS(TMenuForm, TForm)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TMenuForm(TComponent* AOwner) : TForm(AOwner) {}
  void CopyClick(TObject*) { MenusLog().push_back("copy"); }
  void FindClick(TObject*) { MenusLog().push_back("find"); }
};

DEFINE_METACLASS(TMenuForm)

BEGIN_PUBLISHED_TABLE(TMenuForm)
PUBLISHED_METHODS
  Method("CopyClick", &Self::CopyClick),
  Method("FindClick", &Self::FindClick),
END_PUBLISHED_TABLE

const char kMenuFormText[] =
    "object MenuForm: TMenuForm\n"
    "  Left = 100\n"
    "  Top = 100\n"
    "  BorderStyle = bsNone\n"
    "  ClientHeight = 200\n"
    "  ClientWidth = 300\n"
    "  PixelsPerInch = 96\n"
    "  TextHeight = 13\n"
    "  object Panel1: TPanel\n"
    "    Left = 10\n"
    "    Top = 10\n"
    "    Width = 200\n"
    "    Height = 100\n"
    "    PopupMenu = PopupMenu1\n"
    "    TabOrder = 0\n"
    "  end\n"
    "  object PopupMenu1: TPopupMenu\n"
    "    object CopyItem: TMenuItem\n"
    "      Caption = '&Copy'\n"
    "      ShortCut = 16451\n"
    "      OnClick = CopyClick\n"
    "    end\n"
    "    object N1: TMenuItem\n"
    "      Caption = '-'\n"
    "    end\n"
    "    object FindItem: TMenuItem\n"
    "      Caption = 'Find'\n"
    "      ShortCut = 114\n"
    "      OnClick = FindClick\n"
    "    end\n"
    "  end\n"
    "end\n";
const TResourceEntry kMenusResources[] = {
    {RT_RCDATA, "TMenuForm", reinterpret_cast<const Byte*>(kMenuFormText), sizeof(kMenuFormText) - 1}};

class MenusTest : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    RegisterClasses({TMenuForm::StaticClass()});
    RegisterResources(kMenusResources, std::size(kMenusResources));
    MenusLog().clear();
    form = CreateForm<TMenuForm>(Application);
    panel = static_cast<TPanel*>(form->FindComponent("Panel1"));
    menu = static_cast<TPopupMenu*>(form->FindComponent("PopupMenu1"));
    form->Show();
    Application->ProcessMessages();
  }
  void TearDown() override {
    Application->OnIdle = nullptr;
    UnregisterResources(kMenusResources, std::size(kMenusResources));
    FormsTest::TearDown();
  }
  // Right-clicks the panel; once the menu is up, Act runs (from the menu's own loop).
  void PopupAndThen(const std::function<void()>& Act) {
    bool acted = false;
    Application->OnIdle = [&](TObject*, bool& Done) {
      Done = false;
      if (!acted && menu->PopupWindow() != nullptr && IsWindowVisible(menu->PopupWindow()->WindowHandle())) {
        acted = true;
        Act();
      }
    };
    const POINT p = ScreenOf(panel, 50, 20);
    Host().Click(p.x, p.y, mbRight);
    Application->ProcessMessages();
    Application->OnIdle = nullptr;
    EXPECT_TRUE(acted);
    EXPECT_EQ(menu->PopupWindow(), nullptr);  // closed again
  }
  TMenuForm* form = nullptr;
  TPanel* panel = nullptr;
  TPopupMenu* menu = nullptr;
};
}  // namespace

TEST_F(MenusTest, DescriptionNestsItemsWithShortCuts) {
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(panel->GetPopupMenu(), menu);
  ASSERT_EQ(menu->Items()->Count(), 3);
  EXPECT_TRUE(menu->Items()->Items(1)->IsLine());
  EXPECT_EQ(ShortCutToText(menu->Items()->Items(0)->ShortCut()), "Ctrl+C");
  EXPECT_EQ(ShortCutToText(menu->Items()->Items(2)->ShortCut()), "F3");
  EXPECT_EQ(TextToShortCut("Ctrl+C"), scCtrl | 'C');
  EXPECT_EQ(TextToShortCut("shift+del"), scShift | VK_DELETE);
}

TEST_F(MenusTest, PopupItemFiredByClickAndKeys) {
  // The popup appears at the mouse; a click on the first item fires it.
  PopupAndThen([&] {
    TWinControl* w = menu->PopupWindow();
    const POINT at = ScreenOf(panel, 50, 20);
    EXPECT_EQ(w->GetLeft(), at.x);
    EXPECT_EQ(w->GetTop(), at.y);
    const POINT p = ScreenOf(w, 30, 2 + 19 / 2);
    Host().MoveMouse(p.x, p.y);
    Host().Click(p.x, p.y);
  });
  EXPECT_EQ(menu->PopupComponent, panel);
  EXPECT_EQ(MenusLog(), (std::vector<std::string>{"copy"}));

  // Down skips the separator; Up wraps; Enter fires.
  PopupAndThen([] {
    Host().PressKey(VK_DOWN);
    Host().PressKey(VK_DOWN);
    Host().PressKey(VK_RETURN);
  });
  EXPECT_EQ(MenusLog().back(), "find");
  // Escape and a click outside fire nothing.
  PopupAndThen([] { Host().PressKey(VK_ESCAPE); });
  PopupAndThen([&] {
    const POINT p = ScreenOf(panel, 190, 90);
    Host().Click(p.x + 300, p.y + 200);
  });
  EXPECT_EQ(MenusLog().size(), 2u);
}

TEST_F(MenusTest, ShortCutsGoThroughTheForm) {
  panel->SetFocus();
  Host().PressKey(VK_F1 + 2);  // F3
  Host().KeyDown(VK_CONTROL);
  Host().PressKey('C');
  Host().KeyUp(VK_CONTROL);
  Application->ProcessMessages();
  EXPECT_EQ(MenusLog(), (std::vector<std::string>{"find", "copy"}));
  // A disabled item takes no key; a plain C is no shortcut.
  menu->Items()->Items(2)->SetEnabled(false);
  Host().PressKey(VK_F1 + 2);
  Host().PressKey('C');
  Application->ProcessMessages();
  EXPECT_EQ(MenusLog().size(), 2u);
}

// A context menu's keys act where its control (or a child of it) has the focus; elsewhere an edit
// or a memo takes Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+A itself and the menu stays out of it.
TEST_F(MenusTest, ContextMenuKeysBelongToTheirControl) {
  auto* edit = new TEdit(form);
  edit->SetBounds(10, 120, 120, 21);
  edit->SetParent(form);
  edit->SetText("kernels");
  auto* memo = new TMemo(form);
  memo->SetBounds(140, 120, 150, 60);
  memo->SetParent(form);
  memo->SetReadOnly(true);
  memo->Lines()->SetText("GOST 42\r\n");
  auto* inner = new TEdit(form);  // inside the panel: the panel's menu is its menu too
  inner->SetBounds(10, 10, 80, 21);
  inner->SetParent(panel);
  Application->ProcessMessages();
  auto ctrl = [](Word key) {
    Host().KeyDown(VK_CONTROL);
    Host().PressKey(key);
    Host().KeyUp(VK_CONTROL);
    Application->ProcessMessages();
  };

  memo->SetFocus();
  Application->ProcessMessages();
  Clipboard()->SetAsText("");
  ctrl('A');
  ctrl('C');
  EXPECT_EQ(Clipboard()->AsText(), "GOST 42\r\n");
  edit->SetFocus();
  Application->ProcessMessages();
  edit->SelectAll();
  ctrl('X');
  EXPECT_EQ(edit->GetText(), "");
  EXPECT_EQ(Clipboard()->AsText(), "kernels");
  ctrl('V');
  ctrl('V');
  EXPECT_EQ(edit->GetText(), "kernelskernels");
  ctrl('A');
  EXPECT_EQ(edit->SelLength(), 14);
  Host().PressKey(VK_F1 + 2);  // F3 is no key of an edit; the menu still is not asked
  Application->ProcessMessages();
  EXPECT_TRUE(MenusLog().empty());

  inner->SetFocus();
  Application->ProcessMessages();
  ctrl('C');
  panel->SetFocus();
  Application->ProcessMessages();
  ctrl('C');
  EXPECT_EQ(MenusLog(), (std::vector<std::string>{"copy", "copy"}));
  EXPECT_EQ(Clipboard()->AsText(), "kernels");  // the menu's item ran instead of a copy
}
