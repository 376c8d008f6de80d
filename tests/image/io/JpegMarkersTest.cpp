// The metadata blocks put into the JPEG marker list before a save: XMP blocks, and the rules that
// replace, append or delete the IPTC, EXIF and XMP markers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/io/IEJpegMarkers.h"
#include "image/params/IEXmpBlock.h"
#include "image/params/TIOParamsVals.h"

namespace {

// The tests fill a marker list and the metadata values of one parameter object, run the
// preparation, and compare type, bytes and order of the markers that result. The XMP block
// functions are checked on their own first, since the marker tests build their XMP data by hand
// from this identifier. Its length is given because the 29th byte is a null, which a plain C
// string would drop.
const std::string Namespace("http://ns.adobe.com/xap/1.0/\0", 29);

std::string MarkerText(TIEMarkerList& M, Integer I) {
  return {reinterpret_cast<const char*>(M.GetMarkerData(I)), std::size_t(M.GetMarkerLength(I))};
}

void Add(TIEMarkerList& M, Byte Type, const std::string& Data) { M.AddMarker(Type, Data.data(), Word(Data.size())); }

// Copies the bytes, so a snapshot taken before the preparation stays valid when the list changes.
std::vector<std::pair<Byte, std::string>> Snapshot(TIEMarkerList& M) {
  std::vector<std::pair<Byte, std::string>> s;
  for (Integer i = 0; i < M.Count(); ++i) s.emplace_back(M.GetMarkerType(i), MarkerText(M, i));
  return s;
}

// The expected block comes from the list's own serializer, so these tests prove where the block
// goes, not its format.
std::string IptcBlock(const TIEIPTCInfoList& L) {
  std::vector<Byte> b;
  L.SaveToBuffer(b, true);
  return {b.begin(), b.end()};
}

TEST(XmpBlock, SizesAndPacket) {
  TIOParamsVals params;
  std::vector<Byte> block;
  IESaveXMPToBlock(params, block);
  EXPECT_EQ(std::string(block.begin(), block.end()), Namespace);  // 29 bytes
  // The identifier alone is no packet.
  EXPECT_EQ(IEGetXMPPacket(block.data(), Integer(block.size())), nullptr);

  params.XMP_Info = "<x:xmpmeta>k</x:xmpmeta>";
  IESaveXMPToBlock(params, block);
  ASSERT_EQ(block.size(), 29 + params.XMP_Info.size());
  // The packet is a pointer into the block, just past the identifier, so it is valid only as long
  // as the block.
  EXPECT_EQ(IEGetXMPPacket(block.data(), Integer(block.size())), block.data() + 29);

  TIOParamsVals back;
  ASSERT_TRUE(IELoadXMPFromBlock(block.data(), Integer(block.size()), back));
  EXPECT_EQ(back.XMP_Info, params.XMP_Info);

  // Other APP1 data, and a block with no terminator inside it, leave the text alone.
  const std::string exif("Exif\0\0II*\0\x08\0\0\0...........................", 40);
  EXPECT_FALSE(IELoadXMPFromBlock(reinterpret_cast<const Byte*>(exif.data()), Integer(exif.size()), back));
  // The null gives way to X, and at 32 bytes the block is longer than the identifier, so its
  // length cannot be the reason for the refusal.
  std::string unterminated = Namespace.substr(0, 28) + "Xabc";
  EXPECT_EQ(IEGetXMPPacket(reinterpret_cast<const Byte*>(unterminated.data()), Integer(unterminated.size())), nullptr);
  EXPECT_EQ(back.XMP_Info, params.XMP_Info);
}

TEST(IEPrepareJpegMarkers, UserChangedIptcReplacesTheFirstApp13) {
  TIOParamsVals params;
  Add(params.JPEG_Markers, 0xE0, "JFIF");
  Add(params.JPEG_Markers, 0xED, "old one");
  Add(params.JPEG_Markers, 0xED, "old two");
  params.IPTC_Info.AddBufferItem(2, 120, "caption", 7);
  ASSERT_TRUE(params.IPTC_Info.UserChanged);
  IEPrepareJpegMarkers(params);
  auto s = Snapshot(params.JPEG_Markers);
  // Still three: the new block takes the old one's place at index 1, and the second APP13 stays.
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[1].first, 0xED);
  EXPECT_EQ(s[1].second, IptcBlock(params.IPTC_Info));
  EXPECT_EQ(s[2].second, "old two");
}

TEST(IEPrepareJpegMarkers, IptcAppendedWhenNoApp13) {
  TIOParamsVals params;
  Add(params.JPEG_Markers, 0xE0, "JFIF");
  params.IPTC_Info.AddBufferItem(2, 120, "caption", 7);
  IEPrepareJpegMarkers(params);
  auto s = Snapshot(params.JPEG_Markers);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[1], std::make_pair(Byte(0xED), IptcBlock(params.IPTC_Info)));
}

