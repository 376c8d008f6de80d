// Loads on several threads at once, each through a component of its own: every format's file gives
// what one thread alone gets from it, while another thread registers and removes a format (loads by
// extension and detection by content alike) and a worker's load and a fax-coded save are cancelled
// from the thread that started them. The ThreadSanitizer build runs these (scripts/tsan.sh), where a
// data race fails them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "EveryReaderFixture.h"
#include "image/io/IEFormatDetection.h"
#include "image/io/TIEImageIO.h"
#include "platform/rtl/MemoryStream.h"
#include "support/ImagePixels.h"

namespace {

// One file of every format the program reads by extension, and what a load of it gives alone.
struct TRaceFile {
  std::string Path;
  Integer Width = 0, Height = 0;
  TBytes Pixels;
};

class ConcurrentLoadsTest : public TEveryReaderTest {
 protected:
  void SetUp() override {
    RequireTools({"convert", "opj_compress"});
    const char* formats[] = {"lzw.tif", "a.gif", "a.jpg", "a.pcx", "a.bmp", "a.ico", "a.png", "a.tga",
                             "a.ppm", "a.psd", "a.dcx", "prog.jpg", "zip.tif"};
    for (const char* name : formats) {
      std::string args = "-depth 8";
      if (std::string(name) == "lzw.tif") args += " -compress lzw";
      if (std::string(name) == "zip.tif") args += " -compress zip";
      if (std::string(name) == "prog.jpg") args += " -interlace plane";
      Add(Corpus.Convert(args, name));
    }
    ASSERT_TRUE(Corpus.Run("convert src.ppm -depth 8 src.tif && opj_compress -n 3 -i src.tif -o a.jp2 && "
                           "opj_compress -n 3 -i src.tif -o a.j2k"));
    Add(Corpus.Path("a.jp2"));
    Add(Corpus.Path("a.j2k"));
    // A profile in the file: its load opens the profile.
    const std::string profile = "/usr/share/color/icc/sRGB.icc";
    if (std::filesystem::exists(profile)) Add(Corpus.Convert("-profile '" + profile + "'", "icc.jpg"));
    for (TRaceFile& f : Files) {
      TIEImageIO io(nullptr);
      io.LoadFromFile(f.Path);
      ASSERT_FALSE(io.Aborting) << f.Path;
      f.Width = io.TargetImage()->GetWidth();
      f.Height = io.TargetImage()->GetHeight();
      f.Pixels = ImageRGB(*io.TargetImage());
      ASSERT_GT(f.Width, 0) << f.Path;
    }
  }

  void Add(const std::string& Path) {
    Files.emplace_back();
    Files.back().Path = Path;
  }

  // Threads loads of every file, Rounds times each, every thread through its own component; the
  // loads that did not give what one thread alone got.
  int LoadOnThreads(int Threads, int Rounds) {
    std::atomic<int> wrong{0};
    std::vector<std::thread> loaders;
    for (int t = 0; t < Threads; ++t)
      loaders.emplace_back([&, t] {
        TIEImageIO io(nullptr);
        for (int round = 0; round < Rounds; ++round)
          for (std::size_t i = 0; i < Files.size(); ++i) {
            const TRaceFile& f = Files[(i + std::size_t(t)) % Files.size()];
            io.LoadFromFile(f.Path);
            TIEBitmap& image = *io.TargetImage();
            if (io.Aborting || image.GetWidth() != f.Width || image.GetHeight() != f.Height || ImageRGB(image) != f.Pixels)
              ++wrong;
          }
      });
    for (std::thread& t : loaders) t.join();
    return wrong;
  }

