/*
 * Checks the class registries, object links, free notifications and rectangle helpers on small
 * hand-made objects. The registry tests share one family of empty classes in which only descent
 * and class name matter, and each fills its own registry in a deliberately awkward order. The link
 * count belongs to the whole program rather than to one test, so links made elsewhere must be
 * freed before it is checked.
 */
#include <gtest/gtest.h>

#include "controls/framework/base/Geometry.h"
#include "controls/framework/base/RegisteredClasses.h"

namespace {
// A small family: B descends from A, C from B, D from C; U stands apart.
class A : public TObject {
  DECLARE_METACLASS(A, TObject)
};
class B : public A {
  DECLARE_METACLASS(B, A)
};
class C : public B {
  DECLARE_METACLASS(C, B)
};
class D : public C {
  DECLARE_METACLASS(D, C)
};
class U : public TObject {
  DECLARE_METACLASS(U, TObject)
};
DEFINE_METACLASS(A)
DEFINE_METACLASS(B)
DEFINE_METACLASS(C)
DEFINE_METACLASS(D)
DEFINE_METACLASS(U)
}  // namespace

TEST(RegisteredClassList, KeepsDescendantsAfterAncestorsAndFindsTheMostSpecific) {
  TuiRegisteredClassList list;
  list.Register(A::StaticClass(), U::StaticClass());
  // C comes before its ancestor B, so B must later be slipped in between A and C instead of being
  // appended.
  list.Register(C::StaticClass(), U::StaticClass());
  list.Register(B::StaticClass(), U::StaticClass());
  ASSERT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.Items(0).ItemClass, A::StaticClass());
  EXPECT_EQ(list.Items(1).ItemClass, B::StaticClass());
  EXPECT_EQ(list.Items(2).ItemClass, C::StaticClass());
  struct TCase {
    TClass Cls;
    bool Found;
    Integer Index;
  };
  // D is not registered and resolves to its nearest registered ancestor, C at 2. A miss also
  // reports an index: TObject, ancestor of all three entries, gives 0, the place in front of A,
  // while U, related to none of them, gives -1.
  const TCase cases[] = {{C::StaticClass(), true, 2}, {D::StaticClass(), true, 2}, {B::StaticClass(), true, 1},
                         {U::StaticClass(), false, -1}, {TObject::StaticClass(), false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Cls->Name);
    Integer index = -1;
    EXPECT_EQ(list.Find(c.Cls, index), c.Found);
    EXPECT_EQ(index, c.Index);
  }
  list.Register(U::StaticClass(), A::StaticClass());
  EXPECT_EQ(list.Items(3).ItemClass, U::StaticClass());  // unrelated: appended
  list.Register(B::StaticClass(), U::StaticClass());
  list.Unregister(B::StaticClass(), U::StaticClass());  // every equal pair goes
  // A, C and U remain.
  EXPECT_EQ(list.GetCount(), 3);
}

TEST(RegisteredClasses, OneEntryPerClassSortedByNameAndFoundByExactClassName) {
  TuiRegisteredClasses classes;
  classes.Register(C::StaticClass(), "beta|second");
  // C already has an entry, so this neither adds one nor replaces its text: the count stays 3 and
  // the description stays "beta", the part before the bar.
  classes.Register(C::StaticClass(), "other");
  classes.Register(A::StaticClass(), "Gamma");
  classes.Register(B::StaticClass(), "ALPHA|hint");
  ASSERT_EQ(classes.GetCount(), 3);
  EXPECT_EQ(classes.DescriptionAt(0), "beta");
  // Sorting ignores letter case; by character code "Gamma" would come before "beta".
  classes.SetSorted(true);
  EXPECT_EQ(classes.DescriptionAt(0), "ALPHA");
  EXPECT_EQ(classes.DescriptionAt(1), "beta");
  EXPECT_EQ(classes.DescriptionAt(2), "Gamma");
  // Once the list is sorted, a new entry goes straight to its place, here in front of "ALPHA".
  classes.Register(D::StaticClass(), "aardvark");
  EXPECT_EQ(classes.ClassAt(0), D::StaticClass());
  EXPECT_EQ(classes.FindByClassName("B"), B::StaticClass());
  EXPECT_EQ(classes.FindByClassName("b"), nullptr);
  classes.Unregister(B::StaticClass());
  EXPECT_EQ(classes.IndexOf(B::StaticClass()), -1);
}

