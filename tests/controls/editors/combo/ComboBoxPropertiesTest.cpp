// The combo box's settings: list styles as editing kinds, rows and item height, the drop-down
// settings under the combo box's names, copies, the form text, and the filter helper.
#include <gtest/gtest.h>

#include "ComboListFixture.h"
#include "chart/FormText.h"
#include "controls/editors/combo/ComboBoxLookupData.h"
#include "controls/editors/combo/ComboBoxProperties.h"
#include "controls/editors/combo/ComboBoxViewData.h"
#include "controls/editors/combo/FilterComboBoxHelper.h"
#include "controls/editors/popup/EditPopupWindow.h"
#include "platform/rtl/PropInfo.h"

namespace {

// A component that owns one settings object and publishes it under the name "Properties", so the
// form text can be written from it and read back into it. The setter copies into the owned object
// and doesn't swap it, so a pointer taken from GetProperties stays good as long as the holder
// lives.
class TComboPropertiesHolder : public TComponent {
  DECLARE_METACLASS(TComboPropertiesHolder, TComponent)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TComboPropertiesHolder(TComponent* AOwner) : TComponent(AOwner) {}
  TuiComboBoxProperties* GetProperties() const { return FProperties.get(); }
  void SetProperties(TuiComboBoxProperties* Value) { FProperties->Assign(Value); }

