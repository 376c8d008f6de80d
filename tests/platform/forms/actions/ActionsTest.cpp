/*
 * Checks how an action and the controls tied to it stay in step, through changes on either side,
 * clicks, destruction in different orders and a trip through a form description. The fixture sets
 * up a form, an action captioned Open and a button that has no action yet. A test calls SetAction,
 * which makes a link of the class the control names, then changes one side and looks at the other.
 * Some tests delete the form themselves, and since it owns the action and the button, none of the
 * fixture's pointers may be used after that.
 */
#include <string>
#include <vector>

#include "FormsTestSupport.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/StdCtrls.h"
#include "platform/forms/actions/ControlActionLink.h"
#include "platform/forms/actions/CustomAction.h"
#include "chart/FormText.h"

namespace {

// A button whose action reactions the tests call directly.
class TActionButton : public TButton {
  DECLARE_METACLASS(TActionButton, TButton)
 public:
  using TButton::TButton;
  using TButton::ActionChange;
};

// A windowed control with a check mark of its own and a link that carries the action's Checked
// over, the way a check box builds on the windowed controls' link.
class TCheckPanel : public TCustomControl {
  DECLARE_METACLASS(TCheckPanel, TCustomControl)
 public:
  using TCustomControl::TCustomControl;
  // A plain field, so writing it tells the action nothing; a test uses that to stand for a user's
  // own change.
  bool Checked = false;

 protected:
  TClass GetActionLinkClass() override;
};

class TCheckPanelLink : public TWinControlActionLink {
  DECLARE_METACLASS(TCheckPanelLink, TWinControlActionLink)
 public:
  using TWinControlActionLink::TWinControlActionLink;
  // The panel's mark is compared with the value the action holds at that moment, so the answer is
  // useful only before the action stores a new one. Going from false to true, panel and action are
  // both false and the link holds; had the action stored true first, the two would differ and the
  // change would be dropped.
  bool IsCheckedLinked() override {
    return TWinControlActionLink::IsCheckedLinked() && FPanel->Checked == CustomAction()->GetChecked();
  }
  void SetChecked(bool Value) override {
    if (!IsCheckedLinked()) return;
    Applied.push_back(Value);
    FPanel->Checked = Value;
  }
  TWinControl* WinClient() const { return FWinClient; }
  std::vector<bool> Applied;

 protected:
  // The cast is unchecked: it relies on TCheckPanel being the one control here that names this
  // link class.
  void AssignClient(TObject* AClient) override {
    TWinControlActionLink::AssignClient(AClient);
    FPanel = static_cast<TCheckPanel*>(AClient);
  }

 private:
  TCheckPanel* FPanel = nullptr;
};

// Defined after the link because it needs the complete TCheckPanelLink, whose inline bodies in
// turn need the complete TCheckPanel.
TClass TCheckPanel::GetActionLinkClass() { return TCheckPanelLink::StaticClass(); }

// A graphic control that asks for a windowed control's link.
class TWrongLinkLabel : public TLabel {
  DECLARE_METACLASS(TWrongLinkLabel, TLabel)
 public:
  using TLabel::TLabel;

 protected:
  TClass GetActionLinkClass() override { return TWinControlActionLink::StaticClass(); }
};

DEFINE_METACLASS(TActionButton)
DEFINE_METACLASS(TCheckPanel)
DEFINE_METACLASS(TCheckPanelLink)
DEFINE_METACLASS(TWrongLinkLabel)

class ActionsTest : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    // A description names its classes as text, and reading one back needs TActionButton registered
    // under that name.
    RegisterClass(TActionButton::StaticClass());
    Form = new TForm(Application);
    Form->SetName("F");
    Act = new TCustomAction(Form);
    Act->SetName("Act");
    Act->SetCaption("Open");
    Button = new TActionButton(Form);
    Button->SetName("Btn");
    Button->SetParent(Form);
  }
  void TearDown() override {
    UnRegisterClass(TActionButton::StaticClass());
    FormsTest::TearDown();
  }
  static std::string Describe(TComponent* Root) { return Text(Root); }
  static TForm* ReadForm(const std::string& Description) {
    auto* form = new TForm(Application);
    ::Read(form, Description);
    return form;
  }

  TForm* Form = nullptr;
  TCustomAction* Act = nullptr;
  TActionButton* Button = nullptr;
};

