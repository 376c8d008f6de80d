// A load or save cancelled from its progress event reports nothing after the cancel: no 100 %, and
// the finish event sees Aborting set, so no caller takes the work for done. The same work without
// the cancel still reaches 100 % before it finishes. Each road of the finishing code has a row: the
// frames (file and stream), the file writer of its own (GIF) and the format of its own roads (PSD).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "image/codecs/gif/GifLzw.h"
#include "image/io/IEFormatRegistry.h"
#include "image/io/TIEImageIO.h"
#include "platform/rtl/MemoryStream.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"

namespace {

struct TCancelRow {
  const char* Extension;
  TIEFileFormatCode Format;
};

const TCancelRow kCancelRows[] = {
    {"bmp", ioBMP}, {"png", ioPNG}, {"jpg", ioJPEG}, {"tif", ioTIFF}, {"jp2", ioJP2},
    {"gif", ioGIF}, {"pcx", ioPCX}, {"tga", ioTGA},  {"psd", ioPSD},
};

// What a component reported: the percents before and after the cancel, and Aborting as the finish
// event saw it (one entry per finish).
struct TCancelLog {
  bool CancelAtFirstReport = false;
  bool Cancelled = false;
  std::vector<Integer> Before, After;
  std::vector<bool> FinishSawAborting;

  void Watch(TIEImageIO& IO) {
    IO.OnProgress = [this, &IO](TObject*, Integer Percent) {
      (Cancelled ? After : Before).push_back(Percent);
      // The cancel comes at the first report short of the end, as a user's would.
      if (CancelAtFirstReport && !Cancelled && Percent < 100) {
        Cancelled = true;
        IO.Aborting = true;
      }
    };
    IO.OnFinishWork = [this, &IO](TObject*) { FinishSawAborting.push_back(IO.Aborting); };
  }
};

void FillCancelPicture(TIEBitmap& Image) {
  Image.Allocate(240, 160, ie24RGB);
  for (Integer y = 0; y < Image.GetHeight(); ++y) {
    Byte* row = Image.GetScanline(y);
    for (Integer x = 0; x < Image.GetWidth() * 3; ++x) row[x] = Byte((x * 7 + y * 3) ^ (x / 5));
  }
}

// The checks of one piece of work, cancelled or not.
void ExpectCancelOutcome(const TCancelLog& Log, const TIEImageIO& IO, bool Cancel) {
  ASSERT_EQ(Log.FinishSawAborting.size(), 1u) << "one finish report";
  if (Cancel) {
    ASSERT_TRUE(Log.Cancelled) << "no progress before the end: nothing to cancel at";
    EXPECT_TRUE(Log.After.empty()) << Log.After.size() << " reports after the cancel, the last "
                                   << Log.After.back();
    EXPECT_LT(Log.Before.back(), 100);
    EXPECT_TRUE(Log.FinishSawAborting[0]);
    EXPECT_TRUE(IO.Aborting);
  } else {
    ASSERT_FALSE(Log.Before.empty());
    EXPECT_EQ(Log.Before.back(), 100);
    EXPECT_FALSE(Log.FinishSawAborting[0]);
    EXPECT_FALSE(IO.Aborting);
  }
}

}  // namespace

TEST(CancelReportTest, ACancelledSaveReportsNoCompletion) {
  RequireTools({"identify"});
  BuildFormatRegistry();
  GifInstallLzwCoders();
  TScratchDir dir;
  for (const TCancelRow& row : kCancelRows) {
    for (const bool toFile : {false, true}) {
      for (const bool cancel : {true, false}) {
        SCOPED_TRACE(std::string(row.Extension) + (toFile ? " file" : " stream") + (cancel ? ", cancelled" : ""));
        TIEImageIO io(nullptr);
        FillCancelPicture(*io.TargetImage());
        TCancelLog log;
        log.CancelAtFirstReport = cancel;
        log.Watch(io);
        const std::string path = dir / (std::string("saved.") + row.Extension);
        std::filesystem::remove(path);
        TMemoryStream stream;
        if (toFile)
          io.SaveToFile(path);
        else
          io.SaveToStream(stream, row.Format);
        if (!cancel) {
          EXPECT_EQ(io.AbortReason.Kind, TIEAbortKind::None) << int(io.AbortReason.Kind);
        }
        ExpectCancelOutcome(log, io, cancel);
        if (!toFile) continue;
        // A cancelled save leaves no file; a whole one is a picture of the image's size to another reader.
        if (cancel) {
          EXPECT_FALSE(std::filesystem::exists(path));
        } else {
          EXPECT_EQ(ShOutput("identify -format '%w %h' '" + path + "[0]'"), "240 160");
        }
      }
    }
  }
}

TEST(CancelReportTest, ACancelledLoadReportsNoCompletion) {
  BuildFormatRegistry();
  GifInstallLzwCoders();
  TScratchDir dir;
  for (const TCancelRow& row : kCancelRows) {
    const std::string path = dir / (std::string("load.") + row.Extension);
    {
      TIEImageIO io(nullptr);
      FillCancelPicture(*io.TargetImage());
      io.SaveToFile(path);
      ASSERT_FALSE(io.Aborting) << row.Extension;
    }
    for (const bool fromFile : {false, true}) {
      for (const bool cancel : {true, false}) {
        SCOPED_TRACE(std::string(row.Extension) + (fromFile ? " file" : " stream") + (cancel ? ", cancelled" : ""));
        TIEImageIO io(nullptr);
        TCancelLog log;
        log.CancelAtFirstReport = cancel;
        log.Watch(io);
        if (fromFile) {
          io.LoadFromFile(path);
        } else {
          TMemoryStream stream;
          stream.LoadFromFile(path);
          io.LoadFromStreamFormat(stream, row.Format);
        }
        ExpectCancelOutcome(log, io, cancel);
      }
    }
  }
}
