// Every page of both layouts drawn on the headless host, for a look beside the description.
#include "IOPreviewsFixture.h"

#include "platform/forms/PageControl.h"

namespace {
// Entry i names the picture of TabSheets[i], so this order and the loop's bound of 11 go together.
const char* const Names[] = {"JPEG1", "JPEG2", "TIFF1", "TIFF2", "GIF1", "GIF2",
                             "BMP1",  "PCX1",  "PNG1",  "TGA1",  "J20001"};
}

TEST_F(IOPreviewsTest, EveryPageOfBothLayoutsIsDrawn) {
  for (bool simplified : {false, true}) {
    IO->SimplifiedParamsDialogs = simplified;
    std::vector<Step> steps;
    for (std::size_t i = 0; i < 11; ++i)
      steps.push_back([i, simplified](TfIOPreviews& d) {
        // A page hidden in the current layout is skipped and gives no picture.
        if (!d.TabSheets[i]->GetTabVisible()) return;
        d.PageControl1->SetActivePage(d.TabSheets[i]);
        d.PageControl1Change(&d);
        EXPECT_EQ(d.ClientWidth(), 527);
        if (!simplified) {
          EXPECT_EQ(d.ClientHeight(), 425);
        }
        SavePicture(d, std::string(simplified ? "simplified-" : "full-") + Names[i]);
      });
    steps.push_back([](TfIOPreviews& d) { Click(d.Button2); });
    // Button2 leaves without OK, so Run returns false; Shown is what tells this from a dialog that
    // never opened.
    EXPECT_FALSE(Run(1, steps));
    EXPECT_TRUE(Shown);
  }
}
