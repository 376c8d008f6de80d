// The media graph holder: never connected it answers nothing and changes nothing; with a graph of
// test objects it asks the state with 100 ms, stops only a graph that runs, forwards the notify
// window and gives the references back renderer first and graph last. OLE starts once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/io/IEOle.h"
#include "image/io/TIEDirectShow.h"

namespace {

using TCalls = std::vector<std::string>;

// The fakes write to one shared log, so the order of calls across different interfaces can be
// compared as a single list. Release only logs and frees nothing, which lets the tests keep these
// objects on the stack.
struct TFakeGraph : IGraphBuilder {
  TCalls* Calls;
  explicit TFakeGraph(TCalls* C) : Calls(C) {}
  void AddRef() override {}
  void Release() override { Calls->push_back("release graph"); }
};
struct TFakeControl : IMediaControl {
  TCalls* Calls;
  // Reported by GetState until Stop sets it to 0, so a graph counts as running from the start.
  Integer State = 2;
  explicit TFakeControl(TCalls* C) : Calls(C) {}
  HRESULT GetState(Integer TimeoutMs, Integer& S) override {
    Calls->push_back("state " + std::to_string(TimeoutMs));
    S = State;
    return S_OK;
  }
  HRESULT Stop() override {
    Calls->push_back("stop");
    State = 0;
    return S_OK;
  }
  void AddRef() override {}
  void Release() override { Calls->push_back("release control"); }
};
struct TFakeEvents : IMediaEventEx {
  TCalls* Calls;
  explicit TFakeEvents(TCalls* C) : Calls(C) {}
  HRESULT SetNotifyWindow(HWND, UINT Message, LPARAM) override {
    // Only the message number is logged; the window and the LPARAM leave no trace.
    Calls->push_back("notify " + std::to_string(Message));
    return S_OK;
  }
  void AddRef() override {}
  void Release() override { Calls->push_back("release events"); }
};
struct TFakeRenderer : IVMRWindowlessControl {
  TCalls* Calls;
  TRect Source{}, Destination{};
  explicit TFakeRenderer(TCalls* C) : Calls(C) {}
  HRESULT SetVideoPosition(const TRect* S, const TRect* D) override {
    Source = *S;
    Destination = *D;
    return S_OK;
  }
  HRESULT GetNativeVideoSize(Integer* W, Integer* H, Integer*, Integer*) override {
    *W = 320;
    *H = 240;
    return S_OK;
  }
  HRESULT RepaintVideo(HWND, HDC) override { return S_OK; }
  void AddRef() override {}
  void Release() override { Calls->push_back("release renderer"); }
};

TEST(DirectShowTest, ANeverConnectedHolderAnswersNothing) {
  TIEDirectShow ds;
  EXPECT_FALSE(ds.Connected());
  EXPECT_EQ(ds.GetGraphState(), 0);
  ds.SetNotifyWindow(reinterpret_cast<HWND>(7), 8025, 8026);
  EXPECT_EQ(ds.NotifyWindow, reinterpret_cast<HWND>(7));
  // Negative values can't be mistaken for a real size or for a zeroed result, so they show that
  // the arguments were left alone.
  Integer w = -5, h = -6;
  ds.GetNativeVideoSize(w, h);
  EXPECT_EQ(w, -5);
  EXPECT_EQ(h, -6);
  ds.Disconnect();
  EXPECT_FALSE(ds.Connected());
}

TEST(DirectShowTest, AGraphIsAskedStoppedAndReleasedInOrder) {
  TCalls calls;
  TFakeGraph graph(&calls);
  TFakeControl control(&calls);
  TFakeEvents events(&calls);
  TFakeRenderer renderer(&calls);
  {
    TIEDirectShow ds;
    // The pointers are set directly, without AddRef; Disconnect still releases each of them once.
    ds.Graph = &graph;
    ds.MediaControl = &control;
    ds.MediaEvent = &events;
    ds.WindowlessControl = &renderer;
    ds.SetNotifyWindow(reinterpret_cast<HWND>(9), 8025, 8026);
    EXPECT_EQ(ds.GetGraphState(), 2);
    Integer w = 0, h = 0;
    ds.GetNativeVideoSize(w, h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    ds.Disconnect();
    EXPECT_FALSE(ds.Connected());
    // The first "state 100" comes from GetGraphState above, the second from Disconnect, which asks
    // again before it decides to stop. The size query logs nothing.
    EXPECT_EQ(calls, (TCalls{"notify 8026", "state 100", "state 100", "stop", "release renderer", "release events",
                             "release control", "release graph"}));
  }
  // A stopped graph is not stopped again.
  calls.clear();
  control.State = 0;
  // Only the control is set, so Disconnect also has to cope with the other three being absent.
  TIEDirectShow ds;
  ds.MediaControl = &control;
  ds.Disconnect();
  EXPECT_EQ(calls, (TCalls{"state 100", "release control"}));
}

TEST(DirectShowTest, OleStartsOnceForEveryHolderAndEndsOnce) {
  // Earlier tests in the same process may have started OLE, so it is ended first. The counters are
  // cumulative, hence the comparison with a baseline.
  IEShutdownOle();
  const Integer inits = OleInitializeCalls(), ends = OleUninitializeCalls();
  IEShutdownOle();
  EXPECT_EQ(OleUninitializeCalls(), ends);  // untouched while nothing started it
  { TIEDirectShow a, b; }
  // Two holders add one start between them.
  EXPECT_EQ(OleInitializeCalls(), inits + 1);
  IEShutdownOle();
  IEShutdownOle();
  // The second shutdown finds nothing left to end, so both calls together add one.
  EXPECT_EQ(OleUninitializeCalls(), ends + 1);
}

}  // namespace
