// The registry of file formats: the built-in table in its order, the lookups and their edge cases,
// registration of external formats and the start-up step.
#include <gtest/gtest.h>

#include "image/io/IEFormatRegistry.h"
#include "image/io/ImageIOUnit.h"

namespace {

// Checks the process-wide table of file formats through its free functions: counts, access by
// index, and lookups by code and by extension. The fixture builds the table before each of its
// tests and frees it afterwards, so records that one test adds or removes do not reach the next.
// The built-in records are compared first, then the lookups that read them, then changes made by
// registering and unregistering. The last test does without the fixture, because it drives
// building and freeing through the start-up list itself.
class FormatRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { BuildFormatRegistry(); }
  void TearDown() override { FreeFormatRegistry(); }
};

// One row of the expected table; rows are compared with the registry by position, so their order
// counts as much as their contents.
struct TExpectedRecord {
  TIEFileFormatCode Code;
  const char* FullName;
  const char* Extensions;
  Word DialogPage;
};

TEST_F(FormatRegistryTest, BuiltInTableInRegistrationOrder) {
  // Position is not code minus one: code 16 stands between 12 and 13, at index 12, and code 13
  // follows at index 13.
  const TExpectedRecord expected[] = {
      {1, "Tagged Image Format", "TIF;TIFF;FAX;G3N;G3F;XIF", 0x0008},
      {2, "CompuServe Graphic Interchange Format", "GIF", 0x0010},
      {3, "JPEG Image", "JPG;JPEG;JPE;JIF", 0x0004},
      {4, "PaintBrush", "PCX", 0x0040},
      {5, "Windows Bitmap", "BMP;DIB;RLE", 0x0020},
      {6, "Windows Icon", "ICO", 0},
      {7, "Windows Cursor", "CUR", 0},
      {8, "Portable Network Graphics", "PNG", 0x0080},
      {9, "Windows Metafile", "WMF", 0},
      {10, "Enhanced Windows Metafile", "EMF", 0},
      {11, "Targa Bitmap", "TGA;TARGA;VDA;ICB;VST;PIX", 0x0100},
      {12, "Portable Pixmap, GrayMap, BitMap", "PXM;PPM;PGM;PBM", 0},
      {16, "Wireless Bitmap", "WBMP", 0},
      {13, "JPEG2000", "JP2", 0x0200},
      {14, "JPEG2000 Code Stream", "J2K;JPC;J2C", 0x0200},
      {17, "PostScript Level 2", "PS;EPS", 0},
      {18, "Adobe PDF", "PDF", 0},
      {19, "Multipage PCX", "DCX", 0},
      {20, "Camera RAW", "CRW;CR2;NEF;RAW;PEF;RAF;X3F;BAY;ORF;SRF;MRW;DCR;SR2", 0},
      {24, "Photoshop PSD", "PSD", 0},
      {25, "Vectorial objects", "IEV", 0},
      {26, "Layers", "LYR", 0},
      {27, "Layers and objects", "ALL", 0},
  };
  // Stops the test on a different count, since the loop below uses the registry's count to index
  // the expected rows.
  ASSERT_EQ(FormatRecordCount(), Integer(std::size(expected)));
  for (Integer i = 0; i < FormatRecordCount(); ++i) {
    SCOPED_TRACE(i);
    const TIEFormatRecord* r = FormatRecordAt(i);
    EXPECT_EQ(r->FileType, expected[i].Code);
    EXPECT_EQ(r->FullName, expected[i].FullName);
    EXPECT_EQ(r->Extensions, expected[i].Extensions);
    EXPECT_EQ(r->DialogPage, expected[i].DialogPage);
    EXPECT_TRUE(r->InternalFormat);
    // Built-in formats are recognised by the detection's own tests, never through the record.
    EXPECT_FALSE(r->TryFunction);
  }
  // No record for AVI, raw pixel data and the unused codes.
  for (TIEFileFormatCode code : {0, 15, 21, 22, 23, 28}) EXPECT_EQ(FindFormatRecord(code), nullptr) << code;
}

// An empty handler marks a direction that a format lacks, and the test for readable extensions
// further down gives false for eps and pdf accordingly.
TEST_F(FormatRegistryTest, HandlersOnlyWhereACodecCanDoTheWork) {
  // Write-only and read-only formats never get the missing direction.
  EXPECT_FALSE(FindFormatRecord(ioPS)->ReadFunction);
  EXPECT_FALSE(FindFormatRecord(ioPDF)->ReadFunction);
  EXPECT_FALSE(FindFormatRecord(ioCUR)->WriteFunction);
  EXPECT_FALSE(FindFormatRecord(ioWMF)->WriteFunction);
  EXPECT_FALSE(FindFormatRecord(ioEMF)->WriteFunction);
  EXPECT_FALSE(FindFormatRecord(ioRAW)->WriteFunction);
  // The codecs that exist are reachable through their records.
  for (TIEFileFormatCode code : {ioGIF, ioJPEG, ioBMP, ioPNG, ioPXM, ioWBMP}) {
    EXPECT_TRUE(FindFormatRecord(code)->ReadFunction) << code;
    EXPECT_TRUE(FindFormatRecord(code)->WriteFunction) << code;
  }
}

TEST_F(FormatRegistryTest, ExtensionsOfARecord) {
  // Six extensions make 0 to 5 the valid indexes; 6 and -1 give an empty string instead of an
  // error.
  EXPECT_EQ(FormatExtensionCount(ioTIFF), 6);
  EXPECT_EQ(FormatExtension(ioTIFF, 0), "TIF");
  EXPECT_EQ(FormatExtension(ioTIFF, 5), "XIF");
  EXPECT_EQ(FormatExtension(ioTIFF, 6), "");
  EXPECT_EQ(FormatExtension(ioTIFF, -1), "");
  EXPECT_EQ(FormatExtensionCount(ioRAW), 13);
  EXPECT_EQ(FormatExtension(ioRAW, 12), "SR2");
  // A code without a record behaves like one with an empty list of extensions.
  EXPECT_EQ(FormatExtensionCount(ioAVI), 0);
  EXPECT_EQ(FormatExtension(ioAVI, 0), "");
}

