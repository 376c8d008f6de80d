// The painter unit: the painter of each look, the shared resources made at start-up and freed at
// the end, and the start-up's failure when a picture is missing.
#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "controls/framework/PainterResources.h"
#include "controls/framework/RadioImages.h"
#include "controls/framework/StandardPainters.h"
#include "controls/framework/UltraFlatPainters.h"
#include "controls/framework/WinXPPainter.h"
#include "platform/forms/ImgList.h"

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
