// The painter unit: the painter of each look, the shared resources made at start-up and freed at
// the end, and the start-up's failure when a picture is missing.
#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "PainterSurface.h"
#include "controls/framework/painters/PainterResources.h"
#include "controls/framework/painters/RadioImages.h"
#include "controls/framework/painters/StandardPainters.h"
#include "controls/framework/painters/UltraFlatPainters.h"
#include "controls/framework/painters/WinXPPainter.h"
#include "platform/forms/ImgList.h"
#include "platform/rtl/Resources.h"

namespace {

class PainterUnitTest : public FrameworkTest {};

TEST_F(PainterUnitTest, EachPainterNamesItsKindAndTheLookItBelongsTo) {
  struct TCase {
    const TuiCustomLookAndFeelPainter* Painter;
    TuiPainterKind Kind;
    TuiLookAndFeelKind Look;
  };
  const TCase cases[] = {
      {TuiCustomLookAndFeelPainter::Instance(), pkStandard, lfStandard},
      {TuiStandardLookAndFeelPainter::Instance(), pkStandard, lfStandard},
      {TuiFlatLookAndFeelPainter::Instance(), pkFlat, lfFlat},
      {TuiUltraFlatLookAndFeelPainter::Instance(), pkUltraFlat, lfUltraFlat},
      {TuiOffice11LookAndFeelPainter::Instance(), pkOffice11, lfOffice11},
      {TuiWinXPLookAndFeelPainter::Instance(), pkNative, lfStandard},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(c.Painter->GetPainterKind(), c.Kind);
    EXPECT_EQ(PainterKindToLookAndFeelKind(c.Painter->GetPainterKind()), c.Look);
  }
  // The program's controls draw with the ultra-flat painter; its splitters ask it the thumb length.
  EXPECT_EQ(GetRootLookAndFeel()->GetPainter(), TuiUltraFlatLookAndFeelPainter::Instance());
  EXPECT_EQ(GetRootLookAndFeel()->GetPainter()->MinThumbLength(false), 8);
}

}  // namespace