TEST(ObjectLinks, BecomeEmptyWhenTheComponentGoes) {
  auto* component = new TuiComponent(nullptr);
  TuiObjectLink* link = CreateObjectLink(component);
  TuiObjectLink* other = CreateObjectLink(component);
  EXPECT_EQ(CreateObjectLink(nullptr), nullptr);
  EXPECT_EQ(link->Target, component);
  FreeObjectLink(other);
  EXPECT_EQ(other, nullptr);
  delete component;
  EXPECT_EQ(link->Target, nullptr);
  // The link outlives its component and must still be freed, or the count below would not reach 0.
  FreeObjectLink(link);
  EXPECT_EQ(ObjectLinkCount(), 0);
}

TEST(FreeNotificator, ReportsWatchedComponentsOnly) {
  TuiFreeNotificator notificator(nullptr);
  std::vector<TComponent*> freed;
  notificator.OnComponentFreed = [&](TObject*, TComponent* c) { freed.push_back(c); };
  auto* watched = new TComponent(nullptr);
  auto* unwatched = new TComponent(nullptr);
  auto* withdrawn = new TComponent(nullptr);
  notificator.WatchComponent(watched);
  notificator.WatchComponent(withdrawn);
  notificator.UnwatchComponent(withdrawn);
  delete unwatched;
  delete withdrawn;
  // The address is copied before the delete and afterwards only compared, never followed.
  TComponent* expected = watched;
  delete watched;
  ASSERT_EQ(freed.size(), 1u);
  EXPECT_EQ(freed[0], expected);
}

TEST(SmallRoutines, RangeMiddleRoundsDownAndLocaleTextFallsBack) {
  // Half of -3 is -1.5 and goes down to -2, where integer division would give -1. In the last pair
  // the sum itself does not fit in 32 bits.
  EXPECT_EQ(RangeMiddle(-3, 0), -2);
  EXPECT_EQ(RangeMiddle(3, 0), 1);
  EXPECT_EQ(RangeMiddle(-1, 0), -1);
  EXPECT_EQ(RangeMiddle(2147483647, 2147483647), 2147483647);
  EXPECT_EQ(uiReadLocaleText(0x400, 0x7FFF, "0"), "0");  // an item the locale does not know
  EXPECT_EQ(uiReadLocaleText(0x400, 0x0E, "?").size(), 1u);  // the decimal separator
}

TEST(TuiRectTest, NotifiesRealChangesOnly) {
  TuiRect r, other;
  int changes = 0;
  r.OnChange = [&](TObject* sender) {
    EXPECT_EQ(sender, &r);
    ++changes;
  };
  other.SetRect(TRect{1, 2, 3, 4});
  r.Assign(&other);
  EXPECT_EQ(changes, 1);
  r.Assign(&other);
  EXPECT_EQ(changes, 1);
  r.SetSide(2, 30);
  EXPECT_EQ(changes, 2);
  // A write to an unknown index is dropped, while a read from one still answers.
  r.SetSide(7, 99);  // no such side
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(r.GetSide(9), 4);  // any other index reads the bottom
}

TEST(RectRoutines, Arithmetic) {
  // Both results equal (left + right - size) / 2 cut toward zero: (0 + 15 - 10) / 2 is 2, and (-15
  // + 0 - 10) / 2 is -12, not -13.
  EXPECT_TRUE(uiRectSame(uiRectCentred(TRect{0, 0, 15, 15}, 10, 10), TRect{2, 2, 12, 12}));
  EXPECT_TRUE(uiRectSame(uiRectCentred(TRect{-15, -15, 0, 0}, 10, 10), TRect{-12, -12, -2, -2}));
  EXPECT_TRUE(uiRectSame(uiRectGrow(TRect{5, 5, 10, 10}, 1, 2), TRect{4, 3, 11, 12}));
  EXPECT_TRUE(uiRectSame(uiRectGrow(TRect{5, 5, 10, 10}, 1, 2, 3, 4), TRect{4, 3, 13, 14}));
  EXPECT_TRUE(uiRectSame(uiRectMove(TRect{5, 5, 10, 10}, -5, 1), TRect{0, 6, 5, 11}));
  // The last two arguments are the left edge and the width, so the right edge is 20 + 3 = 23.
  EXPECT_TRUE(uiRectSame(uiRectWithHorzBounds(TRect{5, 5, 10, 10}, 20, 3), TRect{20, 5, 23, 10}));
  // An inverted rectangle keeps its negative width, 4 - 10, instead of being clamped to 0.
  EXPECT_EQ(uiRectGetWidth(TRect{10, 0, 4, 0}), -6);
}