  std::vector<TRaceFile> Files;
};

TEST_F(ConcurrentLoadsTest, EveryFormatLoadsOnSeveralThreadsAsOnOne) { EXPECT_EQ(LoadOnThreads(4, 2), 0); }

// A format registered and removed over and over while the loads look theirs up.
TEST_F(ConcurrentLoadsTest, ARegistryChangeDuringLoadsLeavesThemWhole) {
  std::atomic<bool> loading{true};
  std::atomic<int> found{0};
  std::thread registrar([&] {
    for (int i = 0; loading || i < 50; ++i) {
      TIEFormatRecord record;
      record.FileType = 950 + i % 7;
      record.FullName = "passing";
      record.Extensions = "PASS;BY";
      record.ReadFunction = [](TStream&, TIEBitmap&, TIOParamsVals&, bool, TIEIOProgressRec&) {};
      RegisterFormat(record);
      if (const TIEFormatRecord* r = FindFormatByExtension(".by"); r && r->ReadFunction) ++found;
      UnregisterFormat(record.FileType);
    }
  });
  const int wrong = LoadOnThreads(3, 2);
  loading = false;
  registrar.join();
  EXPECT_EQ(wrong, 0);
  EXPECT_GE(found, 50);
  for (TIEFileFormatCode code = 950; code < 957; ++code) EXPECT_EQ(FindFormatRecord(code), nullptr);
  FreeRetiredFormats();
}

class ConcurrentDetectionTest : public TEveryReaderTest {};

// Bytes that no built-in test knows send the detection through the registry's probes, while formats
// with probes of their own come and go after one that stays: each detection finds the one that stays
// and sees the others whole or not at all.
TEST_F(ConcurrentDetectionTest, ARegistryChangeDuringDetectionByContentLeavesItWhole) {
  const auto marked = [](const char* Mark) {
    std::vector<Byte> data(256, 'Q');
    std::memcpy(data.data(), Mark, 5);
    return data;
  };
  const std::vector<Byte> grain = marked("GRAIN"), chaff = marked("CHAFF"), unknown(256, 'Q');
  const auto probe = [](const char* Mark) {
    return [Mark](TStream& Stream, TIEFileFormatCode) {
      char head[5] = {};
      return Stream.Read(head, 5) == 5 && std::memcmp(head, Mark, 5) == 0;
    };
  };
  const auto detect = [](const std::vector<Byte>& Data) {
    TMemoryStream stream;
    FillStream(stream, Data);
    return FindStreamFormat(stream);
  };
  ASSERT_EQ(detect(unknown), ioUnknown);
  ASSERT_EQ(detect(chaff), ioUnknown);
  TIEFormatRecord staying;
  staying.FileType = 967;
  staying.FullName = "staying";
  staying.TryFunction = probe("GRAIN");
  RegisterFormat(staying);
  // Seven formats come and go, a fixed number of times (each record removed stays until the end),
  // while the detections go on; the registrar lets them have the lock between two changes.
  constexpr int Changes = 2000;
  std::atomic<bool> changing{true};
  std::thread registrar([&] {
    TIEFormatRecord record;
    record.FullName = "passing";
    record.TryFunction = probe("CHAFF");
    for (int i = 0; i < Changes; ++i) {
      for (record.FileType = 960; record.FileType < 967; ++record.FileType) RegisterFormat(record);
      for (TIEFileFormatCode code = 960; code < 967; ++code) UnregisterFormat(code);
      std::this_thread::yield();
    }
    changing = false;
  });
  std::atomic<int> wrong{0}, rounds{0};
  std::vector<std::thread> detectors;
  for (int t = 0; t < 3; ++t)
    detectors.emplace_back([&] {
      TIEImageIO io(nullptr);
      for (int round = 0; changing || round < 5; ++round, ++rounds) {
        if (detect(grain) != 967) ++wrong;
        const TIEFileFormatCode found = detect(chaff);
        if (found != ioUnknown && (found < 960 || found > 966)) ++wrong;
        // A load by content reaches the same walk: no reader for these bytes.
        TMemoryStream stream;
        FillStream(stream, unknown);
        io.LoadFromStream(stream);
        if (!io.Aborting) ++wrong;
      }
    });
  for (std::thread& t : detectors) t.join();
  registrar.join();
  UnregisterFormat(967);
  FreeRetiredFormats();
  EXPECT_EQ(wrong, 0);
  EXPECT_GE(rounds, 15);
  EXPECT_EQ(detect(grain), ioUnknown);
}

// Holds a worker's progress event, once it reports At percent or more, until a cancel has come:
// the cancel then lands inside the work, at the share the event saw.
class TCancelGate {
 public:
  TCancelGate(TIEImageIO& IO, Integer At) : FIO(IO), FAt(At) {
    IO.OnProgress = [this](TObject*, Integer Percent) { Hold(Percent); };
  }
  // True once the worker waits at the gate; false when it ended first or after 60 s.
  bool WaitForWorker() const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!FHeld && FIO.WorkerCount() > 0 && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return FHeld;
  }
  // The share reported when the cancel came.
  Integer HeldAt() const { return FHeldAt; }

