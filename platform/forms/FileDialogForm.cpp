/*
 * Runs the open and save file dialog as a form over the TOpenDialog it refers to. FFolder,
 * FEntries and FMask are its shared state: the folder shown, the entry behind each list row, and a
 * typed mask that replaces the chosen filter. List and OK actions lead to OpenEntry or AcceptText;
 * from there a folder goes to ChangeFolder, a mask to a new listing, and a file to AcceptFile,
 * which stores FChosen and closes with mrOk. Paths are held in UTF-8 and converted to the ANSI
 * code page for the controls, so a shown name may differ from the real one.
 */
#include "platform/forms/FileDialogForm.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>

#include "platform/forms/Dialogs.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/UserLanguage.h"

DEFINE_METACLASS(TFileDialogForm)

BEGIN_MESSAGE_TABLE(TFileDialogForm)
  MESSAGE_HANDLER(WM_DRAWITEM, &TFileDialogForm::WMDrawItem)
END_MESSAGE_TABLE

namespace fs = std::filesystem;

namespace {
// Both language tables fill this struct by position, so a new text has to be added at the same
// place in the struct and in each table.
struct TTexts {
  AnsiString OpenTitle, SaveTitle, LookIn, SaveIn, FileName, FilesOfType, SaveAsType, Open, Save, Cancel, ReadOnly,
      Up, FileNotFound, PathNotFound, CreatePrompt, ReadOnlyFile, Replace, FolderUnreadable;
};

const TTexts& FileDialogTexts() {
  // An ampersand marks the letter that works with Alt. The Replace text starts in lower case
  // because AcceptFile puts the file name in front of it, on the same line.
  static const TTexts english{"Open", "Save As", "Look &in:", "Save &in:", "File &name:", "Files of &type:",
                              "Save as &type:", "&Open", "&Save", "Cancel", "Open as &read-only", "Up One Level",
                              "File not found.\nPlease verify the correct file name was given.",
                              "Path does not exist.\nPlease verify the correct path was given.",
                              "This file does not exist.\nDo you want to create it?",
                              "This file is set to read-only.\nTry again with a different file name.",
                              "already exists.\nDo you want to replace it?", "The folder cannot be opened."};
  static const TTexts russian{"Открыть"_cp1251, "Сохранить как"_cp1251, "&Папка:"_cp1251, "&Папка:"_cp1251,
                              "&Имя файла:"_cp1251, "&Тип файлов:"_cp1251, "&Тип файла:"_cp1251,
                              "&Открыть"_cp1251, "&Сохранить"_cp1251, "Отмена"_cp1251,
                              "Только &чтение"_cp1251, "Переход на один уровень вверх"_cp1251,
                              "Файл не найден.\nПроверьте правильность имени файла."_cp1251,
                              "Путь не существует.\nПроверьте правильность пути."_cp1251,
                              "Этот файл не существует.\nСоздать его?"_cp1251,
                              "Этот файл доступен только для чтения.\nВведите другое имя файла."_cp1251,
                              "уже существует.\nЗаменить его?"_cp1251, "Не удается открыть папку."_cp1251};
  return UserLanguageIsRussian() ? russian : english;
}

// True when the system refuses to look the name up for this user (it lies in a folder the user may
// not enter): it may well exist, and the program that opens it tells why it cannot be read, where
// "not found" would mislead.
bool RefusedToUser(const std::string& Name) {
  struct stat st;
  // errno means something only after a failed call, so it is tested second. A name that can be
  // looked up, or that is simply missing, gives false.
  return ::stat(Name.c_str(), &st) != 0 && (errno == EACCES || errno == EPERM);
}

// The folder-up tool button: a push button face with a folder and an arrow, no tab stop.
class TFolderUpButton : public TCustomControl {
  DECLARE_METACLASS(TFolderUpButton, TCustomControl)
 public:
  explicit TFolderUpButton(TComponent* AOwner) : TCustomControl(AOwner) {
    ControlStyle.Exclude(csDoubleClicks);
    SetTabStop(false);
  }

 protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    // The face depends on csLButtonDown, so it is repainted after the base has handled the press;
    // MouseUp does the same for the release.
    Invalidate();
  }
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    Invalidate();
  }
  void Paint() override {
    TRect r = GetClientRect();
    HDC dc = Canvas()->Handle();
    UINT state = DFCS_BUTTONPUSH;
    if (ControlState.Contains(csLButtonDown)) state |= DFCS_PUSHED;
    if (!GetEnabled()) state |= DFCS_INACTIVE;
    DrawFrameControl(dc, &r, DFC_BUTTON, state);
    // A pressed button draws its glyph one pixel right and down. In a 24 by 23 button the glyph
    // starts at ((24 - 16) / 2, (23 - 14) / 2) = (4, 4), and at (5, 5) while pressed.
    const int shift = ControlState.Contains(csLButtonDown) ? 1 : 0;
    const int x = (r.right - 16) / 2 + shift, y = (r.bottom - 14) / 2 + shift;
    const POINT folder[] = {{x, y + 3}, {x + 6, y + 3}, {x + 7, y + 5}, {x + 15, y + 5}, {x + 15, y + 14}, {x, y + 14}};
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(128, 96, 0));
    HBRUSH brush = CreateSolidBrush(RGB(255, 223, 112));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    Polygon(dc, folder, 6);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    SelectObject(dc, GetStockObject(BLACK_PEN));
    const POINT arrow[] = {{x + 9, y + 0}, {x + 13, y + 4}, {x + 5, y + 4}};
    Polygon(dc, arrow, 3);
    MoveToEx(dc, x + 9, y + 4, nullptr);
    LineTo(dc, x + 9, y + 11);
    // The canvas gets its own pen and brush back before the new ones are deleted, since a GDI
    // object must not be deleted while selected. The stock black ones need no deletion.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
  }
};

DEFINE_METACLASS(TFolderUpButton)

// The file list draws its own items (a folder or page glyph before the name).
class TFileListBox : public TListBox {
  DECLARE_METACLASS(TFileListBox, TListBox)
 public:
  explicit TFileListBox(TComponent* AOwner) : TListBox(AOwner) {}

 protected:
  void CreateParams(TCreateParams& Params) override {
    TListBox::CreateParams(Params);
    // With this style the list box asks its parent to paint each row, through WM_DRAWITEM; the
    // form answers in WMDrawItem.
    Params.Style |= LBS_OWNERDRAWFIXED;
  }
};

DEFINE_METACLASS(TFileListBox)

void DrawEntryGlyph(HDC dc, int x, int y, bool Folder) {
  HPEN pen = CreatePen(PS_SOLID, 1, Folder ? RGB(128, 96, 0) : RGB(96, 96, 96));
  HBRUSH brush = CreateSolidBrush(Folder ? RGB(255, 223, 112) : RGB(255, 255, 255));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  if (Folder) {
    const POINT p[] = {{x, y + 1}, {x + 6, y + 1}, {x + 7, y + 3}, {x + 15, y + 3}, {x + 15, y + 13}, {x, y + 13}};
    Polygon(dc, p, 6);
  } else {
    const POINT p[] = {{x + 2, y}, {x + 10, y}, {x + 13, y + 3}, {x + 13, y + 14}, {x + 2, y + 14}};
    Polygon(dc, p, 5);
    // These two lines draw the folded corner over the page outline.
    MoveToEx(dc, x + 10, y, nullptr);
    LineTo(dc, x + 10, y + 3);
    LineTo(dc, x + 14, y + 3);
  }
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(pen);
  DeleteObject(brush);
}

constexpr int kFileDialogFormMargin = 8, kButtonWidth = 75, kButtonHeight = 23, kEditLeft = 100, kRowHeight = 28;
constexpr int kClientWidth = 440, kListTop = 40, kListHeight = 180;
}  // namespace

