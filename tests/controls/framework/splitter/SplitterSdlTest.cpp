// uiSplitter1 dragged once through the SDL2 host on a private Xvfb server: the line window is a real
// top-level window under the pointer, and the drag keeps going to the splitter that holds the mouse.
#include <SDL.h>

#include <chrono>
#include <string>
#include <vector>

#include "SplitterFixture.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/HeadlessHost.h"
#include "support/DesktopHostScope.h"
#include "support/PumpMessages.h"
#include "support/Tools.h"
#include "support/XInput.h"
#include "support/Xvfb.h"

namespace {

// The SDL window standing at the window's screen position.
Uint32 SdlWindowOf(HWND Wnd) {
  RECT r;
  GetWindowRect(Wnd, &r);
  for (Uint32 id = 1; id < 64; ++id) {
    SDL_Window* w = SDL_GetWindowFromID(id);
    if (w == nullptr || (SDL_GetWindowFlags(w) & SDL_WINDOW_HIDDEN) != 0) continue;
    int x = 0, y = 0;
    SDL_GetWindowPosition(w, &x, &y);
    if (x == r.left && y == r.top) return id;
  }
  return 0;
}

void PushMouse(Uint32 AType, Uint32 AWindow, int X, int Y) {
  SDL_Event e{};
  e.type = AType;
  if (AType == SDL_MOUSEMOTION) {
    e.motion.windowID = AWindow;
    e.motion.x = X;
    e.motion.y = Y;
    e.motion.state = SDL_BUTTON_LMASK;
  } else {
    e.button.windowID = AWindow;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = AType == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = X;
    e.button.y = Y;
  }
  SDL_PushEvent(&e);
}

}  // namespace

TEST(SplitterSdl, ADragThroughARealDesktopWindow) {
  RequireTools({"Xvfb"});
  TXvfb server;
  if (server.Display().empty()) SkipOrFailUnderCI("Xvfb could not be started");
  TDesktopHostScope scope(server.Display());
  auto host = CreateDesktopHost();
  ASSERT_TRUE(host);
  ASSERT_EQ(dynamic_cast<THeadlessHost*>(host.get()), nullptr) << "a display exists: SDL2 is chosen";
  InitFormsUnit();
  TStartupList units{uiRegisteredClassesUnit, uiGeometryUnit, uxThemeBindingUnit, uxThemeManagerUnit,
                     uiOffice11ColorsUnit, uiCanvasUnit, uiPaintersUnit, uiLookAndFeelUnit, uiBaseControlUnit,
                     uxDesktopCompositionUnit, uiContainerUnit, uiBrushCacheUnit, uiSplitterUnit};
  units.Initialize();
  {
    auto* form = new TForm(Application);
    TMemoryStream text, binary;
    const std::string s = SplitterFormText;
    text.WriteBuffer(s.data(), static_cast<Integer>(s.size()));
    text.SetPosition(0);
    ObjectTextToBinary(&text, &binary);
    binary.SetPosition(0);
    ReadComponent(&binary, form);
    auto* splitter = static_cast<TuiSplitter*>(form->FindComponent("uiSplitter1"));
    auto* panel = static_cast<TControl*>(form->FindComponent("Panel2"));
    form->Show();
    Uint32 formId = 0;
    EXPECT_TRUE(PumpUntil([&] { return (formId = SdlWindowOf(form->Handle())) != 0; }, 20000));
    ASSERT_NE(formId, 0u);
    // Each event of the drag is pushed to SDL with the real pointer moved to the same place first:
    // while the mouse is captured SDL reports where X has the pointer as it goes, and that must be
    // where the drag is.
    const auto drag = [&](Uint32 AType, HWND AWindow, Uint32 AId, int X, int Y) {
      POINT p{X, Y};
      ClientToScreen(AWindow, &p);
      ASSERT_TRUE(XDoTool("mousemove " + std::to_string(p.x) + " " + std::to_string(p.y)));
      PushMouse(AType, AId, X, Y);
    };
    const TPoint origin = form->ScreenToClient(splitter->ClientToScreen(TPoint{4, 100}));
    drag(SDL_MOUSEMOTION, form->Handle(), formId, origin.x, origin.y);
    drag(SDL_MOUSEBUTTONDOWN, form->Handle(), formId, origin.x, origin.y);
    drag(SDL_MOUSEMOTION, form->Handle(), formId, origin.x + 60, origin.y);
    EXPECT_TRUE(PumpUntil([&] { return splitter->LineImage() != nullptr && splitter->LineImage()->GetLeft() == 100 + 314; },
              20000));
    ASSERT_NE(splitter->LineImage(), nullptr);
    EXPECT_EQ(splitter->LineImage()->GetLeft(), 100 + 314);
    HWND line = splitter->LineImage()->Handle();
    EXPECT_EQ(GetWindowLongPtr(line, GWL_STYLE) & WS_CHILD, 0);  // a top-level window of its own
    Uint32 lineId = 0;
    EXPECT_TRUE(PumpUntil([&] { return (lineId = SdlWindowOf(line)) != 0; }, 20000));
    ASSERT_NE(lineId, 0u);
    // The pointer is over the line window now: its events still reach the splitter.
    drag(SDL_MOUSEMOTION, line, lineId, 3, 100);
    drag(SDL_MOUSEMOTION, line, lineId, 23, 100);
    drag(SDL_MOUSEBUTTONUP, line, lineId, 23, 100);
    EXPECT_TRUE(PumpUntil([&] { return !splitter->Sizing(); }, 20000));
    EXPECT_FALSE(splitter->Sizing());
    EXPECT_EQ(splitter->LineImage(), nullptr);
    EXPECT_EQ(panel->GetWidth(), 253 + 80);
  }
  units.Finalize();
  DoneFormsUnit();
  host.reset();
}