 private:
  void Hold(Integer Percent) {
    if (FHeld || Percent < FAt) return;
    FHeldAt = Percent;
    FHeld = true;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!FIO.Aborting && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  TIEImageIO& FIO;
  const Integer FAt;
  std::atomic<bool> FHeld{false};
  std::atomic<Integer> FHeldAt{-1};
};

// A worker's load of a large file, cancelled from the thread that started it once rows have come:
// the worker stops at its next look at the flag, and the image it had made is left empty.
TEST_F(ConcurrentLoadsTest, AWorkerLoadCancelledMidwayLeavesNoPartialImage) {
  ASSERT_TRUE(Corpus.Run("convert -size 1200x900 gradient:red-blue -depth 8 -compress none big.tif"));
  TIEBitmap target;
  target.Allocate(5, 5, ie24RGB);
  TIEImageIO io(nullptr);
  io.SetAttachedIEBitmap(&target);
  io.RunInWorker = true;
  // 1 %: nine rows are in the image.
  const TCancelGate gate(io, 1);
  io.LoadFromFile(Corpus.Path("big.tif"));
  ASSERT_TRUE(gate.WaitForWorker());
  io.WaitWorkers(true);
  EXPECT_EQ(io.WorkerCount(), 0);
  EXPECT_LT(gate.HeldAt(), 100);
  EXPECT_TRUE(io.Aborting);
  EXPECT_TRUE(target.IsEmpty()) << target.GetWidth() << " x " << target.GetHeight();
}

// A worker's save of a fax-coded TIFF, cancelled from the thread that started it at points from
// its first rows to its last ones, where the writer and its tag list look at the flag between rows
// and at the end: the file that was there stays.
TEST_F(ConcurrentLoadsTest, AWorkerSaveCancelledMidwayStops) {
  TIEBitmap source;
  source.Allocate(2400, 1800, ie1g);
  for (Integer y = 0; y < source.GetHeight(); ++y) {
    Byte* row = static_cast<Byte*>(source.GetScanline(y));
    for (Integer x = 0; x < source.GetRowLen(); ++x) row[x] = Byte(x * 37 + y * 11);
  }
  const std::vector<Byte> before = Bytes("the file that was there");
  // The writer reports up to 99 (its last row); 100 comes with the completion, once the file is there.
  for (const int percent : {1, 50, 97, 99}) {
    SCOPED_TRACE(percent);
    Corpus.WriteFile("fax.tif", before);
    TIEImageIO io(nullptr);
    io.SetAttachedIEBitmap(&source);
    io.RunInWorker = true;
    io.IOParams().TIFF_Compression = 4;
    const TCancelGate gate(io, percent);
    io.SaveToFile(Corpus.Path("fax.tif"));
    ASSERT_TRUE(gate.WaitForWorker());
    io.WaitWorkers(true);
    EXPECT_EQ(io.WorkerCount(), 0);
    EXPECT_TRUE(io.Aborting);
    EXPECT_EQ(Corpus.ReadFile("fax.tif"), before);
  }
}

}  // namespace
