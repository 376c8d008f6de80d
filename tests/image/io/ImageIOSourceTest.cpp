// The image exported as source text, each kind read back by an independent tool where one exists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IOFileChecks.h"
#include "image/io/IEFormatRegistry.h"
#include "platform/rtl/MemoryStream.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"

namespace {

// Codes for two formats that exist only in these tests; the fixture registers them, and their
// writers decide exactly how many bytes an export has to turn into text.
constexpr TIEFileFormatCode ioRedBytes = 301;
constexpr TIEFileFormatCode ioNothing = 302;

// Exports run against a format registry extended with two test formats, and each test writes into
// its own scratch directory. The expected text can then be written out by hand instead of
// depending on a real encoder's output.
class ImageIOSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildFormatRegistry();
    // The red bytes of the first row: an encoding of a chosen length.
    TIEFormatRecord red;
    red.FileType = ioRedBytes;
    red.FullName = "Red bytes";
    red.Extensions = "RED";
    // Emits one byte per pixel of row 0 and ignores the other rows, so an image of width 3 encodes
    // to exactly 3 bytes, the red values from left to right.
    red.WriteFunction = [](TStream& S, TIEBitmap& B, TIOParamsVals&, TIEIOProgressRec&) {
      for (Integer x = 0; x < B.GetWidth(); ++x) {
        const Byte v = B.GetPixelRGB(x, 0).rgbtRed;
        S.WriteBuffer(&v, 1);
      }
    };
    RegisterFormat(red);
    // The copy keeps red's full name; the code, the extension and the writer are replaced. Its
    // writer puts out no bytes, which is how a test gets an encoding of length zero.
    TIEFormatRecord nothing = red;
    nothing.FileType = ioNothing;
    nothing.Extensions = "NIL";
    nothing.WriteFunction = [](TStream&, TIEBitmap&, TIOParamsVals&, TIEIOProgressRec&) {};
    RegisterFormat(nothing);
  }
  // The registry is not a member of the fixture, so it is built again here rather than left
  // holding the two test formats for whichever test runs next.
  void TearDown() override { BuildFormatRegistry(); }

  // Name: the file name with its first "." made "_".
  static std::string SourceName(std::string Path) {
    // The search covers the whole path, directories included, and changes only the first dot
    // found. Path must contain one, since the result of find is used as an index without a check.
    Path[Path.find('.')] = '_';
    return Path;
  }
  // Saves the image straight to memory to get the bytes that the source text has to reproduce.
  // Call it with the same component and unchanged image as the export, or the two encodings cannot
  // be compared. The bytes are copied out because the stream ends with this function.
  std::vector<Byte> Encoded(TIEImageIO& IO, TIEFileFormatCode Format) {
    TMemoryStream m;
    IO.SaveToStream(m, Format);
    const Byte* p = static_cast<const Byte*>(m.Memory());
    return std::vector<Byte>(p, p + m.Size());
  }
  TScratchDir Dir;
};

// Makes a one-row image whose ioRedBytes encoding is Reds itself. Red is the last member of the
// triple, after blue and green.
void RedRow(TIEBitmap& B, const std::vector<Byte>& Reds) {
  B.Allocate(static_cast<Integer>(Reds.size()), 1, ie24RGB);
  for (std::size_t x = 0; x < Reds.size(); ++x) B.SetPixel24(Integer(x), 0, TIERGBTriple{0, 0, Reds[x]});
}

