// A tab clicked with the lock off on a large image: the page shows and the dialog takes input at
// once, its size follows when the worker has written it, and a tab or setting changed meanwhile
// leaves no figure of the encode it made stale. The figures are checked against the files the
// same settings write after OK. The work left behind holds no more than a worker per format, and
// a worker whose thread cannot start is not counted.
#include <algorithm>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "IOPreviewsFixture.h"
#include "image/dialogs/TIOPreviewsJob.h"
#include "image/dialogs/TIOPreviewsWorkers.h"
#include "image/params/TIOParamsVals.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/Button.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Label.h"
#include "platform/forms/ProgressBar.h"
#include "support/PumpMessages.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"

namespace {

constexpr int kEncodeLimitMs = 120000;

AnsiString CompressedOn(TfIOPreviews& d, TIOPreviewsPage Page) {
  return d.SizeLabels[std::size_t(Page)].Compressed->Caption();
}

std::string FileSize(const std::string& Path) {
  return ShOutput("python3 -c \"import os,sys; print(os.path.getsize(sys.argv[1]), end='')\" " + Path);
}

class IOPreviewsPageSizeTest : public IOPreviewsTest {
 protected:
  void SetUp() override {
    IOPreviewsTest::SetUp();
    RequireTools({"python3"});
    // Two megapixels: JPEG 2000 takes a good part of a second to write them.
    MakeImage(1632, 1224);
    IO->IOParams().FileType = ioJPEG;
    IO->IOParams().BitsPerSample = 8;
    IO->IOParams().SamplesPerPixel = 3;
  }
};

// The events as the user meets them: the JPEG 2000 page painted in place of the JPEG one, a click
// on its rate edit taken, and only then the page's size. The size written synchronously came before
// the page was even painted.
TEST_F(IOPreviewsPageSizeTest, ThePageShowsAndTakesInputBeforeItsSizeIsKnown) {
  std::vector<std::string> events;
  AnsiString shown;
  EXPECT_TRUE(Run(1, {[&](TfIOPreviews& d) {
                        ASSERT_EQ(d.ActivePageKind(), TIOPreviewsPage::JPEG1);
                        ASSERT_FALSE(d.chkLockPreview->GetChecked());
                        const auto sizeShown = [&] {
                          if (CompressedOn(d, TIOPreviewsPage::J20001).empty()) return;
                          if (std::find(events.begin(), events.end(), "size shown") == events.end())
                            events.push_back("size shown");
                        };
                        ClickTab(d, TIOPreviewsPage::J20001);
                        sizeShown();
                        // The rate edit, white inside, painted where the JPEG page had none.
                        if (d.ActivePageKind() == TIOPreviewsPage::J20001 &&
                            ScreenColor(d.Edit15, 2, 2) == RGB(255, 255, 255))
                          events.push_back("page painted");
                        sizeShown();
                        ClickOn(d.Edit15);
                        if (d.Edit15->Focused()) events.push_back("click taken");
                        sizeShown();
                        SavePicture(d, "size-pending-j2000");
                        EXPECT_TRUE(PumpUntil([&] { return !CompressedOn(d, TIOPreviewsPage::J20001).empty(); },
                                              kEncodeLimitMs));
                        sizeShown();
                        shown = CompressedOn(d, TIOPreviewsPage::J20001);
                        EXPECT_EQ(d.ProgressBar1->GetPosition(), 0);
                        Click(d.Button1);
                      }}));
  EXPECT_EQ(events, (std::vector<std::string>{"page painted", "click taken", "size shown"}));
  TScratchDir dir;
  const std::string file = dir / "after-ok.j2k";
  IO->SaveToFile(file.c_str());
  EXPECT_EQ(shown, AnsiString(FileSize(file)) + " bytes");
}

// While the JPEG 2000 size is written, the user goes on: another tab, or another rate. The figure
// that stands at the end is the one of what the user chose last, as the file written after OK
// shows, and the JPEG 2000 page shows no figure of the encode it left.
TEST_F(IOPreviewsPageSizeTest, AChangeDuringAnEncodeLeavesNoStaleSize) {
  struct TCase {
    const char* Name;
    TIOPreviewsPage Last;  // the page active at the end
    const char* Ext;
    const char* Rate;  // typed into the JPEG 2000 rate, in thousandths; null: the PNG tab clicked
  };
  const TCase cases[] = {{"another tab", TIOPreviewsPage::PNG1, "png", nullptr},
                         {"another rate", TIOPreviewsPage::J20001, "j2k", "50"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    AnsiString last, j2000;
    bool pendingAtTheChange = false;
    EXPECT_TRUE(Run(1, {[&](TfIOPreviews& d) {
                          ClickTab(d, TIOPreviewsPage::J20001);
                          pendingAtTheChange = CompressedOn(d, TIOPreviewsPage::J20001).empty();
                          if (c.Rate != nullptr) Type(d.Edit15, c.Rate);
                          else ClickTab(d, c.Last);
                          ASSERT_EQ(d.ActivePageKind(), c.Last);
                          // Every worker ended, the stale one's answer come and gone.
                          EXPECT_TRUE(PumpUntil([&] { return TIOPreviewsJob::RunningWorkers() == 0; }, kEncodeLimitMs));
                          EXPECT_TRUE(PumpUntil(QueueIdle));
                          last = CompressedOn(d, c.Last);
                          j2000 = CompressedOn(d, TIOPreviewsPage::J20001);
                          Click(d.Button1);
                        }}));
    EXPECT_TRUE(pendingAtTheChange) << "the change came while the first size was written";
    TScratchDir dir;
    const std::string file = dir / (std::string("after-ok.") + c.Ext);
    IO->SaveToFile(file.c_str());
    EXPECT_EQ(last, AnsiString(FileSize(file)) + " bytes");
    if (c.Rate == nullptr) {
      EXPECT_EQ(j2000, "") << "no figure of the JPEG 2000 encode the tab left";
    }
  }
}

// The JPEG 2000 and PNG tabs clicked in turn, each JPEG 2000 size left once its encoder runs, and
// dialogs opened, sent to the JPEG 2000 tab and closed once its encoder runs: however many encodes
// are left behind, one worker at most runs for each format (two formats here). A JPEG 2000 size
// waits for the encode of the one before, which cannot be stopped; a PNG size left stops at its
// next row. The last tab's figure still comes, and every worker ends.
TEST_F(IOPreviewsPageSizeTest, WorkLeftBehindHoldsOneWorkerPerFormat) {
  int most = 0;
  const auto note = [&] { most = std::max(most, TIOPreviewsJob::RunningWorkers()); };
  // The bar at its last step: the rows all written, the encoder runs. The job's end resets it, maybe
  // within the same slice of the loop: the bar is looked at after every message.
  const auto inTheEncoder = [&](TfIOPreviews& d) {
    return PumpUntilSeen([&] { note(); return d.ProgressBar1->GetPosition() >= 99; }, kEncodeLimitMs);
  };
  EXPECT_TRUE(PumpUntil([] { return TIOPreviewsJob::RunningWorkers() == 0; }, kEncodeLimitMs));
  EXPECT_FALSE(Run(1, {[&](TfIOPreviews& d) {
                         // The first preview's worker gone too.
                         EXPECT_TRUE(PumpUntil([] { return TIOPreviewsJob::RunningWorkers() == 0; }, kEncodeLimitMs));
                         for (int round = 0; round < 4; ++round) {
                           ClickTab(d, TIOPreviewsPage::J20001);
                           note();
                           EXPECT_TRUE(inTheEncoder(d)) << round;
                           ClickTab(d, TIOPreviewsPage::PNG1);
                           note();
                         }
                         EXPECT_TRUE(PumpUntil([&] { note(); return !CompressedOn(d, TIOPreviewsPage::PNG1).empty(); },
                                               kEncodeLimitMs));
                         Click(d.Button2);
                       }}));
  for (int dialog = 0; dialog < 4; ++dialog) {
    SCOPED_TRACE(dialog);
    EXPECT_FALSE(Run(1, {[&](TfIOPreviews& d) {
                           ClickTab(d, TIOPreviewsPage::J20001);
                           note();
                           EXPECT_TRUE(inTheEncoder(d));
                           Click(d.Button2);
                           note();
                         }}));
  }
  EXPECT_LE(most, 2);
  EXPECT_TRUE(PumpUntil([] { return TIOPreviewsJob::RunningWorkers() == 0; }, kEncodeLimitMs));
}

// A worker's thread that cannot be started (the system has no thread to give): the tab click that
// asked for it reports the failure as any other, the page waits for no figure, and nothing counts
// the worker that never ran, which would keep the program's end waiting for ever. The next click
// gets its figure.
TEST_F(IOPreviewsPageSizeTest, AWorkerThatCannotStartIsNotCounted) {
  std::vector<AnsiString> reported;
  AnsiString bmp;
  Application->OnException = [&](TObject*, Exception& E) { reported.push_back(E.Message()); };
  EXPECT_TRUE(Run(1, {[&](TfIOPreviews& d) {
                        ASSERT_TRUE(PumpUntil([] { return TIOPreviewsJob::RunningWorkers() == 0; }, kEncodeLimitMs));
                        TIOPreviewsWorkers::SetStarter([](std::function<void()>) {
                          throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                                  "no thread");
                        });
                        ClickTab(d, TIOPreviewsPage::PNG1);
                        TIOPreviewsWorkers::SetStarter(nullptr);
                        ASSERT_EQ(d.ActivePageKind(), TIOPreviewsPage::PNG1);
                        EXPECT_EQ(reported.size(), 1u);
                        EXPECT_FALSE(d.PageSizePending());
                        EXPECT_EQ(TIOPreviewsJob::RunningWorkers(), 0);
                        EXPECT_EQ(CompressedOn(d, TIOPreviewsPage::PNG1), "");
                        ClickTab(d, TIOPreviewsPage::BMP1);
                        EXPECT_TRUE(PumpUntil([&] { return !CompressedOn(d, TIOPreviewsPage::BMP1).empty(); },
                                              kEncodeLimitMs));
                        bmp = CompressedOn(d, TIOPreviewsPage::BMP1);
                        Click(d.Button1);
                      }}));
  Application->OnException = nullptr;
  TIOPreviewsWorkers::SetStarter(nullptr);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_NE(reported[0].find("no thread"), AnsiString::npos) << reported[0];
  // 1632 x 1224 pixels of three bytes in rows of 4896 bytes, with headers of 14 and 40 bytes.
  EXPECT_EQ(bmp, "5992758 bytes");
}

}  // namespace
