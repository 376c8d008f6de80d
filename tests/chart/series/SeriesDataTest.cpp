// The points a series keeps with its form ("Data"): blobs built and parsed by Python's struct as
// an independent reader and writer, and damaged blobs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FormText.h"
#include "chart/series/ChartSeries.h"
#include "chart/base/PlotConst.h"
#include "chart/series/SeriesMarks.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/MemoryStream.h"
#include "tests/image/model/PythonOracle.h"

namespace {

// The bytes are copied out before M goes, because Memory() points into the stream's own buffer.
// The vector can then be compared whole with another blob.
std::vector<unsigned char> SeriesDataWritten(TChartSeries& S) {
  TMemoryStream M;
  S.WriteData(&M);
  const auto* P = static_cast<const unsigned char*>(M.Memory());
  return std::vector<unsigned char>(P, P + M.Size());
}

// WriteBuffer leaves the position at the end, so without SetPosition(0) ReadData would start where
// there are no bytes. An EReadError passes straight through to the caller.
void ReadInto(TChartSeries& S, const std::vector<unsigned char>& Blob) {
  TMemoryStream M;
  M.WriteBuffer(Blob.data(), Integer(Blob.size()));
  M.SetPosition(0);
  S.ReadData(&M);
}

// A blob made by Python: Script builds the bytes in "out" (struct is imported).
std::vector<unsigned char> PythonBlob(const std::string& Script) {
  // Script must leave its bytes in "out". It runs between the import and the closing write, and
  // sys is not imported here, so it has to come from RunPython.
  return RunPython("import struct\nout = b''\n" + Script + "\nopen(sys.argv[2], 'wb').write(out)", {});
}

// What Python's struct reads from a blob, printed as text.
std::string PythonParse(const std::vector<unsigned char>& Blob, const std::string& Script) {
  // Script finds the blob in "data" and appends strings to "res"; they come back joined by single
  // spaces, which the expected text must match exactly.
  const auto Out = RunPython("import struct\nres = []\n" + Script + "\nopen(sys.argv[2], 'w').write(' '.join(res))", Blob);
  return std::string(Out.begin(), Out.end());
}

}  // namespace

TEST(ChartSeriesData, SequentialPositionsWithoutColoursOrLabelsStoreFlagsZeroAndOnlyValues) {
  TChartSeries S(nullptr);
  for (double V : {2.5, -1.0, 7.0}) S.AddValue(V);
  // '<' means little-endian without padding, so the blob is 1 + 4 + 3 * 8 = 29 bytes. The
  // positions 0, 1, 2 equal the indexes and are left out.
  EXPECT_EQ(SeriesDataWritten(S), PythonBlob("out = struct.pack('<Bi3d', 0, 3, 2.5, -1.0, 7.0)"));

  TChartSeries Back(nullptr);
  ReadInto(Back, SeriesDataWritten(S));
  ASSERT_EQ(Back.PointCount(), 3);
  // The blob holds no positions, so the reader makes this one from the index.
  EXPECT_EQ(Back.XValues()->Value(2), 2);
  EXPECT_EQ(Back.YValues()->Value(1), -1.0);
  EXPECT_TRUE(Back.HasOwnData);
  EXPECT_FALSE(Back.HasColorList());
  EXPECT_EQ(Back.LabelCount(), 0);
}

