/*
 * Hands out solid brushes by colour: system colours 0 to 30 come from a table of system brushes,
 * and other colours from parallel arrays sorted by unsigned colour value. A hit raises the use
 * count; a miss evicts an entry if the arrays are full, then creates and inserts a brush.
 * InitBrushCacheUnit must run before uiSharedSolidBrush and DoneBrushCacheUnit after its last use,
 * because the shared cache pointer is null outside that span.
 */
#include "controls/framework/lookandfeel/BrushCache.h"

#include <array>

#include "platform/gdi/Gdi.h"

DEFINE_METACLASS(TuiSolidBrushCache)

namespace {
struct TBrushCacheUnit {
  std::unique_ptr<TuiSolidBrushCache> Cache;
  std::unique_ptr<std::array<HBRUSH, 31>> SystemBrushes;
};
TBrushCacheUnit& BrushCacheUnit() {
  static TBrushCacheUnit u;
  return u;
}
}  // namespace

// The arrays get their full length here and are not resized; only the first FDepth entries are
// live.
TuiSolidBrushCache::TuiSolidBrushCache(Integer AMaxDepth)
    : FColors(static_cast<std::size_t>(AMaxDepth)),
      FBrushes(static_cast<std::size_t>(AMaxDepth)),
      FUseCounts(static_cast<std::size_t>(AMaxDepth)),
      FMaxDepth(AMaxDepth),
      FNotifier(std::make_unique<TuiSystemPaletteChangedNotifier>(true)) {
  FNotifier->OnSystemColorsChanged = [this](TObject* Sender) { SystemColorsChanged(Sender); };
}

TuiSolidBrushCache::~TuiSolidBrushCache() {
  // Dropped first, so that no colour-change callback reaches this object while it is torn down.
  FNotifier.reset();
  Clear();
}

void TuiSolidBrushCache::Clear() {
  for (Integer i = 0; i < FDepth; ++i) DeleteObject(FBrushes[static_cast<std::size_t>(i)]);
  FDepth = 0;
}

// 0 means either not cached or cached but not asked for again.
Cardinal TuiSolidBrushCache::UseCount(TColor AColor) const {
  for (Integer i = 0; i < FDepth; ++i)
    if (FColors[static_cast<std::size_t>(i)] == AColor) return FUseCounts[static_cast<std::size_t>(i)];
  return 0;
}

// A returned handle lasts until its colour is evicted or the cache is cleared.
HBRUSH TuiSolidBrushCache::GetBrush(TColor AColor) {
  const auto key = static_cast<std::uint32_t>(AColor);
  auto& system = BrushCacheUnit().SystemBrushes;
  // System colours 0 to 30 (the platform marks them with clSystemColor).
  const auto first = static_cast<std::uint32_t>(clSystemColor);
  if (system && key >= first && key <= first + 30) return (*system)[key - first];
  auto value = [&](Integer i) { return static_cast<std::uint32_t>(FColors[static_cast<std::size_t>(i)]); };
  // Binary search over the cached range; `at` ends where the colour is or belongs.
  Integer at = 0;
  if (FDepth > 0) {
    Integer lo = 0, hi = FDepth - 1;
    while (hi - lo > 1) {
      const Integer mid = (lo + hi) / 2;
      if (value(mid) == key) {
        lo = hi = mid;
        break;
      }
      if (value(mid) < key) lo = mid;
      else hi = mid;
    }
    for (Integer i : {lo, hi})
      if (value(i) == key) {
        ++FUseCounts[static_cast<std::size_t>(i)];
        return FBrushes[static_cast<std::size_t>(i)];
      }
    // With 10, 20 and 30 cached and 25 asked for, lo is 1 and hi is 2, so `at` becomes 2; 40 would
    // give 3, the end.
    at = key <= value(lo) ? lo : key <= value(hi) ? hi : hi + 1;
  }
  auto erase = [](auto& v, Integer i, Integer depth) {
    std::move(v.begin() + i + 1, v.begin() + depth, v.begin() + i);
  };
  auto open = [](auto& v, Integer i, Integer depth) {
    std::move_backward(v.begin() + i, v.begin() + depth, v.begin() + depth + 1);
  };
  if (FDepth == FMaxDepth) {
    Integer victim = 0;
    // The comparison is strict, so on a tie the smallest colour value goes.
    for (Integer i = 1; i < FDepth; ++i)
      if (FUseCounts[static_cast<std::size_t>(i)] < FUseCounts[static_cast<std::size_t>(victim)]) victim = i;
    DeleteObject(FBrushes[static_cast<std::size_t>(victim)]);
    erase(FColors, victim, FDepth);
    erase(FBrushes, victim, FDepth);
    erase(FUseCounts, victim, FDepth);
    --FDepth;
    // Evicting 10 in that example moves 30 to index 1, so 25 now belongs at 1.
    if (victim < at) --at;
  }
  open(FColors, at, FDepth);
  open(FBrushes, at, FDepth);
  open(FUseCounts, at, FDepth);
  HBRUSH brush = CreateSolidBrush(ColorToRGB(AColor));
  FColors[static_cast<std::size_t>(at)] = AColor;
  FBrushes[static_cast<std::size_t>(at)] = brush;
  FUseCounts[static_cast<std::size_t>(at)] = 0;
  ++FDepth;
  return brush;
}

HBRUSH uiSharedSolidBrush(TColor AColor) { return BrushCacheUnit().Cache->GetBrush(AColor); }
TuiSolidBrushCache* uiSharedSolidBrushCache() { return BrushCacheUnit().Cache.get(); }

void InitBrushCacheUnit() {
  auto& u = BrushCacheUnit();
  u.SystemBrushes = std::make_unique<std::array<HBRUSH, 31>>();
  // These handles belong to the system, so DoneBrushCacheUnit drops the table without deleting
  // them.
  for (int i = 0; i < 31; ++i) (*u.SystemBrushes)[static_cast<std::size_t>(i)] = GetSysColorBrush(i);
  u.Cache = std::make_unique<TuiSolidBrushCache>();
}

void DoneBrushCacheUnit() {
  auto& u = BrushCacheUnit();
  u.Cache.reset();
  u.SystemBrushes.reset();
}
