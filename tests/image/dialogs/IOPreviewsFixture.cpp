/*
 * Drives the preview dialog from inside its own modal loop. Run hangs a handler on the
 * application's idle event and then blocks in DoPreviews; each idle turn checks that the dialog is
 * up and its preview made, then runs one step. The steps use the helpers below, which act on a
 * control, pump messages and wait through AwaitPreviewOf. IO and its image are made afresh for
 * each test, while the unit list is shared by the whole suite.
 */
#include "IOPreviewsFixture.h"

#include <cstdlib>

#include "image/codecs/gif/GifCodecUnit.h"
#include "image/codecs/jpeg2000/Jpeg2000Codec.h"
#include "image/codecs/tiff/TiffCodecUnit.h"
#include "image/io/ImageIOUnit.h"
#include "image/model/ImageModelUnit.h"
#include "image/params/IOParamsUnit.h"
#include "image/params/TIOParamsVals.h"
#include "image/proc/ImageProcUnit.h"
#include "image/view/TIEImageView.h"
#include "image/view/ImageViewUnit.h"
#include "platform/forms/Button.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Edit.h"
#include "platform/forms/PageControl.h"
#include "platform/ui/controls/StandardControls.h"
#include "platform/ui/HostInput.h"
#include "support/PumpMessages.h"
#include "support/SurfacePpm.h"
#include "support/Tools.h"

TStartupList* IOPreviewsTest::Units = nullptr;

namespace {
// A preview is made on a worker; the largest image of these tests takes well under a second.
constexpr int kPreviewLimitMs = 120000;

// Until the preview of the dialog that holds Control has come.
void AwaitPreviewOf(TControl* Control) {
  auto* dialog = dynamic_cast<TfIOPreviews*>(GetParentForm(Control));
  // A control on another form, such as a picker over the dialog, has no preview to wait for.
  if (dialog == nullptr || !dialog->PreviewPending()) return;
  EXPECT_TRUE(PumpUntil([&] { return !dialog->PreviewPending(); }, kPreviewLimitMs)) << "the preview never came";
}
}  // namespace

void IOPreviewsTest::SetUpTestSuite() {
  Units = new TStartupList{ImageModelUnit, IOParamsUnit,  GifCodecUnit,   TiffCodecUnit,
                           Jpeg2000CodecUnit, ImageIOUnit, ImageProcUnit, ImageViewUnit, IOPreviewsUnit};
  Units->Initialize();
}

void IOPreviewsTest::TearDownTestSuite() {
  delete Units;
  Units = nullptr;
}

void IOPreviewsTest::SetUp() {
  HeadlessFormsTest::SetUp();
  IO = new TIEImageIO(nullptr);
  // The full pages unless a test asks for the simplified ones.
  IO->SimplifiedParamsDialogs = false;
  MakeImage();
}

void IOPreviewsTest::TearDown() {
  // Run's handler refers to Run's locals. An exception leaving DoPreviews skips the reset there,
  // so it is repeated here before the message loop can call it again.
  Application->OnIdle = nullptr;
  delete IO;
  IO = nullptr;
  HeadlessFormsTest::TearDown();
}

void IOPreviewsTest::MakeImage(Integer W, Integer H) {
  TIEBitmap* b = IO->TargetImage();
  b->Allocate(W, H, ie24RGB);
  for (Integer y = 0; y < H; ++y) {
    auto* row = reinterpret_cast<TIERGBTriple*>(b->GetScanline(y));
    // Red rises with x and green with y, both stopping short of 255: at W = 64 the last column
    // gets 63 * 255 / 64 = 251. Blue alternates between 30 and 220 in squares of 8 pixels, which
    // gives the hard edges.
    for (Integer x = 0; x < W; ++x)
      row[x] = TIERGBTriple{Byte(x * 255 / W), Byte(y * 255 / H), Byte((x / 8 + y / 8) % 2 ? 220 : 30)};
  }
}

void IOPreviewsTest::MakeGreyImage() {
  MakeImage();
  TIEBitmap* b = IO->TargetImage();
  for (Integer y = 0; y < b->GetHeight(); ++y) {
    auto* row = reinterpret_cast<TIERGBTriple*>(b->GetScanline(y));
    // Green depends on y alone, so each row ends up one grey: 48 levels from 0 to 249 at the
    // default size.
    for (Integer x = 0; x < b->GetWidth(); ++x) row[x].rgbtRed = row[x].rgbtBlue = row[x].rgbtGreen;
  }
}

void IOPreviewsTest::AskForRgbTiff() {
  TIOParamsVals& p = IO->IOParams();
  p.FileType = ioTIFF;
  p.TIFF_Compression = 0;
  p.TIFF_Photometric = 2;  // RGB
  p.BitsPerSample = 8;
  p.SamplesPerPixel = 3;
}

std::vector<Byte> IOPreviewsTest::ImageBytes() {
  TIEBitmap* b = IO->TargetImage();
  std::vector<Byte> bytes;
  // The pixel format leads, so a conversion counts as a change even where the row bytes agree.
  bytes.push_back(Byte(b->GetPixelFormat()));
  for (Integer y = 0; y < b->GetHeight(); ++y) {
    const Byte* row = b->GetScanline(y);
    bytes.insert(bytes.end(), row, row + b->GetRowLen());
  }
  return bytes;
}