TEST_F(ImageIOSourceTest, ConstantDeclaration) {
  TIEImageIO io(nullptr);
  RedRow(*io.TargetImage(), {0x01, 0xAB, 0x0F});
  const std::string path = Dir / "pic.inc";
  io.SaveToFileAsSource(path, ioRedBytes, 0);
  EXPECT_FALSE(io.Aborting);
  EXPECT_EQ(io.IOParams().FileName, path);
  const std::string n = SourceName(path);
  // The identifier is built from the full path, not just the file name. Three bytes give a size of
  // 3, and the array bound refers to the size constant instead of repeating the number.
  EXPECT_EQ(ReadText(path), "const\n  " + n + "_Size = 3;\n  " + n + " : array [0.." + n +
                                "_Size-1] of byte = (\n    $01,$AB,$0F);\n");

  // 30 bytes: a line is written once the collected text passes 70 characters (18 items of 4).
  std::vector<Byte> reds(30);
  // The product wraps at 256, so the values stay in byte range while still differing from their
  // neighbours.
  for (std::size_t i = 0; i < reds.size(); ++i) reds[i] = Byte(i * 9);
  RedRow(*io.TargetImage(), reds);
  io.SaveToFileAsSource(path, ioRedBytes, 0);
  std::string items;
  // Builds the first line's items by hand, high nibble first. After 17 items the text has 68
  // characters, which does not pass 70; the 18th brings it to 72 and the line is written.
  for (std::size_t i = 0; i < 18; ++i) items += "$" + std::string(1, "0123456789ABCDEF"[reds[i] >> 4]) +
                                                std::string(1, "0123456789ABCDEF"[reds[i] & 15]) + ",";
  const std::string text = ReadText(path);
  // The 4 skips the searched text itself, so body is the first character of the first data line.
  // The indent of 4 is not part of the 72 counted characters.
  const std::size_t body = text.find("= (\n") + 4;
  EXPECT_EQ(text.substr(body, 4 + items.size() + 1), "    " + items + "\n");
  EXPECT_EQ(text.substr(text.size() - 7), ",$05);\n");  // 29 * 9 = 261 -> $05
}

TEST_F(ImageIOSourceTest, CListCompilesToTheEncodedBytes) {
  RequireTools({"cc"});
  TIEImageIO io(nullptr);
  FillTestImage(*io.TargetImage(), 23, 17, 4);
  const std::vector<Byte> png = Encoded(io, ioPNG);
  ASSERT_GT(png.size(), 100u);
  const std::string path = Dir / "list.txt";
  io.SaveToFileAsSource(path, ioPNG, 1);
  EXPECT_FALSE(io.Aborting);
  const std::string text = ReadText(path);
  const std::size_t eol = text.find('\n');
  // The escaped literal stands for two backslashes, which do not start a comment in C. This line
  // is therefore cut off before the rest is included in the array initialiser.
  EXPECT_EQ(text.substr(0, eol), "\\\\ Size=" + std::to_string(png.size()));
  WriteFile(Dir / "body.inc", text.data() + eol + 1, text.size() - eol - 1);
  const std::string program =
      "#include <stdio.h>\nstatic const unsigned char d[] = {\n#include \"body.inc\"\n};\n"
      "int main(void) { fwrite(d, 1, sizeof d, stdout); return 0; }\n";
  WriteFile(Dir / "dump.c", program.data(), program.size());
  ASSERT_TRUE(Sh("cd " + Dir.Path() + " && cc -o dump dump.c && ./dump > dumped.bin"));
  // The compiled program prints its array, so equality here covers the value, order and number of
  // the items as a C compiler understands them.
  EXPECT_EQ(ReadFile(Dir / "dumped.bin"), png);
  // No line runs far past the limit: the collected text is written once it passes 70.
  for (std::size_t at = eol + 1, next; at < text.size(); at = next + 1) {
    next = text.find('\n', at);
    EXPECT_LE(next - at, 75u);
  }
}

