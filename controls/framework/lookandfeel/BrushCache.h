#pragma once
// One process-wide cache of solid brushes: system colours come from the system's own colour
// brushes, other colours from a bounded sorted cache that evicts the least-used brush when full
// and empties itself when the system colours change.
#include <memory>
#include <vector>

#include "controls/framework/lookandfeel/LookAndFeel.h"
#include "platform/forms/Graphics.h"

class TuiCanvas;
class TCanvas;

class TuiSolidBrushCache : public TObject {
  DECLARE_METACLASS(TuiSolidBrushCache, TObject)
 public:
  explicit TuiSolidBrushCache(Integer AMaxDepth = 128);
  ~TuiSolidBrushCache() override;
  HBRUSH GetBrush(TColor AColor);
  void Clear();
  Integer Depth() const { return FDepth; }
  // The cached colours in their (unsigned ascending) order, and their use counts.
  std::vector<TColor> CachedColors() const { return {FColors.begin(), FColors.begin() + FDepth}; }
  Cardinal UseCount(TColor AColor) const;

 protected:
  virtual void SystemColorsChanged(TObject* Sender) { Clear(); }

 private:
  std::vector<TColor> FColors;
  std::vector<HBRUSH> FBrushes;
  std::vector<Cardinal> FUseCounts;
  Integer FDepth = 0;
  Integer FMaxDepth;
  std::unique_ptr<TuiSystemPaletteChangedNotifier> FNotifier;
};

// The shared brush of a colour; the caller must not delete it.
HBRUSH uiSharedSolidBrush(TColor AColor);
inline HBRUSH uiSharedSolidBrush(TCanvas*, TColor AColor) { return uiSharedSolidBrush(AColor); }
inline HBRUSH uiSharedSolidBrush(TuiCanvas*, TColor AColor) { return uiSharedSolidBrush(AColor); }
TuiSolidBrushCache* uiSharedSolidBrushCache();

void InitBrushCacheUnit();
void DoneBrushCacheUnit();
