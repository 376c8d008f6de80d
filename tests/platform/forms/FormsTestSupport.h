#pragma once
// A fresh application and screen for every test, on the headless host.
#include <gtest/gtest.h>

#include "platform/forms/Forms.h"
#include "platform/host/HeadlessHost.h"

class FormsTest : public ::testing::Test {
 protected:
  static THeadlessHost& Host() {
    static THeadlessHost host;
    return host;
  }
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