TEST_F(ImageIOSourceTest, Base64DecodesToTheEncodedBytes) {
  RequireTools({"base64"});
  TIEImageIO io(nullptr);
  FillTestImage(*io.TargetImage(), 31, 9, 2);
  const std::vector<Byte> bmp = Encoded(io, ioBMP);
  const std::string path = Dir / "b64.txt";
  io.SaveToFileAsSource(path, ioBMP, 2);
  EXPECT_FALSE(io.Aborting);
  ASSERT_TRUE(Sh("base64 -d " + path + " > " + Dir / "decoded.bin"));
  EXPECT_EQ(ReadFile(Dir / "decoded.bin"), bmp);
  const std::string text = ReadText(path);
  // A full line of 76 characters carries 57 bytes, as 4 characters stand for 3 bytes. The bitmap
  // is larger than that, so the first line must be a full one.
  EXPECT_EQ(text.find('\n'), 76u);
}

TEST_F(ImageIOSourceTest, CharacterPictureOfAGreyRamp) {
  TIEImageIO io(nullptr);
  TIEBitmap& b = *io.TargetImage();
  b.Allocate(256, 2, ie24RGB);
  for (Integer v = 0; v < 256; ++v) {
    b.SetPixel24(v, 0, TIERGBTriple{Byte(v), Byte(v), Byte(v)});
    // Red, green and blue alone weigh 21, 71 and 8 of 100.
    b.SetPixel24(v, 1, v < 3 ? TIERGBTriple{Byte(v == 2 ? 255 : 0), Byte(v == 1 ? 255 : 0), Byte(v == 0 ? 255 : 0)}
                             : TIERGBTriple{0, 0, 0});
  }
  const std::string path = Dir / "pic.txt";
  io.SaveToFileAsSource(path, ioBMP, 3);
  EXPECT_FALSE(io.Aborting);
  const std::string text = ReadText(path);
  // Each of the two rows takes 256 characters and a line break, so the second row starts at index
  // 257.
  ASSERT_EQ(text.size(), 2u * 257u);
  const std::string chars = "W@#*+:., ";
  for (Integer v = 0; v < 256; ++v) {
    SCOPED_TRACE(v);
    // Nine levels share the range: 28 * 9 / 255 is 0 and 29 * 9 / 255 is 1. Only white reaches 9,
    // and the minimum brings it back to 8, the last character.
    EXPECT_EQ(text[std::size_t(v)], chars[std::size_t(std::min(v * 9 / 255, 8))]);
  }
  EXPECT_EQ(text.substr(0, 1), "W");
  EXPECT_EQ(text.substr(28, 2), "W@");   // 28 the last of level 0
  EXPECT_EQ(text.substr(226, 2), ", ");  // 227 the first of level 8
  EXPECT_EQ(text[255], ' ');             // white: the blank
  // Red 255 -> 53 (@), green 255 -> 181 (.), blue 255 -> 20 (W), black.
  EXPECT_EQ(text.substr(257, 4), "@.WW");

  // Only ie24RGB images have a picture.
  b.ConvertTo(ie8g);
  // The earlier export left a full picture at this path, so the empty text also shows that a
  // refused export clears the old content.
  io.SaveToFileAsSource(path, ioBMP, 3);
  EXPECT_TRUE(io.Aborting);
  EXPECT_EQ(ReadText(path), "");
}

TEST_F(ImageIOSourceTest, NothingToWriteLeavesAnEmptyFileAndTellsIt) {
  TIEImageIO io(nullptr);
  FillTestImage(*io.TargetImage(), 4, 4, 0);
  const std::string path = Dir / "x.inc";
  struct Case {
    TIEFileFormatCode Format;
    Integer Kind;
  } cases[] = {{ioNothing, 0}, {ioNothing, 1}, {ioNothing, 2}, {ioWMF, 0}, {ioPNG, 4}, {ioPNG, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Format) + " kind " + std::to_string(c.Kind));
    // The old content and the cleared flag make both checks meaningful: the export itself must
    // empty the file and set Aborting, whatever the previous case left behind.
    WriteFile(path, "old", 3);
    io.Aborting = false;
    io.SaveToFileAsSource(path, c.Format, c.Kind);
    EXPECT_TRUE(io.Aborting);
    EXPECT_EQ(ReadText(path), "");
  }
}

}  // namespace
