// The operator's roads with memory running out: each road (open, measure, copy, the charts' copies,
// save and load the outlines) is run again and again with one of its allocations failing
// (FailingAllocations.h), at the places it allocates from (StepRoad). After
// each run nothing has crashed, what the window shows is what it showed before or what the road
// makes when nothing fails (a failed measurement: an empty result page), the operator was told in
// the program's own words when the road did not get through, and every command still works on what
// is shown. The steps of each road are printed, as "[ steps    ] road: ...".
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <new>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "FailingAllocations.h"
#include "MedianReference.h"
#include "RgbBuffer.h"
#include "TestHost.h"
#include "TrayWindowFixture.h"
#include "app/Form8.h"
#include "app/measure/MedianFilters.h"
#include "image/view/TIEImageVect.h"
#include "image/view/TIELayer.h"
#include "platform/forms/BitBtn.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Memo.h"
#include "platform/forms/Menus.h"
#include "platform/forms/PageControl.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileUtils.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/WinUser.h"
#include "platform/ui/GlobalMemory.h"
#include "platform/ui/VirtualKeys.h"
#include "support/FileBytes.h"
#include "support/ScratchDir.h"
#include "support/TestDeadline.h"
#include "support/Tools.h"

namespace {

// What the window shows and its commands act on.
struct TShownState {
  AnsiString FileName;
  Integer SourceWidth = 0, SourceHeight = 0;
  std::size_t SourceRows = 0;
  Integer ResultWidth = 0, ResultHeight = 0;
  std::size_t ResultRows = 0;
  std::vector<AnsiString> Report;
  std::size_t Kernels = 0;
  std::vector<AnsiString> Outlines;
  bool operator==(const TShownState&) const = default;
};

// What a failure names of a state.
void PrintTo(const TShownState& S, std::ostream* Out) {
  *Out << "{file " << AnsiToUtf8(S.FileName) << ", source " << S.SourceWidth << "x" << S.SourceHeight << " rows "
       << S.SourceRows << ", result " << S.ResultWidth << "x" << S.ResultHeight << " rows " << S.ResultRows
       << ", report " << S.Report.size() << " lines, kernels " << S.Kernels << ", outlines " << S.Outlines.size()
       << "}";
}

std::size_t RowsHash(TIEImageView& View) {
  TIEBitmap& image = *View.GetIEBitmap();
  std::size_t hash = 0;
  const std::size_t rowBytes = static_cast<std::size_t>(image.GetWidth()) * image.GetBitCount() / 8;
  for (Integer y = 0; y < image.GetHeight(); ++y)
    hash = hash * 31 + std::hash<std::string_view>()(
                           std::string_view(reinterpret_cast<const char*>(image.GetScanline(y)), rowBytes));
  return hash;
}

// The out-of-memory texts the program words itself: "недостаточно памяти", "больше, чем позволяет
// память".
bool SaysMemoryRanOut(const AnsiString& Text) { return Text.find(Utf8ToAnsi("памят")) != AnsiString::npos; }

// What the clipboard holds in Format; empty when nothing.
std::vector<Byte> ClipboardBytes(UINT Format) {
  std::vector<Byte> bytes;
  if (!OpenClipboard(nullptr)) return bytes;
  if (auto data = static_cast<HGLOBAL>(GetClipboardData(Format))) {
    const auto* p = static_cast<const Byte*>(GlobalLock(data));
    if (p != nullptr) bytes.assign(p, p + GlobalSize(data));
    GlobalUnlock(data);
  }
  CloseClipboard();
  return bytes;
}

// The road's files, in a folder whose path has one length whatever the temporary folder's (up to
// 240 characters): what a path costs (its copies, the texts that name it) is then the same anywhere.
class TRoadFolder {
 public:
  TRoadFolder() {
    constexpr std::size_t kLength = 250;
    const std::size_t base = FScratch.Path().size();
    FPath = FScratch.Path() + std::string(base + 2 < kLength ? kLength - base - 1 : 1, 'r') + "/";
    std::filesystem::create_directory(FPath);
  }
  const std::string& Path() const { return FPath; }
  std::string operator/(const std::string& Name) const { return FPath + Name; }