TEST_F(ActionsTest, AControlTakesItsActionsCaptionAndEnabledStateAndFollowsTheirChanges) {
  // The button starts with a caption of its own to show that SetAction overwrites it, where
  // ActionChange with CheckDefaults would keep it.
  Button->SetCaption("Own");
  Act->SetEnabled(false);
  Button->SetAction(Act);
  EXPECT_EQ(Button->Action(), Act);
  EXPECT_TRUE(Button->ControlStyle.Contains(csActionClient));
  EXPECT_EQ(Button->Caption(), "Open");
  EXPECT_FALSE(Button->GetEnabled());

  // Every client follows, windowed or not, each through its own kind of link.
  auto* label = new TLabel(Form);
  label->SetParent(Form);
  label->SetAction(Act);
  ASSERT_EQ(Act->ClientCount(), 2);
  EXPECT_EQ(Act->Clients(0)->ClassType(), TWinControlActionLink::StaticClass());
  EXPECT_EQ(Act->Clients(1)->ClassType(), TControlActionLink::StaticClass());
  Act->SetCaption("Save");
  Act->SetEnabled(true);
  for (TControl* c : {static_cast<TControl*>(Button), static_cast<TControl*>(label)}) {
    EXPECT_EQ(c->Caption(), "Save") << c->ClassName();
    EXPECT_TRUE(c->GetEnabled()) << c->ClassName();
  }

  // Without its action the control keeps what it shows and hears no more.
  Button->SetAction(nullptr);
  EXPECT_FALSE(Button->ControlStyle.Contains(csActionClient));
  EXPECT_EQ(Act->ClientCount(), 1);
  Act->SetCaption("Close");
  EXPECT_EQ(Button->Caption(), "Save");
  EXPECT_EQ(label->Caption(), "Close");
}

TEST_F(ActionsTest, CheckDefaultsReplacesOnlyValuesStillAtTheirDefaults) {
  const struct {
    const char* Caption;
    bool Enabled;
    bool CheckDefaults;
    const char* ExpectedCaption;
    bool ExpectedEnabled;
  } cases[] = {
      {"", true, true, "Open", false},     // an empty caption and the enabled default give way
      {"Btn", true, true, "Open", false},  // so does the caption the name gave
      {"Own", true, true, "Own", false},
      {"Own", false, true, "Own", false},
      {"Own", false, false, "Open", false},
  };
  Act->SetEnabled(false);
  Button->SetAction(Act);
  for (const auto& c : cases) {
    Button->SetCaption(c.Caption);
    Button->SetEnabled(c.Enabled);
    // Called directly so that the tied action is applied again to the values just set. In the
    // third row Own is no default and stays, while an enabled state of true is the default and
    // turns false; the last row passes false for CheckDefaults, so both values are overwritten.
    Button->ActionChange(Act, c.CheckDefaults);
    EXPECT_EQ(Button->Caption(), c.ExpectedCaption) << c.Caption << " " << c.CheckDefaults;
    EXPECT_EQ(Button->GetEnabled(), c.ExpectedEnabled) << c.Caption << " " << c.CheckDefaults;
  }
  // With CheckDefaults an action's enabled state does not turn on a control disabled on purpose.
  Act->SetEnabled(true);
  // Disabled after the action is enabled, because that change can reach the tied button and turn
  // it on.
  Button->SetEnabled(false);
  Button->ActionChange(Act, true);
  EXPECT_FALSE(Button->GetEnabled());
}

