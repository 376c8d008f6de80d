#pragma once
// A private X server with the desktop host on it and the forms and view units started; everything
// is taken down in reverse order. A test without Xvfb ends skipped (failed under CI).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "image/view/ImageViewUnit.h"
#include "platform/forms/Forms.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/HeadlessHost.h"
#include "support/Tools.h"
#include "support/Xvfb.h"

struct TDesktopSession {
  TXvfb Server;
  std::unique_ptr<TUiHost> Host;
  TDesktopSession() {
    if (Server.Display().empty()) SkipOrFailUnderCI("Xvfb could not be started");
    setenv("DISPLAY", Server.Display().c_str(), 1);
    Host = CreateDesktopHost();
    // A headless host here would make the test prove nothing.
    if (!Host || dynamic_cast<THeadlessHost*>(Host.get()) != nullptr) {
      ADD_FAILURE() << "no desktop host on " << Server.Display();
      throw testing::AssertionException(testing::TestPartResult(testing::TestPartResult::kFatalFailure, __FILE__,
                                                                __LINE__, "no desktop host"));
    }
    InitFormsUnit();
    ImageViewUnit.Initialization();
  }
  ~TDesktopSession() {
    DoneFormsUnit();
    ImageViewUnit.Finalization();
    Host.reset();
  }
};

// Dispatches what is waiting, then waits up to 20 ms for more.
inline void PumpOnce() {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  UINT_PTR t = SetTimer(nullptr, 0, 20, nullptr);
  WaitMessage();
  KillTimer(nullptr, t);
}

// Pumps for Ms milliseconds of wall time.
inline void PumpFor(int Ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(Ms);
  while (std::chrono::steady_clock::now() < end) PumpOnce();
}

// Pumps until Done holds, at most Ms milliseconds.
template <typename F>
bool PumpUntil(F&& Done, int Ms = 3000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(Ms);
  while (!Done() && std::chrono::steady_clock::now() < end) PumpOnce();
  return Done();
}
