// ICC profiles as files carry them: the copyright and description texts read from the tag table,
// and profiles cut short or lying about their tags, which must not read past the bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/model/pixels/IEColorSpaces.h"
#include "image/model/metadata/TIEICC.h"

namespace {

void PutBE(std::vector<Byte>& D, std::size_t At, Cardinal V) {
  D[At] = Byte(V >> 24);
  D[At + 1] = Byte(V >> 16);
  D[At + 2] = Byte(V >> 8);
  D[At + 3] = Byte(V);
}

struct TTag {
  std::string Signature;
  std::string Body;  // the tag's data as stored
};

// A 128-byte header, the tag count, the table and the tags' data one after another.
std::vector<Byte> Profile(const std::vector<TTag>& Tags) {
  std::vector<Byte> d(132 + 12 * Tags.size());
  PutBE(d, 128, Cardinal(Tags.size()));
  for (std::size_t i = 0; i < Tags.size(); ++i) {
    const std::size_t entry = 132 + 12 * i;
    std::copy(Tags[i].Signature.begin(), Tags[i].Signature.end(), d.begin() + std::ptrdiff_t(entry));
    PutBE(d, entry + 4, Cardinal(d.size()));
    PutBE(d, entry + 8, Cardinal(Tags[i].Body.size()));
    d.insert(d.end(), Tags[i].Body.begin(), Tags[i].Body.end());
  }
  PutBE(d, 0, Cardinal(d.size()));
  return d;
}

TTag Cprt(const std::string& Text) { return {"cprt", std::string("text\0\0\0\0", 8) + Text + '\0'}; }
TTag Desc(const std::string& Text) {
  return {"desc", std::string("desc\0\0\0\0", 8) + std::string("\0\0\0", 3) + char(Text.size() + 1) + Text + '\0'};
}

struct TTexts {
  AnsiString RightsNotice, Description;
};
TTexts Loaded(const std::vector<Byte>& D) {
  TIEICC icc;
  icc.LoadFromBuffer(D.data(), Integer(D.size()));
  return {icc.RightsNotice, icc.Description};
}

TEST(IccProfile, TagTextsFromTheTable) {
  const std::vector<Byte> d = Profile({Desc("Scanner RGB"), {"wtpt", std::string(20, 'x')}, Cprt("No copyright"),
                                       Cprt("Grain Lab 2026")});
  TIEICC icc;
  icc.LoadFromBuffer(d.data(), Integer(d.size()));
  EXPECT_EQ(icc.Description, "Scanner RGB");
  EXPECT_EQ(icc.RightsNotice, "Grain Lab 2026");  // a later tag replaces the earlier text
  EXPECT_FALSE(icc.IsValid());                    // no colour management here: never open
  EXPECT_EQ(icc.ProfileSize(), Integer(d.size()));
  TIEICC copy;
  copy.Assign(&icc);
  EXPECT_EQ(copy.Description, "Scanner RGB");
  icc.Free();
  EXPECT_EQ(icc.ProfileSize(), 0);
}

TEST(IccProfile, DamagedTablesStopInsideTheProfile) {
  const std::vector<Byte> good = Profile({Cprt("(c) lab"), Desc("grey")});
  // Cut at every length: never a text that does not lie whole inside the bytes.
  for (std::size_t n = 0; n <= good.size(); ++n) {
    const TTexts icc = Loaded(std::vector<Byte>(good.begin(), good.begin() + std::ptrdiff_t(n)));
    EXPECT_TRUE(icc.RightsNotice.empty() || icc.RightsNotice == "(c) lab") << n;
    EXPECT_EQ(icc.Description.empty(), n < good.size()) << n;
  }
  struct Case {
    const char* Name;
    std::size_t At;
    Cardinal Value;
    const char* Rights;
  };
  const Case cases[] = {
      {"tag count 5000", 128, 5000, ""},
      {"negative tag count", 128, 0x80000000u, ""},
      {"tag count past the table", 128, 40, "(c) lab"},
      {"offset past the end", 132 + 4, 0x7FFFFFF0, ""},
      {"offset plus size past the end", 132 + 8, Cardinal(good.size()), ""},
      {"negative size", 132 + 8, 0xFFFFFFFF, ""},
  };
  for (const Case& c : cases) {
    std::vector<Byte> d = good;
    PutBE(d, c.At, c.Value);
    const TTexts icc = Loaded(d);
    EXPECT_EQ(icc.RightsNotice, c.Rights) << c.Name;
  }
  // A text without its zero before the profile's end gives nothing.
  std::vector<Byte> open = Profile({Cprt("unterminated")});
  open.pop_back();
  PutBE(open, 132 + 8, Cardinal(open.size() - 156));
  EXPECT_EQ(Loaded(open).RightsNotice, "");
}

TEST(IccProfile, PowerDouble) {
  struct Case {
    double Base, Exponent, Result;
  };
  for (const Case& c : {Case{0, 0, 1}, Case{0, -2, 0}, Case{0, 3, 0}, Case{2, -2, 0.25}, Case{4, 0.5, 2},
                        Case{3, 5, 243}, Case{2, -3, 0.125}, Case{1.5, 2, 2.25}, Case{10, -1, 0.1}})
    EXPECT_DOUBLE_EQ(IEPowerDouble(c.Base, c.Exponent), c.Result) << c.Base << " ^ " << c.Exponent;
}

}  // namespace
