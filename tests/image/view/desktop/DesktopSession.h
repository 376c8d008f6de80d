#pragma once
// A private X server with the desktop host on it and the forms and view units started; everything
// is taken down in reverse order. A test without Xvfb ends skipped (failed under CI). The message
// loop is run with support/PumpMessages.h.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "ViewScreen.h"
#include "image/view/ImageViewUnit.h"
#include "image/view/TIEImageView.h"
#include "platform/forms/Forms.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/HeadlessHost.h"
#include "support/PumpMessages.h"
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

// A borderless view of W x H without scroll bars at (10, 10) of a form of FormW x FormH at (60, 50);
// the form is shown by ShowViewForm once the view holds its picture, which waits until the X server
// shows the view as it painted it.
template <class TView = TIEImageView>
TView* PlainView(Integer FormW, Integer FormH, Integer W, Integer H) {
  auto* form = new TForm(Application);
  form->SetBounds(60, 50, FormW, FormH);
  auto* v = new TView(form);
  v->SetBorderStyle(bsNone);
  v->SetScrollBars(ssNone);
  v->SetBounds(10, 10, W, H);
  v->SetParent(form);
  return v;
}

inline void ShowViewForm(TIEImageView* V) {
  V->Update();
  GetParentForm(V)->Show();
  EXPECT_TRUE(PumpUntil([&] { return QueueIdle() && ViewScreenDifferences("", V) == 0; }));
}
