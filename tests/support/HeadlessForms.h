#pragma once
// A fresh application and screen for every test, on the one headless host of the test program.
// For test programs that link platform/forms and platform/host.
#include <gtest/gtest.h>

#include "platform/forms/Forms.h"
#include "support/HeadlessTestHost.h"

class HeadlessFormsTest : public ::testing::Test {
 protected:
  static THeadlessHost& Host() { return TestHost(); }
  void SetUp() override {
    Host();
    InitFormsUnit();
  }
  void TearDown() override {
    DoneFormsUnit();
    // Nothing a test left in the queue reaches the next one.
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  static POINT ScreenOf(TControl* Control, int X, int Y) { return Control->ClientToScreen(TPoint{X, Y}); }
};
