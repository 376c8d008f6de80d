// The chart message table and the start-up of the canvas layer.
#include "ChartTestSupport.h"
#include "chart/ChartUnits.h"
#include "chart/base/PlotDateSteps.h"
#include "chart/base/PlotPalette.h"
#include "chart/base/PlotUtilsUnit.h"
#include "platform/forms/Forms.h"
#include "platform/ui/WinUser.h"

// Checks state that belongs to the whole process: start-up fills it and shutdown empties it. It
// covers the message table and what the listed units install, such as default font, bindings,
// palette, cursor and registered classes. The table tests call the fill and clear routines
// directly. The unit tests keep their TStartupList in an inner block, so leaving that block shuts
// the units down before the closing checks run.
TEST(ChartMessages, TheTableIsFilledOnceWithItsJoinedAndTwoLineTexts) {
  PlotAssignMessages();
  EXPECT_EQ(PlotMessage(146), "Wrong *.plv file format");
  EXPECT_EQ(PlotMessage(145), "Invalid Chart in *.plv file");
  EXPECT_EQ(PlotMessage(147), "Empty *.plv file");
  for (int i : {19, 31, 36, 243}) EXPECT_NE(PlotMessage(i).find('\r'), std::string::npos) << i;
  EXPECT_EQ(PlotMessage(31), "Horizontal\rBar");
  EXPECT_EQ(PlotMessage(156), "Custom ");
  EXPECT_EQ(PlotMessage(22), "#.0 \"x10\" E+0");
  EXPECT_EQ(PlotMessage(105), "Arial");
  EXPECT_EQ(PlotMessage(89), "8");
  EXPECT_EQ(PlotMessage(281), "Blur");
  EXPECT_EQ(PlotMessage(327), "Summary properties");
  EXPECT_EQ(PlotMessage(328), "");
  PlotClearMessages();
  EXPECT_EQ(PlotMessage(105), "");
  EXPECT_EQ(PlotFileExtension(), "");
}

TEST(ChartMessages, OnlyTheLastFinalizationEmptiesTheTable) {
  // Start from an empty table, so that texts left by an earlier direct fill cannot pass for the
  // work of the first initialization.
  PlotClearMessages();
  PlotConstInitialization();
  PlotConstInitialization();
  EXPECT_EQ(PlotMessage(157), "Series");
  PlotConstFinalization();
  EXPECT_EQ(PlotMessage(157), "Series") << "one initialization is still open";
  PlotConstFinalization();
  EXPECT_EQ(PlotMessage(157), "");
  PlotConstFinalization();  // unmatched: nothing happens
  // This would fail if the unmatched finalization left a debt behind, because the new
  // initialization would then only cancel it.
  PlotConstInitialization();
  EXPECT_EQ(PlotMessage(157), "Series");
  PlotConstFinalization();
}

TEST(ChartUnits, StartUpSetsTheDefaultsAndTheBindingsAndShutdownReleasesThem) {
  {
    TStartupList units{PlotConstUnit, PlotCanvasUnit};
    units.Initialize();
    EXPECT_EQ(DefaultFontName, "Arial");
    EXPECT_EQ(DefaultFontSize, 8);
    EXPECT_TRUE(IsNTPlatform);
    EXPECT_NE(SavedClipRegion, nullptr);
    EXPECT_NE(BoundSetDCBrushColor, nullptr);
    EXPECT_TRUE(UseAlphaBlend);
  }
  EXPECT_EQ(SavedClipRegion, nullptr);
  EXPECT_EQ(DefaultFontName, "");
  EXPECT_EQ(BoundAlphaBlend, nullptr);
}

TEST(ChartUnits, UtilityStartUpInstallsPaletteHandCursorAndCalendarStart) {
  {
    TStartupList units{FormsUnit(), PlotConstUnit, PlotCanvasUnit, PlotUtilsUnit};
    units.Initialize();
    EXPECT_EQ(DefaultColors.size(), 20u);
    EXPECT_EQ(CalendarStart, 2.0);
    HCURSOR Hand = LoadCursor(nullptr, PlotHandCursorName);
    // Stop here on a null handle: two nulls would satisfy the equality check that follows.
    ASSERT_NE(Hand, nullptr);
    EXPECT_EQ(Screen->Cursors(crPlotHand), Hand);
    EXPECT_NE(Hand, Screen->Cursors(crDefault));
  }
  EXPECT_TRUE(DefaultColors.empty());
}

TEST(ChartUnits, TheEngineRegistersTheClassesFormsNameInsideACharts) {
  {
    TStartupList units{PlotEngineUnit};
    units.Initialize();
    for (const char* Name : {"TChartAxisTitle", "TChartAxis", "TChartDepthAxis", "TSeriesMarks"})
      EXPECT_NE(GetClass(Name), nullptr) << Name;
  }
  EXPECT_EQ(GetClass("TSeriesMarks"), nullptr);
}
