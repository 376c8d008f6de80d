// Why the TIFF and JPEG 2000 readers refuse a damaged file: the reason kept beside the aborting
// flag, with the byte where a cut file ends.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "TiffTestKit.h"
#include "image/codecs/jpeg2000/Jpeg2000Codec.h"
#include "image/codecs/tiff/TiffCodec.h"
#include "image/codecs/tiff/TiffLzw.h"

namespace {

using TReader = std::function<void(TStream&, TIEBitmap&, TIOParamsVals&, TIEIOProgressRec&)>;

struct TRefusal {
  bool Aborted = false;
  TIEAbortReason Reason;
};

TRefusal Refusal(const TBytes& Data, const TReader& Read) {
  TBytes copy = Data;
  TCustomMemoryStream s(copy.data(), static_cast<Int64>(copy.size()));
  TRefusal r;
  TIEAbortFlag aborting;
  TIEIOProgressRec p;
  p.Aborting = &aborting;
  p.Reason = &r.Reason;
  TIEBitmap bmp;
  TIOParamsVals params;
  Read(s, bmp, params, p);
  r.Aborted = aborting;
  return r;
}

void ReadTiffPlain(TStream& S, TIEBitmap& B, TIOParamsVals& P, TIEIOProgressRec& R) { ReadTiffStream(S, B, P, R); }
void ReadTiffThumbnail(TStream& S, TIEBitmap& B, TIOParamsVals& P, TIEIOProgressRec& R) {
  ReadTiffStream(S, B, P, R, {.ThumbnailMode = true});
}
void TiffJpeg2000ReasonReadJ2k(TStream& S, TIEBitmap& B, TIOParamsVals& P, TIEIOProgressRec& R) { ReadJpeg2000Stream(S, B, P, R); }

struct TCase {
  std::string Name;
  TBytes Data;
  TIEAbortKind Kind;
  Int64 At = -1;  // CutShort: where the data end
  TReader Read = ReadTiffPlain;
};

void Check(const std::vector<TCase>& Cases) {
  for (const TCase& c : Cases) {
    SCOPED_TRACE(c.Name);
    const TRefusal r = Refusal(c.Data, c.Read);
    EXPECT_TRUE(r.Aborted);
    EXPECT_EQ(int(r.Reason.Kind), int(c.Kind));
    EXPECT_EQ(r.Reason.At, c.At);
  }
}

TBytes Cut(const TBytes& Data, size_t Keep) { return TBytes(Data.begin(), Data.begin() + std::ptrdiff_t(Keep)); }

// 3 x 2 RGB, one uncompressed strip of 18 bytes.
TTiffMaker Rgb() { return StripImage(3, 2, 3, 8, 2, 1, TBytes(18, 9)); }

TBytes Changed(const std::function<void(TTiffMaker&)>& Change, TTiffMaker M = Rgb()) {
  Change(M);
  return M.Bytes();
}

TEST(ReaderReasons, TiffRefusalsSayWhy) {
  RequireTools({"convert", "tiffcp"});
  TiffInstallLzwCoders();
  TScratchDir dir;
  ASSERT_TRUE(Sh("cd '" + dir.Path() + "' && convert -size 40x30 -seed 3 plasma: -depth 8 src.tif && "
                 "tiffcp -c lzw src.tif lzw.tif && tiffcp -c jpeg src.tif jpeg.tif && convert src.tif a.jpg"));
  const TBytes lzw = ReadFile(dir / "lzw.tif"), jpeg = ReadFile(dir / "jpeg.tif");
  const size_t size = Rgb().Bytes().size();
  // tiffcp writes the directory after the data: cut into the data, the directory is past the end.
  const size_t lzwCut = lzw.size() / 2;

  // The strip moved so that it starts 5 bytes before the end, or past the end.
  const TBytes stripCut = Changed([&](TTiffMaker& m) { m.Long(273, Cardinal(size + 4 - 5)); });
  const TBytes stripPast = Changed([](TTiffMaker& m) { m.Long(273, 0x7FFFFFF0); });
  // An LZW strip whose codes are damaged; a JPEG strip whose scan is not JPEG.
  const TBytes lzwDamaged = StripImage(3, 2, 3, 8, 2, 5, TBytes(18, 0xFF)).Bytes();
  const TBytes jpegDamaged = StripImage(3, 2, 3, 8, 2, 7, TBytes(64, 0x55)).Bytes();
  // Directories: none at the offset, or one that holds no entries.
  TBytes noEntries = {'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  TBytes directoryPast = {'I', 'I', 42, 0, 0, 1, 0, 0};

  // Old-style JPEG: one interchange stream at its offset, cut by the file's end or not JPEG at all.
  const TBytes jfif = ReadFile(dir / "a.jpg");
  auto oldJpeg = [](const TBytes& Stream) {
    TTiffMaker m;
    const Cardinal at = m.Block(Stream);
    m.Long(256, 40), m.Long(257, 30), m.Shorts(258, {8, 8, 8}), m.Short(259, 6), m.Short(262, 6), m.Short(277, 3);
    m.Long(513, at), m.Long(514, Cardinal(Stream.size()));
    return m.Bytes();
  };
  ASSERT_FALSE(Refusal(oldJpeg(jfif), ReadTiffPlain).Aborted);
  const TBytes oldJpegCut = oldJpeg(Cut(jfif, jfif.size() / 2));
  const TTiffMaker tiles = PlanarRgb(true);
  ASSERT_FALSE(Refusal(tiles.Bytes(), ReadTiffPlain).Aborted);

  Check({
      {"not a TIFF", {'X', 'X', 42, 0, 8, 0, 0, 0}, TIEAbortKind::BadHeader},
      {"header cut", {'I', 'I', 42}, TIEAbortKind::CutShort, 3},
      {"tool file cut in its data", Cut(lzw, lzwCut), TIEAbortKind::CutShort, Int64(lzwCut)},
      {"first directory past the end", directoryPast, TIEAbortKind::CutShort, 8},
      {"first directory cut", Cut(Rgb().Bytes(), size - 20), TIEAbortKind::CutShort, Int64(size - 20)},
      {"strip cut by the end", stripCut, TIEAbortKind::CutShort, Int64(size)},
      {"strip past the end", stripPast, TIEAbortKind::CutShort, Int64(size)},
      {"plane tile past the end", Changed([](TTiffMaker& m) { m.Longs(324, {8, 0x7FFFFFF0, 8}); }, tiles),
       TIEAbortKind::CutShort, Int64(tiles.Bytes().size())},
      {"width beyond any data", Changed([](TTiffMaker& m) { m.Long(256, 0x7FFFFFFF); }), TIEAbortKind::SizeBeyondData},
      // Group 4 rows of white take a bit each: 500 bytes fill 1,000,000 x 4000, more pixels than
      // any image may have.
      {"image larger than memory allows", StripImage(1000000, 4000, 1, 1, 0, 4, TBytes(500, 0xFF)).Bytes(),
       TIEAbortKind::TooLarge},
      {"tile wider than any image", Changed([](TTiffMaker& m) { m.Long(322, 0x7FFFFFFF), m.Long(323, 16); }),
       TIEAbortKind::TooLarge},
      {"thumbnail over 400 pixels", Changed([](TTiffMaker& m) { m.Long(256, 401); }), TIEAbortKind::TooLarge, -1,
       ReadTiffThumbnail},
      {"directory without entries", noEntries, TIEAbortKind::BadData},
      {"width 0", Changed([](TTiffMaker& m) { m.Long(256, 0); }), TIEAbortKind::BadData},
      {"strips short of the image", Changed([](TTiffMaker& m) { m.Long(257, 5); }), TIEAbortKind::BadData},
      {"lzw codes damaged", lzwDamaged, TIEAbortKind::BadData},
      {"tile length -1", Changed([](TTiffMaker& m) { m.Long(322, 16), m.Raw(323, 4, 1, 0xFFFFFFFF); }),
       TIEAbortKind::BadData},
      {"plane tiles without counts", Changed([](TTiffMaker& m) { m.Longs(325, {256}); }, tiles), TIEAbortKind::BadData},
      {"unknown compression", Changed([](TTiffMaker& m) { m.Short(259, 34676); }), TIEAbortKind::Unsupported},
      {"samples of differing bits", Changed([](TTiffMaker& m) { m.Shorts(258, {8, 8, 16}); }), TIEAbortKind::Unsupported},
      {"separated colour of one sample", StripImage(3, 2, 1, 8, 5, 1, TBytes(6, 9)).Bytes(), TIEAbortKind::Unsupported},
      // Fax codes give one bit a pixel: tags that say more contradict the coding.
      {"fax-coded colour", StripImage(3, 2, 3, 8, 2, 4, TBytes(18, 9)).Bytes(), TIEAbortKind::BadData},
      {"planes of JPEG tiles", Changed([](TTiffMaker& m) { m.Short(259, 7); }, tiles), TIEAbortKind::Unsupported},
      {"old-style jpeg cut", oldJpegCut, TIEAbortKind::CutShort, Int64(oldJpegCut.size())},
      // A whole block the JPEG decoder refuses holds damaged data.
      {"jpeg strip damaged", jpegDamaged, TIEAbortKind::BadData},
      {"old-style jpeg not jpeg", oldJpeg(TBytes(64, 0x55)), TIEAbortKind::BadData},
  });
  // The JPEG file these damaged strips stand beside reads whole.
  EXPECT_FALSE(Refusal(jpeg, ReadTiffPlain).Aborted);
}

// A code stream's image and tile size segment: the grid's width and height after the markers.
void SetGrid(TBytes& CodeStream, Cardinal Width, Cardinal Height) {
  for (const size_t at : {size_t(8), size_t(24)}) {
    for (int i = 0; i < 4; ++i) CodeStream[at + i] = Byte(Width >> (24 - 8 * i));
    for (int i = 0; i < 4; ++i) CodeStream[at + 4 + i] = Byte(Height >> (24 - 8 * i));
  }
}

TEST(ReaderReasons, Jpeg2000RefusalsSayWhy) {
  RequireTools({"convert", "opj_compress"});
  TScratchDir dir;
  ASSERT_TRUE(Sh("cd '" + dir.Path() + "' && convert -size 64x48 -seed 2 plasma: -depth 8 s.ppm && "
                 "opj_compress -i s.ppm -o s.jp2 && opj_compress -i s.ppm -o s.j2k && "
                 "head -c 15360 /dev/urandom > five.raw && opj_compress -F 48,64,5,8,u -i five.raw -o five.j2k > /dev/null"));
  const TBytes jp2 = ReadFile(dir / "s.jp2"), j2k = ReadFile(dir / "s.j2k");
  ASSERT_FALSE(Refusal(jp2, TiffJpeg2000ReasonReadJ2k).Aborted);
  ASSERT_FALSE(Refusal(j2k, TiffJpeg2000ReasonReadJ2k).Aborted);
  TBytes huge = j2k;
  SetGrid(huge, 0x10000, 0x10000);
  TBytes damaged = j2k;
  // The component count of the size segment.
  damaged[40] = 0, damaged[41] = 0;
  const size_t half = j2k.size() / 2, jp2Half = jp2.size() / 2;
  std::vector<TCase> cases = {
      {"no signature", TBytes(16, 'x'), TIEAbortKind::BadHeader},
      {"code stream cut in its data", Cut(j2k, half), TIEAbortKind::CutShort, Int64(half)},
      {"jp2 cut in its data", Cut(jp2, jp2Half), TIEAbortKind::CutShort, Int64(jp2Half)},
      {"jp2 cut in its header", Cut(jp2, 60), TIEAbortKind::CutShort, 60},
      {"grid larger than memory allows", huge, TIEAbortKind::TooLarge},
      {"size segment damaged", damaged, TIEAbortKind::DecoderFailed},
      {"five components", ReadFile(dir / "five.j2k"), TIEAbortKind::Unsupported},
  };
  for (TCase& c : cases) c.Read = TiffJpeg2000ReasonReadJ2k;
  Check(cases);
}

}  // namespace
