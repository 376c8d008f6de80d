/*
 * Builds and runs the modal font chooser. Execute creates a TFontDialogForm whose constructor
 * fills the controls from the dialog's font and options, then shows it. Edits and lists keep each
 * other in step through EditChanged and ListClicked, with FUpdating stopping the echo between
 * them, and each change redraws the sample. ApplyTo is the one path from the controls back to a
 * font: it serves the sample, the Apply button and the final OK. Validate must pass before the
 * last two, while the sample is drawn from whatever is typed so far.
 */
#include "platform/forms/FontDialog.h"

#include <algorithm>
#include <memory>

#include "platform/forms/Dialogs.h"
#include "platform/forms/StdCtrls.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/PropInfo.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/UserLanguage.h"

DEFINE_METACLASS(TFontDialog)

BEGIN_PUBLISHED_TABLE(TFontDialog)
  Prop("Device", &Self::GetDevice, &Self::SetDevice).Default(fdScreen),
  Prop("Font", &Self::FFont),
  Prop("MaxFontSize", &Self::GetMaxFontSize, &Self::SetMaxFontSize).Default(Integer(0)),
  Prop("MinFontSize", &Self::GetMinFontSize, &Self::SetMinFontSize).Default(Integer(0)),
  Prop("Options", &Self::GetOptions, &Self::SetOptions).Default(TFontDialogOptions{fdEffects}),
  Prop("OnApply", &Self::OnApply),
END_PUBLISHED_TABLE

const Integer FontDialogSizes[16] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

namespace {

// Same order as TFontTexts::Colors, since the constructor pairs the two by index.
constexpr TColor kFontColors[16] = {clBlack, clMaroon, clGreen, clOlive, clNavy, clPurple, clTeal,   clGray,
                                clSilver, clRed,   clLime,  clYellow, clBlue, clFuchsia, clAqua, clWhite};

// Filled by position in FontDialogTexts, so a new or moved member needs the same change in both
// language lists there.
struct TFontTexts {
  AnsiString Caption, Face, Style, Size, Ok, Cancel, Apply, Effects, StrikeOut, Underline, Color, Sample, SampleText,
      Custom, NotANumber, Limits, NoFace;
  // The index is a pair of flags, 2 for bold and 1 for italic, so the order is regular, italic,
  // bold, bold italic. The constructor composes the index this way and ApplyTo takes it apart
  // again.
  AnsiString Styles[4];
  AnsiString Colors[16];
};

// Both lists must follow the member order of TFontTexts. The limits text takes two %d, the lower
// bound first, as Validate passes them.
TFontTexts FontDialogTexts() {
  if (UserLanguageIsRussian())
    return {"Шрифт"_cp1251,
            "&Шрифт:"_cp1251,
            "&Начертание:"_cp1251,
            "&Размер:"_cp1251,
            "OK",
            "Отмена"_cp1251,
            "&Применить"_cp1251,
            "Видоизменение"_cp1251,
            "&Зачеркнутый"_cp1251,
            "П&одчеркнутый"_cp1251,
            "&Цвет:"_cp1251,
            "Образец"_cp1251,
            "AaBbБбФф"_cp1251,
            "Другой"_cp1251,
            "Размер должен быть числом."_cp1251,
            "Размер должен быть от %d до %d пунктов."_cp1251,
            "Шрифта с таким именем нет."_cp1251,
            {"Обычный"_cp1251, "Курсив"_cp1251, "Полужирный"_cp1251, "Полужирный курсив"_cp1251},
            {"Черный"_cp1251, "Бордовый"_cp1251, "Зеленый"_cp1251, "Оливковый"_cp1251, "Темно-синий"_cp1251,
             "Фиолетовый"_cp1251, "Сине-зеленый"_cp1251, "Серый"_cp1251, "Серебристый"_cp1251, "Красный"_cp1251,
             "Ярко-зеленый"_cp1251, "Желтый"_cp1251, "Синий"_cp1251, "Фуксия"_cp1251, "Голубой"_cp1251,
             "Белый"_cp1251}};
  return {"Font",
          "&Font:",
          "Font st&yle:",
          "&Size:",
          "OK",
          "Cancel",
          "&Apply",
          "Effects",
          "Stri&keout",
          "&Underline",
          "&Color:",
          "Sample",
          "AaBbYyZz",
          "Custom",
          "Size must be a number.",
          "Size must be between %d and %d points.",
          "There is no font with that name.",
          {"Regular", "Italic", "Bold", "Bold Italic"},
          {"Black", "Maroon", "Green", "Olive", "Navy", "Purple", "Teal", "Gray", "Silver", "Red", "Lime", "Yellow",
           "Blue", "Fuchsia", "Aqua", "White"}};
}

// One installed face as the enumeration reports it; the pitch is needed only to filter for
// fdFixedPitchOnly.
struct TFaceEntry {
  AnsiString Name;
  bool FixedPitch;
};

// Callback for EnumFontFamilies; data carries the address of the vector to fill, and a result
// other than zero keeps the enumeration going.
int CollectFace(const LOGFONTA* lf, const TEXTMETRICA* tm, DWORD, LPARAM data) {
  // TMPF_FIXED_PITCH is named the wrong way round in the Windows API: the bit is set for variable
  // pitch, so a clear bit means a fixed one.
  reinterpret_cast<std::vector<TFaceEntry>*>(data)->push_back(
      {lf->lfFaceName, (tm->tmPitchAndFamily & TMPF_FIXED_PITCH) == 0});
  return 1;
}

// The first item that starts with Text, letters compared without case; -1 for none.
Integer FindPrefix(TStrings* Items, const AnsiString& Text) {
  // An empty text would count as the start of every item and select the first one.
  if (Text.empty()) return -1;
  // Both sides are lowered, and rfind from position 0 can only match at the start, so "ita" finds
  // "Italic" while "tal" finds nothing.
  const AnsiString key = AnsiLowerCase(Text);
  for (Integer i = 0; i < Items->Count(); ++i)
    if (AnsiLowerCase(Items->Strings(i)).rfind(key, 0) == 0) return i;
  return -1;
}

// The index of the item equal to the whole of Text, ignoring case, or -1. Callers trim the text
// themselves where blanks should not matter.
Integer FindExact(TStrings* Items, const AnsiString& Text) {
  const AnsiString key = AnsiLowerCase(Text);
  for (Integer i = 0; i < Items->Count(); ++i)
    if (AnsiLowerCase(Items->Strings(i)) == key) return i;
  return -1;
}

}  // namespace