 private:
  TScratchDir FScratch;
  std::string FPath;
};

// How a road's allocations are failed (MemoryRoadTest::StepRoad).
struct TSteps {
  std::uint64_t Every = 1;  // the share of the places failed: 1 in Every
  std::size_t ImageSize = 0;
  // The same places again with memory staying out after the failure until it is told: what the
  // road does on its way out of a failure (dropping what it made) meets memory still short.
  bool StaysOut = false;
};

}  // namespace

class MemoryRoadTest : public TrayWindowTest {
 protected:
  void SetUp() override {
    TrayWindowTest::SetUp();
    if (IsSkipped()) return;
    if (!FailingAllocations::Available()) GTEST_SKIP() << "the sanitizers keep the allocator for themselves";
  }

  TShownState State() const {
    TShownState s;
    s.FileName = Form->ImageFileName;
    s.SourceWidth = Form->SrcImage->GetIEBitmap()->GetWidth();
    s.SourceHeight = Form->SrcImage->GetIEBitmap()->GetHeight();
    s.SourceRows = RowsHash(*Form->SrcImage);
    s.ResultWidth = Form->DstImage->GetIEBitmap()->GetWidth();
    s.ResultHeight = Form->DstImage->GetIEBitmap()->GetHeight();
    s.ResultRows = RowsHash(*Form->DstImage);
    s.Report = MemoLines();
    s.Kernels = KernelLists().Count();
    for (Integer i = 0; i < Form->DstImage->ObjectsCount(); ++i) s.Outlines.push_back(Form->DstImage->GetObjName(i));
    return s;
  }

  // The state a failed measurement leaves after Measured: the source as it was, the results and
  // the result page empty.
  static bool Dropped(const TShownState& Now, const TShownState& Measured) {
    return Now.FileName == Measured.FileName && Now.SourceWidth == Measured.SourceWidth &&
           Now.SourceHeight == Measured.SourceHeight && Now.SourceRows == Measured.SourceRows &&
           Now.ResultWidth <= 1 && Now.ResultHeight <= 1 && Now.Report.empty() && Now.Kernels == 0 &&
           Now.Outlines.empty();
  }

  // Road run with its Nth allocation failing (0: none), every modal form answered with Enter and
  // the texts of the boxes kept; what escapes it handled as the message loop handles it.
  struct TRun {
    bool Failed = false;
    std::int64_t FailedAt = 0;  // the number of the allocation that failed
    std::int64_t Allocations = 0;
    std::vector<AnsiString> Boxes;
  };
  TRun RunFailing(std::int64_t N, const std::function<void()>& Road, std::size_t MinSize = 0) {
    return RunArmed([&] { FailingAllocations::Arm(N, MinSize); }, Road);
  }
  // Road run once, noting the call stacks of its allocations of MinSize bytes or more.
  TRun RunRecording(const std::function<void()>& Road, std::size_t MinSize) {
    return RunArmed([&] { FailingAllocations::ArmRecordingStacks(MinSize); }, Road);
  }
  TRun RunArmed(const std::function<void()>& ArmSeam, const std::function<void()>& Road) {
    TRun run;
    run.Boxes.reserve(64);
    Application->OnIdle = [&](TObject*, bool& Done) {
      Done = false;
      TCustomForm* active = Screen->ActiveForm();
      if (active != nullptr && active != Form && active->Showing() && active->ModalResult() == mrNone) {
        if (auto* box = dynamic_cast<TMessageForm*>(active)) {
          FailingAllocations::TPause own;
          run.Boxes.push_back(box->Message());
        }
        Host().PressKey(VK_RETURN);
        Application->ProcessMessages();
      }
      PostMessage(Form->Handle(), WM_NULL, 0, 0);
    };
    // The failure told: memory that stayed out is back.
    Application->OnException = [](TObject*, Exception&) { FailingAllocations::MemoryBack(); };
    ArmSeam();
    // The messages the road left are part of it.
    try {
      Road();
      Application->ProcessMessages();
    } catch (...) {
      Application->HandleException(Form);
    }
    FailingAllocations::Disarm();
    Application->ProcessMessages();
    run.Failed = FailingAllocations::Failed();
    run.FailedAt = FailingAllocations::FailedAt();
    run.Allocations = FailingAllocations::Counted();
    Application->OnIdle = nullptr;
    Application->OnException = nullptr;
    return run;
  }

