// Value lists: ordered inserts, growth, statistics, deletes, sorting with the owning series, and the
// settings stored with a form.
#include <gtest/gtest.h>

#include <vector>

#include "chart/series/ChartSeries.h"
#include "chart/series/ChartValueList.h"
#include "FormText.h"
#include "platform/rtl/Assertions.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/ComponentStreaming.h"
#include "platform/rtl/MemoryStream.h"
#include "platform/rtl/ObjectText.h"
#include "platform/rtl/PropInfo.h"
#include "platform/ui/WinUser.h"

namespace {

std::vector<double> ValueListValues(const TChartValueList& L) {
  std::vector<double> V;
  for (int i = 0; i < L.Count(); ++i) V.push_back(L[i]);
  return V;
}

// Appends each value at the end whatever the order, so a list can start out unsorted; values for
// an ordered list must therefore be given in that order. No test deletes the result, and each uses
// it only while its Lists is in scope.
TChartValueList* Filled(TChartValueLists& Lists, TChartListOrder Order, std::vector<double> V) {
  auto* L = new TChartValueList(nullptr, &Lists, "Y");
  L->SetOrder(Order);
  for (double X : V) L->InsertValueAt(L->Count(), X);
  return L;
}

}  // namespace

TEST(ChartValueList, OrderedInsertsLandAfterEqualValues) {
  struct Case { TChartListOrder Order; std::vector<double> Before; double Added; int Index; std::vector<double> After; };
  // Index is the position the insert must report. Adding 5 to the descending 9, 5, 1 gives 2,
  // behind the equal 5, while 10 goes to the front. With loNone the value is appended, whatever
  // its size.
  const Case Cases[] = {
      {loAscending, {1, 2, 3}, 2, 2, {1, 2, 2, 3}},
      {loAscending, {1, 2, 3}, 0, 0, {0, 1, 2, 3}},
      {loAscending, {1, 2, 3}, 3, 3, {1, 2, 3, 3}},
      {loDescending, {9, 5, 1}, 5, 2, {9, 5, 5, 1}},
      {loDescending, {9, 5, 1}, 10, 0, {10, 9, 5, 1}},
      {loNone, {3, 1}, 2, 2, {3, 1, 2}},
      {loAscending, {}, 7, 0, {7}},
  };
  for (const Case& C : Cases) {
    TChartValueLists Lists;
    TChartValueList* L = Filled(Lists, C.Order, C.Before);
    EXPECT_EQ(L->AddValueByOrder(C.Added), C.Index) << C.Added;
    EXPECT_EQ(ValueListValues(*L), C.After);
  }
  // Here the list is built by ordered inserts alone: 3, then 1 before it, then 2 between them.
  TChartValueLists Lists;
  TChartValueList* L = Filled(Lists, loAscending, {});
  EXPECT_EQ(L->AddValueByOrder(3), 0);
  EXPECT_EQ(L->AddValueByOrder(1), 0);
  EXPECT_EQ(L->AddValueByOrder(2), 1);
  EXPECT_EQ(ValueListValues(*L), (std::vector<double>{1, 2, 3}));
}

TEST(ChartValueList, StorageGrowsByAThousand) {
  TChartValueList L(nullptr, nullptr, "X");
  EXPECT_EQ(L.Capacity(), 0);
  // These values fill the first block exactly, so the next one must add a second block; clearing
  // then gives all the storage back.
  for (int i = 0; i < 1000; ++i) L.AddValueByOrder(i);
  EXPECT_EQ(L.Capacity(), 1000);
  L.AddValueByOrder(1000);
  EXPECT_EQ(L.Capacity(), 2000);
  EXPECT_EQ(L.Count(), 1001);
  L.ClearValues();
  EXPECT_EQ(L.Count(), 0);
  EXPECT_EQ(L.Capacity(), 0);
}