TFileDialogForm::TFileDialogForm(TComponent* AOwner, TOpenDialog& Dialog)
    : TForm(AOwner), FDialog(Dialog), FFilter(ParseFileFilter(Dialog.Filter())) {
  const bool save = Dialog.IsSaveDialog();
  const TOpenOptions options = Dialog.Options();
  const bool sizing = options.Contains(ofEnableSizing);
  SetBorderStyle(sizing ? bsSizeable : bsDialog);
  SetBorderIcons(TBorderIcons{biSystemMenu});
  SetPosition(poScreenCenter);
  const AnsiString title = Dialog.Title();
  SetCaption(!title.empty() ? title : save ? FileDialogTexts().SaveTitle : FileDialogTexts().OpenTitle);
  BuildControls(save, !options.Contains(ofHideReadOnly));
  // This has to follow BuildControls: the size it produced becomes the minimum, and the anchors
  // need the controls to exist.
  if (sizing) {
    Constraints()->SetMinWidth(GetWidth());
    Constraints()->SetMinHeight(GetHeight());
    AnchorControls();
  }

  // The folder and name to start with: the folder of FileName when it has one, else InitialDir,
  // else the current folder.
  const AnsiString fileName = Dialog.FileName();
  AnsiString name = fileName;
  std::string start;
  // "/tmp/a.txt" starts in "/tmp" with the name "a.txt". If that folder does not exist, the whole
  // text stays in the name box and the start folder comes from the next choice.
  if (fileName.find('/') != AnsiString::npos && DirectoryExists(ExtractFileDir(fileName))) {
    start = ExtractFileDir(fileName);
    name = ExtractFileName(fileName);
  } else if (!Dialog.InitialDir().empty() && DirectoryExists(Dialog.InitialDir())) {
    start = Dialog.InitialDir();
  }
  // A starting name such as "*.txt" acts as a mask. It has to be set before ChangeFolder below,
  // which lists by CurrentPatterns.
  if (HasFileMaskChars(name)) FMask = Utf8ToAnsi(name);
  FNameEdit->SetText(Utf8ToAnsi(name));

  for (const TFileFilterItem& item : FFilter) FTypeCombo->Items()->Add(item.Description);
  Integer index = Dialog.FilterIndex();
  // FilterIndex counts from 1 and the combo box from 0. An index out of range selects the first
  // filter, the same fallback CurrentPatterns uses.
  if (index < 1 || index > static_cast<Integer>(FFilter.size())) index = 1;
  if (!FFilter.empty()) FTypeCombo->SetItemIndex(index - 1);

  // An unreadable start folder falls back to the root without a message. If even the root cannot
  // be listed, the dialog still opens there with an empty list, so that a path can be typed.
  if (!ChangeFolder(start.empty() ? fs::current_path().string() : start, false) && !ChangeFolder("/", false)) {
    FFolder = "/";
    FillLookIn();
  }
  if (FReadOnlyCheck != nullptr) FReadOnlyCheck->SetChecked(options.Contains(ofReadOnly));
}