  // Runs Road with one allocation failing at a time, Check(run) after each, and every command tried
  // on what is shown after a run that told of a failure or changed it. The allocations failed are
  // chosen by the place they are made from, so that they are the same on any machine and path and
  // whatever else a run allocates (a paint, a timer): a run of its own notes every place the road
  // allocates from (FailingAllocations::Stacks), and then the first allocation of each fails in
  // turn, or with Steps.Every of the places the same fixed share, those whose key is a multiple of
  // it (few enough for the test to take seconds in the plain build); VLET_EVERY_STACK set fails
  // every place, VLET_EVERY_ALLOCATION every allocation in turn. Then each place of its allocations
  // of 64 KB or more (pixels, what memory that runs out refuses first); then, with ImageSize, every
  // allocation of at least ImageSize bytes in turn (each copy of an image's pixels).
  void StepRoad(const char* What, const std::function<void()>& Road, const std::function<void(const TRun&)>& Check,
                TSteps Steps = {}) {
    const bool everyAllocation = std::getenv("VLET_EVERY_ALLOCATION") != nullptr;
    const bool everyStack = std::getenv("VLET_EVERY_STACK") != nullptr;
    if (everyStack) Steps.Every = 1;
    // By hand, every place or allocation of a road takes hours.
    if (everyAllocation || everyStack) SetTestDeadline(24 * 3600);
    const TShownState before = State();
    struct TPhase {
      std::size_t MinSize;
      bool On;
      std::uint64_t Every;
      bool StaysOut = false;
      std::int64_t Allocations = 0;
      std::size_t Stacks = 0;
      std::int64_t Runs = 0;
    } phases[] = {{0, true, Steps.Every},
                  {64 * 1024, true, 1},
                  {Steps.ImageSize, Steps.ImageSize > 0, 0},
                  {0, Steps.StaysOut, Steps.Every, true}};
    for (TPhase& phase : phases) {
      if (!phase.On) continue;
      phase.Allocations = RunRecording(Road, phase.MinSize).Allocations;
      // Each run's seam: by place, or (every allocation, the image-sized) by number.
      std::vector<std::function<void()>> arms;
      {
        const std::vector<FailingAllocations::TStack> stacks = FailingAllocations::Stacks();
        phase.Stacks = stacks.size();
        if (everyAllocation || phase.Every == 0) {
          for (std::int64_t n = 1; n <= phase.Allocations; ++n)
            arms.push_back([n, &phase] { FailingAllocations::Arm(n, phase.MinSize); });
        } else {
          // A road of few places has each failed.
          const std::uint64_t every = stacks.size() <= 32 ? 1 : phase.Every;
          for (const FailingAllocations::TStack& stack : stacks)
            if (stack.Key % every == 0)
              arms.push_back(
                  [stack, &phase] { FailingAllocations::ArmAtStack(stack, phase.MinSize, phase.StaysOut); });
        }
      }
      for (const std::function<void()>& arm : arms) {
        const TRun run = RunArmed(arm, Road);
        if (!run.Failed) continue;
        ++phase.Runs;
        SCOPED_TRACE(std::string(What) + ", allocation " + std::to_string(run.FailedAt) + " of " +
                     std::to_string(phase.Allocations) + (phase.MinSize > 0 ? " of " + std::to_string(phase.MinSize) +
                                                                                   " bytes or more"
                                                                             : std::string()) +
                     " failed" + (phase.StaysOut ? ", memory staying out until told" : ""));
        for (const AnsiString& box : run.Boxes)
          EXPECT_TRUE(SaysMemoryRanOut(box)) << "a box not in the program's words: " << AnsiToUtf8(box);
        if (!run.Boxes.empty() || State() != before) EveryCommandWorks();
        Check(run);
        if (HasFailure()) break;
      }
      if (HasFailure()) break;
    }
    std::printf("[ steps    ] %s: %lld allocations from %zu places, failed at %lld; %lld large from %zu places, "
                "failed at %lld; %lld image-sized, failed at %lld; memory staying out at %lld\n",
                What, static_cast<long long>(phases[0].Allocations), phases[0].Stacks,
                static_cast<long long>(phases[0].Runs), static_cast<long long>(phases[1].Allocations), phases[1].Stacks,
                static_cast<long long>(phases[1].Runs), static_cast<long long>(phases[2].Allocations),
                static_cast<long long>(phases[2].Runs), static_cast<long long>(phases[3].Runs));
    RecordProperty(What, std::to_string(phases[0].Runs) + " of " + std::to_string(phases[0].Stacks) + " places, " +
                             std::to_string(phases[1].Runs) + " large, " + std::to_string(phases[2].Runs) +
                             " image-sized");
    EXPECT_GT(phases[0].Runs, 0) << What << " allocated nothing";
    if (Steps.ImageSize > 0) {
      EXPECT_GT(phases[2].Runs, 0) << What << " made no copy of the image's size";
    }
  }

