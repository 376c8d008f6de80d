// Loads and saves handed to a worker thread: the call returns at once, the view hears of progress,
// update, image change and completion through its window and answers on the main thread.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "DetectionCorpus.h"
#include "image/io/IEFormatRegistry.h"
#include "image/io/TIEImageIO.h"
#include "platform/rtl/MemoryStream.h"
#include "tests/image/viewbase/TestView.h"

namespace {

class ImageIOWorkerTest : public ViewHostTest {
 protected:
  void SetUp() override {
    ViewHostTest::SetUp();
    BuildFormatRegistry();
    View = MakeView();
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
  // Keeps the main thread's messages flowing until every worker has ended and its messages are in.
  void PumpUntilWorkersEnd() {
    for (int i = 0; i < 1000000 && IO->WorkerCount() > 0; ++i) {
      Application->ProcessMessages();
      std::this_thread::yield();
    }
    ASSERT_EQ(IO->WorkerCount(), 0);
    Application->ProcessMessages();
  }

  TDetectionCorpus Corpus;
  TIEBitmap Shown;
  TTestView* View = nullptr;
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
