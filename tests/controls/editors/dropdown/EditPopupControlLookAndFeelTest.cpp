// The popup's look follows its editor: kind, native drawing and the style's skin, and only the
// values that changed are told to the listeners.
#include <gtest/gtest.h>

#include "EditorsFixture.h"
#include "controls/editors/control/CustomEdit.h"
#include "controls/editors/dropdown/EditPopupControlLookAndFeel.h"

namespace {

// An editor as the popup look sees it: its popup kind and native flag settable.
class TLookEdit : public TuiCustomEdit, public IuiDropDownEditHost {
 public:
  explicit TLookEdit(TComponent* AOwner) : TuiCustomEdit(AOwner, false, Classes()) {}
  static TuiCustomEditClasses Classes() {
    TuiCustomEditClasses c;
    c.Properties = TuiCustomEditProperties::StaticClass();
    c.DataBinding = TuiEditDataBinding::StaticClass();
    return c;
  }
  // A test changes the editor by writing Kind and Native, which PopupLookAndFeelKind and
  // DrawsNatively return, and then has the look synchronize.
  TuiLookAndFeelKind Kind = lfStandard;
  bool Native = false;

  // No test here opens a popup, so the remaining host calls need only fixed answers or empty
  // bodies.
  void GetPopupOwnerBounds(TRect& R) override { R = BoundsRect(); }
  void GetPopupContentSize(TSize& S) override { S = TSize{}; }
  void PositionPopupContent(const TRect&) override {}
  bool PopupSizeStored() override { return false; }
  void SetPopupSizeStored(bool) override {}
  void SetPopupResized(bool) override {}
  bool PopupLimitedToWorkArea() override { return true; }
  bool DrawsNatively() override { return Native; }
  TuiLookAndFeelKind PopupLookAndFeelKind() override { return Kind; }
  TuiLookAndFeelPainterClass PopupSkinPainter() override { return nullptr; }
  bool UsesVisualLookupData() override { return false; }
  bool CanResizeVisualArea(TSize&, Integer, Integer) override { return true; }
  void CloseUp(TuiPopupCloseReason) override {}
  void ReleasePopup() override {}
  void ProcessPopupKey(Word&, TShiftState) override {}
};

class EditPopupControlLookAndFeelTest : public EditorsTest {
 protected:
  void SetUp() override {
    EditorsTest::SetUp();
    Form = std::make_unique<TForm>(nullptr);
    Edit = new TLookEdit(Form.get());
    Look = std::make_unique<TuiEditPopupControlLookAndFeel>(Edit);
    // One entry is added for each notification, so the size of Told counts the notifications and
    // the entries tell what each one carried.
    Look->OnChanged = [this](TuiLookAndFeel*, TuiLookAndFeelValues AValues) { Told.push_back(AValues); };
  }
  void TearDown() override {
    // The look was built on a pointer to Edit, which the form owns, so it goes before the form.
    Look.reset();
    Form.reset();
    EditorsTest::TearDown();
  }
  std::unique_ptr<TForm> Form;
  TLookEdit* Edit = nullptr;
  std::unique_ptr<TuiEditPopupControlLookAndFeel> Look;
  std::vector<TuiLookAndFeelValues> Told;
};

TEST_F(EditPopupControlLookAndFeelTest, TellsOnlyWhatDiffersFromTheEditor) {
  Look->SynchronizeLookAndFeel();
  EXPECT_EQ(Look->GetKind(), lfStandard);
  // The first synchronization may itself have told something, so the counts below start from an
  // empty list.
  Told.clear();
  Look->SynchronizeLookAndFeel();
  EXPECT_TRUE(Told.empty()) << "nothing differs";

  Edit->Kind = lfOffice11;
  Look->SynchronizeLookAndFeel();
  ASSERT_EQ(Told.size(), 1u);
  EXPECT_EQ(Told[0], (TuiLookAndFeelValues{lfvKind}));
  EXPECT_EQ(Look->GetKind(), lfOffice11);

  // Two differences met by one synchronization arrive together: Told grows from 1 to 2, not to 3.
  // The skin name is read from the edit style's look, while the native flag comes from the host
  // interface.
  Edit->Native = true;
  Edit->EditStyle()->GetLookAndFeel()->SetSkinName("Blue");
  Look->SynchronizeLookAndFeel();
  ASSERT_EQ(Told.size(), 2u);
  EXPECT_EQ(Told[1], (TuiLookAndFeelValues{lfvNativeStyle, lfvSkinName}));
  EXPECT_TRUE(Look->GetNativeStyle());
  EXPECT_EQ(Look->GetSkinName(), "Blue");

  // Native is still true from the step above and already taken over, so the new entry must hold
  // the skin name alone.
  Edit->EditStyle()->GetLookAndFeel()->SetSkinName("blue");
  Look->SynchronizeLookAndFeel();
  ASSERT_EQ(Told.size(), 3u) << "skin names compare case-sensitively";
  EXPECT_EQ(Told[2], (TuiLookAndFeelValues{lfvSkinName}));
}

TEST_F(EditPopupControlLookAndFeelTest, TheRootChangingDoesNotMoveItFromTheEditor) {
  Look->SynchronizeLookAndFeel();
  // Nothing synchronizes the look after this change, so a look that followed the root would show
  // lfFlat at once.
  GetRootLookAndFeel()->SetKind(lfFlat);
  EXPECT_EQ(Look->GetKind(), lfStandard) << "the editor decides, not the root";
}

}  // namespace
