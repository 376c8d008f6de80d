// Actions aimed at an editor: the editor takes those that handle it, its data binding is asked
// about the rest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditControlFixture.h"
#include "platform/rtl/BasicAction.h"

namespace {

// Handles one chosen target and records what it did to it.
class TEditTargetAction : public TBasicAction {
  DECLARE_METACLASS(TEditTargetAction, TBasicAction)
 public:
  using TBasicAction::TBasicAction;
  bool HandlesTarget(TObject* Target) override { return Target != nullptr && Target == Handled; }
  void ExecuteTarget(TObject* Target) override { Done.push_back("execute"); }
  void UpdateTarget(TObject* Target) override { Done.push_back("update"); }
  TObject* Handled = nullptr;
  std::vector<std::string> Done;
};

DEFINE_METACLASS(TEditTargetAction)

TEST_F(EditControlTest, AnActionTheEditorDoesNotHandleGoesToItsDataBinding) {
  using Log = std::vector<std::string>;
  const struct {
    bool ActionHandlesEditor;
    bool BindingTakesIt;
    bool Expected;
    Log Done, Asked;
  } cases[] = {
      {true, true, true, {"execute", "update"}, {}},
      {false, true, true, {}, {"execute", "update"}},
      {false, false, false, {}, {"execute", "update"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ActionHandlesEditor << " " << c.BindingTakesIt);
    TEditTargetAction action(nullptr);
    action.Handled = c.ActionHandlesEditor ? Edit : nullptr;
    Edit->Binding()->TakesActions = c.BindingTakesIt;
    Edit->Binding()->Asked.clear();
    TComponent* target = Edit;  // reached as any component is
    EXPECT_EQ(target->ExecuteAction(&action), c.Expected);
    EXPECT_EQ(target->UpdateAction(&action), c.Expected);
    EXPECT_EQ(action.Done, c.Done);
    EXPECT_EQ(Edit->Binding()->Asked, c.Asked);
  }
}

}  // namespace
