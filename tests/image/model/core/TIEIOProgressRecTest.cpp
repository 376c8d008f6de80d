// The progress record as codecs use it: reports through the method when set, truncated row
// percentages, and the aborting flag shared with the component.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "image/model/core/TIEIOProgressRec.h"
#include "platform/rtl/Object.h"

TEST(IEIOProgressRec, ReportsTruncatedPercentsAndSharesTheFlag) {
  TObject sender;
  std::vector<std::pair<TObject*, Integer>> calls;
  TIEAbortFlag aborting;
  TIEIOProgressRec rec;
  rec.Report(5);  // no method: nothing happens
  EXPECT_FALSE(rec.IsAborting());
  rec.Abort();  // no flag: nothing happens

  rec.ProgressMethod = [&](TObject* s, Integer per) { calls.emplace_back(s, per); };
  rec.Sender = &sender;
  rec.Aborting = &aborting;
  rec.RowStep = 100.0 / 3;  // three rows
  for (rec.Counter = 1; rec.Counter <= 3; ++rec.Counter) rec.ReportRows();
  EXPECT_EQ(calls, (std::vector<std::pair<TObject*, Integer>>{{&sender, 33}, {&sender, 66}, {&sender, 100}}));

  EXPECT_FALSE(rec.IsAborting());
  aborting = true;  // set from outside (Esc)
  EXPECT_TRUE(rec.IsAborting());
  aborting = false;
  rec.Abort();  // a codec reporting failure
  EXPECT_TRUE(aborting);
}
