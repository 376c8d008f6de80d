// The base control in a form being designed: the designing state is set by test subclasses (the
// platform has no design environment), and a recording designer stands in for the form designer.
#include <gtest/gtest.h>

#include <vector>

#include "FrameworkFixture.h"
#include "controls/framework/base/FormDesigner.h"
#include "controls/framework/base/RegisteredClasses.h"
#include "controls/framework/control/Control.h"
#include "controls/framework/control/ControlScrollBars.h"
#include "controls/framework/lookandfeel/LookAndFeel.h"
#include "controls/framework/lookandfeel/LookAndFeelContainer.h"
#include "platform/forms/Panel.h"
#include "platform/ui/HostInput.h"

namespace {

// Sets the component-state flags a designer and the form reader set.
template <typename Base>
class TStated : public Base {
 public:
  using Base::Base;
  void SetState(TComponentStateFlag AFlag, bool AOn) {
    if (AOn) this->FComponentState.Include(AFlag);
    else this->FComponentState.Exclude(AFlag);
  }
};

class TDesignedControl : public TStated<TuiControl> {
 public:
  using TStated<TuiControl>::TStated;
  bool HitTest = false;
  TCursor Shown = crCross;
  bool GetDesignHitTest(Integer X, Integer Y, TShiftState Shift) override { return HitTest; }
  TCursor GetCurrentCursor(Integer X, Integer Y) override { return Shown; }
  TuiLookAndFeel* Borrowed = nullptr;
  TuiLookAndFeel* EffectiveLookAndFeel() override {
    return Borrowed != nullptr ? Borrowed : TStated<TuiControl>::EffectiveLookAndFeel();
  }
};

class TDesignedComponent : public TStated<TuiComponent> {
 public:
  using TStated<TuiComponent>::TStated;
  std::vector<TComponent*> Links;
  void CollectFakeComponentLinks(std::vector<TComponent*>& AList) override { AList = Links; }
  void ReadDone() { Loaded(); }
};

class TRecordingDesigner : public IuiFormDesigner {
 public:
  void Modified() override { ++Count; }
  int Count = 0;
};

class DesignTimeTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    Form = new TForm(Application);
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(100, 100, 400, 300);
    Parent = new TDesignedControl(Form);
    Parent->SetBounds(0, 0, 300, 250);
    Parent->SetParent(Form);
    Control = new TDesignedControl(Form);
    Control->SetBounds(10, 10, 200, 150);
    Control->SetParent(Parent);
    Other = new TPanel(Form);
    Other->SetBounds(320, 0, 50, 50);
    Other->SetParent(Form);
    Other->SetTabStop(true);
    Form->Show();
    Host().ProcessMessages();
    SetFormDesigner(Form, &Designer);
  }
  void TearDown() override {
    SetFormDesigner(Form, nullptr);
    FrameworkTest::TearDown();
  }
  void Design(bool AOn) {
    Control->SetState(TComponentStateFlag::csDesigning, AOn);
    Parent->SetState(TComponentStateFlag::csDesigning, AOn);
  }
  TForm* Form = nullptr;
  TDesignedControl* Parent = nullptr;
  TDesignedControl* Control = nullptr;
  TPanel* Other = nullptr;
  TRecordingDesigner Designer;
};

}  // namespace

// The designer hears of a change only at design time, and not while the control or a parent is
// being read, written or freed.
TEST_F(DesignTimeTest, TheDesignerHearsOfChangesOnlyWhenNothingIsBusy) {
  Control->NotifyDesignerOfChange();
  EXPECT_EQ(Designer.Count, 0) << "not at run time";
  Design(true);
  Control->NotifyDesignerOfChange();
  EXPECT_EQ(Designer.Count, 1);
  for (auto flag : {TComponentStateFlag::csLoading, TComponentStateFlag::csWriting, TComponentStateFlag::csDestroying})
    for (TDesignedControl* busy : {Control, Parent}) {
      SCOPED_TRACE(busy == Control ? "control" : "parent");
      busy->SetState(flag, true);
      Control->NotifyDesignerOfChange();
      busy->SetState(flag, false);
      EXPECT_EQ(Designer.Count, 1);
    }
  SetFormDesigner(Form, nullptr);
  Control->NotifyDesignerOfChange();  // no designer: nothing to tell
  EXPECT_EQ(Designer.Count, 1);
}

