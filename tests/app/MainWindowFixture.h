#pragma once
// The program as the operator meets it, on the headless host: every unit started as the program
// entry starts them, the main window and the parameters dialog made in the program's order and
// shown. Modal dialogs are answered from the idle step once they are up.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/Form8.h"
#include "app/MainForm.h"
#include "app/Units.h"
#include "platform/forms/Forms.h"
#include "support/HeadlessTestHost.h"

class MainWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;
  static THeadlessHost& Host() { return TestHost(); }

  // Runs Act inside the idle step once a modal form other than the main window shows, then keeps
  // pumping; Start opens it (a click, a key). Returns false when no modal form came up.
  bool AnswerModal(const std::function<void()>& Start, const std::function<void(TCustomForm*)>& Act);
  // Clicks the centre of a control and lets the window handle it.
  void ClickOn(TControl* Control);
  // Opens a file through the open dialog: "Открыть", the name typed, Enter.
  void OpenThroughDialog(const std::string& FileName);
  // "Измерить", then Enter on the parameters dialog (its defaults unless changed).
  void MeasureWithEnter();
  // The text of the message dialog that Start brings up, closed with Enter; empty when none came.
  struct TShownMessage {
    AnsiString Caption, Text;
    UINT Icon = 0;
    bool DialogBorder = false;  // bsDialog, no border icons
  };
  TShownMessage MessageFrom(const std::function<void()>& Start);
  // "Измерить" and Enter on the parameters dialog, then the message the measurement shows at its
  // end, closed with Enter; an empty message when none came.
  TShownMessage MeasureWithEnterThenMessage();
  // The window's surface saved as PNG under VLET_RENDER_DIR, when it is set.
  void Render(const char* Name);

  TForm1* Form = nullptr;
  static TStartupList* Units;
};
