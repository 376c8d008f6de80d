#include <gtest/gtest.h>

#include "platform/rtl/ClassGroups.h"

namespace {

class TGroupRoot : public TObject {
  DECLARE_METACLASS(TGroupRoot, TObject)
};
DEFINE_METACLASS(TGroupRoot)
class TGroupRootChild : public TGroupRoot {
  DECLARE_METACLASS(TGroupRootChild, TGroupRoot)
};
DEFINE_METACLASS(TGroupRootChild)
class TJoiner : public TObject {
  DECLARE_METACLASS(TJoiner, TObject)
};
DEFINE_METACLASS(TJoiner)
class TJoinerChild : public TJoiner {
  DECLARE_METACLASS(TJoinerChild, TJoiner)
};
DEFINE_METACLASS(TJoinerChild)
class TLateJoiner : public TObject {
  DECLARE_METACLASS(TLateJoiner, TObject)
};
DEFINE_METACLASS(TLateJoiner)
class TLoner : public TObject {
  DECLARE_METACLASS(TLoner, TObject)
};
DEFINE_METACLASS(TLoner)

// A class and its descendants join the group of the class they are grouped with, and grouping with
// a member of a group joins that group, not a new one.
TEST(ClassGroups, DescendantsFollowTheNearestGroupedAncestor) {
  EXPECT_EQ(ClassGroupOf(TJoinerChild::StaticClass()), nullptr);
  GroupDescendentsWith(TJoiner::StaticClass(), TGroupRoot::StaticClass());
  const TClass group = TGroupRoot::StaticClass();
  EXPECT_EQ(ClassGroupOf(TGroupRoot::StaticClass()), group);
  EXPECT_EQ(ClassGroupOf(TGroupRootChild::StaticClass()), group);
  EXPECT_EQ(ClassGroupOf(TJoiner::StaticClass()), group);
  EXPECT_EQ(ClassGroupOf(TJoinerChild::StaticClass()), group);
  GroupDescendentsWith(TLateJoiner::StaticClass(), TJoinerChild::StaticClass());
  EXPECT_EQ(ClassGroupOf(TLateJoiner::StaticClass()), group);
  EXPECT_EQ(ClassGroupOf(TLoner::StaticClass()), nullptr);
  EXPECT_EQ(ClassGroupOf(TObject::StaticClass()), nullptr);
}

}  // namespace
