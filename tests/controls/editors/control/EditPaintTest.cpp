#include <gtest/gtest.h>

#include "EditControlFixture.h"

namespace {

// Editors with an ellipsis, a down and a text button in every look, one row each, painted by the
// form as the user sees them.
class EditPaintTest : public EditControlTest {
 protected:
  TTestEdit* AddEditor(int ARow, TuiLookAndFeelKind AKind, TuiEditBorderStyle ABorder) {
    auto* e = new TTestEdit(Form.get());
    e->SetParent(Form.get());
    e->SetAutoSize(false);
    e->SetBounds(10, 40 + ARow * 28, 200, 22);
    e->Style()->GetLookAndFeel()->SetKind(AKind);
    static_cast<TuiCustomEditStyle*>(e->Style())->SetBorderStyle(ABorder);
    e->Properties()->Buttons()->Add()->SetKind(bkEllipsis);
    e->Properties()->Buttons()->Add()->SetKind(bkDown);
    TuiEditButton* text = e->Properties()->Buttons()->Add();
    text->SetKind(bkText);
    text->SetCaption("&Go");
    text->SetWidth(30);
    return e;
  }
  void SaveForm(const char* AName) { SaveFormPicture(Form.get(), AName); }
  // The colour at a client point of an editor.
  COLORREF At(TControl* C, int X, int Y) {
    const TPoint p = Form->ScreenToClient(C->ClientToScreen(TPoint{X, Y}));
    const TPoint origin = Form->ScreenToClient(Form->ClientOrigin());
    POINT wp{p.x - origin.x, p.y - origin.y};
    RECT wr{};
    GetWindowRect(Form->Handle(), &wr);
    const POINT co = Form->ClientToScreen(TPoint{0, 0});
    return Host().Pixel(Form->Handle(), wp.x + co.x - wr.left, wp.y + co.y - wr.top);
  }
};

TEST_F(EditPaintTest, EditorsWithButtonsPaintInEveryLook) {
  Form->SetBounds(20, 20, 240, 210);
  Before->Hide();
  After->Hide();
  // The border style picks the buttons' look.
  const TuiLookAndFeelKind kinds[] = {lfFlat, lfStandard, lfUltraFlat, lfOffice11, lfFlat};
  const TuiEditBorderStyle borders[] = {ebsFlat, ebs3D, ebsUltraFlat, ebsOffice11, ebsSingle};
  std::vector<TTestEdit*> edits;
  for (int i = 0; i < 5; ++i) edits.push_back(AddEditor(i, kinds[i], borders[i]));
  Form->Repaint();
  Host().ProcessMessages();
  SaveForm("edit_control_looks");
  for (TTestEdit* e : edits) {
    ASSERT_EQ(e->EditViewInfo()->ButtonCount(), 3);
    // The text area keeps the window colour; each button is drawn in something else somewhere.
    EXPECT_EQ(At(e, 20, 11), ColorToRGB(clWindow));
    for (const auto& b : e->EditViewInfo()->ButtonInfos) {
      bool painted = false;
      for (int x = b->Bounds.left; x < b->Bounds.right && !painted; ++x)
        painted = At(e, x, (b->Bounds.top + b->Bounds.bottom) / 2) != ColorToRGB(clWindow);
      EXPECT_TRUE(painted);
    }
  }
}

}  // namespace