namespace {

const char* const kIndicatorListing[6] = {
    "..#....., ..##...., ..###..., ..####.., ..#####., ..####.., ..###..., ..##...., ..#.....",
    ".##.##.., ...#...., ...#...., ...#...., ...#...., ...#...., ...#...., ...#...., .##.##..",
    "........, ...#...., .#.#.#.., ..###..., ...#...., ..###..., .#.#.#.., ...#...., ........",
    "........, ........, ...#...., ..###..., ..###..., ..###..., ...#...., ........, ........",
    "..#....., ..##...., ....#..., ..#..#.., ..##.##., ..#..#.., ....#..., ..##...., ..#.....",
    "........, ########, #......#, #......#, .#....#., ..####.., ..#..#.., ..#..#.., ..####..",
};

std::string ListingPicture(const char* AListing) {
  std::string s(AListing);
  std::string out;
  for (std::size_t at = 0;;) {
    const std::size_t comma = s.find(", ", at);
    out += s.substr(at, comma == std::string::npos ? std::string::npos : comma - at) + "\n";
    if (comma == std::string::npos) break;
    at = comma + 2;
  }
  return out;
}

TEST_F(PainterUnitTest, IndicatorPicturesAreTheListedDrawings) {
  TImageList* images = uiIndicatorImages();
  ASSERT_NE(images, nullptr);
  EXPECT_EQ(images->Count(), 6);
  EXPECT_EQ(images->GetWidth(), 8);
  EXPECT_EQ(images->GetHeight(), 9);
  for (int kind = 1; kind <= 6; ++kind) {
    // Drawn through the painter, centred in a cell, white being transparent.
    TPainterSurface s(12, 13);
    TuiCustomLookAndFeelPainter::Instance()->DrawIndicatorGlyph(s.Canvas.get(), TRect{0, 0, 12, 13}, kind);
    EXPECT_EQ(s.Picture(TRect{2, 2, 10, 11}, {{'#', clBlack}, {'.', kUntouched}}),
              ListingPicture(kIndicatorListing[kind - 1]))
        << kind;
    EXPECT_EQ(s.Count(kUntouched) + s.Count(clBlack), 12 * 13) << kind;
  }
  TPainterSurface none(12, 13);
  TuiCustomLookAndFeelPainter::Instance()->DrawIndicatorGlyph(none.Canvas.get(), TRect{0, 0, 12, 13}, 0);
  EXPECT_EQ(none.Count(kUntouched), 12 * 13);
}

TEST_F(PainterUnitTest, TrackBitmapsAreCheckerboards) {
  const TColor on[2] = {clBtnHighlight, cl3DDkShadow}, off[2] = {clBtnFace, clBlack};
  for (int i = 0; i < 2; ++i) {
    TBitmap* bitmap = uiScrollBarTrackBitmap(i);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Width(), 8);
    EXPECT_EQ(bitmap->Height(), 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        EXPECT_EQ(bitmap->Canvas()->Pixels(x, y), TColor(ColorToRGB((x + y) % 2 ? on[i] : off[i])))
            << i << ": " << x << "," << y;
  }
}

TEST_F(PainterUnitTest, StartUpMakesTheResourcesOnceAndTheLastEndFreesThem) {
  EXPECT_NE(ExtendedStylePainterList(), nullptr);
  ASSERT_NE(uiPainterColorNotifier(), nullptr);
  EXPECT_TRUE(uiPainterColorNotifier()->IsPrimary());
  EXPECT_EQ(uiFixedCheckSize().cx, 13);
  EXPECT_EQ(uiFixedCheckSize().cy, 13);
  TImageList* images = uiIndicatorImages();

  InitPaintersUnit();  // entered again: nothing new
  EXPECT_EQ(uiIndicatorImages(), images);
  DonePaintersUnit();
  EXPECT_EQ(uiIndicatorImages(), images);

  SharedRadioImages();
  FUnits->Finalize();
  EXPECT_EQ(ExtendedStylePainterList(), nullptr);
  EXPECT_EQ(uiIndicatorImages(), nullptr);
  EXPECT_EQ(uiScrollBarTrackBitmap(0), nullptr);
  EXPECT_EQ(uiScrollBarTrackBitmap(1), nullptr);
  EXPECT_EQ(uiPainterColorNotifier(), nullptr);
  EXPECT_EQ(SharedRadioImagesIfMade(), nullptr);
  EXPECT_TRUE(uiRadioPattern().empty());
  EXPECT_EQ(LookAndFeelPainters().WinXP, nullptr);
  // Repainting the track bitmaps makes them when they are missing.
  RepaintTrackBitmaps();
  EXPECT_NE(uiScrollBarTrackBitmap(1), nullptr);
  FUnits->Initialize();
  EXPECT_EQ(LookAndFeelPainters().WinXP, TuiWinXPLookAndFeelPainter::Instance());
}

TEST_F(PainterUnitTest, TheExtendedStyleListIsEmptyAndKeepsOneEntryPerListener) {
  TuiExtendedStylePainters* list = ExtendedStylePainterList();
  TuiCustomLookAndFeelPainterClass painter = TuiFlatLookAndFeelPainter::Instance();
  EXPECT_FALSE(list->FindPainter("Caramel", painter));
  EXPECT_EQ(painter, TuiFlatLookAndFeelPainter::Instance()) << "left as it was";
  TuiExtendedStylePainterInfo* info = nullptr;
  EXPECT_EQ(list->FindEntry("Caramel", info), -1);
  TuiLookAndFeel a(nullptr), b(nullptr);
  list->RegisterListener(&a);
  list->RegisterListener(&a);
  EXPECT_EQ(list->ListenerCount(), 1);
  list->UnregisterListener(&b);
  EXPECT_EQ(list->ListenerCount(), 1);
  list->UnregisterListener(&a);
  EXPECT_EQ(list->ListenerCount(), 0);
  // A skin name finds no painter: the look-and-feel keeps the painter of its kind and, drawing
  // without a skin painter, does not listen to the list.
  list->RegisterListener(&a);
  a.SetSkinName("Caramel");
  EXPECT_EQ(a.GetPainter(), TuiUltraFlatLookAndFeelPainter::Instance());
  EXPECT_EQ(list->ListenerCount(), 0);
  {
    TuiLookAndFeel leaving(nullptr);
    list->RegisterListener(&leaving);
  }
  EXPECT_EQ(list->ListenerCount(), 0) << "a freed look-and-feel leaves the list";
}

// Without the library's resources the indicator pictures cannot load: the start-up raises the
// resource error and leaves nothing behind. (The resources are registered once per process, so
// this runs where no earlier test registered them, as ctest runs each test.)
TEST(PainterUnitStartUp, AMissingIndicatorPictureRaisesAndLeavesNothing) {
  if (FindResource(RT_BITMAP, "UI_ARROWBITMAP")) GTEST_SKIP() << "the library's resources are registered already";
  EXPECT_THROW(InitPaintersUnit(), EResNotFound);
  EXPECT_EQ(ExtendedStylePainterList(), nullptr);
  EXPECT_EQ(uiIndicatorImages(), nullptr);
  EXPECT_EQ(LookAndFeelPainters().ByKind[lfUltraFlat], nullptr);
  DonePaintersUnit();  // unbalanced: ignored
  EXPECT_EQ(ExtendedStylePainterList(), nullptr);
}

}  // namespace