TEST_F(FormatRegistryTest, FindFormatByExtension) {
  // Case is ignored and one leading dot is dropped, so "..jpg" finds nothing. An entry must match
  // whole: "jp" is no prefix match, and "tif;tiff" is not found although the TIFF list contains
  // that very text.
  const struct {
    const char* Ext;
    TIEFileFormatCode Code;
  } cases[] = {
      {".JPG", ioJPEG}, {"jpg", ioJPEG}, {"JPG", ioJPEG}, {".jPeG", ioJPEG}, {"tiff", ioTIFF}, {".xif", ioTIFF},
      {"dib", ioBMP},   {"pix", ioTGA},  {"pgm", ioPXM},  {"j2c", ioJ2K},    {"eps", ioPS},    {"sr2", ioRAW},
      {"all", ioALL},   {"", 0},         {".", 0},        {"..jpg", 0},      {"jp", 0},        {"avi", 0},
      {"tif;tiff", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Ext);
    const TIEFormatRecord* r = FindFormatByExtension(c.Ext);
    // A null record counts as code 0, which lets one expected value check both lookups.
    EXPECT_EQ(r ? r->FileType : 0, c.Code);
    EXPECT_EQ(FormatFromExtension(c.Ext), c.Code);
  }
}

TEST_F(FormatRegistryTest, IsReadableFileExtensionLooksOnlyAtTheName) {
  // The file does not exist: only the extension's record is asked.
  EXPECT_TRUE(IsReadableFileExtension("/no/such/dir/a.bmp"));
  EXPECT_TRUE(IsReadableFileExtension("a.PGM"));
  EXPECT_TRUE(IsReadableFileExtension("a.wbmp"));
  EXPECT_FALSE(IsReadableFileExtension("a.eps"));  // write only
  EXPECT_FALSE(IsReadableFileExtension("a.pdf"));
  EXPECT_FALSE(IsReadableFileExtension("a"));
  EXPECT_FALSE(IsReadableFileExtension("a.avi"));
  // A dot in a folder's name gives the file no extension.
  EXPECT_FALSE(IsReadableFileExtension("dir.bmp/a"));
}

TEST_F(FormatRegistryTest, RegisterAndUnregisterExternalFormats) {
  TIEFormatRecord r;
  r.FileType = 100;
  r.FullName = std::string(100, 'd');
  // 104 characters in all; cut to 80, the list still begins with the whole entry XYZ, which the
  // lookups below need.
  r.Extensions = "XYZ;" + std::string(100, 'E');
  r.ReadFunction = [](TStream&, TIEBitmap&, TIOParamsVals&, bool, TIEIOProgressRec&) {};
  const Integer index = RegisterFormat(r);
  // The index returned is zero-based: the 23 built-in records take 0 to 22.
  EXPECT_EQ(index, 23);
  TIEFormatRecord* stored = FindFormatRecord(100);
  ASSERT_NE(stored, nullptr);
  EXPECT_NE(stored, &r);  // a copy
  EXPECT_EQ(stored->FullName.size(), 80u);
  EXPECT_EQ(stored->Extensions.size(), 80u);
  EXPECT_FALSE(stored->InternalFormat);
  EXPECT_EQ(FormatFromExtension("xyz"), 100);
  EXPECT_TRUE(IsReadableFileExtension("f.XYZ"));

  // A second record with an extension already taken is found only after the first.
  TIEFormatRecord second;
  second.FileType = 101;
  second.Extensions = "BMP;QQQ";
  RegisterFormat(second);
  EXPECT_EQ(FormatFromExtension("bmp"), ioBMP);
  EXPECT_EQ(FormatFromExtension("qqq"), 101);

  // Unregistering removes the first record with the code only.
  TIEFormatRecord twin = second;
  // Shares code 101 but has its own extension, which shows which of the two records was removed.
  twin.Extensions = "TWN";
  RegisterFormat(twin);
  UnregisterFormat(101);
  EXPECT_EQ(FormatFromExtension("qqq"), 0);
  EXPECT_EQ(FormatFromExtension("twn"), 101);
  UnregisterFormat(999);  // nothing
  // 23 built-in records and three registered make 26, less the one removed; the unknown code 999
  // changed nothing.
  EXPECT_EQ(FormatRecordCount(), 25);
  UnregisterFormat(ioBMP);
  // The other record that listed BMP went with the first removal of 101, so nothing takes over the
  // extension.
  EXPECT_EQ(FormatFromExtension("bmp"), 0);
}

TEST(ImageIOUnitTest, StartUpBuildsTheRegistryAndShutDownFreesIt) {
  // Starts from an empty registry, so the 23 records counted below can only come from the start-up
  // step.
  FreeFormatRegistry();
  {
    TStartupList units{ImageIOUnit};
    units.Initialize();
    EXPECT_EQ(FormatRecordCount(), 23);
    // Building again starts from an empty registry.
    BuildFormatRegistry();
    EXPECT_EQ(FormatRecordCount(), 23);
    units.Finalize();
    EXPECT_EQ(FormatRecordCount(), 0);
    // After the shutdown a lookup gives null, also for an extension that was built in.
    EXPECT_EQ(FindFormatByExtension("jpg"), nullptr);
  }
}

}  // namespace