TEST(ChartSeriesData, PositionsColoursLabelsAndMarkPositionsAsPythonWritesAndReadsThem) {
  PlotAssignMessages();
  TChartSeries S(nullptr);
  S.SetAutomaticColor(0x00FF00);
  // 255 is the longest label the single length byte can describe.
  const std::string Long(255, 'x');
  S.AddPoint(1.5, 10, "first", 0x0000FF);
  S.AddPoint(4, 20, "", clDefault);
  S.AddPoint(9, 30, Long, 0xFF0000);
  TSeriesMarkPosition P;
  P.ArrowStart = {1, 2};
  P.KeepArrowStart = true;
  P.ArrowEnd = {3, 4};
  P.UserPlaced = true;
  P.Height = 5;
  P.TopLeft = {-6, 7};
  P.Width = 8;
  // Only point 1 gets a position. Points 0 and 2 still need a mark record each, written as zeros,
  // to keep the records in step.
  S.Marks()->Positions().StorePosition(1, P);

  // A record is 21 bytes (two doubles, colour, length byte), the label and 34 bytes of mark
  // fields. With labels of 5, 0 and 255 bytes the blob is 5 + 3 * 55 + 260 = 430 bytes, and the
  // final True shows that none are left over.
  const auto Blob = SeriesDataWritten(S);
  // Python reads the records back: flags 15, every field at its place.
  const std::string Parsed = PythonParse(Blob, R"(
flags, count = struct.unpack_from('<Bi', data, 0)
res += [str(flags), str(count)]
o = 5
for i in range(count):
    pos, val, col, n = struct.unpack_from('<ddiB', data, o); o += 21
    label = data[o:o + n].decode('cp1251'); o += n
    mark = struct.unpack_from('<ii?ii?iiii', data, o); o += 34
    res += ['%g/%g/%x/%d/%s' % (pos, val, col & 0xffffffff, n, label[:5]), ','.join(str(int(v)) for v in mark)]
res.append(str(o == len(data))))");
  // clDefault is stored as itself (20000000), not as the automatic colour set above. The mark
  // fields run arrow start, keep flag, arrow end, placed flag, height, top left, width.
  EXPECT_EQ(Parsed,
            "15 3 1.5/10/ff/5/first 0,0,0,0,0,0,0,0,0,0 4/20/20000000/0/ 1,2,1,3,4,1,5,-6,7,8 "
            "9/30/ff0000/255/xxxxx 0,0,0,0,0,0,0,0,0,0 True");

  // A horizontal series reads the same blob with X and Y exchanged; the marks come back.
  TChartSeries H(nullptr);
  H.SetHorizontal();
  ReadInto(H, Blob);
  ASSERT_EQ(H.PointCount(), 3);
  EXPECT_EQ(H.XValues()->Value(0), 10);
  EXPECT_EQ(H.YValues()->Value(0), 1.5);
  EXPECT_EQ(H.Label(2), Long);
  EXPECT_EQ(H.StoredPointColor(2), 0xFF0000);
  EXPECT_EQ(H.StoredPointColor(1), clDefault);
  ASSERT_NE(H.Marks()->Positions().Get(1), nullptr);
  EXPECT_EQ(H.Marks()->Positions().Get(1)->TopLeft.x, -6);
  EXPECT_TRUE(H.Marks()->Positions().Get(1)->UserPlaced);
  // Writing exchanges X and Y once more, so the bytes agree only if both directions swap alike.
  EXPECT_EQ(SeriesDataWritten(H), Blob) << "written again byte for byte";
}

TEST(ChartSeriesData, ALabelLongerThan255BytesKeepsItsFirst255) {
  TChartSeries S(nullptr);
  // The text has 304 bytes, more than the length byte can hold, so the tail is lost.
  S.AddValue(1, std::string(300, 'a') + "tail");
  TChartSeries Back(nullptr);
  ReadInto(Back, SeriesDataWritten(S));
  EXPECT_EQ(Back.Label(0), std::string(255, 'a'));
}

TEST(ChartSeriesData, DamagedBlobsFailCleanly) {
  PlotAssignMessages();
  struct Case {
    const char* Name;
    const char* Script;
    bool Cleared;  // the count passed its check, so the old points were already gone
  };
  // The first three fail in the header: a million points against 16 bytes, a count below zero, and
  // no bytes for the count. In the last, 21 bytes follow the header, enough for two points of at
  // least 9 each, so reading starts and fails at a label of 200 bytes with 12 left.
  const Case Cases[] = {
      {"count beyond the bytes", "out = struct.pack('<Bi2d', 0, 1000000, 1.0, 2.0)", false},
      {"negative count", "out = struct.pack('<Bi', 0, -5)", false},
      {"no count", "out = struct.pack('<B', 4)", false},
      {"label cut short", "out = struct.pack('<BidB', 4, 2, 1.0, 200) + b'abc' + struct.pack('<dB', 2.0, 0)", true},
  };
  for (const Case& C : Cases) {
    TChartSeries S(nullptr);
    // This earlier point shows whether the failure came before or after the clearing.
    S.AddValue(42);
    EXPECT_THROW(ReadInto(S, PythonBlob(C.Script)), EReadError) << C.Name;
    // A count left above 0 would keep the series updating, and its dependents would hear nothing
    // more.
    EXPECT_EQ(S.UpdateCount, 0) << C.Name << ": the update ends on the way out";
    EXPECT_EQ(S.PointCount(), C.Cleared ? 0 : 1) << C.Name;
    if (!C.Cleared) { EXPECT_EQ(S.YValues()->Value(0), 42) << C.Name << ": nothing cleared"; }
  }
}