TEST(ChartValueList, StatisticsFollowEveryChange) {
  TChartValueLists Lists;
  TChartValueList* L = Filled(Lists, loNone, {});
  // An empty list answers 0 to each of these instead of failing.
  EXPECT_EQ(L->MinValue(), 0);
  EXPECT_EQ(L->MaxValue(), 0);
  EXPECT_EQ(L->Total(), 0);
  EXPECT_EQ(L->AbsTotal(), 0);
  L->AddValueByOrder(-2);
  L->AddValueByOrder(3);
  EXPECT_EQ(L->MinValue(), -2);
  EXPECT_EQ(L->MaxValue(), 3);
  // The signs cancel in Total, -2 + 3 = 1, but not in AbsTotal, 2 + 3 = 5; the range is 3 - (-2) =
  // 5.
  EXPECT_EQ(L->Total(), 1);
  EXPECT_EQ(L->AbsTotal(), 5);
  EXPECT_EQ(L->Range(), 5);
  // Removing the smallest value must raise the minimum, which widening the old bounds could not
  // do.
  L->DeleteValue(0);
  EXPECT_EQ(L->MinValue(), 3);
  EXPECT_EQ(L->AbsTotal(), 3);
  L->SetValue(0, -8);
  EXPECT_EQ(L->MaxValue(), -8);
  EXPECT_EQ(L->AbsTotal(), 8);
  // The histogram the application adds: 256 counts, ranged over by the axes.
  TChartValueList H(nullptr, nullptr, "Y");
  double Sum = 0;
  // 101 is prime, so 101 successive values of i give each remainder from 0 to 100 once; 256 of
  // them are sure to reach both bounds. The sums are whole numbers that a double holds exactly, so
  // they can be compared for equality.
  for (int i = 0; i < 256; ++i) {
    const double Count = (i * 37) % 101;
    H.AddValueByOrder(Count);
    Sum += Count;
  }
  EXPECT_EQ(H.MinValue(), 0);
  EXPECT_EQ(H.MaxValue(), 100);
  EXPECT_EQ(H.Total(), Sum);
}

TEST(ChartValueList, DeleteRangeChecksTheRunAndLeavesTheListOnFailure) {
  TChartValueLists Lists;
  TChartValueList* L = Filled(Lists, loNone, {1, 2, 3});
  try {
    // Three values from index 1 would end at 1 + 3 = 4, past the count of 3. The check must come
    // before anything is moved, since the list is compared unchanged afterwards.
    L->DeleteRange(1, 3);
    FAIL() << "no assertion";
  } catch (const EAssertionFailed& E) {
    EXPECT_EQ(E.Text(), "Quantity of data to delete must be less than Count.");
    EXPECT_EQ(E.SourceName(), "PlotEngine");
  }
  EXPECT_EQ(ValueListValues(*L), (std::vector<double>{1, 2, 3}));
  L->DeleteRange(0, 2);
  EXPECT_EQ(ValueListValues(*L), (std::vector<double>{3}));
  EXPECT_EQ(L->Total(), 3);
}

TEST(ChartValueList, CountChecksTheNewCount) {
  TChartValueList L(nullptr, nullptr, "X");
  EXPECT_THROW(L.SetCount(-1), EAssertionFailed);
  EXPECT_EQ(L.Count(), 0);
  L.SetCount(5);
  EXPECT_EQ(L.Count(), 5);
  EXPECT_GE(L.Capacity(), 5);
}

TEST(ChartValueList, SortMovesEveryListOfTheSeriesTogetherAndTellsItsDependents) {
  TChartSeries S(nullptr), Dependent(nullptr);
  Dependent.SetDataSource(&S);
  TChartValueList* X = S.XValues();
  // Without an order the points stay as they are added; the ascending default would already have
  // sorted them.
  X->SetOrder(loNone);
  const double Data[] = {5, 1, 4, 1, 3};
  const char* Tags[] = {"e", "a", "d", "b", "c"};
  for (int i = 0; i < 5; ++i) S.AddPoint(Data[i], i, Tags[i]);
  X->SetOrder(loDescending);
  X->Sort();
  EXPECT_EQ(ValueListValues(*X), (std::vector<double>{5, 4, 3, 1, 1}));
  EXPECT_EQ(S.Label(0), "e");
  EXPECT_EQ(S.Label(1), "d");
  EXPECT_EQ(S.Label(2), "c");
  // Each Y value is the point's original index, so this list reads as the permutation the sort
  // made.
  EXPECT_EQ(ValueListValues(*S.YValues()), (std::vector<double>{0, 2, 4, 1, 3})) << "the Y values move along";
  // Every exchange is a modification: the dependent takes the points again.
  EXPECT_EQ(ValueListValues(*Dependent.XValues()), (std::vector<double>{1, 1, 3, 4, 5}));
  // The dependent's own X list is still ascending, so it holds the points the other way round and
  // "e", with X 5, comes last.
  EXPECT_EQ(Dependent.Label(4), "e");
  X->FillSequence();
  EXPECT_EQ(ValueListValues(*X), (std::vector<double>{0, 1, 2, 3, 4}));
  EXPECT_EQ(ValueListValues(*Dependent.XValues()), (std::vector<double>{0, 1, 2, 3, 4}));
  X->SetOrder(loNone);
  // Swapping the ends leaves 4, 1, 2, 3, 0, which a sort would visibly change. RotateValues then
  // moves the first value, 4, to the end.
  X->Exchange(0, 4);
  X->Sort();  // no order: nothing moves
  EXPECT_EQ(ValueListValues(*X), (std::vector<double>{4, 1, 2, 3, 0}));
  EXPECT_EQ(X->RotateValues(), 5);
  EXPECT_EQ(ValueListValues(*X), (std::vector<double>{1, 2, 3, 0, 4}));
  // A list of no series sorts its own values.
  TChartValueLists Lists;
  TChartValueList* Alone = Filled(Lists, loNone, {2, 5, 1, 4});
  Alone->SetOrder(loAscending);
  Alone->Sort();
  EXPECT_EQ(ValueListValues(*Alone), (std::vector<double>{1, 2, 4, 5}));
}

