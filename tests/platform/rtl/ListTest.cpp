/*
 * Exercises a list of raw pointers and a list that can own its objects. The pointer tests store
 * small integers as fake addresses and compare the contents after groups of edits. They also pin
 * error messages, growth steps and the order a sort gives to equal keys. The object test logs
 * destructor calls to show which operations free.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/rtl/ObjectList.h"

namespace {

// The tests only compare the result or convert it back, so the numbers need not be real addresses.
void* P(std::intptr_t v) { return reinterpret_cast<void*>(v); }

std::vector<std::intptr_t> Values(const TList& list) {
  std::vector<std::intptr_t> r;
  for (Integer i = 0; i < list.Count(); ++i) r.push_back(reinterpret_cast<std::intptr_t>(list.Items(i)));
  return r;
}


void Fill(TList& list, std::initializer_list<std::intptr_t> values) {
  for (auto v : values) list.Add(P(v));
}

TEST(List, BadIndexCountAndCapacityRaiseWithTheValue) {
  struct TCase {
    const char* Name;
    std::function<void(TList&)> Call;
    const char* Message;
  };
  // Insert may go one past the last item, so with three items index 3 is fine for it and 4 is the
  // first bad one, while Items fails at 3 already.
  const TCase cases[] = {
      {"Items", [](TList& l) { l.Items(3); }, "List index out of bounds (3)"},
      {"Items negative", [](TList& l) { l.Items(-1); }, "List index out of bounds (-1)"},
      {"SetItems", [](TList& l) { l.SetItems(3, nullptr); }, "List index out of bounds (3)"},
      {"Insert past end", [](TList& l) { l.Insert(4, nullptr); }, "List index out of bounds (4)"},
      {"Delete", [](TList& l) { l.Delete(3); }, "List index out of bounds (3)"},
      {"Exchange", [](TList& l) { l.Exchange(0, 5); }, "List index out of bounds (5)"},
      {"Move", [](TList& l) { l.Move(1, 3); }, "List index out of bounds (3)"},
      {"Capacity below count", [](TList& l) { l.SetCapacity(2); }, "List capacity out of bounds (2)"},
      {"Count negative", [](TList& l) { l.SetCount(-1); }, "List count out of bounds (-1)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TList list;
    Fill(list, {10, 20, 30});
    try {
      c.Call(list);
      ADD_FAILURE() << "no exception";
    } catch (const EListError& e) {
      EXPECT_EQ(e.Message(), c.Message);
    }
    // A refused call must leave the list as it was.
    EXPECT_EQ(Values(list), (std::vector<std::intptr_t>{10, 20, 30}));
  }
  TList empty;
  EXPECT_THROW(empty.First(), EListError);
  EXPECT_THROW(empty.Last(), EListError);
}

TEST(List, EditingOperations) {
  TList list;
  Fill(list, {1, 2, 3, 4, 5});
  list.Insert(0, P(0));
  // Six items are present now, so index 6 appends.
  list.Insert(6, P(6));
  EXPECT_EQ(Values(list), (std::vector<std::intptr_t>{0, 1, 2, 3, 4, 5, 6}));
  // The target index counts after the item is taken out, which is why 1 ends up at index 5
  // exactly.
  list.Move(1, 5);
  EXPECT_EQ(Values(list), (std::vector<std::intptr_t>{0, 2, 3, 4, 5, 1, 6}));
  list.Move(5, 0);
  EXPECT_EQ(Values(list), (std::vector<std::intptr_t>{1, 0, 2, 3, 4, 5, 6}));
  list.Exchange(0, 6);
  EXPECT_EQ(list.First(), P(6));
  EXPECT_EQ(list.Last(), P(1));
  EXPECT_EQ(list.Remove(P(3)), 3);
  EXPECT_EQ(list.Remove(P(3)), -1);
  EXPECT_EQ(list.Extract(P(0)), P(0));
  EXPECT_EQ(list.Extract(P(42)), nullptr);
  EXPECT_EQ(Values(list), (std::vector<std::intptr_t>{6, 2, 4, 5, 1}));
  // Growing the count from five adds two nulls; with the one set below, Pack has three to drop.
  list.SetCount(7);
  EXPECT_EQ(list.Items(6), nullptr);
  list.SetItems(1, nullptr);
  list.Pack();
  EXPECT_EQ(Values(list), (std::vector<std::intptr_t>{6, 4, 5, 1}));
  list.Sort([](void* a, void* b) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(a) - reinterpret_cast<std::intptr_t>(b));
  });
  EXPECT_EQ(Values(list), (std::vector<std::intptr_t>{1, 4, 5, 6}));
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Capacity(), 0);
}

TEST(List, GrowsByTheRuntimeSteps) {
  TList list;
  std::vector<Integer> capacities;
  for (int i = 0; i < 100; ++i) {
    list.Add(nullptr);
    if (capacities.empty() || capacities.back() != list.Capacity()) capacities.push_back(list.Capacity());
  }
  // Steps are 4 up to 12, then 16 up to 76, then a quarter of the capacity: 76 + 19 = 95 and 95 +
  // 23 = 118.
  EXPECT_EQ(capacities, (std::vector<Integer>{4, 8, 12, 28, 44, 60, 76, 95, 118}));
}

TEST(List, SortKeepsTheRuntimeOrderOfEqualKeys) {
  // Keys in the high digit, identity in the low: equal keys come out in quicksort's order.
  TList list;
  Fill(list, {31, 12, 33, 14, 25, 16, 37, 18});
  list.Sort([](void* a, void* b) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(a) / 10 - reinterpret_cast<std::intptr_t>(b) / 10);
  });
  EXPECT_EQ(Values(list), (std::vector<std::intptr_t>{14, 16, 18, 12, 25, 31, 37, 33}));
}

class TTracked : public TObject {
  DECLARE_METACLASS(TTracked, TObject)
 public:
  // The log is held by reference, so the vector must outlive each tracked object.
  TTracked(std::vector<int>& log, int id) : FLog(log), FId(id) {}
  ~TTracked() override { FLog.push_back(FId); }

 private:
  std::vector<int>& FLog;
  int FId;
};

DEFINE_METACLASS(TTracked)

TEST(ObjectList, FreesWhatItDeletesButNotWhatItExtracts) {
  std::vector<int> freed;
  auto* extracted = new TTracked(freed, 99);
  auto* released = new TTracked(freed, 7);
  {
    TObjectList list;
    for (int i = 0; i < 5; ++i) list.Add(new TTracked(freed, i));
    list.Add(extracted);
    list.Delete(1);
    EXPECT_EQ(list.Remove(list.Items(0)), 0);
    EXPECT_EQ(list.Extract(extracted), extracted);
    EXPECT_EQ(freed, (std::vector<int>{1, 0}));
    list.SetItems(0, released);  // replaces 2
    EXPECT_EQ(freed, (std::vector<int>{1, 0, 2}));
    // With ownership off, deleting 7 leaves the object alive; switching it back on lets the list's
    // destructor free 4 and 3.
    list.SetOwnsObjects(false);
    list.Delete(0);
    list.SetOwnsObjects(true);
    EXPECT_EQ(freed, (std::vector<int>{1, 0, 2}));
  }
  // Destruction frees the rest, last first; 7 was released while not owning.
  EXPECT_EQ(freed, (std::vector<int>{1, 0, 2, 4, 3}));
  delete extracted;
  delete released;
}

}  // namespace