void TFileDialogForm::BuildControls(bool Save, bool ShowReadOnly) {
  const TTexts& t = FileDialogTexts();
  // The rows stack downwards: name at 40 + 180 + 10 = 230, type at 258, read-only at 286. The
  // client height is then 286 + 27 = 313, or 258 + 31 = 289 without the read-only row.
  const int nameTop = kListTop + kListHeight + 10, typeTop = nameTop + kRowHeight;
  const int readOnlyTop = typeTop + kRowHeight;
  const int clientHeight = ShowReadOnly ? readOnlyTop + 17 + 10 : typeTop + 21 + 10;
  SetClientSize(kClientWidth, clientHeight);
  // 440 - 100 - 16 - 75 = 249, so the edits end at 349 and the buttons, which start at 357, keep
  // one margin's distance.
  const int editWidth = kClientWidth - kEditLeft - 2 * kFileDialogFormMargin - kButtonWidth;

  auto label = [&](const AnsiString& Caption, int Top, TWinControl* Focus) {
    auto* l = new TLabel(this);
    l->SetParent(this);
    l->SetCaption(Caption);
    l->SetLeft(kFileDialogFormMargin);
    l->SetTop(Top);
    l->SetFocusControl(Focus);
    // The order matters: AnchorControls takes the first label to be the look-in one.
    FLabels.push_back(l);
  };
  FLookIn = new TComboBox(this);
  FLookIn->SetName("LookIn");
  FLookIn->SetParent(this);
  FLookIn->SetStyle(csDropDownList);
  FLookIn->SetDropDownCount(12);
  FLookIn->SetBounds(78, 9, kClientWidth - 78 - kFileDialogFormMargin - 30, 21);
  FLookIn->OnChange = [this](TObject*) {
    // FillLookIn changes the combo box itself, and that must not be taken for a choice by the
    // user.
    if (FFilling) return;
    // The chain is computed again from FFolder, as FillLookIn did, so its indexes match the items.
    // When the chosen folder cannot be opened, refilling puts the selection back on the current
    // one.
    const std::vector<std::string> chain = FolderChain(FFolder);
    const Integer i = FLookIn->GetItemIndex();
    if (i >= 0 && i < static_cast<Integer>(chain.size()) && chain[static_cast<std::size_t>(i)] != FFolder &&
        !ChangeFolder(chain[static_cast<std::size_t>(i)]))
      FillLookIn();
  };
  label(Save ? t.SaveIn : t.LookIn, 13, FLookIn);

  auto* up = new TFolderUpButton(this);
  up->SetName("UpButton");
  up->SetParent(this);
  up->SetBounds(kClientWidth - kFileDialogFormMargin - 24, 8, 24, 23);
  up->SetHint(t.Up);
  up->SetShowHint(true);
  up->OnClick = [this](TObject*) { UpOneLevel(); };
  FUpButton = up;

  FList = new TFileListBox(this);
  FList->SetName("FileList");
  FList->SetParent(this);
  FList->SetBounds(kFileDialogFormMargin, kListTop, kClientWidth - 2 * kFileDialogFormMargin, kListHeight);
  FList->OnClick = [this](TObject* Sender) { ListClick(Sender); };
  FList->OnDblClick = [this](TObject*) { OpenEntry(FList->GetItemIndex()); };
  FList->OnKeyDown = [this](TObject*, Word& Key, TShiftState) {
    if (Key == VK_BACK) {
      // Clearing the key marks Backspace as handled, so the list does not act on it as well.
      Key = 0;
      UpOneLevel();
    }
  };

  FNameEdit = new TEdit(this);
  FNameEdit->SetName("FileNameEdit");
  FNameEdit->SetParent(this);
  FNameEdit->SetBounds(kEditLeft, nameTop, editWidth, 21);
  label(t.FileName, nameTop + 4, FNameEdit);

  FTypeCombo = new TComboBox(this);
  FTypeCombo->SetName("FileTypeCombo");
  FTypeCombo->SetParent(this);
  FTypeCombo->SetStyle(csDropDownList);
  FTypeCombo->SetBounds(kEditLeft, typeTop, editWidth, 21);
  FTypeCombo->OnChange = [this](TObject*) {
    const Integer i = FTypeCombo->GetItemIndex();
    if (i < 0) return;
    // The index is stored and the typed mask dropped before Relist, because CurrentPatterns reads
    // both. The dialog's event comes last, when the list already shows the new type.
    FDialog.SetFilterIndex(i + 1);
    FMask.clear();
    Relist();
    FDialog.DoTypeChange();
  };
  label(Save ? t.SaveAsType : t.FilesOfType, typeTop + 4, FTypeCombo);

  FOkButton = new TButton(this);
  FOkButton->SetName("OkButton");
  FOkButton->SetParent(this);
  FOkButton->SetCaption(Save ? t.Save : t.Open);
  FOkButton->SetDefault(true);
  FOkButton->SetBounds(kClientWidth - kFileDialogFormMargin - kButtonWidth, nameTop - 1, kButtonWidth, kButtonHeight);
  FOkButton->OnClick = [this](TObject*) { OkClick(); };

  FCancelButton = new TButton(this);
  FCancelButton->SetName("CancelButton");
  FCancelButton->SetParent(this);
  FCancelButton->SetCaption(t.Cancel);
  FCancelButton->SetCancel(true);
  // Cancel closes through its modal result alone. The OK button has none, since OkClick may open a
  // folder or refuse the name and leave the dialog open.
  FCancelButton->SetModalResult(mrCancel);
  FCancelButton->SetBounds(kClientWidth - kFileDialogFormMargin - kButtonWidth, typeTop - 1, kButtonWidth, kButtonHeight);

  // Without this row FReadOnlyCheck stays null, which is why its other uses test it.
  if (ShowReadOnly) {
    FReadOnlyCheck = new TCheckBox(this);
    FReadOnlyCheck->SetName("ReadOnlyCheck");
    FReadOnlyCheck->SetParent(this);
    FReadOnlyCheck->SetCaption(t.ReadOnly);
    FReadOnlyCheck->SetBounds(kEditLeft, readOnlyTop, editWidth, 17);
  }
  // Tab order: name (first, so that it has the focus when the dialog opens), type, read-only,
  // buttons, look-in, list.
  FNameEdit->SetTabOrder(0);
  FTypeCombo->SetTabOrder(1);
  if (FReadOnlyCheck != nullptr) FReadOnlyCheck->SetTabOrder(2);
  FOkButton->SetTabOrder(3);
  FCancelButton->SetTabOrder(4);
  FLookIn->SetTabOrder(5);
  FList->SetTabOrder(6);
}