// The colour list of the effects: each item a swatch of its colour before the name.
class TFontColorCombo : public TComboBox {
  DECLARE_METACLASS(TFontColorCombo, TComboBox)
 public:
  using TComboBox::TComboBox;
  // Runs parallel to Items: entry i is the colour of item i, so whoever adds an item must add its
  // colour here too, or PaintItem will not draw it.
  std::vector<TColor> Values;

  void PaintItem(const DRAWITEMSTRUCT& Item) {
    // An owner-drawn combo with nothing to show can be asked to draw item -1, which is a huge
    // number when unsigned and is dropped here.
    if (Item.itemID >= Values.size()) return;
    const bool selected = (Item.itemState & ODS_SELECTED) != 0;
    TCanvas canvas;
    canvas.SetHandle(Item.hDC);
    canvas.Font()->Assign(Font());
    canvas.Brush()->SetColor(selected ? clHighlight : clWindow);
    canvas.FillRect(Item.rcItem);
    // The swatch is 22 pixels wide with a 2 pixel margin; the name starts 4 pixels after it, 28
    // from the item's left edge.
    const TRect swatch = Rect(Item.rcItem.left + 2, Item.rcItem.top + 2, Item.rcItem.left + 24, Item.rcItem.bottom - 2);
    canvas.Brush()->SetColor(Values[Item.itemID]);
    canvas.FillRect(swatch);
    canvas.Brush()->SetColor(clBlack);
    canvas.FrameRect(swatch);
    // The background is already filled, so the text is drawn without a box of its own behind it.
    canvas.Brush()->SetStyle(bsClear);
    canvas.Font()->SetColor(selected ? clHighlightText : clWindowText);
    const AnsiString text = Items()->Strings(static_cast<Integer>(Item.itemID));
    canvas.TextOut(swatch.right + 4, (Item.rcItem.top + Item.rcItem.bottom - canvas.TextHeight(text)) / 2, text);
    // The device context belongs to the draw message, so the canvas lets go of it before it is
    // destroyed.
    canvas.SetHandle(nullptr);
  }