// An empty Steps suits only a call that should show no dialog: one that appears is cancelled on
// its first ready turn and counted as overrun.
bool IOPreviewsTest::Run(Word Pages, std::vector<Step> Steps) {
  std::size_t next = 0;
  bool overran = false;
  Shown = false;
  Application->OnIdle = [&](TObject*, bool& Done) {
    // Asks for further idle turns without waiting for a message; otherwise a quiet queue would
    // stall the steps.
    Done = false;
    TCustomForm* active = Screen->ActiveForm();
    auto* dialog = dynamic_cast<TfIOPreviews*>(active);
    if (dialog == nullptr && active != nullptr && active->Modal() && active->Showing() && Nested) {
      // Taken out of the member before the call, so that idle turns coming while it runs do not
      // start it again.
      const auto nested = std::move(Nested);
      Nested = nullptr;
      nested(*active);
      return;
    }
    if (dialog == nullptr || !dialog->Modal() || !dialog->Showing()) return;
    Shown = true;
    // Each step finds the preview it caused, and the first one of the dialog, made.
    if (dialog->PreviewPending()) {
      if (!PumpUntil([&] { return !dialog->PreviewPending(); }, kPreviewLimitMs)) {
        ADD_FAILURE() << "the preview never came";
        dialog->SetModalResult(mrCancel);
      }
      return;
    }
    if (next < Steps.size()) {
      // The index moves on before the step's body runs. With one step that clicks OK, next is 1
      // and the loop ends; if the dialog stays open, the next ready turn finds 1 < 1 false and
      // cancels it.
      Steps[next++](*dialog);
      return;
    }
    overran = true;
    dialog->SetModalResult(mrCancel);
  };
  const bool result = IO->DoPreviews(Pages);
  Application->OnIdle = nullptr;
  // The handler empties Nested when it uses it, so one still set means its window never came. It
  // is cleared below to keep it out of a later Run.
  EXPECT_FALSE(Nested) << "no window opened over the dialog";
  Nested = nullptr;
  EXPECT_EQ(next, Steps.size()) << "the dialog closed before its last step";
  EXPECT_FALSE(overran) << "the dialog was still open after the last step";
  return result;
}

void IOPreviewsTest::SavePicture(TfIOPreviews& Dialog, const std::string& Name) {
  const char* dir = std::getenv("VLET_TEST_OUTPUT");
  if (dir == nullptr) return;
  // Lets pending paint messages through before the surface is read.
  Application->ProcessMessages();
  TSurfaceView view;
  ASSERT_TRUE(Host().Surface(Dialog.WindowHandle(), view));
  const std::string ppm = std::string(dir) + "/" + Name + ".ppm";
  ASSERT_TRUE(SaveSurfacePpm(view, ppm));
  Sh("convert " + ppm + " " + std::string(dir) + "/" + Name + ".png && rm " + ppm);
}

void IOPreviewsTest::Choose(TComboBox* Combo, Integer Index) {
  Combo->SetItemIndex(Index);
  // Setting the index from code stands in for the user's choice, so the change handler is called
  // by hand.
  if (Combo->OnChange) Combo->OnChange(Combo);
  Application->ProcessMessages();
  AwaitPreviewOf(Combo);
}

void IOPreviewsTest::ChooseText(TComboBox* Combo, const char* Text) {
  const Integer index = Combo->Items()->IndexOf(Text);
  // A missing text gives a negative index. The assertion leaves only this helper; the calling step
  // goes on with the old choice.
  ASSERT_GE(index, 0) << Text;
  Choose(Combo, index);
}

void IOPreviewsTest::Type(TEdit* Edit, const AnsiString& Text) {
  Edit->SetText(Text);
  Application->ProcessMessages();
  AwaitPreviewOf(Edit);
}

void IOPreviewsTest::Click(TButton* Button) {
  // Calls the button directly, without the mouse, unlike ClickOn and ClickAt, which go through the
  // host's input at a screen position.
  Button->Click();
  Application->ProcessMessages();
  AwaitPreviewOf(Button);
}

void IOPreviewsTest::ClickOn(TControl* Control) { ClickAt(Control, Control->GetWidth() / 2, Control->GetHeight() / 2); }

void IOPreviewsTest::ClickAt(TControl* Control, int X, int Y) {
  const POINT p = ScreenOf(Control, X, Y);
  Host().Click(p.x, p.y);
  Application->ProcessMessages();
  AwaitPreviewOf(Control);
}

std::set<std::tuple<Byte, Byte, Byte>> IOPreviewsTest::ResultColours(TfIOPreviews& Dialog) {
  // Repeated colours fall together, so the set's size is the number of different colours in the
  // image.
  std::set<std::tuple<Byte, Byte, Byte>> seen;
  TIEBitmap* b = Dialog.IEImage2->GetIEBitmap();
  for (Integer y = 0; y < b->GetHeight(); ++y)
    for (Integer x = 0; x < b->GetWidth(); ++x) {
      const TIERGBTriple c = b->GetPixelRGB(x, y);
      seen.emplace(c.rgbtRed, c.rgbtGreen, c.rgbtBlue);
    }
  return seen;
}

void IOPreviewsTest::ClickTab(TfIOPreviews& Dialog, TIOPreviewsPage Page) {
  const Integer tab = Dialog.TabSheets[std::size_t(Page)]->TabIndex();
  // A page without a tab on show has a negative index and cannot be clicked.
  ASSERT_GE(tab, 0);
  RECT r{};
  // The rectangle comes back in the page control's client coordinates, which is what ClickAt
  // takes; its middle is clicked.
  SendMessage(Dialog.PageControl1->Handle(), TCM_GETITEMRECT, WPARAM(tab), reinterpret_cast<LPARAM>(&r));
  ClickAt(Dialog.PageControl1, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

COLORREF IOPreviewsTest::ScreenColor(TControl* Control, int X, int Y) {
  // Paints what is pending first, since the pixel is read from the screen and not from the
  // control.
  Application->ProcessMessages();
  const POINT p = ScreenOf(Control, X, Y);
  return Host().ScreenPixel(p.x, p.y);
}