void TFileDialogForm::AnchorControls() {
  FLookIn->SetAnchors(TAnchors{akLeft, akTop, akRight});
  FUpButton->SetAnchors(TAnchors{akTop, akRight});
  // The list is tied to all four sides and so takes up the added height, while the rows below it
  // move down with the bottom edge.
  FList->SetAnchors(TAnchors{akLeft, akTop, akRight, akBottom});
  FNameEdit->SetAnchors(TAnchors{akLeft, akRight, akBottom});
  FTypeCombo->SetAnchors(TAnchors{akLeft, akRight, akBottom});
  FOkButton->SetAnchors(TAnchors{akRight, akBottom});
  FCancelButton->SetAnchors(TAnchors{akRight, akBottom});
  if (FReadOnlyCheck != nullptr) FReadOnlyCheck->SetAnchors(TAnchors{akLeft, akBottom});
  // The look-in label stays at the top; the others follow the bottom edge.
  for (std::size_t i = 1; i < FLabels.size(); ++i) FLabels[i]->SetAnchors(TAnchors{akLeft, akBottom});
}

bool TFileDialogForm::ReadOnlyChecked() const { return FReadOnlyCheck != nullptr && FReadOnlyCheck->GetChecked(); }

std::vector<AnsiString> TFileDialogForm::CurrentPatterns() const {
  // A typed mask comes first, then the filter chosen, then the first filter. Without filters the
  // result is an empty list of patterns.
  if (!FMask.empty()) return {FMask};
  const Integer i = FDialog.FilterIndex();
  if (i >= 1 && i <= static_cast<Integer>(FFilter.size())) return FFilter[static_cast<std::size_t>(i - 1)].Patterns;
  return FFilter.empty() ? std::vector<AnsiString>{} : FFilter.front().Patterns;
}