 protected:
  void CreateParams(TCreateParams& Params) override {
    TComboBox::CreateParams(Params);
    // With CBS_HASSTRINGS the control still stores the item texts although it no longer draws
    // them; the fixed style gives every row the same height.
    Params.Style |= CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
  }
};

DEFINE_METACLASS(TFontColorCombo)

// The effects frame draws the items of its colour list, which asks its parent to.
class TFontEffectsGroup : public TGroupBox {
  DECLARE_METACLASS(TFontEffectsGroup, TGroupBox)
  DECLARE_MESSAGE_TABLE
 public:
  using TGroupBox::TGroupBox;

 private:
  void WMDrawItem(TMessage& M) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(M.LParam);
    // Drawing requests from any other child go on to the inherited handler.
    if (auto* combo = dynamic_cast<TFontColorCombo*>(FindControl(item->hwndItem))) {
      combo->PaintItem(*item);
      M.Result = TRUE;
      return;
    }
    Inherited(TFontEffectsGroup::StaticClass(), M);
  }
};

DEFINE_METACLASS(TFontEffectsGroup)

BEGIN_MESSAGE_TABLE(TFontEffectsGroup)
  MESSAGE_HANDLER(WM_DRAWITEM, &TFontEffectsGroup::WMDrawItem)
END_MESSAGE_TABLE

// The dialog's window: each list has an edit above it; typing selects the first list item that
// starts with the text, a click on an item puts it into the edit.
class TFontDialogForm : public TForm {
  DECLARE_METACLASS(TFontDialogForm, TForm)
 public:
  TFontDialogForm(TComponent* AOwner, TFontDialog& Dialog);
  // Font takes the choice: the face, the style, the size when it was changed (so a height that
  // is no whole number of points survives), the effects and the colour when they are shown.
  void ApplyTo(TFont* Font);

 private:
  template <class T>
  T* Add(T* Control, const char* Name, TWinControl* Parent, int Left, int Top, int Width, int Height);
  TLabel* AddLabel(const AnsiString& Caption, TWinControl* Parent, int Left, int Top, int Width, TWinControl* Focus);
  // Ties an edit and its list together through their events, so each follows the other.
  void Pair(TEdit* Edit, TListBox* List);
  void EditChanged(TEdit* Edit, TListBox* List);
  void ListClicked(TEdit* Edit, TListBox* List);
  AnsiString FaceName();
  Integer StyleIndex();
  // False when the text is not a whole number above zero.
  bool SizeValue(Integer& Size);
  bool Validate();
  void UpdateSample();

  // Used by the event handlers for as long as the window lives, so the dialog must outlive the
  // form; Execute sees to that by destroying the form before it returns.
  TFontDialog& FDialog;
  TFontTexts FTexts;
  TEdit* FFaceEdit = nullptr;
  TListBox* FFaceList = nullptr;
  TEdit* FStyleEdit = nullptr;
  TListBox* FStyleList = nullptr;
  TEdit* FSizeEdit = nullptr;
  TListBox* FSizeList = nullptr;
  // These two and FColor stay null when the options lack fdEffects, and ApplyTo then leaves those
  // attributes of the font alone.
  TCheckBox* FStrikeOut = nullptr;
  TCheckBox* FUnderline = nullptr;
  TFontColorCombo* FColor = nullptr;
  TLabel* FSample = nullptr;
  // The size in points shown at opening; ApplyTo sets a size only when the edit differs from it.
  Integer FInitialSize = 0;
  // The colour item selected at opening: 0 to 15 for a listed colour, 16 for the custom one, -1
  // when there is no colour list.
  Integer FInitialColorIndex = -1;
  // True while the code itself writes into an edit, which makes EditChanged return at once.
  bool FUpdating = false;
};

DEFINE_METACLASS(TFontDialogForm)

