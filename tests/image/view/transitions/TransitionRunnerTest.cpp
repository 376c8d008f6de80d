// The runner on a real view of the headless host, stepped by hand with a settable clock.
#include <cmath>
#include <fstream>
#include <sstream>

#include "EffectPattern.h"
#include "ImageViewFixture.h"
#include "image/view/transitions/IEEffectList.h"
#include "image/view/transitions/TIETransitionEffects.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/Random.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"

namespace {

// Starts transitions on a small view, moves a tick count by hand and calls the timer step
// directly, then checks the frame bitmap, the reported progress, the stop events and the view's
// update lock count. Expected pixels come from formulas in the tests, from a Python model run as a
// child process, and from a replay of the random generator. The order of steps matters: a step
// draws the progress that the step before computed. To see a given progress, a test therefore
// steps at 0, steps at the wanted time, and steps once more to draw it.
std::unique_ptr<TBitmap> Filled(Integer W, Integer H, Byte B, Byte G, Byte R) {
  auto b = std::make_unique<TBitmap>();
  b->SetPixelFormat(pf24bit);
  b->SetSize(W, H);
  for (Integer y = 0; y < H; ++y) {
    auto* row = static_cast<Byte*>(b->ScanLine(y));
    for (Integer x = 0; x < W; ++x) {
      row[x * 3] = B;
      row[x * 3 + 1] = G;
      row[x * 3 + 2] = R;
    }
  }
  return b;
}

// Filled supplies the format and size, then every byte is overwritten. The casts wrap at 256: with
// Salt 90, blue at x = 63 is 279 - 256 = 23. Salts 0 and 90 differ in every channel at the same
// position, so the two images can't be mistaken for each other there.
std::unique_ptr<TBitmap> Gradient(Integer W, Integer H, int Salt) {
  auto b = Filled(W, H, 0, 0, 0);
  for (Integer y = 0; y < H; ++y) {
    auto* row = static_cast<Byte*>(b->ScanLine(y));
    for (Integer x = 0; x < W; ++x) {
      row[x * 3] = static_cast<Byte>(x * 3 + Salt);
      row[x * 3 + 1] = static_cast<Byte>(y * 5 + Salt);
      row[x * 3 + 2] = static_cast<Byte>(x + y + Salt);
    }
  }
  return b;
}

// Scan line bytes lie blue, green, red while RGB takes red first, hence the reversed indexes. B
// must be 24-bit and X, Y inside it, as nothing is checked here.
COLORREF FramePixel(TBitmap* B, Integer X, Integer Y) {
  const Byte* p = static_cast<const Byte*>(B->ScanLine(Y)) + X * 3;
  return RGB(p[2], p[1], p[0]);
}

class TransitionRunnerTest : public ImageViewTest {
 protected:
  TIEImageView* View = nullptr;
  TIETransitionEffects* Runner = nullptr;
  // The clock lambda reads this member at each call, so assigning it moves the runner's time.
  // Starting away from 0 exposes a mix-up of clock value and elapsed time.
  DWORD Now = 5000;
  // Progress values in the order of the steps. Start doesn't clear them, so a test with several
  // runs either clears them itself or counts them all.
  std::vector<Integer> Reported;
  std::vector<TObject*> Stops;