  // Every command on what is shown, with memory enough: none fails or says anything, and none
  // saves a result that is not shown.
  void EveryCommandWorks() {
    const std::string korvex = ChangeFileExt(Form->ImageFileName, ".korvex");
    const bool saved = FileExists(korvex);
    const std::vector<std::uint8_t> before = saved ? ReadFile(korvex) : std::vector<std::uint8_t>{};
    const TRun run = RunFailing(0, [&] {
      Form->Pages->SetActivePageIndex(0);
      Form->N3Click(nullptr);
      Form->Pages->SetActivePageIndex(1);
      Form->N3Click(nullptr);
      Form->N4Click(nullptr);
      Form->EMF1Click(nullptr);
      Form->MenuItem1Click(nullptr);
      Form->MenuItem2Click(nullptr);
      if (Form->DstImage->IsEmpty()) Form->N5Click(nullptr);
    });
    EXPECT_FALSE(Form->Busy()) << "the window stayed busy";
    EXPECT_TRUE(Form->BOpen->GetEnabled());
    // The commands above are called, not clicked: a main window left disabled would take no click.
    EXPECT_TRUE(IsWindowEnabled(Form->Handle())) << "the main window takes no input";
    for (const AnsiString& box : run.Boxes) ADD_FAILURE() << "a command failed: " << AnsiToUtf8(box);
    if (Form->DstImage->IsEmpty()) {
      EXPECT_EQ(FileExists(korvex), saved) << "a result never measured was saved";
      if (saved) {
        EXPECT_EQ(ReadFile(korvex), before) << "a result never measured was saved";
      }
    }
  }

  // The tray copied into Dir, opened, measured and its outlines saved beside it as tray.korvex,
  // then the first outline renamed "changed", as SaveOutlinesInThenChange leaves it.
  void MeasuredTrayIn(const TRoadFolder& Dir) {
    SaveOutlinesInThenChange(Dir.Path());
    ASSERT_FALSE(HasFailure());
  }
};