template <class T>
T* TFontDialogForm::Add(T* Control, const char* Name, TWinControl* Parent, int Left, int Top, int Width, int Height) {
  Control->SetName(Name);
  Control->SetBounds(Left, Top, Width, Height);
  Control->SetParent(Parent);
  return Control;
}

TLabel* TFontDialogForm::AddLabel(const AnsiString& Caption, TWinControl* Parent, int Left, int Top, int Width,
                                  TWinControl* Focus) {
  auto* label = new TLabel(this);
  // With automatic sizing off the label keeps the given width and the fixed height of 13.
  label->SetAutoSize(false);
  label->SetCaption(Caption);
  label->SetBounds(Left, Top, Width, 13);
  label->SetParent(Parent);
  label->SetFocusControl(Focus);
  return label;
}

// The handlers capture the two controls and the form, all of which live as long as the window.
void TFontDialogForm::Pair(TEdit* Edit, TListBox* List) {
  Edit->OnChange = [this, Edit, List](TObject*) { EditChanged(Edit, List); };
  List->OnClick = [this, Edit, List](TObject*) { ListClicked(Edit, List); };
  List->SetTabStop(false);  // Tab goes edit to edit; arrows in the list still move the choice
}

TFontDialogForm::TFontDialogForm(TComponent* AOwner, TFontDialog& Dialog)
    : TForm(AOwner), FDialog(Dialog), FTexts(FontDialogTexts()) {
  const TFontDialogOptions options = Dialog.GetOptions();
  TFont* font = Dialog.Font();
  SetBorderStyle(bsDialog);
  SetBorderIcons(TBorderIcons{biSystemMenu});
  SetPosition(poScreenCenter);
  SetCaption(FTexts.Caption);

  // Faces, sorted, each once.
  std::vector<TFaceEntry> faces;
  // A null window gives the screen's device context, which has to be released again. The
  // enumeration finishes before the call returns, so passing the address of a local vector is
  // sound.
  HDC dc = GetDC(nullptr);
  EnumFontFamilies(dc, nullptr, CollectFace, reinterpret_cast<LPARAM>(&faces));
  ReleaseDC(nullptr, dc);
  if (options.Contains(fdFixedPitchOnly))
    faces.erase(std::remove_if(faces.begin(), faces.end(), [](const TFaceEntry& f) { return !f.FixedPitch; }),
                faces.end());
  std::sort(faces.begin(), faces.end(),
            [](const TFaceEntry& a, const TFaceEntry& b) { return AnsiCompareText(a.Name, b.Name) < 0; });

  FFaceEdit = Add(new TEdit(this), "FaceEdit", this, 8, 24, 152, 21);
  FFaceList = Add(new TListBox(this), "FaceList", this, 8, 45, 152, 110);
  for (const TFaceEntry& f : faces) FFaceList->Items()->Add(f.Name);
  AddLabel(FTexts.Face, this, 8, 8, 152, FFaceEdit);
  Pair(FFaceEdit, FFaceList);

  FStyleEdit = Add(new TEdit(this), "StyleEdit", this, 168, 24, 112, 21);
  FStyleList = Add(new TListBox(this), "StyleList", this, 168, 45, 112, 110);
  for (const AnsiString& s : FTexts.Styles) FStyleList->Items()->Add(s);
  AddLabel(FTexts.Style, this, 168, 8, 112, FStyleEdit);
  Pair(FStyleEdit, FStyleList);

  FSizeEdit = Add(new TEdit(this), "SizeEdit", this, 288, 24, 56, 21);
  FSizeList = Add(new TListBox(this), "SizeList", this, 288, 45, 56, 110);
  // A bound of 0 means no limit on that side. With 10 and 20 the list holds 10, 11, 12, 14, 16, 18
  // and 20; without fdLimitSize both bounds are ignored.
  const bool limited = options.Contains(fdLimitSize);
  for (Integer size : FontDialogSizes) {
    if (limited && Dialog.GetMinFontSize() > 0 && size < Dialog.GetMinFontSize()) continue;
    if (limited && Dialog.GetMaxFontSize() > 0 && size > Dialog.GetMaxFontSize()) continue;
    FSizeList->Items()->Add(IntToStr(size));
  }
  AddLabel(FTexts.Size, this, 288, 8, 56, FSizeEdit);
  Pair(FSizeEdit, FSizeList);

  auto* ok = Add(new TButton(this), "OKButton", this, 356, 24, 75, 23);
  ok->SetCaption(FTexts.Ok);
  ok->SetDefault(true);
  // Unlike Cancel, this button has no modal result of its own, because a failed check must leave
  // the window open.
  ok->OnClick = [this](TObject*) {
    if (Validate()) SetModalResult(mrOk);
  };
  auto* cancel = Add(new TButton(this), "CancelButton", this, 356, 53, 75, 23);
  cancel->SetCaption(FTexts.Cancel);
  cancel->SetCancel(true);
  cancel->SetModalResult(mrCancel);
  // Either a handler or the option brings up the button, so the handler may be missing when it is
  // clicked and is tested again there.
  if (Dialog.OnApply || options.Contains(fdApplyButton)) {
    auto* apply = Add(new TButton(this), "ApplyButton", this, 356, 82, 75, 23);
    apply->SetCaption(FTexts.Apply);
    apply->OnClick = [this](TObject*) {
      if (!Validate()) return;
      // Writes to the dialog's own font at once, so applied values remain even if the window is
      // cancelled afterwards.
      ApplyTo(FDialog.Font());
      if (FDialog.OnApply) FDialog.OnApply(&FDialog, Handle());
    };
  }

  // The sample stands at the left edge unless the effects frame, which spans 8 to 160, takes that
  // place; then it moves to 168.
  int sampleLeft = 8;
  if (options.Contains(fdEffects)) {
    auto* effects = Add(new TFontEffectsGroup(this), "EffectsGroup", this, 8, 162, 152, 110);
    effects->SetCaption(FTexts.Effects);
    FStrikeOut = Add(new TCheckBox(this), "StrikeOutCheck", effects, 10, 18, 132, 17);
    FStrikeOut->SetCaption(FTexts.StrikeOut);
    FUnderline = Add(new TCheckBox(this), "UnderlineCheck", effects, 10, 38, 132, 17);
    FUnderline->SetCaption(FTexts.Underline);
    FColor = Add(new TFontColorCombo(this), "ColorCombo", effects, 10, 78, 132, 21);
    FColor->SetStyle(csDropDownList);
    AddLabel(FTexts.Color, effects, 10, 61, 132, FColor);
    for (int i = 0; i < 16; ++i) {
      FColor->Items()->Add(FTexts.Colors[i]);
      FColor->Values.push_back(kFontColors[i]);
    }
    // Compared as RGB, so a system colour that currently resolves to black selects the Black item.
    const COLORREF rgb = ColorToRGB(font->GetColor());
    for (int i = 0; i < 16 && FInitialColorIndex < 0; ++i)
      if (ColorToRGB(kFontColors[i]) == rgb) FInitialColorIndex = i;
    if (FInitialColorIndex < 0) {
      // A colour outside the sixteen stays choosable as it was.
      FColor->Items()->Add(FTexts.Custom);
      // The colour is stored as the font holds it, not as its RGB value, and lands at index 16,
      // right after the sixteen fixed ones.
      FColor->Values.push_back(font->GetColor());
      FInitialColorIndex = 16;
    }
    FColor->SetItemIndex(FInitialColorIndex);
    FStrikeOut->SetChecked(font->GetStyle().Contains(fsStrikeOut));
    FUnderline->SetChecked(font->GetStyle().Contains(fsUnderline));
    // Attached only after the initial states are set, so setting them does not trigger a sample
    // update.
    FStrikeOut->OnClick = [this](TObject*) { UpdateSample(); };
    FUnderline->OnClick = [this](TObject*) { UpdateSample(); };
    FColor->OnChange = [this](TObject*) { UpdateSample(); };
    sampleLeft = 168;
  }
  auto* sampleGroup = Add(new TGroupBox(this), "SampleGroup", this, sampleLeft, 162, 176, 70);
  sampleGroup->SetCaption(FTexts.Sample);
  FSample = new TLabel(this);
  FSample->SetAutoSize(false);
  Add(FSample, "Sample", sampleGroup, 8, 18, 160, 44);
  FSample->SetAlignment(taCenter);
  FSample->SetLayout(tlCenter);
  // The sample carries a font of its own, which UpdateSample replaces on each change.
  FSample->SetParentFont(false);
  FSample->SetCaption(FTexts.SampleText);

  // The font's own values in the edits; the lists follow.
  FInitialSize = font->GetSize();
  // Held while the edits are filled, so that no list search or sample update runs on half-set
  // values. The three EditChanged calls below then bring the lists into line, including for edits
  // left blank by an fdNo... option.
  FUpdating = true;
  if (!options.Contains(fdNoFaceSel)) FFaceEdit->SetText(font->GetName());
  if (!options.Contains(fdNoStyleSel)) {
    const TFontStyles style = font->GetStyle();
    // Bold and italic together give 2 + 1 = 3, the last style text.
    FStyleEdit->SetText(FTexts.Styles[(style.Contains(fsBold) ? 2 : 0) + (style.Contains(fsItalic) ? 1 : 0)]);
  }
  if (!options.Contains(fdNoSizeSel)) FSizeEdit->SetText(IntToStr(FInitialSize));
  FUpdating = false;
  EditChanged(FFaceEdit, FFaceList);
  EditChanged(FStyleEdit, FStyleList);
  EditChanged(FSizeEdit, FSizeList);

  // The lowest frame ends at 162 + 110 = 272 with effects and at 162 + 70 = 232 without; 8 pixels
  // of margin follow.
  SetClientSize(440, (options.Contains(fdEffects) ? 272 : 232) + 8);
  FFaceEdit->SetTabOrder(0);  // holds the focus when the window opens
}