  void SetUp() override {
    ImageViewTest::SetUp();
    View = MakeView(64, 48);
    Runner = View->Transition();
    Runner->SetTickClock([this] { return Now; });
    View->SetOnTransitionStep([this](TObject* Sender, Integer Step) {
      EXPECT_EQ(Sender, View);
      Reported.push_back(Step);
    });
    View->SetOnTransitionStop([this](TObject* Sender) { Stops.push_back(Sender); });
  }
  // Puts the clock back before starting, so that the times given to StepAt count from this start.
  // Code that starts the runner in another way has to reset Now itself.
  bool Start(Integer N, TBitmap* From, TBitmap* To, Cardinal Duration = 1000, Byte Timing = 0, bool Final = false) {
    Now = 5000;
    return Runner->Start(N, From, To, Duration, Timing, Final);
  }
  // Elapsed counts from the start, not from the previous step. The timer's handler is called
  // directly, so no real time has to pass.
  void StepAt(DWORD Elapsed) {
    Now = 5000 + Elapsed;
    Runner->TimerStep(Runner->Timer());
  }
  // Reads what was painted on the view's canvas, whereas FramePixel reads a bitmap in memory.
  COLORREF Screen(Integer X, Integer Y) { return GetPixel(View->Canvas()->Handle(), X, Y); }
};

// (from * (1024 - a) + to * a) >> 10 per channel.
Byte Mix(int From, int To, int A) { return static_cast<Byte>((From * (1024 - A) + To * A) >> 10); }

}  // namespace

TEST_F(TransitionRunnerTest, ANewRunnerIsIdleAndStopChangesNothing) {
  EXPECT_FALSE(Runner->Running());
  EXPECT_EQ(Runner->Transition(), 0);
  EXPECT_EQ(Runner->Duration(), 1000u);
  EXPECT_EQ(Runner->Timing(), 0);
  EXPECT_FALSE(Runner->Timer()->GetEnabled());
  EXPECT_EQ(Runner->Timer()->GetInterval(), 1u);
  for (TBitmap* b : {Runner->FromBitmap(), Runner->ToBitmap(), Runner->FrameBitmap()}) {
    EXPECT_EQ(b->Width(), 1);
    EXPECT_EQ(b->Height(), 1);
    EXPECT_EQ(b->PixelFormat(), pf24bit);
  }
  // The lock count is compared with its value beforehand, not with 0, so the check holds whatever
  // locks the view already has.
  const Integer lock = View->UpdateLockCount();
  Runner->Stop();
  Runner->Stop();
  EXPECT_TRUE(Stops.empty());
  EXPECT_EQ(View->UpdateLockCount(), lock);
}

TEST_F(TransitionRunnerTest, StartRefusesNumbersOutsideTheTableAndEstablishesTheRunningState) {
  auto from = Filled(64, 48, 0, 0, 0), to = Filled(64, 48, 255, 255, 255);
  // Both sides of the range are tried: 0 and -1 below it, 164 and up above it.
  for (Integer n : {0, -1, 164, 165, 300}) EXPECT_FALSE(Start(n, from.get(), to.get())) << n;
  EXPECT_FALSE(Runner->Running());
  const Integer lock = View->UpdateLockCount();
  ASSERT_TRUE(Start(1, from.get(), to.get(), 400, 1, true));
  EXPECT_TRUE(Runner->Running());
  EXPECT_TRUE(Runner->Timer()->GetEnabled());
  // A run holds one update lock on the view from start to stop. A lock left over would show as a
  // count that grows with each start.
  EXPECT_EQ(View->UpdateLockCount(), lock + 1);
  EXPECT_EQ(Runner->FrameBitmap()->Width(), 64);
  EXPECT_EQ(Runner->FrameBitmap()->Height(), 48);
  // A second start stops the first one (its stop event fires) and keeps one lock.
  ASSERT_TRUE(Start(5, from.get(), to.get()));
  EXPECT_EQ(Stops.size(), 1u);
  EXPECT_EQ(View->UpdateLockCount(), lock + 1);
  EXPECT_EQ(Runner->Transition(), 5);
}