// Another image opened over the measured tray: the tray and its results stay, or the other image
// is shown with no results, whole.
TEST_F(MemoryRoadTest, Open) {
  RequireTools({"convert"});
  TRoadFolder dir;
  MeasuredTrayIn(dir);
  const std::string other = dir / "other.png";
  ASSERT_EQ(ShStatus("convert '" + Tray + "' -flip -resize 50% -depth 8 'PNG24:" + other + "'"), 0);
  const std::string tray = dir / "tray.png";
  auto reset = [&] {
    Form->OpenImage(tray);
    MeasureWithEnter();
    Form->DstImage->SetObjName(0, "changed");
  };
  const TShownState before = State();
  RunFailing(0, [&] { Form->OpenImage(other); });
  const TShownState opened = State();
  ASSERT_EQ(opened.FileName, other);
  ASSERT_EQ(opened.Kernels, 0u);
  reset();
  ASSERT_EQ(State(), before);
  // Every copy of the other image's pixels fails in turn, the view's picture among them.
  const std::size_t pixels = std::size_t(opened.SourceWidth) * opened.SourceHeight * 3;
  StepRoad("open", [&] { Form->OpenImage(other); }, [&](const TRun& Run) {
    const TShownState now = State();
    if (now == before) {
      EXPECT_FALSE(Run.Boxes.empty()) << "the open did not get through and nobody was told";
    } else {
      EXPECT_EQ(now, opened) << "neither the tray nor the other image";
    }
    if (now != before) reset();
  }, {16, pixels, true});
}

// The tray measured again: the same results, or none (an empty result page) with a box.
TEST_F(MemoryRoadTest, Measure) {
  TRoadFolder dir;
  MeasuredTrayIn(dir);
  RunFailing(0, [&] { ClickOn(Form->BStart); });
  const TShownState measured = State();
  ASSERT_EQ(measured.Kernels, 5u);
  StepRoad("measure", [&] { ClickOn(Form->BStart); }, [&](const TRun& Run) {
    const TShownState now = State();
    if (Dropped(now, measured)) {
      EXPECT_FALSE(Run.Boxes.empty()) << "the measurement did not get through and nobody was told";
    } else {
      EXPECT_EQ(now, measured) << "a result neither whole nor dropped: report " << now.Report.size() << " lines of "
                               << measured.Report.size() << ", kernels " << now.Kernels << ", outlines "
                               << now.Outlines.size() << ", result " << now.ResultWidth << "x" << now.ResultHeight;
    }
  }, {48, 0, true});
}

// The measurement's parameters come in a modal form, which disables the main window while it is up:
// memory that runs out as it starts leaves the main window taking input (it stayed disabled for good
// when the list of the windows it disabled could not grow). Each of the first allocations of its
// start fails in turn: the disabling and the form's first steps to the screen (its paints then make
// thousands more, which the measurement's road fails by place).
TEST_F(MemoryRoadTest, AModalFormThatRunsOutOfMemoryLeavesTheMainWindowTakingInput) {
  std::int64_t failed = 0;
  for (std::int64_t n = 1; n <= 200; ++n) {
    const TRun run = RunFailing(n, [&] { Form8->ShowModal(); });
    if (!run.Failed) break;
    ++failed;
    SCOPED_TRACE("allocation " + std::to_string(n) + " failed");
    EXPECT_TRUE(IsWindowEnabled(Form->Handle())) << "the main window takes no input";
    EXPECT_FALSE(Form8->Showing());
    if (HasFailure()) break;
  }
  std::printf("[ steps    ] modal form: failed at %lld allocations\n", static_cast<long long>(failed));
  EXPECT_EQ(failed, 200) << "the modal form's start made fewer allocations than the test fails";
  const TRun run = RunFailing(0, [&] { Form8->ShowModal(); });
  EXPECT_TRUE(run.Boxes.empty());
  EXPECT_EQ(Form8->ModalResult(), mrOk) << "the form no longer shows modally";
  EXPECT_TRUE(IsWindowEnabled(Form->Handle()));
}

