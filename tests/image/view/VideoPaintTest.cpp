// A view showing video: while its component's graph runs and renders into the view, the renderer
// repaints into the view's window first, the view's own copy keeps out of the image's place, and
// the video is placed from its native size onto the visible part of the image.
#include <string>
#include <thread>
#include <vector>

#include "ImageViewFixture.h"
#include "image/io/TIEImageIO.h"
#include "platform/gdi/Gdi.h"

namespace {

struct TGraph : IGraphBuilder {
  void AddRef() override {}
  void Release() override {}
};
struct TMediaControlProbe : IMediaControl {
  Integer State = 2;
  HRESULT GetState(Integer, Integer& S) override {
    S = State;
    return S_OK;
  }
  HRESULT Stop() override {
    State = 0;
    return S_OK;
  }
  void AddRef() override {}
  void Release() override {}
};
// Draws its frame, all lime, wherever the window's DC lets it.
struct TRenderer : IVMRWindowlessControl {
  std::vector<HWND> Repaints;
  std::vector<std::pair<TRect, TRect>> Placements;
  HRESULT SetVideoPosition(const TRect* S, const TRect* D) override {
    Placements.emplace_back(*S, *D);
    return S_OK;
  }
  HRESULT GetNativeVideoSize(Integer* W, Integer* H, Integer*, Integer*) override {
    *W = 320;
    *H = 240;
    return S_OK;
  }
  HRESULT RepaintVideo(HWND Window, HDC DC) override {
    Repaints.push_back(Window);
    HBRUSH lime = CreateSolidBrush(0x0000FF00);
    const RECT all{0, 0, 1000, 1000};
    FillRect(DC, &all, lime);
    DeleteObject(lime);
    return S_OK;
  }
  void AddRef() override {}
  void Release() override {}
};

class VideoPaintTest : public ImageViewTest {
 protected:
  TGraph Graph;
  TMediaControlProbe Control;
  TRenderer Renderer;
  TIEImageView* View = nullptr;
  TIEDirectShow* Video = nullptr;

  void Connect(Integer ClientW, Integer ClientH) {
    View = MakeView(ClientW, ClientH);
    View->SetScrollBars(ssNone);
    View->SetCenter(false);
    View->SetBackground(clRed);
    View->GetIEBitmap()->Allocate(100, 50, ie24RGB);
    View->GetIEBitmap()->Fill(0x00C08040);
    Video = View->GetIO()->GetDShowParams();
    Video->Graph = &Graph;
    Video->MediaControl = &Control;
    Video->WindowlessControl = &Renderer;
    Video->RenderToView = true;
  }
  COLORREF WindowPixel(Integer X, Integer Y) {
    const POINT p = ScreenOf(View, X, Y);
    return Host().ScreenPixel(p.x, p.y);
  }
  void TearDown() override {
    if (Video != nullptr) Video->Disconnect();  // the graph's objects go with the test
    ImageViewTest::TearDown();
  }
};

std::string Text(const TRect& R) {
  return std::to_string(R.left) + "," + std::to_string(R.top) + "," + std::to_string(R.right) + "," +
         std::to_string(R.bottom);
}

constexpr COLORREF Lime = 0x00FF00, Red = 0x0000FF, Image = 0xC08040;

TEST_F(VideoPaintTest, TheVideoShowsInTheImagesPlaceAndTheViewAroundIt) {
  Connect(200, 150);
  View->Update();
  View->Invalidate();
  Host().ProcessMessages();
  ASSERT_FALSE(Renderer.Repaints.empty());
  EXPECT_EQ(Renderer.Repaints.back(), View->Handle());
  EXPECT_EQ(WindowPixel(10, 10), Lime);
  EXPECT_EQ(WindowPixel(99, 49), Lime);
  EXPECT_EQ(WindowPixel(100, 10), Red);
  EXPECT_EQ(WindowPixel(150, 100), Red);
  ASSERT_FALSE(Renderer.Placements.empty());
  EXPECT_EQ(Text(Renderer.Placements.back().first), "0,0,320,240");
  EXPECT_EQ(Text(Renderer.Placements.back().second), "0,0,100,50");
}

TEST_F(VideoPaintTest, AScrolledViewPlacesTheVisiblePartOfTheVideo) {
  Connect(80, 40);
  View->Update();
  View->SetViewXY(20, 10);
  View->Invalidate();
  Host().ProcessMessages();
  ASSERT_FALSE(Renderer.Placements.empty());
  // 20 of 100 columns and 10 of 50 rows hidden: the video from (64, 48) on.
  EXPECT_EQ(Text(Renderer.Placements.back().first), "64,48,320,240");
  EXPECT_EQ(Text(Renderer.Placements.back().second), "0,0,80,40");
}

TEST_F(VideoPaintTest, AStoppedGraphOrOneNotRenderingHereLeavesTheViewToItself) {
  for (bool stopped : {true, false}) {
    SCOPED_TRACE(stopped ? "stopped" : "rendering elsewhere");
    Connect(200, 150);
    Control.State = stopped ? 0 : 2;
    Video->RenderToView = !stopped ? false : true;
    Renderer.Repaints.clear();
    Renderer.Placements.clear();
    View->Update();
    View->Invalidate();
    Host().ProcessMessages();
    EXPECT_TRUE(Renderer.Repaints.empty());
    EXPECT_TRUE(Renderer.Placements.empty());
    EXPECT_EQ(WindowPixel(10, 10), Image);
    EXPECT_EQ(WindowPixel(150, 100), Red);
    Video->Disconnect();
    delete View;
    View = nullptr;
  }
  Video = nullptr;
}

}  // namespace

// A graph's notifications, posted from its own thread to the window the view's component gave it:
// a new frame and a graph event reach the view's events on the main thread, but only while the
// graph they name is built.
TEST_F(VideoPaintTest, GraphNotificationsReachTheViewsEventsWhileTheGraphIsBuilt) {
  struct Case {
    const char* Name;
    bool NewFrame;  // else a graph event
    bool Built;
    bool Named;     // the holder is the message's parameter
    int Frames, Events;
  };
  const Case cases[] = {
      {"new frame", true, true, true, 1, 0},         {"graph event", false, true, true, 0, 1},
      {"new frame, graph gone", true, false, true, 0, 0}, {"graph event, graph gone", false, false, true, 0, 0},
      {"new frame of no holder", true, true, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Connect(200, 150);
    int frames = 0, events = 0;
    View->OnDShowNewFrame = [&](TObject* Sender) {
      EXPECT_EQ(Sender, View);
      ++frames;
    };
    View->OnDShowEvent = [&](TObject* Sender) {
      EXPECT_EQ(Sender, View);
      ++events;
    };
    // The numbers the component registers for the view's window.
    ASSERT_EQ(Video->NotifyWindow, View->Handle());
    ASSERT_EQ(Video->NewFrameMessage, 8025u);
    ASSERT_EQ(Video->EventMessage, 8026u);
    if (!c.Built) Video->Disconnect();
    std::thread graph([&] {
      PostMessage(Video->NotifyWindow, c.NewFrame ? Video->NewFrameMessage : Video->EventMessage, 0,
                  c.Named ? reinterpret_cast<LPARAM>(Video) : 0);
    });
    graph.join();
    Host().ProcessMessages();
    EXPECT_EQ(frames, c.Frames);
    EXPECT_EQ(events, c.Events);
    Video->Disconnect();
    delete View;
    View = nullptr;
  }
  Video = nullptr;
}
