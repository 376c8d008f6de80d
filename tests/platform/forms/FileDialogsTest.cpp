/*
 * Drives the open and save dialogs with simulated mouse and keyboard input and checks what the
 * user would see and what the caller gets back. The fixture builds a small folder tree per test,
 * and Run hands a list of steps to the running dialog one after another. Steps take no argument:
 * they look the live form up through Form and its controls through Part, so they work only while
 * the dialog is open. Listed and MessageText read the visible state back, and after Run returns
 * the tests look at FileName, Options, Files and FilterIndex.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "platform/forms/FileDialogForm.h"
#include "platform/forms/FileDialogs.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/ComponentStreaming.h"
#include "platform/rtl/MemoryStream.h"
#include "platform/rtl/ObjectText.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/UserLanguage.h"

namespace fs = std::filesystem;

namespace {
// Description and mask alternate, split by '|', which gives seven types. FilterIndex counts them
// from 1, so 1 is the image group, 6 is PNG and 7 is every file; adding or moving a pair shifts
// the numbers used in the tests below. The suffix on the last piece applies to the whole joined
// literal.
const AnsiString kImageFilter =
    "Файлы изображений|*.tif;*.gif;*.jpg;*.bmp;*.png;*.jpeg;*.tiff;*.jpe;|Tagged Image Format (TIF)|*.tif;*.tiff|"
    "Graphic Interchange Format (GIF)|*.gif|JPEG Image (JPG)|*.jpg;*.jpeg;*.jpe|Windows Bitmap (BMP)|"
    "*.bmp;*.dib;*.rle|Portable Network Graphics (PNG)|*.png|Все файлы|*.*"_cp1251;

// Gives every test its own folder tree and the helpers that build input steps. The static helpers
// hold no state and find the open dialog afresh on each call.
class FileDialogTest : public DialogTest {
 protected:
  using Step = std::function<void()>;

  void SetUp() override {
    FormsTest::SetUp();
    Dir = CreateUniqueFile("vlet-filedlg-");
    // The unique name is freed here so that a folder can take it; the next line creates Dir itself
    // on the way to sub.
    fs::remove(Dir);
    fs::create_directories(Dir + "/sub");
    fs::create_directories(Dir + "/zeta");
    // The names cover separate cases: an upper-case extension, a name with no extension, a text
    // file that image masks must skip, and a dot file that must stay out of the list. The folders
    // have to exist before the files in sub can be written.
    for (const char* name : {"a.bmp", "b.PNG", "c.txt", "photo.jpeg", "notes", ".hidden.bmp", "sub/d.png", "sub/e.bmp"})
      std::ofstream(Dir + "/" + name) << "x";
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload reports failure without throwing, so a folder that cannot be removed
    // does not keep the base TearDown from running.
    fs::remove_all(Dir, ec);
    DialogTest::TearDown();
  }

  // Runs Execute and performs Steps one at a time, each once the input before it has been handled.
  bool Run(TOpenDialog& Dialog, std::vector<Step> Steps) {
    std::vector<DialogTest::Step> steps;
    // RunSteps passes the form to its steps; the wrapper drops it because steps here use Form().
    // Steps is this function's own copy, so its elements can be moved out.
    for (Step& step : Steps) steps.emplace_back([step = std::move(step)](TCustomForm*) { step(); });
    return RunSteps(Dialog, std::move(steps));
  }

  // Returns the first file dialog in the screen's form list, or null when there is none, which a
  // test uses to prove that the dialog is gone after Run.
  static TFileDialogForm* Form() {
    for (Integer i = 0; i < Screen->FormCount(); ++i)
      if (auto* f = dynamic_cast<TFileDialogForm*>(Screen->Forms(i))) return f;
    return nullptr;
  }
  template <class T>
  static T* Part(const char* Name) {
    // Null can mean no open dialog, no component of that name, or a component of another class.
    // The ReadOnlyCheck test for absence relies on this.
    TFileDialogForm* form = Form();
    return form != nullptr ? dynamic_cast<T*>(form->FindComponent(Name)) : nullptr;
  }
  // The shown names of the list, read from the list window.
  static std::vector<AnsiString> Listed() {
    // Index i in the result is row i of the list box, and ItemPoint depends on that. The result is
    // also empty when no list is found, so an empty result alone does not prove that a folder is
    // empty.
    std::vector<AnsiString> names;
    auto* list = Part<TListBox>("FileList");
    if (list == nullptr) return names;
    const auto count = static_cast<Integer>(list->Perform(LB_GETCOUNT, 0, 0));
    for (Integer i = 0; i < count; ++i) {
      char text[256] = {};
      list->Perform(LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      names.emplace_back(text);
    }
    return names;
  }
  // Types into the file name field (replacing what it holds) and presses Enter.
  static Step Type(const AnsiString& Text) {
    // Text is captured by value because the step runs later, when the argument of Type may be
    // gone.
    return [Text] {
      auto* edit = Part<TEdit>("FileNameEdit");
      ASSERT_NE(edit, nullptr);
      const POINT p = ScreenOf(edit, 5, 5);
      Host().Click(p.x, p.y);
      // Home followed by Shift+End selects the whole field, so the first typed character replaces
      // the old name instead of being added to it. The click before it gives the field the focus.
      Host().PressKey(VK_HOME);
      Host().KeyDown(VK_SHIFT);
      Host().PressKey(VK_END);
      Host().KeyUp(VK_SHIFT);
      Host().TypeText(Text);
      Host().PressKey(VK_RETURN);
    };
  }
  // Finds the row by its shown text and returns a screen point inside it, halfway down its height.
  // It must be called while the step runs, since rows move whenever the folder, type or mask
  // changes.
  static POINT ItemPoint(const AnsiString& Shown) {
    auto* list = Part<TListBox>("FileList");
    const std::vector<AnsiString> names = Listed();
    const auto it = std::find(names.begin(), names.end(), Shown);
    EXPECT_NE(it, names.end()) << Shown;
    RECT r{};
    list->Perform(LB_GETITEMRECT, static_cast<WPARAM>(it - names.begin()), reinterpret_cast<LPARAM>(&r));
    return ScreenOf(list, r.left + 30, (r.top + r.bottom) / 2);
  }
  static Step DoubleClick(const AnsiString& Shown) {
    return [Shown] {
      // The point is worked out once, before the first click, so both clicks land on the same spot
      // and count as a double click.
      const POINT p = ItemPoint(Shown);
      Host().Click(p.x, p.y);
      Host().Click(p.x, p.y);
    };
  }
  static Step Press(int Key) {
    return [Key] { Host().PressKey(Key); };
  }
  // Returns F unchanged; it marks a step that checks state, as opposed to one that sends input.
  static Step Check(std::function<void()> F) { return F; }
  // The message box over the dialog, or null.
  static TForm* MessageBox() {
    // The file dialog can be the active form as well, so it is excluded explicitly; what is left
    // must be modal to count as a message box.
    auto* f = dynamic_cast<TForm*>(Screen->ActiveForm());
    return f != nullptr && f != Form() && f->Modal() ? f : nullptr;
  }
  // The placeholder text makes a missing box show up as a readable mismatch in the comparison
  // instead of a null access.
  static AnsiString MessageText() {
    TForm* box = MessageBox();
    auto* label = box != nullptr ? dynamic_cast<TLabel*>(box->FindComponent("Message")) : nullptr;
    return label != nullptr ? label->Caption() : AnsiString("<no message box>");
  }
  // Opens the type combo and clicks its item Index.
  static Step ChooseType(int Index) {
    return [Index] {
      auto* combo = Part<TComboBox>("FileTypeCombo");
      const POINT p = ScreenOf(combo, combo->GetWidth() - 8, 8);
      Host().Click(p.x, p.y);
      // The click has to be handled before the rectangle is asked for, so that the list is already
      // dropped down.
      Application->ProcessMessages();
      RECT list{};
      combo->Perform(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&list));
      const int itemHeight = static_cast<int>(combo->Perform(CB_GETITEMHEIGHT, 0, 0));
      // The rows are taken to start one pixel below the closed combo, whose height is added to the
      // rectangle's top. Half a row is added to hit the middle: with rows 16 high, index 6 lies 6
      // * 16 + 8 = 104 pixels below the first row's top.
      const int y = list.top + combo->GetHeight() + 1 + Index * itemHeight + itemHeight / 2;
      Host().MoveMouse(list.left + 10, y);
      Host().Click(list.left + 10, y);
    };
  }

  std::string Dir;
};
}  // namespace

// Covers the plain path: the starting state of the form, a double click on a file, and the
// results. b.PNG also shows that masks ignore case, since the filter holds *.png.
TEST_F(FileDialogTest, ListsFoldersThenImagesAndReturnsTheFileDoubleClicked) {
  TOpenDialog dialog(nullptr);
  dialog.SetFilter(kImageFilter);
  dialog.SetInitialDir(Dir);
  dialog.SetOptions(TOpenOptions{ofHideReadOnly, ofPathMustExist, ofFileMustExist, ofEnableSizing});
  int shows = 0, closes = 0;
  dialog.OnShow = [&](TObject*) { ++shows; };
  dialog.OnClose = [&](TObject*) { ++closes; };
  const bool ok = Run(dialog, {Check([&] {
                                 // OnShow has already fired when the first step runs.
                                 EXPECT_EQ(shows, 1);
                                 EXPECT_EQ(Form()->Folder(), Dir);
                                 // Folders first, then the image files; no text file, no hidden one.
                                 EXPECT_EQ(Listed(), (std::vector<AnsiString>{"sub", "zeta", "a.bmp", "b.PNG",
                                                                              "photo.jpeg"}));
                                 // Dir is UTF-8 while control texts are in the ANSI code page,
                                 // hence the conversion.
                                 EXPECT_EQ(Part<TComboBox>("LookIn")->GetText(), Utf8ToAnsi(Dir));
                                 EXPECT_EQ(Part<TComboBox>("FileTypeCombo")->GetText(), "Файлы изображений"_cp1251);
                                 EXPECT_EQ(Part<TCheckBox>("ReadOnlyCheck"), nullptr);
                                 // The list draws a folder glyph before a folder and a page before a file.
                                 auto* list = Part<TListBox>("FileList");
                                 RECT wr{};
                                 GetWindowRect(Form()->WindowHandle(), &wr);
                                 // Turns a point in the list into one relative to the window's
                                 // outer corner, which is what Pixel is given here: to screen
                                 // coordinates first, then minus the window's origin.
                                 auto pixel = [&](int x, int y) {
                                   const POINT s = ScreenOf(list, x, y);
                                   return Host().Pixel(Form()->WindowHandle(), s.x - wr.left, s.y - wr.top);
                                 };
                                 // Rows are 16 pixels high. Point (9, 9) is inside the glyph of
                                 // row 0, the folder sub. Row 2 is a.bmp and starts at y = 32, so
                                 // y = 41 is the white inside of the page and y = 33 its grey top
                                 // edge.
                                 EXPECT_EQ(pixel(9, 9), RGB(255, 223, 112));
                                 EXPECT_EQ(pixel(9, 2 * 16 + 9), RGB(255, 255, 255));
                                 EXPECT_EQ(pixel(9, 2 * 16 + 1), RGB(96, 96, 96));
                               }),
                               DoubleClick("b.PNG")});
  EXPECT_TRUE(ok);
  EXPECT_EQ(dialog.FileName(), Dir + "/b.PNG");
  // Must be fatal, because the next line reads entry 0.
  ASSERT_EQ(dialog.Files()->Count(), 1);
  EXPECT_EQ(dialog.Files()->Strings(0), Dir + "/b.PNG");
  EXPECT_EQ(dialog.FilterIndex(), 1);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(Form(), nullptr);
}

// Each case types its names in order: the earlier ones change the folder and the last one closes
// the dialog with the expected file.
TEST_F(FileDialogTest, TypedNamesNavigateAndChoose) {
  struct Case {
    std::vector<AnsiString> Typed;
    AnsiString DefaultExt;
    std::string Expected;  // below Dir
  };
  const std::string dir = Dir;
  // The default extension is added when the typed name has none and no such file exists: "a" with
  // "bmp" gives a.bmp. It may be given with its dot, so "d" with ".png" gives d.png. The existing
  // file notes stays as it is, and a trailing dot asks for no extension, so "new." gives new.
  const Case cases[] = {
      {{"a.bmp"}, "", "/a.bmp"},
      {{"A.BMP"}, "", "/A.BMP"},  // names are exact on this system: "A.BMP" is a new file
      {{"sub", "d.png"}, "", "/sub/d.png"},
      {{"sub/e.bmp"}, "", "/sub/e.bmp"},
      {{"sub", "..", "a"}, "bmp", "/a.bmp"},
      {{dir + "/sub/d"}, ".png", "/sub/d.png"},
      {{"notes"}, "txt", "/notes"},  // an existing name without extension is taken as it is
      {{"new."}, "bmp", "/new"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Typed.back());
    // A new dialog per case keeps the FileName chosen in the previous case from becoming the
    // starting point of the next.
    TOpenDialog dialog(nullptr);
    dialog.SetFilter(kImageFilter);
    dialog.SetInitialDir(Dir);
    dialog.SetDefaultExt(c.DefaultExt);
    std::vector<Step> steps;
    for (const AnsiString& t : c.Typed) steps.push_back(Type(t));
    EXPECT_TRUE(Run(dialog, steps));
    EXPECT_EQ(dialog.FileName(), Dir + c.Expected);
  }
}

// One dialog session walks through folders, types and masks, so each check depends on the state
// left by the steps before it. Moving or removing a step changes the expected lists and counts
// after it.
TEST_F(FileDialogTest, FoldersFileTypesAndMasksChangeTheList) {
  TOpenDialog dialog(nullptr);
  dialog.SetFilter(kImageFilter);
  dialog.SetFilterIndex(6);  // PNG
  dialog.SetInitialDir(Dir);
  int folderChanges = 0, typeChanges = 0, selectionChanges = 0;
  dialog.OnFolderChange = [&](TObject*) { ++folderChanges; };
  dialog.OnTypeChange = [&](TObject* Sender) {
    ++typeChanges;
    // The new index must already be stored when the event fires.
    EXPECT_EQ(static_cast<TOpenDialog*>(Sender)->FilterIndex(), 7);
  };
  dialog.OnSelectionChange = [&](TObject*) { ++selectionChanges; };
  const bool ok = Run(
      dialog,
      {Check([&] { EXPECT_EQ(Listed(), (std::vector<AnsiString>{"sub", "zeta", "b.PNG"})); }),
       DoubleClick("sub"),
       Check([&] {
         EXPECT_EQ(Form()->Folder(), Dir + "/sub");
         // The PNG type stays in force in the new folder, so e.bmp is left out.
         EXPECT_EQ(Listed(), (std::vector<AnsiString>{"d.png"}));
         EXPECT_EQ(Part<TComboBox>("LookIn")->GetText(), Utf8ToAnsi(Dir + "/sub"));
         // Showing the initial folder does not count as a change; the first move into sub does.
         EXPECT_EQ(folderChanges, 1);
       }),
       [] {
         auto* up = Part<TControl>("UpButton");
         const POINT p = ScreenOf(up, 10, 10);
         Host().Click(p.x, p.y);
       },
       Check([&] {
         EXPECT_EQ(Form()->Folder(), Dir);
         EXPECT_EQ(folderChanges, 2);
       }),
       ChooseType(6),  // all files
       Check([&] {
         EXPECT_EQ(typeChanges, 1);
         // Even with *.* the file .hidden.bmp is not listed.
         EXPECT_EQ(Listed(),
                   (std::vector<AnsiString>{"sub", "zeta", "a.bmp", "b.PNG", "c.txt", "notes", "photo.jpeg"}));
       }),
       Type("*.TXT"),  // a mask filters in place of the type
       Check([&] {
         // The mask ignores case, as *.TXT finds c.txt, and it applies to files, so both folders
         // stay visible.
         EXPECT_EQ(Listed(), (std::vector<AnsiString>{"sub", "zeta", "c.txt"}));
         EXPECT_EQ(Part<TEdit>("FileNameEdit")->GetText(), "*.TXT");
       }),
       Type("sub/*.bmp"),
       Check([&] {
         // The typed text is split: the part before the last slash changes the folder and *.bmp
         // filters inside it, which leaves out d.png.
         EXPECT_EQ(Form()->Folder(), Dir + "/sub");
         EXPECT_EQ(Listed(), (std::vector<AnsiString>{"e.bmp"}));
       }),
       // Backspace in the list goes up; a click on a file puts its name in the field; Enter opens it.
       [] {
         // The click moves the focus to the list; in the name field Backspace would be an editing
         // key.
         const POINT p = ItemPoint("e.bmp");
         Host().Click(p.x, p.y);
         Host().PressKey(VK_BACK);
       },
       Check([&] {
         // The typed mask still filters.
         EXPECT_EQ(Form()->Folder(), Dir);
         // The chosen type is still all files, yet only a.bmp passes, so the mask outlives a
         // change of folder and takes the place of the type.
         EXPECT_EQ(Listed(), (std::vector<AnsiString>{"sub", "zeta", "a.bmp"}));
       }),
       [] {
         const POINT p = ItemPoint("a.bmp");
         Host().Click(p.x, p.y);
       },
       Check([&] { EXPECT_EQ(Part<TEdit>("FileNameEdit")->GetText(), "a.bmp"); }), Press(VK_RETURN)});
  EXPECT_TRUE(ok);
  EXPECT_EQ(dialog.FileName(), Dir + "/a.bmp");
  // Typed masks leave the chosen type alone, so the index is still the one set through the combo.
  EXPECT_EQ(dialog.FilterIndex(), 7);
  // A lower bound on purpose: the test does not fix how many selection changes the folder moves
  // bring along.
  EXPECT_GE(selectionChanges, 2);
}

// Enter on a selected folder must go into it instead of closing the dialog, so a final Escape is
// needed to end the run.
TEST_F(FileDialogTest, EnterOnAFolderInTheListOpensIt) {
  TOpenDialog dialog(nullptr);
  dialog.SetInitialDir(Dir);
  const bool ok = Run(dialog, {[] {
                                 const POINT p = ItemPoint("zeta");
                                 Host().Click(p.x, p.y);
                                 Host().PressKey(VK_RETURN);
                               },
                               Check([&] {
                                 EXPECT_EQ(Form()->Folder(), Dir + "/zeta");
                                 EXPECT_TRUE(Listed().empty());
                               }),
                               Press(VK_ESCAPE)});
  EXPECT_FALSE(ok);
}

// A refused name opens a message box; closing that box must lead back to the dialog, and a later
// cancel must leave the earlier FileName untouched.
TEST_F(FileDialogTest, MissingFileOrPathIsRefusedAndTheDialogStays) {
  TOpenDialog dialog(nullptr);
  dialog.SetFilter(kImageFilter);
  dialog.SetInitialDir(Dir);
  dialog.SetFileName("/earlier/choice.bmp");
  // With both checks on, a missing folder is reported as a path error and not as a missing file.
  // The test compares 28 characters of that message: 6 for "x.bmp" and its line break, 20 for the
  // sentence, and 2 for the next break and the letter P.
  dialog.SetOptions(TOpenOptions{ofHideReadOnly, ofPathMustExist, ofFileMustExist});
  // Without ofEnableSizing the form gets the fixed dialog border;
  // SizingMovesTheControlsWithTheEdges checks the other case.
  const bool ok = Run(dialog, {Check([] { EXPECT_EQ(Form()->GetBorderStyle(), bsDialog); }),
                               Type("missing.bmp"),
                               Check([] {
                                 EXPECT_EQ(MessageText(), "missing.bmp\nFile not found.\nPlease verify the correct "
                                                          "file name was given.");
                                 EXPECT_EQ(MessageBox()->Caption(), "Open");
                               }),
                               Press(VK_RETURN),
                               Check([] {
                                 EXPECT_EQ(MessageBox(), nullptr);
                                 EXPECT_TRUE(Form()->Showing());
                               }),
                               Type("nowhere/x.bmp"),
                               Check([] { EXPECT_EQ(MessageText().substr(0, 28), "x.bmp\nPath does not exist.\nP"); }),
                               Press(VK_RETURN), Press(VK_ESCAPE)});
  EXPECT_FALSE(ok);
  EXPECT_EQ(dialog.FileName(), "/earlier/choice.bmp");
}

TEST_F(FileDialogTest, SaveAsksBeforeReplacingNoKeepsTheDialog) {
  TSaveDialog dialog(nullptr);
  dialog.SetFilter("Bitmaps|*.bmp");
  // Typing "a" becomes a.bmp before the check for an existing file, so the question appears and
  // names the completed file.
  dialog.SetDefaultExt("bmp");
  dialog.SetInitialDir(Dir);
  dialog.SetOptions(TOpenOptions{ofHideReadOnly, ofOverwritePrompt, ofEnableSizing});
  const bool ok = Run(dialog, {Check([] {
                                 EXPECT_EQ(Form()->Caption(), "Save As");
                                 EXPECT_EQ(Part<TButton>("OkButton")->Caption(), "&Save");
                               }),
                               Type("a"),
                               Check([] { EXPECT_EQ(MessageText(), "a.bmp already exists.\nDo you want to replace it?"); }),
                               Press(VK_ESCAPE),  // No
                               Check([] {
                                 // Escape answered the question and was not passed on to the
                                 // dialog below.
                                 EXPECT_EQ(MessageBox(), nullptr);
                                 EXPECT_TRUE(Form()->Showing());
                               }),
                               Type("a.bmp"), Check([] { EXPECT_NE(MessageBox(), nullptr); }),
                               Press(VK_RETURN)});  // Yes
  EXPECT_TRUE(ok);
  EXPECT_EQ(dialog.FileName(), Dir + "/a.bmp");
  // Options also carries results: ofExtensionDifferent is absent after a.bmp, which matches the
  // default extension, and present after fresh.png.
  EXPECT_FALSE(dialog.Options().Contains(ofExtensionDifferent));

  // A new name is saved without a question; another extension is reported.
  const bool second = Run(dialog, {Check([&] { EXPECT_EQ(Form()->Folder(), Dir); }), Type("fresh.png")});
  EXPECT_TRUE(second);
  EXPECT_EQ(dialog.FileName(), Dir + "/fresh.png");
  EXPECT_TRUE(dialog.Options().Contains(ofExtensionDifferent));
}

// ofCreatePrompt makes a missing file a question: Escape declines and leaves the dialog open,
// Enter accepts and closes it with the new name.
TEST_F(FileDialogTest, CreatePromptAsksForANewFile) {
  TOpenDialog dialog(nullptr);
  dialog.SetInitialDir(Dir);
  dialog.SetOptions(TOpenOptions{ofHideReadOnly, ofCreatePrompt});
  const bool ok = Run(dialog, {Type("a.bmp")});  // an existing file: no question, the dialog closes
  EXPECT_TRUE(ok);
  const bool created = Run(dialog, {Type("new.bmp"),
                                    Check([] {
                                      EXPECT_EQ(MessageText(),
                                                "new.bmp\nThis file does not exist.\nDo you want to create it?");
                                    }),
                                    Press(VK_ESCAPE), Check([] { EXPECT_TRUE(Form()->Showing()); }),
                                    Type("new.bmp"), Press(VK_RETURN)});
  EXPECT_TRUE(created);
  EXPECT_EQ(dialog.FileName(), Dir + "/new.bmp");
}

// Cancel by button and by Escape must behave alike: false is returned and FileName stays, even
// after the user has moved to another folder.
TEST_F(FileDialogTest, CancelReturnsFalseAndKeepsTheFileName) {
  TOpenDialog dialog(nullptr);
  dialog.SetFileName(Dir + "/a.bmp");
  int shows = 0, closes = 0;
  dialog.OnShow = [&](TObject*) { ++shows; };
  dialog.OnClose = [&](TObject*) { ++closes; };
  auto clickCancel = [] {
    auto* cancel = Part<TButton>("CancelButton");
    const POINT p = ScreenOf(cancel, 10, 10);
    Host().Click(p.x, p.y);
  };
  const bool ok = Run(dialog, {Check([&] {
                                 // The folder and name of FileName are where the dialog starts.
                                 EXPECT_EQ(Form()->Folder(), Dir);
                                 EXPECT_EQ(Part<TEdit>("FileNameEdit")->GetText(), "a.bmp");
                               }),
                               Type("sub"), clickCancel});
  EXPECT_FALSE(ok);
  EXPECT_EQ(dialog.FileName(), Dir + "/a.bmp");
  // FileName keeps its old value, but the list of chosen files is empty after a cancel.
  EXPECT_EQ(dialog.Files()->Count(), 0);
  EXPECT_FALSE(Run(dialog, {Press(VK_ESCAPE)}));
  EXPECT_EQ(dialog.FileName(), Dir + "/a.bmp");
  // Two runs give one show and one close each, cancelled or not.
  EXPECT_EQ(shows, 2);
  EXPECT_EQ(closes, 2);
}

// The check box exists when ofHideReadOnly is absent. Its state is written to ofReadOnly on OK and
// read back from it at the next run.
TEST_F(FileDialogTest, ReadOnlyCheckBoxShownUnlessHidden) {
  TOpenDialog dialog(nullptr);
  dialog.SetInitialDir(Dir);
  dialog.SetOptions(TOpenOptions{ofFileMustExist});
  const bool ok = Run(dialog, {[] {
                                 auto* check = Part<TCheckBox>("ReadOnlyCheck");
                                 // In a lambda this leaves the current step, not the test.
                                 ASSERT_NE(check, nullptr);
                                 EXPECT_EQ(check->Caption(), "Open as &read-only");
                                 const POINT p = ScreenOf(check, 6, 8);
                                 Host().Click(p.x, p.y);
                               },
                               Type("c.txt")});
  EXPECT_TRUE(ok);
  EXPECT_TRUE(dialog.Options().Contains(ofReadOnly));
  // Unchecked (it starts checked now) and the option goes again.
  EXPECT_TRUE(Run(dialog, {[] {
                             auto* check = Part<TCheckBox>("ReadOnlyCheck");
                             EXPECT_TRUE(check->GetChecked());
                             const POINT p = ScreenOf(check, 6, 8);
                             Host().Click(p.x, p.y);
                           },
                           Type("c.txt")}));
  EXPECT_FALSE(dialog.Options().Contains(ofReadOnly));
}

// Grows the form by 100 by 60 and checks how each control follows: the list stretches both ways,
// the OK button moves by the full amount, and the name field and folder combo widen while keeping
// their left edge or top.
TEST_F(FileDialogTest, SizingMovesTheControlsWithTheEdges) {
  TOpenDialog dialog(nullptr);
  dialog.SetInitialDir(Dir);
  dialog.SetOptions(TOpenOptions{ofHideReadOnly, ofEnableSizing});
  Run(dialog, {[] {
                 TFileDialogForm* form = Form();
                 EXPECT_EQ(form->GetBorderStyle(), bsSizeable);
                 auto* list = Part<TControl>("FileList");
                 auto* ok = Part<TControl>("OkButton");
                 auto* edit = Part<TControl>("FileNameEdit");
                 auto* lookIn = Part<TControl>("LookIn");
                 // Taken before the resize, since the live bounds change with the form.
                 const TRect listBefore = list->BoundsRect(), okBefore = ok->BoundsRect();
                 const TRect editBefore = edit->BoundsRect(), lookInBefore = lookIn->BoundsRect();
                 form->SetBounds(form->GetLeft(), form->GetTop(), form->GetWidth() + 100, form->GetHeight() + 60);
                 EXPECT_EQ(list->GetWidth(), listBefore.right - listBefore.left + 100);
                 EXPECT_EQ(list->GetHeight(), listBefore.bottom - listBefore.top + 60);
                 EXPECT_EQ(list->GetTop(), listBefore.top);
                 EXPECT_EQ(ok->GetLeft(), okBefore.left + 100);
                 EXPECT_EQ(ok->GetTop(), okBefore.top + 60);
                 EXPECT_EQ(edit->GetLeft(), editBefore.left);
                 EXPECT_EQ(edit->GetWidth(), editBefore.right - editBefore.left + 100);
                 EXPECT_EQ(lookIn->GetTop(), lookInBefore.top);
                 EXPECT_EQ(lookIn->GetWidth(), lookInBefore.right - lookInBefore.left + 100);
                 // Not smaller than it was made.
                 form->SetBounds(form->GetLeft(), form->GetTop(), 100, 100);
                 EXPECT_GE(ok->GetLeft(), okBefore.left);
                 EXPECT_GE(ok->GetTop(), okBefore.top);
               },
               Press(VK_ESCAPE)});
}

TEST_F(FileDialogTest, RussianTexts) {
  // Declared before both dialogs, so it is in force while they run and is destroyed after them.
  TUserLanguageGuard russian(TUserLanguage::Russian);
  TOpenDialog dialog(nullptr);
  dialog.SetInitialDir(Dir);
  dialog.SetOptions(TOpenOptions{ofFileMustExist});
  const bool ok = Run(dialog, {Check([] {
                                 EXPECT_EQ(Form()->Caption(), "Открыть"_cp1251);
                                 EXPECT_EQ(Part<TButton>("OkButton")->Caption(), "&Открыть"_cp1251);
                                 EXPECT_EQ(Part<TButton>("CancelButton")->Caption(), "Отмена"_cp1251);
                                 EXPECT_EQ(Part<TCheckBox>("ReadOnlyCheck")->Caption(), "Только &чтение"_cp1251);
                                 std::vector<AnsiString> labels;
                                 // The labels are collected by class in component order, so the
                                 // expected vector also fixes the order in which the form holds
                                 // them.
                                 for (Integer i = 0; i < Form()->ComponentCount(); ++i)
                                   if (auto* l = dynamic_cast<TLabel*>(Form()->Components(i)))
                                     labels.push_back(l->Caption());
                                 EXPECT_EQ(labels, (std::vector<AnsiString>{"&Папка:"_cp1251, "&Имя файла:"_cp1251,
                                                                            "&Тип файлов:"_cp1251}));
                               }),
                               Type("нет.bmp"_cp1251),
                               Check([] {
                                 EXPECT_EQ(MessageText(),
                                           "нет.bmp\nФайл не найден.\nПроверьте правильность имени файла."_cp1251);
                               }),
                               Press(VK_RETURN), Press(VK_ESCAPE)});
  EXPECT_FALSE(ok);
  TSaveDialog save(nullptr);
  save.SetInitialDir(Dir);
  // A title set by the caller replaces the standard caption, while the button keeps its standard
  // text.
  save.SetTitle("Сохранить результаты"_cp1251);
  Run(save, {Check([] {
               EXPECT_EQ(Form()->Caption(), "Сохранить результаты"_cp1251);
               EXPECT_EQ(Part<TButton>("OkButton")->Caption(), "&Сохранить"_cp1251);
             }),
             Press(VK_ESCAPE)});
}

// The list shows names in the code page but must remember the real file behind each row, since a
// shown name with '?' cannot be turned back into a path.
TEST_F(FileDialogTest, NamesOutsideTheCodePageAreShownAndChosenByTheirRealSpelling) {
  // Cyrillic fits the code page; the Greek letter does not and shows as '?'.
  const std::string cyrillic = "снимок.bmp", greek = "λ-scan.bmp";
  std::ofstream(Dir + "/" + cyrillic) << "x";
  std::ofstream(Dir + "/" + greek) << "x";
  TOpenDialog dialog(nullptr);
  dialog.SetFilter("Bitmaps|*.bmp");
  dialog.SetInitialDir(Dir);
  dialog.SetOptions(TOpenOptions{ofHideReadOnly, ofFileMustExist});
  const bool ok = Run(dialog, {Check([] {
                                 // The order follows the shown text: '?' sorts before 'a', whereas
                                 // the real UTF-8 name would sort after it.
                                 EXPECT_EQ(Listed(),
                                           (std::vector<AnsiString>{"sub", "zeta", "?-scan.bmp", "a.bmp",
                                                                    "снимок.bmp"_cp1251}));
                               }),
                               DoubleClick("?-scan.bmp")});
  EXPECT_TRUE(ok);
  EXPECT_EQ(dialog.FileName(), Dir + "/" + greek);
  // Typing the shown name finds the same file; Cyrillic typed in the code page finds its file.
  EXPECT_TRUE(Run(dialog, {Type("?-scan.bmp")}));
  EXPECT_EQ(dialog.FileName(), Dir + "/" + greek);
  // File names are case-sensitive, so the upper-case spelling finds nothing and brings up the
  // message box. Enter closes the box, and the exact spelling then succeeds.
  EXPECT_TRUE(Run(dialog, {Type("СНИМОК.bmp"_cp1251), Press(VK_RETURN), Type("снимок.bmp"_cp1251)}));
  EXPECT_EQ(dialog.FileName(), Dir + "/" + cyrillic);
}

// Opening a listed folder that has since vanished must give a message and leave the dialog in the
// folder it was showing.
TEST_F(FileDialogTest, AFolderThatCannotBeReadIsReportedAndTheListStays) {
  TOpenDialog dialog(nullptr);
  dialog.SetInitialDir(Dir);
  const bool ok = Run(dialog, {[&] {
                                 fs::remove(Dir + "/zeta");  // gone after it was listed
                                 const POINT p = ItemPoint("zeta");
                                 Host().Click(p.x, p.y);
                                 Host().Click(p.x, p.y);
                               },
                               Check([&] {
                                 // The 6 extra characters are "/zeta" and the line break; the
                                 // reason text after them is left unchecked.
                                 EXPECT_EQ(MessageText().substr(0, Utf8ToAnsi(Dir).size() + 6), Utf8ToAnsi(Dir) + "/zeta\n");
                               }),
                               Press(VK_RETURN), Check([&] { EXPECT_EQ(Form()->Folder(), Dir); }), Press(VK_ESCAPE)});
  EXPECT_FALSE(ok);
}

// Takes the dialog through the form text format: text to binary, then binary to a component whose
// properties must match the description.
TEST_F(FileDialogTest, ReadFromAFormDescription) {
  const std::string text =
      "object OpenImageDialog: TOpenDialog\n"
      "  DefaultExt = 'bmp'\n"
      "  Filter = 'Bitmaps|*.bmp|All files|*.*'\n"
      "  FilterIndex = 2\n"
      "  Options = [ofHideReadOnly, ofPathMustExist, ofFileMustExist, ofEnableSizing]\n"
      "  Title = 'Open image'\n"
      "end\n";
  TMemoryStream in, binary;
  in.WriteBuffer(text.data(), static_cast<Integer>(text.size()));
  // Writing leaves the position at the end of the stream, so both streams are set back to 0 before
  // they are read.
  in.SetPosition(0);
  ObjectTextToBinary(&in, &binary);
  binary.SetPosition(0);
  // The component is read without an owner, so the unique_ptr has to delete it.
  std::unique_ptr<TComponent> read(ReadComponent(&binary, nullptr));
  auto* dialog = dynamic_cast<TOpenDialog*>(read.get());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Name(), "OpenImageDialog");
  EXPECT_EQ(dialog->DefaultExt(), "bmp");
  EXPECT_EQ(dialog->Filter(), "Bitmaps|*.bmp|All files|*.*");
  EXPECT_EQ(dialog->FilterIndex(), 2);
  EXPECT_EQ(dialog->Options(), (TOpenOptions{ofHideReadOnly, ofPathMustExist, ofFileMustExist, ofEnableSizing}));
  EXPECT_EQ(dialog->Title(), "Open image");
  // The save dialog must also be found by its class name, as reading a description depends on that
  // lookup.
  EXPECT_EQ(FindClass("TSaveDialog"), TSaveDialog::StaticClass());
}
