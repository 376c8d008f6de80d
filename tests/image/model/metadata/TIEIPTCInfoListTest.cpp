// IPTC datasets to and from file blocks: both block forms, extended lengths, the record-version
// dataset, and damaged or foreign blocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/model/metadata/TIEIPTCInfoList.h"

namespace {

std::vector<Byte> IPTCInfoListBytes(const std::string& S) { return {S.begin(), S.end()}; }

std::string Text(const TIEIPTCInfoList& L, Integer I) {
  const std::vector<Byte>& b = L.GetBuffer(I);
  return {b.begin(), b.end()};
}

void FillSample(TIEIPTCInfoList& List) {
  List.AddBufferItem(2, 120, "Hello", 5);
  List.AddBufferItem(2, 25, "wheat", 5);
  List.AddBufferItem(2, 25, "kernel", 6);
}

TEST(TIEIPTCInfoList, BareBlockStartsWithRecordVersionAndIsPadded) {
  TIEIPTCInfoList list;
  list.AddBufferItem(2, 120, "Hello", 5);
  std::vector<Byte> block;
  list.SaveToBuffer(block, false);
  const std::vector<Byte> expected = {0x1C, 2, 0, 0, 2, 0, 2, 0x1C, 2, 120, 0, 5, 'H', 'e', 'l', 'l', 'o', 0};
  EXPECT_EQ(block, expected);
}

TEST(TIEIPTCInfoList, PhotoshopBlockCarriesResourceHeaderAndDataSize) {
  TIEIPTCInfoList list;
  list.AddBufferItem(2, 120, "Hello", 5);
  std::vector<Byte> block;
  list.SaveToBuffer(block, true);
  ASSERT_EQ(block.size(), 36u);
  EXPECT_EQ(std::string(block.begin(), block.begin() + 14), std::string("Photoshop 3.0\0", 14));
  EXPECT_EQ(std::string(block.begin() + 14, block.begin() + 20), "8BIM\x04\x04");
  EXPECT_EQ(block[20], 0);
  EXPECT_EQ(block[21], 0);
  EXPECT_EQ((std::vector<Byte>(block.begin() + 22, block.begin() + 26)), (std::vector<Byte>{0, 0, 0, 10}));
  EXPECT_EQ((std::vector<Byte>(block.begin() + 26, block.begin() + 31)), (std::vector<Byte>{0x1C, 2, 120, 0, 5}));

  // An odd block gets a pad byte that the size field does not count.
  list.AddBufferItem(2, 5, "xy", 2);
  list.SaveToBuffer(block, true);
  ASSERT_EQ(block.size(), 26u + 10 + 7 + 1);
  EXPECT_EQ(block[25], 17);
  EXPECT_EQ(block.back(), 0);
}

TEST(TIEIPTCInfoList, EmptyListGivesEmptyBlock) {
  TIEIPTCInfoList list;
  std::vector<Byte> block{1, 2, 3};
  list.SaveToBuffer(block, true);
  EXPECT_TRUE(block.empty());
}

TEST(TIEIPTCInfoList, RoundTripsInBothForms) {
  TIEIPTCInfoList source;
  FillSample(source);
  for (bool photoshop : {true, false}) {
    SCOPED_TRACE(photoshop ? "photoshop" : "bare");
    std::vector<Byte> block;
    source.SaveToBuffer(block, photoshop);
    TIEIPTCInfoList back;
    back.AddBufferItem(9, 9, "old", 3);
    back.LoadFromBuffer(block.data(), Integer(block.size()));
    EXPECT_FALSE(back.UserChanged);
    // The bare form reads its record-version prefix back as a dataset of its own.
    const Integer first = photoshop ? 0 : 1;
    ASSERT_EQ(back.Count(), first + 3);
    if (!photoshop) {
      EXPECT_EQ(back.GetRecordNumber(0), 2);
      EXPECT_EQ(back.GetDataSet(0), 0);
      EXPECT_EQ(back.GetBuffer(0), (std::vector<Byte>{0, 2}));
    }
    for (Integer i = 0; i < 3; ++i) {
      EXPECT_EQ(back.GetRecordNumber(first + i), source.GetRecordNumber(i));
      EXPECT_EQ(back.GetDataSet(first + i), source.GetDataSet(i));
      EXPECT_EQ(back.GetBuffer(first + i), source.GetBuffer(i));
    }
    // Saving what was read does not repeat the record version, and skips empty datasets.
    back.AddBufferItem(2, 80, nullptr, 0);
    std::vector<Byte> again;
    back.SaveToBuffer(again, photoshop);
    EXPECT_EQ(again, block);
  }
}

TEST(TIEIPTCInfoList, LongDatasetUsesExtendedLength) {
  std::vector<Byte> big(40000);
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = Byte(i * 7);
  TIEIPTCInfoList list;
  list.AddBufferItem(2, 202, big.data(), Integer(big.size()));
  std::vector<Byte> block;
  list.SaveToBuffer(block, false);
  ASSERT_EQ(block.size(), 7u + 9 + 40000);
  EXPECT_EQ((std::vector<Byte>(block.begin() + 7, block.begin() + 16)),
            (std::vector<Byte>{0x1C, 2, 202, 0x80, 0x04, 0x00, 0x00, 0x9C, 0x40}));
  TIEIPTCInfoList back;
  back.LoadFromBuffer(block.data(), Integer(block.size()));
  ASSERT_EQ(back.Count(), 2);
  EXPECT_EQ(back.GetBuffer(1), big);
}

TEST(TIEIPTCInfoList, DamagedBlocksKeepCompleteDatasetsOnly) {
  TIEIPTCInfoList sample;
  FillSample(sample);
  std::vector<Byte> block;
  sample.SaveToBuffer(block, false);
  // Every cut inside the last dataset drops it, the earlier ones stay.
  for (std::size_t cut = block.size() - 1; cut > block.size() - 12; --cut) {
    TIEIPTCInfoList back;
    back.LoadFromBuffer(block.data(), Integer(cut));
    EXPECT_EQ(back.Count(), 3) << cut;
  }
  // A stated length far beyond the block, plain and extended.
  const std::vector<Byte> huge = {0x1C, 2, 120, 0x7F, 0xFF, 'a', 'b'};
  const std::vector<Byte> hugeExt = {0x1C, 2, 120, 0x80, 0x04, 0x7F, 0xFF, 0xFF, 0xFF, 'a'};
  const std::vector<Byte> negExt = {0x1C, 2, 120, 0x80, 0x04, 0xFF, 0xFF, 0xFF, 0xFE, 'a', 'b', 'c'};
  const std::vector<Byte> shortExt = {0x1C, 2, 120, 0x80, 0x04, 0x00, 0x00};
  for (const auto* b : {&huge, &hugeExt, &shortExt}) {
    TIEIPTCInfoList back;
    back.LoadFromBuffer(b->data(), Integer(b->size()));
    EXPECT_EQ(back.Count(), 0);
  }
  // A negative extended length counts as its absolute value.
  TIEIPTCInfoList neg;
  neg.LoadFromBuffer(negExt.data(), Integer(negExt.size()));
  ASSERT_EQ(neg.Count(), 1);
  EXPECT_EQ(Text(neg, 0), "ab");
}

TEST(TIEIPTCInfoList, ForeignLeadingBytesAndHeaderWithoutResource) {
  // Leading bytes of another kind are skipped up to the datasets; a run of 0x1C starts at its last.
  const std::vector<Byte> lead = {'x', 'y', 0x1C, 0x1C, 0x1C, 2, 5, 0, 3, 'a', 'b', 'c'};
  TIEIPTCInfoList list;
  list.LoadFromBuffer(lead.data(), Integer(lead.size()));
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.GetDataSet(0), 5);
  EXPECT_EQ(Text(list, 0), "abc");

  // A Photoshop block without an IPTC resource gives nothing, even with dataset-like bytes in it.
  std::vector<Byte> ps = IPTCInfoListBytes(std::string("Photoshop 3.0\0008BIM\x04\x05\0\0\0\0\0\x06", 26));
  ps.insert(ps.end(), {0x1C, 2, 5, 0, 1, 'z'});
  list.LoadFromBuffer(ps.data(), Integer(ps.size()));
  EXPECT_EQ(list.Count(), 0);
  EXPECT_FALSE(list.UserChanged);

  list.LoadFromBuffer(nullptr, 0);
  EXPECT_EQ(list.Count(), 0);
}

}  // namespace
