// A drop-down editor asked whether its open popup may close: the user clicks the popup's close
// button, the editor's own OnCloseQuery and then its repository item's answer, and the popup
// stays open when either refuses.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EditorsFixture.h"
#include "controls/editors/EditorResources.h"
#include "controls/editors/popup/EditPopupWindowViewInfo.h"
#include "controls/editors/popupedit/PopupEdit.h"
#include "controls/framework/base/ControlSupport.h"
#include "platform/forms/Panel.h"
#include "popupedit/PopupEditForm.h"
#include "properties/RepositoryItemOf.h"

namespace {

using TPopupEditItem = TRepositoryItemOf<TuiPopupEditProperties>;

// Each table row drives one full round on a shared form: the popup settings go either on the
// editor's own properties or on those of its linked repository item, the popup is opened, and its
// close button is clicked. Two recording handlers log who was asked and may veto through one
// CanClose flag passed by reference. The row is judged by that log, by whether the popup is still
// open and by the close reason reported. A forced close then resets the editor for the next row.
struct TCloseQueryCase {
  const char* Name;
  bool WithItem;
  bool OwnAllows, ItemAllows;
  std::vector<std::string> Asked;
  bool Closed;
};

class DropDownCloseQueryTest : public EditorsTest {
 protected:
  void SetUp() override {
    EditorsTest::SetUp();
    EnsureEditorsResources();
    SetWorkAreaProvider([](const TPoint&) { return TRect{0, 0, 1024, 768}; });
    Edit = MakePopupEditForm(Form);
    Panel = new TPanel(Form.get());
    Panel->SetParent(Form.get());
    Panel->SetBounds(200, 150, 160, 80);
    Panel->SetVisible(false);
    Repository = std::make_unique<TuiEditRepository>(nullptr);
    Item = new TPopupEditItem(Repository.get());
    Form->Show();
    Host().ProcessMessages();
  }
  // The form goes first, so the editor is destroyed before the repository that owns the item it
  // may still be linked to. Until then an empty OnException handler takes what is raised while the
  // form closes, and it is removed once both are gone.
  void TearDown() override {
    Application->OnException = [](TObject*, Exception&) {};
    Form.reset();
    Repository.reset();
    Application->OnException = nullptr;
    SetWorkAreaProvider(nullptr);
    EditorsTest::TearDown();
  }
  // The popup's close button clicked as a user clicks it.
  void ClickCloseButton() {
    TuiCustomEditPopupWindow* popup = Edit->PopupWindow();
    // The rectangle is in the popup's client coordinates, so its centre is converted to the screen
    // before the mouse is moved there. The messages handled between move and click let the popup
    // see the hover first.
    const TRect& r = popup->EditViewInfo()->CloseButtonRect;
    const TPoint p = popup->ClientToScreen(TPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    Host().MoveMouse(p.x, p.y);
    Host().ProcessMessages();
    Host().Click(p.x, p.y);
    Host().ProcessMessages();
  }

  std::unique_ptr<TForm> Form;
  TuiPopupEdit* Edit = nullptr;
  TPanel* Panel = nullptr;
  std::unique_ptr<TuiEditRepository> Repository;
  TPopupEditItem* Item = nullptr;
};

TEST_F(DropDownCloseQueryTest, TheCloseButtonAsksTheEditorThenItsItemAndEitherMayKeepThePopupOpen) {
  const TCloseQueryCase cases[] = {
      {"own allows", false, true, true, {"own"}, true},
      {"own refuses", false, false, true, {"own"}, false},
      {"both allow", true, true, true, {"own", "item"}, true},
      {"item refuses", true, true, false, {"own", "item"}, false},
      {"own refuses, the item is asked all the same", true, false, true, {"own", "item"}, false},
  };
  for (const TCloseQueryCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::string> asked;
    std::vector<TuiPopupCloseReason> reasons;
    const auto answer = [&](const char* AWho, bool AAllows) {
      return [this, &asked, AWho, AAllows](TObject* Sender, bool& CanClose) {
        EXPECT_EQ(Sender, static_cast<TObject*>(Edit));
        asked.push_back(AWho);
        // A handler only ever clears the flag, so the item's later consent cannot undo the
        // editor's refusal. In the last row the item is asked and agrees, yet the popup stays
        // open.
        if (!AAllows) CanClose = false;
      };
    };
    // With an item linked, its properties carry the popup settings and report the closing, so the
    // panel and OnPopupClosed go there and not on the editor's own.
    TuiPopupEditProperties* props = c.WithItem ? Item->Props() : Edit->GetProperties();
    Edit->SetRepositoryItem(c.WithItem ? Item : nullptr);
    props->SetPopupControl(Panel);
    props->SetPopupSysPanelStyle(true);
    props->OnPopupClosed = [&](TObject*, TuiPopupCloseReason AReason) { reasons.push_back(AReason); };
    Edit->GetProperties()->OnCloseQuery = answer("own", c.OwnAllows);
    // The item's handler is set even in rows without an item, so a log of just "own" shows that an
    // unlinked item is not consulted.
    Item->Props()->OnCloseQuery = answer("item", c.ItemAllows);
    Edit->SetFocus();
    Host().ProcessMessages();
    Edit->ChangeDropDownState(true);
    Host().ProcessMessages();
    ASSERT_TRUE(Edit->HasOpenPopup());
    ASSERT_TRUE(Edit->PopupWindow()->GetShowCloseButton());

    ClickCloseButton();
    EXPECT_EQ(asked, c.Asked);
    EXPECT_EQ(!Edit->HasOpenPopup(), c.Closed);
    EXPECT_EQ(reasons, c.Closed ? std::vector<TuiPopupCloseReason>{pcrOther} : std::vector<TuiPopupCloseReason>{});
    // Closing from code gets past the handlers that still refuse. The reasons were compared before
    // this, so the extra closing does not count against the row.
    Edit->ChangeDropDownState(false);
    Host().ProcessMessages();
    EXPECT_FALSE(Edit->HasOpenPopup());
    // The handler refers to this row's local list, so it is taken off before the list goes out of
    // scope.
    props->OnPopupClosed = nullptr;
    props->SetPopupControl(nullptr);
  }
}

}  // namespace
