// The preview dialog in a real window of a private X server, full and simplified: it opens at its
// client size, and both views show on screen exactly what they painted. The screen is written as
// PNG under VLET_TEST_OUTPUT (when set) for a look by eye.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "image/codecs/gif/GifCodecUnit.h"
#include "image/codecs/jpeg2000/Jpeg2000Codec.h"
#include "image/codecs/tiff/TiffCodecUnit.h"
#include "image/dialogs/TIEImagePaletteDialog.h"
#include "image/dialogs/TIOPreviewsSettings.h"
#include "image/dialogs/TIOPreviewsJob.h"
#include "image/dialogs/TfIOPreviews.h"
#include "image/io/ImageIOUnit.h"
#include "image/io/TIEImageIO.h"
#include "image/model/ImageModelUnit.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/params/IOParamsUnit.h"
#include "image/params/TIOParamsVals.h"
#include "image/proc/ImageProcUnit.h"
#include "image/view/TIEImageView.h"
#include "image/view/desktop/DesktopSession.h"
#include "image/view/desktop/ViewScreen.h"
#include "platform/forms/Button.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Label.h"
#include "platform/forms/PageControl.h"
#include "platform/forms/Panel.h"
#include "platform/forms/ProgressBar.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/TrackBar.h"
#include "platform/ui/controls/StandardControls.h"
#include "platform/rtl/CodePage.h"
#include "support/FileBytes.h"
#include "support/PumpMessages.h"
#include "support/ScratchDir.h"
#include "support/XInput.h"

