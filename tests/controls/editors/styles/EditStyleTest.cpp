/*
 * Exercises the styles a TuiContainerStyles holds for editors: a base style and one each for the
 * hot, focused and disabled states. A value that a style does not assign itself is looked up
 * elsewhere, in the base style, an attached controller or the default controller, and ends at a
 * built-in default. The tests set values at one of these places and read them through the others,
 * with the sets of assigned values showing where a value is really stored. The last one sends a
 * controller through the form text and back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EditorsFixture.h"
#include "chart/FormText.h"
#include "controls/editors/styles/EditStyle.h"

namespace {

class EditStyleTest : public EditorsTest {
 protected:
  std::unique_ptr<TuiContainerStyles> NewStyles(TPersistent* AOwner = nullptr) {
    return std::make_unique<TuiContainerStyles>(AOwner, TuiEditStyle::Factory());
  }
  // The cast is valid only for styles made by TuiEditStyle::Factory(), as NewStyles does. Styles
  // from another factory, like the plain ones further down, must not go through it.
  static TuiEditStyle* Edit(TuiContainerStyle* S) { return static_cast<TuiEditStyle*>(S); }
};

TEST_F(EditStyleTest, AFreshStyleReportsTheDefaults) {
  auto styles = NewStyles();
  for (Byte state = 0; state < 4; ++state) {
    SCOPED_TRACE(int(state));
    TuiEditStyle* s = Edit(styles->StyleOfState(state));
    EXPECT_EQ(s->GetButtonStyle(), btsDefault);
    EXPECT_EQ(s->GetButtonTransparency(), ebtNone);
    EXPECT_EQ(s->GetGradientDirection(), dirDown);
    EXPECT_FALSE(s->GetGradient());
    EXPECT_FALSE(s->UsesGradientButtons());
    EXPECT_EQ(s->GetPopupBorderStyle(), epbsDefault);
    EXPECT_TRUE(s->PopupCloseButtonValue());
    EXPECT_TRUE(s->ReadAssignedValues().Empty());
  }
  EXPECT_EQ(styles->Style()->GetValueCount(), 16);
  EXPECT_EQ(styles->Style()->GetUnpublishedExtendedValues().Bits(), 0xFA78u);
  AnsiString name;
  const char* names[] = {"ButtonStyle", "ButtonTransparency", "PopupBorderStyle", "GradientButtons", "Gradient",
                         "GradientDirection"};
  // The six editor values take the last of the 16 indexes, 10 to 15, in the order of the names
  // table; index 12, for example, is names[2], PopupBorderStyle. A value added before them would
  // shift this mapping.
  for (Integer v = 10; v < 16; ++v) {
    ASSERT_TRUE(styles->Style()->NameOfStyleValue(v, name));
    EXPECT_EQ(name, names[v - 10]);
  }
  EXPECT_TRUE(styles->Style()->IsExtendedValuePublished("ButtonStyle"));
  EXPECT_FALSE(styles->Style()->IsExtendedValuePublished("Gradient"));
}

// The values are set through the hot style on purpose. Transparency, gradient, direction and popup
// border end up in the base style and so show in all four states, while the button style stays
// with the state that set it.
TEST_F(EditStyleTest, OnlyTheButtonStyleDiffersPerState) {
  auto styles = NewStyles();
  int changes = 0;
  styles->SetChangeEvent([&](TObject*) { ++changes; });
  TuiEditStyle* hot = Edit(styles->StyleHot());
  hot->SetButtonTransparency(ebtAlways);
  hot->SetGradient(true);
  hot->SetGradientDirection(dirLeft);
  hot->SetPopupBorderStyle(epbsFlat);
  for (Byte state = 0; state < 4; ++state) {
    SCOPED_TRACE(int(state));
    TuiEditStyle* s = Edit(styles->StyleOfState(state));
    EXPECT_EQ(s->GetButtonTransparency(), ebtAlways);
    EXPECT_TRUE(s->GetGradient());
    EXPECT_EQ(s->GetGradientDirection(), dirLeft);
    EXPECT_EQ(s->GetPopupBorderStyle(), epbsFlat);
  }
  // The assigned sets show where the value went: the base style holds it, and the hot style that
  // received the call does not.
  EXPECT_TRUE(styles->Style()->ReadAssignedValues().Contains(svButtonTransparency));
  EXPECT_FALSE(hot->ReadAssignedValues().Contains(svButtonTransparency));
  hot->SetButtonStyle(btsHotFlat);
  EXPECT_EQ(hot->GetButtonStyle(), btsHotFlat);
  EXPECT_TRUE(hot->ReadAssignedValues().Contains(svButtonStyle));
  EXPECT_EQ(Edit(styles->Style())->GetButtonStyle(), btsDefault);
  EXPECT_EQ(Edit(styles->StyleFocused())->GetButtonStyle(), btsDefault);
  // A state style without its own button style follows the base style's.
  Edit(styles->Style())->SetButtonStyle(btsFlat);
  EXPECT_EQ(Edit(styles->StyleDisabled())->GetButtonStyle(), btsFlat);
  EXPECT_EQ(hot->GetButtonStyle(), btsHotFlat);
  // Setting the value a style already has must not raise a change, so the counter is compared with
  // its state just before.
  const int before = changes;
  hot->SetButtonStyle(btsHotFlat);
  EXPECT_EQ(changes, before);
}

TEST_F(EditStyleTest, AControllersValuesServeStylesThatDoNotAssignTheirOwn) {
  // Declared before the styles, so it is destroyed after the styles that refer to it.
  TuiEditStyleController controller(nullptr);
  controller.GetStyle()->SetButtonStyle(btsUltraFlat);
  controller.GetStyle()->SetGradient(true);
  controller.GetStyleHot()->SetButtonStyle(btsOffice11);
  auto styles = NewStyles();
  // Attached to the base style only, yet the state styles use it too: the hot style reads
  // btsOffice11 from the controller's hot style, and the focused style gets the gradient that the
  // controller has on its base style.
  Edit(styles->Style())->SetStyleController(&controller);
  EXPECT_EQ(Edit(styles->Style())->GetStyleController(), &controller);
  EXPECT_EQ(Edit(styles->Style())->GetButtonStyle(), btsUltraFlat);
  // ValueIsAssigned also counts a value that comes from the controller, while ReadAssignedValues
  // holds only the style's own.
  EXPECT_TRUE(Edit(styles->Style())->ValueIsAssigned(svButtonStyle));
  EXPECT_FALSE(Edit(styles->Style())->ReadAssignedValues().Contains(svButtonStyle));
  EXPECT_EQ(Edit(styles->StyleHot())->GetButtonStyle(), btsOffice11);
  EXPECT_TRUE(Edit(styles->StyleFocused())->GetGradient());
  // A value of the style's own wins over the controller's, which still says btsUltraFlat.
  Edit(styles->Style())->SetButtonStyle(bts3D);
  EXPECT_EQ(Edit(styles->Style())->GetButtonStyle(), bts3D);
  EXPECT_FALSE(Edit(styles->Style())->ValueIsAssigned(svPopupBorderStyle));
}

TEST_F(EditStyleTest, AssignCopiesTheEditorValuesAndTheCloseButtonFlag) {
  auto a = NewStyles(), b = NewStyles();
  TuiEditStyle* src = Edit(a->Style());
  src->SetButtonStyle(btsSimple);
  src->SetButtonTransparency(ebtHideInactive);
  src->SetShowsCloseButton(false);
  src->WriteColor(clRed);
  int changes = 0;
  b->SetChangeEvent([&](TObject*) { ++changes; });
  Edit(b->Style())->Assign(src);
  // Four values arrive from the source, but the target reports them as one change.
  EXPECT_EQ(changes, 1);
  TuiEditStyle* dst = Edit(b->Style());
  EXPECT_FALSE(dst->PopupCloseButtonValue());
  // The flag was copied between the base styles only, and the hot style of the target follows its
  // base.
  EXPECT_FALSE(Edit(b->StyleHot())->PopupCloseButtonValue());
  EXPECT_EQ(dst->GetButtonStyle(), btsSimple);
  EXPECT_EQ(dst->GetButtonTransparency(), ebtHideInactive);
  EXPECT_EQ(dst->ResolveColor(), clRed);
  EXPECT_EQ(dst->ReadAssignedValues(), src->ReadAssignedValues());
}

TEST_F(EditStyleTest, StylesFallBackToTheDefaultControllerExceptInDirectAccessMode) {
  TuiEditStyleController* fallback = GetDefaultEditStyleController();
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(uiDefaultStyleController(), fallback);
  auto styles = NewStyles();
  EXPECT_EQ(styles->Style()->StyleControllerInUse(), fallback);
  EXPECT_EQ(Edit(styles->Style())->GetStyleController(), nullptr);  // the default reads as none
  // Nothing is attached or refreshed after this call; the style reads the default controller when
  // asked, so a later change there shows through.
  fallback->GetStyle()->SetButtonStyle(btsFlat);
  EXPECT_EQ(Edit(styles->Style())->GetButtonStyle(), btsFlat);
  // Plain container styles find it too, through the containers' fallback.
  TuiContainerStyles plain(nullptr, TuiContainerStyle::Factory());
  EXPECT_EQ(plain.Style()->StyleControllerInUse(), fallback);
  fallback->GetStyle()->WriteColor(clYellow);
  EXPECT_EQ(plain.Style()->ResolveColor(), clYellow);

  // The factory call with true makes a direct access style. It finds neither a controller nor a
  // fallback, so its button style stays btsDefault although the default controller says btsFlat.
  std::unique_ptr<TuiContainerStyle> direct(TuiEditStyle::Factory()(nullptr, true, nullptr, uicssNormal));
  EXPECT_EQ(direct->StyleControllerInUse(), nullptr);
  EXPECT_EQ(direct->GetFallbackStyleController(), nullptr);
  EXPECT_EQ(Edit(direct.get())->GetButtonStyle(), btsDefault);
  // The two listeners are the containers styles and plain; the direct style does not register.
  // Both containers must still be alive here for the count to hold.
  EXPECT_EQ(fallback->ListenerCount(), 2);
}

TEST_F(EditStyleTest, AControllerGoesToTheFormTextAndComesBackWithItsAssignedValues) {
  // A root that owns a controller. GetChildren hands out the owned components, which is how the
  // controller gets into the form text.
  struct TRoot : TComponent {
    TRoot() : TComponent(nullptr) {
      SetName("Root");
      Controller = new TuiEditStyleController(this);
      Controller->SetName("Controller");
    }
    TuiEditStyleController* Controller;

   protected:
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override {
      for (Integer i = 0; i < ComponentCount(); ++i) Proc(Components(i));
    }
  };
  // Reading the text creates the controller from its class name, so the class has to be registered
  // before Read.
  RegisterClass(TuiEditStyleController::StaticClass());
  TRoot root;
  TuiEditStyleController* c = root.Controller;
  c->GetStyle()->SetButtonStyle(btsFlat);
  c->GetStyle()->SetBorderStyle(ebsSingle);
  c->GetStyle()->SetGradient(true);
  c->GetStyle()->WriteColor(clRed);
  c->GetStyleHot()->SetButtonStyle(btsHotFlat);
  c->GetStyleHot()->SetButtonTransparency(ebtAlways);  // goes to the base style
  const std::string text = Text(&root);
  for (const char* line : {"Style.BorderStyle = ebsSingle", "Style.ButtonStyle = btsFlat", "Style.Gradient = True",
                           "Style.Color = clRed", "Style.ButtonTransparency = ebtAlways",
                           "StyleHot.ButtonStyle = btsHotFlat"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  // Only values a style assigns itself are written. The transparency set on the hot style appears
  // under Style, the focused style has nothing of its own, and the untouched gradient direction is
  // left out.
  EXPECT_EQ(text.find("StyleHot.ButtonTransparency"), std::string::npos) << text;
  EXPECT_EQ(text.find("StyleFocused"), std::string::npos) << text;
  EXPECT_EQ(text.find("Style.AssignedValues"), std::string::npos) << text;
  EXPECT_EQ(text.find("GradientDirection"), std::string::npos) << text;

  TRoot back;
  // The constructor has already made a controller under this name. It is removed first, so that
  // the one found after Read can only come from the text.
  back.Controller->SetName("");
  delete back.Controller;
  back.Controller = nullptr;
  Read(&back, text);
  auto* read = dynamic_cast<TuiEditStyleController*>(back.FindComponent("Controller"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetStyle()->ReadAssignedValues(), c->GetStyle()->ReadAssignedValues());
  EXPECT_EQ(read->GetStyleHot()->ReadAssignedValues(), c->GetStyleHot()->ReadAssignedValues());
  EXPECT_EQ(read->GetStyle()->GetButtonStyle(), btsFlat);
  EXPECT_EQ(read->GetStyle()->GetBorderStyle(), ebsSingle);
  EXPECT_EQ(read->GetStyle()->ResolveColor(), clRed);
  // Full circle for a shared value: set on the hot style, written under the base style, and read
  // back here through the focused one.
  EXPECT_EQ(read->GetStyleFocused()->GetButtonTransparency(), ebtAlways);
  EXPECT_EQ(read->GetStyleHot()->GetButtonStyle(), btsHotFlat);
  UnRegisterClass(TuiEditStyleController::StaticClass());
}

}  // namespace