bool TFileDialogForm::ChangeFolder(const std::string& Folder, bool Report) {
  const std::string folder = NormalFolderName(Folder);
  std::vector<TFolderEntry> entries;
  std::string error;
  // The folder is read into local variables first. If that fails, FFolder, FEntries and the
  // controls keep the old folder, and the caller learns of it from the false result.
  if (!ListFolder(folder, CurrentPatterns(), FDialog.Options().Contains(ofForceShowHidden), entries, error)) {
    if (Report) ShowError(Utf8ToAnsi(folder) + "\n" + FileDialogTexts().FolderUnreadable + "\n" + Utf8ToAnsi(error));
    return false;
  }
  // The first listing, while the window is being made, is no change.
  const bool changed = !FFolder.empty() && folder != FFolder;
  FFolder = folder;
  FEntries = std::move(entries);
  FillList();
  FillLookIn();
  // The event is raised last, so a handler finds the folder, the list and the look-in box already
  // up to date.
  if (changed) FDialog.DoFolderChange();
  return true;
}

void TFileDialogForm::Relist() {
  std::vector<TFolderEntry> entries;
  std::string error;
  // A failed reading keeps the old rows and shows no message. No folder change is raised either,
  // as the folder is the same.
  if (ListFolder(FFolder, CurrentPatterns(), FDialog.Options().Contains(ofForceShowHidden), entries, error)) {
    FEntries = std::move(entries);
    FillList();
  }
}

void TFileDialogForm::FillList() {
  TStrings* items = FList->Items();
  items->BeginUpdate();
  items->Clear();
  // Row i has to stand for FEntries[i]: clicks, opening and drawing all use the row number as an
  // index. The list box must therefore not sort or filter its items.
  for (const TFolderEntry& e : FEntries) items->Add(e.DisplayName);
  items->EndUpdate();
  // An old selection would point at an unrelated entry of the new list.
  FList->SetItemIndex(-1);
  if (FList->HandleAllocated()) FList->SetTopIndex(0);
}

void TFileDialogForm::FillLookIn() {
  FFilling = true;
  const std::vector<std::string> chain = FolderChain(FFolder);
  TStrings* items = FLookIn->Items();
  items->BeginUpdate();
  items->Clear();
  for (const std::string& f : chain) items->Add(Utf8ToAnsi(f));
  items->EndUpdate();
  // The last item of the chain is selected as the current folder. The button is disabled at the
  // root, where there is nowhere to go up to.
  FLookIn->SetItemIndex(static_cast<Integer>(chain.size()) - 1);
  FUpButton->SetEnabled(FFolder != "/");
  FFilling = false;
}

std::string TFileDialogForm::InFolder(const std::string& Name) const {
  // An absolute name is kept. "a.txt" becomes "/home/a.txt" in "/home" and "/a.txt" at the root,
  // without a doubled slash.
  if (!Name.empty() && Name[0] == '/') return Name;
  return FFolder == "/" ? "/" + Name : FFolder + "/" + Name;
}

void TFileDialogForm::ListClick(TObject*) {
  const Integer i = FList->GetItemIndex();
  // A click on a folder leaves the typed name alone; the selection event is raised in either case.
  if (i >= 0 && i < static_cast<Integer>(FEntries.size()) && !FEntries[static_cast<std::size_t>(i)].IsFolder)
    FNameEdit->SetText(FEntries[static_cast<std::size_t>(i)].DisplayName);
  FDialog.DoSelectionChange();
}

void TFileDialogForm::OpenEntry(Integer Index) {
  if (Index < 0 || Index >= static_cast<Integer>(FEntries.size())) return;
  // This is a copy on purpose: ChangeFolder replaces FEntries, and a reference into it would
  // dangle.
  const TFolderEntry entry = FEntries[static_cast<std::size_t>(Index)];
  if (entry.IsFolder) {
    // The path is built from Name, the real spelling. DisplayName may have lost characters in the
    // code page and serves the controls only.
    ChangeFolder(InFolder(entry.Name));
  } else {
    FNameEdit->SetText(entry.DisplayName);
    AcceptFile(InFolder(entry.Name));
  }
}

void TFileDialogForm::UpOneLevel() {
  if (FFolder != "/") ChangeFolder(fs::path(FFolder).parent_path().string());
}