namespace {

void SaveScreenPng(const std::string& Display, TCustomForm& D, const std::string& Name) {
  const char* dir = std::getenv("VLET_TEST_OUTPUT");
  if (dir == nullptr) return;
  const TPoint origin = D.ClientToScreen(TPoint{0, 0});
  const std::vector<unsigned char> shot = XScreenRGB(Display, origin.x, origin.y, D.ClientWidth(), D.ClientHeight());
  ASSERT_FALSE(shot.empty());
  const std::string raw = std::string(dir) + "/" + Name + ".rgb";
  WriteFile(raw, shot);
  Sh("convert -size " + std::to_string(D.ClientWidth()) + "x" + std::to_string(D.ClientHeight()) + " -depth 8 rgb:" +
     raw + " " + std::string(dir) + "/" + Name + ".png && rm " + raw);
}

// Runs steps on the modal window showing (the dialog, or a picker over it), one per idle turn; a
// step answers false to be asked again next turn (it waits for the keys and clicks it sent to
// arrive, for its window, or for a preview a worker makes). A step still unfinished StepLimit after
// the one before is a failure, and the window is cancelled.
struct TDialogScript {
  using Clock = std::chrono::steady_clock;
  using Step = std::function<bool(TCustomForm& Active)>;
  std::vector<Step> Steps;
  std::size_t Next = 0;
  // A JPEG 2000 preview of four megapixels takes several seconds under the sanitizers.
  static constexpr std::chrono::seconds StepLimit{120};
  // The dialog of IO for Pages with the steps run while it shows; its answer.
  bool Run(TIEImageIO& IO, Word Pages) {
    Clock::time_point stepFrom{};
    Application->OnIdle = [this, &stepFrom](TObject*, bool& Done) {
      Done = false;
      PumpStep();
      TCustomForm* active = Screen->ActiveForm();
      if (active == nullptr || !active->Modal() || !active->Showing()) return;
      if (stepFrom == Clock::time_point{}) stepFrom = Clock::now();
      if (Clock::now() - stepFrom > StepLimit) {
        ADD_FAILURE() << "step " << Next << " never finished";
        active->SetModalResult(mrCancel);
        return;
      }
      if (Next < Steps.size() && Steps[Next](*active)) {
        ++Next;
        stepFrom = Clock::now();
      }
    };
    const bool ok = IO.DoPreviews(Pages);
    Application->OnIdle = nullptr;
    EXPECT_EQ(Next, Steps.size()) << "the dialog closed before its last step";
    return ok;
  }
};

// A step on the dialog itself, or on the palette picker over it.
TDialogScript::Step OnDialog(std::function<bool(TfIOPreviews& D)> Fn) {
  return [Fn](TCustomForm& Active) {
    auto* d = dynamic_cast<TfIOPreviews*>(&Active);
    return d != nullptr && Fn(*d);
  };
}
TDialogScript::Step OnPicker(std::function<bool(TIEImagePaletteDialog& P)> Fn) {
  return [Fn](TCustomForm& Active) {
    auto* p = dynamic_cast<TIEImagePaletteDialog*>(&Active);
    return p != nullptr && Fn(*p);
  };
}

bool Button3Enabled(TfIOPreviews& D) { return D.Button3->GetEnabled(); }

// The rows the track bar's thumb covers on the screen: from the first row of the thumb's columns
// that shows anything but the bar's background down to the next row that shows nothing (the ticks
// below are two rows apart).
int ThumbHeightOnScreen(const std::string& Display, TTrackBar* Track) {
  RECT thumb{};
  SendMessage(Track->Handle(), TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
  const TPoint origin = Track->ClientToScreen(TPoint{0, 0});
  const int w = Track->ClientWidth(), h = Track->ClientHeight();
  const std::vector<unsigned char> shot = XScreenRGB(Display, origin.x, origin.y, w, h);
  if (shot.empty()) return -1;
  const auto at = [&](int x, int y) { return &shot[(std::size_t(y) * w + x) * 3]; };
  const unsigned char* back = at(1, 1);
  const auto plain = [&](int y) {
    for (int x = thumb.left; x < thumb.right; ++x)
      if (!std::equal(back, back + 3, at(x, y))) return false;
    return true;
  };
  int top = 0;
  while (top < h && plain(top)) ++top;
  int bottom = top;
  while (bottom < h && !plain(bottom)) ++bottom;
  return bottom - top;
}

bool XClickAt(TControl* C, int X, int Y) {
  const TPoint p = C->ClientToScreen(TPoint{X, Y});
  return XDoTool("mousemove " + std::to_string(p.x) + " " + std::to_string(p.y) + " click 1");
}
bool XClick(TControl* C) { return XClickAt(C, C->GetWidth() / 2, C->GetHeight() / 2); }

// A click on the middle of a page's tab.
bool XClickTab(TfIOPreviews& D, TIOPreviewsPage Page) {
  RECT r{};
  const Integer tab = D.TabSheets[std::size_t(Page)]->TabIndex();
  SendMessage(D.PageControl1->Handle(), TCM_GETITEMRECT, WPARAM(tab), reinterpret_cast<LPARAM>(&r));
  return XClickAt(D.PageControl1, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// The colour the X server shows at a client point of the control.
std::array<unsigned char, 3> XColor(const std::string& Display, TControl* C, int X, int Y) {
  const TPoint p = C->ClientToScreen(TPoint{X, Y});
  const std::vector<unsigned char> shot = XScreenRGB(Display, p.x, p.y, 1, 1);
  return shot.size() == 3 ? std::array<unsigned char, 3>{shot[0], shot[1], shot[2]} : std::array<unsigned char, 3>{};
}

// The dialog's units started on a private X server, and a component that opened File.
struct TDesktopDialog {
  TDesktopSession Session;
  TStartupList Units{ImageModelUnit, IOParamsUnit,  GifCodecUnit,  TiffCodecUnit,
                     Jpeg2000CodecUnit, ImageIOUnit, ImageProcUnit, IOPreviewsUnit};
  std::unique_ptr<TIEImageIO> IO;
  explicit TDesktopDialog(const std::string& File) {
    Units.Initialize();
    IO = std::make_unique<TIEImageIO>(nullptr);
    IO->LoadFromFile(File);
    IO->SimplifiedParamsDialogs = false;
  }
  ~TDesktopDialog() {
    IO.reset();
    Units.Finalize();
  }
  const std::string& Display() const { return Session.Server.Display(); }
};

// The first step of a user who clicks a page's tab once the source view is on the screen.
TDialogScript::Step ClickTabOnceShown(TDesktopDialog& Desktop, TIOPreviewsPage Page) {
  return OnDialog([&Desktop, Page](TfIOPreviews& d) {
    if (ViewScreenDifferences(Desktop.Display(), d.IEImage1) != 0) return false;
    EXPECT_TRUE(XClickTab(d, Page));
    return true;
  });
}
}  // namespace

TEST(IOPreviewsOnDesktop, BothLayoutsShowTheirViewsOnScreen) {
  RequireTools({"Xvfb", "import", "convert"});
  TDesktopSession session;
  TStartupList units{ImageModelUnit, IOParamsUnit,  GifCodecUnit,  TiffCodecUnit,
                     Jpeg2000CodecUnit, ImageIOUnit, ImageProcUnit, IOPreviewsUnit};
  units.Initialize();
  {
    TIEImageIO io(nullptr);
    TIEBitmap* b = io.TargetImage();
    b->Allocate(320, 240, ie24RGB);
    for (Integer y = 0; y < 240; ++y) {
      auto* row = reinterpret_cast<TIERGBTriple*>(b->GetScanline(y));
      for (Integer x = 0; x < 320; ++x)
        row[x] = TIERGBTriple{Byte(x * 255 / 320), Byte(y * 255 / 240), Byte((x / 20 + y / 20) % 2 ? 220 : 30)};
    }
    io.IOParams().FileType = ioJPEG;
    io.IOParams().JPEG_Quality = 15;
    for (bool simplified : {false, true}) {
      SCOPED_TRACE(simplified ? "simplified" : "full");
      io.SimplifiedParamsDialogs = simplified;
      using Clock = std::chrono::steady_clock;
      Clock::time_point shownAt{}, nextLook{};
      int source = -1, result = -1;
      bool shown = false;
      Application->OnIdle = [&](TObject*, bool& Done) {
        Done = false;
        auto* d = dynamic_cast<TfIOPreviews*>(Screen->ActiveForm());
        if (d == nullptr || !d->Modal() || !d->Showing()) return;
        const Clock::time_point now = Clock::now();
        if (!shown) shownAt = now;
        shown = true;
        // A look every 200 ms, once the first preview has come, until both views are on screen as
        // painted.
        PumpStep();
        const bool late = now - shownAt > std::chrono::seconds(60);
        if (!late && (now < nextLook || d->PreviewPending())) return;
        nextLook = now + std::chrono::milliseconds(200);
        source = ViewScreenDifferences(session.Server.Display(), d->IEImage1);
        result = ViewScreenDifferences(session.Server.Display(), d->IEImage2);
        if ((source == 0 && result == 0) || late) {
          EXPECT_EQ(d->ClientWidth(), 527);
          if (!simplified) {
            EXPECT_EQ(d->ClientHeight(), 425);
          }
          EXPECT_GT(d->IEImage2->GetIEBitmap()->GetWidth(), 0);
          SaveScreenPng(session.Server.Display(), *d, simplified ? "desktop-simplified" : "desktop-full");
          d->SetModalResult(mrCancel);
        }
      };
      EXPECT_FALSE(io.DoPreviews(simplified ? 2 : 1));
      Application->OnIdle = nullptr;
      EXPECT_TRUE(shown);
      EXPECT_EQ(source, 0);
      EXPECT_EQ(result, 0);
    }
  }
  units.Finalize();
}

// A Russian user opens the dialog on a loaded JPEG, types letters over the quality, then 0, and
// keeps the result with OK. The quality reads as typed while it is not a number, never goes below
// 1, the sizes are in the dialog's language, and the file saved afterwards is what the figures say.
TEST(IOPreviewsOnDesktop, QualityTypedByARussianUser) {
  RequireTools({"Xvfb", "import", "convert", "identify", "xdotool", "python3"});
  TScratchDir dir;
  ASSERT_TRUE(Sh("convert -size 320x240 gradient:'#ff8000'-'#0040ff' -quality 75 " + dir / "in.jpg"));
  TDesktopDialog desktop(dir / "in.jpg");
  TIEImageIO& io = *desktop.IO;
  ASSERT_EQ(io.IOParams().FileType, ioJPEG);
  io.MsgLanguage = msRussian;
  const AnsiString bytes = Cp1251(" байт");
  TIOPreviewsSettings chosen;
  AnsiString compressed;
  TDialogScript script;
  script.Steps = {
      OnDialog([&](TfIOPreviews& d) {
        if (ViewScreenDifferences(desktop.Display(), d.IEImage1) != 0) return false;
        // 320 x 240 pixels of three bytes, rows of 960 bytes.
        EXPECT_EQ(d.SizeLabels[0].Original->Caption(), "230400" + bytes);
        SaveScreenPng(desktop.Display(), d, "ru-opened");
        EXPECT_TRUE(Button3Enabled(d));
        EXPECT_TRUE(XClick(d.chkLockPreview));
        return true;
      }),
      OnDialog([&](TfIOPreviews& d) {
        // With the lock on, every change previews at once: the preview button has no use.
        if (!d.chkLockPreview->GetChecked()) return false;
        EXPECT_FALSE(Button3Enabled(d));
        EXPECT_TRUE(XClick(d.Edit22));
        EXPECT_TRUE(XDoTool("key ctrl+a type abc"));
        return true;
      }),
      OnDialog([&](TfIOPreviews& d) {
        if (d.Edit22->GetText().size() < 3) return false;
        EXPECT_EQ(d.Edit22->GetText(), "abc");
        EXPECT_EQ(d.TrackBar13->GetPosition(), 50);
        EXPECT_EQ(d.Settings.JPEG_Quality, 50);
        SaveScreenPng(desktop.Display(), d, "ru-letters");
        EXPECT_TRUE(XDoTool("key ctrl+a type 0"));
        return true;
      }),
      OnDialog([&](TfIOPreviews& d) {
        // With the lock on, the preview of the quality typed follows from its worker.
        if (d.Edit22->GetText() == "abc" || d.PreviewPending()) return false;
        EXPECT_EQ(d.Edit22->GetText(), "1");
        EXPECT_EQ(d.TrackBar13->GetPosition(), 1);
        EXPECT_EQ(d.Settings.JPEG_Quality, 1);
        compressed = d.SizeLabels[0].Compressed->Caption();
        chosen = d.Settings;
        EXPECT_EQ(ThumbHeightOnScreen(desktop.Display(), d.TrackBar13), 10);
        SaveScreenPng(desktop.Display(), d, "ru-quality-0");
        EXPECT_TRUE(XClick(d.Button1));
        return true;
      }),
  };
  EXPECT_TRUE(script.Run(io, 2));
  EXPECT_EQ(io.IOParams().JPEG_Quality, 1);
  // The same settings written by a component of its own: ImageMagick reads the quality, Python
  // the size the dialog showed.
  TIEImageIO other(nullptr);
  other.TargetImage()->Assign(*io.TargetImage());
  WritePreviewsPage(chosen, TIOPreviewsPage::JPEG1, other.IOParams());
  other.SaveToFile(dir / "out.jpg");
  EXPECT_EQ(ShOutput("identify -format %Q " + dir / "out.jpg"), "1");
  const std::string size = ShOutput("python3 -c \"import os,sys; print(os.path.getsize(sys.argv[1]), end='')\" " + dir / "out.jpg");
  EXPECT_EQ(compressed, AnsiString(size) + bytes);
}

// A user marks a GIF's transparent colour: ticks "Transparent", clicks the colour panel, picks a
// cell of the palette picker that opens over the dialog, and keeps it with OK. The panel shows on
// the screen the colour the cell showed, and the parameter set holds it.
TEST(IOPreviewsOnDesktop, TransparentColourPickedFromThePalette) {
  RequireTools({"Xvfb", "import", "convert", "xdotool"});
  TScratchDir dir;
  ASSERT_TRUE(Sh("convert -size 160x120 gradient:'#20c040'-'#c02060' -colors 200 " + dir / "in.gif"));
  TDesktopDialog desktop(dir / "in.gif");
  TIEImageIO& io = *desktop.IO;
  ASSERT_EQ(io.IOParams().FileType, ioGIF);
  io.IOParams().GIF_FlagTranspColor = false;
  std::array<unsigned char, 3> cell{}, panel{};
  TDialogScript script;
  script.Steps = {
      OnDialog([&](TfIOPreviews& d) {
        if (d.PreviewPending() || ViewScreenDifferences(desktop.Display(), d.IEImage2) != 0) return false;
        EXPECT_TRUE(XClick(d.CheckBox4));
        return true;
      }),
      OnDialog([&](TfIOPreviews& d) {
        if (!d.CheckBox4->GetChecked()) return false;
        EXPECT_TRUE(XClick(d.Panel3));
        return true;
      }),
      OnPicker([&](TIEImagePaletteDialog& p) {
        const TRect r = TIEImagePaletteDialog::CellRect(40);
        const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
        cell = XColor(desktop.Display(), &p, x, y);
        if (cell == std::array<unsigned char, 3>{}) return false;  // not on the screen yet
        SaveScreenPng(desktop.Display(), p, "gif-picker");
        EXPECT_TRUE(XClickAt(&p, x, y));
        return true;
      }),
      OnDialog([&](TfIOPreviews& d) {
        panel = XColor(desktop.Display(), d.Panel3, d.Panel3->GetWidth() / 2, d.Panel3->GetHeight() / 2);
        if (panel != cell) return false;  // until the panel shows it, or the script gives up
        SaveScreenPng(desktop.Display(), d, "gif-transparent");
        EXPECT_TRUE(XClick(d.Button1));
        return true;
      }),
  };
  EXPECT_TRUE(script.Run(io, 2));
  EXPECT_EQ(panel, cell);
  EXPECT_TRUE(io.IOParams().GIF_FlagTranspColor);
  const TIERGBTriple kept = io.IOParams().GIF_TranspColor;
  EXPECT_EQ((std::array<unsigned char, 3>{kept.rgbtRed, kept.rgbtGreen, kept.rgbtBlue}), cell);
}

// A Russian user clicks the BMP tab of the dialog opened on a JPEG, the lock off: the page shows,
// in Russian, the size a BMP of the image takes, worked by hand for 320 x 240 pixels of three
// bytes: headers of 14 and 40 bytes and rows of 960 bytes, 54 + 230400 = 230454 bytes.
TEST(IOPreviewsOnDesktop, ATabClickedShowsTheSizeOfItsFormat) {
  RequireTools({"Xvfb", "import", "convert", "xdotool"});
  TScratchDir dir;
  ASSERT_TRUE(Sh("convert -size 320x240 gradient:'#ff8000'-'#0040ff' -quality 75 " + dir / "in.jpg"));
  TDesktopDialog desktop(dir / "in.jpg");
  TIEImageIO& io = *desktop.IO;
  io.MsgLanguage = msRussian;
  AnsiString shown;
  TDialogScript script;
  script.Steps = {
      OnDialog([&](TfIOPreviews& d) {
        if (ViewScreenDifferences(desktop.Display(), d.IEImage1) != 0) return false;
        EXPECT_FALSE(d.chkLockPreview->GetChecked());
        EXPECT_TRUE(XClickTab(d, TIOPreviewsPage::BMP1));
        return true;
      }),
      OnDialog([&](TfIOPreviews& d) {
        if (d.ActivePageKind() != TIOPreviewsPage::BMP1) return false;
        // The size is written on a worker: its figure follows.
        shown = d.SizeLabels[std::size_t(TIOPreviewsPage::BMP1)].Compressed->Caption();
        if (shown.empty()) return false;
        SaveScreenPng(desktop.Display(), d, "ru-bmp-tab");
        EXPECT_TRUE(XClick(d.Button2));
        return true;
      }),
  };
  script.Run(io, 1);
  EXPECT_EQ(shown, "230454" + Cp1251(" байт"));
}

// A user clicks the JPEG 2000 tab of the dialog opened on a photograph of two megapixels, the lock
// off, then the rate edit on that page. On the screen the page is there, and the click taken, while
// the page still shows no size; the size follows, the one of the file the page's settings write.
TEST(IOPreviewsOnDesktop, ALargeImagesPageShowsAndTakesInputBeforeItsSize) {
  RequireTools({"Xvfb", "import", "convert", "xdotool", "python3"});
  TScratchDir dir;
  ASSERT_TRUE(Sh("convert -size 1632x1224 plasma:fractal -seed 7 -quality 90 " + dir / "photo.jpg"));
  TDesktopDialog desktop(dir / "photo.jpg");
  TIEImageIO& io = *desktop.IO;
  std::vector<std::string> events;
  AnsiString shown;
  const auto size = [](TfIOPreviews& d) { return d.SizeLabels[std::size_t(TIOPreviewsPage::J20001)].Compressed->Caption(); };
  const auto sizeShown = [&](TfIOPreviews& d) {
    if (!size(d).empty() && std::find(events.begin(), events.end(), "size shown") == events.end())
      events.push_back("size shown");
  };
  TDialogScript script;
  script.Steps = {
      ClickTabOnceShown(desktop, TIOPreviewsPage::J20001),
      OnDialog([&](TfIOPreviews& d) {
        sizeShown(d);
        // The rate edit, white inside, on the screen where the JPEG page had none.
        if (d.ActivePageKind() != TIOPreviewsPage::J20001 ||
            XColor(desktop.Display(), d.Edit15, 2, 2) != std::array<unsigned char, 3>{255, 255, 255})
          return false;
        events.push_back("page on the screen");
        SaveScreenPng(desktop.Display(), d, "j2000-tab-clicked");
        if (const char* out = std::getenv("VLET_TEST_OUTPUT"))
          XScreenToFile(desktop.Display(), std::string(out) + "/j2000-tab-clicked-root.png");
        EXPECT_TRUE(XClick(d.Edit15));
        return true;
      }),
      OnDialog([&](TfIOPreviews& d) {
        sizeShown(d);
        if (!d.Edit15->Focused()) return false;
        events.push_back("click taken");
        return true;
      }),
      OnDialog([&](TfIOPreviews& d) {
        sizeShown(d);
        if (size(d).empty()) return false;
        shown = size(d);
        EXPECT_TRUE(XClick(d.Button1));
        return true;
      }),
  };
  EXPECT_TRUE(script.Run(io, 1));
  EXPECT_EQ(events, (std::vector<std::string>{"page on the screen", "click taken", "size shown"}));
  io.SaveToFile(dir / "out.j2k");
  const std::string bytes = ShOutput("python3 -c \"import os,sys; print(os.path.getsize(sys.argv[1]), end='')\" " + dir / "out.j2k");
  EXPECT_EQ(shown, AnsiString(bytes) + " bytes");
}

// A user saves a photograph of four megapixels as JPEG 2000: the dialog opens on that page and
// makes its first preview. On the screen the page is there, and a click on its rate edit taken,
// while the page shows no size and the result view no image yet; the preview follows: the size of
// the file the page's settings write after OK, and the result view showing what it painted.
TEST(IOPreviewsOnDesktop, ADialogOpenedOnAJpeg2000PageTakesInputWhileItsFirstPreviewIsMade) {
  RequireTools({"Xvfb", "import", "convert", "xdotool", "python3"});
  TScratchDir dir;
  ASSERT_TRUE(Sh("convert -size 2400x1800 plasma:fractal -seed 5 -quality 90 " + dir / "photo.jpg"));
  TDesktopDialog desktop(dir / "photo.jpg");
  TIEImageIO& io = *desktop.IO;
  io.IOParams().FileType = ioJ2K;
  std::vector<std::string> events;
  AnsiString shown;
  const auto size = [](TfIOPreviews& d) { return d.SizeLabels[std::size_t(TIOPreviewsPage::J20001)].Compressed->Caption(); };
  const auto previewShown = [&](TfIOPreviews& d) {
    if (size(d).empty() || d.IEImage2->GetIEBitmap()->GetWidth() == 0) return;
    if (std::find(events.begin(), events.end(), "preview shown") == events.end()) events.push_back("preview shown");
  };
  TDialogScript script;
  script.Steps = {
      OnDialog([&](TfIOPreviews& d) {
        previewShown(d);
        if (ViewScreenDifferences(desktop.Display(), d.IEImage1) != 0) return false;
        EXPECT_EQ(d.ActivePageKind(), TIOPreviewsPage::J20001);
        SaveScreenPng(desktop.Display(), d, "j2000-opened");
        EXPECT_TRUE(XClick(d.Edit15));
        return true;
      }),
      OnDialog([&](TfIOPreviews& d) {
        previewShown(d);
        if (!d.Edit15->Focused()) return false;
        events.push_back("click taken");
        return true;
      }),
      OnDialog([&](TfIOPreviews& d) {
        previewShown(d);
        if (size(d).empty() || ViewScreenDifferences(desktop.Display(), d.IEImage2) != 0) return false;
        EXPECT_GT(d.IEImage2->GetIEBitmap()->GetWidth(), 0);
        shown = size(d);
        SaveScreenPng(desktop.Display(), d, "j2000-first-preview");
        EXPECT_TRUE(XClick(d.Button1));
        return true;
      }),
  };
  EXPECT_TRUE(script.Run(io, 2));
  EXPECT_EQ(events, (std::vector<std::string>{"click taken", "preview shown"}));
  io.SaveToFile(dir / "out.j2k");
  const std::string bytes = ShOutput("python3 -c \"import os,sys; print(os.path.getsize(sys.argv[1]), end='')\" " + dir / "out.j2k");
  EXPECT_EQ(shown, AnsiString(bytes) + " bytes");
}

// A user clicks the JPEG 2000 tab of the dialog opened on a photograph of four megapixels, the lock
// off, and once the page's size is being encoded (every row read, the bar at its end) closes the
// dialog with OK or Cancel. The dialog is gone while that encode still runs: closing does not wait
// for it; OK has written the page's settings, Cancel none. The encode ends on its own afterwards.
TEST(IOPreviewsOnDesktop, OkOrCancelWhileASizeIsEncodedClosesAtOnce) {
  RequireTools({"Xvfb", "import", "convert", "xdotool"});
  TScratchDir dir;
  ASSERT_TRUE(Sh("convert -size 2400x1800 plasma:fractal -seed 11 -quality 90 " + dir / "photo.jpg"));
  TDesktopDialog desktop(dir / "photo.jpg");
  TIEImageIO& io = *desktop.IO;
  struct TCase {
    const char* Name;
    bool Ok;
  };
  for (const TCase c : {TCase{"OK", true}, TCase{"Cancel", false}}) {
    SCOPED_TRACE(c.Name);
    io.IOParams().FileType = ioJPEG;
    TDialogScript script;
    script.Steps = {
        ClickTabOnceShown(desktop, TIOPreviewsPage::J20001),
        OnDialog([&](TfIOPreviews& d) {
          // The last row reported: what is left is the encoder's, which reports nothing.
          if (d.ActivePageKind() != TIOPreviewsPage::J20001 || d.ProgressBar1->GetPosition() < 99) return false;
          EXPECT_TRUE(d.PageSizePending());
          EXPECT_TRUE(XClick(c.Ok ? d.Button1 : d.Button2));
          return true;
        }),
    };
    EXPECT_EQ(script.Run(io, 1), c.Ok);
    EXPECT_GT(TIOPreviewsJob::RunningWorkers(), 0) << "the dialog closed before the encode ended";
    EXPECT_EQ(io.IOParams().FileType, c.Ok ? ioJ2K : ioJPEG);
    EXPECT_TRUE(PumpUntil([] { return TIOPreviewsJob::RunningWorkers() == 0; }, 120000)) << "the encode ended";
  }
}