TEST_F(ActionsTest, ALinkHearsOfANewCheckedValueWhileTheActionStillHoldsTheOldOne) {
  auto* panel = new TCheckPanel(Form);
  panel->SetParent(Form);
  panel->SetAction(Act);
  auto* link = dynamic_cast<TCheckPanelLink*>(Act->Clients(0));
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->WinClient(), panel);

  Act->SetChecked(true);
  EXPECT_TRUE(panel->Checked);
  EXPECT_EQ(link->Applied, std::vector<bool>{true});
  // A mark the user set differently from the action's is not linked until the two agree again.
  panel->Checked = false;
  // The panel is at false and the action still at true, so the link drops this change and the
  // action alone goes to false. Both then hold false, which is why the next change to true gets
  // through and Applied ends with two entries.
  Act->SetChecked(false);
  EXPECT_EQ(link->Applied, std::vector<bool>{true});
  Act->SetChecked(true);
  EXPECT_TRUE(panel->Checked);
  EXPECT_EQ(link->Applied, (std::vector<bool>{true, true}));
}

TEST_F(ActionsTest, AControlAsksForTheLinkItsKindNeeds) {
  auto* label = new TWrongLinkLabel(Form);
  label->SetParent(Form);
  EXPECT_THROW(label->SetAction(Act), EInvalidCast);
  // A refused link leaves nothing half tied: neither the label nor the action knows of the other.
  EXPECT_EQ(label->Action(), nullptr);
  EXPECT_EQ(Act->ClientCount(), 0);
}

TEST_F(ActionsTest, AClickRunsTheActionUnlessTheControlHasAnOnClickOfItsOwn) {
  std::vector<std::string> log;
  Act->OnUpdate = [&](TObject*) { log.push_back("update"); };
  Act->OnExecute = [&](TObject* Sender) {
    EXPECT_EQ(Sender, Act);
    log.push_back(Act->ActionComponent() == Button ? "execute from button" : "execute");
  };
  Button->SetAction(Act);
  Button->Click();
  EXPECT_EQ(log, (std::vector<std::string>{"update", "execute from button"}));

  // A disabled action is brought up to date and runs nothing.
  log.clear();
  Act->SetEnabled(false);
  Button->Click();
  EXPECT_EQ(log, std::vector<std::string>{"update"});

  log.clear();
  Act->SetEnabled(true);
  Button->OnClick = [&](TObject*) { log.push_back("own"); };
  Button->Click();
  // No update is logged either: with a handler of its own the click leaves the action out
  // altogether.
  EXPECT_EQ(log, std::vector<std::string>{"own"});
}

TEST_F(ActionsTest, TheLinkGoesWithItsControlAndAnActionFreedFirstLeavesItsClients) {
  enum TFirst { fAction, fControl, fForm };
  const struct {
    bool ActionOwnedByForm;
    TFirst First;
  } cases[] = {{true, fAction}, {false, fAction}, {true, fControl}, {false, fControl}, {true, fForm}, {false, fForm}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ActionOwnedByForm << " " << c.First);
    auto* form = new TForm(Application);
    TCustomAction* action = new TCustomAction(c.ActionOwnedByForm ? form : nullptr);
    // Holds the action only when the form does not own it, so there is one owner in either case.
    std::unique_ptr<TCustomAction> unowned(c.ActionOwnedByForm ? nullptr : action);
    auto* button = new TButton(form);
    button->SetParent(form);
    int runs = 0;
    action->OnExecute = [&](TObject*) { ++runs; };
    button->SetAction(action);
    switch (c.First) {
      case fAction:
        // Gives up ownership before the explicit delete, which would otherwise be repeated at the
        // end of the scope. When the form owns the action nothing is held and this does nothing.
        unowned.release();
        delete action;
        EXPECT_EQ(button->Action(), nullptr);
        button->Click();  // runs nothing and touches no freed action
        EXPECT_EQ(runs, 0);
        delete form;
        break;
      case fControl:
        delete button;
        EXPECT_EQ(action->ClientCount(), 0);
        // A caption change goes out to the clients, so a link left behind by the deleted button
        // would be reached here.
        action->SetCaption("After");
        if (unowned) unowned.reset();
        delete form;
        break;
      case fForm:
        delete form;
        // Deleting the form has freed an action it owned, so only an unowned one may still be
        // looked at.
        if (unowned) {
          EXPECT_EQ(unowned->ClientCount(), 0);
          unowned->SetCaption("After");
        }
        break;
    }
  }
}

