/*
 * Checks how look-and-feel objects inherit values, publish changes and pick painters. A
 * look-and-feel takes the values it has not been assigned from a master, which is the root unless
 * another is set, so the cases change a value at one end and read the effective value at the
 * other. What gets published is watched through the OnChanged callback and through registered
 * listeners. The expectations on lfUltraFlat need each case to start with a root that has nothing
 * assigned.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "FrameworkFixture.h"
#include "controls/framework/lookandfeel/LookAndFeel.h"
#include "controls/framework/painters/StandardPainters.h"
#include "controls/framework/painters/UltraFlatPainters.h"
#include "platform/rtl/PropInfo.h"

namespace {

struct TLookAndFeelRecord {
  TuiLookAndFeel* Sender;
  TuiLookAndFeelValues Values;
};

// Records what a look-and-feel is told; may remove itself from its master while being told.
class TRecordingListener : public TObject, public IuiLookAndFeelChangeListener {
 public:
  // One entry per call in order of arrival, so its size doubles as the number of notifications.
  std::vector<TLookAndFeelRecord> Changes;
  int Freeing = 0;
  // Not owned. While null, the listener stays registered after being told.
  TuiLookAndFeel* RemoveFrom = nullptr;
  TObject* GetListenerObject() override { return this; }
  void MasterChanged(TuiLookAndFeel* Sender, TuiLookAndFeelValues V) override {
    Changes.push_back({Sender, V});
    // Runs while the sender is still notifying, so its list shrinks during the walk. The record is
    // taken first and counts even for the listener that leaves.
    if (RemoveFrom != nullptr) RemoveFrom->UnregisterListener(this);
  }
  void MasterLookAndFeelFreeing(TuiLookAndFeel*) override { ++Freeing; }
};

using LookAndFeelTest = FrameworkTest;

TEST_F(LookAndFeelTest, FollowersReportTheRootAndHearOnlyWhatChanged) {
  TuiLookAndFeel* root = GetRootLookAndFeel();
  ASSERT_NE(root, nullptr);
  // No master is set here, so it follows the root, as the change of kind below shows.
  TuiLookAndFeel follower(nullptr);
  std::vector<TuiLookAndFeelValues> fired;
  follower.OnChanged = [&](TuiLookAndFeel*, TuiLookAndFeelValues v) { fired.push_back(v); };
  EXPECT_EQ(follower.GetKind(), lfUltraFlat);
  root->SetKind(lfFlat);
  EXPECT_EQ(follower.GetKind(), lfFlat);
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_EQ(fired[0], TuiLookAndFeelValues{lfvKind});
  // Setting the value in effect assigns it but publishes nothing.
  follower.SetKind(lfFlat);
  EXPECT_TRUE(follower.GetAssignedValues().Contains(lfvKind));
  EXPECT_EQ(fired.size(), 1u);
  // The follower now has its own lfvKind, so the root's move neither alters its value nor fires
  // its callback.
  root->SetKind(lfStandard);
  EXPECT_EQ(follower.GetKind(), lfFlat);
  EXPECT_EQ(fired.size(), 1u);
  // Back to following: exactly what changes is published.
  follower.SetAssignedValues({});
  // Clearing the assigned set uncovers the root's lfStandard. The effective kind moves from
  // lfFlat, which makes this the second event.
  EXPECT_EQ(follower.GetKind(), lfStandard);
  ASSERT_EQ(fired.size(), 2u);
  EXPECT_EQ(fired[1], TuiLookAndFeelValues{lfvKind});
}

TEST_F(LookAndFeelTest, AssignedNativeStyleIgnoresTheMasterButKindStillArrives) {
  // The listener outlives the look-and-feels, which tell it when they go.
  TRecordingListener rec;
  // Destruction runs in reverse order of declaration: the follower goes before the master it
  // follows, and rec goes last.
  TuiLookAndFeel master(nullptr), follower(nullptr);
  follower.SetFollowedLookAndFeel(&master);
  follower.SetNativeStyle(false);
  // Registered after the assignment above, so whatever that call publishes is not recorded and
  // Changes starts empty.
  follower.RegisterListener(&rec);
  master.SetNativeStyle(true);
  EXPECT_FALSE(follower.GetNativeStyle());
  // The follower's own false hides the master's true. Nothing changes in effect at its level, so
  // its listeners hear nothing.
  EXPECT_TRUE(rec.Changes.empty());
  master.SetKind(lfOffice11);
  EXPECT_EQ(follower.GetKind(), lfOffice11);
  ASSERT_EQ(rec.Changes.size(), 1u);
  EXPECT_EQ(rec.Changes[0].Values, TuiLookAndFeelValues{lfvKind});
}

TEST_F(LookAndFeelTest, ListenersRemovingThemselvesSkipNobody) {
  TRecordingListener a, b, c;
  TuiLookAndFeel master(nullptr);
  // The first in line is the one that leaves. A walk by plain index would then find b moved into
  // the slot just visited and go straight on to c.
  a.RemoveFrom = &master;
  for (auto* l : {&a, &b, &c}) master.RegisterListener(l);
  master.RegisterListener(&b);  // once only
  EXPECT_EQ(master.ListenerCount(), 3);
  master.SetKind(lfStandard);
  EXPECT_EQ(a.Changes.size(), 1u);
  EXPECT_EQ(b.Changes.size(), 1u);
  EXPECT_EQ(c.Changes.size(), 1u);
  EXPECT_EQ(master.ListenerCount(), 2);
}

TEST_F(LookAndFeelTest, DestroyedMasterLetsEveryFollowerGoBackToTheRoot) {
  auto master = std::make_unique<TuiLookAndFeel>(nullptr);
  master->SetKind(lfOffice11);
  std::vector<std::unique_ptr<TuiLookAndFeel>> followers;
  // Several followers, so that a teardown losing its place while they detach would leave one of
  // them with the dead master.
  for (int i = 0; i < 4; ++i) {
    followers.push_back(std::make_unique<TuiLookAndFeel>(nullptr));
    followers.back()->SetFollowedLookAndFeel(master.get());
    EXPECT_EQ(followers.back()->GetKind(), lfOffice11);
  }
  TRecordingListener rec;
  master->RegisterListener(&rec);
  master.reset();
  EXPECT_EQ(rec.Freeing, 1);
  for (auto& f : followers) {
    // The explicit master becomes null, while the effective one falls back to the root.
    EXPECT_EQ(f->GetMasterLookAndFeel(), nullptr);
    EXPECT_EQ(f->GetEffectiveMaster(), GetRootLookAndFeel());
    // The followers never had a kind assigned, so lfOffice11 disappears together with the master
    // that supplied it.
    EXPECT_EQ(f->GetKind(), lfUltraFlat);
  }
}

TEST_F(LookAndFeelTest, ControllersEditTheRootOnlyAndTheLastOneResetsIt) {
  TuiLookAndFeel other(nullptr);
  auto controller = std::make_unique<TuiLookAndFeelController>(nullptr);
  // A controller can be passed as a listener, but a look-and-feel other than the root does not
  // take it.
  other.RegisterListener(controller.get());
  EXPECT_EQ(other.ListenerCount(), 0);  // refused
  EXPECT_EQ(LookAndFeelControllerCount(), 1);
  // The controller writes through to the root, and other sees the new kind because it follows the
  // root.
  controller->SetKind(lfStandard);
  EXPECT_EQ(GetRootLookAndFeel()->GetKind(), lfStandard);
  EXPECT_EQ(other.GetKind(), lfStandard);
  controller.reset();
  EXPECT_EQ(LookAndFeelControllerCount(), 0);
  EXPECT_TRUE(GetRootLookAndFeel()->GetAssignedValues().Empty());
  EXPECT_EQ(other.GetKind(), lfUltraFlat);
}

// A controller on a form outlives the root when the units finish before the forms go; the root that
// comes next starts with no controller, so the first one on it is again the last to leave it.
TEST_F(LookAndFeelTest, ControllersThatOutliveTheRootAreNotCountedOnTheNextOne) {
  auto outliving = std::make_unique<TuiLookAndFeelController>(nullptr);
  outliving->SetKind(lfStandard);
  // Replaces the root while a controller is still alive. The count must restart at 0 instead of
  // carrying that controller over.
  FUnits->Finalize();
  FUnits->Initialize();
  EXPECT_EQ(LookAndFeelControllerCount(), 0);
  // Goes after the new root exists and must not be counted out of it: 0 would drop to -1, and the
  // next controller would bring the count to 0 instead of 1.
  outliving.reset();
  auto controller = std::make_unique<TuiLookAndFeelController>(nullptr);
  EXPECT_EQ(LookAndFeelControllerCount(), 1);
  controller->SetKind(lfFlat);
  controller.reset();
  EXPECT_TRUE(GetRootLookAndFeel()->GetAssignedValues().Empty());
  EXPECT_EQ(GetRootLookAndFeel()->GetKind(), lfUltraFlat);
}

TEST_F(LookAndFeelTest, PainterFollowsKindAndNativeStyleNeedsThemes) {
  // The painter unit installed the four painters by kind and the themed one.
  TuiLookAndFeel lf(nullptr);
  EXPECT_EQ(lf.GetPainter(), TuiUltraFlatLookAndFeelPainter::Instance());
  lf.SetKind(lfStandard);
  EXPECT_EQ(lf.GetPainter(), TuiStandardLookAndFeelPainter::Instance());
  lf.SetNativeStyle(true);  // no themes on this platform
  EXPECT_EQ(lf.GetPainter(), TuiStandardLookAndFeelPainter::Instance());
  lf.SetKind(lfOffice11);
  EXPECT_EQ(lf.GetPainter(), TuiOffice11LookAndFeelPainter::Instance());
  lf.SetKind(lfFlat);
  EXPECT_EQ(lf.GetPainter(), TuiFlatLookAndFeelPainter::Instance());
  // Values flow from master to follower only, so the kinds assigned to lf leave the root's painter
  // alone.
  EXPECT_EQ(GetRootLookAndFeel()->GetPainter(), TuiUltraFlatLookAndFeelPainter::Instance());
}

TEST_F(LookAndFeelTest, SystemColourChangeReachesPrimaryNotifiersFirstThenLookAndFeels) {
  std::vector<int> order;
  TuiSystemPaletteChangedNotifier primary(true);
  primary.OnSystemColorsChanged = [&](TObject*) { order.push_back(1); };
  TuiLookAndFeel lf(nullptr);
  lf.OnChanged = [&](TuiLookAndFeel*, TuiLookAndFeelValues v) {
    // No value was set, yet a system colour change is published as lfvNativeStyle alone.
    EXPECT_EQ(v, TuiLookAndFeelValues{lfvNativeStyle});
    order.push_back(2);
  };
  ASSERT_NE(SystemPaletteChangedWindow(), nullptr);
  // SendMessage returns only after the window has handled the message, so order is complete on the
  // next line.
  SendMessage(SystemPaletteChangedWindow(), WM_SYSCOLORCHANGE, 0, 0);
  // Only the first and last entries are compared, which leaves room for further notifications in
  // between.
  ASSERT_GE(order.size(), 2u);
  EXPECT_EQ(order.front(), 1);
  EXPECT_EQ(order.back(), 2);
}

// Kind, NativeStyle and SkinName are written to a form only once they were assigned.
TEST_F(LookAndFeelTest, ValuesAreStoredOnlyWhenAssigned) {
  TuiLookAndFeel lf(nullptr);
  const char* names[] = {"Kind", "NativeStyle", "SkinName"};
  for (const char* name : names) {
    const TPropInfo* info = GetPropInfo(lf.ClassType(), name);
    ASSERT_NE(info, nullptr) << name;
    // A null IsStored could not be called below, so the case stops here instead of crashing.
    ASSERT_TRUE(info->IsStored) << name;
    EXPECT_FALSE(info->IsStored(&lf)) << name;
  }
  lf.SetNativeStyle(true);
  EXPECT_TRUE(GetPropInfo(lf.ClassType(), "NativeStyle")->IsStored(&lf));
  // Storage is decided per property: assigning NativeStyle does not cause Kind to be written.
  EXPECT_FALSE(GetPropInfo(lf.ClassType(), "Kind")->IsStored(&lf));
}

}  // namespace
