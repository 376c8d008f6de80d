// The drop-down editors' settings: the drop-down button following its glyph, the popup size
// limits, the alignment, copies, and the filter helper that keeps the buttons.
#include <gtest/gtest.h>

#include "EditorsFixture.h"
#include "controls/editors/dropdown/DropDownEditProperties.h"
#include "controls/editors/dropdown/DropDownEditViewData.h"
#include "controls/editors/dropdown/FilterDropDownEditHelper.h"
#include "controls/editors/popup/EditPopupWindow.h"
#include "controls/editors/popupedit/PopupEditProperties.h"

namespace {

// Checks the settings object without a working editor: setters are called directly, and a counter
// on OnPropertiesChanged tells which of them report a change. Some settings act on others, as the
// glyph does on the button's kind and the minimums do on the sizes, so the order of the setter
// calls matters in several tests. Copying is tested through Assign, from a source with different
// values and onto a target with larger minimums. The last tests cover what the settings lead to
// elsewhere: the popup window class and the buttons of a filter editor.
class DropDownEditPropertiesTest : public EditorsTest {
 protected:
  void SetUp() override {
    EditorsTest::SetUp();
    Props = std::make_unique<TuiCustomDropDownEditProperties>(nullptr);
    Props->OnPropertiesChanged = [this](TObject*) { ++Changes; };
  }
  void TearDown() override {
    Props.reset();
    EditorsTest::TearDown();
  }
  // The drop-down button is taken to be the first one, which holds for the initial collection. It
  // must not be called once the buttons have been cleared.
  TuiEditButton* DropDownButton() { return Props->Buttons()->Items(0); }
  static std::unique_ptr<TBitmap> Glyph(Integer AWidth, Integer AHeight) {
    auto b = std::make_unique<TBitmap>();
    b->SetSize(AWidth, AHeight);
    return b;
  }
  std::unique_ptr<TuiCustomDropDownEditProperties> Props;
  int Changes = 0;
};

TEST_F(DropDownEditPropertiesTest, StartsWithOneDropDownButtonAndItsPopupDefaults) {
  ASSERT_EQ(Props->Buttons()->Count(), 1);
  EXPECT_EQ(DropDownButton()->GetKind(), bkDown);
  EXPECT_EQ(Props->DropDownButtonIndex(), 0);
  EXPECT_TRUE(Props->GetImmediateDropDown());
  EXPECT_FALSE(Props->GetImmediatePopup());
  EXPECT_TRUE(Props->GetPopupAutoSize());
  EXPECT_FALSE(Props->GetPopupSizeable());
  EXPECT_EQ(Props->GetPopupWidth(), 0);
  EXPECT_EQ(Props->GetPopupHeight(), 0);
  EXPECT_EQ(Props->GetPopupAlignment(), taLeftJustify);
  EXPECT_EQ(Props->PopupDirection(), 1);
  EXPECT_EQ(Props->PopupVertAlign(), 2);
  EXPECT_TRUE(Props->ValidateOnEnter) << "the mask editor's default";
  EXPECT_TRUE(Props->IsDropDownCapable());
  EXPECT_TRUE(Props->PopupFitsWorkArea());
  EXPECT_FALSE(Props->PopupTakesFocus());
  EXPECT_FALSE(Props->DropDownOnTextClick());
  // The view data comes back as a raw pointer that the caller owns, so it is wrapped at once.
  std::unique_ptr<TuiCustomEditViewData> viewData(Props->CreateViewDataFor(nullptr, true));
  EXPECT_NE(dynamic_cast<TuiCustomDropDownEditViewData*>(viewData.get()), nullptr);
  EXPECT_EQ(Props->ViewDataClass(), TuiCustomDropDownEditViewData::StaticClass());
}

TEST_F(DropDownEditPropertiesTest, PopupSizesKeepTheirMinimumsWithoutAChange) {
  struct Case {
    Integer MinWidth, Width, ExpectedWidth;
  };
  // Width 0 stays 0 whatever the minimum, and a negative width counts as 0: with a minimum of 100,
  // both 0 and -1 give 0, while 50 is raised to 100. A width above its minimum, such as 300 over
  // 10, is kept.
  for (const Case& c : {Case{0, -5, 0}, Case{100, 50, 100}, Case{100, 0, 0}, Case{100, -1, 0}, Case{10, 300, 300}}) {
    // Both values return to zero before each row, so the 100 of an earlier row cannot lift the
    // width of the next.
    Props->SetPopupMinWidth(0);
    Props->SetPopupWidth(0);
    Props->SetPopupMinWidth(c.MinWidth);
    Props->SetPopupWidth(c.Width);
    EXPECT_EQ(Props->GetPopupWidth(), c.ExpectedWidth) << c.MinWidth << " " << c.Width;
  }
  Props->SetPopupMinHeight(80);
  // Height differs from width here: -7 does not end as 0 but is raised to the minimum of 80.
  Props->SetPopupHeight(-7);
  EXPECT_EQ(Props->GetPopupHeight(), 80) << "the height never falls below its minimum";
  Props->SetPopupHeight(120);
  // Raising the minimum acts on the stored height at once, so 120 becomes 150 without another call
  // to SetPopupHeight.
  Props->SetPopupMinHeight(150);
  EXPECT_EQ(Props->GetPopupHeight(), 150) << "a raised minimum lifts the height";
  // A negative minimum is stored as 0.
  Props->SetPopupMinWidth(-3);
  EXPECT_EQ(Props->GetPopupMinWidth(), 0);
  Props->SetPopupMinWidth(200);
  Props->SetPopupWidth(40);
  EXPECT_EQ(Props->GetPopupWidth(), 200);
  EXPECT_EQ(Changes, 0) << "sizes are read at the next opening";
}

TEST_F(DropDownEditPropertiesTest, TheDropDownButtonFollowsItsGlyph) {
  auto image = Glyph(8, 6);
  Props->SetButtonGlyph(image.get());
  EXPECT_EQ(DropDownButton()->GetKind(), bkGlyph);
  EXPECT_GT(Changes, 0);
  // A bitmap of 0 by 0 counts as no glyph, just as a null pointer does further down.
  auto empty = Glyph(0, 0);
  Props->SetButtonGlyph(empty.get());
  EXPECT_EQ(DropDownButton()->GetKind(), bkDown) << "an empty glyph turns the button back";
  // Drawing into the glyph the properties hand out counts too.
  Props->GetButtonGlyph()->SetSize(5, 5);
  EXPECT_EQ(DropDownButton()->GetKind(), bkGlyph);
  Props->SetButtonGlyph(nullptr);
  EXPECT_EQ(DropDownButton()->GetKind(), bkDown);
  // A button of another kind keeps it while it has no glyph.
  DropDownButton()->SetKind(bkEllipsis);
  EXPECT_EQ(DropDownButton()->GetKind(), bkEllipsis);
  // With no buttons left there is nothing to hold a glyph: the getter returns null, and the setter
  // does nothing instead of adding a button.
  Props->Buttons()->Clear();
  EXPECT_EQ(Props->GetButtonGlyph(), nullptr);
  Props->SetButtonGlyph(image.get());
  EXPECT_EQ(Props->Buttons()->Count(), 0);
}

TEST_F(DropDownEditPropertiesTest, PopupAlignmentMapsToTheHorizontalPlacement) {
  const struct {
    TAlignment Alignment;
    Byte Horz;
  } cases[] = {{taCenter, 1}, {taRightJustify, 2}, {taLeftJustify, 0}};
  for (const auto& c : cases) {
    const int before = Changes;
    Props->SetPopupAlignment(c.Alignment);
    EXPECT_EQ(Props->GetPopupHorzAlign(), c.Horz);
    EXPECT_EQ(Props->GetPopupAlignment(), c.Alignment);
    EXPECT_EQ(Changes, before + 1);
    Props->SetPopupAlignment(c.Alignment);
    EXPECT_EQ(Changes, before + 1) << "an equal value reports nothing";
  }
}

TEST_F(DropDownEditPropertiesTest, FrameSettingsReportTheirChanges) {
  Props->SetPopupClientEdge(true);
  Props->SetPopupSizeable(true);
  Props->SetPopupSysPanelStyle(true);
  Props->SetKeepButtonDownWhileOpen(true);
  // Four setters each move a value off its default and report once, which makes 4. Repeating one
  // with the same value adds nothing.
  EXPECT_EQ(Changes, 4);
  Props->SetPopupSizeable(true);
  EXPECT_EQ(Changes, 4);
}

// The source gets values such as ImmediateDropDown false and PopupAutoSize false, the opposite of
// the defaults, so a setting that Assign passed over would show up in the target.
TEST_F(DropDownEditPropertiesTest, AssignCopiesEverySettingAndEvent) {
  TuiCustomDropDownEditProperties source(nullptr);
  auto image = Glyph(7, 7);
  source.SetButtonGlyph(image.get());
  source.SetImmediateDropDown(false);
  source.SetImmediatePopup(true);
  source.SetKeepButtonDownWhileOpen(true);
  source.SetPopupAutoSize(false);
  source.SetPopupClientEdge(true);
  source.SetPopupMinHeight(30);
  // Set after its minimum of 30, which 90 clears, so the source holds exactly the numbers compared
  // below.
  source.SetPopupHeight(90);
  source.SetPopupMinWidth(40);
  source.SetPopupWidth(140);
  source.SetPopupAlignment(taRightJustify);
  source.SetPopupSizeable(true);
  source.SetPopupSysPanelStyle(true);
  source.SetPostPopupValueOnTab(true);
  // Each event owns one bit, so calling the five copies must give 1 + 2 + 4 + 8 + 16 = 31. A wrong
  // total also tells which event was mixed up or lost.
  int fired = 0;
  source.OnCloseUp = [&](TObject*) { fired |= 1; };
  source.OnPopup = [&](TObject*) { fired |= 2; };
  source.OnInitPopup = [&](TObject*) { fired |= 4; };
  source.OnReleasePopup = [&](TObject*) { fired |= 8; };
  source.OnCloseQuery = [&](TObject*, bool&) { fired |= 16; };
  Props->Assign(&source);
  EXPECT_EQ(DropDownButton()->GetKind(), bkGlyph);
  EXPECT_EQ(Props->GetButtonGlyph()->Width(), 7);
  EXPECT_FALSE(Props->GetImmediateDropDown());
  EXPECT_TRUE(Props->GetImmediatePopup());
  EXPECT_TRUE(Props->GetKeepButtonDownWhileOpen());
  EXPECT_FALSE(Props->GetPopupAutoSize());
  EXPECT_TRUE(Props->GetPopupClientEdge());
  EXPECT_EQ(Props->GetPopupHeight(), 90);
  EXPECT_EQ(Props->GetPopupMinHeight(), 30);
  EXPECT_EQ(Props->GetPopupWidth(), 140);
  EXPECT_EQ(Props->GetPopupMinWidth(), 40);
  EXPECT_EQ(Props->GetPopupAlignment(), taRightJustify);
  EXPECT_TRUE(Props->GetPopupSizeable());
  EXPECT_TRUE(Props->GetPopupSysPanelStyle());
  EXPECT_TRUE(Props->GetPostPopupValueOnTab());
  bool can = true;
  Props->OnCloseUp(nullptr);
  Props->OnPopup(nullptr);
  Props->OnInitPopup(nullptr);
  Props->OnReleasePopup(nullptr);
  Props->OnCloseQuery(nullptr, can);
  EXPECT_EQ(fired, 31);
}

// A copy onto properties with larger minimums equals its source: the minimums are copied before
// the sizes they limit.
TEST_F(DropDownEditPropertiesTest, ACopyOntoLargerMinimumsEqualsItsSource) {
  TuiCustomPopupEditProperties target(nullptr);
  // Confirms that the target really starts with a larger minimum. If the height were copied first,
  // the source's 0 would be raised to this 100 and the copy would differ.
  ASSERT_EQ(target.GetPopupMinHeight(), 100);
  TuiCustomDropDownEditProperties source(nullptr);
  source.SetPopupHeight(0);
  source.SetPopupWidth(60);
  target.Assign(&source);
  EXPECT_EQ(target.GetPopupHeight(), 0);
  EXPECT_EQ(target.GetPopupWidth(), 60);
  EXPECT_EQ(target.GetPopupMinHeight(), 0);
  EXPECT_EQ(target.GetPopupMinWidth(), 0);
}

TEST_F(DropDownEditPropertiesTest, ThePopupWindowOfEachKind) {
  TForm form(nullptr);
  // A minimal host, just enough to construct popup windows: it has a real edit for its control,
  // and its answers are fixed values or empty bodies. The popup is never opened here.
  struct TDummyHost : TEdit, IuiDropDownEditHost {
    using TEdit::TEdit;
    void GetPopupOwnerBounds(TRect& R) override { R = BoundsRect(); }
    void GetPopupContentSize(TSize& S) override { S = TSize{1, 1}; }
    void PositionPopupContent(const TRect&) override {}
    bool PopupSizeStored() override { return false; }
    void SetPopupSizeStored(bool) override {}
    void SetPopupResized(bool) override {}
    bool PopupLimitedToWorkArea() override { return true; }
    bool DrawsNatively() override { return false; }
    TuiLookAndFeelKind PopupLookAndFeelKind() override { return lfStandard; }
    TuiLookAndFeelPainterClass PopupSkinPainter() override { return nullptr; }
    bool UsesVisualLookupData() override { return false; }
    bool CanResizeVisualArea(TSize&, Integer, Integer) override { return true; }
    void CloseUp(TuiPopupCloseReason) override {}
    void ReleasePopup() override {}
    void ProcessPopupKey(Word&, TShiftState) override {}
  };
  auto* edit = new TDummyHost(&form);
  edit->SetParent(&form);
  auto plain = Props->GetPopupWindowClass()(edit);
  // Compares the exact class, so a derived window would fail here where a dynamic_cast would
  // accept it.
  EXPECT_EQ(plain->ClassType(), TuiCustomEditPopupWindow::StaticClass());
  TuiPopupEditProperties popupProps(nullptr);
  auto popup = popupProps.GetPopupWindowClass()(edit);
  EXPECT_EQ(popup->ClassType(), TuiPopupEditPopupWindow::StaticClass());
}

TEST_F(DropDownEditPropertiesTest, AFilterEditorForADropDownEditorKeepsItsButtons) {
  const TuiCustomFilterEditHelper* helper = TuiFilterDropDownEditHelper::Instance();
  EXPECT_TRUE(helper->KeepsButtons());
  EXPECT_FALSE(TuiFilterMaskEditHelper::Instance()->KeepsButtons());
  // The source now has two buttons, the drop-down one and an ellipsis. The filter starts with one
  // of its own, so a count of 2 afterwards means the source's buttons replaced it; appending them
  // would give 3.
  Props->Buttons()->Add()->SetKind(bkEllipsis);
  TuiCustomDropDownEditProperties filter(nullptr);
  helper->SetupFilterProperties(&filter, Props.get(), helper->KeepsButtons());
  EXPECT_EQ(filter.Buttons()->Count(), 2);
  EXPECT_EQ(filter.Buttons()->Items(1)->GetKind(), bkEllipsis);
  TuiCustomDropDownEditProperties masked(nullptr);
  TuiFilterMaskEditHelper::Instance()->SetupFilterProperties(&masked, Props.get(), false);
  // Without keeping the buttons, even the drop-down button that these properties start with is
  // removed.
  EXPECT_EQ(masked.Buttons()->Count(), 0);
}

}  // namespace