// The copy commands of the views and of the charts: each puts its copy on the clipboard (in its
// format), or the operator is told; what is shown never changes.
struct TCopyCommand {
  const char* What;
  UINT Format;
  std::function<void(TForm1&)> Copy;
};
const TCopyCommand CopyCommands[] = {
    {"copy of the source", CF_DIB, [](TForm1& F) { F.Pages->SetActivePageIndex(0); F.N3Click(nullptr); }},
    {"copy of the result", CF_DIB, [](TForm1& F) { F.Pages->SetActivePageIndex(1); F.N3Click(nullptr); }},
    {"brightness chart as a bitmap", CF_DIB, [](TForm1& F) { F.N4Click(nullptr); }},
    {"brightness chart as a metafile", CF_ENHMETAFILE, [](TForm1& F) { F.EMF1Click(nullptr); }},
    {"distribution chart as a bitmap", CF_DIB, [](TForm1& F) { F.MenuItem1Click(nullptr); }},
    {"distribution chart as a metafile", CF_ENHMETAFILE, [](TForm1& F) { F.MenuItem2Click(nullptr); }},
    // The report's text, as Ctrl+C copies it from the memo (the edit window class's copy).
    {"copy of the report", CF_TEXT, [](TForm1& F) {
       F.Memo1->SelectAll();
       F.Memo1->CopyToClipboard();
     }},
};

TEST_F(MemoryRoadTest, Copies) {
  TRoadFolder dir;
  MeasuredTrayIn(dir);
  const TShownState measured = State();
  for (const TCopyCommand& c : CopyCommands) {
    // Each run starts from an empty clipboard, so that a copy that did not get through is seen.
    auto road = [&] {
      {
        FailingAllocations::TPause own;
        OpenClipboard(nullptr);
        EmptyClipboard();
        CloseClipboard();
      }
      c.Copy(*Form);
    };
    // The first copy also shows the page and registers the clipboard's formats: the second is the road.
    RunFailing(0, road);
    RunFailing(0, road);
    const std::vector<Byte> copied = ClipboardBytes(c.Format);
    ASSERT_FALSE(copied.empty()) << c.What;
    StepRoad(c.What, road, [&](const TRun& Run) {
      EXPECT_EQ(State(), measured);
      if (Run.Boxes.empty()) {
        EXPECT_EQ(ClipboardBytes(c.Format), copied) << "the copy did not get through and nobody was told";
      }
    }, {4});
  }
}

// A copy the clipboard refuses (held open by another copy) is told in the program's words, by each
// copy command.
TEST_F(MemoryRoadTest, ACopyTheClipboardRefusesIsTold) {
  TRoadFolder dir;
  MeasuredTrayIn(dir);
  for (const TCopyCommand& c : CopyCommands) {
    // The memo's copy is the edit window's, which copies nothing then and says nothing, as the
    // system's edit does.
    if (c.Format == CF_TEXT) continue;
    SCOPED_TRACE(c.What);
    ASSERT_TRUE(OpenClipboard(nullptr));
    const TRun run = RunFailing(0, [&] { c.Copy(*Form); });
    CloseClipboard();
    ASSERT_EQ(run.Boxes.size(), 1u);
    EXPECT_EQ(run.Boxes[0], Utf8ToAnsi("Не удалось поместить копию в буфер обмена."));
  }
}

// "Сохранить объекты" over a saved file: the file is the old one, whole, and the operator told, or
// the new one, whole; nothing is left beside it.
TEST_F(MemoryRoadTest, SaveOutlines) {
  TRoadFolder dir;
  MeasuredTrayIn(dir);
  const std::string korvex = dir / "tray.korvex";
  const std::vector<std::uint8_t> old = ReadFile(korvex);
  const TShownState shown = State();
  RunFailing(0, [&] { Form->N5Click(nullptr); });
  const std::vector<std::uint8_t> fresh = ReadFile(korvex);
  ASSERT_NE(fresh, old);
  WriteFile(korvex, old);
  StepRoad("save outlines", [&] { Form->N5Click(nullptr); }, [&](const TRun& Run) {
    EXPECT_EQ(State(), shown);
    const std::vector<std::uint8_t> now = ReadFile(korvex);
    if (now == old) {
      EXPECT_FALSE(Run.Boxes.empty()) << "the save did not get through and nobody was told";
    } else {
      EXPECT_EQ(now, fresh) << "a file neither old nor new";
    }
    EXPECT_EQ(ShOutput("ls -A '" + dir.Path() + "' | tr '\\n' ' '"), "tray.korvex tray.png ");
    WriteFile(korvex, old);
  }, {6});
}