TEST(IEPrepareJpegMarkers, UnchangedIptcGoesInOnlyIntoAnEmptyMarkerList) {
  TIOParamsVals params;
  params.IPTC_Info.AddBufferItem(2, 120, "caption", 7);
  params.IPTC_Info.UserChanged = false;  // as after reading a file
  IEPrepareJpegMarkers(params);
  ASSERT_EQ(params.JPEG_Markers.Count(), 1);
  EXPECT_EQ(params.JPEG_Markers.GetMarkerType(0), 0xED);

  TIOParamsVals kept;
  Add(kept.JPEG_Markers, 0xED, "as read");
  kept.IPTC_Info.AddBufferItem(2, 120, "caption", 7);
  kept.IPTC_Info.UserChanged = false;
  IEPrepareJpegMarkers(kept);
  EXPECT_EQ(Snapshot(kept.JPEG_Markers), (std::vector<std::pair<Byte, std::string>>{{0xED, "as read"}}));
}

TEST(IEPrepareJpegMarkers, ClearedIptcDeletesTheApp13) {
  TIOParamsVals params;
  Add(params.JPEG_Markers, 0xED, "one");
  Add(params.JPEG_Markers, 0xE1, "other");
  // Clearing counts as a change and takes the block out; an empty list with UserChanged false
  // leaves it, as NothingChangesWhenNoRuleApplies shows.
  params.IPTC_Info.Clear();
  IEPrepareJpegMarkers(params);
  EXPECT_EQ(Snapshot(params.JPEG_Markers), (std::vector<std::pair<Byte, std::string>>{{0xE1, "other"}}));
}

TEST(IEPrepareJpegMarkers, XmpReplacesTheFirstXmpApp1AtTheEnd) {
  TIOParamsVals params;
  const std::string oldXmp = Namespace + "old";
  // Longer than the identifier, so only a comparison of the bytes can tell that this APP1 is not
  // XMP.
  Add(params.JPEG_Markers, 0xE1, "not xmp at all, long enough to be looked at");
  Add(params.JPEG_Markers, 0xE1, oldXmp);
  Add(params.JPEG_Markers, 0xE2, "ICC");
  Add(params.JPEG_Markers, 0xE1, Namespace + "second");
  params.XMP_Info = "new";
  IEPrepareJpegMarkers(params);
  auto s = Snapshot(params.JPEG_Markers);
  ASSERT_EQ(s.size(), 4u);
  EXPECT_EQ(s[0].second, "not xmp at all, long enough to be looked at");
  EXPECT_EQ(s[1].second, "ICC");
  // The old block at index 1 is gone and the new one is added last, so the second XMP block moves
  // from index 3 to 2.
  EXPECT_EQ(s[2].second, Namespace + "second");
  EXPECT_EQ(s[3], std::make_pair(Byte(0xE1), Namespace + "new"));
}

TEST(IEPrepareJpegMarkers, NothingChangesWhenNoRuleApplies) {
  TIOParamsVals params;
  Add(params.JPEG_Markers, 0xE1, Namespace + "kept");
  Add(params.JPEG_Markers, 0xED, "kept too");
  Add(params.JPEG_Markers, 0xE1, std::string("Exif\0\0II*\0", 10));
  // XMP_Info is empty here, and that does not delete an XMP marker already in the list.
  const auto before = Snapshot(params.JPEG_Markers);
  params.IPTC_Info.UserChanged = false;
  IEPrepareJpegMarkers(params);
  EXPECT_EQ(Snapshot(params.JPEG_Markers), before);
}

TEST(IEPrepareJpegMarkers, BlockTooLongForAMarkerIsNotCut) {
  TIOParamsVals params;
  Add(params.JPEG_Markers, 0xE1, Namespace + "old");
  // A marker's 16-bit length counts its own two bytes, which leaves 65533 for data. This block
  // needs 29 + 70000 = 70029; cast to a Word that would become 4493 and pass as a short, broken
  // block. The old marker goes and none replaces it.
  params.XMP_Info.assign(70000, 'x');
  IEPrepareJpegMarkers(params);
  EXPECT_EQ(params.JPEG_Markers.Count(), 0);

  std::vector<Byte> big(66000, 'i');
  Add(params.JPEG_Markers, 0xED, "old");
  // Emptied so that only the IPTC rule acts in the second half.
  params.XMP_Info.clear();
  params.IPTC_Info.AddBufferItem(2, 120, big.data(), Integer(big.size()));
  IEPrepareJpegMarkers(params);
  EXPECT_EQ(params.JPEG_Markers.Count(), 0);
}

}  // namespace
