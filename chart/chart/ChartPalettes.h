#pragma once
// The series and tool type lists (empty here), the sixteen colour palettes a chart can switch to, the process-wide list of their names, and the
// unique name of a new series.
#include <memory>
#include <vector>

#include "platform/forms/Graphics.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/List.h"
#include "platform/rtl/StringList.h"

constexpr int ChartPaletteCount = 16;

// The colours of palette Index; empty for 0 (the library's default palette) and for any index
// outside 1 .. 15.
const std::vector<TColor>& PaletteColors(int Index);
// The registered series types; owns its entries. Nothing in this system registers one.
class TPlotSeriesTypes : public TList {
  DECLARE_METACLASS(TPlotSeriesTypes, TList)
 public:
  ~TPlotSeriesTypes() override;
  void Clear() override;
  TObject* operator[](int Index) const { return static_cast<TObject*>(Items(Index)); }
};

// The registered chart tool types (none in this system).
class TPlotToolTypes : public TList {
  DECLARE_METACLASS(TPlotToolTypes, TList)
};

// The global lists, made on first use and freed at shutdown.
TPlotSeriesTypes* SeriesTypesList();
TPlotToolTypes* ToolTypesList();

// The palette names in index order; exists between start-up and shutdown.
TStringList* ColorPalettes();
void ChartRegistriesInitialization();
void ChartRegistriesFinalization();

class TCustomAxisPanel;
// Index 1 .. 15 gives Chart that palette's colours, any other index the default palette; every
// series with the default colour takes a free palette colour; a TCustomChart records the index.
void ApplyColorPalette(TStringList* Palettes, TCustomAxisPanel* Chart, int Index);

// "Series" followed by the first number from 1 that no component of Owner is named.
AnsiString NewSeriesName(const TComponent* Owner);