// "Загрузить объекты": the outlines shown stay (the first renamed) and the operator is told, or the
// file's are shown, all of them.
TEST_F(MemoryRoadTest, LoadOutlines) {
  TRoadFolder dir;
  MeasuredTrayIn(dir);
  // By hand, VLET_ROAD_OUTLINES names a larger outlines file (thousands of objects) loaded instead.
  const char* large = std::getenv("VLET_ROAD_OUTLINES");
  if (large != nullptr) {
    std::filesystem::copy_file(large, dir / "tray.korvex", std::filesystem::copy_options::overwrite_existing);
  } else {
    // A file may carry a layer's own data (written by another program): its copy is a place of the load too.
    TIELayer& layer = *Form->DstImage->GetLayer(0);
    layer.UserData = std::malloc(40);
    ASSERT_NE(layer.UserData, nullptr);
    std::memset(layer.UserData, 0x5a, 40);
    layer.UserDataLen = 40;
    Form->DstImage->SetObjName(0, "saved");
    RunFailing(0, [&] { Form->N5Click(nullptr); });
    Form->DstImage->SetObjName(0, "changed");
  }
  const TShownState shown = State();
  RunFailing(0, [&] { Form->N7Click(nullptr); });
  const TShownState loaded = State();
  if (large == nullptr) {
    ASSERT_EQ(loaded.Outlines.size(), 5u);
  } else {
    std::printf("[ steps    ] %zu outlines loaded\n", loaded.Outlines.size());
  }
  ASSERT_NE(loaded, shown);
  if (large == nullptr) {
    ASSERT_EQ(Form->DstImage->GetLayer(0)->UserDataLen, 40) << "the layer's data did not come with the file";
  }
  // What each load starts from: the file's outlines, the first renamed.
  Form->DstImage->SetObjName(0, "changed");
  const TShownState changed = State();
  StepRoad("load outlines", [&] { Form->N7Click(nullptr); }, [&](const TRun& Run) {
    const TShownState now = State();
    if (now == changed) {
      EXPECT_FALSE(Run.Boxes.empty()) << "the load did not get through and nobody was told";
    } else {
      EXPECT_EQ(now, loaded) << "outlines neither shown before nor the file's";
    }
    Form->DstImage->SetObjName(0, "changed");
  });
}

// The median filter on an image large enough for its channels to run on threads, with each of its
// allocations failing in turn, the threads' own among them (a thread that cannot be started, what
// a channel allocates on its thread): the filter fails with the failure, or filters whole, as the
// window-by-window reference does; it never ends the program nor waits for ever.
TEST(MemoryInTheMedianFilter, EveryAllocationFailingInTurn) {
  if (!FailingAllocations::Available()) GTEST_SKIP() << "the sanitizers keep the allocator for themselves";
  const TRgbBuffer source = TRgbBuffer::Random(160, 120, 31, 16);
  TRgbBuffer reference = source;
  TTestHost referenceHost;
  ReferenceMedian(9, reference.RowSource(), reference.Width, reference.Height, TMedianVisit::Histogram,
                  referenceHost);
  std::int64_t n = 1;
  for (;; ++n) {
    TRgbBuffer image = source;
    TTestHost host;
    host.ProgressLog.reserve(4096);
    bool threw = false;
    FailingAllocations::Arm(n);
    try {
      MedianFilterRows(9, image.RowSource(), image.Width, image.Height, TMedianVisit::Histogram, host);
    } catch (const std::bad_alloc&) {
      threw = true;
    } catch (const EOutOfMemory&) {
      threw = true;
    }
    FailingAllocations::Disarm();
    if (!FailingAllocations::Failed()) break;
    if (!threw) {
      ASSERT_EQ(image.Data, reference.Data) << "allocation " << n << " failed";
    }
  }
  std::printf("[ steps    ] median filter: %lld\n", static_cast<long long>(n - 1));
  EXPECT_GT(n, 3) << "the filter and its two threads allocate";
}