TEST_F(TransitionRunnerTest, ProgressCurvesFollowTheirFormulas) {
  RequireTools({"python3"});
  auto from = Filled(64, 48, 0, 0, 0), to = Filled(64, 48, 255, 255, 255);
  // 979 and 980 lie on both sides of timing 2's upper clamp: (ln(9.79) + 2.718) / 5 * 1024 is
  // about 1023.9 and gives 1023, while 9.8 gives about 1024.1 and is cut to 1024.
  const DWORD times[] = {0, 1, 3, 7, 40, 150, 333, 500, 640, 777, 901, 979, 980, 999};
  for (Byte timing : {0, 1, 2}) {
    Reported.clear();
    ASSERT_TRUE(Start(1, from.get(), to.get(), 1000, timing));
    for (DWORD t : times) StepAt(t);
    // This step reports what 999 ms gave and ends the run, making 15 reports for 14 times, as many
    // as the script prints with its leading 0.
    StepAt(1000);
    EXPECT_FALSE(Runner->Running());
    // The first step draws 0; each later one what the elapsed time of the step before gave.
    std::string args;
    for (DWORD t : times) args += " " + std::to_string(t);
    // The script is passed inside double quotes on the shell line, so it may use single quotes
    // only. It clamps to 0..1024 before cutting to an integer, and timing 2 needs its own case at
    // t = 0, where the logarithm doesn't exist.
    const std::string script =
        "import math,sys\n"
        "k=int(sys.argv[1]);out=[0]\n"
        "for e in map(int,sys.argv[2:]):\n"
        "  t=e/1000\n"
        "  v=t*1024 if k==0 else (math.exp(5*t-2.718)/10*1024 if k==1 else "
        "((math.log(10*t)+2.718)/5*1024 if t>0 else 0))\n"
        "  out.append(int(min(max(v,0),1024)))\n"
        "print(' '.join(map(str,out)))\n";
    const std::string expected =
        ShOutput("python3 -c \"" + script + "\" " + std::to_string(timing) + args);
    std::string got;
    for (Integer v : Reported) got += (got.empty() ? "" : " ") + std::to_string(v);
    // The line break is added because Python's print ends its output with one.
    EXPECT_EQ(got + "\n", expected) << "timing " << int(timing);
  }
}

TEST_F(TransitionRunnerTest, TheLastStepPaintsTheToImageStopsAndUpdates) {
  auto from = Filled(64, 48, 0, 0, 200), to = Filled(64, 48, 0, 200, 0);
  const Integer lock = View->UpdateLockCount();
  ASSERT_TRUE(Start(1, from.get(), to.get(), 100, 0, true));
  StepAt(0);
  EXPECT_EQ(Screen(10, 10), RGB(200, 0, 0));
  StepAt(50);
  StepAt(99);
  // Timing 0 never reports the whole transition.
  for (Integer v : Reported) EXPECT_LT(v, 1024);
  // At 99 of 100 ms the run is still on; it ends at the step whose elapsed time reaches the
  // duration.
  ASSERT_TRUE(Runner->Running());
  StepAt(100);
  EXPECT_FALSE(Runner->Running());
  // The ending step still reports the progress computed at 99 ms: 101376 / 100, cut to 1013.
  EXPECT_EQ(Reported.back(), Integer(99 * 1024 / 100));
  ASSERT_EQ(Stops.size(), 1u);
  EXPECT_EQ(Stops[0], View);
  EXPECT_EQ(View->UpdateLockCount(), lock);
  EXPECT_FALSE(Runner->Timer()->GetEnabled());
  // Stopping shrinks the work bitmaps back to the 1 x 1 of an idle runner.
  EXPECT_EQ(Runner->FrameBitmap()->Width(), 1);
  EXPECT_EQ(Runner->ToBitmap()->Height(), 1);
}

TEST_F(TransitionRunnerTest, ADurationOfZeroEndsAtTheFirstStepAndTiming2StartsAtZero) {
  auto from = Filled(64, 48, 0, 0, 0), to = Filled(64, 48, 255, 255, 255);
  ASSERT_TRUE(Start(1, from.get(), to.get(), 0, 2, false));
  // Elapsed 0 already reaches a duration of 0, so the one step both reports progress 0 and ends
  // the run.
  StepAt(0);
  EXPECT_FALSE(Runner->Running());
  EXPECT_EQ(Reported, std::vector<Integer>{0});
  EXPECT_EQ(Runner->Progress(), 0);
  ASSERT_TRUE(Start(1, from.get(), to.get(), 1000, 2, false));
  StepAt(0);
  EXPECT_EQ(Runner->Progress(), 0);
  // (ln(10 * 0.002) + 2.718) / 5 * 1024 is about -245.
  StepAt(2);  // a negative value clamps to 0
  EXPECT_EQ(Runner->Progress(), 0);
}

