// The face families offered to choose from.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Text.h"

namespace {

// Collects the families that EnumFontFamiliesA reports and checks their order-free properties:
// presence, uniqueness, pitch and early stop. A test passes a Seen through the LPARAM, Collect
// fills it one face per call, and the return value of Collect decides whether the enumeration goes
// on. Names and FixedPitch grow together, so one index fits both.
struct Seen {
  std::vector<std::string> Names;
  std::vector<bool> FixedPitch;
  // The count of names cannot equal -1, so the default lets the enumeration run to its end.
  int StopAfter = -1;
};

int Collect(const LOGFONTA* lf, const TEXTMETRICA* tm, DWORD type, LPARAM data) {
  auto* seen = reinterpret_cast<Seen*>(data);
  EXPECT_EQ(type, TRUETYPE_FONTTYPE);
  EXPECT_EQ(lf->lfWeight, FW_NORMAL);
  EXPECT_GT(tm->tmHeight, 0);
  seen->Names.emplace_back(lf->lfFaceName);
  // The flag is inverted in GDI: a set TMPF_FIXED_PITCH bit means variable pitch.
  seen->FixedPitch.push_back((tm->tmPitchAndFamily & TMPF_FIXED_PITCH) == 0);
  // Zero stops the enumeration. The 7 is an arbitrary nonzero value that the tests expect back
  // from EnumFontFamiliesA.
  return static_cast<int>(seen->Names.size()) == seen->StopAfter ? 0 : 7;
}

bool Has(const Seen& s, const std::string& name) {
  return std::find(s.Names.begin(), s.Names.end(), name) != s.Names.end();
}

}  // namespace

TEST(FontEnum, ClassicNamesThenInstalledFamiliesEachOnce) {
  Seen all;
  EXPECT_EQ(EnumFontFamiliesA(nullptr, nullptr, Collect, reinterpret_cast<LPARAM>(&all)), 7);
  for (const char* classic : {"Arial", "MS Sans Serif", "Times New Roman", "Courier New", "Tahoma"})
    EXPECT_TRUE(Has(all, classic)) << classic;
  EXPECT_FALSE(Has(all, "MS Shell Dlg"));  // an alias, no face of its own
  EXPECT_TRUE(Has(all, "Liberation Sans"));
  EXPECT_TRUE(Has(all, "Liberation Mono"));
  std::set<std::string> lower;
  for (std::string n : all.Names) {
    // Names differing just in case count as duplicates.
    for (auto& c : n) c = char(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_TRUE(lower.insert(n).second) << n;
  }
  // The metrics come from the face the name realizes as: the mono faces have fixed pitch.
  const auto at = [&](const std::string& n) {
    // The name must be in the list; a missing one would index past the end.
    return all.FixedPitch[static_cast<std::size_t>(std::find(all.Names.begin(), all.Names.end(), n) - all.Names.begin())];
  };
  EXPECT_TRUE(at("Courier New"));
  EXPECT_TRUE(at("Liberation Mono"));
  EXPECT_FALSE(at("Arial"));
  EXPECT_FALSE(at("Times New Roman"));
}

TEST(FontEnum, OneFamilyAndEarlyStop) {
  Seen one;
  EnumFontFamiliesA(nullptr, "courier new", Collect, reinterpret_cast<LPARAM>(&one));
  EXPECT_EQ(one.Names, std::vector<std::string>{"Courier New"});
  Seen none;
  // With no match the callback does not run, and the result is 0.
  EXPECT_EQ(EnumFontFamiliesA(nullptr, "No Such Face 123", Collect, reinterpret_cast<LPARAM>(&none)), 0);
  EXPECT_TRUE(none.Names.empty());
  Seen stopped;
  stopped.StopAfter = 3;
  EXPECT_EQ(EnumFontFamiliesA(nullptr, nullptr, Collect, reinterpret_cast<LPARAM>(&stopped)), 0);
  EXPECT_EQ(stopped.Names.size(), 3u);
}
