/*
 * Checks how actions, their links and client components call one another. A link holds one action
 * and registers with it, the action runs its handlers with itself as sender, and a component
 * offers itself as target to an action that may refuse it. Two test subclasses record the targets
 * and the client they are given, so the assertions compare plain pointers. Links and actions may
 * be destroyed in either order, and both orders are covered.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/rtl/BasicAction.h"
#include "platform/rtl/Exceptions.h"

namespace {

// Acts on one chosen target and records what it was asked to do.
class TTargetAction : public TBasicAction {
  DECLARE_METACLASS(TTargetAction, TBasicAction)
 public:
  using TBasicAction::TBasicAction;
  // The null check keeps an action whose Handled is still null from accepting a null target.
  bool HandlesTarget(TObject* Target) override { return Target != nullptr && Target == Handled; }
  void ExecuteTarget(TObject* Target) override { Executed.push_back(Target); }
  void UpdateTarget(TObject* Target) override { Updated.push_back(Target); }
  void ChangeForTest() { Change(); }
  TObject* Handled = nullptr;
  std::vector<TObject*> Executed, Updated;
};

// Records the client it was given.
class TRecordingLink : public TBasicActionLink {
  DECLARE_METACLASS(TRecordingLink, TBasicActionLink)
 public:
  using TBasicActionLink::TBasicActionLink;
  TObject* Client = nullptr;

 protected:
  // A virtual call from the base constructor could not reach this override, and the initializer of
  // Client would overwrite anything stored that early. The client therefore has to be assigned
  // once the link is fully built.
  void AssignClient(TObject* AClient) override { Client = AClient; }
};

DEFINE_METACLASS(TTargetAction)
DEFINE_METACLASS(TRecordingLink)

TEST(BasicActionTest, ExecuteAndUpdateRunTheirHandlersAndSayWhetherThereWasOne) {
  TTargetAction action(nullptr);
  EXPECT_FALSE(action.Execute());
  EXPECT_FALSE(action.Update());
  std::vector<TObject*> senders;
  action.OnExecute = [&](TObject* Sender) { senders.push_back(Sender); };
  action.OnUpdate = [&](TObject* Sender) { senders.push_back(Sender); };
  EXPECT_TRUE(action.Execute());
  EXPECT_TRUE(action.Update());
  EXPECT_EQ(senders, (std::vector<TObject*>{&action, &action}));
}

TEST(BasicActionTest, ALinkRunsItsActionForItsComponentAndForgetsTheComponentAfterwards) {
  TTargetAction action(nullptr);
  TComponent button(nullptr);
  TComponent* during = nullptr;
  // The component is captured inside the handler because the action knows it only while the link's
  // Execute runs.
  action.OnExecute = [&](TObject*) { during = action.ActionComponent(); };
  TBasicActionLink link(&button);
  EXPECT_FALSE(link.Execute(&button));  // no action yet
  link.SetAction(&action);
  EXPECT_TRUE(link.Execute(&button));
  EXPECT_EQ(during, &button);
  EXPECT_EQ(action.ActionComponent(), nullptr);

  // A handler that raises still leaves the action without a component.
  action.OnExecute = [](TObject*) { throw EAbort("stopped"); };
  // The exception must pass through the link to the caller, so clearing the component cannot
  // depend on a normal return.
  EXPECT_THROW(link.Execute(&button), EAbort);
  EXPECT_EQ(action.ActionComponent(), nullptr);
}

TEST(BasicActionTest, LinksRegisterWithTheirActionUntilEitherGoes) {
  TTargetAction first(nullptr), second(nullptr);
  auto a = std::make_unique<TBasicActionLink>(nullptr);
  auto b = std::make_unique<TBasicActionLink>(nullptr);
  a->SetAction(&first);
  b->SetAction(&first);
  EXPECT_EQ(first.ClientCount(), 2);
  EXPECT_EQ(first.Clients(1), b.get());
  // With two links registered the valid indexes are 0 and 1, so 2 is the first one out of range.
  EXPECT_THROW(first.Clients(2), EListError);

  // Moving to another action leaves the first.
  b->SetAction(&second);
  EXPECT_EQ(first.ClientCount(), 1);
  EXPECT_EQ(second.ClientCount(), 1);
  EXPECT_EQ(b->Action(), &second);
  // A link that goes leaves its action.
  a.reset();
  EXPECT_EQ(first.ClientCount(), 0);

  // An action that goes first leaves its links with none, and they run nothing.
  {
    TTargetAction shortLived(nullptr);
    b->SetAction(&shortLived);
    // The link left second as soon as it was given the new action, not when that action goes.
    EXPECT_EQ(second.ClientCount(), 0);
  }
  EXPECT_EQ(b->Action(), nullptr);
  EXPECT_FALSE(b->Execute());
  EXPECT_FALSE(b->Update());
}

TEST(BasicActionTest, AChangeReachesEveryLinkThatIsStillThere) {
  TTargetAction action(nullptr);
  std::vector<int> heard;
  auto first = std::make_unique<TBasicActionLink>(nullptr);
  auto second = std::make_unique<TBasicActionLink>(nullptr);
  auto third = std::make_unique<TBasicActionLink>(nullptr);
  for (auto* link : {first.get(), second.get(), third.get()}) link->SetAction(&action);
  // The second link dies while the action is telling its links. A walk over a list copied
  // beforehand would call the freed link, and a careless index could skip the third; the expected
  // 1, 3 rules out both.
  first->OnChange = [&](TObject* Sender) {
    EXPECT_EQ(Sender, &action);
    heard.push_back(1);
    second.reset();  // a client drops another's link while hearing of the change
  };
  second->OnChange = [&](TObject*) { heard.push_back(2); };
  third->OnChange = [&](TObject*) { heard.push_back(3); };
  action.ChangeForTest();
  EXPECT_EQ(heard, (std::vector<int>{1, 3}));
  EXPECT_EQ(action.ClientCount(), 2);
}

TEST(BasicActionTest, AComponentRunsOnlyTheActionsThatHandleIt) {
  TTargetAction action(nullptr);
  TComponent target(nullptr), other(nullptr);
  action.Handled = &target;
  EXPECT_TRUE(target.ExecuteAction(&action));
  EXPECT_TRUE(target.UpdateAction(&action));
  EXPECT_FALSE(other.ExecuteAction(&action));
  EXPECT_FALSE(other.UpdateAction(&action));
  EXPECT_FALSE(target.ExecuteAction(nullptr));
  // One entry in each list shows that the refused component and the null action never got as far
  // as the target methods.
  EXPECT_EQ(action.Executed, std::vector<TObject*>{&target});
  EXPECT_EQ(action.Updated, std::vector<TObject*>{&target});
}

TEST(BasicActionTest, NewActionLinkMakesTheClassGivenAndHandsItTheClient) {
  TComponent client(nullptr);
  std::unique_ptr<TBasicActionLink> link = NewActionLink(TRecordingLink::StaticClass(), &client);
  ASSERT_EQ(link->ClassType(), TRecordingLink::StaticClass());
  EXPECT_EQ(static_cast<TRecordingLink*>(link.get())->Client, &client);
  // TComponent is a valid class but no action link, so it is refused just as a null class is.
  EXPECT_THROW(NewActionLink(TComponent::StaticClass(), &client), EInvalidCast);
  EXPECT_THROW(NewActionLink(nullptr, &client), EInvalidCast);
}

}  // namespace
