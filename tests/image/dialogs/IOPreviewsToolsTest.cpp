// The preview dialog's results read by the Debian tools: djpeg decodes the JPEG preview's bytes as
// the result view shows them, and the files written with the settings OK stored are what
// tiffinfo and ImageMagick's identify say they should be.
#include <string>

#include "IOPreviewsFixture.h"
#include "image/dialogs/TIOPreviewsSettings.h"
#include "image/dialogs/TIOPreviewsTiff.h"
#include "image/params/TIOParamsVals.h"
#include "image/view/TIEImageView.h"
#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Label.h"
#include "platform/rtl/MemoryStream.h"
#include "platform/rtl/NumberText.h"
#include "support/FileBytes.h"
#include "support/ImagePixels.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"

namespace {
// A plain, case-sensitive substring search, so an expected value may be just the start of what the
// tool prints.
bool Has(const std::string& Text, const std::string& Part) { return Text.find(Part) != std::string::npos; }
}  // namespace

// Makes a preview in the dialog, then encodes the same picture again outside it. The byte count
// ties the second encoding to the dialog's, and djpeg's decoding of those bytes is then compared
// with the result view pixel by pixel.
TEST_F(IOPreviewsTest, JpegResultViewIsDjpegsDecodingOfThePreviewBytes) {
  RequireTools({"djpeg"});
  TScratchDir dir;
  struct Case { Word Pages; const char* Quality; bool Progressive; };
  const Case cases[] = {{4, "75", false}, {4, "20", true}};
  for (const Case& c : cases) {
    IO->IOParams().FileType = ioJPEG;
    Run(c.Pages, {[&](TfIOPreviews& d) {
                    Type(d.Edit22, c.Quality);
                    d.CheckBox3->SetChecked(c.Progressive);
                    // The change handler is called by hand with the check box as sender, so that
                    // the page takes the new state before the preview is made.
                    d.JPEG1Change(d.CheckBox3);
                    Click(d.Button3);
                    // The bytes of the preview: the component's writer with the page's settings, the
                    // same count the page shows.
                    TIEImageIO other(nullptr);
                    // The copy comes from the source picture, not from the result view, which has
                    // already been through JPEG once and would encode differently.
                    other.TargetImage()->Assign(*IO->TargetImage());
                    // Starts from a new component's parameters and lays the page's settings over
                    // them.
                    WritePreviewsPage(d.Settings, TIOPreviewsPage::JPEG1, other.IOParams());
                    TMemoryStream bytes;
                    other.SaveToStreamJpeg(bytes);
                    EXPECT_EQ(d.SizeLabels[0].Compressed->Caption(), IntToStr(bytes.Size()) + " bytes");
                    const std::string jpg = dir / "preview.jpg", ppm = dir / "preview.ppm";
                    WriteFile(jpg, bytes.Memory(), std::size_t(bytes.Size()));
                    ASSERT_TRUE(Sh("djpeg -pnm -outfile " + ppm + " " + jpg));
                    const TRefImage ref = ReadPpmFile(ppm);
                    ASSERT_EQ(ref.Width, 64);
                    // A difference of 0 allows no rounding: the view must hold exactly the values
                    // djpeg decodes, at quality 75 as well as at 20 progressive.
                    EXPECT_EQ(MaxChannelDiff(*d.IEImage2->GetIEBitmap(), ref), 0) << c.Quality;
                    Click(d.Button2);
                  }});
  }
}

