/*
 * Runs short start-up lists whose steps append to one log string, so the order of starts and undos
 * is checked in a single comparison. The log and the switch that makes B fail are globals shared
 * by the tests, so each test sets both before it builds its list.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Startup.h"

namespace {
std::string g_log;
bool g_failB = false;
void InitA() { g_log += "+A"; }
void DoneA() { g_log += "-A"; }
void InitB() {
  // Throws before logging, so a failed start leaves no mark.
  if (g_failB) throw EInvalidOperation("B cannot start");
  g_log += "+B";
}
void DoneB() { g_log += "-B"; }
void InitC() { g_log += "+C"; }
void DoneC() { g_log += "-C"; }
}  // namespace

TEST(Startup, FinalizesInReverseOrder) {
  g_log.clear();
  g_failB = false;
  {
    TStartupList list{{"A", InitA, DoneA}, {"B", InitB, DoneB}, {"none", nullptr, nullptr}};
    list.Add({"C", InitC, DoneC});
    list.Initialize();
    // The entry without routines counts too: four initialized, three logged.
    EXPECT_EQ(list.InitializedCount(), 4u);
    list.Finalize();
    list.Finalize();  // a second call finds nothing left to finalize
  }
  EXPECT_EQ(g_log, "+A+B+C-C-B-A");
}

TEST(Startup, FailedInitializationUndoesOnlyWhatRan) {
  g_log.clear();
  g_failB = true;
  TStartupList list{{"A", InitA, DoneA}, {"B", InitB, DoneB}, {"C", InitC, DoneC}};
  EXPECT_THROW(list.Initialize(), EInvalidOperation);
  // B did not finish and C was not reached, so neither is undone.
  EXPECT_EQ(g_log, "+A-A");
  EXPECT_EQ(list.InitializedCount(), 0u);
  g_failB = false;
}

TEST(Startup, DestructorFinalizesWhatIsLeft) {
  g_log.clear();
  g_failB = false;
  {
    TStartupList list{{"A", InitA, DoneA}, {"C", InitC, DoneC}};
    list.Initialize();
  }
  EXPECT_EQ(g_log, "+A+C-C-A");
}