// Runs when the user types: selects the matching list item, scrolls it into view and redraws the
// sample. The edit's text is never altered here, so typing is not disturbed.
void TFontDialogForm::EditChanged(TEdit* Edit, TListBox* List) {
  if (FUpdating) return;
  const AnsiString text = Edit->GetText();
  // Sizes match whole entries; faces and styles the first entry the text starts.
  const Integer index = List == FSizeList ? FindExact(List->Items(), text) : FindPrefix(List->Items(), text);
  // An index of -1 clears the selection. Typing 1 in the size edit selects nothing, though a
  // prefix search would have jumped to 10.
  List->SetItemIndex(index);
  // Scrolls only when the item is out of view. If 110 pixels hold rows of 13, 8 rows fit, so from
  // top index 0 item 7 stays put and item 8 is scrolled to the top.
  if (index >= 0 && (index < List->TopIndex() || index >= List->TopIndex() + List->ClientHeight() / List->GetItemHeight()))
    List->SetTopIndex(index);
  UpdateSample();
}

void TFontDialogForm::ListClicked(TEdit* Edit, TListBox* List) {
  const Integer index = List->GetItemIndex();
  if (index < 0) return;
  // Without the flag the new text would come back through EditChanged, which would search the list
  // again and update the sample twice.
  FUpdating = true;
  Edit->SetText(List->Items()->Strings(index));
  FUpdating = false;
  UpdateSample();
}

