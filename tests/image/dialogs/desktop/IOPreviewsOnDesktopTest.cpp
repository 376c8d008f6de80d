// The preview dialog in a real window of a private X server, full and simplified: it opens at its
// client size, and both views show on screen exactly what they painted. The screen is written as
// PNG under VLET_TEST_OUTPUT (when set) for a look by eye.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "image/codecs/gif/GifCodecUnit.h"
#include "image/codecs/jpeg2000/Jpeg2000Codec.h"
#include "image/codecs/tiff/TiffCodecUnit.h"
#include "image/dialogs/TfIOPreviews.h"
#include "image/io/ImageIOUnit.h"
#include "image/io/TIEImageIO.h"
#include "image/model/ImageModelUnit.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/params/IOParamsUnit.h"
#include "image/params/TIOParamsVals.h"
#include "image/proc/ImageProcUnit.h"
#include "image/view/TIEImageView.h"
#include "image/view/desktop/DesktopSession.h"
#include "image/view/desktop/ViewScreen.h"
#include "support/FileBytes.h"

namespace {

void SaveScreenPng(const std::string& Display, TfIOPreviews& D, const std::string& Name) {
  const char* dir = std::getenv("VLET_TEST_OUTPUT");
  if (dir == nullptr) return;
  const TPoint origin = D.ClientToScreen(TPoint{0, 0});
  const std::vector<unsigned char> shot = XScreenRGB(Display, origin.x, origin.y, D.ClientWidth(), D.ClientHeight());
  ASSERT_FALSE(shot.empty());
  const std::string raw = std::string(dir) + "/" + Name + ".rgb";
  WriteFile(raw, shot);
  Sh("convert -size " + std::to_string(D.ClientWidth()) + "x" + std::to_string(D.ClientHeight()) + " -depth 8 rgb:" +
     raw + " " + std::string(dir) + "/" + Name + ".png && rm " + raw);
}
}  // namespace

TEST(IOPreviewsOnDesktop, BothLayoutsShowTheirViewsOnScreen) {
  RequireTools({"Xvfb", "import", "convert"});
  TDesktopSession session;
  TStartupList units{ImageModelUnit, IOParamsUnit,  GifCodecUnit,  TiffCodecUnit,
                     Jpeg2000CodecUnit, ImageIOUnit, ImageProcUnit, IOPreviewsUnit};
  units.Initialize();
  {
    TIEImageIO io(nullptr);
    TIEBitmap* b = io.TargetImage();
    b->Allocate(320, 240, ie24RGB);
    for (Integer y = 0; y < 240; ++y) {
      auto* row = reinterpret_cast<TIERGBTriple*>(b->GetScanline(y));
      for (Integer x = 0; x < 320; ++x)
        row[x] = TIERGBTriple{Byte(x * 255 / 320), Byte(y * 255 / 240), Byte((x / 20 + y / 20) % 2 ? 220 : 30)};
    }
    io.IOParams().FileType = ioJPEG;
    io.IOParams().JPEG_Quality = 15;
    for (bool simplified : {false, true}) {
      SCOPED_TRACE(simplified ? "simplified" : "full");
      io.SimplifiedParamsDialogs = simplified;
      int turns = 0;
      int source = -1, result = -1;
      bool shown = false;
      Application->OnIdle = [&](TObject*, bool& Done) {
        Done = false;
        auto* d = dynamic_cast<TfIOPreviews*>(Screen->ActiveForm());
        if (d == nullptr || !d->Modal() || !d->Showing()) return;
        shown = true;
        // One look per 20 ms turn of idle time until both views are on screen as painted.
        PumpOnce();
        if (++turns % 10 != 0) return;
        source = ViewScreenDifferences(session.Server.Display(), d->IEImage1);
        result = ViewScreenDifferences(session.Server.Display(), d->IEImage2);
        if ((source == 0 && result == 0) || turns > 400) {
          EXPECT_EQ(d->ClientWidth(), 527);
          if (!simplified) {
            EXPECT_EQ(d->ClientHeight(), 425);
          }
          EXPECT_GT(d->IEImage2->GetIEBitmap()->GetWidth(), 0);
          SaveScreenPng(session.Server.Display(), *d, simplified ? "desktop-simplified" : "desktop-full");
          d->SetModalResult(mrCancel);
        }
      };
      EXPECT_FALSE(io.DoPreviews(simplified ? 2 : 1));
      Application->OnIdle = nullptr;
      EXPECT_TRUE(shown);
      EXPECT_EQ(source, 0);
      EXPECT_EQ(result, 0);
    }
  }
  units.Finalize();
}
