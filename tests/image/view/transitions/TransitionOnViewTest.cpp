// Transitions played on a real view of the headless host through the view's two-step start, the
// frames read back from the window at set clock steps. VLET_KEEP_RENDERS keeps them as a PNG sheet.
#include <cstring>

#include "ImageViewFixture.h"
#include "image/io/TIEImageIO.h"
#include "image/view/transitions/TIETransitionEffects.h"
#include "platform/gdi/Gdi.h"

namespace {

constexpr Integer W = 160, H = 90;
const DWORD Steps[] = {0, 0, 250, 500, 750, 1000};

class TransitionOnViewTest : public ImageViewTest {
 protected:
  TIEImageView* View = nullptr;
  DWORD Now = 0;
  void SetUp() override {
    ImageViewTest::SetUp();
    View = MakeView(W, H);
    View->SetScrollBars(ssNone);
    View->Transition()->SetTickClock([this] { return Now; });
  }
  void Show(bool Before) {
    TIEBitmap* b = View->GetIEBitmap();
    b->Allocate(W, H, ie24RGB);
    FillWith(*b, [Before](Integer x, Integer y) {
      // Before: warm stripes; after: a blue checkerboard.
      return Before ? TIERGBTriple{Byte(20), Byte(100 + (y / 10 % 2) * 80), Byte(220)}
                    : TIERGBTriple{Byte(((x / 20 + y / 20) % 2) ? 240 : 120), Byte(60), Byte(10)};
    });
  }
  COLORREF Screen(Integer X, Integer Y) { return GetPixel(View->Canvas()->Handle(), X, Y); }
  // Plays transition N, the window read back after each step into Sheet's row Row.
  void Play(Integer N, TIEBitmap& Sheet, Integer Row, std::vector<std::vector<COLORREF>>& Frames) {
    Show(true);
    View->Update();
    Host().ProcessMessages();
    View->PrepareTransition();
    Show(false);
    Now = 1000;
    ASSERT_TRUE(View->RunTransition(N, 1000, 0, true));
    Frames.clear();
    Integer column = 0;
    for (DWORD t : Steps) {
      Now = 1000 + t;
      View->Transition()->TimerStep(nullptr);
      std::vector<COLORREF> frame;
      for (Integer y = 0; y < H; ++y)
        for (Integer x = 0; x < W; ++x) {
          const COLORREF c = Screen(x, y);
          frame.push_back(c);
          Byte* p = Sheet.GetScanline(Row * (H + 4) + y) + (column * (W + 4) + x) * 3;
          p[0] = GetBValue(c);
          p[1] = GetGValue(c);
          p[2] = GetRValue(c);
        }
      Frames.push_back(std::move(frame));
      ++column;
    }
    EXPECT_FALSE(View->Transition()->Running());
  }
};

bool IsBefore(COLORREF C) { return GetRValue(C) == 220 && GetBValue(C) == 20; }
bool IsAfter(COLORREF C) { return GetRValue(C) == 10 && GetGValue(C) == 60; }

}  // namespace

TEST_F(TransitionOnViewTest, FourTransitionsPlayFrameByFrameOnTheWindow) {
  const Integer transitions[] = {1, 81, 115, 141};
  TIEBitmap sheet(6 * (W + 4), 4 * (H + 4), ie24RGB);
  for (Integer y = 0; y < sheet.GetHeight(); ++y) std::memset(sheet.GetScanline(y), 255, sheet.GetWidth() * 3);
  std::vector<std::vector<COLORREF>> frames;
  for (Integer i = 0; i < 4; ++i) {
    const Integer n = transitions[i];
    SCOPED_TRACE(n);
    Play(n, sheet, i, frames);
    auto at = [&](std::size_t Step, Integer X, Integer Y) { return frames[Step][static_cast<std::size_t>(Y * W + X)]; };
    // The first frame is the picture before, the last (painted at the end) the picture after.
    EXPECT_TRUE(IsBefore(at(0, 80, 45)));
    EXPECT_TRUE(IsBefore(at(0, 3, 3)));
    EXPECT_TRUE(IsAfter(at(5, 80, 45)));
    EXPECT_TRUE(IsAfter(at(5, 3, 3)));
    // A quarter in: step 3 draws progress 256, 25 percent.
    Integer before = 0, after = 0;
    for (Integer y = 0; y < H; ++y)
      for (Integer x = 0; x < W; ++x) {
        before += IsBefore(at(3, x, y));
        after += IsAfter(at(3, x, y));
      }
    switch (n) {
      case 1:
        // Every pixel between the two.
        EXPECT_EQ(before + after, 0);
        EXPECT_EQ(GetRValue(at(3, 80, 45)), (220 * 768 + 10 * 256) >> 10);
        break;
      case 81:
        // Every other band is covered from the left to twice the extent, 80 of 160 pixels.
        EXPECT_TRUE(IsAfter(at(3, 10, 2)));
        EXPECT_TRUE(IsBefore(at(3, 150, 2)));
        EXPECT_GT(before, 0);
        EXPECT_GT(after, 0);
        break;
      case 115:
      case 141:
        // Grown from the centre; the corners still show the picture before.
        EXPECT_TRUE(IsAfter(at(3, 80, 45)));
        EXPECT_TRUE(IsBefore(at(3, 1, 1)));
        EXPECT_TRUE(IsBefore(at(3, 158, 88)));
        break;
    }
  }
  if (const char* keep = std::getenv("VLET_KEEP_RENDERS")) {
    TIEImageIO io(nullptr);
    io.SetAttachedIEBitmap(&sheet);
    io.SaveToFile(std::string(keep) + "/transitions.png");
  }
}