// A plain component finds its form through its owners; one without design state tells nobody.
TEST_F(DesignTimeTest, AnyDesignedComponentTellsTheDesignerOfItsRoot) {
  auto* c = new TDesignedComponent(Form);
  NotifyDesignerModified(c);
  EXPECT_EQ(Designer.Count, 0);
  c->SetState(TComponentStateFlag::csDesigning, true);
  NotifyDesignerModified(c);
  EXPECT_EQ(Designer.Count, 1);
  NotifyDesignerModified(nullptr);
  TDesignedComponent loose(nullptr);
  loose.SetState(TComponentStateFlag::csDesigning, true);
  NotifyDesignerModified(&loose);
  EXPECT_EQ(Designer.Count, 1) << "a component outside the form has its own root";
}

TEST_F(DesignTimeTest, TheControlOffersItsEffectiveLookAndFeel) {
  auto* container = dynamic_cast<IuiLookAndFeelContainer*>(static_cast<TObject*>(Control));
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(container->GetLookAndFeel(), Control->LookAndFeel());
  Control->Borrowed = Parent->LookAndFeel();
  EXPECT_EQ(container->GetLookAndFeel(), Parent->LookAndFeel());
}

// At design time a click does not focus, the own scroll bars do not stay on top, menu shortcuts are
// not the control's, and the cursor is the control's where its design hit test holds.
TEST_F(DesignTimeTest, DesignTimeBranchesOfTheBaseControl) {
  Other->SetFocus();
  Design(true);
  EXPECT_FALSE(Control->ClickMayFocus());
  EXPECT_FALSE(Control->ScrollBarsStayOnTop());
  const TPoint p = Control->ClientToScreen(TPoint{60, 60});
  Host().MoveMouse(p.x, p.y);
  Host().Click(p.x, p.y);
  Host().ProcessMessages();
  EXPECT_TRUE(Other->Focused());
  TWMKey key{};
  key.CharCode = 'M';
  EXPECT_FALSE(Control->IsMenuShortCut(key));

  Control->HitTest = true;
  Control->Shown = crUiHandPoint2;
  ::SetCursor(Screen->Cursors(crDefault));
  EXPECT_EQ(SendMessage(Control->Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(Control->Handle()), HTCLIENT), 1);
  EXPECT_EQ(GetCursor(), Screen->Cursors(crUiHandPoint2));
  EXPECT_EQ(SendMessage(Control->Handle(), CM_DESIGNHITTEST, 0, MAKELPARAM(5, 5)), 1);
  Control->HitTest = false;
  EXPECT_EQ(SendMessage(Control->Handle(), CM_DESIGNHITTEST, 0, MAKELPARAM(5, 5)), 0);
  ::SetCursor(Screen->Cursors(crDefault));
  SendMessage(Control->Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(Control->Handle()), HTCLIENT);
  EXPECT_NE(GetCursor(), Screen->Cursors(crUiHandPoint2)) << "without a hit the framework chooses";

  Design(false);
  EXPECT_TRUE(Control->ScrollBarsStayOnTop());
  Host().Click(p.x + 40, p.y + 40);
  Host().ProcessMessages();
  EXPECT_TRUE(Control->Focused()) << "at run time the same click focuses";
}

// The control's scroll bars work at design time: they answer the design hit test themselves.
TEST_F(DesignTimeTest, OwnScrollBarsAnswerTheDesignHitTest) {
  Design(true);
  ASSERT_NE(Control->VScrollBar(), nullptr);
  EXPECT_EQ(Control->VScrollBar()->Perform(CM_DESIGNHITTEST, 0, 0), 1);
}

// A registered component refreshes the designer's links to what it depends on only in design mode.
TEST_F(DesignTimeTest, FakeLinksAreRefreshedOnlyInDesignMode) {
  auto* c = new TDesignedComponent(Form);
  c->Links = {Other, Parent};
  c->ReadDone();
  EXPECT_EQ(c->FakeComponentLink1, nullptr) << "not at run time";
  c->SetState(TComponentStateFlag::csDesigning, true);
  c->ReadDone();
  EXPECT_EQ(c->FakeComponentLink1, Other);
  EXPECT_EQ(c->FakeComponentLink2, Parent);
  EXPECT_EQ(c->FakeComponentLink3, nullptr);
  c->Links = {Control, Other, Parent, Form};
  c->ReadDone();
  EXPECT_EQ(c->FakeComponentLink3, Parent) << "three links at most";
}

// The look-and-feel controller tells the designer of the form that owns it when the root it follows
// goes; a controller owned by anything else tells nobody.
TEST_F(DesignTimeTest, AControllerOnAFormTellsItsDesignerWhenTheRootGoes) {
  auto* onForm = new TuiLookAndFeelController(Form);
  auto* elsewhere = new TuiLookAndFeelController(Parent);
  elsewhere->MasterLookAndFeelFreeing(GetRootLookAndFeel());
  EXPECT_EQ(Designer.Count, 0);
  onForm->MasterLookAndFeelFreeing(GetRootLookAndFeel());
  EXPECT_EQ(Designer.Count, 1);
}