// Gives the list's own spelling when the typed name differs only in case, and otherwise the
// trimmed text, so a face that is not listed can still be asked for.
AnsiString TFontDialogForm::FaceName() {
  const AnsiString text = Trim(FFaceEdit->GetText());
  const Integer exact = FindExact(FFaceList->Items(), text);
  return exact >= 0 ? FFaceList->Items()->Strings(exact) : text;
}

// Prefers a full style name, then the item that typing has selected, then 0 for regular. With the
// English texts "bo" gives 2, because EditChanged has already selected Bold.
Integer TFontDialogForm::StyleIndex() {
  const Integer exact = FindExact(FStyleList->Items(), Trim(FStyleEdit->GetText()));
  if (exact >= 0) return exact;
  return std::max<Integer>(0, FStyleList->GetItemIndex());
}

bool TFontDialogForm::SizeValue(Integer& Size) { return TryStrToInt(Trim(FSizeEdit->GetText()), Size) && Size > 0; }

// Checks the face, then the number, then the limits; the first failure shows its message, puts the
// focus on the edit concerned and returns false.
bool TFontDialogForm::Validate() {
  const TFontDialogOptions options = FDialog.GetOptions();
  // The whole name must be in the list: a mere beginning is refused even while the list highlights
  // a face for it.
  if (options.Contains(fdForceFontExist) && FindExact(FFaceList->Items(), Trim(FFaceEdit->GetText())) < 0) {
    MessageDlg(FTexts.NoFace, mtWarning, TMsgDlgButtons{mbOK});
    FFaceEdit->SetFocus();
    return false;
  }
  Integer size = 0;
  if (!SizeValue(size)) {
    MessageDlg(FTexts.NotANumber, mtWarning, TMsgDlgButtons{mbOK});
    FSizeEdit->SetFocus();
    return false;
  }
  // The size list was already cut to these bounds, but a typed size can be any number, so it is
  // tested here.
  const Integer lo = FDialog.GetMinFontSize(), hi = FDialog.GetMaxFontSize();
  if (options.Contains(fdLimitSize) && ((lo > 0 && size < lo) || (hi > 0 && size > hi))) {
    MessageDlg(Format(FTexts.Limits, {lo, hi}), mtWarning, TMsgDlgButtons{mbOK});
    FSizeEdit->SetFocus();
    return false;
  }
  return true;
}

