/*
 * Tests the class model: metaclasses with names and parents, message dispatch through per-class
 * tables, and creation by registered name. The small classes form a chain in which the middle one
 * has no table. Their handlers leave distinct amounts in Result, so the sum tells which ones ran.
 */
#include <gtest/gtest.h>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Object.h"

namespace {

constexpr Cardinal MSG_A = 100;
constexpr Cardinal MSG_B = 101;

struct TTestMessage {
  Cardinal Msg;
  int Result = 0;
};

class TBase : public TObject {
  DECLARE_METACLASS(TBase, TObject)
  DECLARE_MESSAGE_TABLE
 public:
  int Defaulted = 0;
  void DefaultHandler(void*) override { ++Defaulted; }
  void HandleA(TTestMessage& m) { m.Result = 1; }
  void HandleB(TTestMessage& m) { m.Result += 10; }
};

DEFINE_METACLASS(TBase)

BEGIN_MESSAGE_TABLE(TBase)
  MESSAGE_HANDLER(MSG_A, &TBase::HandleA)
  MESSAGE_HANDLER(MSG_B, &TBase::HandleB)
END_MESSAGE_TABLE

// No table of its own: inherits the base's handlers.
class TMiddle : public TBase {
  DECLARE_METACLASS(TMiddle, TBase)
};

DEFINE_METACLASS(TMiddle)

class TDerived : public TMiddle {
  DECLARE_METACLASS(TDerived, TMiddle)
  DECLARE_MESSAGE_TABLE
 public:
  void HandleB2(TTestMessage& m) {
    m.Result += 100;
    // Naming TDerived, not the object's own class, makes the search start above TDerived.
    // Otherwise an object of a further subclass would find this handler again and recurse.
    InheritedDispatch(TDerived::StaticClass(), &m);  // "inherited": the base's handler runs too
  }
};

DEFINE_METACLASS(TDerived)

BEGIN_MESSAGE_TABLE(TDerived)
  MESSAGE_HANDLER(MSG_B, &TDerived::HandleB2)
END_MESSAGE_TABLE

class TAbstract : public TObject {
  DECLARE_METACLASS(TAbstract, TObject)
 public:
  // Pure virtual, so the class cannot be instantiated; it can be registered, but Create through
  // its metaclass raises EAbstractError.
  virtual void Run() = 0;
};

DEFINE_METACLASS(TAbstract)

}  // namespace

TEST(ObjectModel, ClassChainAndTypeTests) {
  TDerived d;
  EXPECT_EQ(d.ClassName(), "TDerived");
  EXPECT_EQ(d.ClassParent(), TMiddle::StaticClass());
  EXPECT_TRUE(d.InheritsFrom(TBase::StaticClass()));
  EXPECT_TRUE(d.InheritsFrom(TObject::StaticClass()));
  EXPECT_FALSE(TBase().InheritsFrom(TDerived::StaticClass()));
  EXPECT_TRUE(Is<TMiddle>(&d));
  // Null is a valid input and belongs to no class.
  EXPECT_FALSE(Is<TMiddle>(nullptr));
}

TEST(ObjectModel, DispatchWalksUpTheChainThenDefaults) {
  TDerived d;
  TTestMessage a{MSG_A};
  d.Dispatch(&a);
  EXPECT_EQ(a.Result, 1);  // found two classes up, through a class with no table

  TTestMessage b{MSG_B};
  d.Dispatch(&b);
  // HandleB2 adds 100 and HandleB adds 10.
  EXPECT_EQ(b.Result, 110);  // the override runs once, then the inherited handler once

  TTestMessage unknown{999};
  d.Dispatch(&unknown);
  EXPECT_EQ(d.Defaulted, 1);

  TMiddle m;
  TTestMessage b2{MSG_B};
  m.Dispatch(&b2);
  EXPECT_EQ(b2.Result, 10);
}

TEST(ObjectModel, VirtualConstructionAndRegistry) {
  RegisterClasses({TBase::StaticClass(), TDerived::StaticClass(), TAbstract::StaticClass()});
  TClass c = FindClass("tderived");  // names are case-insensitive
  ASSERT_EQ(c, TDerived::StaticClass());
  // The caller owns the new object and deletes it below.
  TObject* obj = c->Create();
  EXPECT_EQ(obj->ClassName(), "TDerived");
  delete obj;

  // Lookup comes in two forms: FindClass throws for an unknown name, GetClass returns null.
  EXPECT_THROW(FindClass("TNowhere"), EClassNotFound);
  EXPECT_EQ(GetClass("TNowhere"), nullptr);
  EXPECT_THROW(TAbstract::StaticClass()->Create(), EAbstractError);

  UnRegisterClass(TBase::StaticClass());
  EXPECT_EQ(GetClass("TBase"), nullptr);
  EXPECT_EQ(GetClass("TDerived"), TDerived::StaticClass());
}
