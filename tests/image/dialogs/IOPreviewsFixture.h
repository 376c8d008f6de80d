#pragma once
// The save-parameters preview dialog run as a caller runs it: an I/O component with an image of its
// own calls DoPreviews, and the steps act on the dialog one per idle turn while it shows. A step
// runs once the preview being made has come (the first one, made as the dialog opens, too), and the
// user's actions below return once the preview they caused has come; a page's size alone, made
// with the lock off, is not waited for.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "image/dialogs/TfIOPreviews.h"
#include "image/io/TIEImageIO.h"
#include "image/model/bitmap/IEBitmap.h"
#include "platform/rtl/Startup.h"
#include "support/HeadlessForms.h"

class IOPreviewsTest : public HeadlessFormsTest {
 protected:
  using Step = std::function<void(TfIOPreviews& Dialog)>;
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  // DoPreviews(Pages) with Steps run once the dialog is up; a dialog still open after the last step
  // is cancelled so that a failure never hangs the modal loop. Shown tells whether it appeared.
  bool Run(Word Pages, std::vector<Step> Steps);
  // A 64 x 48 ie24RGB image of smooth gradients and a few hard edges.
  void MakeImage(Integer W = 64, Integer H = 48);
  // The same picture in grey: red and blue taken from green.
  void MakeGreyImage();
  // The edited set asks for an uncompressed RGB TIFF of 8-bit samples.
  void AskForRgbTiff();
  // The image's rows, for comparing before and after.
  std::vector<Byte> ImageBytes();
  // The dialog's client area written as PNG under VLET_TEST_OUTPUT (when set), for a look by eye.
  static void SavePicture(TfIOPreviews& Dialog, const std::string& Name);
  // A user's choice in a list and a number typed into an edit.
  static void Choose(TComboBox* Combo, Integer Index);
  // The list entry with the given text, as a user picks it by name.
  static void ChooseText(TComboBox* Combo, const char* Text);
  static void Type(TEdit* Edit, const AnsiString& Text);
  static void Click(TButton* Button);
  // A left click with the mouse at the middle of the control (or at a client point of it).
  static void ClickOn(TControl* Control);
  static void ClickAt(TControl* Control, int X, int Y);
  // The colours of the result view's image.
  static std::set<std::tuple<Byte, Byte, Byte>> ResultColours(TfIOPreviews& Dialog);
  // A left click on the tab of a page.
  static void ClickTab(TfIOPreviews& Dialog, TIOPreviewsPage Page);
  // The colour on the screen at a client point of the control.
  static COLORREF ScreenColor(TControl* Control, int X, int Y);

  // Run once on the next idle turn of a modal window the dialog opens over itself (a picker).
  std::function<void(TCustomForm& Form)> Nested;

  TIEImageIO* IO = nullptr;
  bool Shown = false;

 private:
  static TStartupList* Units;
};
