// PSD files with layers through the I/O component: ImageMagick's files loaded into an image view,
// each layer against ImageMagick's own extraction of it, and a view's layers saved and read back by
// ImageMagick.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "IOFileChecks.h"
#include "image/io/IEFormatRegistry.h"
#include "image/view/TIEImageView.h"
#include "platform/rtl/MemoryStream.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"
#include "tests/image/viewbase/TestView.h"

namespace {

// The alpha bytes of an image, rows top-down; 255 everywhere without an alpha channel.
TBytes AlphaBytes(TIEBitmap& Bitmap) {
  TBytes out;
  for (Integer y = 0; y < Bitmap.GetHeight(); ++y)
    for (Integer x = 0; x < Bitmap.GetWidth(); ++x)
      out.push_back(Bitmap.HasAlphaChannel() ? Bitmap.GetAlpha(x, y) : 255);
  return out;
}

// ImageMagick's alpha of one image of a file, as grey bytes.
TBytes MagickAlpha(const std::string& Image, const std::string& Out) {
  if (!Sh("convert '" + Image + "' -alpha extract -depth 8 gray:'" + Out + "'")) return {};
  return ReadFile(Out);
}

// Width, height, page offset and label, as ImageMagick's identify gives them.
std::string MagickGeometry(const std::string& Image) {
  return ShOutput("identify -format '%w %h %X %Y %l' '" + Image + "'");
}

std::string Signed(Integer V) { return (V < 0 ? "" : "+") + std::to_string(V); }

std::string Geometry(TIEBitmap& Bitmap, Integer X, Integer Y, const AnsiString& Name) {
  return std::to_string(Bitmap.GetWidth()) + " " + std::to_string(Bitmap.GetHeight()) + " " + Signed(X) + " " +
         Signed(Y) + " " + Name;
}

class ImageIOPsdTest : public ViewHostTest {
 protected:
  void SetUp() override {
    ViewHostTest::SetUp();
    BuildFormatRegistry();
    // Four pictures: a 21 x 13 plasma, another, an 8 x 6 one and a 7 x 5 one with an alpha ramp, all
    // true colour (ImageMagick cannot read back its PSD of a palette picture among others).
    ASSERT_TRUE(Sh("cd '" + Dir.Path() +
                   "' && convert -size 21x13 -seed 5 plasma: -depth 8 a.png && "
                   "convert -size 21x13 -seed 6 plasma: -depth 8 b.png && "
                   "convert -size 8x6 -seed 7 plasma: -depth 8 PNG24:c.png && "
                   "convert -size 7x5 -seed 8 plasma: -alpha set -channel A -fx 'i/7+j/10' +channel -depth 8 "
                   "PNG32:d.png"));
  }
  // A PSD of ImageMagick from the pictures; the first image is its merged image.
  std::string MakePsd(const std::string& Name, const std::string& Images) {
    const std::string path = Dir / Name;
    EXPECT_TRUE(Sh("cd '" + Dir.Path() + "' && convert " + Images + " -depth 8 -compress RLE '" + path + "'"));
    return path;
  }
  // File layer I (from 1) against view layer L: pixels, alpha, size, place and name.
  void ExpectLayer(TIEImageView& View, Integer L, const std::string& File, Integer I) {
    SCOPED_TRACE("file layer " + std::to_string(I));
    TIELayer& layer = *View.GetLayer(L);
    const std::string image = File + "[" + std::to_string(I) + "]";
    EXPECT_EQ(Geometry(*layer.Bitmap, layer.PosX, layer.PosY, layer.Name), MagickGeometry(image));
    EXPECT_TRUE(SameRGB(MagickRGB(image), ImageRGB(*layer.Bitmap), layer.Bitmap->GetWidth()));
    EXPECT_EQ(AlphaBytes(*layer.Bitmap), MagickAlpha(image, Dir / ("alpha" + std::to_string(I))));
    EXPECT_TRUE(layer.Visible);
    EXPECT_EQ(layer.Transparency, 255);
    EXPECT_FALSE(layer.IsMask);
  }
  TScratchDir Dir;
};

struct TLayeredCase {
  const char* Name;
  const char* Images;
  Integer FileLayers;
  bool FirstAway;  // the first layer lies away from (0, 0)
};

const TLayeredCase LayeredCases[] = {
    {"first at the corner", "a.png b.png \\( c.png -repage +5+4 \\) \\( d.png -repage -3+9 \\)", 3, false},
    {"first away from the corner", "a.png \\( c.png -repage +4+2 \\) b.png \\( d.png -repage +16+10 \\)", 3, true},
};

TEST_F(ImageIOPsdTest, LayersGoIntoTheViewAsImageMagickExtractsThem) {
  for (const TLayeredCase& c : LayeredCases) {
    for (bool fromStream : {false, true}) {
      SCOPED_TRACE(std::string(c.Name) + (fromStream ? " stream" : " file"));
      const std::string file = MakePsd("x.psd", c.Images);
      auto* view = MakeView<TIEImageView>();
      FillTestImage(*view->GetIEBitmap(), 30, 20, 1);
      // Layers the view had before go.
      view->LayersAdd();
      view->LayersAdd();
      TIEImageIO io(nullptr);
      io.SetAttachedIEImage(view);
      io.IOParams().PSD_LoadLayers = true;
      TFinishCount finish;
      finish.Watch(io);
      if (fromStream) {
        TMemoryStream s;
        s.LoadFromFile(file);
        io.LoadFromStream(s);
      } else {
        io.LoadFromFile(file);
      }
      EXPECT_FALSE(io.Aborting);
      EXPECT_EQ(finish.Count, 1);
      EXPECT_EQ(io.IOParams().FileType, ioPSD);
      const Integer first = c.FirstAway ? 1 : 0;
      ASSERT_EQ(view->GetLayersCount(), first + c.FileLayers);
      for (Integer i = 0; i < c.FileLayers; ++i) ExpectLayer(*view, first + i, file, i + 1);
      if (c.FirstAway) {
        // A transparent layer of the image's size, locked, keeps the positions counting from the corner.
        TIELayer& blank = *view->GetLayer(0);
        EXPECT_EQ(Geometry(*blank.Bitmap, blank.PosX, blank.PosY, ""), "21 13 +0 +0 ");
        EXPECT_EQ(blank.Bitmap->GetPixelFormat(), ie24RGB);
        EXPECT_EQ(AlphaBytes(*blank.Bitmap), TBytes(21 * 13, 0));
        EXPECT_TRUE(blank.Locked);
        EXPECT_TRUE(blank.Visible);
      } else {
        EXPECT_FALSE(view->GetLayer(0)->Locked);
      }
      // The component follows the view to its last layer.
      EXPECT_EQ(view->LayersCurrent(), view->GetLayersCount() - 1);
      EXPECT_EQ(io.TargetImage(), view->GetLayer(view->LayersCurrent())->Bitmap);
    }
  }
}

TEST_F(ImageIOPsdTest, KeptLayersStayUnderTheFileLayers) {
  for (const TLayeredCase& c : LayeredCases) {
    SCOPED_TRACE(c.Name);
    const std::string file = MakePsd("x.psd", c.Images);
    auto* view = MakeView<TIEImageView>();
    FillTestImage(*view->GetIEBitmap(), 30, 20, 1);
    TIEBitmap before;
    before.Assign(*view->GetIEBitmap());
    TIEImageIO io(nullptr);
    io.SetAttachedIEImage(view);
    io.IOParams().PSD_LoadLayers = true;
    io.IOParams().PSD_ReplaceLayers = false;
    io.LoadFromFilePSD(file);
    EXPECT_FALSE(io.Aborting);
    const Integer first = 1 + (c.FirstAway ? 1 : 0);
    ASSERT_EQ(view->GetLayersCount(), first + c.FileLayers);
    EXPECT_TRUE(SameRGB(ImageRGB(before), ImageRGB(*view->GetLayer(0)->Bitmap), 30));
    if (c.FirstAway) { EXPECT_TRUE(view->GetLayer(1)->Locked); }
    for (Integer i = 0; i < c.FileLayers; ++i) ExpectLayer(*view, first + i, file, i + 1);
  }
}

// Without a view to take them the layers are not read, and the image is the merged one.
TEST_F(ImageIOPsdTest, LayersAskedForWithoutAViewGiveTheMergedImage) {
  const std::string file = MakePsd("x.psd", LayeredCases[0].Images);
  TIEImageIO io(nullptr);
  io.IOParams().PSD_LoadLayers = true;
  io.LoadFromFile(file);
  EXPECT_FALSE(io.Aborting);
  EXPECT_TRUE(SameRGB(MagickRGB(file + "[0]"), ImageRGB(*io.TargetImage()), 21));
}

// A file of one layer gives the image that layer's alpha where the layer lies on it, and 0 where it
// does not; the layer's place comes from the file and may lie partly or wholly outside, or far away.
TEST_F(ImageIOPsdTest, OneLayersAlphaIsPlacedWhereTheLayerLies) {
  const char* const offsets[] = {"+0+0", "+2+1",          "-2-1",          "+4-3",         "+7+0",
                                 "-7+2", "+2+5", "+2147483000+3", "-2147483000+3", "+1-2147483000"};
  const TBytes picture = MagickRGB(Dir / "d.png");
  for (const char* offset : offsets) {
    SCOPED_TRACE(offset);
    const std::string file = MakePsd("s.psd", std::string("d.png -repage ") + offset);
    const TBytes layerAlpha = MagickAlpha(file + "[1]", Dir / "layer.alpha");
    ASSERT_EQ(layerAlpha.size(), 35u);
    long long px = 0, py = 0;
    ASSERT_EQ(std::sscanf(ShOutput("identify -format '%X %Y' '" + file + "[1]'").c_str(), "%lld %lld", &px, &py), 2);
    TBytes expected(35, 0);
    for (long long y = 0; y < 5; ++y)
      for (long long x = 0; x < 7; ++x)
        if (x - px >= 0 && x - px < 7 && y - py >= 0 && y - py < 5)
          expected[y * 7 + x] = layerAlpha[(y - py) * 7 + (x - px)];
    for (bool withView : {false, true}) {
      SCOPED_TRACE(withView ? "view" : "own image");
      TIEImageIO io(nullptr);
      if (withView) io.SetAttachedIEImage(MakeView<TIEImageView>());
      io.LoadFromFile(file);
      ASSERT_FALSE(io.Aborting);
      TIEBitmap& image = *io.TargetImage();
      ASSERT_EQ(image.GetWidth(), 7);
      ASSERT_EQ(image.GetHeight(), 5);
      // ImageMagick reads a merged image with alpha as if blended on white: the picture is the reference.
      EXPECT_TRUE(SameRGB(picture, ImageRGB(image), 7));
      EXPECT_EQ(AlphaBytes(image), expected);
    }
  }
}

TEST_F(ImageIOPsdTest, ViewLayersSavedAreReadByImageMagick) {
  auto* view = MakeView<TIEImageView>();
  FillTestImage(*view->GetIEBitmap(), 20, 14, 2);
  view->GetLayer(0)->Name = "ground";
  view->LayersAdd();
  TIELayer& second = *view->GetLayer(1);
  FillTestImage(*second.Bitmap, 8, 6, 3);
  for (Integer y = 0; y < 6; ++y)
    for (Integer x = 0; x < 8; ++x) second.Bitmap->SetAlpha(x, y, static_cast<Byte>(x * 30 + y * 5));
  second.PosX = 4;
  second.PosY = 3;
  second.Name = "second";
  view->LayersAdd();
  // Shown at twice its size: written at the shown size.
  TIELayer& third = *view->GetLayer(2);
  FillTestImage(*third.Bitmap, 5, 4, 4);
  third.PosX = 9;
  third.PosY = 5;
  third.Width = 10;
  third.Height = 8;
  third.Name = "third";
  TIEBitmap merged;
  view->LayersDrawTo(&merged);

  TIEImageIO io(nullptr);
  io.SetAttachedIEImage(view);
  const std::string file = Dir / "y.psd";
  io.SaveToFile(file);
  ASSERT_FALSE(io.Aborting);
  EXPECT_EQ(ShOutput("identify -format '%w %h %X %Y %l;' '" + file + "'"),
            "20 14 +0 +0 ;20 14 +0 +0 ground;8 6 +4 +3 second;10 8 +9 +5 third;");
  EXPECT_TRUE(SameRGB(MagickRGB(file + "[0]"), ImageRGB(merged), 20));
  EXPECT_EQ(third.Bitmap->GetWidth(), 10) << "the layer was resampled to its shown size";
  for (Integer i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    TIEBitmap& b = *view->GetLayer(i)->Bitmap;
    const std::string image = file + "[" + std::to_string(i + 1) + "]";
    EXPECT_TRUE(SameRGB(MagickRGB(image), ImageRGB(b), b.GetWidth()));
    EXPECT_EQ(MagickAlpha(image, Dir / "alpha"), AlphaBytes(b));
  }

  // The general stream save writes the same file.
  TMemoryStream s;
  io.SaveToStream(s, ioPSD);
  ASSERT_FALSE(io.Aborting);
  const TBytes bytes(static_cast<const Byte*>(s.Memory()), static_cast<const Byte*>(s.Memory()) + s.Size());
  EXPECT_EQ(bytes, ReadFile(file));
}

}  // namespace