TEST_F(TransitionRunnerTest, BlankAndResizeStopARunningTransition) {
  auto from = Filled(64, 48, 0, 0, 0), to = Filled(64, 48, 255, 255, 255);
  const Integer lock = View->UpdateLockCount();
  ASSERT_TRUE(Start(1, from.get(), to.get()));
  StepAt(0);
  View->Blank();
  EXPECT_FALSE(Runner->Running());
  ASSERT_EQ(Stops.size(), 1u);
  EXPECT_EQ(Stops[0], View);
  EXPECT_EQ(View->UpdateLockCount(), lock);
  ASSERT_TRUE(Start(1, from.get(), to.get()));
  StepAt(0);
  View->SetBounds(0, 0, 80, 60);
  // Pending messages are handled before the check, so a stop that reaches the runner through the
  // message queue counts as well.
  Host().ProcessMessages();
  EXPECT_FALSE(Runner->Running());
  ASSERT_EQ(Stops.size(), 2u);
  EXPECT_EQ(Stops[1], View);
  EXPECT_EQ(View->UpdateLockCount(), lock);
  // A step after the stop does nothing.
  StepAt(10);
  // One report from each of the two runs; the step after the stop added none.
  EXPECT_EQ(Reported.size(), 2u);
}

TEST_F(TransitionRunnerTest, BuiltInFramesFollowTheirFormulas) {
  auto from = Gradient(64, 48, 0), to = Gradient(64, 48, 90);
  View->SetBackground(RGB(10, 20, 30));
  auto pixelOf = [](TBitmap* B, Integer X, Integer Y) { return FramePixel(B, X, Y); };
  // Cross fade at progress 512.
  ASSERT_TRUE(Start(1, from.get(), to.get()));
  StepAt(0);
  StepAt(500);
  StepAt(600);
  // At (0, 0) each channel goes from 0 to 90, so the mix is (0 * 512 + 90 * 512) >> 10 = 45.
  for (auto [x, y] : {std::pair{0, 0}, std::pair{17, 33}, std::pair{63, 47}}) {
    const COLORREF f = pixelOf(from.get(), x, y), t = pixelOf(to.get(), x, y);
    EXPECT_EQ(FramePixel(Runner->FrameBitmap(), x, y),
              RGB(Mix(GetRValue(f), GetRValue(t), 512), Mix(GetGValue(f), GetGValue(t), 512),
                  Mix(GetBValue(f), GetBValue(t), 512)));
  }
  // Fade In at 0 shows the background; Fade Out then In passes through it at 512.
  ASSERT_TRUE(Start(3, from.get(), to.get()));
  StepAt(0);
  EXPECT_EQ(FramePixel(Runner->FrameBitmap(), 5, 5), RGB(10, 20, 30));
  ASSERT_TRUE(Start(4, from.get(), to.get()));
  StepAt(0);
  StepAt(500);
  StepAt(510);
  EXPECT_EQ(FramePixel(Runner->FrameBitmap(), 40, 7), RGB(10, 20, 30));
  // Push Left to Right at 256: c = 16 columns of the to-image's right end, then the from-image.
  ASSERT_TRUE(Start(17, from.get(), to.get()));
  StepAt(0);
  StepAt(250);
  StepAt(260);
  // 64 * 256 / 1024 = 16 columns have come in, so frame column 0 shows to-image column 64 - 16 =
  // 48 and the from-image begins at column 16.
  EXPECT_EQ(FramePixel(Runner->FrameBitmap(), 0, 9), pixelOf(to.get(), 48, 9));
  EXPECT_EQ(FramePixel(Runner->FrameBitmap(), 16, 9), pixelOf(from.get(), 0, 9));
  // Push Bottom to Top at 256: k = 36 rows of the from-image's bottom, then the to-image.
  ASSERT_TRUE(Start(23, from.get(), to.get()));
  StepAt(0);
  StepAt(250);
  StepAt(260);
  // 48 * (1024 - 256) / 1024 = 36 rows remain, so frame row 0 shows from-image row 48 - 36 = 12.
  EXPECT_EQ(FramePixel(Runner->FrameBitmap(), 3, 0), pixelOf(from.get(), 3, 12));
  EXPECT_EQ(FramePixel(Runner->FrameBitmap(), 3, 36), pixelOf(to.get(), 3, 0));
  // Wipe In to Center redraws the to-image and keeps the from-image's centre.
  ASSERT_TRUE(Start(28, from.get(), to.get()));
  StepAt(0);
  StepAt(500);
  StepAt(510);
  EXPECT_EQ(FramePixel(Runner->FrameBitmap(), 0, 0), pixelOf(to.get(), 0, 0));
  EXPECT_EQ(FramePixel(Runner->FrameBitmap(), 32, 24), pixelOf(from.get(), 32, 24));
}