TEST_F(ActionsTest, AFormDescriptionKeepsTheActionAndLeavesOutWhatTheActionGives) {
  Act->SetEnabled(false);
  Button->SetAction(Act);
  const std::string text = Describe(Form);
  EXPECT_NE(text.find("    Action = Act\n"), std::string::npos) << text;
  // The button's caption and enabled state come from the action.
  const std::string button = text.substr(text.find("object Btn"), text.find("end", text.find("object Btn")) - text.find("object Btn"));
  // The search is kept to the button's own block, since the action's block does hold a Caption and
  // an Enabled line.
  EXPECT_EQ(button.find("Caption"), std::string::npos) << button;
  EXPECT_EQ(button.find("Enabled"), std::string::npos) << button;
  EXPECT_NE(text.find("object Act: TCustomAction\n    Caption = 'Open'\n    Enabled = False\n"), std::string::npos) << text;

  // A caption of the button's own is written.
  Button->SetCaption("Own");
  EXPECT_NE(Describe(Form).find("    Caption = 'Own'\n"), std::string::npos);

  delete Form;  // the description reads under the same name
  // The text was taken before the button got Own, so the button read back shows the action's
  // caption, and its disabled state comes from the action too.
  TForm* read = ReadForm(text);
  auto* readButton = dynamic_cast<TButton*>(read->FindComponent("Btn"));
  ASSERT_NE(readButton, nullptr);
  EXPECT_EQ(readButton->Action(), read->FindComponent("Act"));
  EXPECT_EQ(readButton->Caption(), "Open");
  EXPECT_FALSE(readButton->GetEnabled());
}

TEST_F(ActionsTest, AControlReadWithItsActionKeepsItsOwnCaptionWhereverTheActionStands) {
  const std::string action = "  object Act: TCustomAction\n    Caption = 'Open'\n  end\n";
  const std::string button = "  object Btn: TButton\n    Action = Act\n    Caption = 'Own'\n  end\n";
  const std::string plain = "  object Plain: TButton\n    Action = Act\n  end\n";
  // In the second order the buttons name an action that is not read yet, so the tie has to be made
  // later and must still leave Own alone. Plain has no caption line and takes Open either way.
  for (const std::string& body : {action + button + plain, button + plain + action}) {
    TForm* read = ReadForm("object G: TForm\n" + body + "end\n");
    auto* b = static_cast<TButton*>(read->FindComponent("Btn"));
    auto* p = static_cast<TButton*>(read->FindComponent("Plain"));
    EXPECT_EQ(b->Caption(), "Own") << body;
    EXPECT_EQ(p->Caption(), "Open") << body;
    EXPECT_EQ(p->Action(), read->FindComponent("Act"));
    delete read;
  }
}

TEST_F(ActionsTest, ParentBackgroundIsWrittenOnlyWhenItDiffersFromTheControlsStart) {
  auto* panel = new TPanel(Form);
  panel->SetName("Pnl");
  panel->SetParent(Form);
  EXPECT_FALSE(panel->GetParentBackground());
  EXPECT_EQ(Describe(Form).find("ParentBackground"), std::string::npos);
  panel->SetParentBackground(true);
  const std::string text = Describe(Form);
  EXPECT_NE(text.find("    ParentBackground = True\n"), std::string::npos) << text;
  // Form, Act and Button dangle from here on; the check below uses the form read back.
  delete Form;
  TForm* read = ReadForm(text);
  EXPECT_TRUE(static_cast<TPanel*>(read->FindComponent("Pnl"))->GetParentBackground());
}

}  // namespace