namespace {

// A file cut short anywhere fails the load cleanly, and what was read of it still shows in the view;
// a cut in the merged image, which the layered load does not read, loses nothing.
TEST_F(ImageIOPsdTest, CutFilesFailCleanly) {
  const TBytes whole = ReadFile(MakePsd("x.psd", LayeredCases[1].Images));
  Integer failed = 0;
  for (size_t cut = 30; cut < whole.size(); cut += 97) {
    SCOPED_TRACE(cut);
    auto* view = MakeView<TIEImageView>();
    TIEImageIO io(nullptr);
    io.SetAttachedIEImage(view);
    io.IOParams().PSD_LoadLayers = true;
    TMemoryStream s;
    s.WriteBuffer(whole.data(), static_cast<Integer>(cut));
    s.SetPosition(0);
    io.LoadFromStreamPSD(s);
    if (io.Aborting)
      ++failed;
    else
      EXPECT_EQ(view->GetLayersCount(), 4);
    TIEBitmap merged;
    view->LayersDrawTo(&merged);
    view->Repaint();
  }
  EXPECT_GT(failed, 10);
}

}  // namespace

namespace {

// What ImageMagick cannot show: a hidden, half-opaque layer and its layer mask come back as they went.
TEST_F(ImageIOPsdTest, HiddenLayersAndMasksComeBack) {
  auto* source = MakeView<TIEImageView>();
  FillTestImage(*source->GetIEBitmap(), 20, 14, 2);
  source->LayersAdd();
  TIELayer& layer = *source->GetLayer(1);
  FillTestImage(*layer.Bitmap, 8, 6, 3);
  layer.PosX = -3;
  layer.PosY = 2;
  layer.Transparency = 128;
  layer.Visible = false;
  layer.Cropped = true;
  layer.Name = "hidden";
  source->LayersAdd();
  TIELayer& mask = *source->GetLayer(2);
  mask.Bitmap->Allocate(8, 6, ie8g);
  for (Integer y = 0; y < 6; ++y)
    for (Integer x = 0; x < 8; ++x) mask.Bitmap->GetScanline(y)[x] = static_cast<Byte>(x * 32 + y);
  mask.PosX = -3;
  mask.PosY = 2;
  mask.IsMask = true;
  mask.Visible = false;
  TIEImageIO io(nullptr);
  io.SetAttachedIEImage(source);
  TMemoryStream s;
  io.SaveToStreamPSD(s);
  ASSERT_FALSE(io.Aborting);

  auto* target = MakeView<TIEImageView>();
  TIEImageIO back(nullptr);
  back.SetAttachedIEImage(target);
  back.IOParams().PSD_LoadLayers = true;
  s.SetPosition(0);
  back.LoadFromStream(s);
  ASSERT_FALSE(back.Aborting);
  ASSERT_EQ(target->GetLayersCount(), 3);
  for (Integer i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    TIELayer& a = *source->GetLayer(i);
    TIELayer& b = *target->GetLayer(i);
    EXPECT_EQ(Geometry(*b.Bitmap, b.PosX, b.PosY, b.Name), Geometry(*a.Bitmap, a.PosX, a.PosY, a.Name));
    EXPECT_EQ(b.Transparency, a.Transparency);
    EXPECT_EQ(b.Visible, a.Visible);
    EXPECT_EQ(b.IsMask, a.IsMask);
    EXPECT_EQ(b.Bitmap->GetPixelFormat(), a.Bitmap->GetPixelFormat());
    EXPECT_TRUE(SameRGB(ImageRGB(*a.Bitmap), ImageRGB(*b.Bitmap), a.Bitmap->GetWidth()));
  }
}

}  // namespace

namespace {

// A header of 2^31 - 1 x 2^31 - 1 pixels over a few bytes of data: the load fails cleanly, through
// the PSD member and the general stream load alike, with no exception and no image taken.
TEST(ImageIOPsdHeader, ExtremeSizesFailCleanly) {
  TBytes psd = {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0, 0, 3, 0x7F, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF,
                0, 8, 0, 3};
  psd.resize(psd.size() + 12, 0);  // no colour data, resources or layers
  for (Byte code : {0, 1}) {
    SCOPED_TRACE(int(code));
    TBytes file = psd;
    file.push_back(0);
    file.push_back(code);
    file.resize(file.size() + 64, 0x11);
    for (bool general : {false, true}) {
      TIEImageIO io(nullptr);
      TMemoryStream s;
      s.WriteBuffer(file.data(), static_cast<Integer>(file.size()));
      s.SetPosition(0);
      if (general) {
        EXPECT_NO_THROW(io.LoadFromStream(s));
      } else {
        EXPECT_NO_THROW(io.LoadFromStreamPSD(s));
      }
      EXPECT_TRUE(io.Aborting);
      EXPECT_LE(io.TargetImage()->GetWidth(), 1);
    }
  }
}

}  // namespace