void TFileDialogForm::OkClick() {
  const Integer selected = FList->GetItemIndex();
  // A selected folder does not always win: when a name was typed and the focus is not in the list,
  // the text is used. With no text and no folder selected, OK does nothing.
  const bool folderSelected =
      selected >= 0 && selected < static_cast<Integer>(FEntries.size()) && FEntries[static_cast<std::size_t>(selected)].IsFolder;
  const AnsiString text = Trim(FNameEdit->GetText());
  // Enter on a folder in the list (or with no name typed) opens the folder.
  if (folderSelected && (GetActiveControl() == FList || text.empty())) {
    OpenEntry(selected);
    return;
  }
  if (!text.empty()) AcceptText(text);
}

Integer TFileDialogForm::EntryNamed(const AnsiString& Text) const {
  const Integer selected = FList->GetItemIndex();
  // Several entries can look the same once converted, for example two that both show as "?.txt".
  // The selected row is preferred, then an entry whose Exact is true, then the first match.
  if (selected >= 0 && selected < static_cast<Integer>(FEntries.size()) &&
      FEntries[static_cast<std::size_t>(selected)].DisplayName == Text)
    return selected;
  Integer found = -1;
  for (std::size_t i = 0; i < FEntries.size(); ++i) {
    if (FEntries[i].DisplayName != Text) continue;
    if (FEntries[i].Exact()) return static_cast<Integer>(i);
    if (found < 0) found = static_cast<Integer>(i);
  }
  return found;
}

void TFileDialogForm::AcceptText(const AnsiString& Text) {
  // A name the list shows stands for that entry, even when its real spelling has characters the
  // code page lacks (and so shows '?').
  if (const Integer i = EntryNamed(Text); i >= 0) {
    OpenEntry(i);
    return;
  }
  const std::string full = InFolder(AnsiToUtf8(Text));
  // Normalizing resolves dots in the text alone, without asking the disk: "../b.txt" typed in
  // "/home/user" becomes "/home/b.txt".
  const fs::path path = fs::path(full).lexically_normal();
  std::string last = path.filename().string();
  const std::string dir = path.parent_path().empty() ? "/" : path.parent_path().string();
  if (HasFileMaskChars(last)) {
    // A mask: list the files it matches (in the folder it names).
    if (!DirectoryExists(dir)) {
      ShowError(Text + "\n" + FileDialogTexts().PathNotFound);
      return;
    }
    const AnsiString previous = FMask;
    // The mask is set before the listing, which uses it. If the other folder cannot be opened the
    // previous mask returns, and the name box then shows whichever mask is in force.
    FMask = Utf8ToAnsi(last);
    if (NormalFolderName(dir) == FFolder) Relist();
    else if (!ChangeFolder(dir)) FMask = previous;
    FNameEdit->SetText(FMask);
    return;
  }
  // The last part is empty when the text ends in a slash, as in "docs/". Such a name is always
  // treated as a folder, so a missing one is reported by ChangeFolder and not accepted as a file.
  if (last.empty() || DirectoryExists(full)) {
    if (ChangeFolder(full)) FNameEdit->SetText("");
    return;
  }
  AcceptFile(path.string());
}