// For every row the choices are made in the dialog, OK stores them in IO, and the file saved from
// IO is read back by tiffinfo. The dialog's own state is not consulted, so a choice that OK failed
// to store shows up as a wrong tag.
TEST_F(IOPreviewsTest, TiffWrittenAfterOkIsReadByTiffinfoAsChosen) {
  RequireTools({"tiffinfo"});
  TScratchDir dir;
  struct Case {
    const char* Compression;
    const char* Photometric;  // nullptr: as the colours make it
    const char* Colors;
    const char* Scheme;
    const char* Interpretation;
    int Samples, Bits;
    bool Grey;  // a grey picture: the writer keeps grey levels without a palette only for such
  };
  // The two ZIP rows make the same choices and differ in the picture alone: the grey one is stored
  // as min-is-black, the coloured one falls back to a palette. For G4FAX the text "min-is-"
  // accepts either polarity, black or white. The 16 colour row expects 4 bits, as 2^4 = 16.
  const Case cases[] = {
      {"LZW", "RGB", "16M", "LZW", "RGB color", 3, 8, false},
      {"PACKBITS", nullptr, "256", "PackBits", "palette color", 1, 8, false},
      {"ZIP", "BLACKISZERO/Gray", "256", "Deflate", "min-is-black", 1, 8, true},
      {"ZIP", "BLACKISZERO/Gray", "256", "Deflate", "palette color", 1, 8, false},
      {"G4FAX", nullptr, "B/W", "CCITT Group 4", "min-is-", 1, 1, false},
      {"UNCOMPRESSED", nullptr, "16", "None", "palette color", 1, 4, false},
  };
  for (const Case& c : cases) {
    // The picture and the parameters are set up anew for every row, because OK in the row before
    // stored its choices in the same IO.
    if (c.Grey) MakeGreyImage();
    else MakeImage();
    AskForRgbTiff();
    EXPECT_TRUE(Run(8, {[&](TfIOPreviews& d) {
                          ASSERT_EQ(d.ActivePageKind(), TIOPreviewsPage::TIFF1);
                          if (c.Photometric != nullptr) ChooseText(d.ComboBox3, c.Photometric);
                          ChooseText(d.ComboBox4, c.Colors);
                          ChooseText(d.ComboBox2, c.Compression);
                          Click(d.Button1);
                        }}));
    const std::string path = dir / "after-ok.tif";
    IO->SaveToFile(path.c_str());
    // tiffinfo's error output is joined to the text so that its warnings appear in the failure
    // message.
    const std::string info = ShOutput("tiffinfo " + path + " 2>&1");
    EXPECT_TRUE(Has(info, std::string("Compression Scheme: ") + c.Scheme)) << c.Compression << "\n" << info;
    EXPECT_TRUE(Has(info, std::string("Photometric Interpretation: ") + c.Interpretation))
        << c.Compression << "\n" << info;
    EXPECT_TRUE(Has(info, "Samples/Pixel: " + std::to_string(c.Samples))) << c.Compression << "\n" << info;
    EXPECT_TRUE(Has(info, "Bits/Sample: " + std::to_string(c.Bits))) << c.Compression << "\n" << info;
  }
}