 private:
  std::unique_ptr<TuiComboBoxProperties> FProperties = std::make_unique<TuiComboBoxProperties>(this);
};

DEFINE_METACLASS(TComboPropertiesHolder)
BEGIN_PUBLISHED_TABLE(TComboPropertiesHolder)
  Prop("Properties", &Self::GetProperties, &Self::SetProperties),
END_PUBLISHED_TABLE

class ComboBoxPropertiesTest : public EditorsTest {
 protected:
  void SetUp() override {
    // The base fixture is set up before the settings are made, and TearDown goes the other way
    // round, so the settings never outlive what the base prepared.
    EditorsTest::SetUp();
    Props = std::make_unique<TuiComboBoxProperties>(nullptr);
    // Tests compare Changes with the exact number of notifications. It starts at 0 in each test,
    // since gtest makes a new fixture object for every one.
    Props->OnPropertiesChanged = [this](TObject*) { ++Changes; };
  }
  void TearDown() override {
    Props.reset();
    EditorsTest::TearDown();
  }
  std::unique_ptr<TuiComboBoxProperties> Props;
  int Changes = 0;
};

TEST_F(ComboBoxPropertiesTest, Defaults) {
  EXPECT_EQ(Props->GetDropDownListStyle(), lsEditList);
  EXPECT_EQ(Props->GetDropDownRows(), 8);
  EXPECT_EQ(Props->GetLookupPageSize(), 8);
  EXPECT_EQ(Props->GetItemHeight(), 0);
  EXPECT_FALSE(Props->GetRevertable());
  EXPECT_TRUE(Props->GetDropDownAutoWidth());
  EXPECT_FALSE(Props->GetDropDownSizeable());
  EXPECT_EQ(Props->GetDropDownWidth(), 0);
  EXPECT_TRUE(Props->GetImmediateDropDown());
  EXPECT_EQ(Props->GetPopupAlignment(), taLeftJustify);
  EXPECT_EQ(Props->Buttons()->Count(), 1);
  EXPECT_EQ(Props->LookupDataClass(), TuiComboBoxLookupData::StaticClass());
  EXPECT_EQ(Props->ViewInfoClass(), TuiCustomComboBoxViewInfo::StaticClass());
  EXPECT_EQ(Props->ViewDataClass(), TuiCustomComboBoxViewData::StaticClass());
  // The class getters above only name classes. Here the view data is really made, for no editor,
  // and makes the view info in its turn, so the casts check the objects themselves. The test owns
  // both and frees them through the smart pointers.
  std::unique_ptr<TuiCustomEditViewData> vd(Props->CreateViewDataFor(nullptr, false));
  EXPECT_NE(dynamic_cast<TuiCustomComboBoxViewData*>(vd.get()), nullptr);
  std::unique_ptr<TuiCustomEditViewInfo> vi(vd->CreateViewInfo());
  EXPECT_NE(dynamic_cast<TuiCustomComboBoxViewInfo*>(vi.get()), nullptr);
  // The combo box always uses its lookup data, even with a mask.
  Props->SetEditMask("000");
  EXPECT_TRUE(Props->UsesLookupData());
}

TEST_F(ComboBoxPropertiesTest, ListStylesAreEditingKinds) {
  const struct {
    TuiEditDropDownListStyle Style;
    TuiTextEditingKind Kind;
    bool OpensOnTextClick;
  } cases[] = {{lsEditFixedList, tekEditFixedList, false}, {lsEditList, tekEdit, false}, {lsFixedList, tekFixedList, true}};
  // One settings object goes through all three styles, so each row also checks that nothing of the
  // style before it stays behind. Only lsFixedList, whose text can't be edited, opens the list on
  // a click into the text.
  for (const auto& c : cases) {
    Props->SetDropDownListStyle(c.Style);
    EXPECT_EQ(Props->GetEditingStyle(), c.Kind) << c.Style;
    EXPECT_EQ(Props->DropDownOnTextClick(), c.OpensOnTextClick) << c.Style;
  }
}

TEST_F(ComboBoxPropertiesTest, WritersTellOnlyRealChanges) {
  // These three writes repeat the defaults, so none of them may notify.
  Props->SetDropDownListStyle(lsEditList);
  Props->SetDropDownRows(8);
  Props->SetItemHeight(0);
  EXPECT_EQ(Changes, 0);
  // Three values that differ from the defaults, each written once: one notification apiece brings
  // the count from 0 to 3.
  Props->SetDropDownListStyle(lsFixedList);
  Props->SetDropDownRows(12);
  Props->SetItemHeight(20);
  EXPECT_EQ(Changes, 3);
  // No rows, or fewer than none, keep the old number.
  for (Integer rows : {0, -3}) {
    // With 12 rows set, writing 0 and then -3 must leave 12 and must not notify, so the count is
    // still 3 after the loop.
    Props->SetDropDownRows(rows);
    EXPECT_EQ(Props->GetDropDownRows(), 12) << rows;
  }
  EXPECT_EQ(Changes, 3);
  EXPECT_EQ(Props->GetLookupPageSize(), 12);
  // The drop-down settings under their combo names: the auto width is only stored.
  Props->SetDropDownAutoWidth(false);
  EXPECT_FALSE(Props->GetPopupAutoSize());
  EXPECT_EQ(Changes, 3);
  // Unlike the auto width, the sizeable setting does notify, which takes the count from 3 to 4. It
  // is read back under its popup name to show that both names reach one setting.
  Props->SetDropDownSizeable(true);
  EXPECT_TRUE(Props->GetPopupSizeable());
  EXPECT_EQ(Changes, 4);
  // A width of -5 must read as 0, which is also the width the settings started with.
  Props->SetDropDownWidth(-5);
  EXPECT_EQ(Props->GetDropDownWidth(), 0);
  Props->SetDropDownWidth(300);
  EXPECT_EQ(Props->GetPopupWidth(), 300);
}

TEST_F(ComboBoxPropertiesTest, ThePopupIsTheComboBoxList) {
  TForm form(nullptr);
  // Only the form is given charge of the combo box, so nothing here deletes it. The popup is
  // declared after the form and is therefore destroyed first, while its editor still exists.
  auto* combo = new TTestComboEdit(&form);
  combo->SetParent(&form);
  std::unique_ptr<TuiCustomEditPopupWindow> popup = Props->GetPopupWindowClass()(combo);
  EXPECT_NE(dynamic_cast<TuiComboBoxPopupWindow*>(popup.get()), nullptr);
  // The cast turns the combo box into the interface pointer that Edit() is compared with. The two
  // may be different addresses within the same object.
  EXPECT_EQ(popup->Edit(), static_cast<IuiDropDownEditHost*>(combo));
  // A plain edit is no drop-down editor: the window refuses it.
  TEdit* edit = new TEdit(&form);
  EXPECT_THROW(Props->GetPopupWindowClass()(edit), EuiEditError);
}

TEST_F(ComboBoxPropertiesTest, ACopyTakesEverything) {
  TuiComboBoxProperties source(nullptr);
  // Each value set on the source differs from its default, so a setting that Assign skipped would
  // show up as the default in the checks below.
  source.SetDropDownListStyle(lsEditFixedList);
  source.SetDropDownRows(15);
  source.SetItemHeight(22);
  source.SetRevertable(true);
  source.SetDropDownSizeable(true);
  source.SetDropDownWidth(240);
  source.GetLookupItems()->Add("one");
  int drawn = 0, measured = 0;
  source.OnDrawItem = [&](TuiCustomComboBox*, TuiCanvas*, Integer, const TRect&, TOwnerDrawState) { ++drawn; };
  source.OnMeasureItem = [&](TuiCustomComboBox*, Integer, TuiCanvas*, Integer&) { ++measured; };
  Props->Assign(&source);
  EXPECT_EQ(Props->GetDropDownListStyle(), lsEditFixedList);
  EXPECT_EQ(Props->GetDropDownRows(), 15);
  EXPECT_EQ(Props->GetItemHeight(), 22);
  EXPECT_TRUE(Props->GetRevertable());
  EXPECT_TRUE(Props->GetDropDownSizeable());
  EXPECT_EQ(Props->GetDropDownWidth(), 240);
  EXPECT_EQ(Props->GetLookupItems()->Count(), 1);
  ASSERT_TRUE(Props->OnDrawItem && Props->OnMeasureItem);
  Integer h = 0;
  // Calling the copied events raises the counters held by the source's handlers, which shows that
  // the handlers themselves came across. Null and empty arguments will do, because neither handler
  // looks at them.
  Props->OnDrawItem(nullptr, nullptr, 0, TRect{}, {});
  Props->OnMeasureItem(nullptr, 0, nullptr, h);
  EXPECT_EQ(drawn, 1);
  EXPECT_EQ(measured, 1);
  // One notification for the whole copy.
  EXPECT_EQ(Changes, 1);
}

TEST_F(ComboBoxPropertiesTest, TheFormTextHoldsWhatDiffersFromTheDefaults) {
  TComboPropertiesHolder holder(nullptr);
  holder.SetName("ComboBox1");
  const std::string plain = Text(&holder);
  // On an untouched holder these settings have their default values, so not even their names may
  // appear in the text.
  for (const char* name : {"DropDownRows", "DropDownListStyle", "ItemHeight", "Revertable", "DropDownAutoWidth"})
    EXPECT_EQ(plain.find(name), std::string::npos) << name << "\n" << plain;
  TuiComboBoxProperties* p = holder.GetProperties();
  p->SetDropDownListStyle(lsFixedList);
  p->SetDropDownRows(5);
  p->SetItemHeight(18);
  p->SetRevertable(true);
  p->SetDropDownAutoWidth(false);
  p->SetDropDownWidth(200);
  // The items go in as "b" and then "a". Finding "a" at index 0 after reading therefore shows the
  // sorted order, not the order of adding.
  p->SetLookupItemsSorted(true);
  p->GetLookupItems()->Add("b");
  p->GetLookupItems()->Add("a");
  const std::string text = Text(&holder);
  EXPECT_NE(text.find("Properties.DropDownListStyle = lsFixedList"), std::string::npos) << text;
  EXPECT_NE(text.find("Properties.Items.Strings"), std::string::npos) << text;
  // The second holder starts from the defaults, so every changed value found in it must have come
  // from the text.
  TComboPropertiesHolder back(nullptr);
  Read(&back, text);
  TuiComboBoxProperties* b = back.GetProperties();
  EXPECT_EQ(b->GetDropDownListStyle(), lsFixedList);
  EXPECT_EQ(b->GetDropDownRows(), 5);
  EXPECT_EQ(b->GetItemHeight(), 18);
  EXPECT_TRUE(b->GetRevertable());
  EXPECT_FALSE(b->GetDropDownAutoWidth());
  EXPECT_EQ(b->GetDropDownWidth(), 200);
  EXPECT_TRUE(b->GetLookupItemsSorted());
  ASSERT_EQ(b->GetLookupItems()->Count(), 2);
  EXPECT_EQ(b->GetLookupItems()->Strings(0), "a");
}

TEST_F(ComboBoxPropertiesTest, TheFilterHelperMakesAPlainEightRowList) {
  const TuiFilterComboBoxHelper* helper = TuiFilterComboBoxHelper::Instance();
  EXPECT_TRUE(helper->KeepsButtons());
  TBitmap glyph;
  glyph.SetSize(8, 8);
  // The settings are first moved away from what the helper should leave, for example 20 rows
  // against the expected 8, so that each check proves the helper wrote the value.
  Props->SetButtonGlyph(&glyph);
  Props->SetDropDownRows(20);
  Props->SetDropDownListStyle(lsFixedList);
  Props->SetPopupAlignment(taRightJustify);
  Props->SetRevertable(true);
  TuiComboBoxProperties column(nullptr);
  helper->SetupFilterProperties(Props.get(), &column, true);
  EXPECT_EQ(Props->Buttons()->Items(0)->GetKind(), bkDown);
  EXPECT_EQ(Props->GetDropDownRows(), 8);
  EXPECT_EQ(Props->GetDropDownListStyle(), lsEditList);
  // The test never wrote this setting, and it is on by default, in the column's settings too: it
  // is the helper that turns it off.
  EXPECT_FALSE(Props->GetImmediateDropDown());
  EXPECT_EQ(Props->GetPopupAlignment(), taLeftJustify);
  EXPECT_FALSE(Props->GetRevertable());
}

}  // namespace
