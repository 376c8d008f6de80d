// A program as a programmer writes one around the preview dialog: a main form, and from its loop
// the dialog over a picture of the size asked, opened on the page of the file type asked, whose
// first preview is then made. It says on its output, a line each:
//   running       once that preview's job is at the stage asked: "rows" (the rows being written)
//                 or "encoder" (every row written and reported, the encoder's own work begun);
//   closed 0|1    when the dialog has gone, and what it answered;
//   end N         as the program ends, after its units: N preview workers still running then.
// The test that starts it ends it as a logout would, by a signal.
// Usage: test-previews-program WIDTH HEIGHT png|j2k rows|encoder (the encoder: at most 50 rows)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "image/codecs/gif/GifCodecUnit.h"
#include "image/codecs/jpeg2000/Jpeg2000Codec.h"
#include "image/codecs/tiff/TiffCodecUnit.h"
#include "image/dialogs/TIOPreviewsJob.h"
#include "image/dialogs/TfIOPreviews.h"
#include "image/io/ImageIOUnit.h"
#include "image/io/TIEImageIO.h"
#include "image/model/ImageModelUnit.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/params/IOParamsUnit.h"
#include "image/params/TIOParamsVals.h"
#include "image/proc/ImageProcUnit.h"
#include "image/view/ImageViewUnit.h"
#include "platform/forms/Forms.h"
#include "platform/forms/ProgressBar.h"
#include "platform/host/HeadlessHost.h"

namespace {
void Say(const std::string& Line) {
  std::printf("%s\n", Line.c_str());
  std::fflush(stdout);
}

// Smooth gradients with texture: an encoder has work on every row.
void Paint(TIEBitmap& B, Integer W, Integer H) {
  B.Allocate(W, H, ie24RGB);
  for (Integer y = 0; y < H; ++y) {
    Byte* row = B.GetScanline(y);
    for (Integer x = 0; x < W; ++x) {
      row[3 * x] = Byte(x / 24 + ((x * y) & 15));
      row[3 * x + 1] = Byte(y / 16 + ((x ^ y) & 7));
      row[3 * x + 2] = Byte((x + y) / 40);
    }
  }
}

// A picture of this many rows or fewer moves the bar at every row's report, so that only the
// last row's report puts it at the last place: a write reports after each row and not between its
// last row and its encoder, so once the bar stands there, the encoder has begun and no report can
// pass a cancel to the write any more. With more rows the last rows share that place, and a signal
// landing among them stops the write before its encoder.
constexpr Integer kEncoderRowsAtMost = 50;

// The bar runs 0-50 while a JPEG 2000 preview's file is written (0-100 for PNG), and stands at
// its last row's place while the encoder works.
bool AtStage(TfIOPreviews& D, Integer Height, bool Encoder) {
  if (!D.PreviewPending() || D.ProgressOffset != 0) return false;
  const Integer bar = D.ProgressBar1->GetPosition();
  return Encoder ? bar == (Height - 1) * 100 / Height / D.ProgressDivisor : bar >= 1 && bar <= 40;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s WIDTH HEIGHT png|j2k rows|encoder\n", argv[0]);
    return 2;
  }
  const Integer width = std::atoi(argv[1]), height = std::atoi(argv[2]);
  const TIEFileFormatCode type = std::strcmp(argv[3], "j2k") == 0 ? ioJ2K : ioPNG;
  const bool encoder = std::strcmp(argv[4], "encoder") == 0;
  if (width < 1 || height < 1 || (encoder && height > kEncoderRowsAtMost)) {
    std::fprintf(stderr, "%s: a size of at least 1x1, and at most %d rows for the encoder\n", argv[0],
                 int(kEncoderRowsAtMost));
    return 2;
  }
  THeadlessHost host;
  TStartupList units{ImageModelUnit, IOParamsUnit, GifCodecUnit, TiffCodecUnit, Jpeg2000CodecUnit, ImageIOUnit,
                     ImageProcUnit, FormsUnit(), ImageViewUnit, IOPreviewsUnit};
  const int result = ProgramMain(units, [&] {
    TForm* main = nullptr;
    Application->CreateForm(main);
    main->SetCaption("Samples");
    TIEImageIO io(nullptr);
    Paint(*io.TargetImage(), width, height);
    io.IOParams().FileType = type;
    bool opened = false, said = false;
    Application->OnIdle = [&](TObject*, bool&) {
      if (!opened) {
        opened = true;
        Say(std::string("closed ") + (io.DoPreviews(1) ? "1" : "0"));
        return;
      }
      auto* dialog = dynamic_cast<TfIOPreviews*>(Screen->ActiveForm());
      if (dialog == nullptr || said || !AtStage(*dialog, height, encoder)) return;
      said = true;
      Say("running");
    };
    Application->Run();
    Application->OnIdle = nullptr;
  });
  Say("end " + std::to_string(TIOPreviewsJob::RunningWorkers()));
  return result;
}