// The thirty transitions the runner draws itself, each frame of a run against effects_model.py,
// which draws them from their formulas alone: progresses on both sides of 512 and the incremental
// effects building on the frame before.
TEST_F(TransitionRunnerTest, EveryBuiltInTransitionDrawsItsFramesAsTheModel) {
  RequireTools({"python3"});
  const Integer W = 37, H = 21;
  // RGB takes red first; the model's input line gives the same colour as 10 20 30, in blue, green,
  // red order. Both must change together.
  View->SetBackground(RGB(30, 20, 10));
  // With a duration of 1024 ms the progress is the elapsed time; each step draws what the step
  // before computed, so these times draw 0, 0, 97, 250, 511, 512, 700 and 1000.
  const DWORD times[] = {0, 97, 250, 511, 512, 700, 1000, 1023};
  const std::vector<Integer> drawn = {0, 0, 97, 250, 511, 512, 700, 1000};
  TScratchDir dir;
  const std::string in = dir / "built_in.txt", out = dir / "built_in_model.txt";
  // Indexed by transition number, so slot 0 stays empty.
  std::vector<std::vector<std::string>> frames(31);
  for (Integer n = 1; n <= 30; ++n) {
    const bool plain = n == 29 || n == 30;
    // The model's input carries no pixels, so the model has to build the same images itself. A
    // change to these colours or pattern arguments must be made there too.
    auto from = plain ? Filled(W, H, 10, 20, 30) : EffectPattern(W, H, 1);
    auto to = plain ? Filled(W, H, 200, 150, 100) : EffectPattern(W, H, 101);
    Reported.clear();
    ASSERT_TRUE(Start(n, from.get(), to.get(), 1024, 0, false));
    // Seeded after the start and before the first step, so the random effects draw a known
    // sequence. The same product is written to the model's input.
    RandSeed = 1000003 * n;
    for (DWORD t : times) {
      StepAt(t);
      std::string hex;
      for (Integer y = 0; y < H; ++y) {
        const Byte* row = static_cast<const Byte*>(Runner->FrameBitmap()->ScanLine(y));
        // Takes only the 37 * 3 = 111 pixel bytes of a row, which leaves out any padding at the
        // end of the scan line.
        for (Integer i = 0; i < W * 3; ++i) {
          static const char digits[] = "0123456789abcdef";
          hex += digits[row[i] >> 4];
          hex += digits[row[i] & 15];
        }
      }
      frames[static_cast<std::size_t>(n)].push_back(hex);
    }
    EXPECT_EQ(Reported, drawn) << n;
    // The last time is 1 ms short of the duration, so the run is still on and has to be stopped
    // here.
    Runner->Stop();
  }
  {
    // The enclosing block closes the stream, so the file is complete on disk before Python reads
    // it.
    std::ofstream f(in);
    std::string list;
    for (Integer a : drawn) list += (list.empty() ? "" : ",") + std::to_string(a);
    for (Integer n = 1; n <= 30; ++n)
      f << n << ' ' << W << ' ' << H << ' ' << 1000003 * n << " 10 20 30 " << list << '\n';
  }
  ASSERT_TRUE(Sh("python3 " + SourcePath("tests/image/view/transitions/effects_model.py") + " --built-in " + in +
                 " " + out));
  std::ifstream model(out);
  std::string line;
  Integer checked = 0;
  while (std::getline(model, line)) {
    std::istringstream s(line);
    Integer n = 0;
    s >> n;
    ASSERT_GE(n, 1);
    ASSERT_LE(n, 30);
    for (std::size_t k = 0; k < drawn.size(); ++k) {
      std::string expected;
      s >> expected;
      const std::string& got = frames[static_cast<std::size_t>(n)][k];
      // A missing field leaves expected empty and fails here, before the comparison below indexes
      // both strings alike.
      ASSERT_EQ(got.size(), expected.size());
      Integer differ = 0, first = -1;
      // Six hex digits make one pixel. Offset 1332 is pixel 222, which at width 37 is (0, 6).
      for (std::size_t i = 0; i < got.size(); i += 6)
        if (got.compare(i, 6, expected, i, 6) != 0) {
          if (first < 0) first = static_cast<Integer>(i / 6);
          ++differ;
        }
      EXPECT_EQ(differ, 0) << EffectList[static_cast<std::size_t>(n - 1)].Name << " at " << drawn[k]
                           << ", first at (" << first % W << ", " << first / W << ")";
    }
    ++checked;
  }
  // Catches a model output that is empty or too short, which the loop alone would pass.
  EXPECT_EQ(checked, 30);
}