// Follows the same path as the TIFF test for the other formats: choose, OK, save, read back. The
// number of distinct colours is checked from both sides, since a file with far too few would also
// satisfy the upper limit.
TEST_F(IOPreviewsTest, FilesWrittenAfterOkAreReadByIdentifyWithTheChosenColours) {
  RequireTools({"identify"});
  TScratchDir dir;
  using Choice = std::function<void(TfIOPreviews&)>;
  struct Case {
    TIEFileFormatCode Type;
    const char* Ext;
    Choice Choose;
    int MaxColors;        // distinct colours in the file at most
    const char* Format;   // identify's %m
    const char* Details;  // identify's answer to Query, in part
    const char* Query;
  };
  // The PNG rows expect numbers from the file's header: bit depth 1 for B/W, and colour type 3,
  // the palette kind, for 256. The true colour TGA row is limited by the picture itself: 64 * 48 =
  // 3072 pixels can hold no more than 3072 colours.
  const Case cases[] = {
      {ioGIF, "gif", [](TfIOPreviews& d) { ChooseText(d.ComboBox5, "16"); }, 16, "GIF", "PseudoClass", "%r"},
      {ioGIF, "gif", [](TfIOPreviews& d) { ChooseText(d.ComboBox5, "B/W"); }, 2, "GIF", "PseudoClass", "%r"},
      {ioPNG, "png", [](TfIOPreviews& d) { ChooseText(d.ComboBox10, "B/W"); }, 2, "PNG", "1", "%[png:IHDR.bit-depth-orig]"},
      {ioPNG, "png", [](TfIOPreviews& d) { ChooseText(d.ComboBox10, "256"); }, 256, "PNG", "3",
       "%[png:IHDR.color-type-orig]"},
      {ioBMP, "bmp",
       [](TfIOPreviews& d) {
         ChooseText(d.ComboBox7, "256");
         ChooseText(d.ComboBox6, "RLE");
       },
       256, "BMP", "RLE", "%C"},
      {ioBMP, "bmp",
       [](TfIOPreviews& d) {
         ChooseText(d.ComboBox7, "16");
         ChooseText(d.ComboBox6, "UNCOMPRESSED");
       },
       16, "BMP", "None", "%C"},
      {ioPCX, "pcx",
       [](TfIOPreviews& d) {
         ChooseText(d.ComboBox9, "16");
         ChooseText(d.ComboBox8, "RLE");
       },
       16, "PCX", "PseudoClass", "%r"},
      {ioPCX, "pcx", [](TfIOPreviews& d) { ChooseText(d.ComboBox9, "B/W"); }, 2, "PCX", "PseudoClass", "%r"},
      {ioTGA, "tga",
       [](TfIOPreviews& d) {
         ChooseText(d.ComboBox14, "256");
         d.CheckBox1->SetChecked(true);
         d.TGA1Change(d.CheckBox1);
       },
       256, "TGA", "RLE", "%C"},
      {ioTGA, "tga",
       [](TfIOPreviews& d) {
         ChooseText(d.ComboBox14, "16M");
         d.CheckBox1->SetChecked(false);
         d.TGA1Change(d.CheckBox1);
       },
       64 * 48, "TGA", "None", "%C"},
  };
  for (const Case& c : cases) {
    // The row before left its own format and depth here, so all three are set back to a true
    // colour start.
    IO->IOParams().FileType = c.Type;
    IO->IOParams().BitsPerSample = 8;
    IO->IOParams().SamplesPerPixel = 3;
    EXPECT_TRUE(Run(2, {[&](TfIOPreviews& d) {
                          c.Choose(d);
                          Click(d.Button1);
                        }}));
    const std::string path = dir / (std::string("after-ok.") + c.Ext);
    IO->SaveToFile(path.c_str());
    // The answer looks like "GIF 12|PseudoClass": format, distinct colours, then the reply to
    // Query. The single quotes keep the shell from taking the bar as a pipe.
    const std::string what = ShOutput("identify -format '%m %k|" + std::string(c.Query) + "' " + path);
    SCOPED_TRACE(std::string(c.Ext) + " " + c.Query + ": " + what);
    const std::size_t bar = what.find('|');
    // Without a bar identify gave no proper answer, and stoi below would throw on other text.
    ASSERT_NE(bar, std::string::npos);
    EXPECT_EQ(what.substr(0, std::string(c.Format).size()), c.Format);
    // stoi starts after the first space and stops at the bar, so "GIF 12|PseudoClass" gives 12.
    const int colors = std::stoi(what.substr(what.find(' ') + 1));
    EXPECT_LE(colors, c.MaxColors);
    // More than a quarter of the limit must be there: over 4 for 16 colours, over 64 for 256, over
    // 768 for 3072. For B/W the division gives 0, so one colour is enough.
    EXPECT_GT(colors, c.MaxColors / 4);
    EXPECT_TRUE(Has(what.substr(bar + 1), c.Details));
  }
}

