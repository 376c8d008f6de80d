// Loads and saves handed to a worker thread: the call returns at once, the view hears of progress,
// update, image change and completion through its window and answers on the main thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <thread>
#include <vector>

#include "DetectionCorpus.h"
#include "image/io/IEFormatRegistry.h"
#include "image/io/TIEIOThread.h"
#include "image/io/TIEImageIO.h"
#include "platform/rtl/MemoryStream.h"
#include "support/ImagePixels.h"
#include "support/WebServer.h"
#include "tests/image/viewbase/TestView.h"
#include "tests/platform/gdi/AviBuilder.h"
#include "tests/platform/gdi/WmfBuilder.h"

namespace {

// A view that counts what a worker posts to its window: update, progress, finish, image change.
class TPostedView : public TTestView {
 public:
  using TTestView::TTestView;
  std::map<UINT, int> Posted;
  void WndProc(TMessage& Message) override {
    if (Message.Msg >= IEM_UPDATE && Message.Msg <= IEM_IMAGECHANGE) ++Posted[Message.Msg];
    TTestView::WndProc(Message);
  }
};

class ImageIOWorkerTest : public ViewHostTest {
 protected:
  void SetUp() override {
    ViewHostTest::SetUp();
    BuildFormatRegistry();
    View = MakeView<TPostedView>();
    View->Shown = &Shown;
    View->Handle();  // the window exists before the worker runs
    IO = std::make_unique<TIEImageIO>(nullptr);
    IO->SetAttachedIEImage(View);
    IO->RunInWorker = true;
  }
  void TearDown() override {
    IO.reset();
    ViewHostTest::TearDown();
  }
  // Keeps the main thread's messages flowing until every worker has ended and its messages are in,
  // at most a minute.
  void PumpUntilWorkersEnd() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (IO->WorkerCount() > 0 && std::chrono::steady_clock::now() < deadline) {
      Application->ProcessMessages();
      std::this_thread::yield();
    }
    ASSERT_EQ(IO->WorkerCount(), 0);
    Application->ProcessMessages();
  }

  TDetectionCorpus Corpus;
  TIEBitmap Shown;
  TPostedView* View = nullptr;
  std::unique_ptr<TIEImageIO> IO;
};

TEST_F(ImageIOWorkerTest, TiffLoadReturnsAtOnceAndTheViewHearsOnTheMainThread) {
  RequireTools({"convert"});
  ASSERT_TRUE(Corpus.Run("convert -size 40x30 xc:red -compress none a.tif"));
  const std::thread::id mainThread = std::this_thread::get_id();
  std::vector<Integer> percents;
  int finishes = 0;
  bool offMain = false;
  std::atomic<int> componentEvents{0};
  // The component's own events only tell that reports are wanted: the view gets them.
  IO->OnProgress = [&](TObject*, Integer) { ++componentEvents; };
  IO->OnFinishWork = [&](TObject*) { ++componentEvents; };
  View->OnProgress = [&](TObject* Sender, Integer Percent) {
    EXPECT_EQ(Sender, View);
    offMain |= std::this_thread::get_id() != mainThread;
    percents.push_back(Percent);
  };
  View->OnFinishWork = [&](TObject*) {
    offMain |= std::this_thread::get_id() != mainThread;
    // Update and image change were posted before completion.
    EXPECT_EQ(View->Updates, 1);
    EXPECT_EQ(View->ImageChanges, 1);
    ++finishes;
  };

  EXPECT_EQ(IO->LoadFromFileTIFF(Corpus.Path("a.tif")), -1);
  PumpUntilWorkersEnd();

  EXPECT_FALSE(IO->Aborting);
  EXPECT_EQ(Shown.GetWidth(), 40);
  EXPECT_EQ(Shown.GetHeight(), 30);
  EXPECT_EQ(IO->IOParams().FileType, ioTIFF);
  EXPECT_EQ(finishes, 1);
  ASSERT_FALSE(percents.empty());
  EXPECT_EQ(percents.back(), 100);
  EXPECT_FALSE(offMain);
  EXPECT_EQ(componentEvents, 0);
  EXPECT_EQ(View->Updates, 1);
  EXPECT_EQ(View->ImageChanges, 1);
}

