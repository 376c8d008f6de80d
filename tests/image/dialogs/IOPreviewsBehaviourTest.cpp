// The preview dialog used as a caller and a user would: pages chosen by the parameter set, settings
// shown and written back, the TIFF choices kept consistent, previews sized as the saved files.
#include <cstring>
#include <memory>

#include "IOPreviewsFixture.h"
#include "image/dialogs/TIOPreviewsSettings.h"
#include "image/dialogs/TIOPreviewsTiff.h"
#include "image/model/streams/TNulStream.h"
#include "image/params/TIOParamsVals.h"
#include "image/view/TIEImageView.h"
#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Label.h"
#include "platform/forms/PageControl.h"
#include "platform/forms/TrackBar.h"
#include "platform/rtl/MemoryStream.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/NumberText.h"
#include "platform/ui/controls/StandardControls.h"
#include "support/ImagePixels.h"
#include "support/PumpMessages.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"

namespace {
TIOPreviewsPage Active(TfIOPreviews& d) { return d.ActivePageKind(); }
// The label belongs to the page active at the moment of the call, so the same call made before and
// after a tab click reads two different labels.
AnsiString Compressed(TfIOPreviews& d) { return d.SizeLabels[std::size_t(Active(d))].Compressed->Caption(); }
}  // namespace

// With 2 as the page argument the page follows the file type, and the simplified flag swaps the
// JPEG page for its short variant, JPEG2. Both are set before Run because the tabs are checked in
// the very first step.
TEST_F(IOPreviewsTest, SimplifiedJpegTypeShowsOnlyItsPageActive) {
  IO->IOParams().FileType = ioJPEG;
  IO->SimplifiedParamsDialogs = true;
  Run(2, {[](TfIOPreviews& d) {
            // TabSheets is indexed by the page enumeration itself, so the sheets must stay in the
            // order of the enumerators.
            EXPECT_TRUE(d.TabSheets[std::size_t(TIOPreviewsPage::JPEG2)]->GetTabVisible());
            for (std::size_t i = 0; i < d.TabSheets.size(); ++i)
              if (i != std::size_t(TIOPreviewsPage::JPEG2)) {
                EXPECT_FALSE(d.TabSheets[i]->GetTabVisible()) << i;
              }
            EXPECT_EQ(Active(d), TIOPreviewsPage::JPEG2);
          },
          [](TfIOPreviews& d) { Click(d.Button2); }});
  EXPECT_TRUE(Shown);
}

// An empty step list is enough here: no dialog comes up to act on, Run gives the same false as a
// cancelled dialog, and Shown is what tells the two apart.
TEST_F(IOPreviewsTest, TypeWithoutPageShowsNoDialog) {
  IO->IOParams().FileType = ioWMF;
  EXPECT_FALSE(Run(2, {}));
  EXPECT_FALSE(Shown);
}

// Two runs over the same edited set. The first is cancelled and must leave no trace; the second
// starts from the values the first preserved, so the type is still BMP when the JPEG page opens.
TEST_F(IOPreviewsTest, OkWritesQualityAndTypeCancelAfterPreviewsKeepsTheSet) {
  IO->IOParams().FileType = ioBMP;
  IO->IOParams().JPEG_Quality = 80;
  const std::vector<Byte> before = ImageBytes();
  // Cancel after a preview of every page: the edited set and the image stay as they were.
  std::vector<Step> steps;
  // Each step takes its page index by copy, since the steps run inside Run, after this loop and
  // its variable are gone.
  for (std::size_t i : {0, 2, 4, 6, 7, 8, 9, 10})
    steps.push_back([i](TfIOPreviews& d) {
      d.PageControl1->SetActivePage(d.TabSheets[i]);
      // The change handler is run explicitly once the new page is active, so that the page is in
      // place before the preview of it is asked for.
      d.PageControl1Change(&d);
      Click(d.Button3);
    });
  // An edit made just before Button2 gives the cancel something to discard; the quality must still
  // read 80 afterwards.
  steps.push_back([](TfIOPreviews& d) {
    Type(d.Edit22, "30");
    Click(d.Button2);
  });
  EXPECT_FALSE(Run(1, steps));
  EXPECT_EQ(IO->IOParams().JPEG_Quality, 80);
  EXPECT_EQ(IO->IOParams().FileType, ioBMP);
  EXPECT_EQ(ImageBytes(), before);
  // OK writes the page's settings and its type.
  EXPECT_TRUE(Run(4, {[](TfIOPreviews& d) {
                        // The set says BMP, yet the JPEG page is active: the page argument 4 names
                        // the page itself and overrides the file type.
                        EXPECT_EQ(Active(d), TIOPreviewsPage::JPEG1);
                        d.TrackBar13->SetPosition(35);
                        // The track bar and the edit show one value, so moving the bar must
                        // rewrite the text at once, without a preview.
                        EXPECT_EQ(d.Edit22->GetText(), "35");
                        Choose(d.ComboBox13, 1);
                        Click(d.Button1);
                      }}));
  EXPECT_EQ(IO->IOParams().JPEG_Quality, 35);
  EXPECT_EQ(IO->IOParams().JPEG_ColorSpace, 1);
  // The type follows the page on which OK was pressed, which is how it goes from BMP to JPEG
  // although no step chose a type.
  EXPECT_EQ(IO->IOParams().FileType, ioJPEG);
}