// Settles the final name, then puts it through the checks the options ask for. Each refusal
// returns with the dialog still open; FChosen and the modal result are set only after the last
// check has passed.
void TFileDialogForm::AcceptFile(const std::string& FullName) {
  const TTexts& t = FileDialogTexts();
  const TOpenOptions options = FDialog.Options();
  const fs::path path(FullName);
  std::string last = path.filename().string();
  const std::string dir = path.parent_path().empty() ? "/" : path.parent_path().string();
  // "name." asks for no extension; a name without one gets the default extension (when opening,
  // only if no file of that very name exists).
  if (last.size() > 1 && last.back() == '.') {
    // "notes." becomes "notes". The size test above keeps a lone "." from turning into an empty
    // name.
    last.pop_back();
  } else if (ExtractFileExt(last).empty() && (FDialog.IsSaveDialog() || !FileExists(FullName))) {
    // Leading dots are removed from the default extension, so "txt" and ".txt" both turn "report"
    // into "report.txt".
    AnsiString ext = FDialog.DefaultExt();
    while (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
    if (!ext.empty()) last += "." + AnsiToUtf8(ext);
  }
  const std::string name = dir == "/" ? "/" + last : dir + "/" + last;
  const AnsiString shown = Utf8ToAnsi(last);
  // Existence is tested on the completed name, after the extension was settled, because that is
  // the file the caller will get.
  const bool exists = FileExists(name);
  if ((options.Contains(ofPathMustExist) || options.Contains(ofFileMustExist)) && !DirectoryExists(dir) &&
      !RefusedToUser(dir)) {
    ShowError(shown + "\n" + t.PathNotFound);
    return;
  }
  if (options.Contains(ofFileMustExist) && !exists && !RefusedToUser(name)) {
    ShowError(shown + "\n" + t.FileNotFound);
    return;
  }
  if (!exists && options.Contains(ofCreatePrompt) && !Confirm(shown + "\n" + t.CreatePrompt)) return;
  // Write access is asked of the system for this user, so permissions and a read-only file system
  // both count.
  if (exists && options.Contains(ofNoReadOnlyReturn) && access(name.c_str(), W_OK) != 0) {
    ShowError(shown + "\n" + t.ReadOnlyFile);
    return;
  }
  if (exists && FDialog.IsSaveDialog() && options.Contains(ofOverwritePrompt) && !Confirm(shown + " " + t.Replace))
    return;
  FChosen = name;
  SetModalResult(mrOk);
}

void TFileDialogForm::ShowError(const AnsiString& Message) {
  // The caller owns the message form; the smart pointer frees it once ShowModal has returned.
  std::unique_ptr<TForm> box(CreateMessageDialog(Message, mtWarning, TMsgDlgButtons{mbOK}));
  box->SetCaption(Caption());
  MessageBeep(MB_ICONEXCLAMATION);
  box->ShowModal();
}

bool TFileDialogForm::Confirm(const AnsiString& Message) {
  std::unique_ptr<TForm> box(CreateMessageDialog(Message, mtWarning, TMsgDlgButtons{mbYes, mbNo}));
  box->SetCaption(Caption());
  MessageBeep(MB_ICONEXCLAMATION);
  // Closing the box in another way than with Yes counts as a no.
  return box->ShowModal() == mrYes;
}

void TFileDialogForm::WMDrawItem(TMessage& M) {
  auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(M.LParam);
  // Other controls' drawing requests also arrive at the form, and these go on to the inherited
  // handler.
  if (di == nullptr || di->hwndItem != FList->WindowHandle()) {
    Inherited(TFileDialogForm::StaticClass(), M);
    return;
  }
  M.Result = 1;
  HDC dc = di->hDC;
  RECT r = di->rcItem;
  const bool selected = (di->itemState & ODS_SELECTED) != 0;
  FillRect(dc, &r, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  // The item number can lie outside the entries, as when an empty list that has the focus asks for
  // item -1, which is a huge value when unsigned. Such a row gets its background and nothing else.
  if (di->itemID >= FEntries.size()) return;
  const TFolderEntry& entry = FEntries[di->itemID];
  const int height = r.bottom - r.top;
  // The glyph is centred by its height of 14: in a row 18 pixels high it starts 2 below the top.
  DrawEntryGlyph(dc, r.left + 2, r.top + (height - 14) / 2, entry.IsFolder);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  RECT text = r;
  // The glyph starts at 2 and is up to 16 wide, so text at 22 leaves a small gap after it.
  text.left += 22;
  // DT_NOPREFIX keeps an ampersand in a file name visible as a character, and a name too long for
  // the row ends in an ellipsis.
  DrawTextA(dc, entry.DisplayName.c_str(), static_cast<int>(entry.DisplayName.size()), &text,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  if (di->itemState & ODS_FOCUS) DrawFocusRect(dc, &r);
}
