// The look objects stored with a form: only what differs from the defaults is written, sub-objects by
// their own properties, and the text reads back into equal objects.
#include "ChartTestSupport.h"
#include "chart/canvas/PlotGradient.h"
#include "chart/canvas/PlotPens.h"
#include "chart/canvas/PlotShadow.h"
#include "FormText.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/ComponentStreaming.h"
#include "platform/rtl/MemoryStream.h"
#include "platform/rtl/ObjectText.h"
#include "platform/rtl/PropInfo.h"

namespace {

// A component that owns one of each look object and publishes them, so that they are stored the
// way a form would store them.
class TLookHolder : public TComponent {
  DECLARE_METACLASS(TLookHolder, TComponent)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TLookHolder(TComponent* AOwner) : TComponent(AOwner) {}
  std::unique_ptr<TPlotFont> Font = std::make_unique<TPlotFont>();
  std::unique_ptr<TChartPen> Pen = std::make_unique<TChartPen>();
  std::unique_ptr<TWhitePen> White = std::make_unique<TWhitePen>();
  std::unique_ptr<TChartBrush> Brush = std::make_unique<TChartBrush>();
};

}  // namespace

// The published names become the prefixes in the stored text: a property of the gradient inside
// the font appears as "Font.Gradient.EndColor". The checks below depend on these names.
DEFINE_METACLASS(TLookHolder)
BEGIN_PUBLISHED_TABLE(TLookHolder)
  Prop("Brush", &Self::Brush),
  Prop("Font", &Self::Font),
  Prop("Pen", &Self::Pen),
  Prop("White", &Self::White),
END_PUBLISHED_TABLE

TEST_F(ChartCanvasTest, LookObjectsStoreOnlyWhatDiffersFromTheirDefaults) {
  TLookHolder h(nullptr);
  h.SetName("H");
  // With nothing changed, the white pen's line is the only property written.
  const std::string plain = Text(&h);
  EXPECT_EQ(plain, "object H: TLookHolder\n  White.Visible = True\nend\n") << "a white pen always stores Visible";
  h.Font->Shadow()->SetHorizSize(3);
  h.Font->Gradient()->SetVisible(true);
  h.Font->Gradient()->SetEndColor(clRed);
  h.Font->SetInterCharSize(2);
  h.Pen->SetEndStyle(esFlat);
  h.Pen->SetVisible(false);
  h.Brush->SetBackColor(clBlue);
  const std::string text = Text(&h);
  for (const char* line : {"Font.Gradient.EndColor = clRed", "Font.Gradient.Visible = True", "Font.InterCharSize = 2",
                           "Font.Shadow.HorizSize = 3", "Pen.EndStyle = esFlat", "Pen.Visible = False",
                           "Brush.BackColor = clBlue"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  // The second holder starts from the defaults, so whatever the text leaves out must already be
  // right in it.
  TLookHolder back(nullptr);
  Read(&back, text);
  EXPECT_EQ(back.Font->Shadow()->GetHorizSize(), 3);
  // The vertical size was not changed and so is not expected in the text; the value comes from the
  // new shadow.
  EXPECT_EQ(back.Font->Shadow()->GetVertSize(), 0);
  EXPECT_TRUE(back.Font->Gradient()->GetVisible());
  EXPECT_EQ(back.Font->GetInterCharSize(), 2);
  EXPECT_EQ(back.Pen->GetEndStyle(), esFlat);
  EXPECT_FALSE(back.Pen->GetVisible());
  EXPECT_EQ(back.Brush->GetBackColor(), clBlue);
  // Writing the copy again must give the same text, which also covers the component name and any
  // line not looked at above.
  EXPECT_EQ(Text(&back), text);
}