TEST_F(IOPreviewsTest, ApplyWritesWithoutClosing) {
  // The Apply button is asked for through this flag, before the dialog is created by Run.
  IO->PreviewsParams = TIOPreviewsParams{ioppApplyButton};
  IO->IOParams().FileType = ioPNG;
  Run(1, {[](TfIOPreviews& d) {
            EXPECT_EQ(Active(d), TIOPreviewsPage::PNG1);
            // Button4 is enabled only while there is something to apply: off at the start, on
            // after the choice in the list, off again once the change is written.
            EXPECT_FALSE(d.Button4->GetEnabled());
            Choose(d.ComboBox10, 0);
            EXPECT_TRUE(d.Button4->GetEnabled());
            Click(d.Button4);
            EXPECT_FALSE(d.Button4->GetEnabled());
            EXPECT_TRUE(d.Showing());
            // Read while the dialog is still open, so only Apply can have written them. The first
            // list entry, black and white, becomes one sample of one bit.
            EXPECT_EQ(d.Params()->BitsPerSample, 1);
            EXPECT_EQ(d.Params()->SamplesPerPixel, 1);
          },
          [](TfIOPreviews& d) { Click(d.Button2); }});
  // The dialog was left with Button2, so these checks also show that a cancel does not take back
  // what Apply has already written.
  EXPECT_EQ(IO->IOParams().FileType, ioPNG);
  EXPECT_EQ(IO->IOParams().BitsPerSample, 1);
}