// Every kind of hand-over, loads and saves: the public call returns at once (-1 for those that
// count images), the worker makes the same call and posts progress, the update, the image change
// and the end to the view's window, which answers on the main thread. The pictures are compared with ImageMagick's reading of the
// same files, the video frames and the metafile's size with what the test wrote.
TEST_F(ImageIOWorkerTest, EveryKindOfHandOverLoadsOnAWorker) {
  RequireTools({"convert", "python3"});
  ASSERT_TRUE(Corpus.Run("convert -size 23x17 gradient:'#ff8000'-'#0040c0' -depth 8 a.png && "
                         "convert a.png -compress none a.tif && convert a.png a.bmp"));
  AviBuilder avi;
  avi.Width = 3, avi.Height = 2;
  // Frame i: every pixel (10 i, 20 i, 30 i) as blue, green, red bytes; rows of 9 bytes padded to 12.
  for (Byte i = 0; i < 3; ++i) {
    AviBuilder::Bytes f;
    for (int row = 0; row < 2; ++row) {
      for (int x = 0; x < 3; ++x) f.insert(f.end(), {Byte(10 * i), Byte(20 * i), Byte(30 * i)});
      f.insert(f.end(), 3, 0);
    }
    avi.Frames.push_back(f);
  }
  Corpus.WriteFile("a.avi", avi.Build());
  // A blue rectangle from (250, 100) to (500, 400) on 1000 x 500 units at 1000 to the inch: 96 x 48
  // pixels, the rectangle from (24, 10) to (48, 38).
  WmfBuilder wmf;
  wmf.RecColor(0x02FC, RGB(0, 0, 255), {BS_SOLID}, {0}).Rec(0x012D, {0});
  wmf.RecColor(0x02FA, RGB(0, 0, 255), {PS_SOLID, 0, 0}, {}).Rec(0x012D, {1});
  wmf.Rec(0x041B, {400, 500, 100, 250});
  Corpus.WriteFile("a.wmf", wmf.Build(true, {0, 0, 1000, 500}, 1000));
  TWebServer server(Corpus.Dir());
  ASSERT_NE(server.Port(), 0);

  const TBytes png = MagickRGB(Corpus.Path("a.png"));
  TMemoryStream stream;
  struct Case {
    const char* Name;
    TIEIOThread::TKind Kind;
    std::function<Integer()> Call;  // what it returns; 0 for the calls without a result
    Integer Width, Height;          // of the picture loaded (or saved)
    std::function<bool()> Pixels;
    bool Save = false;
  };
  const auto same = [&](const TBytes& Want) { return ImageRGB(Shown) == Want; };
  const auto frame = [&](Byte I) {
    for (Integer y = 0; y < 2; ++y)
      for (Integer x = 0; x < 3; ++x)
        if (!(Shown.GetPixel24(x, y) == TIERGBTriple{Byte(10 * I), Byte(20 * I), Byte(30 * I)})) return false;
    return true;
  };
  const Case cases[] = {
      {"file", TIEIOThread::ioFile, [&] { IO->LoadFromFilePNG(Corpus.Path("a.png")); return 0; }, 23, 17,
       [&] { return same(png); }},
      {"stream", TIEIOThread::ioStream,
       [&] {
         FillStream(stream, Corpus.ReadFile("a.bmp"));
         IO->LoadFromStreamBMP(stream);
         return 0;
       },
       23, 17, [&] { return same(png); }},
      {"file, counting", TIEIOThread::ioFileCount, [&] { return IO->LoadFromFileTIFF(Corpus.Path("a.tif")); }, 23, 17,
       [&] { return same(png); }},
      {"stream, counting", TIEIOThread::ioStreamCount,
       [&] {
         FillStream(stream, Corpus.ReadFile("a.tif"));
         return IO->LoadFromStreamTIFF(stream);
       },
       23, 17, [&] { return same(png); }},
      {"file and format", TIEIOThread::ioFileFormat,
       [&] {
         IO->LoadFromFileFormat(Corpus.Path("a.tif"), ioTIFF);
         return 0;
       },
       23, 17, [&] { return same(png); }},
      {"stream and format", TIEIOThread::ioStreamFormat,
       [&] {
         FillStream(stream, Corpus.ReadFile("a.png"));
         IO->LoadFromStreamFormat(stream, ioPNG);
         return 0;
       },
       23, 17, [&] { return same(png); }},
      {"video frame", TIEIOThread::ioIndex,
       [&] {
         EXPECT_EQ(IO->OpenAVIFile(Corpus.Path("a.avi")), 3);
         IO->LoadFromAVI(2);
         return 0;
       },
       3, 2, [&] { return frame(2); }},
      {"metafile", TIEIOThread::ioMetafile,
       [&] {
         IO->LoadFromFileMetafile(Corpus.Path("a.wmf"), -1, -1, false);
         return 0;
       },
       96, 48,
       [&] {
         const TIERGBTriple blue{255, 0, 0};
         return Shown.GetPixel24(24, 10) == blue && Shown.GetPixel24(47, 37) == blue &&
                !(Shown.GetPixel24(48, 20) == blue) && !(Shown.GetPixel24(30, 38) == blue);
       }},
      {"web address", TIEIOThread::ioURL,
       [&] {
         IO->LoadFromURL(server.Address("/len/a.png"));
         return 0;
       },
       23, 17, [&] { return same(png); }},
      {"file save", TIEIOThread::ioFile,
       [&] {
         IO->SaveToFilePNG(Corpus.Path("out.png"));
         return 0;
       },
       23, 17, [&] { return MagickRGB(Corpus.Path("out.png")) == png; }, true},
      {"stream save", TIEIOThread::ioStreamFormat,
       [&] {
         stream.Clear();
         IO->SaveToStream(stream, ioBMP);
         return 0;
       },
       23, 17,
       [&] {
         Corpus.WriteFile("out.bmp", std::vector<Byte>(static_cast<const Byte*>(stream.Memory()),
                                                        static_cast<const Byte*>(stream.Memory()) + stream.Size()));
         return MagickRGB(Corpus.Path("out.bmp")) == png;
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Shown.Allocate(1, 1, ie24RGB);
    if (c.Save) {
      TIEImageIO source(nullptr);
      source.SetAttachedIEBitmap(&Shown);
      source.LoadFromFilePNG(Corpus.Path("a.png"));
    }
    View->Updates = View->ImageChanges = 0;
    View->Posted.clear();
    int finishes = 0;
    std::vector<Integer> percents;
    IO->OnProgress = [](TObject*, Integer) {};
    IO->OnFinishWork = [](TObject*) {};
    View->OnProgress = [&](TObject*, Integer Percent) { percents.push_back(Percent); };
    View->OnFinishWork = [&](TObject*) { ++finishes; };
    const Integer result = c.Call();
    EXPECT_EQ(result, c.Kind == TIEIOThread::ioFileCount || c.Kind == TIEIOThread::ioStreamCount ? -1 : 0);
    PumpUntilWorkersEnd();
    EXPECT_FALSE(IO->Aborting);
    // A frame on the main thread would have called the view instead of posting to it.
    EXPECT_EQ(View->Posted[IEM_UPDATE], c.Save ? 0 : 1);
    EXPECT_EQ(View->Posted[IEM_IMAGECHANGE], c.Save ? 0 : 1);
    EXPECT_EQ(View->Posted[IEM_FINISHWORK], 1);
    EXPECT_GE(View->Posted[IEM_PROGRESS], 1);
    EXPECT_EQ(View->ImageChanges, c.Save ? 0 : 1);
    EXPECT_EQ(View->Updates, c.Save ? 0 : 1);
    EXPECT_EQ(finishes, 1);
    ASSERT_FALSE(percents.empty());
    EXPECT_EQ(percents.back(), 100);
    EXPECT_EQ(Shown.GetWidth(), c.Width);
    EXPECT_EQ(Shown.GetHeight(), c.Height);
    EXPECT_TRUE(c.Pixels());
  }
}

TEST_F(ImageIOWorkerTest, WithoutEventsOnlyTheUpdateAndImageChangeArrive) {
  RequireTools({"convert"});
  ASSERT_TRUE(Corpus.Run("convert -size 5x4 xc:blue -compress none a.tif"));
  int viewEvents = 0;
  View->OnProgress = [&](TObject*, Integer) { ++viewEvents; };
  View->OnFinishWork = [&](TObject*) { ++viewEvents; };
  EXPECT_EQ(IO->LoadFromFileTIFF(Corpus.Path("a.tif")), -1);
  PumpUntilWorkersEnd();
  EXPECT_EQ(Shown.GetWidth(), 5);
  EXPECT_EQ(View->Updates, 1);
  EXPECT_EQ(View->ImageChanges, 1);
  EXPECT_EQ(viewEvents, 0);
}

TEST_F(ImageIOWorkerTest, WithoutAWindowedViewTheEventsRunOnTheWorker) {
  RequireTools({"convert"});
  ASSERT_TRUE(Corpus.Run("convert -size 6x3 xc:lime -compress none a.tif"));
  TIEBitmap external;
  TIEImageIO io(nullptr);
  io.SetAttachedIEBitmap(&external);
  io.RunInWorker = true;
  std::atomic<int> offMainFinishes{0};
  const std::thread::id mainThread = std::this_thread::get_id();
  io.OnFinishWork = [&](TObject*) {
    if (std::this_thread::get_id() != mainThread) ++offMainFinishes;
  };
  TMemoryStream stream;
  FillStream(stream, Corpus.ReadFile("a.tif"));
  io.LoadFromStream(stream);
  io.WaitWorkers(false);
  EXPECT_EQ(io.WorkerCount(), 0);
  EXPECT_EQ(offMainFinishes, 1);
  EXPECT_EQ(external.GetWidth(), 6);
}

TEST_F(ImageIOWorkerTest, TheComponentsOwnImageAndLoadsFromMemoryStayOnTheCallingThread) {
  RequireTools({"convert"});
  ASSERT_TRUE(Corpus.Run("convert -size 3x2 xc:red -compress none a.tif"));
  TIEImageIO own(nullptr);
  own.RunInWorker = true;
  EXPECT_EQ(own.LoadFromFileTIFF(Corpus.Path("a.tif")), 1);
  EXPECT_EQ(own.TargetImage()->GetWidth(), 3);
  // The caller's memory is read in place: it must not be read after the call returned.
  const std::vector<Byte> bytes = Corpus.ReadFile("a.tif");
  IO->LoadFromBuffer(bytes.data(), static_cast<Integer>(bytes.size()), ioUnknown);
  EXPECT_EQ(IO->WorkerCount(), 0);
  EXPECT_EQ(Shown.GetWidth(), 3);
}

TEST_F(ImageIOWorkerTest, AnExceptionInAWorkerBecomesAbortingAndALine) {
  Corpus.WriteFile("text.wmf", Bytes("not a metafile at all"));
  IO->Aborting = false;
  testing::internal::CaptureStderr();
  IO->LoadFromFileMetafile(Corpus.Path("text.wmf"), -1, -1, false);
  PumpUntilWorkersEnd();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(IO->Aborting);
  EXPECT_NE(err.find("Exception in TIEIOThread.Execute\n"), std::string::npos) << err;
}

TEST_F(ImageIOWorkerTest, TheDestructorWaitsForARunningWorker) {
  // A registered format whose reader holds the worker until the main thread lets it go.
  constexpr TIEFileFormatCode code = 777;
  std::atomic<bool> entered{false}, release{false}, done{false};
  TIEFormatRecord record;
  record.FileType = code;
  record.FullName = "held";
  record.Extensions = "HELD";
  record.ReadFunction = [&](TStream&, TIEBitmap& Bitmap, TIOParamsVals&, bool, TIEIOProgressRec&) {
    entered = true;
    while (!release) std::this_thread::yield();
    Bitmap.Allocate(2, 2, ie24RGB);
    done = true;
  };
  RegisterFormat(record);
  TMemoryStream stream;
  FillStream(stream, Bytes("x"));
  IO->LoadFromStreamFormat(stream, code);
  while (!entered) std::this_thread::yield();
  std::thread releaser([&] {
    for (int i = 0; i < 1000; ++i) std::this_thread::yield();
    release = true;
  });
  IO.reset();
  EXPECT_TRUE(done);
  releaser.join();
  UnregisterFormat(code);
}

}  // namespace