// Must cope with unchecked input, because UpdateSample calls it at every keystroke: an empty face
// or an unusable size leaves that part of Font as it was.
void TFontDialogForm::ApplyTo(TFont* Font) {
  const AnsiString face = FaceName();
  if (!face.empty()) Font->SetName(face);
  Integer size = 0;
  // If the window opened with 10, leaving 10 in the edit keeps the exact height, while 12 sets a
  // new one.
  if (SizeValue(size) && size != FInitialSize) Font->SetSize(size);
  // Starts from the font's present style, so flags that this window does not show are carried
  // over.
  TFontStyles style = Font->GetStyle();
  const Integer styleIndex = StyleIndex();
  // Index 3 sets both flags, 2 only bold, 1 only italic, and 0 clears both.
  if (styleIndex & 2) style.Include(fsBold); else style.Exclude(fsBold);
  if (styleIndex & 1) style.Include(fsItalic); else style.Exclude(fsItalic);
  // The two boxes are created together, so one null test covers both.
  if (FStrikeOut != nullptr) {
    if (FStrikeOut->GetChecked()) style.Include(fsStrikeOut); else style.Exclude(fsStrikeOut);
    if (FUnderline->GetChecked()) style.Include(fsUnderline); else style.Exclude(fsUnderline);
  }
  Font->SetStyle(style);
  // An untouched choice is not written back, so a system colour stays one instead of turning into
  // the fixed colour it matched.
  if (FColor != nullptr && FColor->GetItemIndex() >= 0 && FColor->GetItemIndex() != FInitialColorIndex)
    Font->SetColor(FColor->Values[static_cast<std::size_t>(FColor->GetItemIndex())]);
}

void TFontDialogForm::UpdateSample() {
  // The events are wired up before the sample label is created, so a change during construction
  // can arrive here too early.
  if (FSample == nullptr) return;
  TFont font;
  // Works on a copy of the dialog's font, which itself stays unchanged until Apply or OK. The copy
  // also supplies what ApplyTo leaves alone.
  font.Assign(FDialog.Font());
  ApplyTo(&font);
  FSample->Font()->Assign(&font);
}

// ---- TFontDialog ----

TFontDialog::TFontDialog(TComponent* AOwner) : TCommonDialog(AOwner), FFont(std::make_unique<TFont>()) {}

TFontDialog::~TFontDialog() = default;

// Returns true only after OK; in that case the choice is in the dialog's font.
bool TFontDialog::Execute() {
  auto form = std::make_unique<TFontDialogForm>(Application, *this);
  form->OnShow = [this](TObject*) { DoShow(); };
  const bool ok = form->ShowModal() == mrOk;
  // Has to run while the form exists, since the choice is read from its controls.
  if (ok) form->ApplyTo(FFont.get());
  // The window is destroyed first, so whatever DoClose triggers runs with the form already gone.
  form.reset();
  DoClose();
  return ok;
}