// The simplified GIF page's colours and the JPEG 2000 page's photometric, chosen in their lists
// with the lock on: the preview follows each choice at once, Apply is offered, and the file
// written after OK is what identify reads: a GIF of at most the chosen colours, a grey or a
// coloured JPEG 2000 code stream.
TEST_F(IOPreviewsTest, SimplifiedGifColoursAndJpeg2000PhotometricTakeEffect) {
  RequireTools({"identify"});
  TScratchDir dir;
  // Set once for both halves of the test: the lock makes a choice preview itself without Button3,
  // and the Apply button is the Button4 checked below.
  IO->PreviewsParams = TIOPreviewsParams{ioppDefaultLockPreview, ioppApplyButton};
  const auto colours = [](TfIOPreviews& d) { return ResultColours(d); };
  // True when red, green and blue agree in all the result's colours; an empty result would count
  // as grey too.
  const auto grey = [&](TfIOPreviews& d) {
    for (const auto& [r, g, b] : colours(d))
      if (r != g || g != b) return false;
    return true;
  };
  // Saves with whatever IO holds at that moment, so it has to be called after OK and before the
  // parameters are set for the next format.
  const auto identify = [&](const char* Ext, const char* Format) {
    const std::string path = dir / (std::string("after-ok.") + Ext);
    IO->SaveToFile(path.c_str());
    return ShOutput("identify -format '" + std::string(Format) + "' " + path);
  };

  // Simplified GIF: "B/W", then "16".
  IO->SimplifiedParamsDialogs = true;
  IO->IOParams().FileType = ioGIF;
  IO->IOParams().BitsPerSample = 8;
  EXPECT_TRUE(Run(2, {[&](TfIOPreviews& d) {
                        ASSERT_EQ(d.ActivePageKind(), TIOPreviewsPage::GIF2);
                        ASSERT_TRUE(d.chkLockPreview->GetChecked());
                        // More than 16 colours at the start, so that the smaller counts below can
                        // come only from the choices.
                        EXPECT_GT(colours(d).size(), 16u);
                        EXPECT_FALSE(d.Button4->GetEnabled());
                        ChooseText(d.ComboBox18, "B/W");
                        EXPECT_EQ(d.Settings.GIF_BitsPerSample, 1);
                        EXPECT_LE(colours(d).size(), 2u);
                        EXPECT_TRUE(d.Button4->GetEnabled());
                        ChooseText(d.ComboBox18, "16");
                        EXPECT_EQ(d.Settings.GIF_BitsPerSample, 4);
                        // Going back above 2 colours shows that the preview is made from the
                        // source again, not from the B/W result.
                        EXPECT_GT(colours(d).size(), 2u);
                        EXPECT_LE(colours(d).size(), 16u);
                        Click(d.Button1);
                      }}));
  EXPECT_EQ(IO->IOParams().FileType, ioGIF);
  EXPECT_EQ(IO->IOParams().BitsPerSample, 4);
  const std::string gif = identify("gif", "%m %k");
  // The format and its space take 4 characters, so the colour count is read from index 4.
  ASSERT_EQ(gif.substr(0, 4), "GIF ") << gif;
  EXPECT_LE(std::stoi(gif.substr(4)), 16) << gif;
  EXPECT_GT(std::stoi(gif.substr(4)), 4) << gif;

  // JPEG 2000: "GrayScale", then "RGB", then "GrayScale" kept.
  IO->SimplifiedParamsDialogs = false;
  IO->IOParams().FileType = ioJ2K;
  IO->IOParams().JP2_ColorSpace = 1;
  IO->IOParams().SamplesPerPixel = 3;
  EXPECT_TRUE(Run(2, {[&](TfIOPreviews& d) {
                        ASSERT_EQ(d.ActivePageKind(), TIOPreviewsPage::J20001);
                        EXPECT_FALSE(grey(d));
                        // The size text of the coloured preview is kept: a different one after
                        // "GrayScale" shows that the picture was encoded again, not merely drawn
                        // in grey.
                        const AnsiString coloured = d.SizeLabels[std::size_t(TIOPreviewsPage::J20001)].Compressed->Caption();
                        ChooseText(d.ComboBox15, "GrayScale");
                        EXPECT_EQ(d.Settings.JP2_ColorSpace, 0);
                        EXPECT_TRUE(grey(d));
                        EXPECT_NE(d.SizeLabels[std::size_t(TIOPreviewsPage::J20001)].Compressed->Caption(), coloured);
                        EXPECT_TRUE(d.Button4->GetEnabled());
                        ChooseText(d.ComboBox15, "RGB");
                        EXPECT_EQ(d.Settings.JP2_ColorSpace, 1);
                        EXPECT_FALSE(grey(d));
                        // The last choice differs from the one before it, so OK must store the
                        // final state, not the "RGB" in between.
                        ChooseText(d.ComboBox15, "GrayScale");
                        Click(d.Button1);
                      }}));
  EXPECT_EQ(IO->IOParams().FileType, ioJ2K);
  EXPECT_EQ(IO->IOParams().JP2_ColorSpace, 0);
  // The count was 3 before the dialog: storing a grey choice changes the samples along with the
  // colour space.
  EXPECT_EQ(IO->IOParams().SamplesPerPixel, 1);
  EXPECT_EQ(identify("j2k", "%m %[channels]"), "J2K gray");
}