// The list of compressions loses its LZW entry when LZW is not available, and the entries after it
// move up by one. Both directions of the mapping must agree on that shift, or a saved setting
// would come back as its neighbour.
TEST(IOPreviewsTiffTest, CompressionPositionsWithAndWithoutLzw) {
  struct Case { Byte Value; Integer WithLzw, WithoutLzw; };
  // Each row is a stored value, its position with LZW and its position without. Value 7 shows the
  // shift, 6 becoming 5. Value 5 is LZW: without it, it lands on 6, the same place as value 8.
  // Values with no entry, such as 6 and 200, fall back to position 0.
  const Case cases[] = {{0, 0, 0}, {4, 4, 4}, {5, 5, 6}, {7, 6, 5}, {8, 7, 6}, {9, 8, 7}, {6, 0, 0}, {200, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(TIFFCompressionToIndex(c.Value, true), c.WithLzw) << int(c.Value);
    EXPECT_EQ(TIFFCompressionToIndex(c.Value, false), c.WithoutLzw) << int(c.Value);
  }
  // The round trip starts from the position, where it must be exact: nine entries with LZW, eight
  // without. From the value it would not hold, because 6 and 200 both come back as position 0.
  for (Integer i = 0; i < 9; ++i) EXPECT_EQ(TIFFCompressionToIndex(IndexToTIFFCompression(i, true), true), i);
  for (Integer i = 0; i < 8; ++i) EXPECT_EQ(TIFFCompressionToIndex(IndexToTIFFCompression(i, false), false), i);
}

// One settings object goes through all the changes, each starting from what the one before left. A
// change of colours corrects the photometric, and a change of photometric corrects the colours.
TEST(IOPreviewsTiffTest, FullPageKeepsPhotometricAndColoursTogether) {
  TIOPreviewsSettings s;
  s.TIFF_Photometric = tpRGB;
  TIFFColorsChanged(s, 2);  // 256 turns RGB into a palette
  EXPECT_EQ(s.TIFF_Photometric, tpRGBPalette);
  EXPECT_EQ(s.TIFF_BitsPerSample, 8);
  TIFFColorsChanged(s, 0);  // B/W brings a palette down to BlackIsZero
  EXPECT_EQ(s.TIFF_Photometric, tpBlackIsZero);
  EXPECT_EQ(s.TIFF_BitsPerSample, 1);
  // The photometric is assigned first and the function called after it, as it reads the new value
  // from the settings and brings the samples into line.
  s.TIFF_Photometric = tpCMYK;
  TIFFPhotometricChanged(s);
  EXPECT_EQ(s.TIFF_SamplesPerPixel, 4);
  s.TIFF_Photometric = tpWhiteIsZero;
  TIFFPhotometricChanged(s);
  // Coming from the four samples of CMYK, a grey photometric must drop to one sample and settle on
  // entry 2, the 256 colours.
  EXPECT_EQ(TIFFFullColorsIndex(s), 2);
  EXPECT_EQ(s.TIFF_SamplesPerPixel, 1);
}

TEST_F(IOPreviewsTest, TiffListsWithoutLzwAndFaxThenDeepColours) {
  IO->IOParams().FileType = ioTIFF;
  // A null LZW function is what makes LZW unavailable. The stored compression 5 then has no entry
  // of its own and the list shows PACKBITS, position 6 of the eight.
  IO->IOParams().TIFF_LZWCompress = nullptr;
  IO->IOParams().TIFF_Compression = 5;
  IO->SimplifiedParamsDialogs = true;
  Run(2, {[](TfIOPreviews& d) {
            EXPECT_EQ(Active(d), TIOPreviewsPage::TIFF2);
            EXPECT_EQ(d.ComboBox16->Items()->Count(), 8);
            EXPECT_EQ(d.ComboBox16->Items()->Strings(d.ComboBox16->GetItemIndex()), "PACKBITS");
            Choose(d.ComboBox16, 4);  // G4FAX
            // Group 4 fax codes only two-level pictures, so choosing it pulls the colours down to
            // 2.
            EXPECT_EQ(d.ComboBox17->Items()->Strings(d.ComboBox17->GetItemIndex()), "2");
            Choose(d.ComboBox17, 2);  // 256
            // The rule works the other way too: the choice made last wins. 256 colours cannot be
            // kept under fax, so the compression gives way and returns to UNCOMPRESSED, stored as
            // 0.
            EXPECT_EQ(d.ComboBox16->Items()->Strings(d.ComboBox16->GetItemIndex()), "UNCOMPRESSED");
            Click(d.Button1);
          }});
  EXPECT_EQ(IO->IOParams().TIFF_Compression, 0);
  EXPECT_EQ(IO->IOParams().BitsPerSample, 8);
  EXPECT_EQ(IO->IOParams().SamplesPerPixel, 1);
}

TEST_F(IOPreviewsTest, JpegPreviewIsTheReloadedFileWithProgressInTwoHalves) {
  IO->IOParams().FileType = ioJPEG;
  IO->IOParams().JPEG_Quality = 60;
  const std::vector<Byte> before = ImageBytes();
  // The same file written by the component itself.
  TMemoryStream expected;
  IO->SaveToStreamJpeg(expected);
  std::vector<Integer> progress;
  Run(4, {[&](TfIOPreviews& d) {
            // The label is already filled in the first step, because a step waits for the preview
            // made as the dialog opens.
            EXPECT_EQ(Compressed(d), IntToStr(expected.Size()) + " bytes");
            // The dialog's own handler is kept and called first, so its progress bar goes on
            // working while the test records the same values.
            auto bar = d.IEImage1->GetOnProgress();
            d.IEImage1->SetOnProgress([&, bar](TObject* s, Integer p) {
              bar(s, p);
              // The encode and the reload each report 0 to 100, and the dialog scales them into
              // one range. With a divisor of 2, a report of 100 gives 50 at offset 0 and 100 at
              // offset 50.
              progress.push_back(d.ProgressOffset + p / d.ProgressDivisor);
            });
            d.IEImage2->SetOnProgress(d.IEImage1->GetOnProgress());
            Click(d.Button3);
            TIEImageIO reloaded(nullptr);
            // Writing left the stream at its end; the reader needs it back at the start.
            expected.Seek(0, soBeginning);
            reloaded.LoadFromStreamJpeg(expected);
            TIEBitmap* got = d.IEImage2->GetIEBitmap();
            TIEBitmap* want = reloaded.TargetImage();
            // A failed ASSERT leaves only this step, not the test, and Run then cancels the open
            // dialog. The sizes are settled first because the row comparison below would read past
            // the end of a smaller image.
            ASSERT_EQ(got->GetWidth(), want->GetWidth());
            ASSERT_EQ(got->GetHeight(), want->GetHeight());
            for (Integer y = 0; y < got->GetHeight(); ++y)
              ASSERT_EQ(0, std::memcmp(got->GetScanline(y), want->GetScanline(y), std::size_t(got->GetRowLen()))) << y;
            Click(d.Button2);
          }});
  ASSERT_FALSE(progress.empty());
  bool second = false;
  // Once a value passes 50 the second half has begun, and nothing may fall below 50 again; 50
  // itself fits either half. The series 20, 50, 75 passes, while 20, 60, 40 fails at 40.
  for (Integer p : progress) {
    if (p > 50) second = true;
    if (!second) {
      EXPECT_LE(p, 50);
    } else {
      EXPECT_GE(p, 50);
    }
  }
  // Without this a series that never left the first half would satisfy the loop.
  EXPECT_TRUE(second);
  EXPECT_EQ(ImageBytes(), before);
}

TEST_F(IOPreviewsTest, CountedFormatsShowTheSizeOfTheSavedFile) {
  struct Case { TIEFileFormatCode Type; TIOPreviewsPage Page; };
  const Case cases[] = {{ioPNG, TIOPreviewsPage::PNG1}, {ioBMP, TIOPreviewsPage::BMP1},
                        {ioPCX, TIOPreviewsPage::PCX1}, {ioTGA, TIOPreviewsPage::TGA1},
                        {ioGIF, TIOPreviewsPage::GIF1}, {ioTIFF, TIOPreviewsPage::TIFF1}};
  for (const Case& c : cases) {
    IO->IOParams().FileType = c.Type;
    IO->IOParams().BitsPerSample = 8;
    IO->IOParams().SamplesPerPixel = 1;
    const std::vector<Byte> before = ImageBytes();
    AnsiString shown;
    // A negative start cannot match a real size if the step ends before the file is counted.
    Int64 written = -1;
    Run(1, {[&](TfIOPreviews& d) {
              EXPECT_EQ(Active(d), c.Page);
              shown = Compressed(d);
              // The same settings through the component's own writer.
              TIEImageIO other(nullptr);
              // The writing is done by a second component on a copy of the image, with its
              // parameters filled from the dialog's settings, so neither the dialog nor the
              // caller's component takes part in the expected figure.
              other.TargetImage()->Assign(*IO->TargetImage());
              WritePreviewsPage(d.Settings, c.Page, other.IOParams());
              if (c.Type == ioGIF) other.IOParams().SamplesPerPixel = 1;
              TNulStream counter;
              switch (c.Type) {
                case ioPNG: other.SaveToStreamPNG(counter); break;
                case ioBMP: other.SaveToStreamBMP(counter); break;
                case ioPCX: other.SaveToStreamPCX(counter); break;
                case ioTGA: other.SaveToStreamTGA(counter); break;
                case ioGIF: other.SaveToStreamGIF(counter); break;
                default: other.SaveToStreamTIFF(counter); break;
              }
              written = counter.Size();
              // The result is the copy reduced to 256 colours; the caller's image is untouched.
              EXPECT_NE(d.IEImage2->GetIEBitmap(), IO->TargetImage());
              Click(d.Button2);
            }});
    EXPECT_EQ(shown, IntToStr(written) + " bytes") << c.Type;
    EXPECT_EQ(ImageBytes(), before) << c.Type;
  }
}

TEST_F(IOPreviewsTest, ResultRefusedKeepsSizesAndSettings) {
  IO->IOParams().FileType = ioPNG;
  Run(1, {[](TfIOPreviews& d) {
            // A throwing change handler stands in for a result view that cannot take the image.
            // The dialog has to absorb the exception, say so in its caption and stay usable.
            d.IEImage2->OnImageChange = [](TObject*) { throw Exception("refused"); };
            Choose(d.ComboBox10, 1);
            Click(d.Button3);
            EXPECT_EQ(d.Caption(), "Result can not be shown but parameters may be entered");
            EXPECT_NE(Compressed(d), "0 bytes");
            EXPECT_EQ(d.Settings.PNG_Colors, 1);
            // The handler goes before OK is pressed, so that the refusal is confined to the one
            // preview.
            d.IEImage2->OnImageChange = nullptr;
            Click(d.Button1);
          }});
  EXPECT_EQ(IO->IOParams().BitsPerSample, 8);
  EXPECT_EQ(IO->IOParams().SamplesPerPixel, 1);
}

// The lock toggled with the mouse: on, it previews at once and every change after; the preview
// button is then of no use. Off, a change waits for that button.
TEST_F(IOPreviewsTest, TheLockPreviewsEachChangeAndThePreviewButtonOtherwise) {
  IO->IOParams().FileType = ioPNG;
  IO->IOParams().BitsPerSample = 8;
  IO->IOParams().SamplesPerPixel = 3;
  // The number of distinct colours in the result view tells which setting the last preview used:
  // at most 2 for black and white, at most 256 for a palette, more for true colour.
  const auto colours = [](TfIOPreviews& d) { return ResultColours(d).size(); };
  Run(2, {[&](TfIOPreviews& d) {
            ASSERT_FALSE(d.chkLockPreview->GetChecked());
            EXPECT_TRUE(d.Button3->GetEnabled());
            const AnsiString truecolour = Compressed(d);
            Choose(d.ComboBox10, 0);  // B/W
            // With the lock off the choice alters neither the size nor the picture; both still
            // come from the opening preview.
            EXPECT_EQ(Compressed(d), truecolour);
            EXPECT_GT(colours(d), 256u);

            ClickOn(d.chkLockPreview);
            EXPECT_TRUE(d.chkLockPreview->GetChecked());
            EXPECT_FALSE(d.Button3->GetEnabled());
            EXPECT_NE(Compressed(d), truecolour);
            // The black and white chosen earlier, while the lock was off, takes effect now:
            // locking previews the settings as they stand.
            EXPECT_LE(colours(d), 2u);
            Choose(d.ComboBox10, 1);  // 256, previewed at once
            EXPECT_GT(colours(d), 2u);
            EXPECT_LE(colours(d), 256u);

            ClickOn(d.chkLockPreview);
            EXPECT_FALSE(d.chkLockPreview->GetChecked());
            EXPECT_TRUE(d.Button3->GetEnabled());
            Choose(d.ComboBox10, 0);
            // More than two colours means the 256-colour result is still shown, so the new choice
            // is waiting for the button.
            EXPECT_GT(colours(d), 2u);
            ClickOn(d.Button3);
            EXPECT_LE(colours(d), 2u);
            Click(d.Button2);
          }});
}

// A tab clicked with the mouse: the page control asks before it changes (the dialog stops taking
// changes until the new page is filled), then the new page shows the edited set's values and
// what was typed on the page left and not applied is gone.
TEST_F(IOPreviewsTest, ATabClickedFillsItsPageFromTheSet) {
  IO->PreviewsParams = TIOPreviewsParams{ioppApplyButton};
  IO->IOParams().FileType = ioJPEG;
  IO->IOParams().JPEG_Quality = 80;
  IO->IOParams().PNG_Filter = 2;
  Run(1, {[&](TfIOPreviews& d) {
            ASSERT_EQ(Active(d), TIOPreviewsPage::JPEG1);
            int asked = 0;
            // It starts as true, so that a false can only have been read inside the handler.
            bool readyWhileChanging = true;
            const auto changing = d.PageControl1->OnChanging;
            d.PageControl1->OnChanging = [&](TObject* Sender, bool& Allow) {
              // The dialog's own handler must run first: it is what clears Ready, which is read
              // right after it.
              changing(Sender, Allow);
              ++asked;
              readyWhileChanging = d.Ready;
            };
            Type(d.Edit22, "30");
            // A typed value reaches the dialog's working settings at once, while the edited set
            // keeps 80 until Apply or OK.
            EXPECT_EQ(d.Settings.JPEG_Quality, 30);
            EXPECT_TRUE(d.Button4->GetEnabled());
            ClickTab(d, TIOPreviewsPage::PNG1);
            EXPECT_EQ(asked, 1);
            EXPECT_FALSE(readyWhileChanging);
            EXPECT_TRUE(d.Ready);
            ASSERT_EQ(Active(d), TIOPreviewsPage::PNG1);
            EXPECT_EQ(d.ComboBox11->GetText(), "Paeth");
            EXPECT_FALSE(d.Button4->GetEnabled());
            ClickTab(d, TIOPreviewsPage::JPEG1);
            EXPECT_EQ(asked, 2);
            ASSERT_EQ(Active(d), TIOPreviewsPage::JPEG1);
            // The page is filled again from the edited set, so the 30 typed before is replaced by
            // 80 in the edit and in the track bar alike.
            EXPECT_EQ(d.Edit22->GetText(), "80");
            EXPECT_EQ(d.TrackBar13->GetPosition(), 80);
            Click(d.Button2);
          }});
  EXPECT_EQ(IO->IOParams().JPEG_Quality, 80);
}

// The TIFF page's grey choice: the result view shows what the file written after OK holds, as
// ImageMagick decodes it. A grey picture previews in grey levels without a palette; a coloured one,
// which the writer keeps in a palette, previews in that palette's colours.
TEST_F(IOPreviewsTest, TiffGreyChoicePreviewsWhatTheFileHolds) {
  RequireTools({"convert", "tiffinfo"});
  TScratchDir dir;
  struct Case {
    const char* Name;
    bool GreyPicture;
    bool Palette;               // the result keeps a palette
    const char* Interpretation;  // tiffinfo's
  };
  const Case cases[] = {{"grey picture", true, false, "min-is-black"}, {"coloured picture", false, true, "palette"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.GreyPicture) MakeGreyImage();
    else MakeImage();
    // Asked for anew in each round, since OK in the round before wrote the grey choice into the
    // set.
    AskForRgbTiff();
    // Declared outside the step because the comparison with the file comes after the dialog, and
    // its result view, have closed.
    TIEBitmap shown;
    EXPECT_TRUE(Run(2, {[&](TfIOPreviews& d) {
                          ASSERT_EQ(Active(d), TIOPreviewsPage::TIFF1);
                          Choose(d.ComboBox3, 1);  // BLACKISZERO/Gray: the colours go to 256
                          EXPECT_EQ(d.ComboBox4->GetText(), "256");
                          ClickOn(d.Button3);
                          // An empty colour map is how a result without a palette is recognised,
                          // hence the negation.
                          EXPECT_EQ(d.IEImage2->GetIO()->IOParams().ColorMap.empty(), !c.Palette);
                          shown.Assign(*d.IEImage2->GetIEBitmap());
                          SavePicture(d, std::string("tiff-") + (c.GreyPicture ? "grey" : "colour"));
                          ClickOn(d.Button1);
                        }}));
    const std::string tif = dir / "after-ok.tif", ppm = dir / "after-ok.ppm";
    IO->SaveToFile(tif.c_str());
    EXPECT_NE(ShOutput("tiffinfo " + tif + " 2>&1").find(std::string("Photometric Interpretation: ") + c.Interpretation),
              std::string::npos);
    ASSERT_TRUE(Sh("convert " + tif + " -depth 8 " + ppm));
    const TRefImage file = ReadPpmFile(ppm);
    ASSERT_EQ(file.Width, shown.GetWidth());
    // No difference at all is allowed: the TIFF is uncompressed, so every pixel must come back as
    // it was previewed.
    EXPECT_EQ(MaxChannelDiff(shown, file), 0);
  }
}

// The sizes read in the dialog's language: 64 x 48 pixels of three bytes are 9216 bytes.
TEST_F(IOPreviewsTest, SizesReadInTheDialogsLanguage) {
  struct Case {
    TMsgLanguage Language;
    AnsiString Original;
  };
  // The captions hold single-byte text, so the Russian literal is converted to code page 1251
  // before it is compared.
  const Case cases[] = {{msEnglish, "9216 bytes"}, {msGerman, "9216 Bytes"}, {msRussian, Cp1251("9216 байт")}};
  for (const Case& c : cases) {
    IO->IOParams().FileType = ioBMP;
    IO->MsgLanguage = c.Language;
    Run(2, {[&](TfIOPreviews& d) {
              EXPECT_EQ(d.SizeLabels[std::size_t(TIOPreviewsPage::BMP1)].Original->Caption(), c.Original);
              const AnsiString compressed = Compressed(d);
              // The first four characters are the digits of 9216, so the rest is the unit with its
              // leading space. The compressed size has digits of its own, and only its ending is
              // compared: "9270 bytes" would end in the same " bytes".
              const AnsiString unit = c.Original.substr(4);
              EXPECT_EQ(compressed.substr(compressed.size() - unit.size()), unit);
              Click(d.Button2);
            }});
  }
}

// A tab clicked with the lock off: without a preview the page shows the size its own format
// takes, in the dialog's language, and the file written with the page's settings after OK
// has that size. A 64 x 48 BMP of three bytes a pixel is worked by hand: headers of 14 and 40
// bytes, rows of 192 bytes that need no padding, 54 + 9216 = 9270 bytes.
TEST_F(IOPreviewsTest, ATabClickedShowsTheSizeOfItsFormat) {
  RequireTools({"python3"});
  TScratchDir dir;
  IO->MsgLanguage = msRussian;
  const AnsiString bytes = Cp1251(" байт");
  struct Case {
    TIOPreviewsPage Page;
    const char* Ext;
    const char* ByHand;
  };
  const Case cases[] = {{TIOPreviewsPage::BMP1, "bmp", "9270"},
                        {TIOPreviewsPage::TIFF1, "tif", nullptr},
                        {TIOPreviewsPage::PNG1, "png", nullptr},
                        {TIOPreviewsPage::J20001, "j2k", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Ext);
    // Set back in each round, because OK on the page of the round before changed the type, and the
    // dialog has to open on the JPEG page again.
    IO->IOParams().FileType = ioJPEG;
    IO->IOParams().BitsPerSample = 8;
    IO->IOParams().SamplesPerPixel = 3;
    AnsiString shown, jpeg;
    EXPECT_TRUE(Run(1, {[&](TfIOPreviews& d) {
                          ASSERT_EQ(Active(d), TIOPreviewsPage::JPEG1);
                          ASSERT_FALSE(d.chkLockPreview->GetChecked());
                          // Kept so that the new page's figure can be told from the JPEG one
                          // simply carried over.
                          jpeg = Compressed(d);
                          ClickTab(d, c.Page);
                          ASSERT_EQ(Active(d), c.Page);
                          // Written on a worker: the figure comes when the size is known.
                          EXPECT_TRUE(PumpUntil([&] { return !d.PageSizePending(); }, 60000));
                          shown = Compressed(d);
                          Click(d.Button1);
                        }}));
    const std::string file = dir / (std::string("after-ok.") + c.Ext);
    IO->SaveToFile(file.c_str());
    // The size is read from the disk by another program, which prints no line end, so that the
    // text can be joined directly to the unit.
    const std::string size =
        ShOutput("python3 -c \"import os,sys; print(os.path.getsize(sys.argv[1]), end='')\" " + file);
    EXPECT_EQ(shown, AnsiString(size) + bytes);
    EXPECT_NE(shown, jpeg);
    // Only the BMP row has a figure worked by hand; the others rest on the comparison with the
    // written file.
    if (c.ByHand != nullptr) {
      EXPECT_EQ(shown, AnsiString(c.ByHand) + bytes);
    }
  }
}