TEST_F(TransitionRunnerTest, RandomPointsAndBoxesFollowTheReplayedGenerator) {
  auto from = Filled(64, 48, 0, 0, 0), to = Filled(64, 48, 255, 255, 255);
  for (Integer n : {25, 26}) {
    ASSERT_TRUE(Start(n, from.get(), to.get()));
    StepAt(0);
    StepAt(300);  // draws progress 0 again
    // Set just before the step under test, so numbers drawn by earlier steps can't shift the
    // sequence.
    RandSeed = 987654321;
    StepAt(300);  // draws progress Trunc(0.3 * 1024) = 307
    // The generator: RandSeed := RandSeed * 134775813 + 1, value (seed * range) >> 32.
    uint32_t seed = 987654321u;
    auto random = [&](uint32_t range) {
      // Unsigned arithmetic wraps at 32 bits, as the generator needs. The product below is taken
      // in 64 bits so that its upper half lies in 0..range - 1.
      seed = seed * 134775813u + 1u;
      return static_cast<Integer>((uint64_t(seed) * range) >> 32);
    };
    std::vector<std::vector<bool>> expected(48, std::vector<bool>(64, false));
    const Integer a = 307;
    if (n == 25) {
      // 307 * 64 * (307 / 180) / 1024 is about 32.7, so 33 points are drawn in each row. Points
      // may coincide, so a row can show fewer.
      const Integer count = static_cast<Integer>(std::nearbyint(static_cast<double>(a * 64) * (a / 180.0) / 1024));
      for (Integer y = 0; y < 48; ++y)
        for (Integer k = 0; k < count; ++k) expected[y][random(64)] = true;
    } else {
      // The frame holds 64 * 48 / 64 = 48 boxes of 8 x 8; at 307 the formula gives about 24.5,
      // rounded to 25 draws.
      const Integer count =
          static_cast<Integer>(std::nearbyint(static_cast<double>(64 * 48 / 64 * a) * (a / 180.0) / 1024));
      for (Integer k = 0; k < count; ++k) {
        // x must be drawn before y, or the replay leaves the runner's sequence. Clearing the low
        // three bits snaps to the grid: 13 becomes 8.
        const Integer x = random(64) & ~7, y = random(48) & ~7;
        for (Integer yy = y; yy < std::min(y + 8, 48); ++yy)
          for (Integer xx = x; xx < std::min(x + 8, 64); ++xx) expected[yy][xx] = true;
      }
    }
    Integer differ = 0, shown = 0;
    for (Integer y = 0; y < 48; ++y)
      for (Integer x = 0; x < 64; ++x) {
        // The from-image is black and the to-image white, so a pixel that isn't 0 has been
        // revealed.
        const bool white = FramePixel(Runner->FrameBitmap(), x, y) != 0;
        shown += white;
        differ += white != expected[y][x];
      }
    EXPECT_EQ(differ, 0) << n;
    EXPECT_GT(shown, 0) << n;
    // Nothing new while the cumulative count stays.
    const uint32_t before = static_cast<uint32_t>(RandSeed);
    StepAt(300);
    EXPECT_EQ(static_cast<uint32_t>(RandSeed), before) << n;
    Runner->Stop();
  }
}