TEST(ChartSeriesData, FormsKeepIdentifierStyleAndDataOnlyWhenThereIsSomething) {
  TChartSeries S(nullptr);
  S.SetName("S");
  std::string Stored = Text(&S);
  EXPECT_EQ(Stored.find("Identifier"), std::string::npos) << Stored;
  EXPECT_EQ(Stored.find("Style"), std::string::npos) << Stored;
  EXPECT_EQ(Stored.find("Data"), std::string::npos) << Stored;

  S.Identifier = "id-7";
  // The set is stored as a number with one bit per element: 1 + 32 = 33.
  S.Style = TSeriesStyle{tssBit0, tssBit5};
  S.AddValue(3);
  S.HasOwnData = true;
  Stored = Text(&S);
  EXPECT_NE(Stored.find("Identifier = 'id-7'"), std::string::npos) << Stored;
  EXPECT_NE(Stored.find("Style = 33"), std::string::npos) << Stored;
  EXPECT_NE(Stored.find("Data = {"), std::string::npos) << Stored;
  // This outranks HasOwnData. Stored was taken before it was set, so the text read back below
  // still has the point.
  S.NeverStoreData = true;
  EXPECT_EQ(Text(&S).find("Data"), std::string::npos);

  TChartSeries Back(nullptr);
  Back.SetName("S");
  Read(&Back, Stored);
  EXPECT_EQ(Back.Identifier, "id-7");
  EXPECT_TRUE(Back.Style.Contains(tssBit5));
  EXPECT_FALSE(Back.Style.Contains(tssBit1));
  ASSERT_EQ(Back.PointCount(), 1);
  EXPECT_EQ(Back.YValues()->Value(0), 3);
}

TEST(ChartSeriesData, MarkItemsFromTheFormSurviveClearingThePoints) {
  TChartSeries S(nullptr);
  S.SetName("S");
  // Asking for item 1 of an empty list makes item 0 as well, which is why two items come back and
  // the first has the default colour.
  TMarksItem* Item = S.Marks()->Items().Item(1);
  Item->SetColor(clRed);
  Item->Text()->Add("hi");
  const std::string Stored = Text(&S);
  EXPECT_NE(Stored.find("Marks.Items = {"), std::string::npos) << Stored;

  TChartSeries Back(nullptr);
  Back.SetName("S");
  Read(&Back, Stored);
  TMarksItems& Items = Back.Marks()->Items();
  ASSERT_EQ(Items.Count(), 2);
  EXPECT_TRUE(Items.LoadedFromForm);
  EXPECT_EQ(Items.Item(1)->GetColor(), clRed);
  EXPECT_EQ(Items.Item(1)->Text()->Strings(0), "hi");
  EXPECT_EQ(Items.Item(0)->GetColor(), clInfoBk);
  // ItemFor gives a point's own item if there is one, otherwise the marks themselves, as the last
  // check shows.
  EXPECT_EQ(Back.Marks()->ItemFor(1), Items.Item(1));
  Back.AddValue(1);
  Back.ClearPoints();
  EXPECT_EQ(Items.Count(), 2) << "items the form gave stay with the marks";
  // S has the same items but made in code, so LoadedFromForm is not set and ClearPoints drops
  // them.
  S.AddValue(1);
  S.ClearPoints();
  EXPECT_EQ(S.Marks()->Items().Count(), 0) << "items made at run time go with the points";
  EXPECT_EQ(S.Marks()->ItemFor(1), S.Marks());
}
