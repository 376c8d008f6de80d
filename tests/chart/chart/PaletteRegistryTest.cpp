// The palette registry: sixteen names from the message table, the colour tables and new series
// names.
#include <gtest/gtest.h>

#include "chart/chart/ChartPalettes.h"
#include "chart/ChartUnits.h"

// Starts the two units inside a block to fill the registries, then leaves it and goes on with the
// colour tables, which answer by index with no unit running. The second test looks at how a free
// name is found for a new series.
TEST(ChartPaletteRegistry, NamesAndColoursByIndex) {
  {
    TStartupList Units{PlotConstUnit, ChartRegistriesUnit};
    Units.Initialize();
    ASSERT_NE(ColorPalettes(), nullptr);
    ASSERT_EQ(ColorPalettes()->Count(), 16);
    EXPECT_EQ(ColorPalettes()->Strings(0), "Plotvane");
    EXPECT_EQ(ColorPalettes()->Strings(4), "Solid");
    EXPECT_EQ(ColorPalettes()->Strings(11), "Win. Vista");
    EXPECT_EQ(ColorPalettes()->Strings(15), "Cool");
    EXPECT_EQ(SeriesTypesList()->Count(), 0) << "nothing registers a series type here";
    EXPECT_EQ(ToolTypesList()->Count(), 0);
    // The series-type list owns what it holds.
    SeriesTypesList()->Add(new TObject);
  }
  // The end of the block destroyed Units, and the palette list went with it.
  EXPECT_EQ(ColorPalettes(), nullptr);
  EXPECT_EQ(PaletteColors(4).size(), 8u);
  EXPECT_EQ(PaletteColors(4).front(), 0xFF0000);
  // Palette 0 has a name but no colours; 16 and -1 lie just outside the table and give an empty
  // list too.
  EXPECT_TRUE(PaletteColors(0).empty());
  EXPECT_TRUE(PaletteColors(16).empty());
  EXPECT_TRUE(PaletteColors(-1).empty());
  // The distribution chart's palette.
  ASSERT_EQ(PaletteColors(11).size(), 15u);
  EXPECT_EQ(PaletteColors(11)[0], 0xD21F00);
  EXPECT_EQ(PaletteColors(11)[14], 0xD99596);
  const size_t Sizes[16] = {0, 22, 11, 14, 8, 12, 9, 14, 25, 13, 16, 15, 15, 12, 8, 8};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(PaletteColors(i).size(), Sizes[i]) << i;
}

TEST(ChartPaletteRegistry, NewSeriesNamesAreUniqueInTheOwner) {
  TComponent Owner(nullptr);
  auto* A = new TComponent(&Owner);
  A->SetName("Series1");
  auto* B = new TComponent(&Owner);
  B->SetName("Series2");
  // Series1 and Series2 are taken, so 3 is next; without an owner nothing is taken.
  EXPECT_EQ(NewSeriesName(&Owner), "Series3");
  EXPECT_EQ(NewSeriesName(nullptr), "Series1");
}
