// An image index past a file's images has one answer on every road the component loads by, walked
// from the format table: "no image", the image left as it was, or (a format of one image, which
// takes no index) the image of index 0. Files of several different images (TIFF pages, GIF frames,
// icons, cursors, DCX pages, video frames) show a reader that gives another page for it (the last
// one) or leaves the image as it was with no word. A format added with no file here fails.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "EveryReaderFixture.h"
#include "image/io/IEFormatDescriptor.h"
#include "image/io/TIEImageIO.h"
#include "platform/forms/Metafile.h"
#include "platform/rtl/FileStream.h"
#include "support/DngFiles.h"
#include "support/ImagePixels.h"
#include "tests/platform/gdi/WmfBuilder.h"

namespace {

class IndexPastTheImagesTest : public TEveryReaderTest {
 protected:
  // The file of each format the component loads: several images that differ where the format
  // holds several. Its path.
  std::string Sample(TIEFileFormatCode Code) {
    const std::map<TIEFileFormatCode, std::function<std::string()>> makers = {
        {ioTIFF, Run("convert -size 8x6 xc:red a.tif && convert -size 9x5 xc:lime b.tif && tiffcp a.tif b.tif s.tif", "s.tif")},
        {ioGIF, Run("convert -delay 10 -size 8x6 xc:red -size 8x6 xc:blue -loop 0 s.gif", "s.gif")},
        {ioJPEG, Run("convert -size 8x6 xc:red s.jpg", "s.jpg")},
        {ioPCX, Run("convert -size 8x6 xc:red s.pcx", "s.pcx")},
        {ioBMP, Run("convert -size 8x6 xc:red s.bmp", "s.bmp")},
        {ioICO, Run("convert -size 16x16 xc:red -size 32x32 xc:blue s.ico", "s.ico")},
        {ioCUR, [this] {
           // ImageMagick's cursor file: an icon file whose type says cursor.
           EXPECT_TRUE(Corpus.Run("convert -size 16x16 xc:red -size 32x32 xc:blue c.ico"));
           std::vector<Byte> b = Corpus.ReadFile("c.ico");
           b[2] = 2;
           Corpus.WriteFile("s.cur", b);
           return Corpus.Path("s.cur");
         }},
        {ioPNG, Run("convert -size 8x6 xc:red s.png", "s.png")},
        {ioWMF, [this] {
           WmfBuilder w;
           w.Rec(0x020B, {0, 0}).Rec(0x020C, {6, 8}).Rec(0x041B, {4, 6, 1, 1});
           Corpus.WriteFile("s.wmf", w.Build());
           return Corpus.Path("s.wmf");
         }},
        {ioEMF, [this] {
           TMetafile mf;
           mf.SetWidth(8);
           mf.SetHeight(6);
           {
             TMetafileCanvas c(&mf, nullptr);
             c.Rectangle(1, 1, 6, 4);
           }
           TFileStream f(Corpus.Path("s.emf"), fmCreate);
           mf.SaveToStream(&f);
           return Corpus.Path("s.emf");
         }},
        {ioTGA, Run("convert -size 8x6 xc:red s.tga", "s.tga")},
        {ioPXM, Run("convert -size 8x6 xc:red s.ppm", "s.ppm")},
        {ioWBMP, Run("convert -size 8x6 xc:white s.wbmp", "s.wbmp")},
        {ioJP2, Run("convert -size 8x6 xc:red s.ppm && opj_compress -i s.ppm -o s.jp2 -n 1 >/dev/null", "s.jp2")},
        {ioJ2K, Run("convert -size 8x6 xc:red s.ppm && opj_compress -i s.ppm -o s.j2k -n 1 >/dev/null", "s.j2k")},
        {ioDCX, Run("convert -size 8x6 xc:red -size 9x5 xc:blue s.dcx", "s.dcx")},
        {ioRAW, [this] {
           Corpus.WriteFile("s.dng", MakeDng({}));
           return Corpus.CopyAs("s.dng", "s.raw");
         }},
        {ioPSD, Run("convert -size 8x6 xc:red s.psd", "s.psd")},
        {ioAVI, Run("ffmpeg -v error -y -f lavfi -i testsrc=size=16x12:rate=2 -frames:v 2 -c:v rawvideo -pix_fmt bgr24 s.avi",
                    "s.avi")},
    };
    const auto maker = makers.find(Code);
    if (maker == makers.end()) return "";
    return maker->second();
  }