TEST(ChartValueList, AssignCopiesSettings) {
  TChartValueList A(nullptr, nullptr, "X"), B(nullptr, nullptr, "Y");
  A.SetDateTime(true);
  A.SetValueSource("Field");
  A.SetOrder(loDescending);
  A.AddValueByOrder(1);
  // Only the settings go over: B keeps its own name and does not receive A's value.
  B.Assign(&A);
  EXPECT_TRUE(B.GetDateTime());
  EXPECT_EQ(B.GetOrder(), loDescending);
  EXPECT_EQ(B.GetValueSource(), "Field");
  EXPECT_EQ(B.GetName(), "Y");
  EXPECT_EQ(B.Count(), 0);
}

namespace {

// A component to store and read, since the list itself is only a property: its settings appear
// under the path XValues.
class TValueListHolder : public TComponent {
  DECLARE_METACLASS(TValueListHolder, TComponent)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TValueListHolder(TComponent* AOwner) : TComponent(AOwner) {}
  std::unique_ptr<TChartValueList> XValues = std::make_unique<TChartValueList>(nullptr, nullptr, "X");
};

// Globals, because the message box hook is a plain function pointer and cannot carry captured
// state.
std::string Shown;
int Boxes = 0;
// Takes the place of the real message box, which would wait for a user, and answers as if OK had
// been pressed.
int CaptureBox(HWND, const char* Text, const char* Caption, UINT Type) {
  ++Boxes;
  Shown = Text;
  EXPECT_STREQ(Caption, "");
  EXPECT_NE(Type & MB_TASKMODAL, 0u);
  return IDOK;
}

}  // namespace

DEFINE_METACLASS(TValueListHolder)
BEGIN_PUBLISHED_TABLE(TValueListHolder)
  Prop("XValues", &Self::XValues),
END_PUBLISHED_TABLE

TEST(ChartValueList, FormsStoreSettingsAndAnObsoleteMultiplierIsReported) {
  TMessageBoxProc Old = SetMessageBoxProc(&CaptureBox);
  TValueListHolder H(nullptr);
  H.SetName("H");
  H.XValues->SetOrder(loAscending);
  H.XValues->SetDateTime(true);
  const std::string Stored = Text(&H);
  EXPECT_NE(Stored.find("XValues.DateTime = True"), std::string::npos) << Stored;
  EXPECT_NE(Stored.find("XValues.Order = loAscending"), std::string::npos) << Stored;
  EXPECT_EQ(Stored.find("Multiplier"), std::string::npos) << "never written";

  Boxes = 0;
  // A multiplier of 1 changes nothing and is read without a message.
  Read(&H, "object H: TValueListHolder\n  XValues.Multiplier = 1.0\nend\n");
  EXPECT_EQ(Boxes, 0);
  // Any reader must go on after the message: Order follows the multiplier here, and its change
  // from loAscending shows that it was still read.
  Read(&H, "object H: TValueListHolder\n  XValues.Multiplier = 2.5\n  XValues.Order = loDescending\nend\n");
  EXPECT_EQ(Boxes, 1);
  EXPECT_EQ(Shown, "Error: Multiplier property is obsolete.\rModify PlotDefs (enable Multiplier) and recompile.");
  EXPECT_EQ(H.XValues->GetOrder(), loDescending);
  // The hook is global to the program, so the earlier one is put back for the tests that follow.
  SetMessageBoxProc(Old);
}
