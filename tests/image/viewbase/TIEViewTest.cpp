/*
 * Checks the base view through TTestView: its defaults and setters, its bitmap change callbacks,
 * the window styles its border properties give, and the calls that posted messages turn into.
 * Destroying a view calls its registered callbacks once more with the destroying flag set. Tests
 * that leave callbacks registered on their own locals therefore delete the view while those locals
 * still exist.
 */
#include <string>
#include <vector>

#include "TestView.h"
#include "platform/ui/WinStyles.h"
#include "platform/ui/WinUser.h"

using TIEViewTest = ViewHostTest;

TEST_F(TIEViewTest, DefaultsAndDpiSettersIgnoreZero) {
  TTestView* view = MakeView();
  EXPECT_EQ(view->GetBackground(), clBtnFace);
  EXPECT_EQ(view->GetBorderStyle(), bsSingle);
  EXPECT_TRUE(view->GetCtl3D());
  EXPECT_EQ(view->DpiX(), 0);
  EXPECT_EQ(view->DpiY(), 0);

  view->SetDpi(150, 120);
  EXPECT_EQ(view->DpiX(), 150);
  EXPECT_EQ(view->DpiY(), 120);
  view->SetDpiX(0);
  view->SetDpiY(0);
  EXPECT_EQ(view->DpiX(), 150);
  EXPECT_EQ(view->DpiY(), 120);
  // Zero is ignored for each axis separately: X keeps 150 while Y takes 200.
  view->SetDpi(0, 200);
  EXPECT_EQ(view->DpiX(), 150);
  EXPECT_EQ(view->DpiY(), 200);
  view->SetBackground(clRed);
  EXPECT_EQ(view->GetBackground(), clRed);
}

TEST_F(TIEViewTest, CallbacksRunInOrderAndNotThoseAddedDuringTheWalk) {
  TTestView* view = MakeView();
  std::vector<std::string> log;
  TObject a, b;
  view->RegisterBitmapChangeEvent(
      [&](TObject* owner, TIEView* v, bool destroying) {
        EXPECT_EQ(owner, &a);
        EXPECT_EQ(v, view);
        log.push_back(destroying ? "a-destroy" : "a");
        // The log holds one entry only during the very first call, so the late callback is
        // registered once. It misses the walk in progress and runs last in the next one.
        if (!destroying && log.size() == 1)
          view->RegisterBitmapChangeEvent([&](TObject*, TIEView*, bool) { log.push_back("late"); }, nullptr);
      },
      &a);
  view->RegisterBitmapChangeEvent([&](TObject*, TIEView*, bool d) { log.push_back(d ? "b-destroy" : "b"); }, &b);
  view->CallBitmapChangeEvents();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  view->CallBitmapChangeEvents();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a", "b", "late"}));
  delete view;  // the callbacks refer to this test's locals
}

TEST_F(TIEViewTest, RemoveComparesWholeHandles) {
  TTestView* view = MakeView();
  int calls = 0;
  const TIEBitmapChangeHandle h = view->RegisterBitmapChangeEvent([&](TObject*, TIEView*, bool) { ++calls; }, nullptr);
  ASSERT_NE(h, IENoBitmapChangeHandle);
  // Handles that share the low 32 bits with a registration, and -1, are not that registration.
  view->RemoveBitmapChangeEvent(h + (TIEBitmapChangeHandle{1} << 32));
  view->RemoveBitmapChangeEvent(h ^ (TIEBitmapChangeHandle{1} << 47));
  view->RemoveBitmapChangeEvent(IENoBitmapChangeHandle);
  // A comparison cut to 32 bits would already have removed the registration here.
  EXPECT_EQ(view->BitmapChangeEventCount(), 1);
  view->RemoveBitmapChangeEvent(h);
  EXPECT_EQ(view->BitmapChangeEventCount(), 0);
  view->RemoveBitmapChangeEvent(h);  // already removed: nothing
  view->CallBitmapChangeEvents();
  EXPECT_EQ(calls, 0);
}

TEST_F(TIEViewTest, DestructionTellsEachRegistrationOnceInOrder) {
  TTestView* view = MakeView();
  std::vector<std::string> log;
  TObject a, b;
  // A letter means that the owner came back as registered, "?" that it didn't; "+" stands for the
  // destroying flag.
  view->RegisterBitmapChangeEvent([&](TObject* o, TIEView*, bool d) { log.push_back(std::string(o == &a ? "a" : "?") + (d ? "+" : "-")); }, &a);
  view->RegisterBitmapChangeEvent([&](TObject* o, TIEView*, bool d) { log.push_back(std::string(o == &b ? "b" : "?") + (d ? "+" : "-")); }, &b);
  delete view;
  EXPECT_EQ(log, (std::vector<std::string>{"a+", "b+"}));
}

TEST_F(TIEViewTest, BorderStyleAndCtl3DChooseTheFrame) {
  TTestView* view = MakeView();
  struct Case {
    TFormBorderStyle Border;
    bool Ctl3D;
    bool ClientEdge;
    bool Border1;
  } cases[] = {{bsSingle, true, true, false}, {bsSingle, false, false, true}, {bsNone, true, false, false},
               {bsNone, false, false, false}};
  for (const Case& c : cases) {
    view->SetBorderStyle(c.Border);
    view->SetCtl3D(c.Ctl3D);
    // The handle is asked for again in each round, since a window created anew for other styles
    // would have another one.
    HWND wnd = view->Handle();
    const LONG style = GetWindowLong(wnd, GWL_STYLE), ex = GetWindowLong(wnd, GWL_EXSTYLE);
    EXPECT_EQ((ex & WS_EX_CLIENTEDGE) != 0, c.ClientEdge) << c.Border << c.Ctl3D;
    EXPECT_EQ((style & WS_BORDER) != 0, c.Border1) << c.Border << c.Ctl3D;
  }
}

TEST_F(TIEViewTest, WorkerMessagesTurnIntoCalls) {
  TTestView* view = MakeView();
  std::vector<int> progress;
  int finished = 0;
  view->OnProgress = [&](TObject* s, Integer p) {
    EXPECT_EQ(s, view);
    progress.push_back(p);
  };
  view->OnFinishWork = [&](TObject* s) {
    EXPECT_EQ(s, view);
    ++finished;
  };
  HWND wnd = view->Handle();
  // Posting only queues the messages, so no callback runs before ProcessMessages. The progress
  // value travels in the first parameter.
  PostMessage(wnd, IEM_PROGRESS, 42, 0);
  PostMessage(wnd, IEM_UPDATE, 0, 0);
  PostMessage(wnd, IEM_FINISHWORK, 0, 0);
  Application->ProcessMessages();
  EXPECT_EQ(progress, std::vector<int>{42});
  // Exactly one update: the progress and finish messages don't cause another.
  EXPECT_EQ(view->Updates, 1);
  EXPECT_EQ(finished, 1);
}