 private:
  std::function<std::string()> Run(const char* Command, const char* Name) {
    return [this, Command, Name] {
      EXPECT_TRUE(Corpus.Run(Command)) << Command;
      return Corpus.Path(Name);
    };
  }
};

// The image as its size and colours; a 3 x 2 picture of one colour stands for "as it was".
struct TLoaded {
  bool Failed = false;
  TIEAbortKind Kind = TIEAbortKind::None;
  Integer Width = 0, Height = 0;
  TBytes Pixels;
  bool operator==(const TLoaded&) const = default;
};

TLoaded Loaded(TIEImageIO& IO) {
  TIEBitmap& image = *IO.TargetImage();
  return {IO.Aborting, IO.AbortReason.Kind, image.GetWidth(), image.GetHeight(), image.IsEmpty() ? TBytes{} : ImageRGB(image)};
}

void Untouched(TIEImageIO& IO) {
  IO.TargetImage()->Allocate(3, 2, ie24RGB);
  IO.TargetImage()->Fill(0x123456);
}

TEST_F(IndexPastTheImagesTest, EveryRoadSaysNoImageOrGivesTheOnlyImage) {
  RequireTools({"convert", "tiffcp", "opj_compress", "ffmpeg"});
  int formats = 0, paged = 0;
  for (const TIEFormatDescriptor& d : IEFormatDescriptors()) {
    // Every format whose loads make the component's image: a reader's, or a load of its own.
    if ((!d.Reader && !d.OwnFileLoad) || d.IntoView) continue;
    SCOPED_TRACE("format " + std::to_string(d.Code));
    const std::string path = Sample(d.Code);
    ASSERT_FALSE(path.empty()) << "no file of a format the component loads";
    ++formats;
    const auto load = [&](Integer Index, bool ByStream) {
      TIEImageIO io(nullptr);
      Untouched(io);
      io.IOParams().SetImageIndex(Index);
      if (ByStream) {
        TFileStream file(path, fmOpenRead);
        io.LoadFromStreamFormat(file, d.Code);
      } else {
        try {
          // A format of its own file load is reached by the file's extension.
          if (d.OwnFileLoad) io.LoadFromFile(path);
          else io.LoadFromFileFormat(path, d.Code);
        } catch (const Exception&) {
          ADD_FAILURE() << "raised";
        }
      }
      return Loaded(io);
    };
    for (const bool byStream : {false, true}) {
      if (byStream && (d.StreamLoad == TIEStreamLoad::None || d.OwnFileLoad)) continue;
      SCOPED_TRACE(byStream ? "by stream" : "by file");
      const TLoaded first = load(0, byStream), second = load(1, byStream);
      ASSERT_FALSE(first.Failed) << int(first.Kind);
      if (!second.Failed && second != first) ++paged;
      for (const Integer past : {1000, -1}) {
        SCOPED_TRACE("index " + std::to_string(past));
        const TLoaded loaded = load(past, byStream);
        if (loaded.Failed) {
          EXPECT_EQ(int(loaded.Kind), int(TIEAbortKind::NoImage));
          EXPECT_EQ(std::make_pair(loaded.Width, loaded.Height), std::make_pair(3, 2)) << "the image as it was";
        } else {
          EXPECT_TRUE(loaded == first) << "another image than the only one: " << loaded.Width << " x " << loaded.Height;
        }
      }
    }
  }
  EXPECT_GE(formats, 19);
  // The files of several images hold different ones (TIFF, GIF, ICO, CUR, DCX by file and stream;
  // video frames by file).
  EXPECT_EQ(paged, 11);
}

}  // namespace