TEST_F(TransitionRunnerTest, PanAndZoomStretchesInsideTheImageAndFitsWhenCrossingAnEdge) {
  TIEBitmap image(200, 100, ie24RGB);
  FillWith(image, [](Integer x, Integer y) { return TIERGBTriple{Byte(x), Byte(y * 2), Byte(x + y)}; });
  View->SetBackground(RGB(0, 0, 255));
  View->SetBackgroundStyle(iebsSolid);
  // Inside the image: the rectangle stretched over the whole frame, the aspect not kept.
  Now = 5000;
  // Start and end rectangles are equal, so the view shown doesn't depend on progress. The 100 x 20
  // area is scaled by 0.64 across and 2.4 down.
  ASSERT_TRUE(Runner->StartPanZoom(&image, Rect(10, 10, 110, 30), Rect(10, 10, 110, 30), 64, 48, 1000, 0, false));
  StepAt(0);
  TBitmap expected;
  expected.SetPixelFormat(pf24bit);
  expected.SetSize(64, 48);
  image.DrawToTBitmap(expected, 0, 0, 64, 48, 10, 10, 100, 20);
  for (Integer y = 0; y < 48; y += 5)
    for (Integer x = 0; x < 64; x += 7) ASSERT_EQ(FramePixel(Runner->FrameBitmap(), x, y), FramePixel(&expected, x, y));
  // Crossing the left edge: (-50, 0, 50, 100) is cut to (0, 0, 50, 100) and fitted: scale 0.48,
  // 24 x 48 centred at x = 20, the rest the view's background.
  Now = 5000;
  ASSERT_TRUE(Runner->StartPanZoom(&image, Rect(-50, 0, 50, 100), Rect(-50, 0, 50, 100), 64, 48, 1000, 0, false));
  StepAt(0);
  // The fitted image covers columns 20 to 43, so 5 and 58 fall in the bars beside it and 30 falls
  // inside.
  EXPECT_EQ(FramePixel(Runner->FrameBitmap(), 5, 20), RGB(0, 0, 255));
  EXPECT_EQ(FramePixel(Runner->FrameBitmap(), 58, 20), RGB(0, 0, 255));
  TBitmap fitted;
  fitted.SetPixelFormat(pf24bit);
  fitted.SetSize(64, 48);
  image.DrawToTBitmap(fitted, 20, 0, 24, 48, 0, 0, 50, 100);
  EXPECT_EQ(FramePixel(Runner->FrameBitmap(), 30, 20), FramePixel(&fitted, 30, 20));
  // A zero width shows the cleared background only; no pan image is ever freed by the runner.
  Now = 5000;
  ASSERT_TRUE(Runner->StartPanZoom(&image, Rect(-50, 0, -50, 100), Rect(-50, 0, -50, 100), 64, 48, 1000, 0, true));
  StepAt(0);
  EXPECT_EQ(FramePixel(Runner->FrameBitmap(), 32, 24), RGB(0, 0, 255));
  StepAt(1000);
  EXPECT_FALSE(Runner->Running());
}
